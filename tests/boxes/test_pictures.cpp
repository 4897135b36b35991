// Picture characters: PNG pictures sized to the port, drawn, copied.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstring>
#include <string>

#include "base/memory.h"
#include "boxes/picture.h"
#include "pane_fixture.h"

namespace {
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// A solid red PNG of w by h pixels; with perMetre, a physical-size chunk
// of that density in dots per metre right after the header.
std::string redPNG(int w, int h, int perMetre = -1) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  cairo_t* cr = cairo_create(s);
  cairo_set_source_rgb(cr, 1, 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  std::string png;
  cairo_surface_write_to_png_stream(s, appendBytes, &png);
  cairo_surface_destroy(s);
  if (perMetre >= 0) {
    std::string chunk = std::string("\0\0\0\x09pHYs", 8);
    for (int k = 0; k < 2; ++k) {
      for (int shift = 24; shift >= 0; shift -= 8) chunk += static_cast<char>(perMetre >> shift & 0xFF);
    }
    chunk += '\x01';
    chunk += std::string(4, '\0');  // the check sum is not read
    png.insert(33, chunk);
  }
  return png;
}

oUFO* pictureOf(const std::string& png) {
  oUFO* ufo = oNewUFO();
  ufo->picture = mNewHandle(static_cast<int32_t>(png.size()));
  std::memcpy(*ufo->picture, png.data(), png.size());
  return ufo;
}

using Pictures = PaneTest;

TEST_F(Pictures, APictureKeepsItsPixelSizeOnTheScreenAndDoublesAtTwiceTheResolution) {
  struct Case {
    oCoord sixteenPoints;
    int perMetre;
    oZone zone;
  };
  // The axis a quarter of the font size (12 points) above the baseline.
  const Case cases[] = {
      {16, -1, {0, 0, 20, 10, 10 - 3, 10}},
      {32, -1, {0, 0, 40, 20, 20 - 6, 20}},
      {16, 5669, {0, 0, 10, 5, 5 - 3, 5}},
      {16, 0, {0, 0, 20, 10, 10 - 3, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sixteenPoints);
    SCOPED_TRACE(c.perMetre);
    show({eNewUFO(pictureOf(redPNG(20, 10, c.perMetre)), nullptr, 0)});
    oRecordingPort at({0, 0, 400, 100, 0, 0}, c.sixteenPoints);
    RetroSizeExpr(root, &at);
    const oZone& z = row()->get(0)->where;
    EXPECT_EQ(z.right - z.left, c.zone.right);
    EXPECT_EQ(z.bottom - z.top, c.zone.bottom);
    EXPECT_EQ(z.base, c.zone.base);
    EXPECT_EQ(z.math, c.zone.math);
  }
}

TEST_F(Pictures, APictureIsDrawnInItsZoneAndTakesNoClickOfItsOwn) {
  show({word("a"), eNewUFO(pictureOf(redPNG(20, 10)), nullptr, 0)});
  paint();
  eSetWhere(row()->get(1));
  const oZone z = eWhere;
  EXPECT_EQ(pixel(z.left + 10, z.top + 5), 0xFF0000u);
  EXPECT_EQ(pixel(z.right + 2, z.top + 5), 0xFFFFFFu);
  oPoint p = {z.right - 2, z.top + 5};
  esel sel = {};
  row()->get(1)->click(&p, &p, &sel);
  EXPECT_EQ(sel.expr, row()) << "the character's click rule";
  EXPECT_EQ(sel.left, 2);
}

// A picture read from a document may hold only its bitmap (filler, red,
// green, blue a pixel): it measures its pixels and draws them; native data
// that is no PNG does not hide the bitmap.
TEST_F(Pictures, APictureWithoutPNGDataMeasuresAndDrawsItsBitmap) {
  for (const bool native : {false, true}) {
    SCOPED_TRACE(native);
    oUFO* ufo = oNewUFO();
    ufo->width = 3;
    ufo->height = 2;
    ufo->pixels = mNewHandle(4 * 3 * 2);
    const unsigned char bitmap[24] = {0, 255, 0, 0, 0, 0, 0, 255, 0, 255, 0, 0,
                                      0, 0, 0, 255, 0, 255, 0, 0, 0, 0, 0, 255};
    std::memcpy(*ufo->pixels, bitmap, sizeof bitmap);
    if (native) {
      ufo->picture = mNewHandle(4);
      std::memcpy(*ufo->picture, "PICT", 4);
    }
    show({word("a"), eNewUFO(ufo, nullptr, 0)});
    paint();
    eSetWhere(row()->get(1));
    const oZone z = eWhere;
    ASSERT_EQ(z.right - z.left, 3);
    ASSERT_EQ(z.bottom - z.top, 2);
    const uint32_t expected[2][3] = {{0xFF0000, 0x0000FF, 0xFF0000}, {0x0000FF, 0xFF0000, 0x0000FF}};
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) EXPECT_EQ(pixel(z.left + x, z.top + y), expected[y][x]) << x << ", " << y;
  }
}

TEST_F(Pictures, DeletingACopyLeavesTheOriginalsPicture) {
  const std::string png = redPNG(4, 4);
  eUFO* original = eNewUFO(pictureOf(png), nullptr, 0);
  show({original});
  auto* copy = static_cast<eUFO*>(original->dupExpr());
  EXPECT_NE(copy->ufo, original->ufo);
  EXPECT_NE(copy->ufo->picture, original->ufo->picture);
  delete copy;
  ASSERT_EQ(mGetHandleSize(original->ufo->picture), static_cast<int32_t>(png.size()));
  EXPECT_EQ(std::memcmp(*original->ufo->picture, png.data(), png.size()), 0);
  EXPECT_TRUE(original->isUFO());
  EXPECT_FALSE(original->equal(original, 0)) << "pictures never compare equal";
}
}  // namespace
