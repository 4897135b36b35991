/*
 * Sizes and draws a theory's rows, in one pair of handlers per prop kind. A size handler leaves
 * its result in tWidth, tHeight and tMath, the last being the distance from the row's top to its
 * axis; the matching draw handler then works inside tWhere on DrawPort. The two halves of a pair
 * must agree on fonts, margins and argument lists, since drawing relies on the room and the
 * positions that sizing set up. Assumptions and conclusions share one layout, definitions,
 * declarations and rules go through the sentence code, and tables and graphs share a width rule.
 * The page-break command at the end inserts a prop and then has it sized and drawn.
 */
#include "layout/proprows.h"

#include <algorithm>
#include <string>

#include "base/error.h"
#include "base/errordialog.h"
#include "base/fonttable.h"
#include "expr/conclusion.h"
#include "expr/outline.h"
#include "expr/selection.h"
#include "expr/steps.h"
#include "expr/theory.h"
#include "expr/vardef.h"
#include "graphs/graphlayout.h"
#include "graphs/pxcache.h"
#include "layout/desize.h"
#include "layout/engine.h"
#include "layout/hatch.h"
#include "layout/highlight.h"
#include "layout/propicons.h"
#include "layout/sentences.h"
#include "layout/tablelayout.h"
#include "layout/theorylayout.h"
#include "layout/updateprefs.h"
#include "layout/varsizes.h"
#include "notebook/comment.h"
#include "notebook/notebook.h"
#include "notebook/prefs.h"
#include "notebook/undo.h"
#include "notebook/views.h"
#include "output/printstate.h"
#include "rewrite/rules.h"

const oColor ErrorColor = {207, 0, 32, 255};
const oColor AuxErrorColor = {112, 0, 32, 255};

