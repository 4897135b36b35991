// The native port's drawing as pixels: styled lines follow their pen
// patterns, lines along rows and columns, frames and opaque fills ink
// exactly their boxes, slanting runs ink their strokes with gaps of a pixel
// closed, a new map painted white is white whatever inked it,
// polygons subtract and blend, quarter arcs stay in their zone, integral
// signs put the contour's arrowhead where the flags say, a run of lines
// inks what its lines drawn one by one ink.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "base/fonttable.h"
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

// Lines along a row or a column, frames and opaque fills ink exactly their
// boxes of whole pixels inside the clip, whichever way they are given.
TEST_F(Drawing, RowAndColumnLinesFramesAndOpaqueFillsInkExactlyTheirBoxesInsideTheClip) {
  enum Kind { kLine, kFill, kFrame };
  struct Case {
    const char* what;
    Kind kind;
    oCoord width;
    oMode mode;
    oZone given;  // the zone, or the line from (left, top) to (right, bottom)
    oZone clip;
    oZone inked;  // left, top, right, bottom (exclusive)
    oZone open;   // inside the inked box, left as it was
  };
  const oZone all = {0, 0, 120, 80, 0, 0}, none = {0, 0, 0, 0, 0, 0};
  const Case cases[] = {
      {"a row, one wide", kLine, 1, 0, {10, 5, 20, 5, 0, 0}, all, {10, 5, 21, 6, 0, 0}, none},
      {"a row drawn leftwards, three wide, overlaid", kLine, 3, 1, {20, 5, 10, 5, 0, 0}, all,
       {10, 5, 23, 8, 0, 0}, none},
      {"a column, two wide", kLine, 2, 0, {7, 30, 7, 12, 0, 0}, all, {7, 12, 9, 32, 0, 0}, none},
      {"a row cut by the clip", kLine, 2, 1, {0, 40, 100, 40, 0, 0}, {30, 41, 60, 70, 0, 0},
       {30, 41, 60, 42, 0, 0}, none},
      {"a row past the map's edge", kLine, 1, 0, {110, 79, 200, 79, 0, 0}, all, {110, 79, 120, 80, 0, 0}, none},
      {"a fill", kFill, 0, 0, {40, 50, 45, 60, 0, 0}, all, {40, 50, 45, 60, 0, 0}, none},
      {"a fill given right to left, bottom to top", kFill, 0, 1, {45, 60, 40, 50, 0, 0}, all,
       {40, 50, 45, 60, 0, 0}, none},
      {"a fill in a clip whose edges cross", kFill, 0, 0, {40, 50, 45, 60, 0, 0}, {44, 0, 41, 80, 0, 0}, none,
       none},
      {"a frame, two wide", kFrame, 2, 0, {10, 20, 30, 35, 0, 0}, all, {10, 20, 30, 35, 0, 0},
       {12, 22, 28, 33, 0, 0}},
      {"a frame cut by the clip, overlaid", kFrame, 1, 1, {10, 20, 30, 35, 0, 0}, {0, 0, 20, 80, 0, 0},
       {10, 20, 20, 35, 0, 0}, {11, 21, 20, 34, 0, 0}},
  };
  const oColor ink = {30, 140, 90, 255};
  const auto within = [](const oZone& z, int x, int y) {
    return x >= z.left && x < z.right && y >= z.top && y < z.bottom;
  };
  for (const Case& c : cases) {
    map->clipToZone(nullptr);
    map->eraseZone(&all);
    map->clipToZone(&c.clip);
    if (c.kind == kFill) {
      map->paintZone(&c.given, &ink);
    } else if (c.kind == kFrame) {
      map->frameZone(&c.given, c.width, &ink, oSolid, c.mode);
    } else {
      map->startDeluxeLine(c.width, &ink, oSolid, c.mode);
      map->moveTo(c.given.left, c.given.top);
      map->lineTo(c.given.right, c.given.bottom);
      map->endLine();
    }
    int wrong = 0;
    for (int y = 0; y < 80; ++y)
      for (int x = 0; x < 120; ++x) {
        const bool inked = within(c.inked, x, y) && !within(c.open, x, y);
        wrong += pixel(x, y) != (inked ? 0x1E8C5Au : 0xFFFFFFu);
      }
    EXPECT_EQ(wrong, 0) << c.what;
  }
}

