// The desktop: the graphics set-up and shut-down at 72 dots per inch (16
// device units per 16 points) on the back end's screen, the headless
// screen's fixed size, and the caret blink interval.
#pragma once

#include <cstdint>
#include <string>

#include "base/zone.h"

constexpr int32_t kHeadlessScreenWidth = 1024;
constexpr int32_t kHeadlessScreenHeight = 768;

// The main screen's zone in screen coordinates.
oZone oMainScreenZone();

// Sets the screen's resolution and depth, the fonts and the font table,
// and the desktop pane.
void mInitGraphics();
// Releases the font table and the desktop pane (with every window).
void mExitGraphics();
// Re-examines the screen: when its depth is no longer the one set up, the
// depth and grey levels become the screen's and the pictures cached for
// the old depth are dropped (oSetPicturesInvalidHook).
void mCheckScreenDepth();
// The hook that drops every picture cached for the screen. The notebook
// layer installs it at start-up; the default does nothing. Null puts the
// default back.
using oPicturesInvalidHook = void (*)();
void oSetPicturesInvalidHook(oPicturesInvalidHook hook);
// The grey levels a colour screen of the depth shows.
int32_t oScreenGraysOfDepth(int32_t depth);

// The user's name as the desktop knows it (the real name of the account,
// else its login name), UTF-8.
std::string oUserRealName();

// Ticks between two blinks of the caret.
int32_t oCaretTicks();
