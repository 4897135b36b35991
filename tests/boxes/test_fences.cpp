// Fences: their sizes about the enclosed row, the widths by code, the
// strokes of braces and bars, sideways boxes, and every code drawn on a
// real image inking only inside its zone.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "base/color.h"
#include "base/pixmap.h"
#include "boxes/fencedraw.h"
#include "kinds_fixture.h"
#include "layout/ports.h"
#include "support/ink.h"

namespace {
using Fences = KindTest;

// The code 0x11 holds one fence code in each of its two low hex digits, here 1 for both sides. The
// row is 6 high with its axis at 3, while the fence is 12 high with its axis at 6, so the row
// starts 6 - 3 = 3 down.
TEST_F(Fences, ParenthesesAroundASmallLetterAreTwoHalfFontSizesTallAboutItsAxis) {
  eFence* f = eNewFence(block(5, 6, 3), 0x11);
  show({f});
  RetroSizeExpr(root, &port);
  EXPECT_EQ(f->where.bottom, 2 * 6);
  EXPECT_EQ(f->where.math, 6);
  EXPECT_EQ(f->get(0)->where.top, 3);
  // margin (48 + 32) / 64 = 1 on each side of each parenthesis 12 / 16 +
  // 12 / 8 + 2 = 3 wide.
  EXPECT_EQ(f->get(0)->where.left, 3 + 2);
  EXPECT_EQ(f->where.right, 5 + 2 * (3 + 2));
}

TEST_F(Fences, EachCodeHasItsWidth) {
  // At height 48 and size 12.
  const int32_t widths[16] = {0, 6, 9, 7, 3, 3, 3, 3, 6, 3, 5, 3, 3, 3, 3, 3};
  for (int id = 0; id < 16; ++id) EXPECT_EQ(GoodFenceWidth(48, 12, id), widths[id]) << id;
}

TEST_F(Fences, ABraceEightFontSizesTallIsFourHornsOfAQuarterEach) {
  DrawPort = &port;
  const oZone z = {0, 0, 9, 96, 0, 0};
  // The outer quarters take x 4 to 9 and the inner ones 0 to 5. The two columns overlap by one
  // unit, the width of the pen, so the horns join where they meet.
  fencedraw(&z, 12, 2, 0);
  // pen 1, slide (9 - 1) / 2 = 4, curve (96 + 2) / 4 = 24: the point at
  // the outer side (x 0) at mid-height.
  EXPECT_EQ(callsOf("paintHorn"), (std::vector<std::string>{
                                      "paintHorn 4,0,9,24 thickness 1 quadrant 4 sideways 0",
                                      "paintHorn 0,24,5,48 thickness 1 quadrant 2 sideways 0",
                                      "paintHorn 0,48,5,72 thickness 1 quadrant 1 sideways 0",
                                      "paintHorn 4,72,9,96 thickness 1 quadrant 3 sideways 0"}));
  // The recorded calls accumulate, so they are cleared before the right brace is drawn. It is the
  // mirror image: x 4 to 9 becomes 0 to 5, and each quadrant changes to the one across.
  port.calls.clear();
  fencedraw(&z, 12, 2, 1);
  EXPECT_EQ(callsOf("paintHorn"), (std::vector<std::string>{
                                      "paintHorn 0,0,5,24 thickness 1 quadrant 1 sideways 0",
                                      "paintHorn 4,24,9,48 thickness 1 quadrant 3 sideways 0",
                                      "paintHorn 4,48,9,72 thickness 1 quadrant 4 sideways 0",
                                      "paintHorn 0,72,5,96 thickness 1 quadrant 2 sideways 0"}));
}

TEST_F(Fences, ALeftBraceAloneLeavesOnlyTwoMarginsOnTheRightAndNoInk) {
  eFence* f = eNewFence(block(10, 20, 10), 0x20);
  layOutAndDraw(f);
  // The brace's width is followed by its two margins of 1. On the right, where the code digit is
  // 0, only two margins remain, so 2 is added after the row's 10 units.
  const int32_t left = GoodFenceWidth(20, 12, 2) + 2;
  EXPECT_EQ(f->get(0)->where.left, left);
  EXPECT_EQ(f->where.right, left + 10 + 2);
  const auto horns = callsOf("paintHorn");
  ASSERT_EQ(horns.size(), 4u);
  for (const std::string& h : horns) {
    int x = 0;
    // Only the third number, the horn's right edge, is stored; the first two are read and dropped.
    // The box is drawn at x 100, hence the limit of 100 + left.
    ASSERT_EQ(std::sscanf(h.c_str(), "paintHorn %*d,%*d,%d", &x), 1);
    EXPECT_LE(x, 100 + left) << h;
  }
}

TEST_F(Fences, BarsAreAtLeastHalfAPointOnFinePorts) {
  struct Case {
    oCoord sixteenPoints;
    int pen;
  };
  // Sixteen points measuring 64 units make 4 units to a point, so half a point is 2; with 128
  // units it is 4. At 16 units half a point is less than one unit, and the pen stays at 1.
  for (const Case c : {Case{16, 1}, Case{64, 2}, Case{128, 4}}) {
    oRecordingPort fine({0, 0, 400, 400, 0, 0}, c.sixteenPoints);
    DrawPort = &fine;
    const oZone z = {10, 10, 20, 60, 0, 0};
    fencedraw(&z, 12, 4, 0);
    ASSERT_FALSE(fine.calls.empty());
    EXPECT_EQ(fine.calls[0].substr(0, fine.calls[0].find(" color")), "startDeluxeLine " + std::to_string(c.pen))
        << c.sixteenPoints;
  }
}

TEST_F(Fences, ASidewaysFenceLiesAboveAndBelowItsRowAndLeavesStrokesUpright) {
  eFence* f = eNewFence(block(40, 10, 5), 0x111);
  layOutAndDraw(f);
  // As wide as the row; each parenthesis as thick as an upright one as
  // tall as the row is wide: 40 / 16 + 1 + 2 = 5, plus the margins.
  EXPECT_EQ(f->where.right, 40);
  // Each parenthesis takes 5 + 2 = 7 units of height, so the whole is 10 + 14 = 24 high and the
  // row starts at 7.
  EXPECT_EQ(f->where.bottom, 10 + 2 * (5 + 2));
  EXPECT_EQ(f->get(0)->where.top, 7);
  const auto horns = callsOf("paintHorn");
  ASSERT_EQ(horns.size(), 4u);
  for (const std::string& h : horns) EXPECT_NE(h.find("sideways 1"), std::string::npos) << h;
  // SideVertical is global state that drawing a sideways fence switches on. It has to be off again
  // afterwards, or the upright fence drawn below would come out sideways.
  EXPECT_FALSE(SideVertical);
  port.calls.clear();
  const oZone z = {0, 0, 9, 40, 0, 0};
  fencedraw(&z, 12, 1, 0);
  for (const std::string& h : callsOf("paintHorn")) EXPECT_NE(h.find("sideways 0"), std::string::npos) << h;
}

TEST_F(Fences, EveryCodeInksOnlyInsideItsZoneOnBothSidesAndOrientations) {
  oZone area = {0, 0, 200, 200, 0, 0};
  std::unique_ptr<oPixMap> image(oTryPixMap(&area));
  ASSERT_NE(image, nullptr);
  auto* surface = static_cast<oSurface*>(image->internalport);
  for (int code = 0; code < 16; ++code) {
    for (int side = 0; side < 2; ++side) {
      for (const bool sideways : {false, true}) {
        image->setColors(nullptr, nullptr);
        // One image serves all codes, sides and orientations, so it is erased each time; ink from
        // the fence before would otherwise count for this one.
        image->eraseZone(&area);
        DrawPort = image.get();
        // The zone is always given as if the fence stood upright, even for a sideways one. The
        // drawing swaps the axes, so the zone to compare with is the same one with x and y
        // exchanged.
        const oZone along = {40, 30, 40 + GoodFenceWidth(100, 24, code), 130, 0, 0};
        SideVertical = sideways;
        fencedraw(&along, 24, code, static_cast<unsigned char>(side));
        SideVertical = false;
        const oZone real = sideways ? oZone{along.top, along.left, along.bottom, along.right, 0, 0} : along;
        const Ink all = inkOf(surface);
        const std::string what = "code " + std::to_string(code) + " side " + std::to_string(side) +
                                 (sideways ? " sideways" : "");
        // Code 0 and the codes from 11 up draw nothing, which shows as a right bound below zero.
        // The bounds of the ink mean nothing then, so the other checks are skipped.
        if (code == 0 || code > 10) {
          EXPECT_LT(all.right, 0) << what;
          continue;
        }
        ASSERT_GE(all.right, 0) << what;
        EXPECT_GE(all.left, real.left) << what;
        EXPECT_GE(all.top, real.top) << what;
        EXPECT_LT(all.right, real.right) << what;
        EXPECT_LT(all.bottom, real.bottom) << what;
      }
    }
  }
  // The image is destroyed at the end of the test, so the global port must not keep pointing at
  // it.
  DrawPort = &port;
}
}  // namespace