namespace {
constexpr int16_t kErrAuxColored = 13279;
constexpr int32_t kFailedStepMessage = 169;
// sConc adds this column to the row's width and drawStepError wraps its text into the same width,
// so both must use this constant.
constexpr oCoord kErrorColumn = 30;      // small sizes wide
constexpr oCoord kErrorLines = 4;        // small italic lines tall at least
constexpr oCoord kFrameLimit = 32000;    // device units
constexpr oCoord kBoxWidthStep = 32;
constexpr oCoord kBoxWidthSlack = 34;
constexpr int32_t kDotsBeyondKids = 3;
// The wording of the sentence props.
constexpr int32_t kVarDefSentence = 308;
constexpr int32_t kIndepSentence = 309;
constexpr int32_t kRuleSentence = 310;

int smallItalic() { return dItalic[1]; }
int tinyItalic() { return dItalic[2]; }

bool iconsShown() { return dShowIcons || gShowIcons; }

// The icon square at (x, y).
oZone iconSquare(oCoord x, oCoord y) {
  oZone z = {x, y, 0, 0, 0, 0};
  SizePropIcon(&z);
  return z;
}

// Called when at least one of the two icon flags is set; dShowIcons wins when both are.
void drawIconOfCase(const oZone* square) {
  if (dShowIcons) DrawPropIcon(kCaseIcons, square);
  else DrawGraphIcon(kCaseIcons, square);
}

// Frames a case theory at tWhere, with a notch around its icon when
// icons are shown.
void frameCase() {
  // The outline starts at the bottom right and runs clockwise back to it. With icons it turns in
  // at T + k and goes up at L + k, which leaves a square of side k at the top left for the icon.
  const oCoord L = tWhere.left + dOne, T = tWhere.top + dOne, B = tWhere.bottom - dTwo;
  const oCoord R = std::min(tWhere.right - dTwo, kFrameLimit);
  const oCoord k = dIconSize + dTwo;
  DrawPort->startLine(dHalf);
  DrawPort->moveTo(R, B);
  DrawPort->lineTo(L, B);
  if (iconsShown()) {
    DrawPort->lineTo(L, T + k);
    DrawPort->lineTo(L + k, T + k);
    DrawPort->lineTo(L + k, T);
  } else {
    DrawPort->lineTo(L, T);
  }
  DrawPort->lineTo(R, T);
  DrawPort->lineTo(R, B);
  DrawPort->endLine();
}

// The props folded under a collapsed prop, and 3 more.
int32_t dotsUnder(Obj** prop) {
  Obj** theory = (*prop)->parent;
  if (!theory) return 0;
  const int32_t i = (*prop)->parentindex;
  // The difference counts what PropAndKids covers beyond PropAndInlaws: 7 against 2 gives 5 + 3 =
  // 8 dots. A prop without a parent theory gets none.
  return PropAndKids(theory, i) - PropAndInlaws(theory, i) + kDotsBeyondKids;
}

void drawBar(oCoord x0, oCoord y) {
  DrawPort->startLine(oDoingPostScriptPrinting ? dTwo : dHalf);
  DrawPort->moveTo(x0, y);
  DrawPort->lineTo(x0 + DrawPort->sixteenPoints, y);
  DrawPort->endLine();
}

// The dots' places: dFour apart from x0, none at or beyond the right edge.
template <class Each>
void forEachDot(Obj** prop, oCoord x0, Each each) {
  const int32_t n = dotsUnder(prop);
  for (int32_t i = 0; i < n; ++i) {
    const oCoord x = x0 + i * dFour;
    if (x >= tWhere.right) return;
    each(x);
  }
}

void drawDots(Obj** prop, oCoord x0, oCoord y) {
  DrawPort->startLine(dHalf);
  forEachDot(prop, x0, [&](oCoord x) { DrawPort->dotAt(x, y); });
  DrawPort->endLine();
}

// A line in the background colour along y, broken around the dots.
void whiteOutAround(Obj** prop, oCoord x0, oCoord y, bool dots) {
  // Uses forEachDot as drawDots does, so the gaps, dHalf to either side, fall exactly on the dots.
  // dPropDots draws the dots first, and without the gaps this line would wipe them out again.
  DrawPort->startDeluxeLine(dHalf, &DrawPort->background, oSolid, 0);
  DrawPort->moveTo(tWhere.left, y);
  if (dots) {
    forEachDot(prop, x0, [&](oCoord x) {
      DrawPort->lineTo(x - dHalf, y);
      DrawPort->moveTo(x + dHalf, y);
    });
  }
  DrawPort->lineTo(tWhere.right - dHalf, y);
  DrawPort->endLine();
}

// An assumption's or conclusion's row: its equation after the icon, both
// on the row's axis.
void sAssumConclude(Obj** obj) {
  Obj** eq = ConclusionOf(obj)->equation;
  if (!eq) {
    // A line without its equation keeps the room of its icon.
    tWidth = dIconSize + dSixteen;
    tHeight = dIconSize + dTwo;
    tMath = dIconHalf + dOne;
    return;
  }
  SizeObj(eq);
  const oCoord w = tWidth, h = tHeight, m = tMath;
  // The axis must clear both the half icon and the equation's part above its own axis; the part
  // below is treated alike. With a half icon of 8, dOne 1 and an equation 12 high with its axis at
  // 5, tMath is 9, tHeight is 8 + 1 + 9 = 18, and the equation moves down by 4 so that the axes
  // meet.
  tMath = std::max(dIconHalf, m) + dOne;
  tHeight = std::max(dIconHalf, h - m) + dOne + tMath;
  tWidth = w + dIconSize + dSixteen;
  OffsetObj(eq, dIconSize + dFour, tMath - m);
}

void dAssumConclude(Obj** obj, int id) {
  // The equation, icon and dots are drawn when CacheUndrawn asks for them; EndCacheDrawn closes
  // the bracket in either case and must stay outside the branch.
  if (CacheUndrawn(obj, &tWhere, occColorScreen)) {
    if (Obj** eq = ConclusionOf(obj)->equation) DrawObj(eq);
    const oZone square = iconSquare(tWhere.left + dOne, tWhere.top + tWhere.math - dIconHalf);
    // The id is 0 for an assumption and 1 for a conclusion, and definition shifts the index by 2:
    // a conclusion with definition 1 takes acicons[3].
    DrawPropIcon(acicons[id + 2 * ConclusionOf(obj)->definition], &square);
    dPropDots(obj, 0);
  }
  EndCacheDrawn();
}

bool showsSteps() { return UpdatePrefs && UpdatePrefs->showManipSteps; }

// Message 169, the error's text and its extra text, word-wrapped into the
// column at the right of the row.
void drawStepError(int16_t code) {
  // Each lookup reuses one buffer: the texts are copied one by one.
  std::string text = oGetString(kFailedStepMessage);
  text += oErrorString(code);
  if (const char* aux = oGetErrorAuxString()) text = text + " -- " + aux;
  const oZone column = {tWhere.right - kErrorColumn * dSmallSize, tWhere.top, tWhere.right, tWhere.bottom, 0, 0};
  oDrawWordWrap(DrawPort, text.c_str(), smallItalic(), &column);
}

void drawSteps(Obj** obj) {
  const char* steps = GetStepsDepiction(obj);
  // Set flush right, dOne from the edge, in the room of the text's width plus dFour that sConc
  // added. Sizing and drawing must therefore use the same font.
  const oCoord x = tWhere.right - dOne - DrawPort->stringWidth(steps, tinyItalic());
  DrawPort->drawString(steps, tinyItalic(), x, tWhere.top + tWhere.math + dTinySize / 4);
}

// The equation's zone, absolute.
void hatchEquation(Obj** obj) {
  Obj** eq = ConclusionOf(obj)->equation;
  if (!eq) return;
  // Works on a copy: the stored zone is relative to the row and has to stay so for the next
  // drawing.
  oZone z = (*eq)->where;
  oOffsetZone(&z, tWhere.left, tWhere.top);
  CrossHatchZone(&z);
}

void sizeBox(void (*size)(Obj**, int32_t*, int32_t*, int32_t*), Obj** obj) {
  int32_t w = 0, h = 0, m = 0;
  size(obj, &w, &h, &m);
  tWidth = RowWidthOfBox(w);
  tHeight = h;
  tMath = m;
}

}  // namespace

