// Infix rows: sums, products, negations, ranges, cross and dot products
// and the relations lay their operands side by side on one maths axis with
// the operator sign between them. A collapsed n-ary node shows one operand
// between collapse markers; juxtaposed numeric factors of a product are
// parted by a small dot.
#pragma once

struct Obj;

// The size pass of a row with the sign text and the spaces before and
// after it in sixteenths of the size step.
void SizeInfix(Obj** node, const char* text, long before, long after);
// Draws the shown operands, the signs and the collapse markers.
void DrawInfix(Obj** node, const char* text, long before);
// A numeric constant, a power of one, or a quotient of two.
bool looksLikeANumber(Obj** x);

void sMult(Obj** obj);
void dMult(Obj** obj);
void sAdd(Obj** obj);
void dAdd(Obj** obj);
void sSub(Obj** obj);
void dSub(Obj** obj);
void sRange(Obj** obj);
void dRange(Obj** obj);
void sCrossProd(Obj** obj);
void dCrossProd(Obj** obj);
void sDotProd(Obj** obj);
void dDotProd(Obj** obj);
void sLt(Obj** obj);
void dLt(Obj** obj);
void sEq(Obj** obj);
void dEq(Obj** obj);
void sGt(Obj** obj);
void dGt(Obj** obj);
void sLe(Obj** obj);
void dLe(Obj** obj);
void sNe(Obj** obj);
void dNe(Obj** obj);
void sGe(Obj** obj);
void dGe(Obj** obj);
