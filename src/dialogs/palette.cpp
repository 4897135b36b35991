#include "dialogs/palette.h"

uint8_t IsHelpOn = 0;
oPane* ThePalettePane = nullptr;