// Adding 34 before the whole-number division gives the 3 units of margin and rounds up. A width of
// 29 gives 63 / 32 = 1 step, so 32; a width of 30 gives 64 / 32 = 2 steps, so 64.
oCoord RowWidthOfBox(oCoord width) { return kBoxWidthStep * ((width + kBoxWidthSlack) / kBoxWidthStep); }

void dPropDots(Obj** prop, unsigned char whiteout) {
  const oCoord y = tWhere.bottom - dHalf;
  const oCoord x0 = tWhere.left + dIconSize + dQuarterSize[0];
  // With dShowIcons off, a collapsed prop is treated like an open one and gets neither dots nor
  // bar.
  const bool collapsed = (*prop)->collapsed && dShowIcons;
  if (collapsed && (*prop)->locked) {
    drawBar(x0, y);
  } else if (collapsed) {
    drawDots(prop, x0, y);
    if (whiteout) whiteOutAround(prop, x0, y, true);
  } else if (whiteout) {
    whiteOutAround(prop, x0, y, false);
  }
}

// Converts screen units to those of SizePort: if 16 points measure 32 there, a page of 600 becomes
// 1200. Multiplying before dividing keeps the fraction. A result of 0 makes dwSize fall back on
// its own page width.
oCoord TargetWidth(Obj**) { return SizePort->sixteenPoints * PageWidthScreenUnits / 16; }

void sMTheory(Obj** obj) {
  oZone zone = {};
  SizeTheory(obj, &zone);
  tWidth = zone.right;
  tHeight = zone.bottom;
  tMath = zone.math;
}

void dMTheory(Obj** obj) { DrawTheory(obj); }

void sTheory(Obj** obj) {
  // The props start dFour + dOne from the left and dFour from the top, which keeps them clear of
  // the frame. The top margin is added to tMath again below, and an empty or low theory still gets
  // the height of its icon.
  oZone zone = {dFour + dOne, dFour, 0, 0, 0, 0};
  SizeTheory(obj, &zone);
  tHeight = std::max(zone.bottom, dIconSize) + dFour;
  tWidth = zone.right;
  tMath = zone.math + dFour;
}

void dTheory(Obj** obj) {
  DrawTheory(obj);
  // The frame, icon and dots come after this call, which works on the same zone, so that it cannot
  // remove them. Missing preferences count as printHoriz being 1.
  if (!ThePrefs || ThePrefs->printHoriz == 1) EraseTheory(&tWhere, obj);
  frameCase();
  if (iconsShown()) {
    const oZone square = iconSquare(tWhere.left + dOne, tWhere.top + dOne);
    drawIconOfCase(&square);
  }
  dPropDots(obj, 0);
}

void sAssum(Obj** obj) { sAssumConclude(obj); }

void dAssum(Obj** obj) { dAssumConclude(obj, 0); }

void sConc(Obj** obj) {
  sAssumConclude(obj);
  // Without an equation the row keeps just the icon's room that sAssumConclude gave it. Otherwise
  // an error takes precedence over the steps, in the same order as in dConc.
  if (!ConclusionOf(obj)->equation) return;
  if (ConclusionOf(obj)->errorcode) {
    tWidth += kErrorColumn * dSmallSize;
    tHeight = std::max(tHeight, kErrorLines * oGetMetrics(smallItalic(), dSixteen)->leading);
  } else if (showsSteps()) {
    tWidth += SizePort->stringWidth(GetStepsDepiction(obj), tinyItalic()) + dFour;
  }
}

void dConc(Obj** obj) {
  const int16_t code = ConclusionOf(obj)->errorcode;
  // Set before the shared drawing so that the equation, icon and message come out in the error
  // colour, then put back to black on white for the rows that follow.
  if (code) DrawPort->setColors(code == kErrAuxColored ? &AuxErrorColor : &ErrorColor, &oWhite);
  dAssumConclude(obj, 1);
  if (code) {
    drawStepError(code);
    DrawPort->setColors(&oBlack, &oWhite);
  } else if (showsSteps()) {
    drawSteps(obj);
  }
  if (ConclusionOf(obj)->unfounded) hatchEquation(obj);
}

