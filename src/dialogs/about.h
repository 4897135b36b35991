// The about box: the program's name and version, closed by OK, with a
// button to the acknowledgements of what the program is built on.
#pragma once

#include <cstdint>

// Runs dialog 1047: 1 closed by OK, 2 by the acknowledgements button.
int32_t DoAboutDialog();
// Runs dialog 829, the acknowledgements; 1 closed by OK.
int32_t DoAckDialog();
// The about box, then the acknowledgements when it asked for them;
// returns the about box's status.
int32_t oDoAboutDialog();
