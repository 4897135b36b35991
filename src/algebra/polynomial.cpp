/*
 * Turns expression trees into polynomials in coefficient form, does arithmetic on them and turns
 * them back. FormPoly splits a sum into terms, GetTermOrder separates each into coefficient and
 * degree, and AddToTerm collects equal degrees; addition, multiplication and division build on
 * these, and CleanupPoly restores an ordinary sum. All of it works relative to the shared
 * PolynomialVar, which FormPoly chooses when none is set, so the variable must stay the same from
 * forming a polynomial to cleaning it up.
 */
#include "algebra/polynomial.h"

#include <cmath>
#include <utility>

#include "expr/commute.h"
#include "expr/compile.h"
#include "expr/construct.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/predef.h"
#include "expr/settings.h"
#include "numeric/calc.h"
#include "rewrite/constancy.h"
#include "rewrite/equiv.h"
#include "rewrite/expand.h"
#include "rewrite/simplify.h"

Obj** PolynomialVar = nullptr;
uint8_t hasrightvar = 0;

namespace {
// Degrees above this are not taken apart into coefficient and power.
constexpr int32_t kMaxTermDegree = 999;

uint8_t kind(Obj** e) { return (*e)->type; }

Obj** skipNegation(Obj** e) { return kind(e) == '-' ? Slot(e, 0) : e; }

// The exponent of a power as an integer node (a typed number encoded
// first), or null.
Obj** integerExponent(Obj** power) {
  Obj** k = Slot(power, 1);
  EncodeOneObj(k);
  return kind(k) == 'i' ? k : nullptr;
}

bool isTheVariable(Obj** e) {
  return PolynomialVar && (kind(e) == 'v' || kind(e) == '_') && Equivalent(e, PolynomialVar);
}

// Only names are chosen: a call or a compound of class 2 is no variable.
bool chooseFrom(Obj** e) {
  const uint8_t t = kind(e);
  if ((t != 'v' && t != '_') || PredefID(e) != kPredefNone) return false;
  const uint8_t cls = GetClass(e);
  if (cls != 1 && cls != 2) return false;
  // The pointer is overwritten without disposal, so PolynomialVar must be null here;
  // ChoosePolynomialVar clears it before searching.
  PolynomialVar = DupObj(e);
  return true;
}

bool chooseFromFactor(Obj** f) {
  f = skipNegation(f);
  if (kind(f) == '^') return integerExponent(f) && chooseFrom(Slot(f, 0));
  return chooseFrom(f);
}

// Only the numerator of a quotient is searched. A product is searched from right to left, starting
// just before its first factor of class above 3, so a·x yields x rather than a when both names
// qualify.
bool chooseFromTerm(Obj** term) {
  term = skipNegation(term);
  if (kind(term) == '/') return chooseFromTerm(Slot(term, 0));
  if (kind(term) != '*') return chooseFromFactor(term);
  for (int32_t i = BeforeTheD(term) - 1; i >= 0; --i)
    if (chooseFromFactor(Slot(term, i))) return true;
  return false;
}

// Without a variable the base is 1, so a constant polynomial still has terms of the shape
// coefficient times power and PolyCoef finds slot 0 as usual.
Obj** powerOfVariable(int32_t k) {
  return nPower(PolynomialVar ? DupObj(PolynomialVar) : nOne(), NewInt(k));
}

Obj** newTerm(Obj** c, int32_t k) { return nTimes(c, powerOfVariable(k)); }

Obj** emptyPoly() { return NewNary('+', 0); }

Obj** oneTermSum(Obj** e) {
  Obj** sum = NewNary('+', 1);
  SetObj0(sum, e);
  return sum;
}

// The sum of two coefficients, as AddToTerm leaves it.
Obj** addCoefficients(Obj** a, Obj** b) {
  Obj** sum = nPlus(a, b);
  if (AutoSimplifyMode) return sum;
  return Simplify(Simplify(sum));
}

// The magnitude of a number coefficient (a real, an integer or a negated
// real); false for any other coefficient.
bool numberMagnitude(Obj** c, double* magnitude) {
  Obj** n = skipNegation(c);
  if (kind(n) == 'r' || (kind(n) == 'i' && n == c)) {
    *magnitude = std::fabs(GetReal(n));
    return true;
  }
  return false;
}

// Zero, or a real (or negated real) no larger than the tolerance.
bool negligible(Obj** c, double tolerance) {
  if (IsZero(c)) return true;
  return kind(skipNegation(c)) == 'r' && std::fabs(GetReal(skipNegation(c))) <= tolerance;
}

// Only terms at the top are removed. A zero coefficient in the middle has to stay, because a
// term's position is its degree; if every term is negligible the polynomial ends up empty, with
// degree -1.
void trimLeading(Obj** p, double tolerance) {
  while (PolyDegree(p) >= 0 && negligible(PolyCoef(p, PolyDegree(p)), tolerance))
    DeleteObj(p, PolyDegree(p), PolyDegree(p) + 1);
}

// A copy of the leading term, c·x^n.
Obj** leadingTerm(Obj** p) { return DupObj(Slot(p, PolyDegree(p))); }

// The product with factor i replaced by coef: a coefficient 1 drops the
// factor.
Obj** replaceFactor(Obj** product, int32_t i, Obj** coef) {
  if (IsOne(coef)) {
    DispObj(coef);
    DeleteObj(product, i, i + 1);
  } else {
    SetObj(product, i, coef);
  }
  return SmoothObj(product);
}

// Stops at the first factor that yields a degree. With variable x, 3·x^2·y first tries 3 (degree
// 0), then x^2 (degree 2, coefficient 1); that factor is dropped and 3·y is returned.
Obj** productTermOrder(Obj** product, int32_t* degree) {
  for (int32_t i = 0; i < (*product)->count; ++i) {
    Obj** f = Slot(product, i);
    // From the first factor of class 4 on nothing is searched, the same boundary BeforeTheD uses.
    if (GetClass(f) >= 4) {
      *degree = 0;
      return product;
    }
    int32_t d = 0;
    // GetTermOrder consumes its argument, so it gets a copy: the product must still be whole if
    // this factor has no degree.
    Obj** c = GetTermOrder(DupObj(f), &d);
    if (d >= 1) {
      *degree = d;
      return replaceFactor(product, i, c);
    }
    DispObj(c);
  }
  *degree = 0;
  return product;
}
}  // namespace

