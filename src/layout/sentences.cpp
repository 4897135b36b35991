/*
 * Breaks a message with numbered slots into lines of words, popups, expressions and icons, and
 * draws them. dwSize takes the text line by line: CollectThem measures and gathers what fits,
 * PositionThem moves the gathered zones to their final places, and the line's start is recorded.
 * dwDraw later uses those records and zones without measuring again, so it needs a finished dwSize
 * with the same message and arguments. The line being built lives in globals, which means that one
 * sentence must be finished before another is started.
 */
#include "layout/sentences.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/assert.h"
#include "base/error.h"
#include "expr/obj.h"
#include "expr/popup.h"
#include "graphs/pxcache.h"
#include "layout/engine.h"
#include "layout/parens.h"
#include "layout/propicons.h"
#include "layout/proprows.h"
#include "layout/updateprefs.h"

// State of the current line: its width so far, its extent above and below the axis, both counted
// as positive, and the corner where it starts.
oCoord sentWidth = 0, sentAscent = 0, sentDescent = 0, pinx = 0, piny = 0;
oCoord pagewidth = 0;

namespace {
constexpr int kMaxSentenceArgs = 19;  // slots, the terminator not counted
// Limit for the last permitted line, which has to take all the remaining text.
constexpr oCoord kUnlimited = 30000;
constexpr oCoord kScreenPageWidth = 27;  // in units of 16 screen points
constexpr oCoord kLeastPageWidth = 16;   // in main sizes
constexpr size_t kTextSize = 256;

// The text of a message, copied.
struct SentenceText {
  char text[kTextSize];
  // Copied because the next message lookup may overwrite the buffer. A text longer than 255
  // characters is cut, and line offsets refer to this copy.
  explicit SentenceText(int32_t format) { std::snprintf(text, sizeof text, "%s", oGetString(format)); }
};

// A slot "&n<kind>" at p: its argument number and kind letter, and the
// character after it.
struct SlotRef {
  int number = 0;
  char kind = 0;
  const char* end = nullptr;
};

bool isSlot(const char* p) {
  // An ampersand at the very end is followed by the terminator, which fails the second test, so
  // nothing past the text is read.
  return p[0] == '&' && (static_cast<unsigned char>(p[1]) & 0xF0) == 0x30;
}

SlotRef parseSlot(const char* p) {
  SlotRef s;
  s.number = p[1] - '0';
  const char* q = p + 2;
  // Takes a second digit if there is one: "&12p" gives number 12 and kind p. If the text ends
  // before the kind, end stays on the terminator and the scan cannot run past it.
  if (*q >= '0' && *q <= '9') s.number = 10 * s.number + (*q++ - '0');
  s.kind = *q;
  s.end = *q ? q + 1 : q;
  return s;
}

const char* nextSlot(const char* p, const char* end) {
  while (p < end && !isSlot(p)) ++p;
  return p;
}

const SentenceArg& argumentOf(SentenceArgs args, const SlotRef& s) {
  oASSERT(s.number >= 1 && s.number <= static_cast<int>(args.size()) && "the sentence has the slot's argument");
  // Slots count from 1, so "&1i" takes the first argument.
  const SentenceArg& a = args.begin()[s.number - 1];
  oASSERT(a.kind == s.kind && "the argument is of the slot's kind");
  return a;
}

Obj** checkedExpression(const SentenceArg& a) {
  Obj** e = a.expr;
  oASSERT(e && (*e)->type >= 32 && (*e)->type < 127 && (*e)->count < 65536 && "a sentence's expression is a node");
  return e;
}

bool holdsSomething() { return sentWidth > 0; }

// A run of plain words of the text, as a string of its own.
struct Run {
  char text[kTextSize];
  Run(const char* from, const char* to) {
    const size_t n = std::min(static_cast<size_t>(to - from), sizeof text - 1);
    std::memcpy(text, from, n);
    text[n] = 0;
  }
};

// The zone of a run in the sentence font.
oZone runZone(const char* from, const char* to) {
  oZone z = {};
  SizePort->stringZone(Run(from, to).text, dSmallFont, &z);
  return z;
}

void drawRun(const char* from, const char* to, oCoord x, oCoord ymath) {
  if (from == to) return;
  // The baseline goes a quarter of the font size below the axis, which centres the letters on it:
  // 3 units for a size of 12.
  DrawPort->drawString(Run(from, to).text, dSmallFont, x, ymath + dSmallSize / 4);
}

// The zone an item of a slot takes on the line, measured now.
oZone* measureItem(const SentenceArg& a, oZone* icon) {
  // For a popup or expression this returns the item's own zone, so later shifts are stored in it
  // and drawing finds them there. An icon has no lasting zone and borrows the caller's.
  switch (a.kind) {
    case 'p':
      a.popup->zone.left = 0;
      oSizePopup(a.popup, SizePort, dSmallFont);
      return &a.popup->zone;
    case 't': {
      Obj** e = checkedExpression(a);
      SizeObj(e);
      return &(*e)->where;
    }
    default:
      *icon = {};
      SizePropIcon(icon);
      return icon;
  }
}

bool fits(oCoord width, oCoord limit) { return sentWidth + width <= limit; }

// Continuation lines start two icon widths in, clear of the icon at the head of the first line.
oCoord lineIndent(int line) { return line == 0 ? dOne : 2 * dIconSize; }

void drawIcon(const IconTriple* icons, oCoord x, oCoord ymath) {
  oZone square = {x, ymath - dIconHalf, 0, 0, 0, 0};
  SizePropIcon(&square);
  if (!icons) return;
  if (dShowIcons) DrawPropIcon(*icons, &square);
  else if (gShowIcons) DrawGraphIcon(*icons, &square);
}

void checkSentence(int nstarts, SentenceArgs args) {
  oASSERT(nstarts <= kMaxSentenceLines && "at most 15 lines of a sentence");
  oASSERT(static_cast<int>(args.size()) <= kMaxSentenceArgs && "a sentence's arguments end within 20 slots");
}
}  // namespace

