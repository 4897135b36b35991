#include "rewrite/rules.h"

#include <cstdlib>
#include <vector>

#include "base/assert.h"
#include "rewrite/transformdialog.h"
#include "expr/construct.h"
#include "expr/errors.h"
#include "expr/numbers.h"
#include "expr/theory.h"
#include "expr/dialogwidget.h"
#include "expr/hooks.h"
#include "expr/conclusion.h"
#include "expr/stepdata.h"
#include "platform/dialoghost.h"
#include "rewrite/simplify.h"
#include "rewrite/wild.h"
#include "base/breath.h"

uint8_t direction = 0;
uint8_t FirstOne = 0;
Obj** replacements[kMaxReplacements] = {};
Obj** txrules[kMaxReplacements] = {};
int32_t nreplacements = 0;
int32_t startid = 0;

namespace {
constexpr int16_t kErrNotARule = 13271;
// Trace offers its two expressions with the count of filled entries set to
// this for the dialog's duration.
constexpr int32_t kTraceReplacements = 5;

Obj** newRule(Obj** pattern, Obj** result, int32_t cls) {
  Obj** rule = NewObj('H', sizeof(Rule));
  Rule* r = RuleOf(rule);
  r->pattern = nullptr;
  r->result = nullptr;
  r->lines[0] = r->lines[1] = {-1, 0, 0};
  oInitPopup(&r->manipulation, kRuleMenu, MenuItemCode(kRuleMenu, cls));
  (*rule)->count = 2;
  SetObj0(rule, pattern);
  SetObj1(rule, result);
  return rule;
}

// Releases the candidates the engine still owns and empties the tables;
// only entries below nreplacements are ever filled.
void emptyTables() {
  for (int32_t i = 0; i < nreplacements; ++i) {
    if (replacements[i]) DispObj(replacements[i]);
    replacements[i] = nullptr;
    txrules[i] = nullptr;
  }
  nreplacements = 0;
}

// Hands entry i out: the caller owns the candidate from now on.
Obj** handOut(int32_t i) {
  Obj** candidate = replacements[i];
  replacements[i] = nullptr;
  return candidate;
}

// The match of one rule: the side given by direction against e; on a
// match the other side, with the bindings plugged in, and the rule go into
// the next entry.
int TryThisRule(Obj** e, Obj** rule) {
  if (nreplacements >= kMaxReplacements) return 0;
  if (!EqWild(e, Slot(rule, direction))) return 0;
  replacements[nreplacements] = PlugInWildcards(DupObj(Slot(rule, 1 - direction)));
  txrules[nreplacements] = rule;
  ++nreplacements;
  GoDeeper(rule);
  ComeBack();
  return 1;
}

// Visits the rules of the class in the theory, in order, then those of the
// enclosing theories, the innermost first; true when a visit said stop.
template <class Visit>
bool visitRules(Obj** theory, int32_t cls, Visit visit) {
  for (; theory; theory = (*theory)->parent) {
    if (!IsTheory(theory)) continue;
    for (int32_t i = FirstProp(theory); i < (*theory)->count; ++i) {
      Obj** prop = Slot(theory, i);
      if ((*prop)->type == 'H' && RuleClass(prop) == cls && visit(prop)) return true;
    }
  }
  return false;
}

// The theory whose walks that met no rule of their class are noted (null:
// none), and a bit for each class below 32 so noted.
Obj** knownTheory = nullptr;
uint32_t absentClasses = 0;
constexpr int32_t kKnownClassLimit = 32;

// The rules tried in that order; true when stopped at a match.
bool ruleWalk(Obj** e, int32_t cls, Obj** theory) {
  const bool noted = theory == knownTheory && cls >= 0 && cls < kKnownClassLimit;
  if (noted && (absentClasses >> cls & 1)) return false;
  bool met = false;
  const bool stopped = visitRules(theory, cls, [e, &met](Obj** rule) {
    met = true;
    return TryThisRule(e, rule) && FirstOne;
  });
  if (noted && !met) absentClasses |= uint32_t{1} << cls;
  return stopped;
}

// Points DialogWidgetObj at an expression for a while.
class WidgetObjFor {
 public:
  explicit WidgetObjFor(Obj** obj) : saved_(DialogWidgetObj) { DialogWidgetObj = obj; }
  ~WidgetObjFor() { DialogWidgetObj = saved_; }
  WidgetObjFor(const WidgetObjFor&) = delete;
  WidgetObjFor& operator=(const WidgetObjFor&) = delete;

 private:
  Obj** saved_;
};

// The choice among the candidates, four a page: the index chosen, or -1.
int32_t RunDialog(Obj** e) {
  WidgetObjFor showing(e);
  startid = 0;
  TransformAmbiguityAnswers answers{};
  for (;;) {
    const int answer = DoTransformAmbiguityDialog(&answers);
    if (answer == kTransformAnswerNext) {
      if (startid + kTransformPage < nreplacements) startid += kTransformPage;
    } else if (answer == kTransformAnswerPrevious) {
      if (startid >= kTransformPage) startid -= kTransformPage;
    } else if (answer == kTransformAnswerNone) {
      return -1;
    } else {
      return startid + answer - 1;
    }
  }
}
}  // namespace

