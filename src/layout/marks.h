// Names with an accent mark: a name ending in one of eleven mark suffixes
// (xVEC, aDOT, pHAT, ...) is shown without the suffix and with the mark
// above it.
#pragma once

// The mark indexes, in the order the suffixes are tried.
enum NameMark {
  kNoMark = -1,
  kMarkDot = 1,
  kMarkTwoDots,
  kMarkTilde,
  kMarkArrow,
  kMarkDoubleArrow,
  kMarkBar,
  kMarkHat,
  kMarkArc,
  kMarkThreeDots,
  kMarkBackArrow,
  kMarkDoubleBar,
};

// Copies name to out (at least as long) without its mark suffix; mark is
// the suffix's index, kNoMark without one. A name that is only a suffix
// keeps it.
void CutOffSuffix(const char* name, char* out, int* mark);
// The size of a name with the room of its mark, into tWidth, tHeight and
// tMath.
void sSymVar2(const char* name, int mark);
// Draws a name in tWhere, lead after its left edge, with its mark.
void dSymVar2(const char* name, long lead, int mark);
// Draws a name without a mark.
void dSymVar(const char* name, long lead);
