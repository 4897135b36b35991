/*
 * Sizes and draws Obj trees by type dispatch, with global variables serving as the return values
 * of the handlers. SetSizePort has to come first, because every size step derives from the port.
 * SizeObj runs a handler, which sizes the children and leaves its result in tWidth, tHeight and
 * tMath, and stores that in the node's zone. A child's zone includes its bracket room until the
 * parent's handler has finished, and then loses it. DrawObj follows the stored zones and puts the
 * shared state back after each node, so a parent's handler can go on after drawing a child.
 */
#include "layout/engine.h"

#include <algorithm>

#include "base/assert.h"
#include "expr/obj.h"
#include "base/breath.h"
#include "expr/construct.h"
#include "expr/theory.h"
#include "layout/bigops.h"
#include "layout/infix.h"
#include "layout/leaves.h"
#include "layout/matrix.h"
#include "layout/operators.h"
#include "layout/parens.h"
#include "layout/plotrows.h"
#include "layout/proprows.h"
#include "layout/theorylayout.h"
#include "layout/updateprefs.h"
#include "notebook/prefs.h"

oMeasurePort* SizePort = nullptr;
oCoord dSize[3] = {};
oCoord dMainSize = 0, dSmallSize = 0, dTinySize = 0, dMainDescent = 0;
oCoord dDoubleSize[3] = {}, dHalfSize[3] = {}, dQuarterSize[3] = {}, dEighthSize[3] = {}, d16thSize[3] = {};
oCoord dIconSize = 8, dIconHalf = 4;
int32_t dIconIndex = 0;

int theSize = 0;
oCoord tWidth = 0, tHeight = 0, tMath = 0;
oZone tWhere = {};
oPoint here = {};
oZone VisDrawArea = {};

oCoord e0Width = 0, e0Height = 0, e0Math = 0, e1Width = 0, e1Height = 0, e1Math = 0;
oCoord e2Width = 0, e2Height = 0, e2Math = 0, e3Width = 0, e3Height = 0, e3Math = 0;

// Both tables must stay defined above tablesFilled: variables of one source file are initialised
// in order, and the filling needs them ready.
MsgTable<LayoutHandler> SizeMsg;
MsgTable<LayoutHandler> DrawMsg;

