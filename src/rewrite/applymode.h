// Apply mode: apply-to-both-sides typing, in which the keys typed are
// recorded as the data of one step. Until that command exists the mode is
// never on and recording does nothing.
#pragma once

#include <cstdint>

extern uint8_t ApplyMode;

// In Apply mode records the code as step data, or ends the mode for codes
// that cannot be part of an applied step.
void ApplyCommand(int32_t code);
// Ends Apply mode, when it is on.
void StopApplying();