// A slanting run of a solid opaque pen inks what its square-capped
// segments stroked together cover at pixel centres: a wide segment's caps
// reach as far along it as its sides do across it, and within a row a gap
// of one pixel between two strokes is inked too, as is one left before the
// clip's side where a stroke goes on beyond it.
TEST_F(Drawing, SlantingRunsInkTheirStrokesWithGapsOfOnePixelClosed) {
  struct Case {
    const char* what;
    oCoord width;
    oMode mode;
    std::vector<oPoint> points;
    oZone clip;
    std::vector<const char*> inked;  // rows from the map's top left; '#' inked
  };
  const oZone all = {0, 0, 120, 80, 0, 0};
  const Case cases[] = {
      {"a segment at 45 degrees, three wide", 3, 0, {{2, 1}, {7, 6}}, all,
       {"...#........",
        "..###.......",
        ".#####......",
        "..#####.....",
        "...#####....",
        "....#####...",
        ".....#####..",
        "......#####.",
        ".......###..",
        "........#..."}},
      {"two segments meeting at a shallow angle", 1, 1, {{1, 6}, {8, 3}, {17, 1}}, all,
       {"....................",
        "...............###..",
        "...........####.....",
        ".......####.........",
        ".....##.............",
        "...##...............",
        ".##................."}},
      {"a zigzag, its strokes a pixel apart in a row", 1, 0, {{19, 2}, {1, 8}, {13, 2}}, all,
       {"......................",
        "......................",
        "............##....##..",
        "..........###..###....",
        "........#######.......",
        "......######..........",
        "....#####.............",
        "..####................",
        ".##..................."}},
      {"the zigzag crossing the clip's sides", 1, 1, {{19, 2}, {1, 8}, {13, 2}}, {7, 2, 15, 9, 0, 0},
       {"......................",
        "......................",
        "............###.......",
        "..........###.........",
        "........#######.......",
        ".......#####..........",
        ".......##............."}},
  };
  const oColor ink = {30, 140, 90, 255};
  for (const Case& c : cases) {
    map->clipToZone(nullptr);
    map->eraseZone(&all);
    map->clipToZone(&c.clip);
    map->startDeluxeLine(c.width, &ink, oSolid, c.mode);
    map->moveTo(c.points[0].x, c.points[0].y);
    map->polyLineTo(c.points.data() + 1, static_cast<int32_t>(c.points.size()) - 1);
    map->endLine();
    int wrong = 0;
    for (int y = 0; y < 80; ++y)
      for (int x = 0; x < 120; ++x) {
        const bool inked = y < static_cast<int>(c.inked.size()) && x < static_cast<int>(std::strlen(c.inked[y])) &&
                           c.inked[y][x] == '#';
        wrong += pixel(x, y) != (inked ? 0x1E8C5Au : 0xFFFFFFu);
      }
    EXPECT_EQ(wrong, 0) << c.what;
  }
}

