// Internal consistency checks. Always on: a failed check prints the source
// position and the condition, then aborts the program.
#pragma once

[[noreturn]] void oAssertionFailed(const char* file, unsigned line, const char* condition);

#define oASSERT(cond) \
  ((cond) ? (void)0 : oAssertionFailed(__FILE__, __LINE__, #cond))
