// Internal consistency checks. Always on: a failed check prints the source
// position and the condition, then aborts the program; a failed soft check
// prints the same line and the program goes on.
#pragma once

[[noreturn]] void oAssertionFailed(const char* file, unsigned line, const char* condition);

#define oASSERT(cond) \
  ((cond) ? (void)0 : oAssertionFailed(__FILE__, __LINE__, #cond))

void oSoftAssertionFailed(const char* file, unsigned line, const char* condition);

#define oSOFTASSERT(cond) \
  ((cond) ? (void)0 : oSoftAssertionFailed(__FILE__, __LINE__, #cond))