// However a new map is inked, painting it white afterwards whitens it: a
// map white as made is skipped only until something is drawn on it or its
// pixels are handed out.
TEST_F(Drawing, NewMapsPaintedWhiteAfterAnyInkingAreWhiteAgain) {
  const oColor ink = {30, 140, 90, 255};
  const struct {
    const char* what;
    void (*inked)(oPixMap* map, const oColor& ink);
  } inkings[] = {
      {"a slanting line", [](oPixMap* map, const oColor& ink) {
         map->startDeluxeLine(2, &ink, oSolid, 0);
         map->moveTo(3, 4);
         map->lineTo(30, 17);
         map->endLine();
       }},
      {"a fill", [](oPixMap* map, const oColor& ink) {
         const oZone z = {5, 5, 20, 12, 0, 0};
         map->paintZone(&z, &ink);
       }},
      {"text", [](oPixMap* map, const oColor& ink) {
         map->drawDeluxeString("Wg", oGetDefaultFont('t'), 2, 16, &ink, 1);
       }},
      {"pixels copied in", [](oPixMap* map, const oColor& ink) {
         oZone zone = {0, 0, 8, 8, 0, 0};
         oPixMap* from = oNewPixMap(&zone, 16, occXRGB);
         from->paintZone(&zone, &ink);
         map->restorePix(4, 4, from);
         delete from;
       }},
      {"pixel words written", [](oPixMap* map, const oColor&) {
         auto* surface = static_cast<oSurface*>(map->internalport);
         const oSurfacePixels px = oGetSurfacePixels(surface);
         reinterpret_cast<uint32_t*>(px.data + 6 * px.stride)[9] = 0xFF102030u;
         oSurfacePixelsChanged(surface);
       }},
  };
  for (const auto& inking : inkings) {
    oZone zone = {0, 0, 40, 24, 0, 0};
    oPixMap* fresh = oNewPixMap(&zone, 16, occXRGB);
    inking.inked(fresh, ink);
    fresh->paintZone(&zone, &oWhite);
    const oSurfacePixels px = oGetSurfacePixels(static_cast<oSurface*>(fresh->internalport));
    int dark = 0;
    for (int y = 0; y < px.height; ++y)
      for (int x = 0; x < px.width; ++x)
        dark += (reinterpret_cast<const uint32_t*>(px.data + y * px.stride)[x] & 0xFFFFFF) != 0xFFFFFF;
    EXPECT_EQ(dark, 0) << inking.what;
    delete fresh;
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
// A monochrome pixel map: everything drawn on it is black or white.
class MonochromeDrawing : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    oZone zone = {0, 0, 32, 24, 0, 0};
    map = oNewPixMap(&zone, 16, occMono);
    map->eraseZone(&zone);
  }
  void TearDown() override {
    delete map;
    ModelTest::TearDown();
  }
  // The eight pixels of a row from x as a pattern byte, a set bit dark.
  uint8_t rowBits(int x, int y) const {
    uint8_t bits = 0;
    for (int i = 0; i < 8; ++i) bits = static_cast<uint8_t>(bits << 1 | map->getPixel(x + i, y));
    return bits;
  }
  // Whether every pixel of the map is pure black or pure white.
  bool onlyBlackAndWhite() const {
    const oSurfacePixels px = oGetSurfacePixels(static_cast<oSurface*>(map->internalport));
    for (int y = 0; y < px.height; ++y)
      for (int x = 0; x < px.width; ++x) {
        const uint32_t p = *reinterpret_cast<const uint32_t*>(px.data + y * px.stride + 4 * x) & 0xFFFFFF;
        if (p != 0 && p != 0xFFFFFF) return false;
      }
    return true;
  }
  oPixMap* map = nullptr;
};

// Fills take the grey of their colour's level, repeated from the map's
// top left; copying paints the pattern's clear bits white.
TEST_F(MonochromeDrawing, FillsAreTheGreyPatternOfTheirColour) {
  const struct {
    oColor color;
    uint8_t rows[2];  // rows 0 and 1 of the pattern
  } cases[] = {
      {{0, 0, 0, 255}, {0xFF, 0xFF}},     {{255, 255, 255, 255}, {0x00, 0x00}}, {{128, 0, 0, 255}, {0x77, 0xDD}},
      {{0, 0, 255, 255}, {0xFF, 0xFF}},   {{127, 127, 127, 255}, {0xAA, 0x55}}, {{191, 191, 191, 255}, {0x88, 0x22}},
  };
  const oZone area = {0, 0, 16, 16, 0, 0};
  for (const auto& c : cases) {
    map->paintZone(&area, &oBlack);
    map->paintZone(&area, &c.color);
    for (int x : {0, 8}) {
      EXPECT_EQ(rowBits(x, 0), c.rows[0]) << int(c.color.red) << "," << int(c.color.blue) << " at " << x;
      EXPECT_EQ(rowBits(x, 1), c.rows[1]) << int(c.color.red) << "," << int(c.color.blue);
      EXPECT_EQ(rowBits(x, 8), c.rows[0]) << "the pattern repeats every eight rows";
    }
  }
  EXPECT_TRUE(onlyBlackAndWhite());
}

