// The about box (dialog 1047): the program's name and version, closed by
// OK (status 1), with a button to the acknowledgements of what the
// program is built on (status 2, dialog 829).
#pragma once

#include <cstdint>

#include "dialogs/gendialogs.h"

// Set-up of the about box: the program's version in item 3.
void ShowVersion();
// The about box, then the acknowledgements when it asked for them;
// returns the about box's status.
int32_t oDoAboutDialog();
