/*
 * Sizes and draws the characters that are a space, a tab, a row of three dots, a script ell or a
 * barred h; the type letter picks the case in each method. Sizing comes first: it settles the font
 * index and fills a zone whose base and math offsets count from the box's top. Drawing adds those
 * offsets to the absolute zone in eWhere and relies on the font index that sizing left behind.
 */
#include <algorithm>
#include <cstring>

#include "base/fonttable.h"
#include "boxes/char.h"
#include "boxes/driver.h"
#include "platform/fonts.h"

namespace {
// The script ell: points in a 64 by 64 grid, y downward, stroked in order.
constexpr oPoint kEllShape[] = {{0, 55},  {32, 44}, {56, 31}, {64, 23}, {64, 14}, {60, 6},  {49, 1},  {40, 0},
                                {28, 0},  {19, 2},  {12, 9},  {5, 23},  {7, 37},  {14, 50}, {29, 61}, {44, 64},
                                {32, 61}, {20, 50}, {13, 37}, {11, 23}, {16, 9},  {22, 2},  {31, 0},  {25, 2},
                                {20, 9},  {17, 23}, {19, 37}, {24, 50}, {38, 61}, {47, 64}, {56, 64}, {64, 60}};

// Spaces, tabs and the blank kinds: no glyph or stroke of their own.
bool isInkless(char type) { return !std::strchr("-|/\\lh", type); }

bool fontIsItalic(int fontix) { return oFontTable[fontix].fontid.style & kStyleItalic; }
bool fontIsBold(int fontix) { return oFontTable[fontix].fontid.style & kStyleBold; }

// One glyph string's zone: the port's ink zone with a vertical squeeze,
// else its width and the ascent.
void sizeachar(oZone* zone, uint8_t actualvert, const char* chr, int actualindex, oMeasurePort* port,
               const oFontMetrics* info) {
  // With a vertical squeeze a left edge below zero widens the box, so ink from -3 to 10 gives a
  // width of 13. A positive left edge is merely reset to 0, which keeps the blank before the ink
  // in the width.
  if (actualvert) {
    port->stringZone(chr, actualindex, zone);
    if (zone->left < 0) zone->right -= zone->left;
    zone->left = 0;
  } else {
    // Only right and bottom are written here; the other members keep what the caller had put in
    // them.
    zone->right = port->stringWidth(chr, actualindex);
    zone->bottom = info->ascent;
  }
}

void dot(int32_t x, int32_t y, int32_t d) {
  DrawPort->startLine(d);
  DrawPort->dotAt(x, y);
  DrawPort->endLine();
}
}  // namespace

ePseudo* eNewPseudo(char type, const tsts* ts, uint8_t cb) {
  mObjectExtraSize = 0;
  auto* p = new ePseudo;
  InitExpr(p);
  p->init(0);
  p->debugclass = 'p';
  PackTypeStyle(ts ? ts : &TheZeroTypeStyle, &p->abstractstyle);
  p->colorbyte = cb;
  // Until size() has chosen a font this marker makes draw() return at once, because the value is
  // no index into the font table.
  p->actualindex = kNotLaidOut;
  p->actualvert = 0;
  p->type = type;
  return p;
}

void ePseudo::size() {
  eChar::size();
  // Copied by value, so the figures stay those of the font found here even when the 'h' case below
  // switches actualindex.
  const oFontMetrics m = *oGetMetrics(actualindex, SizePort->sixteenPoints);
  fontsize = m.size;
  where.math = m.ascent - m.math;
  where.bottom = m.ascent + m.descent;
  where.base = m.ascent;
  switch (type) {
    case 's':
      where.right = SizePort->stringWidth(" ", actualindex);
      break;
    // A quarter of a space, rounded and at least 1: a space of 6 gives (6 + 2) / 4 = 2.
    case 't':
      where.right = std::max(1, (SizePort->stringWidth(" ", actualindex) + 2) / 4);
      break;
    case 'T':
      where.right = SizePort->stringWidth("\t    ", actualindex);
      break;
    // The ell stands on the baseline, so its bottom is the ascent. Italic adds a quarter of the
    // ascent for the slant: ascent 12 and descent 4 give 4 + 3 = 7.
    case 'l':
      where.right = (m.ascent + m.descent) / 4 + (fontIsItalic(actualindex) ? m.ascent / 4 : 0);
      where.bottom = m.ascent;
      break;
    case 'h': {
      oFontSpec spec;
      oGetFontSpec(actualindex, &spec);
      // The letter is taken from Times in place of these two families. The new index is stored in
      // the box, so draw() and getAccentLoc() use the same font as the measuring.
      if (std::strcmp(spec.family, "Symbol") == 0 || std::strcmp(spec.family, "Qorbel") == 0) {
        std::strcpy(spec.family, "Times");
        actualindex = static_cast<uint8_t>(oCreateFont(&spec));
      }
      sizeachar(&where, actualvert, "h", actualindex, SizePort, &m);
      break;
    }
    default:
      where.right = fontsize;
      break;
  }
  // A squeezed blank ends up with its math axis at its top: with base 12 and math 7, base and
  // bottom become 5 and math 0.
  if (actualvert && isInkless(type)) {
    where.base -= where.math;
    where.bottom = where.base;
    where.math = 0;
  }
}

