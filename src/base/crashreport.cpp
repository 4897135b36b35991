#include "base/crashreport.h"

#include "base/error.h"

std::string productVersion;

namespace {
std::string message(int32_t n) {
  const char* text = oGetString(n);
  return text ? text : "";
}
}  // namespace

void mInitErrors() { productVersion = message(630) + " " + message(631) + ", " + message(628); }
