// Building rows from outside the editor: each routine appends a box to
// the row under construction, ecCurrentString, which the caller sets and
// which every append replaces by the row that took its place.
#pragma once

#include <cstdint>

class eExpr;
class eString;

extern eString* ecCurrentString;
// Parenthesis nesting shared with the expression converter, which steps
// it up (from 2 back to 0) for each bracketed part; ec_Parens steps it
// down and picks the bracket kind from it.
extern int32_t ecParenType;

void ecExpr(eExpr* e);
// A word in the neutral style.
void ecString(const char* s);
// A word in the symbol style.
void ecSymbol(const char* s);
eExpr* ecNewSpace();
void ecSpace();
void ecTab();
// A fence around the row: round, square or curly by the nesting counter.
void ec_Parens(eString* s);
// A text split into words of one character class, at most 11 characters
// each, every punctuation character a word of its own, spaces and tabs
// their own boxes.
void ecText(const char* s);
