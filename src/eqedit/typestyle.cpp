/*
 * Applies, merges, compares and subtracts partial font styles attribute by attribute, and steps
 * font sizes along a ladder of rungs. The style operations change a target in place and handle
 * slant and vertical squeeze apart from the other six switches, because those two live in
 * styleflags. Sizes tie the two halves together: ImposeSize walks relative sizes along the ladder,
 * and DiffStyle turns absolute ones back into steps. The ladder is shared state, built on the
 * first step taken and kept until RecalcFontSizes runs again, so a new size in named style 0 needs
 * another call.
 */
#include "eqedit/typestyle.h"

#include <algorithm>
#include <cstring>

#include "base/error.h"
#include "base/helplinks.h"
#include "base/memory.h"
#include "layout/typestyles.h"
#include "platform/fonts.h"

namespace {
constexpr int32_t kSmallestSize = 6;

tsts uniformStyle(const char* family, int32_t size, uint8_t switches, char logo) {
  tsts style = {};
  std::strcpy(style.spec.family, family);
  style.spec.size = size;
  for (uint8_t* s : {&style.spec.bold, &style.spec.italic, &style.spec.underline, &style.spec.outline,
                     &style.spec.shadow, &style.spec.condense, &style.spec.extend}) {
    *s = switches;
  }
  style.styleflags = tsStyleFlags(switches, switches);
  style.logo = logo;
  return style;
}

// The six switches other than italic, in the order of the compact form.
uint8_t* switchAt(tsts* style, int i) {
  uint8_t* const switches[] = {&style->spec.bold,   &style->spec.underline, &style->spec.outline,
                               &style->spec.shadow, &style->spec.condense,  &style->spec.extend};
  return switches[i];
}
// The const is cast away only to share switchAt's table; nothing is written through the pointer.
uint8_t switchOf(const tsts* style, int i) { return *switchAt(const_cast<tsts*>(style), i); }

// At most one loop runs, and 0 steps returns the size as given, even one off the ladder.
int32_t stepSize(int32_t size, int steps) {
  for (; steps < 0; ++steps) size = eGetSmallerSize(size);
  for (; steps > 0; --steps) size = eGetLargerSize(size);
  return size;
}

int32_t* ladderBlock = nullptr;  // the allocation SizesTable starts inside

// The rungs of the ladder below L0: the comparisons of L0 with 6, then of
// L3, L2, L1, L0 with 6 x 2^k, that find the size above the limit before
// the first that does not.
int rungsBelow(int32_t l0) {
  // With L0 12 and the others 14, 18 and 20, the first limit of 12 is exceeded by 20, 18 and 14
  // but not by 12, so the result is 4.
  if (l0 <= kSmallestSize) return 0;
  int n = 1;
  // The limit is 64-bit so that it can outgrow every int32_t size, which ends the search before
  // the bound of 2^40.
  for (int64_t limit = 2 * kSmallestSize; limit < (int64_t{1} << 40); limit *= 2) {
    for (const int32_t l : {LargerSizes[3], LargerSizes[2], LargerSizes[1], l0}) {
      if (l <= limit) return n;
      ++n;
    }
  }
  return n;
}

int32_t textEncodingOfLanguage() {
  const char* code = oGetString(kLanguageMessage);
  if (!code) return 0;
  struct Language {
    const char* code;
    int32_t encoding;
  };
  for (const Language l : {Language{"jal", 1}, Language{"kol", 3}, Language{"thl", 21}, Language{"rul", 7}}) {
    if (std::strcmp(code, l.code) == 0) return l.encoding;
  }
  return 0;
}

// Halves r and doubles f until r is within the ladder's top rung.
void reduceToLadder(int32_t* r, int32_t* f) {
  // With a top rung of 24, size 40 becomes r 20 and f 2; the callers look up r and multiply the
  // rung found by f.
  while (SizesTable[SizesTableSize - 1] < *r) {
    *f *= 2;
    *r /= 2;
  }
}
}  // namespace

const tsts TheZeroTypeStyle = uniformStyle("*", kSizeInForce, kSwitchUnset, '0');
const tsts TheAmbigTypeStyle = uniformStyle("?", kSizeMixed, kSwitchMixed, '0');

int32_t LargerSizes[4] = {12, 14, 18, 20};
int32_t* SizesTable = nullptr;
int32_t SizesTableSize = 0;
int32_t oCurrentTextEncoding = 0;

void tsSetItalic(tsts* style, int italic) {
  style->styleflags = tsStyleFlags(italic, tsVertSqueeze(style->styleflags));
}

void tsSetVertSqueeze(tsts* style, int vertsqueeze) {
  style->styleflags = tsStyleFlags(tsItalic(style->styleflags), vertsqueeze);
}

void ZeroStyleFlags(uint8_t* styleflags) { *styleflags = tsStyleFlags(kSwitchUnset, kSwitchUnset); }

void ZeroTypeStyle(tsts* style) {
  *style = TheZeroTypeStyle;
  style->logo = ' ';
}

void ImposeFamily(tsts* target, const tsts* pattern) {
  if (std::strcmp(pattern->spec.family, "*") != 0 && std::strcmp(pattern->spec.family, "?") != 0) {
    std::strcpy(target->spec.family, pattern->spec.family);
  }
}

