// The fonts symbols are drawn in: the family "Symbol" or the program's own
// symbol font "Qorbel", whose family numbers the platform's font set-up
// finds at start-up.
#pragma once

#include <cstdint>

extern int16_t oSymbolID;
extern int16_t oQorbelID;
// Symbols are drawn with the program's own font (a notebook setting).
extern uint8_t oUseQorbel;
