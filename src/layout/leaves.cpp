/*
 * Measures and draws the leaves of an expression: names, references, numbers, wildcards and the
 * unknown. The measuring functions leave their result in tWidth, tHeight and tMath; the drawing
 * functions place the text in tWhere, both at the step in theSize. Each pair has to use the same
 * text and spacing, or the drawing will not fit the box reserved for it. Integers and reals are
 * formatted first and then share one path with numbers held as text. References instead take sizes
 * stored with their definition.
 */
#include "layout/leaves.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/color.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/vardef.h"
#include "expr/variables.h"
#include "layout/engine.h"
#include "layout/marks.h"
#include "layout/text.h"
#include "layout/updateprefs.h"
#include "layout/varsizes.h"
#include "notebook/prefs.h"

namespace {
constexpr char kExponentMarker = static_cast<char>(0x90);
constexpr int32_t kUndeclaredClass = 4;  // names of that class stand a little apart
// Fixed, so an exponent has the same size whatever theSize is.
constexpr int kExponentStep = 2;

// Space on each side of a name.
oCoord nameLead() { return NameLead(theSize); }

// Places a superscript beside a base box; out is their union.
void oSuperZone(const oZone* base, oZone* script, oZone* out) {
  // The script starts at the base's right edge, halfway between its top and its axis: top 100 and
  // math 8 give 104.
  oMathZone(script, base->right, base->top + base->math / 2);
  // A copy is needed because numberBox passes one zone as both base and out.
  const oZone b = *base;
  out->left = b.left;
  out->right = script->right;
  out->top = std::min(b.top, script->top);
  out->bottom = std::max(b.bottom, script->bottom);
  // math and base count from the top, so they grow when the script rises above it: with top 100,
  // math 8 and a script top of 97, math becomes 11.
  out->math = b.top + b.math - out->top;
  out->base = b.top + b.base - out->top;
}

// A displayed number: a mantissa up to and including the exponent marker
// and the exponent raised at the tiny step after it, or one run.
struct NumberRuns {
  char mantissa[kStrvalSize + 8];
  // Points into the text given to splitNumber, which must outlive this struct.
  const char* exponent;  // null without a marker
};

NumberRuns splitNumber(const char* text) {
  NumberRuns runs = {};
  std::snprintf(runs.mantissa, sizeof runs.mantissa, "%s", text);
  if (char* marker = std::strchr(runs.mantissa, kExponentMarker)) {
    // For a 2, the marker and 10, the marker is at index 1: the exponent starts at text + 2, and
    // the mantissa is cut right behind the marker.
    runs.exponent = text + (marker - runs.mantissa) + 1;
    marker[1] = 0;
  }
  return runs;
}

// The box of a number from a mantissa zone holding its left edge and axis.
void numberBox(const NumberRuns& runs, oZone* box, oZone* exponent) {
  SizeTxt(theSize, dPlain, runs.mantissa, box);
  if (!runs.exponent) return;
  *exponent = {};
  SizeTxt(kExponentStep, dPlain, runs.exponent, exponent);
  oSuperZone(box, exponent, box);
}

void sizeNumber(const char* text) {
  const NumberRuns runs = splitNumber(text);
  oZone box = {}, exponent = {};
  numberBox(runs, &box, &exponent);
  tWidth = box.right - box.left;
  // Unless digits descend in the chosen font, the box ends at the baseline.
  tHeight = UpdatePrefs->exprDigitsDescend ? box.bottom - box.top : box.base;
  tMath = box.math;
}

void drawNumber(const char* text) {
  const NumberRuns runs = splitNumber(text);
  if (!runs.exponent) {
    DrawTxt(theSize, dPlain, runs.mantissa, &tWhere);
    return;
  }
  oZone mantissa = tWhere, exponent = {}, whole = {};
  SizeTxt(theSize, dPlain, runs.mantissa, &mantissa);
  SizeTxt(kExponentStep, dPlain, runs.exponent, &exponent);
  // Called to place the exponent; the union is not used in drawing.
  oSuperZone(&mantissa, &exponent, &whole);
  DrawTxt(theSize, dPlain, runs.mantissa, &mantissa);
  DrawTxt(kExponentStep, dPlain, runs.exponent, &exponent);
}

void intText(Obj** obj, char* text) { FormatInt((*obj)->data.intval, text); }
void realText(Obj** obj, char* text) { FormatReal((*obj)->data.realval, text, false, 0); }

Obj** namedSymbol(Obj** ref) {
  Obj** name = Slot(GetVarDef(ref), 0);
  return (*name)->type == '\'' ? name : nullptr;
}
}  // namespace

