// The rows of the integral table, read once from resources/integrals.txt:
// one line per number, "n TAB integrand TAB result" in the row notation
// (integrals/notation.h), "n TAB none" for a number without a rule and
// "n TAB marker" for the table's last slot. The rows are kept for the run
// and never change; the builders make fresh trees of them.
#pragma once

#include <cstdint>
#include <string>

struct RowNode;

enum class RowKind : uint8_t { kNone, kRule, kMarker };

struct RuleRow {
  RowKind kind = RowKind::kNone;
  const RowNode* pattern = nullptr;
  const RowNode* result = nullptr;
};

// Reads a rows file into a table of its own. False with *error set
// ("file:line: reason") when it cannot be read or a line is not a row; the
// rows read before stay.
bool ReadIntegralRows(const std::string& path, std::string* error);
// Reads resources/integrals.txt once, at the first call; whether the rows
// are there. A file that cannot be read leaves the table without rows and
// its error in *error for the one report.
bool IntegralRowsRead(std::string* error = nullptr);
// The row of number n (kNone when it has none or no rows are read).
RuleRow IntegralRow(int32_t n);