namespace {
// Beyond this width or height (in units of 16 points) a fresh result of a
// simplification is shown collapsed when the settings ask for it.
constexpr oCoord kCollapseWidth = 32;
constexpr oCoord kCollapseHeight = 16;
constexpr int kCollapseDotPitch = 5;  // device units at every resolution

// Halves are floored at 1 so that thin strokes do not vanish on coarse devices: with onePoint 1,
// dHalf and dQuarter are both 1 instead of 0.
void deriveUnits(const oMeasurePort* port) {
  dSixteen = port->sixteenPoints;
  dEight = dSixteen / 2;
  dFour = dEight / 2;
  dOne = port->onePoint;
  dTwo = 2 * dOne;
  dHalf = std::max(1, dOne / 2);
  dQuarter = std::max(1, dHalf / 2);
}

void deriveSizeSteps() {
  oASSERT(UpdateSize);
  for (int i = 0; i < 3; ++i) {
    // Multiplying before dividing keeps the precision: size 9 with dSixteen 20 gives 180 / 16 =
    // 11, where dividing first would give 9.
    dSize[i] = UpdateSize[i] * dSixteen / 16;
    dDoubleSize[i] = 2 * dSize[i];
    dHalfSize[i] = dSize[i] / 2;
    dQuarterSize[i] = dSize[i] / 4;
    dEighthSize[i] = std::max(1, dSize[i] / 8);
    d16thSize[i] = std::max(1, dSize[i] / 16);
  }
  dMainSize = dSize[0];
  dSmallSize = dSize[1];
  dTinySize = dSize[2];
  dMainDescent = dMainSize / 4;
}

// Doubles the icon from 8 once for each binary digit of the main line height over 16. A main size
// of 32 with descent 8 gives 40 >> 4 = 2, so the size is 32 and the index 2; a size of 12 with
// descent 3 gives 0 and stays at 8. It needs dMainSize and dMainDescent already derived.
void deriveIconSize() {
  int32_t n = std::max(0, (dMainSize + dMainDescent) >> 4);
  dIconSize = 8;
  dIconIndex = 0;
  for (; n != 0; n /= 2) {
    dIconSize *= 2;
    ++dIconIndex;
  }
  dIconHalf = dIconSize / 2;
}

void failNoLayout(Obj**) { oASSERT(!"a kind without a layout reached the layout"); }

// A collapsed node shows a row of dots in place of its contents.
void sCollapsed(Obj** obj) {
  tWidth = dDoubleSize[theSize];
  tHeight = dSize[theSize];
  tMath = dHalfSize[theSize];
  // The children are not sized here, merely flagged; DrawObj clears the flag when one of them is
  // drawn again.
  for (int32_t i = FirstSubObj(obj); i < (*obj)->count; ++i) (*Slot(obj, i))->hidden = 1;
}

void dCollapsed(Obj**) { DrawCollapsed(tWhere.top + tWhere.math - dOne, tWhere.left, dDoubleSize[theSize]); }

bool showsCollapsed(Obj** obj) { return (*obj)->collapsed && !IsNary(obj); }

// One limit exceeded is enough: with dSixteen at 16, a result wider than 512 or taller than 256
// units. Props and relations are exempt whatever their size.
bool tooBigToShow(Obj** obj) {
  return UpdatePrefs->autoCollapsar && !IsProp(obj) && !IsRelational(obj) &&
         (tWidth > kCollapseWidth * dSixteen || tHeight > kCollapseHeight * dSixteen);
}

// Nested brackets cycle through three styles. Adding 2 modulo 3 undoes adding 1 without going
// negative: style 2 becomes 0 for the contents and returns to 2.
void runSizeHandler(Obj** obj, bool bracketed) {
  if (bracketed) tParenStyle = (tParenStyle + 1) % 3;
  SizeMsg[TypeIndex(obj)](obj);
  oTakeABreath();
  if (bracketed) tParenStyle = (tParenStyle + 2) % 3;
}

// The children's zones lose the room of their brackets once the parent
// has placed them.
void unSizeChildren(Obj** obj, int32_t first, int32_t end) {
  for (int32_t i = first; i < end; ++i)
    if (Obj** child = Slot(obj, i)) UnSizeParens(obj, child);
}

void sizeProp(Obj** obj) {
  SizeMsg[TypeIndex(obj)](obj);
  // In a theory the loop stops at the first prop, so the zones of the props it contains are left
  // as the handler placed them.
  unSizeChildren(obj, FirstSubObj(obj), IsTheory(obj) ? FirstProp(obj) : (*obj)->count);
}

// Returns whether the node ended as a collapse marker.
bool sizeExpression(Obj** obj, bool bracketed) {
  runSizeHandler(obj, bracketed);
  // The flag is good for one test: it is cleared before the size is judged, so a node that is
  // opened later does not collapse again unless the flag is set anew.
  if ((*obj)->maybecollapse) {
    (*obj)->maybecollapse = 0;
    if (tooBigToShow(obj)) {
      // Sized again collapsed: an n-ary node shows that in its own handler.
      (*obj)->collapsed = 1;
      if (showsCollapsed(obj)) {
        sCollapsed(obj);
        return true;
      }
      runSizeHandler(obj, bracketed);
    }
  }
  unSizeChildren(obj, 0, (*obj)->count);
  return false;
}

// The test looks at the step alone, not at the port, so a tree measured for another port must be
// marked unsized before it is laid out again.
bool sizedAtThisStep(Obj** obj) { return (*obj)->sized && (*obj)->sizeix == theSize; }


// The parenthesis node shows its one child; the engine draws the brackets.
void sParen(Obj** obj) {
  // The child must be sized before SetupUn, which reads the zone that SizeObj has just stored.
  SizeObj(Slot(obj, 0));
  SetupUn(obj);
  tWidth = e0Width;
  tHeight = e0Height;
  tMath = e0Math;
}

void dParen(Obj** obj) { DrawObj(Slot(obj, 0)); }

// The two lists must name the same types: a type added to the size list alone would be measured
// and then end in failNoLayout when drawn.
bool fillTables() {
  FillMsgTable<LayoutHandler>(
      SizeMsg, failNoLayout,
      {{"L", sCurvePlot}, {"S", sScatPlot}, {"F", sField}, {"X", sAxis}, {"R", sGrid}, {"Y", sTag},
       {"O", sContourPlot}, {"D", sSurfacePlot}, {"M", sMTheory},   {"T", sTheory},     {"A", sAssum},    {"C", sConc},
       {"V", sVarDef},       {"I", sIndep},   {"H", sRule},       {"N", sTable},    {"GZ", sGraph},
       {"Q", sComm},         {"B", sPageBreak}, {"'", sSym},     {"v", sVarRef},     {"n", sNum},      {"i", sInt},
       {"r", sReal},         {"?", sUnk},     {"`", sWildCard},   {"(", sParen},    {"m", sMatrix},
       {"*", sMult},         {"+", sAdd},     {"-", sSub},        {":", sRange},    {"c", sCrossProd},
       {"d", sDotProd},      {"<", sLt},      {"=", sEq},         {">", sGt},       {"[", sLe},
       {"\\", sNe},          {"]", sGe},      {";", sFcall},      {"/", sDiv},      {"^", sPow},
       {"_", sIndex},        {"p", sPartial}, {"%", sSqrt},       {"$", sRoot},     {"{", sConditional},
       {"|", sAbs},          {"!", sFact},    {"a", sAdjoint},    {"s", sSum},      {"x", sProd},
       {"j", sInteg},        {")", sEvalAt},  {"l", sLimit}});
  FillMsgTable<LayoutHandler>(
      DrawMsg, failNoLayout,
      {{"L", dCurvePlot}, {"S", dScatPlot}, {"F", dField}, {"X", dAxis}, {"R", dGrid}, {"Y", dTag},
       {"O", dContourPlot}, {"D", dSurfacePlot}, {"M", dMTheory},   {"T", dTheory},     {"A", dAssum},    {"C", dConc},
       {"V", dVarDef},     {"I", dIndep},   {"H", dRule},       {"N", dTable},    {"GZ", dGraph},
       {"Q", dComm},       {"B", dPageBreak}, {"'", dSym},     {"v", dVarRef},     {"n", dNum},      {"i", dInt},
       {"r", dReal},       {"?", dUnk},     {"`", dWildCard},   {"(", dParen},    {"m", dMatrix},
       {"*", dMult},       {"+", dAdd},     {"-", dSub},        {":", dRange},    {"c", dCrossProd},
       {"d", dDotProd},    {"<", dLt},      {"=", dEq},         {">", dGt},       {"[", dLe},
       {"\\", dNe},        {"]", dGe},      {";", dFcall},      {"/", dDiv},      {"^", dPow},
       {"_", dIndex},      {"p", dPartial}, {"%", dSqrt},       {"$", dRoot},     {"{", dConditional},
       {"|", dAbs},        {"!", dFact},    {"a", dAdjoint},    {"s", dSum},      {"x", dProd},
       {"j", dInteg},      {")", dEvalAt},  {"l", dLimit}});
  return true;
}

// The value itself is not used; initialising it fills the tables at program start.
const bool tablesFilled = fillTables();
}  // namespace