void StartSentence(oCoord starth, oCoord startv) {
  pinx = starth;
  piny = startv;
  sentWidth = sentAscent = sentDescent = 0;
}

void ZoneSentence(oZone* zone) {
  // Moves the item to the end of the line with its axis at 0. At width 40, an item 30 wide and 20
  // high with its axis at 12 ends up from 40 to 70 and from -12 to 8; the ascent becomes at least
  // 12, the descent at least 8, the width 70.
  oOffsetZone(zone, sentWidth - zone->left, -(zone->math + zone->top));
  sentAscent = std::max(sentAscent, -zone->top);
  sentDescent = std::max(sentDescent, zone->bottom);
  sentWidth = zone->right;
}

void PosSentence(oZone* zone) {
  zone->left += pinx;
  zone->right += pinx;
  // Needs the final ascent, so it must wait until the whole line is collected; a taller item added
  // later would leave this one too high.
  zone->top += piny + sentAscent;
  zone->bottom += piny + sentAscent;
}

void SpaceSentence(oCoord w) { sentWidth += w; }

void SubSentence(oZone* zone) {
  ZoneSentence(zone);
  // Lowers the item until its bottom reaches the line's descent and its axis lies at least half
  // that descent down. With a descent of 8 and an item from -5 to 3, the shift is max(5, 4) = 5,
  // giving 0 to 8.
  const oCoord dy = std::max(sentDescent - zone->bottom, sentDescent / 2 - zone->top - zone->math);
  oOffsetZone(zone, 0, dy);
  sentAscent = std::max(sentAscent, -zone->top);
  sentDescent = std::max(sentDescent, zone->bottom);
}

void SuperSentence(oZone* zone) {
  ZoneSentence(zone);
  // Lets half of the item's own ascent stand above the line. With a line ascent of 12 and an item
  // from -6 to 4, the shift is -3 + 6 - 12 = -9, giving -15 to -5, and the ascent grows to 15.
  oCoord dy = -zone->math / 2 - zone->top - sentAscent;
  // Never with its bottom below the axis.
  if (zone->bottom + dy > 0) dy = -zone->bottom;
  oOffsetZone(zone, 0, dy);
  sentAscent = std::max(sentAscent, -zone->top);
  sentDescent = std::max(sentDescent, zone->bottom);
}

oCoord WidthSentence() { return sentWidth; }
oCoord HeightSentence() { return sentAscent + sentDescent; }
oCoord MathSentence() { return sentAscent; }

void WholeSentence(oZone* zone) {
  oSetZone(zone, pinx, piny, pinx + sentWidth, piny + sentAscent + sentDescent, sentAscent, 0);
}

// Returns where the next line begins. Lines break before a run of words or before a slot, not
// inside a run.
const char* CollectThem(const char* fmtbuf, SentenceArgs args, oCoord limit) {
  const char* p = fmtbuf;
  while (*p) {
    const char* slot = nextSlot(p, p + std::strlen(p));
    if (!*slot) {
      oZone run = runZone(p, slot);
      if (!fits(run.right, limit)) return p;
      ZoneSentence(&run);
      return slot;
    }
    if (slot > p) {
      oZone run = runZone(p, slot);
      // On an empty line the run is taken even if it is too wide; otherwise the same place would
      // be returned again and again.
      if (holdsSomething() && !fits(run.right, limit)) return p;
      ZoneSentence(&run);
    }
    const SlotRef s = parseSlot(slot);
    oASSERT((s.kind == 'p' || s.kind == 't' || s.kind == 'i') && "a slot of a known kind");
    oZone icon;
    oZone* item = measureItem(argumentOf(args, s), &icon);
    // An icon never starts a new line, and a popup or expression does so only if something already
    // stands on this one.
    if (s.kind != 'i' && holdsSomething() && !fits(item->right - item->left, limit)) return slot;
    ZoneSentence(item);
    p = s.end;
  }
  return p;
}

