// The headless desktop: one screen of fixed size at 72 dots per inch (16
// device units per 16 points), the graphics set-up and shut-down, and the
// caret blink interval.
#pragma once

#include <cstdint>

#include "base/zone.h"

constexpr int32_t kHeadlessScreenWidth = 1024;
constexpr int32_t kHeadlessScreenHeight = 768;

// The main screen's zone in screen coordinates.
oZone oMainScreenZone();

// Sets the screen's resolution and depth, the fonts and the font table,
// and the desktop pane.
void mInitGraphics();
// Releases the desktop pane (with every window) and the font table.
void mExitGraphics();

// Ticks between two blinks of the caret.
int32_t oCaretTicks();
