// The multi-step commands: each chains ordinary manipulations on the
// selected lines, moving the selection between the steps with the
// selection commands as a user would, so every step is a line of its own
// with its recorded step. Their own manipulations are replayed under their
// step codes: complete the square (27), one factor of a factored side (28),
// Newton's method (29) and the next factor pair (36).
#pragma once

#include <cstdint>
#include <initializer_list>

struct Obj;

enum : int16_t {
  kErrNotQuadratic = 13299,
  kErrNotPolynomialEquation = 13300,
  kErrNotNonNegativeInteger = 13301,
  kErrNoUnknownToSolveFor = 13302,
  kErrNoNewtonEquation = 13369,
  kErrFactorLeftUnsolved = 13390,
};
enum : int16_t { kOpCompleteSquare = 27, kOpSolveForFactor = 28, kOpSolveByNewton = 29, kOpFactorPairs = 36 };

// The selection moves typed as command codes.
enum : int32_t {
  kMoveAllOperands = 25344,
  kMoveEnclosing = 25345,
  kMoveWholeProp = 25346,
  kMoveFirstOperand = 25347,
  kMoveNextOperand = 25348,
  kMoveWholeRelation = 25350,
};

// Types the selection moves, in order, into every selected item.
void SelectionMoves(std::initializer_list<int32_t> codes);
// The first selected item, or null.
Obj** FirstSelected();

// left = right with a quadratic side becomes (left − c + k) = ((right − c)
// + k), k completing the square of the quadratic side; anything else comes
// back unchanged.
Obj** CompleteSquare(Obj** eqn);
// A copy of the factor being solved for of a factored side.
Obj** SolveForEachFactor(Obj** obj);
// The next pair a × b of the whole number.
Obj** FactorPairs(Obj** thearg);
// f = 0 becomes x_0 = N(f, NewtonSeed, 20).
Obj** SolveByNewton(Obj** eqn);
