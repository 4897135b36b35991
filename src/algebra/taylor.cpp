/*
 * Replaces an expression by its Taylor polynomial, with the settings taken from a dialog or from a
 * recorded step. Both ways meet in derive, which walks the tree, keeps the parts that are their
 * own expansion and passes the rest to OtherTaylor. There the coefficients come from series
 * arithmetic when that succeeds, otherwise from repeated differentiation. The function tree is
 * consumed on the way down, while variable and point are only borrowed from a ChoiceOwner. The
 * dialog reads its variables and expression through globals, which are set just before it runs and
 * cleared just after.
 */
#include "algebra/taylor.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "algebra/commands.h"
#include "algebra/guess.h"
#include "algebra/taylordialog.h"
#include "algebra/taylorseries.h"
#include "base/breath.h"
#include "base/error.h"
#include "base/errordialog.h"
#include "base/progress.h"
#include "expr/commute.h"
#include "expr/conclusion.h"
#include "expr/dialogwidget.h"
#include "expr/construct.h"
#include "expr/errors.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/predef.h"
#include "expr/settings.h"
#include "expr/stepdata.h"
#include "expr/theory.h"
#include "expr/variables.h"
#include "numeric/calc.h"
#include "numeric/calculate.h"
#include "rewrite/constancy.h"
#include "rewrite/equiv.h"
#include "rewrite/manipulationhooks.h"
#include "rewrite/simplify.h"

