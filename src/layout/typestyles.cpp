/*
 * Builds the sixteen default type styles at compile time from compact rows and keeps them twice:
 * in a constant table and in a 64-entry working table whose tail is zero. styleOf turns a row into
 * a full record, and one macro feeds both tables so that they start equal. CopyDefaultTypeStyles
 * brings the working table back to that state, which also discards the expression font that
 * SetUpdatePrefs writes into styles 0 and 11.
 */
#include "layout/typestyles.h"

#include <cstring>

namespace {
struct StyleRow {
  const char* family;
  int32_t size;
  uint8_t switches[7];  // bold, italic, underline, outline, shadow, condense, extend
  uint8_t styleflags;
  char logo;
  uint8_t slippery;
};

constexpr StyleRow kRows[kDefaultTypeStyleCount] = {
    {"Times", 12, {0, 0, 0, 0, 0, 0, 0}, 0x00, 'D', 0},
    {"Symbol", -1000, {2, 1, 2, 2, 2, 2, 2}, 0x24, 'W', 1},
    {"Symbol", -1000, {0, 0, 0, 0, 0, 0, 0}, 0x04, 'w', 1},
    {"*", -1000, {0, 0, 0, 0, 0, 0, 0}, 0x04, 'P', 0},
    {"*", -1000, {1, 1, 2, 2, 2, 2, 2}, 0x24, 'B', 0},
    {"*", -1000, {2, 1, 2, 2, 2, 2, 2}, 0x14, 'I', 0},
    {"*", -999, {2, 1, 2, 2, 2, 2, 2}, 0x24, '+', 0},
    {"*", -1001, {2, 1, 2, 2, 2, 2, 2}, 0x24, '\xD0', 0},
    {"*", -1000, {0, 1, 2, 2, 2, 2, 2}, 0x24, 'b', 0},
    {"*", -1000, {2, 0, 2, 2, 2, 2, 2}, 0x04, 'i', 0},
    {"*", -1000, {2, 1, 2, 2, 2, 2, 2}, 0x20, 'v', 0},
    {"Times", -1000, {2, 1, 2, 2, 2, 2, 2}, 0x24, 'T', 0},
    {"*", -1000, {2, 1, 1, 2, 2, 2, 2}, 0x24, 'U', 0},
    {"*", -1000, {1, 1, 2, 2, 2, 2, 2}, 0x14, 'W', 1},
    {"*", -1000, {2, 1, 2, 2, 2, 2, 2}, 0x24, ' ', 0},
    {"*", -1000, {2, 1, 2, 2, 2, 2, 2}, 0x24, ' ', 0},
};

// Constant data, so that both tables are filled before any start-up code
// of the program runs.
constexpr tsts styleOf(int i) {
  const StyleRow& row = kRows[i];
  tsts style = {};
  // The record starts all zero, so copying up to the terminator leaves the name terminated. A
  // family too long for the array would not compile, since the tables must be constant
  // expressions.
  for (int c = 0; row.family[c]; ++c) style.spec.family[c] = row.family[c];
  style.spec.size = row.size;
  style.spec.bold = row.switches[0];
  style.spec.italic = row.switches[1];
  style.spec.underline = row.switches[2];
  style.spec.outline = row.switches[3];
  style.spec.shadow = row.switches[4];
  style.spec.condense = row.switches[5];
  style.spec.extend = row.switches[6];
  style.styleflags = row.styleflags;
  style.logo = row.logo;
  style.slippery = row.slippery;
  return style;
}
}  // namespace

// A new row needs its styleOf entry here as well as a higher kDefaultTypeStyleCount; with the
// count alone, its record would stay zero in both tables.
#define ZK_DEFAULT_STYLES                                                                              \
  styleOf(0), styleOf(1), styleOf(2), styleOf(3), styleOf(4), styleOf(5), styleOf(6), styleOf(7),     \
      styleOf(8), styleOf(9), styleOf(10), styleOf(11), styleOf(12), styleOf(13), styleOf(14), styleOf(15)

constinit const tsts DefaultTypeStyles[kDefaultTypeStyleCount] = {ZK_DEFAULT_STYLES};
constinit tsts TheTypeStyles[kTypeStyleCount] = {ZK_DEFAULT_STYLES};

void CopyDefaultTypeStyles() {
  std::memcpy(TheTypeStyles, DefaultTypeStyles, sizeof DefaultTypeStyles);
  std::memset(TheTypeStyles + kDefaultTypeStyleCount, 0,
              sizeof(tsts) * (kTypeStyleCount - kDefaultTypeStyleCount));
}
