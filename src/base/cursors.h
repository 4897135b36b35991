// The mouse cursor: the one a pane asks for at the mouse position, the
// busy cursor's frames, and hiding the cursor while typing. The cursor is
// chosen again whenever the mouse leaves mCursorSameRect, the region the
// event wait watches.
#pragma once

#include <cstdint>

#include "base/region.h"
#include "base/zone.h"

class oPane;

// Cursor resource ids by the cursor kinds 0 to 8 a pane answers (below 0:
// the arrow).
extern const int16_t cursortab[9];

// The region within which the current cursor holds.
extern oEraseArea* mCursorSameRect;
// The cursor is hidden by typing, at this mouse position local to the
// active window.
extern uint8_t mCursorObscured;
extern oPoint ObscureCursorLoc;

// Makes mCursorSameRect, holding (0, 0, 10, 10).
void mInitCursorRegion();
// Shows the last busy frame.
void mInitRotatingCursor();
// Chooses the cursor for the mouse position.
void mAdjustCursor();
// The arrow, with the mouse region outside the program's active windows.
void SetDefaultCursor();
// Asks the pane for its cursor at a point local to its window.
void mSetVellCursor(oPane* pane, const oPoint* pt);
// Hides the cursor until the mouse moves (after a key).
void mObscureCursor();
bool mIsObscured();
