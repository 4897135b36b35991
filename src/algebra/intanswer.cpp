#include "algebra/intanswer.h"

#include <cmath>

#include "expr/obj.h"
#include "integrals/notation.h"

namespace {
// The value of a tree of numbers and arithmetic, which may be infinite or
// not real; false for anything else (a name, a function).
bool arithmeticValue(Obj** t, double* value) {
  double u = 0, v = 0;
  const uint8_t type = (*t)->type;
  if (type == 'i') *value = (*t)->data.intval;
  else if (type == 'r') *value = (*t)->data.realval;
  else if ((type == '-' || type == '%' || type == '|') && (*t)->count == 1) {
    if (!arithmeticValue(Slot(t, 0), &u)) return false;
    *value = type == '-' ? -u : type == '%' ? std::sqrt(u) : std::fabs(u);
  } else if ((type == '+' || type == '*' || type == '/' || type == '^') && (*t)->count == 2) {
    if (!arithmeticValue(Slot(t, 0), &u) || !arithmeticValue(Slot(t, 1), &v)) return false;
    *value = type == '+' ? u + v : type == '*' ? u * v : type == '/' ? u / v : std::pow(u, v);
  } else {
    return false;
  }
  return true;
}

// The value of a tree of numbers and arithmetic; false for anything else
// or a value outside the real numbers.
bool numberValue(Obj** t, double* value) { return arithmeticValue(t, value) && std::isfinite(*value); }

// The square root of a negative number.
bool imaginaryRoot(Obj** t) {
  double value = 0;
  return (*t)->type == '%' && arithmeticValue(t, &value) && std::isnan(value);
}

// A relation between numbers: 1 true, 0 false; -1 when not decided by numbers.
int decided(Obj** relation) {
  double u = 0, v = 0;
  if ((*relation)->count != 2 || !numberValue(Slot(relation, 0), &u) || !numberValue(Slot(relation, 1), &v)) return -1;
  return RelationHolds((*relation)->type, u, v, 1e-12);
}

bool holds(Obj** t);

// A conditional: the case that numbers choose must hold; a case that is ?
// never answers; a condition numbers do not decide leaves it as it is.
bool conditionalHolds(Obj** conditional) {
  Obj** cases = Slot(conditional, 0);
  if ((*cases)->type != 'm' || (*cases)->count != 4) return true;
  for (int k = 0; k < 2; ++k) {
    Obj** value = Slot(cases, 2 * k);
    if ((*value)->type == '?') continue;
    const int verdict = decided(Slot(cases, 2 * k + 1));
    if (verdict < 0) return true;
    if (verdict == 1) return holds(value);
  }
  return false;
}

// A divisor that is a number, and 0.
bool zeroDivisor(Obj** quotient) {
  double value = 0;
  return numberValue(Slot(quotient, 1), &value) && value == 0;
}

bool holds(Obj** t) {
  if ((*t)->type == '{' && (*t)->count == 1) return conditionalHolds(t);
  if ((*t)->type == '/' && (*t)->count == 2 && zeroDivisor(t)) return false;
  if (imaginaryRoot(t)) return false;
  if (IsLeaf(t)) return true;
  for (int32_t i = 0; i < (*t)->count; ++i)
    if (!holds(Slot(t, i))) return false;
  return true;
}
}  // namespace

bool TableAnswerHolds(Obj** result) { return holds(result); }

bool RelationFailsByNumbers(Obj** relation) { return decided(relation) == 0; }