// The order matters: the size steps use dSixteen from the units, and the icon uses dMainSize from
// the steps.
void SetSizePort(oMeasurePort* port) {
  SizePort = port;
  deriveUnits(port);
  deriveSizeSteps();
  deriveIconSize();
}

int SizeObj(Obj** obj) {
  oASSERT(obj);
  const int bracketed = NeedsParens((*obj)->parent, obj);
  if (sizedAtThisStep(obj)) {
    // The stored zone has already lost its bracket room to UnSizeParens, so this is the bare width
    // and the brackets are added again below, just as after a fresh sizing.
    tWidth = (*obj)->where.right - (*obj)->where.left;
    tHeight = (*obj)->where.bottom - (*obj)->where.top;
    tMath = (*obj)->where.math;
  } else if (IsProp(obj)) {
    sizeProp(obj);
  } else if (showsCollapsed(obj)) {
    sCollapsed(obj);
  } else {
    sizeExpression(obj, bracketed);
  }
  // The zone starts at 0, 0 and waits for the parent to move it. The bracket style stored is the
  // one before the contents advanced it, so it belongs to the node's own brackets.
  oZone& where = (*obj)->where;
  where.top = 0;
  where.bottom = tHeight;
  where.math = tMath;
  (*obj)->sizeix = static_cast<uint16_t>(theSize);
  (*obj)->parenstyle = static_cast<uint16_t>(tParenStyle);
  // Brackets add width but no height: contents 30 wide with brackets of 4 occupy 38 until the
  // parent takes the 8 off again.
  if (bracketed) tWidth += 2 * ParenWidth(tHeight);
  where.left = 0;
  where.right = tWidth;
  (*obj)->sized = 1;
  return bracketed;
}

