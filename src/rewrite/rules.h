// The rule engine: rule props (H), the lookup of the first matching rule
// of a class for the simplifier, expand and collect, the Transform command
// with its choice dialog, the replay of a Transform step, and the short
// two-expression dialog used as a diagnostic.
#pragma once

#include <cstdint>

#include "expr/linestart.h"
#include "expr/obj.h"
#include "expr/popup.h"

class oGraphPort;

// The classes of the rule popup (menu 183): its items 1, 2 and 3 have these
// values.
constexpr int32_t kRuleMenu = 183;
constexpr int32_t kRuleSimplify = 1;
constexpr int32_t kRuleExpand = 2;
constexpr int32_t kRuleTransform = 3;

// The payload of a rule prop H: its pattern and result are its children 0
// and 1.
struct Rule {
  Obj** pattern;
  Obj** result;
  popm manipulation;  // the class, menu 183
  LineStart lines[2];  // line starts of the prop's sentence
};

inline Rule* RuleOf(Obj** prop) { return reinterpret_cast<Rule*>(&(*prop)->data); }
// The class of a rule: the value of its popup.
inline int32_t RuleClass(Obj** rule) { return RuleOf(rule)->manipulation.value; }

// At most this many candidates are built and offered.
constexpr int32_t kMaxReplacements = 20;
// Candidates shown on one page of the choice dialog.
constexpr int32_t kTransformPage = 4;

// The side a lookup matches: 0 the pattern (producing the result), 1 the
// result (producing the pattern).
extern uint8_t direction;
// Stop at the first match (lookups) or collect every match (Transform).
extern uint8_t FirstOne;
// Entry i: the i-th candidate (owned by the engine until handed out or
// released) and the rule that produced it; nreplacements are filled.
extern Obj** replacements[kMaxReplacements];
extern Obj** txrules[kMaxReplacements];
extern int32_t nreplacements;
// The first candidate on the page the choice dialog shows (0, 4, 8 ...).
extern int32_t startid;

// A Transform rule with the pattern and the result as its children.
Obj** NewRule(Obj** pattern, Obj** result);
// The same in the class Simplify: the builder of the integral table.
Obj** NewSimplifyRule(Obj** pattern, Obj** result);

// The replacement given by the first rule of class |k| in the current
// theory and its ancestors that matches e (k < 0 matches the result side
// and gives the pattern side), or null; on a match e is consumed and the
// rule becomes a contingency of the conclusion being produced.
Obj** LookupTransformation(Obj** e, int k);
// Whether the current theory or one around it holds a rule of the class.
bool TheoryHasRules(int32_t cls);

// While one lives, a walk for rules in the current theory that meets no
// rule of its class (in it or the theories around it) teaches that later
// lookups of that class there find none, and they skip their walks. Only
// for work that makes, removes and retypes no prop, such as simplifying
// numbers. A nested one for the same theory, or one made with false,
// leaves the learning to the one around it.
class RuleClassesKnown {
 public:
  explicit RuleClassesKnown(bool enabled);
  ~RuleClassesKnown();
  RuleClassesKnown(const RuleClassesKnown&) = delete;
  RuleClassesKnown& operator=(const RuleClassesKnown&) = delete;

 private:
  Obj** savedTheory_;
  uint32_t savedClasses_;
  bool takesOver_;
};
// Every Transform rule that matches e (at most 20): one is applied at once,
// several are offered in the choice dialog (821). The chosen rule, or null
// when none applies or the dialog is cancelled, is recorded as the step's
// contingent. Returns the new expression, having consumed e, or e itself.
Obj** TransformInteractive(Obj** e);
// TransformInteractive, then the light simplify pass.
Obj** UserTransform(Obj** e);
// Replays a Transform step: data[0] is the index of the rule among the
// conclusion's contingents (-1: none); a contingent that is not a rule
// raises 13271 showing e. Returns the light simplify pass of the result.
Obj** ReTransform(Obj** e, const int32_t* data, Obj** conclusion);
// One flat product of the non-product factors of a nested product, in
// order, each smoothed (SmoothObj2); consumes p. Anything else is returned
// as it is.
Obj** RemoveParensObj(Obj** p);

// The set-up hook of dialog 821: enables item 9 (next page) when
// candidates follow the page, item 10 (previous page) when the page is not
// the first.
void InitTransAmbigDialog();
// Draws candidate startid + i into the port; 0 when that candidate does not
// exist or nothing could be drawn.
int SetTransAmbigExp(oGraphPort* port, int i);
// Whether candidate startid + i exists.
int TransAmbigClickable(int i);

// The short dialog (822) with the message drawn as a symbol and a and b as
// its two candidates; returns the dialog's answer (0 closed, n + 1 the
// candidate in slot n). a and b stay the caller's.
int Trace(Obj** a, Obj** b, const char* message);

