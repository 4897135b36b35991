/*
 * Rearranges a relation around a selected term, either isolating the term on one side or moving it
 * over to the other. CheckWrap classifies the selection and leaves the mode and positions in the
 * shared Unwrap record, so it has to run before EssentialUnWrap, which reads them. DoUnWrap makes
 * the conclusion lines, has EssentialUnWrap rebuild the tree in place, and then records one step
 * for each frontier, the node in each resulting case that the work ended on. Re replays such a
 * step from its recorded words, and TryIsolate starts the same work from a drag.
 */
#include "algebra/isolate.h"

#include <cstring>
#include <vector>

#include "algebra/commands.h"
#include "algebra/unwrap.h"
#include "base/assert.h"
#include "base/errordialog.h"
#include "base/error.h"
#include "base/reals.h"
#include "base/zone.h"
#include "expr/commute.h"
#include "expr/compile.h"
#include "expr/conclusion.h"
#include "expr/construct.h"
#include "expr/hooks.h"
#include "expr/lookup.h"
#include "expr/errors.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/selection.h"
#include "expr/settings.h"
#include "expr/stepdata.h"
#include "expr/steps.h"
#include "expr/theory.h"
#include "rewrite/equiv.h"
#include "rewrite/manipulationhooks.h"
#include "rewrite/simplify.h"