void ResetPolynomialVar() {
  DispObj(PolynomialVar);
  PolynomialVar = nullptr;
}

void SavePolynomialVar(Obj*** place) {
  *place = PolynomialVar;
  // Ownership has moved to the caller, so the variable is cleared without disposing it.
  PolynomialVar = nullptr;
}

void RestorePolynomialVar(Obj** saved) {
  DispObj(PolynomialVar);
  PolynomialVar = saved;
}

// Terms are tried from first to last and the first one offering a usable name decides, so x + y
// gives x. After a failed search the variable stays null.
bool ChoosePolynomialVar(Obj** e) {
  ResetPolynomialVar();
  e = skipNegation(e);
  if (kind(e) != '+') return chooseFromTerm(e);
  for (int32_t i = 0; i < (*e)->count; ++i)
    if (chooseFromTerm(Slot(e, i))) return true;
  return false;
}

int32_t BeforeTheD(Obj** product) {
  for (int32_t i = 0; i < (*product)->count; ++i)
    if (GetClass(Slot(product, i)) > 3) return i;
  return (*product)->count;
}

bool IsMonomial(Obj** e) {
  // Constants are accepted without touching hasrightvar, which lets IsPoly tell a lone constant
  // from a term that contains the variable.
  if (IsConstant(e, PolynomialVar)) return true;
  switch (kind(e)) {
    case '^':
      if (!Equivalent(Slot(e, 0), PolynomialVar) || !integerExponent(e)) return false;
      hasrightvar = 1;
      return true;
    case '-': return IsMonomial(Slot(e, 0));
    case '/': return IsMonomial(Slot(e, 0)) && IsConstant(Slot(e, 1), PolynomialVar);
    case '*':
      for (int32_t i = 0; i < (*e)->count; ++i)
        if (!IsMonomial(Slot(e, i))) return false;
      return true;
    default:
      if (!isTheVariable(e)) return false;
      hasrightvar = 1;
      return true;
  }
}

bool IsPoly(Obj** e) {
  hasrightvar = 0;
  // A lone term must contain the variable, whereas a sum of constants alone still passes, with
  // hasrightvar left at 0. The flag is read after IsMonomial because that call sets it.
  if (kind(e) != '+') return IsMonomial(e) && hasrightvar;
  for (int32_t i = 0; i < (*e)->count; ++i)
    if (!IsMonomial(Slot(e, i))) return false;
  return true;
}