void sVarDef(Obj** obj) {
  if (!VarDefOf(obj)->presized) SetVarSizes(obj, SizePort);
  // The pointer is fetched after SetVarSizes, so it need not stay valid across that call.
  VarDef* vd = VarDefOf(obj);
  // The sentence's slots refer to these arguments by position, and vd->lines receives up to 3 line
  // starts. dVarDef must pass the same message, line count and argument order.
  dwSize(dOne, kVarDefSentence, TargetWidth(obj), 3, vd->lines,
         {&kVarDefIcons, &vd->classpop, vd->name, &vd->behaviorpop});
}

void dVarDef(Obj** obj) {
  VarDef* vd = VarDefOf(obj);
  dwDraw(obj, kVarDefSentence, 3, vd->lines, {&kVarDefIcons, &vd->classpop, vd->name, &vd->behaviorpop});
}

void sIndep(Obj** obj) {
  Indep* d = IndepOf(obj);
  dwSize(dOne, kIndepSentence, TargetWidth(obj), 2, d->lines, {&kIndepIcons, d->vars, &d->kind});
}

void dIndep(Obj** obj) {
  Indep* d = IndepOf(obj);
  dwDraw(obj, kIndepSentence, 2, d->lines, {&kIndepIcons, d->vars, &d->kind});
}

void sRule(Obj** obj) {
  Rule* r = RuleOf(obj);
  dwSize(dOne, kRuleSentence, TargetWidth(obj), 2, r->lines, {&kRuleIcons, &r->manipulation, r->pattern, r->result});
}

void dRule(Obj** obj) {
  Rule* r = RuleOf(obj);
  dwDraw(obj, kRuleSentence, 2, r->lines, {&kRuleIcons, &r->manipulation, r->pattern, r->result});
}

void sTable(Obj** obj) { sizeBox(SizeTable, obj); }

void dTable(Obj** obj) { DrawTable(obj); }

void sGraph(Obj** obj) { sizeBox(SizeGraph, obj); }

void dGraph(Obj** obj) {
  DrawGraph(obj);
  dPropDots(obj, 0);
}

void sComm(Obj** obj) { SizeComment(obj); }

void dComm(Obj** obj) {
  // The drawing of the comment may leave tWhere changed, while the icon column and the icon below
  // need the row's own zone.
  const oZone saved = tWhere;
  inDrawComment = 1;
  DrawComment(obj);
  inDrawComment = 0;
  tWhere = saved;
  const oZone column = {tWhere.left, tWhere.top, tWhere.left + dIconSize + dIconHalf, tWhere.bottom, 0, 0};
  // Clears one and a half icons at the left after the comment is drawn. A record of a kind other
  // than 'c', or no record, leaves that column blank.
  DrawPort->eraseZone(&column);
  const ComBlock* record = CommentRecord(obj);
  if (!record || record->kind != 'c') return;
  DrawPort->setColors(&oBlack, &oWhite);
  const oZone square = iconSquare(tWhere.left + dOne, tWhere.top + dOne);
  DrawPropIcon(kCommentIcons, &square);
}

void sPageBreak(Obj**) {
  tWidth = tHeight = dIconSize + dTwo;
  tMath = dIconHalf;
}

void dPageBreak(Obj** obj) {
  const oZone square = iconSquare(tWhere.left + dOne, tWhere.top + dOne);
  DrawPropIcon(kPageBreakIcons, &square);
  dPropDots(obj, 0);
  DrawPort->frameZone(&tWhere, dOne, &oWhite, oSolid, 0);
}

Obj** NewPageBreak() { return NewObj('B', 0); }

void DoNewPageBreak() {
  if (!ActiveNotebook) return;
  // The highlight goes off while the old selection still exists, and the first object is read
  // before ZeroTheSel empties the list. Swapping these steps would lose the insertion place or
  // leave stale highlighting.
  HiliteSel(false);
  Obj** first = TheSelection ? TheSelection[0].obj : nullptr;
  ZeroTheSel();
  Obj** pagebreak = NewPageBreak();
  InsertProp(pagebreak, first);
  DeSizeNDraw(pagebreak);
  // The old undo state goes first, so the insertion recorded next stands alone.
  ResetUndo();
  UndoSavePropIns(pagebreak);
  ResizeToBirddog(pagebreak, kSelWhole, nullptr);
  ChangeNotebook();
  HiliteSel(true);
}