namespace {
// DoUnWrap writes these numbers into the step data and Re reads them back, so changing one changes
// how recorded steps replay.
enum : int32_t { kModePlain = 1, kModeQuadratic = 2, kModeAbsValue = 3 };
constexpr int32_t kMaxRearrangements = 5;

// The test for a nonzero type matters: strchr also finds the terminating zero, so a type of 0
// would match every list.
bool isOneOf(Obj** obj, const char* types) { return obj && (*obj)->type && std::strchr(types, (*obj)->type); }
bool isRelation(Obj** obj) { return isOneOf(obj, "=<>[]"); }

// Isolating a quadratic pair or an absolute value runs with auto-casing on;
// the user's setting is back when the command ends, however it ends.
struct AutoCasingKept {
  AutoCasingKept() : saved(TheEngineSettings ? TheEngineSettings->autoCasing : 0) {}
  ~AutoCasingKept() {
    if (TheEngineSettings) TheEngineSettings->autoCasing = saved;
  }
  uint8_t saved;
};

// Nothing is restored here. TryIsolate, DoIsolate and DoMoveOver each hold an AutoCasingKept
// around the calls that lead to this.
void forceAutoCasing() {
  if (TheEngineSettings) TheEngineSettings->autoCasing = 1;
}

// The climb from a node through products and negations to the first node
// of another type: that node, and the slot in it of the last node climbed.
Obj** climbProducts(Obj** from, int32_t* pslot) {
  Obj** node = from;
  Obj** parent = (*node)->parent;
  // In 3*x + x^2 the climb from the first x stops at the sum with slot 0. If the tree ends before
  // another type is met, the result is null.
  while (parent && ((*parent)->type == '*' || (*parent)->type == '-')) {
    node = parent;
    parent = (*node)->parent;
  }
  *pslot = (*node)->parentindex;
  return parent;
}

bool isSquareBase(Obj** obj) {
  Obj** parent = (*obj)->parent;
  if (!parent || (*parent)->type != '^' || (*obj)->parentindex != 0) return false;
  // The test runs on an encoded copy, which is released again, so the exponent in the line keeps
  // its form.
  Obj** exponent = DupObj(Slot(parent, 1));
  EncodeOneObj(exponent);
  const bool two = IsTwo(exponent);
  DispObj(exponent);
  return two;
}

// Accepts two equal terms of which one is squared and the other is not, both reaching the same sum
// through products and negations. For a*x^2 + b*x the linear term gives qpos1 = 1 and the square
// gives qpos2 = 0. Two squares are refused, because the climb from the one taken as linear stops
// at its power. The quadratic flag is set even when the pair is refused; the next CheckWrap clears
// it.
Obj** checkQuadraticPair(Obj** obj1, Obj** obj2, Obj** obj3, bool doit) {
  Unwrap.quadradic = 1;
  forceAutoCasing();
  if (obj3 || IsProp(obj2) || !Equivalent(obj1, obj2)) return nullptr;
  Obj** square = isSquareBase(obj2) ? obj2 : isSquareBase(obj1) ? obj1 : nullptr;
  if (!square) return nullptr;
  Obj** x = square == obj2 ? obj1 : obj2;
  Obj** sum = climbProducts(x, &Unwrap.qpos1);
  // The climb starts at the power itself, since from its base it would stop at once on the '^'.
  Obj** sum2 = climbProducts((*square)->parent, &Unwrap.qpos2);
  if (!sum || sum != sum2 || (*sum)->type != '+') return nullptr;
  Unwrap.qsum = sum;
  if (doit) {
    // qvar is an owned copy, so it stays valid while the tree is rebuilt. A mere probe (doit
    // false) leaves the old one in place.
    DispObj(Unwrap.qvar);
    Unwrap.qvar = DupObj(x);
  }
  return sum;
}

// The relation of a line above the node, reached without meeting a prop.
Obj** relationAbove(Obj** node) {
  // The search begins with the node itself, so a relation is its own answer.
  for (Obj** n = node; n && !IsProp(n); n = (*n)->parent) {
    if (isRelation(n)) return n;
  }
  return nullptr;
}

// The node must lie under a prop, as the climb has no other end.
Obj** topExpression(Obj** node) {
  Obj** n = node;
  while (!IsProp((*n)->parent)) n = (*n)->parent;
  return n;
}

// ---- Move Over by the parent's kind.

void oneFrontier(Obj** obj) {
  Unwrap.nfrontiers = 1;
  Unwrap.frontier[0] = obj;
  // During a replay Re has already put the recorded case path here, and it must not be
  // overwritten.
  if (!ReManipulating) Unwrap.frontiersituation[0] = UnsplitPairs();
}

// Turns a = b into 0 = b - a. The moved term has to be the left side, and the zero it leaves
// behind becomes the frontier.
void PequE(Obj** equation) {
  Obj** side = TakeObj0(equation);
  Obj** other = TakeObj1(equation);
  SetObj0(equation, nZero());
  SetObj1(equation, nMinus(other, side));
  oneFrontier(Slot(equation, 0));
}

// A quotient is turned over in place and anything else is wrapped in a reciprocal, so a/b = c
// becomes b/a = 1/c.
void invertSides(Obj** relation) {
  for (int32_t i = 0; i < 2; ++i) {
    Obj** side = TakeObj(relation, i);
    if ((*side)->type == '/') {
      Obj** num = TakeObj0(side);
      SetObj0(side, TakeObj1(side));
      SetObj1(side, num);
    } else {
      side = nRecip(side);
    }
    SetObj(relation, i, side);
  }
}

// Moving the numerator of a/b = c goes by way of the denominator: b is isolated as b = a/c, then
// both sides are inverted to give 1/b = c/a. Moving the denominator just isolates the numerator.
void PDiv(Obj** obj) {
  Obj** quotient = (*obj)->parent;
  if ((*obj)->parentindex == 0) {
    UnWrapLeft(Slot(quotient, 1));
    for (int32_t k = 0; k < Unwrap.nfrontiers; ++k) {
      Obj** relation = (*Unwrap.frontier[k])->parent;
      // Only equations are inverted, since taking reciprocals can reverse the direction of an
      // inequality.
      if ((*relation)->type == '=') invertSides(relation);
      Unwrap.frontier[k] = Slot(relation, 0);
    }
  } else {
    UnWrapLeft(Slot(quotient, 0));
  }
}

// Splits off one operand and isolates the rest: with b selected, a + b + c = d is regrouped as (a
// + c) + b = d and a + c is then unwrapped. The parent must itself be a side of the equation,
// because its slot is used as the side's slot.
void PNary(Obj** equation, Obj** parent, Obj** obj) {
  const int32_t s = (*obj)->parentindex;
  const int32_t last = (*parent)->count - 1;
  bool leads = false;
  if ((*parent)->type == '*') {
    for (int32_t i = 0; i <= s; ++i) {
      const uint8_t cls = GetClass(Slot(parent, i));
      // The order of such factors matters, so a factor of class 4 or more at or before the
      // selected one blocks the move, and one of class 3 does so unless the selected factor is
      // first or last. With the middle of three factors selected, a class 3 factor in slot 0 or 1
      // refuses it. The check comes before any change, so the relation is still whole on return.
      if (cls >= 4 || (cls == 3 && s != 0 && s != last)) {
        Unwrap.wrapErrorCode = kErrClassBlocksMove;
        return;
      }
      // A leading class 3 factor stays on the left of the new pair, which keeps the order of
      // multiplication.
      if (cls == 3 && i == 0 && s == 0) leads = true;
    }
  }
  const int32_t sideSlot = (*parent)->parentindex;
  const uint8_t type = (*parent)->type;
  Obj** side = TakeObj(equation, sideSlot);
  Obj** selected = TakeObj(side, s);
  DeleteObj(side, s, s + 1);
  // The node to use from here on is what SmoothObj returns, since removing an operand can leave a
  // list too short to stand as one.
  Obj** rest = SmoothObj(side);
  Obj** binary = leads ? NewBin(type, selected, rest) : NewBin(type, rest, selected);
  SetObj(equation, sideSlot, binary);
  UnWrapLeft(rest);
}

// The order of the tests matters: a side itself is handled before its relation could count as an
// ordinary parent, and a quotient before the general two-operand case, which isolates the other
// operand.
void Getptype(Obj** equation, Obj** parent, Obj** obj) {
  if (parent == equation) return PequE(equation);
  if ((*parent)->type == '/') return PDiv(obj);
  if (IsNary(parent)) return PNary(equation, parent, obj);
  if (IsBin(parent)) return UnWrapLeft(Slot(parent, 1 - (*obj)->parentindex));
  oBeep();
  UnWrapLeft(obj);
}

// ---- Rearranging a factor of a nested product, quotient or negation so
// that it stands in a product that is a side.

Obj** appendFactor(Obj** product, Obj** factor) {
  // An existing product is extended at its end, so the slots of its factors do not shift;
  // otherwise a new product is built. Use the returned node, not the one passed in.
  if ((*product)->type != '*') return nTimes(product, factor);
  InsertObj(product, (*product)->count, factor);
  return product;
}

// Lifts the node one level by merging its product or quotient p into the node q above. It returns
// false before touching anything when the two types do not fit. On success *pobj may be a new
// node, the reciprocal that now stands for the former denominator factor.
bool rearrangeOnce(Obj*** pobj) {
  Obj** obj = *pobj;
  Obj** p = (*obj)->parent;
  Obj** q = p ? (*p)->parent : nullptr;
  if (!p || !q || !isOneOf(p, "*/") || !isOneOf(q, "*/-")) return false;
  // A quotient is first rewritten as numerator times reciprocal, so that the branches below have a
  // product to work on. A selected denominator is from then on represented by its reciprocal.
  if ((*p)->type == '/') {
    const bool wasDenominator = (*obj)->parentindex == 1;
    Obj** qslot = q;
    const int32_t pslot = (*p)->parentindex;
    Obj** quotient = TakeObj(qslot, pslot);
    Obj** num = TakeObj0(quotient);
    Obj** reciprocal = nRecip(TakeObj1(quotient));
    DispObj(quotient);
    Obj** product = NewBin('*', num, reciprocal);
    SetObj(qslot, pslot, product);
    p = product;
    if (wasDenominator) obj = reciprocal;
  }
  Obj** qparent = (*q)->parent;
  const int32_t qindex = (*q)->parentindex;
  const int32_t pslot = (*p)->parentindex;
  Obj** qnode = TakeObj(qparent, qindex);
  Obj** replacement = nullptr;
  if ((*qnode)->type == '-') {
    // -(a*b) becomes a*b*(-1); the emptied negation is then released.
    replacement = appendFactor(TakeObj0(qnode), nMOne());
    DispObj(qnode);
  } else if ((*qnode)->type == '/' && pslot == 1) {
    const int32_t f = (*obj)->parentindex;
    Obj** factor = TakeObj(p, f);
    // For c/(a*b) with a selected, the result is (1/a)*(c/(1*b)). The 1 fills the vacated slot of
    // the denominator, and 1/a is the node followed from here.
    SetObj(p, f, nOne());
    Obj** reciprocal = nDiv(nOne(), factor);
    replacement = nTimes(reciprocal, qnode);
    obj = reciprocal;
  } else if ((*qnode)->type == '/') {
    Obj** product = TakeObj0(qnode);
    // (a*b)/c becomes a*b*(1/c).
    replacement = appendFactor(product, nDiv(nOne(), TakeObj1(qnode)));
    DispObj(qnode);
  } else {
    Obj** inner = TakeObj(qnode, pslot);
    DeleteObj(qnode, pslot, pslot + 1);
    // Inserting from last to first at one fixed slot keeps the order: merging a*b into slot 1 of
    // c*(a*b)*d gives c*a*b*d.
    for (int32_t i = (*inner)->count - 1; i >= 0; --i) InsertObj(qnode, pslot, TakeObj(inner, i));
    DispObj(inner);
    replacement = qnode;
  }
  SetObj(qparent, qindex, replacement);
  *pobj = obj;
  return true;
}

// This rearranges the tree as it tests, and *pobj follows the node. It succeeds once the product
// holding the node is directly a side of the equation.
bool CanRearrange(Obj*** pobj) {
  Obj** equation = relationAbove(*pobj);
  if (!equation || (*equation)->type != '=') return false;
  for (int32_t attempt = 0; attempt < kMaxRearrangements; ++attempt) {
    if (!rearrangeOnce(pobj)) return false;
    Obj** p = (**pobj)->parent;
    if (p == equation || (*p)->parent == equation) return true;
  }
  return false;
}

// ---- The two unwraps.

void UnWrapIsolate(Obj** target) {
  int side = 0;
  Obj** relation = GetEquation(target, &side);
  // The target is brought to the left, where the unwrapping works. The flip is not undone here;
  // finishFrontierLine turns the finished line when the result belongs on the right.
  if (side == 1) FlipRelational(relation);
  // In these modes the place to work on is not one target but what CheckWrap left in Unwrap: qsum,
  // and for a quadratic pair also qpos1, qpos2 and qvar.
  if (Unwrap.quadradic || Unwrap.absvalueeq) return UnWrapLeft(nullptr);
  if ((*target)->parent == relation) return oneFrontier(target);
  UnWrapLeft(target);
}

// A sign or other unary wrapper travels with its operand: with x selected in -x + a = b, the
// object moved is -x.
bool climbsForMoveOver(Obj** obj) {
  Obj** parent = (*obj)->parent;
  if (isRelation(parent)) return false;
  return IsUnary(parent) || ((*parent)->type == ';' && (*obj)->parentindex >= 1);
}

// Each frontier moves its object over in its own line. Moving over unwraps
// again from the side, which starts the frontiers afresh: the frontiers it
// leaves are gathered, each after the case path of the frontier it came
// from, so that every case records the cases that made it.
void moveEachFrontierOver() {
  struct Frontier {
    Obj** node;
    CasePairs pairs;
  };
  std::vector<Frontier> before;
  for (int32_t k = 0; k < Unwrap.nfrontiers; ++k) before.push_back({Unwrap.frontier[k], Unwrap.frontiersituation[k]});
  std::vector<Frontier> after;
  for (const Frontier& f : before) {
    Unwrap.nfrontiers = 1;
    Unwrap.frontier[0] = f.node;
    // A replay hands the recorded path straight on. Otherwise the line starts unsplit and its
    // earlier path is joined on below, so joining during a replay would count it twice.
    Unwrap.frontiersituation[0] = ReManipulating ? f.pairs : UnsplitPairs();
    Obj** parent = (*f.node)->parent;
    Getptype(relationAbove(parent), parent, f.node);
    for (int32_t k = 0; k < Unwrap.nfrontiers; ++k) {
      // The gathered list goes back into Unwrap's arrays, so it must not outgrow them.
      // EssentialUnWrap reports the error code.
      if (static_cast<int32_t>(after.size()) >= kFrontierLimit) {
        Unwrap.wrapErrorCode = kErrTooManyCases;
        break;
      }
      const CasePairs& made = Unwrap.frontiersituation[k];
      after.push_back({Unwrap.frontier[k], ReManipulating ? made : JoinedPairs(made, f.pairs)});
    }
  }
  Unwrap.nfrontiers = static_cast<int32_t>(after.size());
  for (int32_t k = 0; k < Unwrap.nfrontiers; ++k) {
    Unwrap.frontier[k] = after[k].node;
    Unwrap.frontiersituation[k] = after[k].pairs;
  }
}

void UnWrapMoveOver(Obj** target) {
  int side = 0;
  Obj** relation = GetEquation(target, &side);
  Obj** obj = target;
  while (climbsForMoveOver(obj)) obj = (*obj)->parent;
  if (side == 1) FlipRelational(relation);
  Obj** p = (*obj)->parent;
  // A term deeper than one level below its side cannot be moved directly. If it cannot be
  // rearranged, its parent is isolated first: moving y in 2*(x + y) = z gives x + y = z/2, and
  // then x = z/2 - y.
  if (p != relation && (*p)->parent != relation && !CanRearrange(&obj)) {
    const uint8_t ptype = (*p)->type;
    const int32_t s = (*obj)->parentindex;
    UnWrapLeft(p);
    if (Unwrap.wrapErrorCode) return;
    for (int32_t k = 0; k < Unwrap.nfrontiers; ++k) {
      Obj** f = Unwrap.frontier[k];
      // Each case is a separate copy of the parent, so the object is found again by its slot. A
      // frontier of another type or with too few operands is moved over whole.
      if ((*f)->type == ptype && (*f)->count > s) Unwrap.frontier[k] = Slot(f, s);
    }
  } else {
    oneFrontier(obj);
  }
  moveEachFrontierOver();
  // Every resulting line is turned back, so a term that began on the right is again worked from
  // the right.
  if (side != 1) return;
  for (int32_t k = 0; k < Unwrap.nfrontiers; ++k) {
    if (Obj** r = relationAbove(Unwrap.frontier[k])) FlipRelational(r);
  }
}

// ---- Recording.

void rememberPath(Obj** prop, const Sel& sel) { ManipHooks().rememberStepSelection(prop, sel.obj, sel.whole); }

void rememberWord(int32_t word) { RememberAdditionalStepData(&word, 1); }

int32_t currentMode() {
  return Unwrap.quadradic ? kModeQuadratic : Unwrap.absvalueeq ? kModeAbsValue : kModePlain;
}

// Clearing both flags makes the rebuilt expression be measured and drawn anew.
void forgetLayout(Obj** node) {
  (*node)->sized = 0;
  (*node)->drawn = 0;
}
void keepNode(Obj**) {}

// The line of a frontier after its step: auto-simplified when the mode is
// on, selected, flipped when the isolated part is to end on the right.
void finishFrontierLine(Obj** top, bool flip) {
  Obj** prop = (*top)->parent;
  if (AutoSimplifyMode) {
    SetTheory((*prop)->parent);
    // A copy is simplified while the old expression stays in the line, and the old one is released
    // only when the result is ready.
    Obj** simplified = DoAutoSimplify(DupObj(top));
    ResetTheory();
    DispObj(TakeObj0(prop));
    SetObj0(prop, simplified);
    top = simplified;
  }
  // The conclusion holds its own pointer to the expression, which would otherwise point at the
  // released one.
  if (IsEquation(prop)) ConclusionOf(prop)->equation = top;
  // Simplifying can turn the relation into something else, and FlipRelational asserts a relation,
  // hence the test.
  if (flip && isRelation(top)) FlipRelational(top);
  TravObj(top, forgetLayout, keepNode);
  Select(top, kSelWhole);
  DocumentHooks().reLayOutAndDraw(top);
}

// Empties the shared buffer of additional step data on construction and keeps the words, so they
// can be put back as the common beginning of several steps.
struct SavedStepData {
  SavedStepData() : words(AdditionalStepData(), AdditionalStepData() + AdditionalStepDataCount()) {
    ForgetAdditionalStepData();
  }
  void restore() const { RememberAdditionalStepData(words.data(), static_cast<int32_t>(words.size())); }
  std::vector<int32_t> words;
};

void recordFrontiers(bool backwards, bool isolate) {
  const SavedStepData saved;
  const int16_t opcode = isolate ? kOpIsolate : kOpMoveOver;
  std::vector<Obj**> tops;
  for (int32_t k = 0; k < Unwrap.nfrontiers; ++k) {
    Obj** top = topExpression(Unwrap.frontier[k]);
    // Each case's step starts with the same selection and mode words, followed by the words of its
    // own case.
    saved.restore();
    RememberAlsoCase(k);
    ManipHooks().rememberStep(opcode, (*top)->parent);
    tops.push_back(top);
  }
  // Lines are finished only after every step is recorded, because simplifying one releases the
  // expression its frontier points into.
  for (Obj** top : tops) finishFrontierLine(top, backwards && isolate);
}

// Whether the target lies in a relation of an assumption or conclusion.
bool selectionIsInLine(Obj** target) {
  // The search starts above the target, so a relation selected as a whole does not count as lying
  // in itself.
  Obj** parent = (*target)->parent;
  for (Obj** n = parent; n; n = (*n)->parent) {
    if (IsProp(n)) return false;
    if (isRelation(n)) return IsEquation(GetObjProp(n));
  }
  return false;
}

void resetModes() {
  Unwrap.quadradic = 0;
  Unwrap.absvalueeq = 0;
}

// The recorded selections of a replayed step, read back.
struct ReplaySelection {
  Sel sel[4] = {};
};

// Replays a recorded step on the line conc. The words are read in the order DoUnWrap wrote them:
// selection path, mode, a further path for the quadratic and absolute value modes, then the pairs
// that name the case.
void Re(Obj** conc, const int32_t* data, int32_t nwords, bool isolate) {
  SetTheory((*conc)->parent);
  struct Reset {
    ~Reset() { ResetTheory(); }
  } reset;
  const int32_t* end = data + nwords;
  ReplaySelection r;
  const int32_t* at = ManipHooks().getStepSelection(conc, data, end, &r.sel[0]);
  if (at >= end) oError(kErrNotIsolatable);
  const int32_t mode = *at++;
  if (mode == kModeQuadratic) at = ManipHooks().getStepSelection(conc, at, end, &r.sel[1]);
  if (mode == kModeAbsValue) at = ManipHooks().getStepSelection(conc, at, end, &r.sel[0]);
  // The mode flags come from classifying the selection again, not from the recorded word;
  // EssentialUnWrap depends on them.
  if (!CheckWrap(r.sel[0].obj, r.sel[1].obj, nullptr, true)) oError(kErrNotIsolatable);
  oASSERT(relationAbove(r.sel[0].obj));
  std::vector<std::pair<int32_t, int32_t>> pairs{{0, 1}};
  // Each pair goes in front of those read before it, and the initial pair 0 1 stays last: the
  // words 1 2 0 3 give 0 3, 1 2, 0 1. Reading stops at the first pair out of range or when fewer
  // than two words remain.
  while (end - at >= 2 && at[1] != 1 && at[1] >= 2 && at[1] <= 4 && at[0] >= 0 && at[0] <= 4) {
    pairs.insert(pairs.begin(), {at[0], at[1]});
    at += 2;
  }
  CasePairs situation{};
  for (size_t i = 0; i < pairs.size() && i < 5; ++i) {
    situation[2 * i] = pairs[i].first;
    situation[2 * i + 1] = pairs[i].second;
  }
  // This must be set before the unwrap, which takes its case path from here during a replay.
  Unwrap.frontiersituation[0] = situation;
  EssentialUnWrap(r.sel[0].obj, r.sel, isolate);
  if (!AutoSimplifyMode) return;
  Obj** top = Slot(conc, 0);
  Obj** simplified = DoAutoSimplify(DupObj(top));
  DispObj(TakeObj0(conc));
  SetObj0(conc, simplified);
  ConclusionOf(conc)->equation = simplified;
}

// The zones of a drop: the icon strip, the two sides, right of the line.
struct DropZones {
  oZone zone[4];
};

// Fails when the line or a side has no zone on screen. The last zone starts one icon width past
// the right side and is one icon wide: with that side ending at 200 and icons of 16, it spans 216
// to 232.
bool dropZones(Obj** relation, DropZones* z) {
  Obj** prop = GetObjProp(relation);
  oZone line;
  if (!ManipHooks().absoluteZone(prop, &line)) return false;
  if (!ManipHooks().absoluteZone(Slot(relation, 0), &z->zone[1])) return false;
  if (!ManipHooks().absoluteZone(Slot(relation, 1), &z->zone[2])) return false;
  const int32_t icon = ManipHooks().iconSize();
  z->zone[0] = line;
  z->zone[0].right = line.left + icon;
  z->zone[3] = line;
  z->zone[3].left = z->zone[2].right + icon;
  z->zone[3].right = z->zone[2].right + 2 * icon;
  return true;
}

// Highlights one of the two zones and joins them with a bar two units high, so zone1 must be the
// left one. The bar sits at the mean of their vertical centres: zones 10 to 30 and 14 to 26 give
// 80 / 4 - 1 = 19, so it runs from 19 to 21.
void SetupHiliteZone(const oZone& zone1, const oZone& zone2, int which) {
  ManipHooks().setDragHighlight(which == 1 ? &zone1 : &zone2, 0, 0);
  oZone bar = zone1;
  bar.left = zone1.right;
  bar.right = zone2.left;
  bar.top = (zone1.top + zone1.bottom + zone2.top + zone2.bottom) / 4 - 1;
  bar.bottom = bar.top + 2;
  ManipHooks().invertInDragHighlight(&bar);
}
}  // namespace

