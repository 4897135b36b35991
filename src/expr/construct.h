// Node constructors and builders. Every constructor consumes its operands
// (they become children of the new node) and never simplifies, folds or
// flattens; turning the result into normal form is the simplifier's work.
#pragma once

#include <cstdint>

#include "expr/obj.h"

constexpr int32_t kMaxOperands = 32000;

Obj** NewUn(uint8_t op, Obj** son);
Obj** NewBin(uint8_t op, Obj** son0, Obj** son1);
Obj** NewNary(uint8_t op, int32_t nsons);
Obj** NewMatrix(int32_t rows, int32_t cols);

Obj** nPlus(Obj** a, Obj** b);
Obj** nPlus(Obj** a, Obj** b, Obj** c);
Obj** nPlus(Obj** a, Obj** b, Obj** c, Obj** d);
Obj** nTimes(Obj** a, Obj** b);
Obj** nTimes(Obj** a, Obj** b, Obj** c);
Obj** nTimes(Obj** a, Obj** b, Obj** c, Obj** d);
Obj** nMinus(Obj** a, Obj** b);
Obj** nNegate(Obj** a);
Obj** nDiv(Obj** a, Obj** b);
Obj** nRecip(Obj** a);
Obj** nPower(Obj** a, Obj** b);
Obj** nSquare(Obj** a);
Obj** nSqrt(Obj** a);
Obj** nRoot(Obj** a, Obj** n);
Obj** nCubeRoot(Obj** a);
Obj** nAbs(Obj** a);
Obj** nIndex(Obj** a, Obj** b);
Obj** nRange(Obj** a, Obj** b);
Obj** nEqual(Obj** a, Obj** b);
Obj** nFFcall(Obj** f, Obj** arg);
// A call of the predefined function of that id (256 sin, 257 cos) on arg:
// the function is the variable behaving as the id (NewPredef), which the
// user may be asked to name.
Obj** nFcall(int32_t id, Obj** arg);
Obj** nList(Obj** a);
Obj** nList(Obj** a, Obj** b);
Obj** nList(Obj** a, Obj** b, Obj** c);
Obj** nConditional(Obj** value1, Obj** condition1, Obj** value2, Obj** condition2);
Obj** nTriConditional(Obj** value1, Obj** condition1, Obj** value2, Obj** condition2, Obj** value3,
                      Obj** condition3);

// Rows in the high 16 bits of a matrix's dimension word, columns in the low.
void GetDimensions(Obj** obj, int* prows, int* pcols);
// Writes the dimension word into the slot after the matrix's count cells.
void SetDimensions(Obj** m, int32_t rows, int32_t cols);

// Operator precedence: larger binds more tightly, 255 is not an operator.
constexpr uint8_t kNotAnOperator = 255;
uint8_t GetPreced(uint8_t type);
// Puts the table of old notebooks in force (dot and cross products bind
// more tightly) or, with false, the current one back.
void RetroGradePrecedence(bool older);
