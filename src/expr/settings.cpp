/*
 * Defines the engine's settings pointer and auto-simplify mode, both initially off.
 */
#include "expr/settings.h"

EngineSettings* TheEngineSettings = nullptr;
uint8_t AutoSimplifyMode = 0;