// Lines are black through the pattern of their style and shade: a light
// line overlaid draws nothing, copied it draws white.
TEST_F(MonochromeDrawing, LinesAreBlackThroughTheirStyleAndShade) {
  const struct {
    oColor color;
    oLineStyle style;
    oMode mode;
    uint8_t bits;  // the first eight pixels of the line
  } cases[] = {
      {{0, 0, 0, 255}, oSolid, 1, 0xFF},         {{50, 50, 50, 255}, oSolid, 1, 0xFF},
      {{128, 128, 128, 255}, oSolid, 1, 0xAA},   {{128, 128, 128, 255}, oDotted, 1, 0x55},
      {{100, 100, 100, 255}, oDashed, 1, 0x0F},  {{255, 255, 255, 255}, oSolid, 1, 0x00},
      {{255, 0, 0, 255}, oSolid, 1, 0xFF},       {{255, 255, 0, 255}, oSolid, 1, 0x00},
  };
  for (const auto& c : cases) {
    const oZone row = {0, 2, 32, 3, 0, 0};
    map->eraseZone(&row);
    map->startDeluxeLine(1, &c.color, c.style, c.mode);
    map->moveTo(0, 2);
    map->lineTo(20, 2);
    map->endLine();
    EXPECT_EQ(rowBits(0, 2), c.bits) << int(c.color.red) << "," << int(c.color.blue) << " style " << c.style;
  }
  const oZone all = {0, 0, 32, 24, 0, 0};
  map->paintZone(&all, &oBlack);
  map->startDeluxeLine(1, &oWhite, oSolid, 0);
  map->moveTo(0, 5);
  map->lineTo(20, 5);
  map->endLine();
  EXPECT_EQ(rowBits(0, 5), 0x00) << "a white line copied erases";
  EXPECT_EQ(rowBits(0, 4), 0xFF);
  map->frameZone(&all, 1, &oGray, oSolid, 1);
  EXPECT_TRUE(onlyBlackAndWhite());
}

// Text is drawn black without smoothing; a coloured polygon subtracting
// adds its grey's black, blending copies its grey; copies and images come
// down to black and white.
TEST_F(MonochromeDrawing, TextPolygonsAndCopiesStayBlackAndWhite) {
  const oColor blue = {30, 60, 200, 255};
  map->drawDeluxeString("Wg", oGetDefaultFont('t'), 2, 16, &blue, 1);
  EXPECT_GT(inkOf(static_cast<oSurface*>(map->internalport)).right, 0);
  const oPoint square[] = {{16, 0}, {32, 0}, {32, 16}, {16, 16}};
  map->paintPolygon(4, square, &oBlack, 2, 0, 0);
  EXPECT_EQ(rowBits(16, 3), 0xFF) << "subtracting black makes it black";
  map->paintPolygon(4, square, &oGray, 3, 0, 0);
  EXPECT_EQ(rowBits(16, 0), 0xAA) << "blending copies the grey";
  oZone zone = {0, 0, 8, 8, 0, 0};
  oPixMap* colour = oNewPixMap(&zone, 16, occXRGB);
  const oColor dark = {40, 40, 90, 255}, light = {220, 200, 180, 255};
  const oZone left = {0, 0, 4, 8, 0, 0}, right = {4, 0, 8, 8, 0, 0};
  colour->paintZone(&left, &dark);
  colour->paintZone(&right, &light);
  map->restorePix(0, 16, colour);
  EXPECT_EQ(rowBits(0, 20), 0xF0) << "dark pixels black, light ones white";
  delete colour;
  EXPECT_TRUE(onlyBlackAndWhite());
}
}  // namespace

