/*
 * Sizes and draws names whose last three letters may stand for an accent mark. CutOffSuffix splits
 * a name into its bare text and a mark index; sSymVar2 measures the bare text and adds the mark's
 * room to tWidth, tHeight and tMath; dSymVar2 later draws the text in tWhere and the mark in the
 * room at its top. Both steps need the same name and mark, and both use sideSpace to find the
 * text's right end.
 */
#include "layout/marks.h"

#include <algorithm>
#include <cstring>

#include "base/fonttable.h"
#include "expr/numbers.h"
#include "layout/engine.h"
#include "layout/ports.h"
#include "layout/text.h"
#include "layout/updateprefs.h"
#include "platform/textmeasure.h"

namespace {
// The position plus one is the mark index, so the order must match NameMark: VEC, the fourth
// entry, gives 4, kMarkArrow.
constexpr const char* kSuffixes[] = {"DOT", "DDT", "TIL", "VEC", "DVE", "BAR", "HAT", "ARC", "DDD", "BVE", "DBA"};
constexpr int kSuffixLength = 3;

const int* nameFonts(const char* name) { return OneCharSym(name) ? dItalic : dPlain; }

// The space between a name and the edge of its box on each side.
oCoord sideSpace() { return 2 * dEighthSize[theSize] + 2; }

// The ink of a text in the main font, measured at the screen's
// resolution (scaled by dOne where used, so that a mark sits alike on
// every device).
oZone inkZone(const char* text) {
  oZone zone = {};
  ScreenMeasurePort()->stringZone(text, dMainFont, &zone);
  AdjustNonTTZone(text, dMainFont, oGetMetrics(dMainFont, oScreenSixteenPoints)->ascent, &zone);
  return zone;
}

oCoord inkHeight(const char* text) {
  const oZone z = inkZone(text);
  return z.bottom - z.top;
}

oCoord inkHeightOfChar(char c) {
  const char one[2] = {c, 0};
  return inkHeight(one);
}

// How far the name's ink top lies below a capital X.
oCoord inkDrop(const char* name) { return inkZone("X").bottom - inkZone(name).base; }

struct TallEnds {
  bool first = false, last = false;
};

// An end counts as tall when its letter alone has the ink height of the whole name. The name must
// hold at least one character, because its last one is read at strlen - 1.
TallEnds tallEnds(const char* name, oCoord drop) {
  TallEnds ends;
  if (OneCharSym(name) && drop == 0) return ends;
  const oCoord whole = inkHeight(name);
  ends.first = inkHeightOfChar(name[0]) == whole;
  ends.last = inkHeightOfChar(name[std::strlen(name) - 1]) == whole;
  return ends;
}

// An arrow head reaches down to dFour below the top, further than dotRoom, so a tall letter under
// that head needs dTwo more. A low letter leaves space for it.
oCoord markRoom(int mark, TallEnds ends) {
  const oCoord dotRoom = dTwo + dOne;
  switch (mark) {
    case kMarkTilde: return dFour + dOne;
    case kMarkHat: case kMarkArc: return dFour;
    case kMarkArrow: return dotRoom + (ends.last ? dTwo : 0);
    case kMarkDoubleArrow: return dotRoom + (ends.first || ends.last ? dTwo : 0);
    case kMarkBackArrow: return dotRoom + (ends.first ? dTwo : 0);
    default: return dotRoom;
  }
}

bool isMark(int mark) { return mark >= kMarkDot && mark <= kMarkDoubleBar; }

// The span a mark is drawn over and its top.
struct MarkSpan {
  oCoord a, b, W, c, t;
};

void dot(oCoord x, oCoord t) {
  const oZone z = {x, t, x + dTwo, t + dTwo, 0, 0};
  DrawPort->paintCircle(&z);
}

void arc(oCoord left, oCoord top, oCoord right, oCoord bottom, int quadrant) {
  const oZone z = {left, top, right, bottom, 0, 0};
  DrawPort->paintHorn(&z, dOne, quadrant, 1);
}

// Both dots move in by one gap when they still fit. With dOne 1 and dTwo 2, a span of 12 has gap 4
// and dots at 4 and 10; a span of 6 has gap 2 and dots at 0 and 4.
void twoDots(const MarkSpan& m) {
  const oCoord s = std::max(dOne, m.W / 3);
  const oCoord x1 = m.W >= 2 * (dTwo + s) ? m.a + s : m.a;
  dot(x1, m.t);
  dot(x1 + dTwo + s, m.t);
}

void threeDots(const MarkSpan& m) {
  const oCoord s = std::max(1, m.W / 4);
  const oCoord pitch = dTwo + s;
  oCoord x1 = m.a + s - dOne;
  // A narrow span lets the dots overhang. With dOne 1 and dTwo 2, a span of 8 gives pitch 4, and
  // the dots run from -1 to 9.
  if (m.W < 3 * pitch - dTwo - dOne) x1 = m.a - dOne;
  else if (m.W < 3 * pitch - dTwo) x1 = m.a;
  for (int i = 0; i < 3; ++i) dot(x1 + i * pitch, m.t);
}

void bar(const MarkSpan& m, oCoord y) {
  DrawPort->moveTo(m.a, y);
  DrawPort->lineTo(m.b, y);
}

// Moves relative to the pen, so it must directly follow the bar, whose right end is the arrow's
// tip.
void rightHead() {
  DrawPort->move(-dTwo, -dTwo);
  DrawPort->line(dTwo, dTwo);
  DrawPort->line(-dTwo, dTwo);
}

void leftHead(const MarkSpan& m) {
  DrawPort->moveTo(m.a, m.t + dTwo);
  DrawPort->move(dTwo, dTwo);
  DrawPort->line(-dTwo, -dTwo);
  DrawPort->line(dTwo, -dTwo);
}

// Half the mark's width, kept between dTwo + dOne and dFour however wide the name is.
oCoord hatHalf(const MarkSpan& m) { return std::min(dFour, std::max(dTwo + dOne, m.W / 2)); }

void hat(const MarkSpan& m) {
  const oCoord q = hatHalf(m);
  const oCoord x0 = m.c - q - dOne, x1 = x0 + q + dOne;
  DrawPort->moveTo(x0, m.t + dTwo + dOne);
  DrawPort->lineTo(x1, m.t);
  DrawPort->lineTo(x1 + q + dOne, m.t + dTwo + dOne);
}

void arcMark(const MarkSpan& m) {
  const oCoord q = hatHalf(m);
  const oCoord x0 = m.c - q - dOne, right = x0 + q + dOne;
  arc(x0, m.t, right, m.t + dFour, 4);
  arc(right, m.t, right + dFour, m.t + dFour, 3);
}

void tilde(const MarkSpan& m) {
  // Up to a quarter span of dTwo the wave is a thin line six dOne wide that ends at its starting
  // height; a wider name gets four painted quarter arcs. With dTwo 2 the change comes at a span of
  // 12.
  if (std::max(dTwo, m.W / 4) == dTwo) {
    static constexpr int kSteps[][2] = {{1, -1}, {1, 0}, {1, 1}, {1, 1}, {1, 0}, {1, -1}};
    DrawPort->startLine(dOne);
    DrawPort->moveTo(m.a, m.t + dTwo);
    for (const auto& step : kSteps) DrawPort->line(step[0] * dOne, step[1] * dOne);
    DrawPort->endLine();
    return;
  }
  const oCoord q = dTwo + dOne, w = q + dOne;
  const oCoord x1 = m.c - 2 * q - dOne, x2 = x1 + w - dOne, x3 = x2 + w - dOne, x4 = x3 + w;
  arc(x1, m.t, x1 + w, m.t + dTwo + dOne, 4);
  arc(x2, m.t, x2 + w, m.t + dTwo + dOne, 3);
  arc(x3, m.t + dTwo, x3 + w, m.t + dFour + dOne, 1);
  arc(x4, m.t + dTwo, x4 + w, m.t + dFour + dOne, 2);
}

void lines(int mark, const MarkSpan& m) {
  DrawPort->startLine(dOne);
  if (mark == kMarkHat) {
    hat(m);
  } else {
    bar(m, m.t + dTwo);
    if (mark == kMarkDoubleBar) bar(m, m.t);
    // The right head goes first, while the pen is still at the bar's end; leftHead sets its own
    // position.
    if (mark == kMarkArrow || mark == kMarkDoubleArrow) rightHead();
    if (mark == kMarkBackArrow || mark == kMarkDoubleArrow) leftHead(m);
  }
  DrawPort->endLine();
}

void drawMark(int mark, const MarkSpan& m) {
  switch (mark) {
    case kMarkDot: dot(m.c, m.t); return;
    case kMarkTwoDots: twoDots(m); return;
    case kMarkThreeDots: threeDots(m); return;
    case kMarkTilde: tilde(m); return;
    case kMarkArc: arcMark(m); return;
    default: lines(mark, m); return;
  }
}
}  // namespace

