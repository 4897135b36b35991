// Expressions as box-editor trees: rows of words, fractions, roots, script
// boxes, integrals, matrices and brackets that look like the notebook's
// own layout of the expression and can be edited, encoded and drawn by the
// editor.
#pragma once

#include <cstdint>

#include "expr/obj.h"

class eExpr;

// Set while a copied expression is converted: brackets go where the
// notebook's own layout puts them.
extern uint8_t t2edoparens;

// The row box of an expression; null for a null node. The tree is not
// changed. A prop inside it raises 13156, with nothing left behind.
eExpr* VoskToExpr(Obj** obj);
