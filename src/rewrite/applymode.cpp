/*
 * Ignores command codes, records nothing and only ever clears the flag.
 */
#include "rewrite/applymode.h"

uint8_t ApplyMode = 0;

void ApplyCommand(int32_t) {}

void StopApplying() { ApplyMode = 0; }