// Returns the node to work on, or null when the selection does not fit, and sets at most one mode
// flag. Brackets directly around the first node are taken along with it, so x in |(x)| still
// counts as the content of the absolute value.
Obj** CheckWrap(Obj** obj1, Obj** obj2, Obj** obj3, bool doit) {
  resetModes();
  if (!obj1 || IsProp(obj1)) return nullptr;
  for (Obj** parent = (*obj1)->parent; parent && (*parent)->type == '(';) {
    Obj** above = (*parent)->parent;
    if (above && (*above)->type == ';' && (*parent)->parentindex >= 1) break;
    obj1 = parent;
    parent = above;
  }
  Obj** parent = (*obj1)->parent;
  // An absolute value is decided before the second selection is looked at, so it wins over a
  // quadratic pair.
  if (parent && (*parent)->type == '|') {
    Unwrap.absvalueeq = 1;
    forceAutoCasing();
    Unwrap.qsum = obj1;
    return obj1;
  }
  if (!obj2) return obj1;
  return checkQuadraticPair(obj1, obj2, obj3, doit);
}

// The side is 0 for left and 1 for right, and is written only when a relation is found. Without
// one the error ends the call.
Obj** GetEquation(Obj** obj, int* p_eqside) {
  Obj** node = obj;
  for (Obj** parent = (*node)->parent; parent && !IsProp(parent); parent = (*node)->parent) {
    if (isRelation(parent)) {
      *p_eqside = (*node)->parentindex;
      return parent;
    }
    node = parent;
  }
  ErrorNObj(kErrNoRelation, node);
}