void PositionThem(const char* fmtbuf, const char* fmtend, SentenceArgs args) {
  // Icons are passed over: they keep no zone and are placed by the running x while drawing.
  for (const char* p = nextSlot(fmtbuf, fmtend); p < fmtend; p = nextSlot(p, fmtend)) {
    const SlotRef s = parseSlot(p);
    const SentenceArg& a = argumentOf(args, s);
    if (s.kind == 'p') PosSentence(&a.popup->zone);
    else if (s.kind == 't') PosSentence(&(*a.expr)->where);
    p = s.end;
  }
}

void DrawThem(const char* fmtbuf, const char* fmtend, oCoord x, oCoord ymath, SentenceArgs args) {
  const char* p = fmtbuf;
  while (p < fmtend) {
    const char* slot = nextSlot(p, fmtend);
    drawRun(p, slot, x, ymath);
    if (slot >= fmtend) return;
    const SlotRef s = parseSlot(slot);
    p = s.end;
    if (s.kind != 'p' && s.kind != 't' && s.kind != 'i') continue;
    const SentenceArg& a = argumentOf(args, s);
    if (s.kind == 'p') {
      oDrawPopup(a.popup, DrawPort, dSmallFont, tWhere.left, tWhere.top);
      // After a popup or expression the pen is read back from the stored zone, so the following
      // words join on where sizing put the item.
      x = tWhere.left + a.popup->zone.right;
      ymath = tWhere.top + a.popup->zone.top + a.popup->zone.math;
    } else if (s.kind == 't') {
      Obj** e = checkedExpression(a);
      DrawObj(e);
      const oZone& w = (*e)->where;
      x = tWhere.left + w.right + ExtraParens((*e)->parent, e);
      ymath = tWhere.top + w.top + w.math;
    } else {
      drawIcon(a.icons, x, ymath);
      x += dIconSize;
    }
  }
}

void DrawArgs(int32_t format, int nstarts, const LineStart* starts, SentenceArgs args) {
  const SentenceText t(format);
  const char* end = t.text + std::strlen(t.text);
  for (int i = 0; i < nstarts && starts[i].offset >= 0; ++i) {
    // Unused entries hold -1, so the last used line runs to the end of the text. Offsets 0, 25, -1
    // give two lines, 0 to 25 and 25 to the end.
    const bool next = i + 1 < nstarts && starts[i + 1].offset > 0;
    const char* from = t.text + std::min<size_t>(starts[i].offset, end - t.text);
    const char* to = next ? t.text + std::min<size_t>(starts[i + 1].offset, end - t.text) : end;
    DrawThem(from, to, tWhere.left + lineIndent(i), tWhere.top + starts[i].ymath, args);
  }
}

void dwSize(oCoord ystart, int32_t format, oCoord pwidth, int nstarts, LineStart* starts, SentenceArgs args) {
  checkSentence(nstarts, args);
  for (int i = 0; i < nstarts; ++i) starts[i].offset = -1;
  const SentenceText t(format);
  // A width of 0 means unknown and takes the screen default; a known one is raised to 16 main
  // sizes, so 100 becomes 192 at a main size of 12.
  pagewidth = pwidth ? std::max(pwidth, kLeastPageWidth * dMainSize) : kScreenPageWidth * oScreenSixteenPoints;
  oCoord y = ystart, widest = 0, axis = 0;
  const char* p = t.text;
  for (int i = 0; *p && i < nstarts; ++i) {
    const oCoord indent = lineIndent(i);
    StartSentence(indent, y);
    const char* next = CollectThem(p, args, i == nstarts - 1 ? kUnlimited : pagewidth);
    PositionThem(p, next, args);
    // Starting at y = 1, a line with ascent 12 and descent 8 has its axis at 13, and with dOne 1
    // the next line starts at 22.
    starts[i] = {static_cast<int32_t>(p - t.text), y + sentAscent, y};
    y += HeightSentence() + dOne;
    widest = std::max(widest, sentWidth + indent);
    if (i == 0) axis = sentAscent;
    p = next;
  }
  tWidth = widest;
  tHeight = y;
  tMath = axis;
}

void dwDrawUncached(Obj**, int32_t format, int nstarts, const LineStart* starts, SentenceArgs args) {
  DrawArgs(format, nstarts, starts, args);
}

void dwDraw(Obj** obj, int32_t format, int nstarts, const LineStart* starts, SentenceArgs args) {
  // Before sizing, the line starts and zones hold nothing usable. The return comes ahead of
  // CacheUndrawn, so no cache bracket is left open.
  if (!(*obj)->sized) return;
  if (CacheUndrawn(obj, &tWhere, occColorScreen)) dwDrawUncached(obj, format, nstarts, starts, args);
  dPropDots(obj, 0);
  EndCacheDrawn();
}