namespace {
// Works on a copy of the zone and widens it sideways only. The comparisons are strict, so a zone
// that merely touches the edge does not count. A zone from 10 to 20 misses an area ending at 8,
// but widened by 4 it starts at 6 and meets it.
bool meetsDrawArea(const Obj* node, oCoord widened) {
  oZone z = node->where;
  z.left -= widened;
  z.right += widened;
  oOffsetZone(&z, here.x, here.y);
  return z.left < VisDrawArea.right && z.right > VisDrawArea.left && z.bottom > VisDrawArea.top &&
         z.top < VisDrawArea.bottom;
}
}  // namespace

// A node's brackets stand outside its zone, beside it: an area that meets
// only a bracket draws the node all the same.
bool IsDrawable(Obj** obj) {
  if (meetsDrawArea(*obj, 0)) return true;
  const oCoord brackets = ExtraParens((*obj)->parent, obj);
  return brackets > 0 && meetsDrawArea(*obj, brackets);
}

void DrawObj(Obj** obj) {
  oASSERT(obj);
  const oZone savedWhere = tWhere;
  const int savedSize = theSize;
  tWhere = (*obj)->where;
  oOffsetZone(&tWhere, here.x, here.y);
  theSize = (*obj)->sizeix;
  const bool visible = IsDrawable(obj);
  if (visible && showsCollapsed(obj) && !IsProp(obj)) {
    dCollapsed(obj);
  } else if (visible) {
    const oPoint savedHere = here;
    // Children's zones count from this node's corner: with here at 100, 50 and the node at 10, 5
    // they start from 110, 55. The origin goes back before the brackets are drawn, since those
    // belong to the parent's space.
    here.x += (*obj)->where.left;
    here.y += (*obj)->where.top;
    DrawMsg[TypeIndex(obj)](obj);
    here = savedHere;
    DrawParens((*obj)->parent, obj);
  }
  tWhere = savedWhere;
  theSize = savedSize;
  (*obj)->drawn = 1;
  (*obj)->hidden = 0;
}