void FlipRelational(Obj** obj) {
  oASSERT(isRelation(obj));
  Obj** left = TakeObj0(obj);
  SetObj0(obj, TakeObj1(obj));
  SetObj1(obj, left);
  // Swapping the sides alone would change the meaning of an inequality; turning the sign as well
  // makes a < b read b > a.
  DoFlipRelation(obj);
}

// Does the tree work shared by the commands and their replay. The mode flags must be those of this
// selection, and oldsel[0] is rewritten when a part of a node becomes the target.
void EssentialUnWrap(Obj** obj, Sel* oldsel, bool isolate) {
  SetTheory((*GetObjProp(obj))->parent);
  struct Reset {
    ~Reset() { ResetTheory(); }
  } reset;
  Obj** target = nullptr;
  if (Unwrap.quadradic) {
    // Classifying again with doit makes qsum, the positions and qvar refer to the nodes that
    // oldsel holds now.
    target = CheckWrap(oldsel[0].obj, oldsel[1].obj, oldsel[2].obj, true);
  } else if (Unwrap.absvalueeq) {
    target = CheckWrap(oldsel[0].obj, nullptr, nullptr, true);
  } else {
    target = oldsel[0].obj;
    const int32_t whole = oldsel[0].whole;
    if (whole != kSelWhole && whole != kSelWidened && IsNary(target)) {
      Obj** part = ExtrSel(target, whole, false);
      if (!part) oError(kErrRangeNotExtracted);
      Obj** parent = (*target)->parent;
      const int32_t index = (*target)->parentindex;
      // Some operands of a longer list are grouped into one node, so that with b + c selected a +
      // b + c becomes a + (b + c) and the group can be unwrapped as a single term.
      SetObj(parent, index, InsertSel(TakeObj(parent, index), whole, part));
      target = part;
      oldsel[0] = {part, kSelWhole};
    } else if ((*target)->type == 'm' && whole != kSelWhole && whole != kSelWidened) {
      oZone block;
      GetSelMat(target, whole, &block);
      if (block.right == block.left + 1 && block.bottom == block.top + 1) {
        int rows = 0;
        int cols = 0;
        GetDimensions(target, &rows, &cols);
        // Entries are stored row by row: row 1, column 2 of a matrix with 3 columns is slot 1 * 3
        // + 2 = 5. A block of more than one entry leaves the whole matrix as the target.
        target = Slot(target, block.top * cols + block.left);
        oldsel[0] = {target, kSelWhole};
      }
    }
  }
  if (!target) oError(kErrNotIsolatable);
  Unwrap.wrapErrorCode = 0;
  // The prop is looked up beforehand, because the unwrap rebuilds the tree around the target.
  Obj** prop = GetObjProp(target);
  if (isolate) {
    UnWrapIsolate(target);
  } else {
    UnWrapMoveOver(target);
  }
  // A move blocked by the class of a factor shows no dialog.
  if (Unwrap.wrapErrorCode && Unwrap.wrapErrorCode != kErrClassBlocksMove) oErrorDialog(Unwrap.wrapErrorCode);
  if (IsEquation(prop) && ConclusionOf(prop)->definition) MakeDefinition(prop, false, false);
}