void ImposeSize(tsts* target, const tsts* pattern) {
  const int32_t size = pattern->spec.size;
  // A mixed size overwrites the target, whereas a mixed family or switch in the pattern is passed
  // over.
  if (size >= 0 || size == kSizeMixed) {
    target->spec.size = size;
    return;
  }
  // The distance from -1000 is the number of rungs: -998 gives 2, which takes 12 by way of 14 to
  // 18.
  const int steps = size - kSizeInForce;
  // Mixed is negative too, so it must be caught before the branch that adds steps to a relative
  // size.
  if (target->spec.size == kSizeMixed) {
    target->spec.size = size;
  } else if (target->spec.size < 0) {
    target->spec.size += steps;
  } else {
    target->spec.size = stepSize(target->spec.size, steps);
  }
}

void ImposeStyle(tsts* target, const tsts* pattern) {
  auto decided = [](int v) { return v != kSwitchUnset && v != kSwitchMixed; };
  for (int i = 0; i < 6; ++i) {
    if (decided(switchOf(pattern, i))) *switchAt(target, i) = switchOf(pattern, i);
  }
  const int italic = tsItalic(pattern->styleflags);
  if (decided(italic)) {
    tsSetItalic(target, italic);
    // The byte holds only on or off here, so slants 3 and 4 are stored as 1.
    target->spec.italic = italic != 0;
  }
  const int squeeze = tsVertSqueeze(pattern->styleflags);
  if (decided(squeeze)) tsSetVertSqueeze(target, squeeze);
}

void ImposeTypeStyle(tsts* target, const tsts* pattern) {
  ImposeFamily(target, pattern);
  ImposeSize(target, pattern);
  ImposeStyle(target, pattern);
}

// An attribute once mixed stays mixed, so several styles can be folded into target in any order.
// Sizes are compared as stored: -998 and 18 differ, whatever the first would resolve to.
void SectTypeStyle(tsts* target, const tsts* src) {
  if (std::strcmp(target->spec.family, src->spec.family) != 0) std::strcpy(target->spec.family, "?");
  if (target->spec.size != src->spec.size) target->spec.size = kSizeMixed;
  for (int i = 0; i < 6; ++i) {
    if (switchOf(target, i) != switchOf(src, i)) *switchAt(target, i) = kSwitchMixed;
  }
  if (tsItalic(target->styleflags) != tsItalic(src->styleflags)) {
    tsSetItalic(target, kSwitchMixed);
    target->spec.italic = kSwitchMixed;
  }
  if (tsVertSqueeze(target->styleflags) != tsVertSqueeze(src->styleflags)) {
    tsSetVertSqueeze(target, kSwitchMixed);
  }
}

bool SameTypeStyle(const tsts* a, const tsts* b) {
  if (std::strcmp(a->spec.family, b->spec.family) != 0 || a->spec.size != b->spec.size) return false;
  for (int i = 0; i < 6; ++i) {
    if (switchOf(a, i) != switchOf(b, i)) return false;
  }
  return tsItalic(a->styleflags) == tsItalic(b->styleflags) &&
         tsVertSqueeze(a->styleflags) == tsVertSqueeze(b->styleflags);
}

bool IncludesTypeStyle(const tsts* target, const tsts* pattern) {
  if (std::strcmp(pattern->spec.family, "*") != 0 && std::strcmp(pattern->spec.family, target->spec.family) != 0) {
    return false;
  }
  if (pattern->spec.size != kSizeInForce && pattern->spec.size != target->spec.size) return false;
  // Reads the seven switches as one run of bytes from bold on, which depends on their staying
  // adjacent in oFontSpec. A mixed switch in the pattern matches only a mixed one.
  const uint8_t* p = &pattern->spec.bold;
  const uint8_t* t = &target->spec.bold;
  for (int i = 0; i < 7; ++i) {
    if (p[i] != kSwitchUnset && p[i] != t[i]) return false;
  }
  const int squeeze = tsVertSqueeze(pattern->styleflags);
  if (squeeze != kSwitchUnset && squeeze != tsVertSqueeze(target->styleflags)) return false;
  const int italic = tsItalic(pattern->styleflags);
  return italic == kSwitchUnset || italic == tsItalic(target->styleflags);
}

// Matters before a merged style is imposed: ImposeSize would copy a mixed size onto its target,
// while -1000 moves an absolute size by 0 rungs.
void CertifyTypeStyle(tsts* target) {
  if (std::strcmp(target->spec.family, "?") == 0) std::strcpy(target->spec.family, "*");
  if (target->spec.size == kSizeMixed) target->spec.size = kSizeInForce;
  for (int i = 0; i < 6; ++i) {
    if (switchOf(target, i) == kSwitchMixed) *switchAt(target, i) = kSwitchUnset;
  }
  if (tsItalic(target->styleflags) == kSwitchMixed) {
    tsSetItalic(target, kSwitchUnset);
    target->spec.italic = kSwitchUnset;
  }
  if (tsVertSqueeze(target->styleflags) == kSwitchMixed) tsSetVertSqueeze(target, kSwitchUnset);
}