void ePseudo::draw() {
  if (actualindex == kNotLaidOut) return;
  const oZone& z = eWhere;
  const bool showBlanks = GuideMode || RulerMode;
  switch (type) {
    case 's':
    case 't':
      if (showBlanks) {
        // Taking d off before halving centres the dot: edges 10 and 20 with d = 2 put it at 14.
        const int32_t d = std::max(1, DrawPort->sixteenPoints / (type == 's' ? 16 : 32));
        dot((z.left + z.right - d) / 2, z.top + where.math, d);
      }
      break;
    case 'T':
      if (showBlanks) {
        const int32_t pt = DrawPort->onePoint;
        const int32_t y = z.top + where.math + Guide2;
        DrawPort->startDeluxeLine(pt, &oBlack, oDotted, 0);
        DrawPort->moveTo(z.left + pt, y);
        DrawPort->lineTo(z.right - 2 * pt, y);
        DrawPort->endLine();
      }
      break;
    case 'h': {
      DrawPort->drawString("h", actualindex, z.left, z.top + where.base);
      int32_t l, r, sub;
      SizePort->getAccentLoc("h", actualindex, &l, &r, &sub);
      // The bar rises to the right across the stem. With l = 4, r = 12 and math = 8 it runs from
      // (1, 4) to (8, 2) within the box.
      DrawPort->startLine(std::max(1, (fontsize + 16) / 32));
      DrawPort->moveTo(z.left + l / 4, z.top + where.math / 2);
      DrawPort->lineTo(z.left + (l + r) / 2, z.top + where.math / 4);
      DrawPort->endLine();
      break;
    }
    case 'l':
      // The count must match the points in kEllShape, since drawShape() cannot tell where the
      // table ends.
      drawShape(kEllShape, 32, std::max(1, (3 * fontsize + 64) / 128));
      break;
    case '-':
      drawdots(1, 0, fontsize);
      break;
    case '|':
      drawdots(0, 1, fontsize);
      break;
    case '/':
      drawdots(1, -1, fontsize);
      break;
    case '\\':
      drawdots(1, 1, fontsize);
      break;
    default:
      break;
  }
}

// Places three dots through the centre, dx and dy giving the direction. For size 32 in a 32 by 32
// zone d is 4 and the places are 4, 14 and 24 along each axis used; a dy of -1 starts at the lower
// left.
void ePseudo::drawdots(int dx, int dy, int32_t size) {
  const int32_t d = (4 * size + 16) / 32;
  oZone inner = eWhere;
  inner.left += d;
  inner.top += d;
  // The far sides lose 2 * d, one d for the margin and one for the width of the dot itself.
  inner.right -= 2 * d;
  inner.bottom -= 2 * d;
  const int32_t hx = (inner.right - inner.left) / 2 * dx;
  const int32_t hy = (inner.bottom - inner.top) / 2 * dy;
  const int32_t cx = (inner.left + inner.right) / 2;
  const int32_t cy = (inner.top + inner.bottom) / 2;
  DrawPort->startLine(d);
  for (int k = -1; k <= 1; ++k) DrawPort->dotAt(cx + k * hx, cy + k * hy);
  DrawPort->endLine();
}

void ePseudo::drawShape(const oPoint* shape, int count, int32_t pensize) {
  const bool italic = fontIsItalic(actualindex);
  if (fontIsBold(actualindex)) pensize *= 2;
  oZone z = eWhere;
  // The slant needs a quarter of the height at the top, so the shape is narrowed by that much
  // first and stays inside its zone.
  if (italic) z.right -= (z.bottom - z.top) / 4;
  z.right -= pensize;
  z.bottom -= pensize;
  const int32_t w = z.right - z.left;
  const int32_t h = z.bottom - z.top;
  DrawPort->startLine(pensize);
  for (int i = 0; i < count; ++i) {
    const oPoint s = shape[i];
    int32_t x = z.left + (s.x * w + 32) / 64;
    const int32_t y = z.top + (s.y * h + 32) / 64;
    // The shift falls from h / 4 at the top of the grid to 0 at the bottom: with h = 64 a point at
    // y = 0 moves 16 to the right.
    if (italic) x += ((64 - s.y) * h) / 256;
    if (i == 0) {
      DrawPort->moveTo(x, y);
    } else {
      DrawPort->lineTo(x, y);
    }
  }
  DrawPort->endLine();
}

void ePseudo::getAccentLoc(int32_t* left, int32_t* right, int32_t* subincurs) {
  if (type == 'h' || type == 'l') {
    SizePort->getAccentLoc(type == 'h' ? "h" : "l", actualindex, left, right, subincurs);
  } else {
    eExpr::getAccentLoc(left, right, subincurs);
  }
}

// Both the space and the thin kind answer to a blank; tabs and dots cannot be found by a
// character.
int32_t ePseudo::whereChar(char c) {
  if ((type == 'l' || type == 'h') && c == type) return 0;
  if ((type == 's' || type == 't') && c == ' ') return 0;
  return kNoSuchChar;
}
