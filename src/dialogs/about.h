// The about box: the program's name and version in the information dialog.
#pragma once

#include <cstdint>

constexpr int16_t kAboutMessage = 13099;

void oDoAboutDialog();
