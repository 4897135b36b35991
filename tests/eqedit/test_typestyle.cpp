/*
 * Checks the ladder of font sizes and the operations that impose, intersect, compare and subtract
 * type styles. A style may leave a field undecided, with family "*", size -1000 or switch value 2,
 * or mark it as mixed, with "?", -2000 or 5. Sizes near -1000 are relative and count rungs of the
 * ladder, so -999 is one rung up. The tests share the global TheTypeStyles and SizesTable, and a
 * change to the size of style 0 reaches the ladder only through RecalcFontSizes().
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "eqedit/typestyle.h"
#include "eqedit/typestyles_fixture.h"
#include "layout/typestyles.h"

namespace {
// Copies the table into a vector so that a whole ladder can be compared and printed at once.
std::vector<int32_t> ladder() { return {SizesTable, SizesTable + SizesTableSize}; }

TEST_F(TypeStyleTest, TheLadderFollowsTheDefaultSize) {
  struct Case {
    int32_t defaultSize;
    std::vector<int32_t> rungs;
  };
  // The last rung is twice the default size: 24, 26, 20 and 48. Defaults 10, 12 and 13 also take
  // the fifth rung, whereas 24 leaves 13 there.
  const Case cases[] = {
      {12, {6, 7, 9, 10, 12, 14, 18, 20, 24}},
      {13, {6, 7, 9, 10, 13, 14, 18, 20, 26}},
      {10, {6, 7, 8, 9, 10, 14, 18, 20, 20}},
      {24, {6, 7, 9, 10, 13, 14, 18, 20, 48}},
  };
  for (const Case& c : cases) {
    TheTypeStyles[0].spec.size = c.defaultSize;
    RecalcFontSizes();
    EXPECT_EQ(ladder(), c.rungs) << "default size " << c.defaultSize;
  }
}

TEST_F(TypeStyleTest, SizesStepAlongTheLadderAndDoubleAboveIt) {
  struct Case {
    int32_t size, larger, smaller;
  };
  // Above the top, the rungs repeat doubled: 28 is 2 * 14 and steps up to 36 = 2 * 18, and 100
  // lies between 80 = 8 * 10 and 112 = 8 * 14. At the bottom 6 is the floor, and even 5 steps
  // "down" to it.
  const Case cases[] = {
      {12, 14, 10}, {20, 24, 18}, {24, 28, 20}, {28, 36, 24}, {5, 6, 6},
      {13, 14, 12}, {7, 9, 6},    {6, 7, 6},    {100, 112, 80},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(eGetLargerSize(c.size), c.larger) << c.size;
    EXPECT_EQ(eGetSmallerSize(c.size), c.smaller) << c.size;
  }
  // 16000 is the ceiling: it steps to itself, and a step from 15000 stops there.
  EXPECT_EQ(eGetLargerSize(16000), 16000);
  EXPECT_EQ(eGetLargerSize(15000), 16000);
}

TEST_F(TypeStyleTest, ASizeOnTheLadderIsExpressedInRungs) {
  struct Case {
    int32_t target, basis, relative;
  };
  // With the default of 12, sizes 12 and 20 are rungs 4 and 7 counted from 0, so 20 against 12 is
  // -1000 + 3 = -997. If either size is off the ladder, as 13 is, the target comes back as an
  // absolute size.
  for (const Case c : {Case{20, 12, -997}, Case{12, 20, -1003}, Case{12, 12, -1000}, Case{13, 12, 13},
                       Case{12, 13, 12}}) {
    EXPECT_EQ(GetSizeDiff(c.target, c.basis), c.relative) << c.target << " against " << c.basis;
  }
  // The plain count of rungs: 24 is rung 8 and 12 is rung 4. For 13, which is no rung, the result
  // is -1.
  EXPECT_EQ(SizeDiff(24, 12), 4);
  EXPECT_EQ(SizeDiff(13, 12), -1);
}

TEST_F(TypeStyleTest, ImposingARelativeSize) {
  struct Case {
    int32_t onto, result;
  };
  tsts larger = neutral();
  larger.spec.size = -999;
  // A relative size moves an absolute one along the ladder and adds up with another relative one:
  // -1001 and one rung up make -1000. The mixed size -2000 is no basis to count from, so it is
  // replaced by -999.
  for (const Case c : {Case{12, 14}, Case{-1000, -999}, Case{-1001, -1000}, Case{-2000, -999}}) {
    tsts target = neutral();
    target.spec.size = c.onto;
    ImposeTypeStyle(&target, &larger);
    EXPECT_EQ(target.spec.size, c.result) << "onto " << c.onto;
  }
  tsts absolute = neutral();
  absolute.spec.size = 18;
  tsts target = neutral();
  target.spec.size = -1001;
  ImposeSize(&target, &absolute);
  EXPECT_EQ(target.spec.size, 18);
}

TEST_F(TypeStyleTest, ImposingCopiesOnlyWhatThePatternDecides) {
  tsts target = TheTypeStyles[0];
  ImposeTypeStyle(&target, &TheTypeStyles[5]);  // italic
  EXPECT_STREQ(target.spec.family, "Times");
  EXPECT_EQ(target.spec.size, 12);
  EXPECT_EQ(tsItalic(target.styleflags), 1);
  EXPECT_EQ(target.spec.italic, 1);
  EXPECT_EQ(target.spec.bold, 0);
  ImposeTypeStyle(&target, &TheTypeStyles[9]);  // upright again
  EXPECT_EQ(tsItalic(target.styleflags), 0);
  EXPECT_EQ(target.spec.italic, 0);
  ImposeTypeStyle(&target, &TheTypeStyles[2]);  // the symbol family
  EXPECT_STREQ(target.spec.family, "Symbol");
  // The symbol style leaves the squeeze undecided, so the target's 0 stays.
  EXPECT_EQ(tsVertSqueeze(target.styleflags), 0);
  ImposeTypeStyle(&target, &TheZeroTypeStyle);
  EXPECT_TRUE(SameTypeStyle(&target, &target));
  // The copy is taken after the neutral style has been imposed once, so the comparison shows that
  // imposing it again changes no byte.
  tsts before = target;
  ImposeTypeStyle(&target, &TheZeroTypeStyle);
  EXPECT_EQ(std::memcmp(&before, &target, sizeof target), 0);
}

TEST_F(TypeStyleTest, IntersectingMarksDifferencesMixedAndCertifyingUnsetsThem) {
  tsts bold = TheTypeStyles[3];
  bold.spec.bold = 1;
  tsts plain = TheTypeStyles[3];
  // The result goes into the first argument. The two differ in bold alone, which becomes 5, while
  // the family, undecided in both, stays "*".
  SectTypeStyle(&bold, &plain);
  EXPECT_EQ(bold.spec.bold, 5);
  EXPECT_STREQ(bold.spec.family, "*");
  CertifyTypeStyle(&bold);
  EXPECT_EQ(bold.spec.bold, 2);

  tsts times = TheTypeStyles[0];
  tsts symbolItalic = TheTypeStyles[2];
  tsSetItalic(&symbolItalic, 1);
  SectTypeStyle(&times, &symbolItalic);
  EXPECT_STREQ(times.spec.family, "?");
  // A definite 12 against the undecided -1000 also counts as a difference and gives the mixed
  // size.
  EXPECT_EQ(times.spec.size, -2000);
  EXPECT_EQ(tsItalic(times.styleflags), 5);
  EXPECT_EQ(times.spec.italic, 5);
  EXPECT_EQ(tsVertSqueeze(times.styleflags), 5);
  CertifyTypeStyle(&times);
  EXPECT_STREQ(times.spec.family, "*");
  EXPECT_EQ(times.spec.size, -1000);
  EXPECT_EQ(tsItalic(times.styleflags), 2);
  EXPECT_EQ(tsVertSqueeze(times.styleflags), 2);
}

TEST_F(TypeStyleTest, InclusionInNamedStyleFourReadsTheItalicByte) {
  tsts boldItalicByte = TheTypeStyles[0];
  boldItalicByte.spec.bold = 1;
  boldItalicByte.spec.italic = 1;  // the nibble stays 0
  EXPECT_TRUE(IncludesTypeStyle(&boldItalicByte, &TheTypeStyles[4]));
  // The reverse of the case above: the nibble says italic and the byte does not, and inclusion
  // fails.
  tsts boldUpright = boldItalicByte;
  boldUpright.spec.italic = 0;
  tsSetItalic(&boldUpright, 1);
  EXPECT_FALSE(IncludesTypeStyle(&boldUpright, &TheTypeStyles[4]));
  EXPECT_FALSE(IncludesTypeStyle(&TheTypeStyles[0], &TheTypeStyles[4]));
  // The neutral style decides nothing, so every entry of the table includes it, the empty ones
  // too.
  for (const tsts& style : TheTypeStyles) EXPECT_TRUE(IncludesTypeStyle(&style, &TheZeroTypeStyle));
}

TEST_F(TypeStyleTest, SameStyleIgnoresLogoSlipperyAndTheItalicByte) {
  tsts a = TheTypeStyles[0];
  tsts b = a;
  b.logo = 'x';
  b.slippery = 1;
  // Only the byte changes here; the italic nibble still agrees, and the styles count as the same.
  b.spec.italic = 1;
  EXPECT_TRUE(SameTypeStyle(&a, &b));
  b.spec.condense = 1;
  EXPECT_FALSE(SameTypeStyle(&a, &b));
  b = a;
  tsSetVertSqueeze(&b, 1);
  EXPECT_FALSE(SameTypeStyle(&a, &b));
}

TEST_F(TypeStyleTest, TheDifferenceImposedOnTheBasisGivesTheTargetBack) {
  tsts target = TheTypeStyles[0];
  target.spec.size = 18;
  target.spec.bold = 1;
  tsSetItalic(&target, 1);
  target.spec.italic = 1;
  tsts diff = target;
  // DiffStyle() turns its first argument into the difference. From 12 to 18 is two rungs, hence
  // -998; the equal family and underline become undecided.
  DiffStyle(&diff, &TheTypeStyles[0]);
  EXPECT_STREQ(diff.spec.family, "*");
  EXPECT_EQ(diff.spec.size, -998);
  EXPECT_EQ(diff.spec.underline, 2);
  tsts back = TheTypeStyles[0];
  ImposeTypeStyle(&back, &diff);
  EXPECT_TRUE(SameTypeStyle(&back, &target));
}

TEST_F(TypeStyleTest, TheNamedStylesStartAsTheirDefaults) {
  struct Case {
    int style;
    const char* family;
    int32_t size;
    uint8_t bold, italic, underline;
    uint8_t styleflags;
    char logo;
    uint8_t slippery;
  };
  // The high nibble of styleflags is the italic switch, so style 5 has 0x14 (on) and style 1 has
  // 0x24 (undecided), although the italic byte is 1 in both. Style 7 is one rung smaller than its
  // surroundings.
  const Case cases[] = {
      {0, "Times", 12, 0, 0, 0, 0x00, 'D', 0},    {1, "Symbol", -1000, 2, 1, 2, 0x24, 'W', 1},
      {2, "Symbol", -1000, 0, 0, 0, 0x04, 'w', 1}, {4, "*", -1000, 1, 1, 2, 0x24, 'B', 0},
      {5, "*", -1000, 2, 1, 2, 0x14, 'I', 0},      {7, "*", -1001, 2, 1, 2, 0x24, '\xD0', 0},
      {10, "*", -1000, 2, 1, 2, 0x20, 'v', 0},     {11, "Times", -1000, 2, 1, 2, 0x24, 'T', 0},
      {12, "*", -1000, 2, 1, 1, 0x24, 'U', 0},     {13, "*", -1000, 1, 1, 2, 0x14, 'W', 1},
      {15, "*", -1000, 2, 1, 2, 0x24, ' ', 0},
  };
  for (const Case& c : cases) {
    const tsts& s = TheTypeStyles[c.style];
    EXPECT_STREQ(s.spec.family, c.family) << c.style;
    EXPECT_EQ(s.spec.size, c.size) << c.style;
    EXPECT_EQ(s.spec.bold, c.bold) << c.style;
    EXPECT_EQ(s.spec.italic, c.italic) << c.style;
    EXPECT_EQ(s.spec.underline, c.underline) << c.style;
    EXPECT_EQ(s.styleflags, c.styleflags) << c.style;
    EXPECT_EQ(s.logo, c.logo) << c.style;
    EXPECT_EQ(s.slippery, c.slippery) << c.style;
  }
  EXPECT_EQ(TheTypeStyles[16].spec.family[0], 0);
  EXPECT_EQ(TheTypeStyles[63].spec.size, 0);
}

TEST_F(TypeStyleTest, TheNeutralAndTheMixedStyles) {
  tsts zero;
  ZeroTypeStyle(&zero);
  EXPECT_STREQ(zero.spec.family, "*");
  EXPECT_EQ(zero.spec.size, -1000);
  EXPECT_EQ(zero.spec.extend, 2);
  EXPECT_EQ(zero.styleflags, 0x24);
  EXPECT_EQ(zero.logo, ' ');
  EXPECT_EQ(TheZeroTypeStyle.logo, '0');
  EXPECT_STREQ(TheAmbigTypeStyle.spec.family, "?");
  EXPECT_EQ(TheAmbigTypeStyle.spec.size, -2000);
  EXPECT_EQ(tsItalic(TheAmbigTypeStyle.styleflags), 5);
  EXPECT_EQ(tsVertSqueeze(TheAmbigTypeStyle.styleflags), 5);
}
}  // namespace

namespace {
TEST_F(TypeStyleTest, DefaultSettingsPutTheNamedStylesBack) {
  // Disturbs the default style, a named one and an entry past the named ones; the last must come
  // back as zero, not as a neutral style.
  TheTypeStyles[0].spec.size = 18;
  TheTypeStyles[3].spec.bold = 1;
  TheTypeStyles[40].spec.size = 9;
  DefaultPrefs(&prefs);
  EXPECT_EQ(TheTypeStyles[0].spec.size, 12);
  EXPECT_EQ(TheTypeStyles[3].spec.bold, 0);
  EXPECT_EQ(TheTypeStyles[40].spec.size, 0);
}
}  // namespace