void DiffStyle(tsts* target, const tsts* basis) {
  if (std::strcmp(target->spec.family, basis->spec.family) == 0) std::strcpy(target->spec.family, "*");
  // 18 against 12 becomes -998, which ImposeSize turns back into 18 on a basis of 12.
  target->spec.size = GetSizeDiff(target->spec.size, basis->spec.size);
  for (int i = 0; i < 6; ++i) {
    if (switchOf(target, i) == switchOf(basis, i)) *switchAt(target, i) = kSwitchUnset;
  }
  if (tsItalic(target->styleflags) == tsItalic(basis->styleflags)) {
    tsSetItalic(target, kSwitchUnset);
    // The nibble decides, but the byte must be cleared with it, since IncludesTypeStyle tests
    // both.
    target->spec.italic = kSwitchUnset;
  }
  if (tsVertSqueeze(target->styleflags) == tsVertSqueeze(basis->styleflags)) {
    tsSetVertSqueeze(target, kSwitchUnset);
  }
}

void RecalcFontSizes() {
  LargerSizes[0] = TheTypeStyles[0].spec.size;
  const int n = rungsBelow(LargerSizes[0]);
  // Any pointer taken from SizesTable before this call is invalid afterwards.
  if (ladderBlock) oDisposeMem(ladderBlock);
  ladderBlock = static_cast<int32_t*>(oAllocMem(static_cast<int32_t>((n + 5) * sizeof(int32_t))));
  int32_t* entry = ladderBlock;
  // The top four rungs go in first, because each lower one is half the rung four places above it.
  // L0 12 gives 6, 7, 9, 10, 12, 14, 18, 20, 24.
  entry[n + 4] = 2 * LargerSizes[0];
  entry[n + 3] = LargerSizes[3];
  entry[n + 2] = LargerSizes[2];
  entry[n + 1] = LargerSizes[1];
  int j = n;
  for (; j >= 0; --j) {
    entry[j] = entry[j + 4] / 2;
    // Keeps each computed rung below the next, as the first-match searches need ascending order.
    if (entry[j] >= entry[j + 1]) entry[j] = entry[j + 1] - 1;
    if (entry[j] <= kSmallestSize) {
      entry[j] = kSmallestSize;
      break;
    }
  }
  // j is below 0 when no rung came down to 6. After a break higher up, the entries beneath j are
  // unfilled, so the table starts at j.
  if (j < 0) j = 0;
  SizesTable = entry + j;
  SizesTableSize = n + 5 - j;
  oCurrentTextEncoding = textEncodingOfLanguage();
}

int32_t eGetSmallerSize(int32_t size) {
  if (!SizesTable) RecalcFontSizes();
  int32_t f = 1;
  int32_t r = size;
  reduceToLadder(&r, &f);
  // Searching from the top finds the nearest lower rung: 13 gives 12, and 40, looked up as 20,
  // gives 18 x 2 = 36.
  for (int i = SizesTableSize - 1; i >= 0; --i) {
    if (SizesTable[i] < r) return std::max(SizesTable[i] * f, kSmallestSize);
  }
  return size > kSmallestSize ? size - 1 : kSmallestSize;
}

int32_t eGetLargerSize(int32_t size) {
  if (size >= oMaximumSize) return oMaximumSize;
  if (!SizesTable) RecalcFontSizes();
  int32_t f = 1;
  int32_t r = size;
  reduceToLadder(&r, &f);
  for (int i = 0; i < SizesTableSize; ++i) {
    if (SizesTable[i] > r) {
      // The product is formed in 64 bits so that one too large for int32_t is capped instead of
      // wrapping.
      const int64_t larger = int64_t{SizesTable[i]} * f;
      return larger >= oMaximumSize || larger <= 0 ? oMaximumSize : static_cast<int32_t>(larger);
    }
  }
  // r is the top rung: the first doubled rung above it, 2 x L1.
  return SizesTable[SizesTableSize - 4] * 2 * f;
}

int SizeDiff(int32_t bigger, int32_t smaller) {
  // A size is on the ladder when a step away and back returns it. 13 fails, going up to 14 and
  // back to 12; negative sizes fail because eGetSmallerSize never returns less than 6.
  const bool onLadder = eGetSmallerSize(eGetLargerSize(smaller)) == smaller &&
                        eGetLargerSize(eGetSmallerSize(bigger)) == bigger;
  if (!onLadder) return -1;
  int steps = 0;
  for (int32_t size = smaller; size < bigger; ++steps) {
    const int32_t next = eGetLargerSize(size);
    if (next <= size) break;
    size = next;
  }
  return steps;
}

int32_t GetSizeDiff(int32_t targetsize, int32_t basissize) {
  if (targetsize < basissize) {
    const int d = SizeDiff(basissize, targetsize);
    if (d >= 0) return kSizeInForce - d;
  } else {
    const int d = SizeDiff(targetsize, basissize);
    if (d >= 0) return d + kSizeInForce;
  }
  // Unset and mixed target sizes arrive here and pass through unchanged, as does 13 against 12.
  return targetsize;
}
