/*
 * Reports failed checks on standard error, flushed at once; the hard form prints through the soft
 * one, then aborts.
 */
#include "base/assert.h"

#include <cstdio>
#include <cstdlib>

void oSoftAssertionFailed(const char* file, unsigned line, const char* condition) {
  std::fprintf(stderr, "%s:%u: failed assertion `%s'\n", file, line, condition);
  std::fflush(stderr);
}

void oAssertionFailed(const char* file, unsigned line, const char* condition) {
  oSoftAssertionFailed(file, line, condition);
  std::abort();
}
