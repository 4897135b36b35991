// Cells of another algebra system's notebooks, put on the clipboard as
// text in its box language: heads with bracketed, comma-separated
// arguments, lists in braces, quoted strings; a cell is a "Cell" head
// whose first argument is "BoxData" or "TextData". The reader builds a
// one-column multi-line box whose rows hold words, spaces, scripts,
// fractions, roots, integrals and brackets: mathematics in blue and three
// script sizes, plain text in the cell's colour.
//
// The reader is a recursive descent with one read position that keeps no
// syntax tree: each reader appends what it makes to the row being
// filled. Malformed or cut text ends the reading where it stops making
// sense; the rows built so far are the result. Nesting deeper than 500
// items ends the reading as the end of the text would, and so does a
// reading that has advanced over four times the text's length plus 4096
// characters (an integral's integrand is read once, looking ahead, and
// read again only when it is not taken).
#pragma once

#include <cstdint>

class eDxMatrix;

// The equation of the cell text at datain, read up to len bytes or a zero
// byte; the caller owns the result.
eDxMatrix* MmaCellToTree(const char* datain, int32_t len);

// The characters the last reading advanced over, those read again counted
// again.
int64_t MmaStepsOfLastCell();