namespace {
// A run of lines handed over at once inks the pixels of the same lines
// drawn one by one: exactly for a pen that combines pixels, a translucent
// colour or a monochrome map; for an opaque pen in colour, the union of
// its lines, which along a smooth curve of width 1 or 2 is the same
// pixels and where a walk turns sharply may ink a few more pixels beside
// the ink, never fewer. Walks turn sharply, double back, stand still and
// leave the map and its clip.
class LineRuns : public ModelTest {
 protected:
  struct Pen {
    oCoord width;
    oColor color;
    oLineStyle style;
    oMode mode;
  };
  static std::vector<oPoint> walk() {
    std::vector<oPoint> points = {{10, 10}, {60, 12}, {12, 14}, {12, 14}, {70, 70}, {70, 20}, {71, 60},
                                  {-5, 40}, {40, 41}, {90, 43}, {40, 45}, {95, 5},  {95, 75}, {130, 30}};
    uint32_t seed = 12345;
    oPoint at = points.back();
    for (int i = 0; i < 60; ++i) {
      seed = seed * 1103515245u + 12345u;
      at.x = std::clamp<oCoord>(at.x + static_cast<int>(seed >> 16) % 31 - 15, -4, 124);
      seed = seed * 1103515245u + 12345u;
      at.y = std::clamp<oCoord>(at.y + static_cast<int>(seed >> 16) % 31 - 15, -4, 84);
      points.push_back(at);
    }
    return points;
  }
  // y = x^2 over -3:3 in 86 steps, as a graph's curve is stroked.
  static std::vector<oPoint> parabola() {
    std::vector<oPoint> points;
    for (int i = 0; i <= 86; ++i) {
      const double x = -3 + 6.0 * i / 86;
      points.push_back({4 + i * 6 / 5, 75 - static_cast<oCoord>(x * x * 8)});
    }
    return points;
  }
  static oPixMap* drawn(oColorConf conf, const Pen& pen, const std::vector<oPoint>& points, bool together) {
    oZone zone = {0, 0, 120, 80, 0, 0};
    oPixMap* map = oNewPixMap(&zone, 16, conf);
    map->paintZone(&zone, &kGround);
    const oZone clip = {3, 2, 110, 76, 0, 0};
    map->clipToZone(&clip);
    map->startDeluxeLine(pen.width, &pen.color, pen.style, pen.mode);
    map->moveTo(points[0].x, points[0].y);
    if (together) {
      map->polyLineTo(points.data() + 1, static_cast<int32_t>(points.size()) - 1);
    } else {
      for (size_t i = 1; i < points.size(); ++i) map->lineTo(points[i].x, points[i].y);
    }
    map->endLine();
    return map;
  }
  struct Differences {
    int fewer = 0;       // inked one by one, not together
    int more = 0;        // inked together only
    int awayFromInk = 0;  // of those, with no pixel inked both ways next to them
  };
  static Differences compare(oPixMap* oneByOne, oPixMap* together) {
    const oSurfacePixels a = oGetSurfacePixels(static_cast<oSurface*>(oneByOne->internalport));
    const oSurfacePixels b = oGetSurfacePixels(static_cast<oSurface*>(together->internalport));
    const auto at = [](const oSurfacePixels& p, int x, int y) {
      return *reinterpret_cast<const uint32_t*>(p.data + y * p.stride + 4 * x) & 0xFFFFFF;
    };
    const uint32_t ground = at(a, 0, 0);
    const auto inkedBoth = [&](int x, int y) {
      return x >= 0 && y >= 0 && x < a.width && y < a.height && at(a, x, y) != ground && at(b, x, y) != ground;
    };
    Differences d;
    for (int y = 0; y < a.height; ++y)
      for (int x = 0; x < a.width; ++x) {
        if (at(a, x, y) == at(b, x, y)) continue;
        if (at(b, x, y) == ground) {
          ++d.fewer;
          continue;
        }
        ++d.more;
        bool nextToInk = false;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) nextToInk = nextToInk || inkedBoth(x + dx, y + dy);
        if (!nextToInk) ++d.awayFromInk;
      }
    return d;
  }
  static constexpr oColor kGround = {200, 180, 60, 255};
};

TEST_F(LineRuns, ARunInksThePixelsOfItsLinesDrawnOneByOne) {
  const oColor red = {220, 20, 40, 255}, seeThrough = {20, 40, 220, 128};
  const std::vector<oPoint> walks[] = {walk(), parabola()};
  for (oColorConf conf : {occXRGB, occMono})
    for (oCoord width : {1, 2, 3, 5})
      for (oLineStyle style : {oSolid, oDotted, oDashed, oSparseDotted})
        for (oMode mode : {0, 1, 2, 3})
          for (const oColor& color : {red, seeThrough})
            for (const std::vector<oPoint>& points : walks) {
              const Pen pen = {width, color, style, mode};
              oPixMap* oneByOne = drawn(conf, pen, points, false);
              oPixMap* together = drawn(conf, pen, points, true);
              const Differences d = compare(oneByOne, together);
              const bool exact = conf == occMono || mode > 1 || color.alpha != 255 ||
                                 (&points == &walks[1] && width <= 2);
              const std::string what = "depth " + std::to_string(conf) + " width " + std::to_string(width) +
                                       " style " + std::to_string(style) + " mode " + std::to_string(mode) +
                                       " alpha " + std::to_string(color.alpha) +
                                       (&points == &walks[1] ? " parabola" : " walk");
              EXPECT_EQ(d.fewer, 0) << what;
              EXPECT_EQ(d.awayFromInk, 0) << what;
              if (exact) EXPECT_EQ(d.more, 0) << what;
              delete oneByOne;
              delete together;
            }
}
}  // namespace
