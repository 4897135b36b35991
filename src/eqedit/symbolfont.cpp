/*
 * Defines the symbol font settings; symbols use Symbol until oUseQorbel is set.
 */
#include "eqedit/symbolfont.h"

int16_t oSymbolID = 0;
int16_t oQorbelID = 0;
uint8_t oUseQorbel = 0;