void DoUnWrap(bool backwards, bool isolate) {
  if (!TheSelection || !TheSelection[0].obj) return;
  // The third item is read only when there is a second, since a null object ends the list.
  Obj** target = CheckWrap(TheSelection[0].obj, TheSelection[1].obj, TheSelection[1].obj ? TheSelection[2].obj : nullptr, true);
  if (!target) {
    // A line selected whole stands for its statement, which is no term to
    // isolate or move.
    if (IsProp(TheSelection[0].obj)) oErrorDialog(kErrSelectATermToUnwrap);
    return;
  }
  // A quadratic pair or an absolute value can only be isolated; moving it over does nothing.
  if ((Unwrap.quadradic || Unwrap.absvalueeq) && !isolate) return;
  if (!selectionIsInLine(target)) return;
  const int32_t mode = currentMode();
  BeginManipulating();
  Sel oldsel[kMaxSelItems + 1];
  SaveSel(oldsel);
  ZeroTheSel();
  ManipHooks().makeConclusions(oldsel, nullptr, 0, false);
  // The selection paths are recorded before the unwrap, while they still describe the tree that a
  // replay will start from.
  const int16_t error = oPROTECT({
    Obj** prop = GetSelProp(&oldsel[0]);
    rememberPath(prop, oldsel[0]);
    rememberWord(mode);
    if (mode == kModeQuadratic) rememberPath(prop, oldsel[1]);
    if (mode == kModeAbsValue) rememberPath(prop, oldsel[0]);
    EssentialUnWrap(oldsel[0].obj, oldsel, isolate);
    CheckReCompile();
    DocumentHooks().activeDocumentChanged();
    recordFrontiers(backwards, isolate);
  });
  // On failure the words gathered so far are dropped, so they cannot slip into the next step, and
  // the new conclusions are removed before the error is passed on.
  if (error) {
    ForgetAdditionalStepData();
    ManipHooks().elimAllConclusions(oldsel);
    DocumentHooks().highlightSelection(true);
    oError(error);
  }
  CheckReCompile();
  ManipHooks().scrollToSelection();
  DocumentHooks().highlightSelection(true);
}

