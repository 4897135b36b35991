// The notation of the integral table's rows: one expression per cell in
// infix form, read into a small immutable tree kept for the run, built into
// fresh expression nodes on each call, and printed back to the same text.
//
// Atoms: the wildcard letters x, a, b, c, d, m, n, p, q (any single
// lower-case letter but e and i); the fixed names pi, e, inf, i and the
// function names (ln, sin, ..., arcoth), which stand for the upper-case
// letters and digits; d before the last factor of an integral's chain, the
// differential; non-negative integers; ? the empty slot; ∫(u) an integral;
// sqrt(u), root(u, v), abs(u); { u1 if c1 ; u2 if c2 } a conditional.
// Operators, tightest first: ^; unary - and !; * and /; + and -; the
// relations <> = < > <= >=. Sums and products nest to the right; u - v is
// u plus the negation of the whole term v; nothing is flattened. A text
// nested deeper than 256 levels is refused.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Obj;

// The reason given for a row nested too deeply.
constexpr int16_t kErrRowTooDeep = 13461;

// One node of a row: the expression type code it builds, the letter of a
// wildcard, the value of an integer, and the children in order.
struct RowNode {
  uint8_t type = 0;
  char letter = 0;
  int32_t value = 0;
  std::vector<RowNode> kids;
  friend bool operator==(const RowNode&, const RowNode&) = default;
};

// Reads a result cell (any expression). False with *error set (the column
// and the reason) when the text is not in the notation.
bool ReadRowExpression(const std::string& text, RowNode* node, std::string* error);
// Reads an integrand cell, the factors f1 * ... * fk, into the pattern
// ∫(f1 * (... * (fk * (d * x)))); a cell that begins with ∫ is the whole
// pattern, one integral.
bool ReadRowIntegrand(const std::string& text, RowNode* pattern, std::string* error);

// Whether the relation of that type ('\\', '=', '<', '>', '[', ']') holds
// between u and v, values equal within the relative tolerance counting as
// equal: 1 or 0; -1 for a type that is no relation.
int RelationHolds(uint8_t type, double u, double v, double tolerance);

// A new expression tree of the row's nodes, owned by the caller.
Obj** BuildRowTree(const RowNode& node);

// The text of an expression built of the notation's nodes, which reads
// back to the same tree; of a pattern, its integrand cell (the whole
// pattern when it is not an integral over a chain ending d * x).
std::string RowText(Obj** tree);
std::string IntegrandText(Obj** pattern);
