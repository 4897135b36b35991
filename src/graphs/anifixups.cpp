// The animation row's three settings kept consistent: with the end a frame
// of its own, end = start + (frames - 1) x step; circular (the end shows
// what the start shows), end = start + frames x step. An edit of one of
// them recomputes another, as an expression built of the user's own.
#include <cmath>

#include "base/error.h"
#include "expr/compile.h"
#include "expr/construct.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/theory.h"
#include "graphs/animation.h"
#include "graphs/graphrecords.h"
#include "layout/desize.h"
#include "layout/typing.h"
#include "numeric/calc.h"
#include "rewrite/equiv.h"
#include "rewrite/expand.h"
#include "rewrite/simplify.h"

namespace {
enum class Recompute { kStep, kFrames, kEnd };

bool isVariableOrSymbol(Obj** node) { return node && ((*node)->type == 'v' || (*node)->type == '\''); }
bool isRange(Obj** node) { return node && (*node)->type == ':'; }

// The expression expanded and simplified; an empty slot when building or
// simplifying it fails.
Obj** simplified(Obj** (*build)()) {
  Obj** result = nullptr;
  const int16_t code = oPROTECT(result = Simplify(Expand(build())));
  if (!code) return result;
  oDropError();
  return NewUnk();
}

// A copy of the frame count; a real count becomes the integer below it.
Obj** DupNRound(Obj** count) {
  Obj** copy = DupObj(count);
  EncodeOneObj(copy);
  if (!IsReal(copy)) return copy;
  const double value = GetReal(copy);
  DispObj(copy);
  return NewInt(static_cast<int32_t>(std::floor(value)));
}

Obj** gStart = nullptr;
Obj** gEnd = nullptr;
Obj** gStep = nullptr;
Obj** gFrames = nullptr;
int32_t gCircular = 1;

Obj** UpdateInc() {
  return simplified([] {
    return nDiv(nMinus(DupObj(gEnd), DupObj(gStart)), nPlus(DupNRound(gFrames), NewInt(gCircular ? 0 : -1)));
  });
}

Obj** UpdateNumSteps() {
  double value = 1;
  if (oPROTECT(value = CalcToReal(gStep))) oDropError();
  if (value == 0) return NewUnk();
  return simplified([] { return nPlus(nDiv(nMinus(DupObj(gEnd), DupObj(gStart)), DupObj(gStep)), NewInt(1 - gCircular)); });
}

Obj** UpdateEnd() {
  return simplified([] { return nPlus(DupObj(gStart), nTimes(nPlus(DupNRound(gFrames), NewInt(gCircular - 1)), DupObj(gStep))); });
}

// The child of the graph that holds the node.
int32_t slotHolding(Obj** graph, Obj** node) {
  while (node && (*node)->parent != graph) node = (*node)->parent;
  if (!node) return -1;
  for (int32_t i = 0; i < (*graph)->count; ++i)
    if (Slot(graph, i) == node) return i;
  return -1;
}

bool FixUpRangeExpression(Obj** graph, int32_t index) {
  Obj** range = Slot(graph, index);
  Obj** definition = FindParameterDefinition(graph);
  auto follow = [&](Obj** parameter) {
    if (definition && (*Slot(definition, 0))->type == 'v' && !Equiv(Slot(definition, 0), parameter))
      SetObj0(definition, DupObj(parameter));
  };
  if ((*range)->type == '=') {
    Obj** left = Slot(range, 0);
    if (!isVariableOrSymbol(left)) return true;
    follow(left);
    if (isRange(Slot(range, 1))) return false;
    SetObj1(range, nRange(TakeObj1(range), NewUnk()));
    return true;
  }
  Obj** typed = TakeObj(graph, index);
  if (!definition || isVariableOrSymbol(typed)) {
    follow(typed);
    SetObj(graph, index, nEqual(typed, nRange(NewUnk(), NewUnk())));
  } else {
    SetObj(graph, index, nEqual(DupObj(Slot(definition, 0)), nRange(typed, NewUnk())));
  }
  return true;
}
}  // namespace

void FixAniParms(Obj** graph, Obj** changed) {
  const int32_t base = (*graph)->type == 'Z' ? kG3DFirstSlot + 3 : kGraphFirstSlot + 2;
  const int32_t slot = changed ? slotHolding(graph, changed) : base;
  if (slot < base || slot > base + 2 || WasMultiSelection) return;
  gCircular = GraphRecord(graph)->uptopopup.value == 0 ? 0 : 1;
  Recompute what = Recompute::kStep;
  if (slot == base + 1) what = gCircular ? Recompute::kFrames : Recompute::kEnd;
  if (slot == base + 2) what = gCircular ? Recompute::kStep : Recompute::kEnd;
  if (slot == base && FixUpRangeExpression(graph, base)) return;
  Obj** range = Slot(graph, base);
  if ((*range)->type != '=' || !isRange(Slot(range, 1))) return;
  Obj** span = Slot(range, 1);
  gStart = Slot(span, 0);
  gEnd = Slot(span, 1);
  gStep = Slot(graph, base + 1);
  gFrames = Slot(graph, base + 2);
  SetTheory(graph);
  const int16_t code = oPROTECT({
    switch (what) {
      case Recompute::kStep:
        SetObj(graph, base + 1, UpdateInc());
        LiteDeSize(Slot(graph, base + 1));
        break;
      case Recompute::kFrames:
        SetObj(graph, base + 2, UpdateNumSteps());
        LiteDeSize(Slot(graph, base + 2));
        break;
      case Recompute::kEnd:
        SetObj1(span, UpdateEnd());
        LiteDeSize(Slot(span, 1));
        break;
    }
  });
  ResetTheory();
  gStart = gEnd = gStep = gFrames = nullptr;
  oCheck(code);
  InvalidateAnimatedGraph(graph);
  if (changed && changed == Slot(range, 0)) Compile(graph);
}
