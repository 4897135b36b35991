// The rows of the integral table, read once from resources/integrals.txt:
// one line per number, "n TAB integrand TAB result" in the row notation
// (integrals/notation.h), with an optional fourth cell naming where the
// result holds: the letters whose values must be positive ("a>0 b>0"),
// or relations in the row notation separated by " ; " ("b > abs(a)",
// "x > 1 ; a > 0"), spaced as the printer spaces them;
// "n TAB none" for a number without a rule and
// "n TAB marker" for the table's last slot. The rows are kept for the run
// and never change; the builders make fresh trees of them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct RowNode;

enum class RowKind : uint8_t { kNone, kRule, kMarker };

struct RuleRow {
  RowKind kind = RowKind::kNone;
  const RowNode* pattern = nullptr;
  const RowNode* result = nullptr;
  std::string positive;  // the letters that must be positive
  // Every relation of the fourth cell, "a>0" as a > 0 (empty when none).
  const std::vector<RowNode>* ranges = nullptr;
};

// Makes the rows of the file the table's rows. False with *error set
// ("file:line: reason") when it cannot be read or a line is not a row: the
// table then has no rows, and integrals are left as they are.
bool ReadIntegralRows(const std::string& path, std::string* error);
// The file read at start: integrals.txt of the resource folder.
std::string IntegralRowsPath();
// Whether the table has rows; reads the start file when no file was read.
bool IntegralRowsRead();
// The row of number n (kNone when it has none or no rows are read).
RuleRow IntegralRow(int32_t n);
