// The manipulation framework: commands that turn selected expressions into
// new conclusion lines and record the steps for replay.
#pragma once

#include <cstdint>

// Non-zero while auto-simplify is on: follows the active notebook's
// setting; some commands and replays set it for their duration.
extern uint8_t AutoSimplifyMode;
