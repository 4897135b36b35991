/*
 * Measures and draws runs of text in one left-to-right scan over the bytes. TxtWidth and SizeTxt
 * run RunScan on SizePort with no drawing port, and DrawTxt runs it on DrawPort. GetSymbolEquiv
 * sorts a byte into plain, special or symbol; plain bytes gather in pending, and any other byte
 * first flushes them so that x stands at its own place. Vertically, SizeTxt turns the maths axis
 * into a box, and DrawTxt gets the same baseline back from that box.
 */
#include "layout/text.h"

#include <cstring>

#include "base/fonttable.h"
#include "layout/engine.h"
#include "layout/updateprefs.h"

namespace {
constexpr unsigned char kPlain = ':';
constexpr unsigned char kSpecial = '*';
constexpr unsigned char kPrimeGlyph = 0xA2;
constexpr unsigned char kMinusGlyph = 0x2D;
constexpr unsigned char kExponentMarker = 0x90;
constexpr unsigned char kEmptySlotSign = 0x92;
constexpr unsigned char kHBar = 0xEE;
constexpr unsigned char kDollar = 0x80;
constexpr unsigned char kPound = 0x82;
// The multiplication sign and "10" in the symbol font.
constexpr char kTimesTen[] = "\xB4" "10";

// Upper-half codes and their symbol-font equivalents.
constexpr unsigned char kSymbolPairs[][2] = {
    {0x81, 0xC0}, {0x8C, 0x61}, {0x8D, 0x63}, {0x94, 0xF3}, {0x95, 0xF5}, {0xA0, 0x74}, {0xA1, 0xB0},
    {0xA2, 0xA2}, {0xA4, 0xB6}, {0xA5, 0xB7}, {0xA6, 0xB4}, {0xA7, 0x73}, {0xA8, 0x72}, {0xA9, 0x67},
    {0xAD, 0xB9}, {0xAE, 0xAE}, {0xB0, 0xA5}, {0xB2, 0xA3}, {0xB3, 0xB3}, {0xB4, 0x79}, {0xB5, 0x6D},
    {0xB6, 0x64}, {0xB7, 0x77}, {0xB8, 0x50}, {0xB9, 0x70}, {0xBA, 0x62}, {0xBD, 0x7A}, {0xC0, 0xA6},
    {0xC1, 0xC3}, {0xC2, 0x6C}, {0xC3, 0x75}, {0xC4, 0x66}, {0xC5, 0x78}, {0xC6, 0x6A}, {0xC7, 0x23},
    {0xC9, 0xBC}, {0xCE, 0x51}, {0xCF, 0x71}, {0xD4, 0x25}, {0xD7, 0xA1}, {0xD8, 0xD8}, {0xE1, 0xD7},
    {0xE3, 0x57}, {0xE4, 0x65}, {0xE5, 0xC2}, {0xE7, 0x59}, {0xE9, 0xC1}, {0xEA, 0x53}, {0xEB, 0x44},
    {0xEC, 0x46}, {0xED, 0x47}, {0xEF, 0x4A}, {0xF0, 0xF1}, {0xF1, 0x4C}, {0xF2, 0xF0}, {0xF3, 0xD1},
    {0xF4, 0x58}, {0xF5, 0xE1}, {0xF6, 0x6E}, {0xF7, 0xD0}, {0xFA, 0x68}, {0xFB, 0x6B}, {0xFC, 0xD1},
    {0xFD, 0xA2}, {0xFE, 0x58},
};
constexpr unsigned char kSpecials[] = {0x27, 0x80, 0x82, 0x83, 0x84, 0x85, 0x86, 0x90, 0x92, 0xEE};

// What the currency and at codes show, in the run's own font.
char shownSign(unsigned char c) {
  switch (c) {
    case 0x80: return '$';
    case 0x82: return static_cast<char>(0xA3);
    case 0x83: return static_cast<char>(0xDB);
    case 0x84: return static_cast<char>(0xB4);
    case 0x85: return static_cast<char>(0xA2);
    default: return '@';
  }
}

// An apostrophe has '*' as its equivalent and byte 0xA2 has 0xA2, so both are tested here, ahead
// of the special branch; there an apostrophe would be drawn as '@'.
bool isPrime(unsigned char c, unsigned char equiv) { return c == '\'' || equiv == kPrimeGlyph; }

oCoord widthOn(oMeasurePort* port, const char* s, int fontix) { return port->stringWidth(s, fontix); }

oCoord oneByteWidth(oMeasurePort* port, unsigned char c, int fontix) {
  const char s[2] = {static_cast<char>(c), 0};
  return widthOn(port, s, fontix);
}

// One scan serves both passes: plain characters gather and are flushed
// as one string; every other character is measured (and drawn when a
// drawing port is given) where it stands.
struct RunScan {
  int step;
  const int* fonts;
  oMeasurePort* port;
  oGraphPort* draw;  // null in the size pass
  oCoord x;
  oCoord y;  // baseline
  char pending[256] = {};  // a full buffer is flushed early: same widths
  int npending = 0;
  bool afterPrime = false;

  void flush() {
    if (npending == 0) return;
    pending[npending] = 0;
    if (draw) draw->drawString(pending, fonts[step], x, y);
    x += widthOn(port, pending, fonts[step]);
    npending = 0;
  }

  // The offset at shifts only the picture; what follows is placed by advance alone.
  void glyph(unsigned char c, int fontix, oCoord advance, oCoord at) {
    if (draw) {
      const char s[2] = {static_cast<char>(c), 0};
      draw->drawString(s, fontix, x + at, y);
    }
    x += advance;
  }