// A wildcard letter: white with a black outline and a shadow to the lower
// right, or plain black in PostScript.
void DrawWildCard(const char* letter, const oZone* zone, int step) {
  // The baseline lies a quarter of the size below the axis, as in dUnk.
  const oCoord x = zone->left, y = zone->top + zone->math + dQuarterSize[step];
  const int fontix = dWild[step];
  if (DrawPort->isPostScript) {
    DrawPort->drawDeluxeString(letter, fontix, x, y, &oBlack, 1);
    return;
  }
  // The first nine offsets surround the letter by one unit, the last two add the shadow. The white
  // letter has to come last, on top of them.
  static constexpr oPoint kOutline[] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {0, 0}, {1, 0},
                                        {-1, 1},  {0, 1},  {1, 1},  {1, 2},  {2, 2}};
  for (const oPoint& d : kOutline) DrawPort->drawDeluxeString(letter, fontix, x + d.x, y + d.y, &oBlack, 1);
  DrawPort->drawDeluxeString(letter, fontix, x, y, &oWhite, 1);
}

// The added 1 keeps a gap even where an eighth of the size is 0.
int32_t NameLead(int step) { return dEighthSize[step] + 1; }

int32_t ReferenceLead(Obj** ref, int step) {
  const bool apart = VarDefOf(GetVarDef(ref))->classpop.value == kUndeclaredClass;
  return apart ? 2 * NameLead(step) : NameLead(step);
}

void sSym(Obj** obj) {
  char name[kStrvalSize];
  int mark = kNoMark;
  CutOffSuffix((*obj)->data.strval, name, &mark);
  sSymVar2(name, mark);
}

void dSym(Obj** obj) {
  char name[kStrvalSize];
  int mark = kNoMark;
  CutOffSuffix((*obj)->data.strval, name, &mark);
  dSymVar2(name, nameLead(), mark);
}

void sVarRef(Obj** obj) {
  Obj** vardef = GetVarDef(obj);
  if (!namedSymbol(obj)) {
    tWidth = tHeight = tMath = dSize[theSize];
    return;
  }
  // Sizes are kept on the definition, one per step, so its references need not measure the name
  // again while presized is set.
  if (!VarDefOf(vardef)->presized) SetVarSizes(vardef, SizePort);
  const VarSize& size = VarDefOf(vardef)->sizes[theSize];
  tWidth = size.width;
  tHeight = size.height;
  tMath = size.math;
}

void dVarRef(Obj** obj) {
  Obj** symbol = namedSymbol(obj);
  if (!symbol) {
    dSymVar("??", nameLead());
    return;
  }
  char name[kStrvalSize];
  int mark = kNoMark;
  CutOffSuffix((*symbol)->data.strval, name, &mark);
  dSymVar2(name, ReferenceLead(obj, theSize), mark);
}

void sNum(Obj** obj) { sizeNumber((*obj)->data.strval); }
void dNum(Obj** obj) { drawNumber((*obj)->data.strval); }

void sInt(Obj** obj) {
  char text[kStrvalSize];
  intText(obj, text);
  sizeNumber(text);
}

void dInt(Obj** obj) {
  char text[kStrvalSize];
  intText(obj, text);
  drawNumber(text);
}

void sReal(Obj** obj) {
  char text[kStrvalSize + 8];
  realText(obj, text);
  sizeNumber(text);
}

void dReal(Obj** obj) {
  char text[kStrvalSize + 8];
  realText(obj, text);
  drawNumber(text);
}

void sUnk(Obj**) {
  oZone zone = {};
  SizeTxt(theSize, dWild, "?", &zone);
  tWidth = zone.right - zone.left;
  tMath = zone.math;
  // Half the size below the axis is a quarter below the baseline dUnk uses.
  tHeight = tMath + dHalfSize[theSize];
}

void dUnk(Obj**) {
  DrawPort->drawString("?", dWild[theSize], tWhere.left, tWhere.top + tWhere.math + dQuarterSize[theSize]);
}

void sWildCard(Obj** obj) {
  oZone zone = {};
  SizeTxt(theSize, dWild, (*obj)->data.strval, &zone);
  tMath = zone.math;
  // The 3 covers the outline of DrawWildCard: one unit to the left and two to the right. The lead
  // is counted for both sides, though dWildCard shifts only by the left one.
  tWidth = zone.right - zone.left + 3 + 2 * nameLead();
  tHeight = zone.bottom - zone.top + 3;
}

void dWildCard(Obj** obj) {
  oZone zone = tWhere;
  zone.left += nameLead();
  DrawWildCard((*obj)->data.strval, &zone, theSize);
}
