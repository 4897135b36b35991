// Font, size and style of the box editor's text: the style prepared for
// setting (a named style or the font, size and style dialog's result), its
// application to every character of a selection, and the palette's style
// box showing the common style of the selections.
#pragma once

#include <cstdint>

#include "base/color.h"
#include "base/zone.h"
#include "eqedit/typestyle.h"

class oGraphPort;
struct esel;

extern tsts SelectedTypeStyle;
// Setting clears each character's own style instead of imposing one.
extern uint8_t RemoveAbstractStyle;
// The absolute common style of the selections.
extern tsts fsstypestyle;

void PrepChangeFont(const tsts* ts);
void SetFont(esel* sel);
// The dialog over the common style of the selections: 0 cancelled, 33
// confirmed; either way the gathered or chosen style becomes the pending
// one.
int FSSPrep();
// Runs dialogs 809 (and 810 for the further switches) on
// SelectedTypeStyle; relative sizes are taken as a change of the former
// relative size when relative is set.
int FSSDialog(bool relative, const char* legend);
// The legend item of dialog 809 shows this text.
const char* FSSLegend();

void SetFSSTypeStyle();
void DrawFSSBox(oGraphPort* port, const oZone* pboxzone, const oColor* fcolor);
// Passes the shown style on to the keyboard; with canSkipIt nothing when
// it has not changed.
void SetExprPaneFont(void* design, int canSkipIt);
void FormatTypeStyle(char* buf, const tsts* ts);
// The family as shown: long names shortened around two dots.
const char* FormatFontName(const tsts* ts);
// The letters of the switches whose value is select.
const char* FormatStyleBits(const tsts* ts, uint8_t select);