Obj** GetTermOrder(Obj** term, int32_t* degree) {
  *degree = 0;
  switch (kind(term)) {
    case '^': {
      Obj** k = PolynomialVar && Equivalent(Slot(term, 0), PolynomialVar) ? integerExponent(term) : nullptr;
      // A power with a larger exponent stays whole as a coefficient of degree 0; otherwise
      // AddToTerm would have to fill in a term for every lower degree.
      if (!k || GetInt(k) > kMaxTermDegree) return term;
      *degree = GetInt(k);
      DispObj(term);
      return nOne();
    }
    case '-':
    case '/': {
      // The negation or quotient node keeps its place around the rest.
      Obj** rest = GetTermOrder(TakeObj0(term), degree);
      // For x^2/3 the numerator gives coefficient 1 and degree 2, and putting it back leaves 1/3.
      // The denominator is not examined.
      SetObj0(term, rest);
      return term;
    }
    case '*': return productTermOrder(term, degree);
    default:
      if (!isTheVariable(term)) return term;
      *degree = 1;
      DispObj(term);
      return nOne();
  }
}

// Missing degrees are first filled with zero terms so that child k exists: adding degree 3 to a
// constant creates terms 1, 2 and 3. The coefficient c is consumed on every path.
void AddToTerm(Obj** p, Obj** c, int32_t k) {
  while (PolyDegree(p) < k) InsertObj(p, (*p)->count, newTerm(nZero(), PolyDegree(p) + 1));
  Obj** term = Slot(p, k);
  if (IsZero(Slot(term, 0))) {
    SetObj0(term, c);
  } else if (!IsZero(c)) {
    // The old coefficient still belongs to the term while the sum is built, hence the copy.
    SetObj0(term, addCoefficients(DupObj(Slot(term, 0)), c));
  } else {
    DispObj(c);
  }
}

Obj** FormPoly(Obj** e) {
  if (kind(e) != '+') e = oneTermSum(e);
  // With no variable to be found, the whole simplified expression becomes the coefficient of
  // degree 0. A variable chosen here stays set for later calls.
  if (!PolynomialVar && !ChoosePolynomialVar(e)) {
    Obj** whole = Simplify(SmoothObj(e));
    Obj** p = emptyPoly();
    InsertObj(p, 0, newTerm(whole, 0));
    return p;
  }
  const OwnedTree terms{e};
  OwnedTree p{emptyPoly()};
  InsertObj(p.tree, 0, newTerm(nZero(), 0));
  // Each pass takes the first term out of its slot and then deletes the slot, so e shrinks to
  // nothing. Order and repetition don't matter: 2·x + 5 + 3·x gives 5 for degree 0 and 5 for
  // degree 1.
  while ((*e)->count > 0) {
    int32_t degree = 0;
    Obj** c = GetTermOrder(TakeObj0(e), &degree);
    DeleteObj(e, 0, 1);
    AddToTerm(p.tree, c, degree);
  }
  return std::exchange(p.tree, nullptr);
}

Obj** CleanupPoly(Obj** p) {
  const int32_t n = (*p)->count;
  Obj** sum = NewNary('+', n);
  for (int32_t k = 0; k < n; ++k) {
    Obj** c = TakeObj0(Slot(p, k));
    Obj** term = c;
    if (k >= 1) {
      Obj** x = k == 1 ? DupObj(PolynomialVar) : powerOfVariable(k);
      // In a product the power becomes another factor, placed before those of class above 3,
      // instead of being wrapped around it as a nested product.
      if (kind(c) == '*')
        InsertObj(c, BeforeTheD(c), x);
      else
        term = nTimes(c, x);
    }
    // Degrees ascend in p but descend in the result: with three terms, degree 2 goes to slot 0 and
    // the constant to slot 2.
    SetObj(sum, n - 1 - k, term);
  }
  DispObj(p);
  return SmoothObj(sum);
}

int32_t PolyDegree(Obj** p) { return (*p)->count - 1; }

Obj** PolyCoef(Obj** p, int32_t k) { return Slot(Slot(p, k), 0); }

Obj** AddPoly(Obj** p, Obj** q) {
  OwnedTree sum{p};
  const OwnedTree addend{q};
  double s = 0;
  for (int32_t k = 0; k <= PolyDegree(q); ++k) {
    double magnitude = 0;
    if (numberMagnitude(PolyCoef(q, k), &magnitude)) s += magnitude;
    AddToTerm(p, DupObj(PolyCoef(q, k)), k);
  }
  // Real leading coefficients this small against the numbers added count as rounding residue. If q
  // has coefficients 3 and -4.0, the limit is 7e-14; without it a cancelled real term could keep
  // the degree too high.
  trimLeading(p, s * 1e-14);
  return std::exchange(sum.tree, nullptr);
}

void NegPoly(Obj** p) {
  for (int32_t k = 0; k <= PolyDegree(p); ++k) {
    Obj** term = Slot(p, k);
    SetObj0(term, SmoothObj(nNegate(TakeObj0(term))));
  }
}

