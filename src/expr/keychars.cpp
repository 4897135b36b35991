/*
 * Translates between typed characters and special characters, and tells which characters may stand
 * in a name. Both translations scan the same pair table from the start, in opposite directions,
 * while the name test is a lookup in a table computed at compile time.
 */
#include "expr/keychars.h"

#include <array>
#include <utility>

namespace {
using Pair = std::pair<unsigned char, unsigned char>;  // typed character, special character

// Searched in order, the first match wins.
constexpr Pair kApostrophePairs[] = {
    {'C', 0x85},  {'a', 0x8C},  {'E', 0xDB},  {'V', 0xB4},  {0xA2, 0x85}, {0x40, 0x86}, {0xA3, 0x82},
    {0x24, 0x80}, {0x23, 0xC7}, {0xC3, 0xC1}, {0xA6, 0xC0}, {0x25, 0xD4}, {0xF0, 0xF2}, {0xD0, 0xF7},
    {0xA2, 0xFD}, {'A', 0x81},  {'b', 0xBA},  {'B', 0xF5},  {'c', 0x8D},  {'d', 0xB6},  {'D', 0xEB},
    {'e', 0xE4},  {'f', 0xC4},  {'F', 0xEC},  {'g', 0xA9},  {'G', 0xED},  {'h', 0xFA},  {'H', 0xEE},
    {'I', 0xE9},  {'j', 0xC6},  {'J', 0xEF},  {'k', 0xFB},  {'K', 0xF0},  {'l', 0xC2},  {'L', 0xF1},
    {'m', 0xB5},  {'n', 0xF6},  {'N', 0xB0},  {'o', 0xA1},  {'p', 0xB9},  {'P', 0xB8},  {'q', 0xCF},
    {'Q', 0xCE},  {'r', 0xA8},  {'R', 0xE5},  {'s', 0xA7},  {'S', 0xEA},  {'t', 0xA0},  {'u', 0xC3},
    {'U', 0xD7},  {'w', 0xB7},  {'W', 0xE3},  {'x', 0xC5},  {'X', 0xF4},  {'y', 0xB4},  {'Y', 0xE7},
    {'z', 0xBD},  {'Z', 0xF3},
};
static_assert(std::size(kApostrophePairs) == 58);

// The special characters that may stand in a name, as inclusive ranges.
constexpr Pair kSpecialNameChars[] = {
    {0x80, 0x86}, {0x8C, 0x8D}, {0xA0, 0xA1}, {0xA7, 0xA9}, {0xB0, 0xB0}, {0xB4, 0xBA},
    {0xBD, 0xBD}, {0xC0, 0xC7}, {0xCE, 0xCF}, {0xD4, 0xD4}, {0xD7, 0xD8}, {0xE3, 0xE5},
    {0xE7, 0xE7}, {0xE9, 0xF8}, {0xFA, 0xFD},
};

// Covers the apostrophe, both cases of the letters and the listed ranges; digits and the other
// characters stay false.
constexpr std::array<bool, 256> nameCharTable() {
  std::array<bool, 256> table{};
  table['\''] = true;
  for (int c = 'A'; c <= 'Z'; ++c) table[c] = table[c - 'A' + 'a'] = true;
  for (const auto& [first, last] : kSpecialNameChars) {
    for (int c = first; c <= last; ++c) table[c] = true;
  }
  return table;
}

constexpr std::array<bool, 256> kNameChars = nameCharTable();
}  // namespace

// An unsigned char cannot exceed 255, so the index always falls within the 256 entries.
bool IsSymbolicChar(unsigned char c) { return kNameChars[c]; }

unsigned char ApostropheToVosk(unsigned char c) {
  if (c == '\'') return c;
  for (const auto& [typed, special] : kApostrophePairs) {
    // Order matters for a repeated key: 0xA2 gives 0x85 from its earlier pair, never the later
    // 0xFD.
    if (typed == c) return special;
  }
  return 0;
}

unsigned char VoskToApostrophe(unsigned char c) {
  if (c == '\'') return c;
  for (const auto& [typed, special] : kApostrophePairs) {
    // Not always the inverse of the other direction: y types 0xB4, but 0xB4 comes back as V, whose
    // pair stands earlier.
    if (special == c) return typed;
  }
  return 0;
}