namespace {
constexpr int16_t kErrStepNoLongerFits = 13270;
// Four terms are the powers 0 to 3, so the dialog first shows 3 as the highest term.
constexpr int32_t kFirstTermCount = 4;
constexpr int16_t kTaylorProgressDialog = 1015;
// The expansion point as the dialog's pair of buttons gives it.
constexpr int32_t kAboutZero = 0, kAboutThePoint = 1;
// A term count from the dialog is at least 2, so a first word of −1 cannot be mistaken for one.
constexpr int32_t kLayoutMark = -1;
constexpr int32_t kKindWord = 't';

// The variables a list of the dialog offers: the class-2 variables declared
// in the current theory and the theories around it.
std::vector<Obj**> offeredVariables() {
  std::vector<Obj**> refs;
  // The walk goes up through the parents and passes over nodes that are not theories, so variables
  // of the innermost theory come first.
  for (Obj** theory = TheTheory ? TheTheory : MainTheory; theory; theory = (*theory)->parent) {
    if (!IsTheory(theory)) continue;
    for (int32_t i = FirstProp(theory); i < (*theory)->count; ++i) {
      Obj** prop = Slot(theory, i);
      if ((*prop)->type != 'V') continue;
      Obj** ref = MakeVarRef(prop);
      // Predefined names are left out. A reference that is not offered has to be disposed here,
      // the others belong to the caller.
      if (GetClass(ref) == 2 && PredefID(ref) <= 0) {
        refs.push_back(ref);
      } else {
        DispObj(ref);
      }
    }
  }
  return refs;
}

int32_t cellOf(const std::vector<Obj**>& refs, Obj** var) {
  // A null variable gives −1, as does one that is not offered, and then no row is chosen.
  for (size_t i = 0; var && i < refs.size(); ++i) {
    if (Equivalent(refs[i], var)) return static_cast<int32_t>(i);
  }
  return -1;
}

// The answer must be a copy, because runDialog disposes the whole list before it returns.
Obj** cellCopy(const std::vector<Obj**>& refs, int32_t cell) {
  return cell >= 0 && cell < static_cast<int32_t>(refs.size()) ? DupObj(refs[cell]) : nullptr;
}

// Runs dialog 823 on the choice: the variables offered in both lists, the
// expression shown; 0 when cancelled.
int runDialog(TaylorChoice* choice) {
  const std::vector<Obj**> refs = offeredVariables();
  OfferTaylorVariables(&refs, cellOf(refs, choice->variable), cellOf(refs, choice->point));
  TaylorAnswers answers{};
  answers.Zero = choice->point ? kAboutThePoint : kAboutZero;
  // The dialog speaks of the highest power and the code of the number of terms, which is one more.
  std::snprintf(answers.MaxTerm, sizeof answers.MaxTerm, "%d", static_cast<int>(choice->nterms - 1));
  DialogWidgetObj = choice->expr;
  int32_t status = 0;
  // An error is held back until the globals are cleared and the references disposed, and is raised
  // again at the end.
  const int16_t error = oPROTECT(status = DoTaylorDialog(&answers));
  DialogWidgetObj = nullptr;
  OfferTaylorVariables(nullptr, -1, -1);
  if (!error && status == 1) {
    // Text that is no number reads as 0 and is clamped to 1, which gives 2 terms; "3" gives 4.
    choice->nterms = ClampHighestTerm(std::atoi(answers.MaxTerm)) + 1;
    // The choice changes only after an accepted dialog, so a cancelled one leaves the earlier
    // variable and point in place.
    DispObj(choice->variable);
    DispObj(choice->point);
    choice->variable = cellCopy(refs, answers.Var);
    choice->point = answers.Zero == kAboutThePoint ? cellCopy(refs, answers.EvalAtVar) : nullptr;
  }
  for (Obj** ref : refs) DispObj(ref);
  if (error) oError(error);
  return status == 1 ? 1 : 0;
}

struct Expansion {
  Obj** variable;
  Obj** point;  // null: 0
  int32_t nterms;
};

Obj** pointValue(const Expansion& x) { return x.point ? DupObj(x.point) : NewInt(0); }

// Whether e still holds a partial derivative with respect to the variable.
bool includespartial(Obj** e, Obj** variable) {
  // A derivative operator for another variable does not count by itself, but its parts are still
  // searched.
  if ((*e)->type == 'p' && (*e)->count >= 1 && Equivalent(Slot(e, 0), variable)) return true;
  if (IsLeaf(e)) return false;
  for (int32_t i = FirstSubObj(e); i < (*e)->count; ++i) {
    if (includespartial(Slot(e, i), variable)) return true;
  }
  return false;
}

Obj** nextDerivative(Obj** d, Obj** variable) {
  const uint8_t saved = AutoSimplifyMode;
  // Automatic simplification is off for this one step. The mode is put back before oCheck raises
  // an error, or it would stay off for everything that follows.
  AutoSimplifyMode = 0;
  Obj** next = nullptr;
  const int16_t error = oPROTECT(next = SimpOne(nTimes(NewUn('p', DupObj(variable)), d)));
  AutoSimplifyMode = saved;
  oCheck(error);
  return next;
}

// What Calculate gives for a value that is not a number (0/0) or infinite.
bool isNoValue(Obj** value) {
  // Minus infinity is a negation around an infinity, so it needs a test of its own.
  return IsUnk(value) || IsInf(value) || ((*value)->type == '-' && IsInf(Slot(value, 0)));
}

// The two-sided limit of term as the variable approaches the point.
Obj** limitAtThePoint(Obj** term, const Expansion& x) {
  // The node has four slots but counts three: the last one is cleared and left outside the count.
  Obj** limit = NewNary('l', 4);
  SetObj(limit, 0, DupObj(x.variable));
  SetObj(limit, 1, pointValue(x));
  SetObj(limit, 2, term);
  ObjWord(limit, 3) = nullptr;
  (*limit)->count = 3;
  return limit;
}

// The derivative at the point over k!; where it has no value there (0/0 at
// a removable singularity) the limit towards the point.
Obj** coefficient(Obj** d, const Expansion& x, int32_t k) {
  const OwnedTree at{pointValue(x)};
  // d is only copied, since the next derivative is made from it. For e^x about 0 and k = 3 this
  // calculates 1/3!, which UnCalculate turns back into an exact form. For (sin x)/x about 0 and k
  // = 0 it finds 0/0, and the limit below has the value 1.
  Obj** value = Calculate(nDiv(SubstAll(DupObj(d), x.variable, at.tree), NewUn('!', NewInt(k))));
  if (!isNoValue(value)) return UnCalculate(value);
  DispObj(value);
  return UnCalculate(Calculate(limitAtThePoint(nDiv(DupObj(d), NewUn('!', NewInt(k))), x)));
}

Obj** powerOfDistance(const Expansion& x, int32_t k) {
  return nPower(nMinus(DupObj(x.variable), Calculate(pointValue(x))), NewInt(k));
}

// The sum of the coefficients times the powers; consumes the coefficients
// and the function.
Obj** seriesSum(Obj** function, const Expansion& x, const std::vector<Obj**>& coefficients) {
  Obj** sum = NewNary('+', x.nterms);
  // There must be a coefficient for each of the nterms slots, as SeriesCoefficientNodes delivers
  // on success.
  for (int32_t k = 0; k < x.nterms; ++k) SetObj(sum, k, nTimes(coefficients[k], powerOfDistance(x, k)));
  DispObj(function);
  return sum;
}

// Fills the slots of sum with the terms from the successive derivatives
// of function (consumed), with the progress shown when it takes long;
// the derivative that could not be worked out, the sum cut before it, or
// null.
Obj** derivativeTerms(Obj** function, const Expansion& x, Obj** sum) {
  oLongWorkProgress progress(kTaylorProgressDialog, x.nterms);
  Obj** d = function;
  for (int32_t k = 0;; ++k) {
    oTakeABreath();
    // The slot still holds the placeholder set by OtherTaylor, which has to be disposed before the
    // term takes its place.
    DispObj(TakeObj(sum, k));
    SetObj(sum, k, nTimes(coefficient(d, x, k), powerOfDistance(x, k)));
    progress.step(k + 1);
    // Leaving here avoids one derivative too many: nterms terms need nterms − 1 derivatives.
    if (k + 1 == x.nterms) break;
    d = nextDerivative(d, x.variable);
    if (includespartial(d, x.variable)) {
      // Terms 0 to k are finished and stay. The placeholders after them go, and the caller becomes
      // the owner of d.
      DeleteObj(sum, k + 1, x.nterms);
      return d;
    }
  }
  DispObj(d);
  return nullptr;
}

Obj** OtherTaylor(Obj** function, const Expansion& x) {
  std::vector<Obj**> coefficients;
  // The series attempt leaves function untouched when it returns false, so the derivatives can
  // start from the same tree.
  if (SeriesCoefficientNodes(function, x.variable, x.point, x.nterms, &coefficients)) {
    return seriesSum(function, x, coefficients);
  }
  Obj** sum = NewNary('+', x.nterms);
  for (int32_t k = 0; k < x.nterms; ++k) SetObj(sum, k, NewUnk());
  // The message shows the derivative that failed, and the shortened sum is still the result.
  if (Obj** unworked = derivativeTerms(function, x, sum)) {
    const OwnedTree held{unworked};
    ErrorNObjDialog(kErrTaylorDerivative, unworked);
  }
  return sum;
}

Obj** derive(Obj** function, const Expansion& x);

Obj** SumTaylor(Obj** function, const Expansion& x) {
  // Expansion is linear, so each part can be expanded by itself in its own slot. This serves sums
  // and negations alike.
  for (int32_t i = 0; i < (*function)->count; ++i) SetObj(function, i, derive(TakeObj(function, i), x));
  return function;
}

Obj** ProdTaylor(Obj** function, const Expansion& x) {
  const int32_t last = (*function)->count - 1;
  // Only the last factor may depend on the variable. 3·sin x keeps its 3 in front of the series,
  // while (sin x)·3 is expanded as a whole.
  for (int32_t i = 0; i < last; ++i) {
    if (!IsConstant(Slot(function, i), x.variable)) return OtherTaylor(function, x);
  }
  SetObj(function, last, derive(TakeObj(function, last), x));
  return function;
}

Obj** PowerTaylor(Obj** function, const Expansion& x) {
  Obj** exponent = Slot(function, 1);
  // With 4 terms x^2 stays, being its own expansion about any point, but x^5 goes on to be cut
  // off.
  if (Equivalent(Slot(function, 0), x.variable) && IsInt(exponent) && GetInt(exponent) < x.nterms) return function;
  return OtherTaylor(function, x);
}

Obj** derive(Obj** function, const Expansion& x) {
  if (IsLinear(function, x.variable)) return function;
  switch ((*function)->type) {
    case '+':
    case '-': return SumTaylor(function, x);
    case '*': return ProdTaylor(function, x);
    case '^': return PowerTaylor(function, x);
    default: return OtherTaylor(function, x);
  }
}

// Asks until a variable other than the point is chosen; false when
// cancelled.
bool askChoice(TaylorChoice* choice) {
  for (;;) {
    // The choice is kept between rounds, so the dialog opens again with the answers just given.
    if (!runDialog(choice)) return false;
    if (!choice->variable) {
      oErrorDialog(kErrTaylorNoVariable);
      continue;
    }
    if (choice->point && Equivalent(choice->variable, choice->point)) {
      oErrorDialog(kErrTaylorPointIsVariable);
      continue;
    }
    return true;
  }
}

void rememberStep(const TaylorChoice& choice) {
  const int32_t words[] = {kLayoutMark, choice.nterms, kKindWord, kLayoutMark};
  RememberAdditionalStepData(words, 4);
  // The order matters: ReTaylor reads the point first and the variable second, after the four
  // words. A step is thus −1, nterms, 't', −1, point, variable.
  RememberStepContingent(TheConclusion, choice.point ? GetVarDef(choice.point) : nullptr);
  RememberStepContingent(TheConclusion, GetVarDef(choice.variable));
}

// A copy of the variable the contingency defines, bound to it; null for
// none.
Obj** contingentVariable(Obj** conc, int32_t index) {
  if (index < 0) return nullptr;
  Obj** var = DupObj(Slot(GetStepContingent(conc, index), 0));
  EncodeVar(var);
  return var;
}

struct ChoiceOwner {
  TaylorChoice choice{};
  // The expression is not disposed, because it belongs to the manipulation.
  ~ChoiceOwner() {
    DispObj(choice.variable);
    DispObj(choice.point);
  }
};
}  // namespace