Obj** MultPoly(Obj** p, Obj** q) {
  const OwnedTree op{p}, oq{q};
  OwnedTree r{emptyPoly()};
  // Starting from a zero term makes a product with a zero polynomial come out as 0 instead of as
  // an empty sum.
  InsertObj(r.tree, 0, newTerm(nZero(), 0));
  for (int32_t i = 0; i <= PolyDegree(p); ++i) {
    if (IsZero(PolyCoef(p, i))) continue;
    for (int32_t j = 0; j <= PolyDegree(q); ++j) {
      if (IsZero(PolyCoef(q, j))) continue;
      // For (x + 1)·(x + 2) degree 1 receives 1 and then 2, which AddToTerm adds up to 3.
      AddToTerm(r.tree, Simplify(nTimes(DupObj(PolyCoef(p, i)), DupObj(PolyCoef(q, j)))), i + j);
    }
  }
  return std::exchange(r.tree, nullptr);
}

bool IsZeroPoly(Obj** p) {
  // The copy is simplified and formed anew because terms may cancel across degrees; expanding each
  // coefficient then helps symbolic parts cancel.
  const OwnedTree q{FormPoly(Simplify(Simplify(DupObj(p))))};
  for (int32_t k = 0; k <= PolyDegree(q.tree); ++k) {
    const OwnedTree c{Simplify(Simplify(Expand(Simplify(DupObj(PolyCoef(q.tree, k))))))};
    if (!IsZero(c.tree)) return false;
  }
  return true;
}

// Leading terms whose coefficient simplifies to zero. In auto-simplify
// mode AddPoly leaves the cancelled leading coefficient of a division step
// as a plain sum; without dropping it the degree would never go down.
void dropCancelledLeading(Obj** p) {
  while (PolyDegree(p) >= 0) {
    const OwnedTree c{Simplify(Simplify(DupObj(PolyCoef(p, PolyDegree(p)))))};
    if (!IsZero(c.tree)) return;
    DeleteObj(p, PolyDegree(p), PolyDegree(p) + 1);
  }
}

void DividePoly(Obj** n, Obj** d, Obj*** quotient, Obj*** remainder) {
  if (!PolynomialVar) {
    DispObj(d);
    *quotient = emptyPoly();
    *remainder = n;
    return;
  }
  // Owned here until handed out, so that an interruption leaves nothing.
  OwnedTree num{nullptr}, den{nullptr}, quo{nullptr};
  num.tree = FormPoly(n);
  den.tree = FormPoly(d);
  quo.tree = emptyPoly();
  // Each round should remove at least the leading term, so this bound matters only when a leading
  // coefficient fails to cancel; it keeps the loop finite.
  const int32_t rounds = (*num.tree)->count + 2;
  for (int32_t round = 0; round < rounds && (*num.tree)->count >= (*den.tree)->count; ++round) {
    const OwnedTree lead{Simplify(leadingTerm(den.tree))};
    // A divisor with a zero leading coefficient ends the division, leaving what is left of the
    // dividend as the remainder.
    if (IsZero(lead.tree)) break;
    OwnedTree t{FormPoly(Simplify(nDiv(leadingTerm(num.tree), leadingTerm(den.tree))))};
    // For (x^2 - 1)/(x - 1) the first round adds x to the quotient and leaves x - 1; the second
    // adds 1 and leaves nothing.
    quo.tree = AddPoly(std::exchange(quo.tree, nullptr), DupObj(t.tree));
    Obj** td = MultPoly(std::exchange(t.tree, nullptr), DupObj(den.tree));
    NegPoly(td);
    num.tree = AddPoly(std::exchange(num.tree, nullptr), td);
    if (AutoSimplifyMode) dropCancelledLeading(num.tree);
    if ((*num.tree)->count == 0 || IsZeroPoly(num.tree)) {
      DispObj(num.tree);
      // A vanished remainder is handed out as the plain number 0, not as a sum of terms, so
      // callers must test for zero before reading its coefficients.
      num.tree = nZero();
      break;
    }
  }
  *quotient = std::exchange(quo.tree, nullptr);
  *remainder = std::exchange(num.tree, nullptr);
}

void DerivPoly(Obj** p) {
  const int32_t n = PolyDegree(p);
  // Ascending order matters, since each coefficient is read from the next term before that term is
  // overwritten. 5 + 3·x + 2·x^2 becomes 3 + 4·x once the old top term is deleted; a constant
  // becomes empty.
  for (int32_t k = 0; k < n; ++k)
    SetObj0(Slot(p, k), Simplify(nTimes(NewInt(k + 1), DupObj(PolyCoef(p, k + 1)))));
  if (n >= 0) DeleteObj(p, n, n + 1);
}