void CutOffSuffix(const char* name, char* out, int* mark) {
  std::strcpy(out, name);
  *mark = kNoMark;
  const size_t n = std::strlen(name);
  // A name of three letters or fewer stays whole, so cutting never leaves an empty text.
  if (n <= kSuffixLength) return;
  for (int i = 0; i < static_cast<int>(std::size(kSuffixes)); ++i) {
    if (std::strcmp(name + n - kSuffixLength, kSuffixes[i]) != 0) continue;
    out[n - kSuffixLength] = 0;
    *mark = i + 1;
    return;
  }
}

void sSymVar2(const char* name, int mark) {
  oZone zone = {};
  SizeTxt(theSize, nameFonts(name), name, &zone);
  tWidth = zone.right - zone.left + sideSpace();
  tHeight = zone.bottom - zone.top;
  tMath = zone.math;
  if (!isMark(mark)) return;
  // The mark may sink into the empty space above a low name. The drop is in screen units, hence
  // the factor dOne. With dOne 1, dTwo 2 and a drop of 3, a bar's room of 3 leaves the height
  // unchanged.
  const oCoord drop = inkDrop(name);
  tHeight -= drop * dOne;
  tMath -= drop * dOne;
  const oCoord room = markRoom(mark, tallEnds(name, drop));
  tHeight += room;
  tMath += room;
}

void dSymVar(const char* name, long lead) {
  oZone zone = tWhere;
  zone.left += static_cast<oCoord>(lead);
  DrawTxt(theSize, nameFonts(name), name, &zone);
}

void dSymVar2(const char* name, long lead, int mark) {
  dSymVar(name, lead);
  if (!isMark(mark)) return;
  MarkSpan m;
  m.a = tWhere.left + static_cast<oCoord>(lead);
  // Takes back the side space that sSymVar2 added, so that the mark ends with the text and not
  // with the box.
  m.b = tWhere.right - sideSpace();
  m.W = m.b - m.a;
  m.c = (m.a + m.b) / 2;
  m.t = tWhere.top;
  drawMark(mark, m);
}