int32_t ClampHighestTerm(int32_t value) {
  if (value <= 0) return 1;
  return value > 99 ? 99 : value;
}

Obj** DeriveTaylor(Obj** function, Obj** variable, Obj** point, int32_t nterms) {
  return derive(function, Expansion{variable, point, nterms});
}

Obj** Taylor(Obj** obj) {
  if (IsRelational(obj)) ErrorNObj(kErrTaylorOfRelation, obj);
  ChoiceOwner owner;
  TaylorChoice& choice = owner.choice;
  choice.expr = obj;
  choice.nterms = kFirstTermCount;
  {
    const OwnedTree copy{DupObj(obj)};
    // The variable found lies inside the copy, so it is duplicated before the copy goes.
    if (Obj** v = GetAVariable(copy.tree, nullptr, nullptr, 0, false)) choice.variable = DupObj(v);
  }
  if (!askChoice(&choice)) return obj;
  Obj** result = DeriveTaylor(obj, choice.variable, choice.point, choice.nterms);
  if (TheConclusion) rememberStep(choice);
  return DoAutoSimplify(result);
}

Obj** ReTaylor(Obj** obj, const int32_t* data, int32_t nwords, Obj** conc) {
  const bool marked = nwords >= 1 && data[0] == kLayoutMark;
  // The marked layout takes six words. The plain one has three: the number of terms, the point and
  // the variable.
  const int32_t needed = marked ? 6 : 3;
  if (nwords < needed) oError(kErrStepNoLongerFits);
  const int32_t* words = marked ? data + 1 : data;
  const int32_t nterms = words[0];
  const int32_t* contingencies = marked ? data + 4 : data + 1;
  ChoiceOwner owner;
  owner.choice.point = contingentVariable(conc, contingencies[0]);
  owner.choice.variable = contingentVariable(conc, contingencies[1]);
  // A missing point means 0, but without a variable there is nothing to expand in.
  if (!owner.choice.variable) oError(kErrStepNoLongerFits);
  if (owner.choice.point && Equivalent(owner.choice.point, owner.choice.variable))
    oErrorDialog(kErrTaylorPointIsVariable);
  return DoAutoSimplify(DeriveTaylor(obj, owner.choice.variable, owner.choice.point, nterms));
}

void DoTaylor() { ManipHooks().singleManipulate(Taylor, kOpTaylor); }
