/*
 * Holds the shared palette and the counters that vary new plots' colours.
 */
#include "graphs/commands.h"

const int32_t curvePlotLineColors[10] = {0x000000, 0xFF0000, 0x0000FF, 0x00FF00, 0xFF8000,
                                         0x9900FF, 0x804000, 0x00FFFF, 0xFFAA55, 0xFFFF00};
int32_t nFieldPlots = 0, nContourPlots = 0;
