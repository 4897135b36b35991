// Type styles of the equation editor: a partial font description whose
// attributes may be unset or mixed, the operations that impose, intersect,
// compare and subtract them, and the ladder of font sizes along which
// relative sizes step.
//
// Values: a family name, "*" unset, "?" mixed; a size in points, -1000
// the size in force, -1000 + n n rungs larger (n > 0) or smaller, -2000
// mixed; a switch 0 off, 1 on, 2 unset, 5 mixed. The italic nibble of
// styleflags (0 upright, 1 italic, 3 and 4 further slants) is the
// authority for slant; the italic byte of the font spec follows it.
#pragma once

#include <cstdint>

#include "base/fonttable.h"

constexpr int32_t kSizeInForce = -1000;
constexpr int32_t kSizeMixed = -2000;
constexpr uint8_t kSwitchUnset = 2;
constexpr uint8_t kSwitchMixed = 5;

struct tsts {
  oFontSpec spec;
  // The italic nibble in bits 7-4, the vertical squeeze in bits 3-1.
  uint8_t styleflags;
  char logo;  // what a palette button of the style shows
  uint8_t slippery;  // left out of the common style of a selection
};

inline int tsItalic(uint8_t styleflags) { return styleflags >> 4; }
inline int tsVertSqueeze(uint8_t styleflags) { return (styleflags >> 1) & 7; }
inline uint8_t tsStyleFlags(int italic, int vertsqueeze) {
  return static_cast<uint8_t>((italic & 15) << 4 | (vertsqueeze & 7) << 1);
}
void tsSetItalic(tsts* style, int italic);
void tsSetVertSqueeze(tsts* style, int vertsqueeze);

// The neutral style, which imposes nothing, and the mixed one.
extern const tsts TheZeroTypeStyle;
extern const tsts TheAmbigTypeStyle;

void ZeroStyleFlags(uint8_t* styleflags);
void ZeroTypeStyle(tsts* style);

void ImposeFamily(tsts* target, const tsts* pattern);
void ImposeSize(tsts* target, const tsts* pattern);
void ImposeStyle(tsts* target, const tsts* pattern);
void ImposeTypeStyle(tsts* target, const tsts* pattern);
// Keeps what both share and marks the rest mixed.
void SectTypeStyle(tsts* target, const tsts* src);
// Family, size, switches but italic, italic nibble and vertical squeeze.
bool SameTypeStyle(const tsts* a, const tsts* b);
// Every attribute the pattern sets (the italic byte included) agrees.
bool IncludesTypeStyle(const tsts* target, const tsts* pattern);
// Mixed attributes become unset.
void CertifyTypeStyle(tsts* target);
// Reduces target to what differs from basis.
void DiffStyle(tsts* target, const tsts* basis);

// The size ladder.
extern int32_t LargerSizes[4];
extern int32_t* SizesTable;
extern int32_t SizesTableSize;
// The platform's text encoding by the interface language (general
// message 592): 1 Japanese, 3 Korean, 21 Thai, 7 Cyrillic, else 0.
extern int32_t oCurrentTextEncoding;

// Builds the ladder from the size of named style 0.
void RecalcFontSizes();
int32_t eGetSmallerSize(int32_t size);
int32_t eGetLargerSize(int32_t size);
// Rungs from smaller up to bigger, -1 when either is off the ladder.
int SizeDiff(int32_t bigger, int32_t smaller);
// The target size relative to the basis size, or absolute when the two
// are not both on the ladder.
int32_t GetSizeDiff(int32_t targetsize, int32_t basissize);
