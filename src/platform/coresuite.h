// The requests of other programs that name no list of files: an open or
// print request of another form is not handled, and no handler beyond the
// open-documents one is installed.
#pragma once

#include <cstdint>

// The answer to a request no handler took.
constexpr int16_t kErrRequestNotHandled = -1708;

// An open or print request whose subject is not a list of files (the
// request, the reply to fill and the handler's own value): not handled,
// kErrRequestNotHandled.
int16_t mCoreSuiteOpen(const void* event, void* reply, int32_t refcon);
int16_t mCoreSuitePrint(const void* event, void* reply, int32_t refcon);
// Called last when the request handlers are set up: there are no others.
void mInitOtherAEs();