// A tree sized in the middle of another's sizing (a variable's name
// measured on first use) starts its brackets round and gives the outer
// tree back its own bracket depth.
int SizeTree(Obj** root, int size) {
  const int savedSize = theSize, savedParenStyle = tParenStyle;
  theSize = size;
  tParenStyle = 0;
  SizeObj(root);
  theSize = savedSize;
  tParenStyle = savedParenStyle;
  // No parent handler runs for the root, so its bracket room has to be taken off here.
  return UnSizeParens((*root)->parent, root);
}

void DrawTree(Obj** root) {
  const oPoint savedHere = here;
  const oZone savedWhere = tWhere;
  const int savedSize = theSize;
  here = {0, 0};
  DrawObj(root);
  here = savedHere;
  tWhere = savedWhere;
  theSize = savedSize;
}

void DrawMainTheory(Obj** theory, const oPoint* origin) {
  SizeTree(theory, 0);
  // SizeObj sets the root's zone back to 0, 0 even when it reuses a measured size, so repeated
  // paints do not add up their offsets.
  OffsetObj(theory, origin->x, origin->y);
  DrawTree(theory);
  // DrawTree has put the old tWhere back, so the theory's zone is worked out anew before the
  // erasing.
  SettWhere(theory);
  EraseTheory(&VisDrawArea, theory);
}

// Adds up the offsets along the parent chain: a node at 5, 3 in a root at 10, 20 lies at 15, 23.
// The negative extent given for an unsized chain makes an empty zone, while math stays relative to
// the node's top.
void SettWhere(Obj** obj) {
  oPoint at = {0, 0};
  for (Obj** n = obj; n; n = (*n)->parent) {
    if (!(*n)->sized) {
      tWhere.left = tWhere.top = 1;
      tWhere.right = tWhere.bottom = -1;
      return;
    }
    at.x += (*n)->where.left;
    at.y += (*n)->where.top;
  }
  const oZone& where = (*obj)->where;
  tWhere.left = at.x;
  tWhere.top = at.y;
  tWhere.right = at.x + where.right - where.left;
  tWhere.bottom = at.y + where.bottom - where.top;
  tWhere.math = where.math;
}

void DrawCollapsed(oCoord v, oCoord starth, oCoord length) {
  DrawPort->startLine(dTwo);
  // The end is exclusive: a length of 12 puts dots at 0, 5 and 10.
  for (oCoord i = 0; i < length; i += kCollapseDotPitch) DrawPort->dotAt(starth + i, v);
  DrawPort->endLine();
}

namespace {
void childSize(Obj** obj, int32_t i, oCoord* width, oCoord* height, oCoord* math) {
  Obj** child = i < (*obj)->count ? Slot(obj, i) : nullptr;
  if (!child) {
    *width = *height = *math = 0;
    return;
  }
  // During a size handler these zones still include the child's bracket room, which is why a
  // handler can place its children by these widths alone.
  const oZone& w = (*child)->where;
  *width = w.right - w.left;
  *height = w.bottom - w.top;
  *math = w.math;
}
}  // namespace

void SetupUn(Obj** obj) { childSize(obj, 0, &e0Width, &e0Height, &e0Math); }
void SetupBin(Obj** obj) {
  SetupUn(obj);
  childSize(obj, 1, &e1Width, &e1Height, &e1Math);
}
void SetupTrin(Obj** obj) {
  SetupBin(obj);
  childSize(obj, 2, &e2Width, &e2Height, &e2Math);
}
void SetupQuad(Obj** obj) {
  SetupTrin(obj);
  childSize(obj, 3, &e3Width, &e3Height, &e3Math);
}

void OffsetObj(Obj** obj, int32_t dx, int32_t dy) { oOffsetZone(&(*obj)->where, dx, dy); }

// Relies on DrawObj having set tWhere for this node; the width is the one without brackets.
void SetupDraw(Obj** obj) {
  tWidth = tWhere.right - tWhere.left;
  tHeight = tWhere.bottom - tWhere.top;
  tMath = tWhere.math;
  theSize = (*obj)->sizeix;
}
