// Props shown as sentences in words. The wording is a message text in
// which "&" with a slot number (one or two digits) and a kind letter stands
// for an argument: 'p' a popup menu record, 't' an expression (a child of
// the prop), 'i' a prop icon. The sentence is wrapped into lines at a
// width; every line's start is kept in the prop's record, and the
// expressions' and popups' zones hold their places relative to the prop.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "base/port.h"
#include "base/zone.h"
#include "expr/linestart.h"

struct Obj;
struct popm;
struct IconTriple;

// One argument of a sentence, of the kind its slot names.
struct SentenceArg {
  char kind;
  union {
    popm* popup;
    Obj** expr;
    const IconTriple* icons;
  };
  SentenceArg(popm* p) : kind('p'), popup(p) {}
  SentenceArg(Obj** e) : kind('t'), expr(e) {}
  SentenceArg(const IconTriple* i) : kind('i'), icons(i) {}
};
// The arguments in order: the slot number n names the n-th (from 1).
using SentenceArgs = std::initializer_list<SentenceArg>;
// Argument 1 of the sentences that show no icon.
inline const IconTriple* const kNoIcon = nullptr;

constexpr int kMaxSentenceLines = 15;

// The current line: its width and extent above and below its axis, and its
// left edge and top in the prop's coordinates.
extern oCoord sentWidth, sentAscent, sentDescent, pinx, piny;
// The wrapping width in force during one dwSize.
extern oCoord pagewidth;

// Lays out sentence format from height ystart, wrapping at pwidth (0: not
// known yet), into at most nstarts lines; fills starts and leaves the size
// in tWidth, tHeight and tMath.
void dwSize(oCoord ystart, int32_t format, oCoord pwidth, int nstarts, LineStart* starts, SentenceArgs args);
// Draws the sentence of a sized prop at tWhere through the picture cache,
// then the prop's marks; nothing when the prop is not sized.
void dwDraw(Obj** obj, int32_t format, int nstarts, const LineStart* starts, SentenceArgs args);
// Draws the sentence only.
void dwDrawUncached(Obj** obj, int32_t format, int nstarts, const LineStart* starts, SentenceArgs args);

// Line assembly. A line starts at (starth, startv) with no width; an item
// appended sits with its axis on the line's axis after what the line
// holds; PosSentence turns an item's line-relative zone into the prop's
// coordinates.
void StartSentence(oCoord starth, oCoord startv);
void ZoneSentence(oZone* zone);
void PosSentence(oZone* zone);
// Widens the line.
void SpaceSentence(oCoord w);
// Appends an item as a subscript (moved down) or a superscript (moved up,
// never with its bottom below the line's axis).
void SubSentence(oZone* zone);
void SuperSentence(oZone* zone);
oCoord WidthSentence();
oCoord HeightSentence();
oCoord MathSentence();
// The line's zone in the prop's coordinates, math its ascent.
void WholeSentence(oZone* zone);

// Gathers one line of the text from fmtbuf within the limit; answers where
// the next line starts.
const char* CollectThem(const char* fmtbuf, SentenceArgs args, oCoord limit);
// Gives the expressions and popups of the line fmtbuf..fmtend their places.
void PositionThem(const char* fmtbuf, const char* fmtend, SentenceArgs args);
// Draws the line fmtbuf..fmtend from x with its axis at ymath.
void DrawThem(const char* fmtbuf, const char* fmtend, oCoord x, oCoord ymath, SentenceArgs args);
// Draws every laid-out line of the sentence at tWhere.
void DrawArgs(int32_t format, int nstarts, const LineStart* starts, SentenceArgs args);
