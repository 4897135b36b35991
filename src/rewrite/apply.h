// Apply to both sides: the Apply command selects the two sides of a
// relation (or two fresh blanks of a sum, product or quotient that leave
// its value unchanged), and everything typed goes to both places. The
// typed command codes are recorded as one step of the new line, which the
// replay types again, flipping an inequality multiplied or divided by a
// negative value.
//
// Step data, in order: the mode word (kApplyBegun, or kApplyResumed after
// an interruption), one recorded selection (two when resumed), the command
// codes typed, a 0 word.
#pragma once

#include <cstdint>

struct Obj;

constexpr int16_t kOpApply = 13;
constexpr int32_t kApplyBegun = 0x8001;
constexpr int32_t kApplyResumed = 0x8002;

// Apply mode is on; a recorded step is being replayed; Apply mode was
// suspended by a manipulation and may resume; the line being recorded.
extern uint8_t ApplyMode;
extern uint8_t ReApplyingMode;
extern uint8_t ApplyModeInterrupted;
extern Obj** ApplyProp;

// The Apply command: starts Apply mode on the one selected entry, or ends
// it when it is on; 13263 on anything but one relation standing in a line,
// sum, negation, product or quotient.
void DoApply();
// Selects the places to type into, first preparing a sum, product,
// negation or quotient with blanks that leave its value unchanged.
void BeginApply(Obj** obj);
// Every command code while Apply mode is on: recorded, or the mode ended
// first by the commands that must not run in it.
void ApplyCommand(int32_t code);
// Ends Apply mode and records its step.
void StopApplying();
// The line of Apply mode is going away (deleted, or its notebook closed):
// the mode ends there, its step dropped with the line; any other prop
// leaves it alone.
void ForgetApplyingOn(Obj** prop);
// Suspends Apply mode around a manipulation, recording its step, and
// resumes it on the manipulation's new line.
void InterruptApplying();
void ResumeApplying();
// Replays an apply step from its own words (data, nwords words): 13270
// when they lack the 0 word that ends them or hold a code that no apply
// step records.
void ReApply(Obj** conc, const int32_t* data, int32_t nwords);
// < and > swap, [ and ] swap; any other code is returned as it is.
uint8_t FlipRel(uint8_t type);
