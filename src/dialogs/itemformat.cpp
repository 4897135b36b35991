/*
 * Formats with the item's current text and writes the result over it, so a later call would take
 * the filled text as its format.
 */
#include "dialogs/itemformat.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "base/dialoghost.h"

namespace {
// An item's text holds at most 255 bytes.
constexpr int kItemTextSize = 256;
}  // namespace

void FormatDText(int16_t item, ...) {
  const std::string format = oGetDText(item);
  char text[kItemTextSize];
  va_list args;
  va_start(args, item);
  std::vsnprintf(text, sizeof text, format.c_str(), args);
  va_end(args);
  oSetDText(item, text);
}