  void symbol(unsigned char equiv) {
    const int fontix = dSymbol[step];
    // glyph moves x, so the start is kept for the stroke, which runs from here to the new x.
    const oCoord before = x;
    glyph(equiv, fontix, oneByteWidth(port, equiv, fontix) + 1, 0);
    if (draw && equiv == kMinusGlyph) strokeMinus(before, fontix);
  }

  // On the screen the program's own minus glyph at 12 or 16 points gets a
  // stroke over it.
  void strokeMinus(oCoord x0, int fontix) {
    const int16_t points = oFontTable[fontix].fontid.size;
    if (draw->isPostScript || !oUseQorbel || (points != 12 && points != 16)) return;
    oZone z = {};
    draw->stringZone("-", fontix, &z);
    const oCoord ly = y - (z.bottom - z.top) / 2 - 2;
    draw->startLine(1);
    draw->moveTo(x0 + 1, ly);
    draw->lineTo(x - 2, ly);
    draw->endLine();
  }

  void prime() {
    const int fontix = dSymbol[step];
    const oCoord p = oneByteWidth(port, kPrimeGlyph, fontix);
    // The first prime of a row takes two widths and is drawn one width in; one directly after
    // another takes one width and is drawn half a width in. With p = 6 the first stands at 6 and
    // moves x to 12, the second stands at 15 and moves x to 18.
    const oCoord share = afterPrime ? p : 2 * p;
    glyph(kPrimeGlyph, fontix, share, share / 2);
  }

  void special(unsigned char c) {
    const int fontix = fonts[step];
    if (c == kExponentMarker) {
      const oCoord w = widthOn(port, kTimesTen, dSymbol[step]);
      if (draw) draw->drawString(kTimesTen, dSymbol[step], x, y);
      x += w;
    } else if (c == kEmptySlotSign) {
      glyph('?', dWild[step], oneByteWidth(port, '?', dWild[step]), 0);
    } else if (c == kHBar) {
      hbar(fontix);
    } else if (draw) {
      const unsigned char shown = static_cast<unsigned char>(shownSign(c));
      glyph(shown, fontix, oneByteWidth(port, shown, fontix) + 1, 0);
    } else {
      x += oneByteWidth(port, c == kDollar ? kDollar : kPound, fontix);
    }
  }

  void hbar(int fontix) {
    const oCoord w = oneByteWidth(port, 'h', fontix);
    if (draw) {
      draw->drawString("h", fontix, x, y);
      // The bar rises to the right over the left half of the h: for s = 160 it is 6 units thick
      // and goes from 80 to 120 units above the baseline.
      const oCoord s = dSize[step];
      draw->startLine(s / 32 + 1);
      draw->moveTo(x, y - s / 2);
      draw->lineTo(x + w / 2, y - 12 * s / 16);
      draw->endLine();
    }
    x += w;
  }

  void character(unsigned char c) {
    const unsigned char equiv = GetSymbolEquiv(c);
    if (equiv == kPlain) {
      // One byte stays free for the NUL that flush writes, so at most 255 characters gather.
      if (npending == static_cast<int>(sizeof pending) - 1) flush();
      pending[npending++] = static_cast<char>(c);
      afterPrime = false;
      return;
    }
    flush();
    const bool primed = isPrime(c, equiv);
    if (primed) prime();
    else if (equiv == kSpecial) special(c);
    else symbol(equiv);
    // Set after the branches, because prime still needs the answer for the character before.
    afterPrime = primed;
  }

  void run(const char* text, int length) {
    for (int i = 0; i < length; ++i) character(static_cast<unsigned char>(text[i]));
    flush();
  }
};
}  // namespace

// Steps go 0, 1, 2 and then stay at 2, so deeper nesting gets no smaller.
int LowerSize(int step) { return step == 0 ? 1 : 2; }

unsigned char GetSymbolEquiv(unsigned char c) {
  if (std::memchr(kSpecials, c, sizeof kSpecials)) return kSpecial;
  if (c == '-') return kMinusGlyph;
  for (const auto& pair : kSymbolPairs)
    if (pair[0] == c) return pair[1];
  return kPlain;
}

int TxtWidth(int step, const int* fonts, const char* text, int length) {
  RunScan scan = {step, fonts, SizePort, nullptr, 0, 0};
  scan.run(text, length);
  return scan.x;
}

void SizeTxt(int step, const int* fonts, const char* text, oZone* zone) {
  zone->right = zone->left + TxtWidth(step, fonts, text, static_cast<int>(std::strlen(text)));
  const oFontMetrics* m = oGetMetrics(fonts[step], SizePort->sixteenPoints);
  const oCoord q = dQuarterSize[step];
  // The baseline lies a quarter size below the axis and must be worked out before top is
  // overwritten. The axis itself stays put: with top 0, math 8, quarter size 3, ascent 10 and
  // descent 3, the baseline is 11, top becomes 1, bottom 14 and math 7, and 1 + 7 is still 8.
  const oCoord baseline = zone->top + zone->math + q;
  zone->top = baseline - m->ascent;
  zone->bottom = baseline + m->descent;
  zone->base = m->ascent;
  zone->math = m->ascent - q;
}

void DrawTxt(int step, const int* fonts, const char* text, const oZone* zone) {
  const oCoord baseline = zone->top + zone->math + dQuarterSize[step];
  // DrawPort also does the measuring, so the pen advances by the widths of the port drawn on.
  RunScan scan = {step, fonts, DrawPort, DrawPort, zone->left, baseline};
  scan.run(text, static_cast<int>(std::strlen(text)));
}
