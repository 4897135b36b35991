// Taylor series: the selected expression becomes its Taylor polynomial in
// a chosen variable about 0 or about another variable, up to a chosen
// highest term. Sums, negations and products with constant factors are
// expanded part by part, linear parts and small integer powers of the
// variable stay, every other part is expanded from its successive
// derivatives, each coefficient calculated and turned back into an exact
// form. Recorded as step 12 with the number of terms and the two variables.
#pragma once

#include <cstdint>

struct Obj;

enum : int16_t {
  kErrTaylorOfRelation = 13264,
  kErrTaylorDerivative = 13265,
  kErrTaylorPointIsVariable = 13266,
  kErrTaylorNoVariable = 13267,
};
enum : int16_t { kOpTaylor = 12 };

// What the Taylor dialog asks: the expression shown, the variable chosen
// (a variable reference, null for none), the point (null: 0) and the
// number of terms. The runner owns nothing of it.
struct TaylorChoice {
  Obj** expr;
  Obj** variable;
  Obj** point;
  int32_t nterms;
};
// The highest term as the dialog keeps it: at least 1, at most 99.
int32_t ClampHighestTerm(int32_t value);

// The manipulation: obj unchanged when the dialog is cancelled; 13264 for
// a relation.
Obj** Taylor(Obj** obj);
// The expansion in variable about point (null: 0) with nterms terms.
Obj** DeriveTaylor(Obj** function, Obj** variable, Obj** point, int32_t nterms);
// Replay of a recorded step from its words.
Obj** ReTaylor(Obj** obj, const int32_t* data, int32_t nwords, Obj** conc);
