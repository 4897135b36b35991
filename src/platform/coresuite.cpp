/*
 * Answers every open or print request with kErrRequestNotHandled, whatever its arguments.
 */
#include "platform/coresuite.h"

int16_t mCoreSuiteOpen(const void*, void*, int32_t) { return kErrRequestNotHandled; }

int16_t mCoreSuitePrint(const void*, void*, int32_t) { return kErrRequestNotHandled; }

void mInitOtherAEs() {}