int TryIsolate(const oPoint* point, bool doit) {
  if (!TheSelection || !TheSelection[0].obj) return 0;
  // Even a probe without doit can switch auto-casing on through CheckWrap, so the setting is kept
  // here too.
  const AutoCasingKept kept;
  Obj** target = CheckWrap(TheSelection[0].obj, TheSelection[1].obj, TheSelection[1].obj ? TheSelection[2].obj : nullptr, false);
  if (!target) return 0;
  int eqside = 0;
  Obj** relation = nullptr;
  for (Obj** node = target; node && !IsProp(node); node = (*node)->parent) {
    Obj** parent = (*node)->parent;
    if (!parent || IsProp(parent)) return 0;
    if (isRelation(parent)) {
      relation = parent;
      // Adding 1 to the slot makes the side match its zone number, 1 for left and 2 for right.
      eqside = (*node)->parentindex + 1;
      break;
    }
  }
  if (!relation || !IsEquation(GetObjProp(relation))) return 0;
  DropZones z;
  if (!dropZones(relation, &z)) return 0;
  bool excluded[4] = {false, false, false, false};
  excluded[eqside] = true;
  // A term that is already a whole side cannot be isolated toward its own edge: side 1 rules out
  // zone 0, and side 2 rules out zone 3.
  if ((*target)->parent == relation && TheSelection[0].whole == kSelWhole) excluded[3 * eqside - 3] = true;
  if (Unwrap.quadradic || Unwrap.absvalueeq) excluded[1] = excluded[2] = true;
  oZone targetZone;
  if (!ManipHooks().absoluteZone(target, &targetZone)) return 0;
  for (int zone = 0; zone < 4; ++zone) {
    if (excluded[zone] || !oPtInZone(&z.zone[zone], point)) continue;
    if (doit) {
      // The outer zones 0 and 3 isolate and the sides 1 and 2 move over; the zones on the right
      // ask for the backwards form.
      DoUnWrap(zone > 1, zone == 0 || zone == 3);
    } else if (zone <= 1) {
      // The zones are passed from left to right, and the last argument picks the drop zone, not
      // the target, for the highlight.
      SetupHiliteZone(z.zone[zone], targetZone, 1);
    } else {
      SetupHiliteZone(targetZone, z.zone[zone], 2);
    }
    return 1;
  }
  return 0;
}

void DoIsolate() {
  const AutoCasingKept kept;
  DoUnWrap(false, true);
}

void DoMoveOver() {
  const AutoCasingKept kept;
  DoUnWrap(false, false);
}

void ReIsolate(Obj** conc, const int32_t* data, int32_t nwords) { Re(conc, data, nwords, true); }
void ReMoveOver(Obj** conc, const int32_t* data, int32_t nwords) { Re(conc, data, nwords, false); }
