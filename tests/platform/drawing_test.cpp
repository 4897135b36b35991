// The native port's drawing as pixels: styled lines follow their pen
// patterns, polygons subtract and blend, quarter arcs stay in their zone,
// integral signs put the contour's arrowhead where the flags say.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "base/nativeport.h"
#include "base/pixmap.h"
#include "support/ink.h"
#include "support/runtime.h"

namespace {
class Drawing : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    oZone zone = {0, 0, 120, 80, 0, 0};
    map = oNewPixMap(&zone, 16, occXRGB);
    map->eraseZone(&zone);
  }
  void TearDown() override {
    delete map;
    ModelTest::TearDown();
  }

  // The pixel at (x, y) as 0xRRGGBB.
  uint32_t pixel(int x, int y) const {
    const oSurfacePixels px = oGetSurfacePixels(surface());
    return *reinterpret_cast<const uint32_t*>(px.data + y * px.stride + 4 * x) & 0xFFFFFF;
  }
  oSurface* surface() const { return static_cast<oSurface*>(map->internalport); }

  oPixMap* map = nullptr;
};

TEST_F(Drawing, DashedLinesDrawWhereTheirPatternIsSet) {
  map->startDeluxeLine(1, &oBlack, oDashed, 0);
  map->moveTo(30, 0);
  map->lineTo(30, 15);
  map->moveTo(0, 2);
  map->lineTo(15, 2);
  map->endLine();
  // hordash 0F: columns 4 to 7 of every 8; verdash: rows 4 to 7.
  for (int i = 0; i < 16; ++i) {
    const bool set = (i % 8) >= 4;
    EXPECT_EQ(pixel(i, 2), set ? 0u : 0xFFFFFFu) << "column " << i;
    EXPECT_EQ(pixel(30, i), set ? 0u : 0xFFFFFFu) << "row " << i;
  }
}

TEST_F(Drawing, PolygonsSubtractAndBlend) {
  const oZone area = {0, 0, 40, 40, 0, 0};
  const oColor grey = {200, 100, 50, 255};
  map->paintZone(&area, &grey);
  const oPoint square[] = {{10, 10}, {30, 10}, {30, 30}, {10, 30}};
  const struct {
    oColor color;
    oMode mode;
    uint32_t inside;
  } cases[] = {
      {{255, 255, 255, 255}, 2, 0xC86432},  // subtracting black leaves the destination
      {{255, 155, 255, 255}, 2, 0xC80032},  // 100 off green, pinned at 0
      {{0, 0, 0, 255}, 2, 0x000000},
      {{255, 255, 255, 255}, 3, 0xF1D8CB},  // three quarters of the way to white
  };
  for (const auto& c : cases) {
    map->paintZone(&area, &grey);
    map->paintPolygon(4, square, &c.color, c.mode, 0, 0);
    EXPECT_EQ(pixel(20, 20), c.inside) << int(c.mode);
    EXPECT_EQ(pixel(5, 5), 0xC86432u) << "outside the polygon";
  }
}

TEST_F(Drawing, AQuarterArcInksOnlyInsideItsZone) {
  const struct {
    int quadrant;
    oPoint inked;  // a point near the arc's thin end
  } cases[] = {{1, {11, 10}}, {2, {11, 29}}, {3, {18, 29}}, {4, {18, 10}}};
  for (const auto& c : cases) {
    const oZone all = {0, 0, 120, 80, 0, 0};
    map->eraseZone(&all);
    const oZone zone = {10, 10, 20, 30, 0, 0};
    map->paintHorn(&zone, 3, c.quadrant, 0);
    const Ink ink = inkOf(surface());
    EXPECT_GE(ink.left, 10) << "quadrant " << c.quadrant;
    EXPECT_GE(ink.top, 10) << "quadrant " << c.quadrant;
    EXPECT_LT(ink.right, 20) << "quadrant " << c.quadrant;
    EXPECT_LT(ink.bottom, 30) << "quadrant " << c.quadrant;
    EXPECT_EQ(pixel(c.inked.x, c.inked.y), 0u) << "quadrant " << c.quadrant;
  }
}

TEST_F(Drawing, ACircleFillsItsZone) {
  const oZone zone = {20, 10, 50, 40, 0, 0};
  map->paintCircle(&zone);
  const Ink ink = inkOf(surface());
  EXPECT_EQ(ink.left, 20);
  EXPECT_EQ(ink.top, 10);
  EXPECT_EQ(ink.right, 49);
  EXPECT_EQ(ink.bottom, 39);
  EXPECT_EQ(pixel(21, 11), 0xFFFFFFu) << "the corner is outside the oval";
}

// The box of the pixels that differ between two drawings.
Ink difference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int width) {
  Ink d;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i] == b[i]) continue;
    const int x = static_cast<int>(i) % width, y = static_cast<int>(i) / width;
    d = {std::min(d.left, x), std::min(d.top, y), std::max(d.right, x), std::max(d.bottom, y)};
  }
  return d;
}

TEST_F(Drawing, TheContourArrowheadSitsWhereTheFlagsSay) {
  const oZone sign = {20, 10, 44, 70, 0, 0};
  auto draw = [&](int flags) {
    const oZone all = {0, 0, 120, 80, 0, 0};
    map->eraseZone(&all);
    map->integralSign(&sign, 32, 1, flags, 4, 0);
    std::vector<uint32_t> pixels;
    for (int y = 0; y < 80; ++y)
      for (int x = 0; x < 120; ++x) pixels.push_back(pixel(x, y));
    return pixels;
  };
  const std::vector<uint32_t> plain = draw(0), circle = draw(1), left = draw(2), right = draw(3);
  const Ink contour = difference(plain, circle, 120);
  ASSERT_GE(contour.right, 0) << "flags 1 draw the contour circle";
  const int middle = (contour.left + contour.right) / 2;
  const Ink leftHead = difference(circle, left, 120);
  const Ink rightHead = difference(circle, right, 120);
  ASSERT_GE(leftHead.right, 0);
  ASSERT_GE(rightHead.right, 0);
  EXPECT_LT(leftHead.right, middle) << "flags 2: the arrowhead on the left";
  EXPECT_GT(rightHead.left, middle) << "flags 3: the arrowhead on the right";
}
}  // namespace
