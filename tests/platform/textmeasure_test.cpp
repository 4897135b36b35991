// Measuring text: zones corrected by the characters that ascend and
// descend, the character under a position and the symbol font's lonely
// "f".
#include "platform/textmeasure.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/backend.h"
#include "base/error.h"
#include "base/nativeport.h"
#include "platform/fonts.h"
#include "platform/headless.h"
#include "support/runtime.h"

namespace {
using TextMeasure = ModelTest;

int symbolFont(int16_t size) {
  const oFontID fid = {oSymbolID, size, 0};
  return oGetFontIndex(&fid, size);
}

TEST_F(TextMeasure, ZonesFollowTheCharactersThatAscendAndDescend) {
  const struct {
    const char* text;
    bool symbol;
    oZone zone;  // from left 0, top 0, right 30, bottom 13, math 6, base 10
  } cases[] = {
      {"ace", false, {0, 0, 30, 7, 3, 7}},   // lowered by 5/16 of the ascent 10; no descender
      {"acg", false, {0, 0, 30, 10, 3, 7}},  // lowered; g descends
      {"bce", false, {0, 0, 30, 10, 6, 10}},
      {"bg", false, {0, 0, 30, 13, 6, 10}},
      {"a", true, {0, 0, 30, 6, 3, 6}},  // a quarter off first: 10, 5, 8, ascent 8 lowers by 2
      {"b", true, {0, 0, 30, 10, 5, 8}},  // b ascends and descends in the symbol font
  };
  const int times = oGetDefaultFont('t');
  for (const auto& c : cases) {
    oZone z = {0, 0, 30, 13, 6, 10};
    AdjustNonTTZone(c.text, c.symbol ? symbolFont(12) : times, 10, &z);
    EXPECT_EQ(z.bottom, c.zone.bottom) << c.text;
    EXPECT_EQ(z.math, c.zone.math) << c.text;
    EXPECT_EQ(z.base, c.zone.base) << c.text;
    EXPECT_EQ(z.right, 30) << c.text;
  }
}

TEST_F(TextMeasure, TheCharacterUnderAPosition) {
  const int font = oGetDefaultFont('t');
  EXPECT_EQ(oGetCharOffset(".", font, 0), 1);
  EXPECT_EQ(oGetCharOffset("?", font, 500), 1);
  EXPECT_EQ(oGetCharOffset("", font, 10), 0);
  const oCoord wa = oTextWidth("a", font, 16), wm = oTextWidth("m", font, 16);
  ASSERT_GT(wm, 4);
  const struct {
    int32_t position;
    int offset;
  } cases[] = {
      {0, 0},
      {wa - 1, 0},
      {wa, 1},  // "a" fits; "m" counts from 30 % of its width
      {wa + (wm * 3 + 9) / 10, 2},
      {wa + (wm * 3) / 10 - 1, 1},
      {1000, 2},
  };
  for (const auto& c : cases) EXPECT_EQ(oGetCharOffset("am", font, c.position), c.offset) << c.position;
}

TEST_F(TextMeasure, CharacterClassesAndCaretPositions) {
  const struct {
    unsigned char c;
    const char* family;
    int type;
  } cases[] = {
      {'a', "Times", 0},  {'Z', "Times", 0},  {'7', "Times", 1},   {'@', "Times", 1},   {'`', "Times", 1},
      {' ', "Times", 3},  {'\t', "Times", 3}, {'+', "Times", 2},   {'(', "Times", 2},   {0x8E, "Times", 0},
      {0xA7, "Times", 0}, {0xA5, "Times", 2}, {0xB9, "Times", 0},  {0x8E, "Symbol", 2}, {'a', "Symbol", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(oGetCharType(c.c, c.family), c.type) << int(c.c) << " " << c.family;
  const int font = oGetDefaultFont('t');
  EXPECT_EQ(oGetCharPosition("am", font, 0), 0);
  EXPECT_EQ(oGetCharPosition("am", font, 1), oTextWidth("a", font, 16));
  EXPECT_EQ(oGetCharPosition("am", font, 2), oTextWidth("am", font, 16));
  EXPECT_EQ(oGetCharPosition("am", font, 9), oTextWidth("am", font, 16));
}

// A back end that records the texts it is asked to draw.
class TextRecorder : public oHeadlessBackend {
 public:
  void drawText(const oNativePort&, const char* str, int, oCoord, oCoord, const oColor&) override {
    drawn.push_back(str);
  }
  std::vector<std::string> drawn;
};

TEST_F(TextMeasure, TheSymbolFontsFAtFourteenPointsGetsASpace) {
  TextRecorder recorder;
  oSetBackend(&recorder);
  oNativePort port;
  const struct {
    int font;
    const char* text;
    const char* drawn;
  } cases[] = {{symbolFont(14), "f", "f "}, {symbolFont(12), "f", "f"}, {symbolFont(14), "ff", "ff"},
               {oGetDefaultFont('t'), "f", "f"}};
  for (const auto& c : cases) port.drawDeluxeString(c.text, c.font, 0, 0, &oBlack, 1);
  oInstallHeadlessBackend();
  ASSERT_EQ(recorder.drawn.size(), 4u);
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(recorder.drawn[i], cases[i].drawn) << i;
}

}  // namespace
