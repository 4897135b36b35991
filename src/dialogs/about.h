// The about box: the program's name and version, closed by OK.
#pragma once

// Runs dialog 1047.
void oDoAboutDialog();
