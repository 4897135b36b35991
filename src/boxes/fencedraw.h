// Stretchable fences: the width a fence of a code needs, the strokes that
// draw it into a zone, and the sideways stroke routines through which one
// drawing serves both orientations (x and y exchanged while SideVertical
// is on, only for the duration of one fence or tree node's size or draw).
#pragma once

#include <cstdint>

#include "base/port.h"

extern bool SideVertical;

// Fence codes: 0 none, 1 parenthesis, 2 brace, 3 angle bracket, 4 bar,
// 5 floor, 6 ceiling, 7 square, 8 double-struck square, 9 square facing
// the other way, 10 double bar; 11-15 draw nothing.
int32_t GoodFenceWidth(int32_t height, int32_t size, int id);
// Draws the fence of a code filling the zone in the port's colour, the
// right-hand form when rightside is 1. The zone is in the sideways
// orientation while SideVertical is on.
void fencedraw(const oZone* rect, oCoord fontsize, int type, unsigned char rightside);

// Holds the sideways state of one box for the scope of its size or draw.
struct SidewaysScope {
  explicit SidewaysScope(bool on) { SideVertical = on; }
  ~SidewaysScope() { SideVertical = false; }
};

void SideFlip(int32_t* ap, int32_t* bp);
void SideMoveTo(int32_t hh, int32_t vv);
void SideLineTo(int32_t hh, int32_t vv);
void SideMove(int32_t hh, int32_t vv);
void SideLine(int32_t hh, int32_t vv);
void SideHorn(const oZone* rectp, int32_t width, int quadrant);
