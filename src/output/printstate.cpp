#include "output/printstate.h"

uint8_t oDoingPostScriptPrinting = 0;
int32_t PageWidthScreenUnits = 0;
uint8_t makeEPSFile = 0;
uint8_t oDoingPrinting = 0;