Obj** NewRule(Obj** pattern, Obj** result) { return newRule(pattern, result, kRuleTransform); }

Obj** NewSimplifyRule(Obj** pattern, Obj** result) { return newRule(pattern, result, kRuleSimplify); }

RuleClassesKnown::RuleClassesKnown(bool enabled)
    : savedTheory_(knownTheory),
      savedClasses_(absentClasses),
      takesOver_(enabled && TheTheory && TheTheory != knownTheory) {
  if (!takesOver_) return;
  knownTheory = TheTheory;
  absentClasses = 0;
}

RuleClassesKnown::~RuleClassesKnown() {
  if (!takesOver_) return;
  knownTheory = savedTheory_;
  absentClasses = savedClasses_;
}

bool TheoryHasRules(int32_t cls) {
  return TheTheory && visitRules(TheTheory, cls, [](Obj**) { return true; });
}

Obj** LookupTransformation(Obj** e, int k) {
  direction = k < 0 ? 1 : 0;
  const int32_t cls = std::abs(k);
  if (!TheTheory) return nullptr;
  FirstOne = 1;
  emptyTables();
  ruleWalk(e, cls, TheTheory);
  if (nreplacements == 0) return nullptr;
  Obj** candidate = handOut(0);
  DispObj(e);
  AppendConting(nullptr, txrules[0]);
  return candidate;
}

Obj** TransformInteractive(Obj** e) {
  oTakeABreath();
  FirstOne = 0;
  emptyTables();
  direction = 0;
  oASSERT(TheTheory != nullptr);
  ruleWalk(e, kRuleTransform, TheTheory);
  int32_t chosen = -1;
  if (nreplacements == 1) {
    chosen = 0;
  } else if (nreplacements > 1) {
    chosen = RunDialog(e);
  }
  if (chosen < 0) {
    emptyTables();
    RememberStepContingent(TheConclusion, nullptr);
    return e;
  }
  Obj** candidate = handOut(chosen);
  Obj** rule = txrules[chosen];
  emptyTables();
  RememberStepContingent(TheConclusion, rule);
  DispObj(e);
  return candidate;
}

Obj** UserTransform(Obj** e) { return SimpNiceOne(TransformInteractive(e)); }

Obj** ReTransform(Obj** e, const int32_t* data, Obj** conclusion) {
  if (data[0] != -1) {
    Obj** rule = GetStepContingent(conclusion, data[0]);
    if ((*rule)->type != 'H') ErrorNObj(kErrNotARule, e);
    FirstOne = 1;
    emptyTables();
    direction = 0;
    if (TryThisRule(e, rule)) {
      Obj** candidate = handOut(0);
      DispObj(e);
      e = candidate;
    }
  }
  return SimpNiceOne(e);
}

namespace {
// The non-product factors below a product, in order, taken out of it.
void takeFactors(Obj** product, std::vector<Obj**>& factors) {
  for (int32_t i = 0; i < (*product)->count; ++i) {
    Obj** factor = Slot(product, i);
    if ((*factor)->type == '*') {
      takeFactors(factor, factors);
    } else {
      factors.push_back(TakeObj(product, i));
    }
  }
}
}  // namespace

Obj** RemoveParensObj(Obj** p) {
  if ((*p)->type != '*') return p;
  std::vector<Obj**> factors;
  takeFactors(p, factors);
  DispObj(p);
  Obj** flat = NewNary('*', static_cast<int32_t>(factors.size()));
  for (size_t i = 0; i < factors.size(); ++i) SetObj(flat, static_cast<int32_t>(i), SmoothObj2(factors[i]));
  return flat;
}

void InitTransAmbigDialog() {
  oEnableDItem(kTransformNextItem, startid + kTransformPage < nreplacements);
  oEnableDItem(kTransformPreviousItem, startid != 0);
}

int SetTransAmbigExp(oGraphPort* port, int i) {
  const int32_t index = startid + i;
  if (index < 0 || index >= nreplacements || !replacements[index]) return 0;
  WidgetObjFor drawing(replacements[index]);
  return DocumentHooks().drawDialogObj(port) ? 1 : 0;
}

int TransAmbigClickable(int i) {
  const int32_t index = startid + i;
  return index >= 0 && index < nreplacements;
}

int Trace(Obj** a, Obj** b, const char* message) {
  emptyTables();
  // The two expressions stay the caller's: the entries are cleared, not
  // released, however the dialog ends.
  struct Offered {
    Offered(Obj** a, Obj** b) {
      replacements[0] = a;
      replacements[1] = b;
      nreplacements = kTraceReplacements;
      startid = 0;
    }
    ~Offered() {
      replacements[0] = replacements[1] = nullptr;
      nreplacements = 0;
    }
  } offered(a, b);
  struct Symbol {
    Obj** node;
    explicit Symbol(const char* text) : node(NewSym(text ? text : "")) {}
    ~Symbol() { DispObj(node); }
  } symbol(message);
  WidgetObjFor showing(symbol.node);
  TransformAmbigShortAnswers answers{};
  return DoTransformAmbigShortDialog(&answers);
}
