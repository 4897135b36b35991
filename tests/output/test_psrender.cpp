// What Ghostscript draws of the PostScript port's documents: each drawing
// lies where a headless native paint of the same calls puts its ink, to a
// pixel at 72 dots per inch.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/pixmap.h"
#include "output/psdocument.h"
#include "platform/fonts.h"
#include "support/ghostscript.h"
#include "support/ink.h"
#include "support/tempfolder.h"

namespace {
constexpr oZone kPage = {0, 0, 120, 80, 0, 0};
const oColor kRed = {255, 0, 0, 255}, kGreen = {0, 200, 0, 255};

using Scene = std::function<void(oGraphPort*)>;

std::string textOf(const Lines& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\n";
  return text;
}

// The ink of the scene as Ghostscript draws the port's EPS.
Ink postScriptInk(const Scene& scene, const TempHome& home) {
  Made m;
  m.bounds = kPage;
  m.upsidedown = 1;
  const std::string path = home.at("scene.eps");
  WriteFile(path, textOf(document(m, [&](oPostScriptPort* port) { scene(port); })));
  std::string messages;
  const RenderedPage page = RenderPostScript(path, false, &messages);
  EXPECT_EQ(page.width, kPage.right) << messages;
  EXPECT_EQ(page.height, kPage.bottom) << messages;
  return InkOfPage(page);
}

// The ink of the scene painted on a headless pixel map.
Ink nativeInk(const Scene& scene) {
  oZone zone = kPage;
  const std::unique_ptr<oPixMap> map(oNewPixMap(&zone, 16, occXRGB));
  map->paintZone(&zone, &oWhite);
  scene(map.get());
  oSurface* surface = mSetupBitmap(map.get());
  const Ink ink = inkOf(surface);
  mReleaseBitmap(map.get());
  return ink;
}

std::string boxText(const Ink& ink) {
  return std::to_string(ink.left) + "," + std::to_string(ink.top) + "," + std::to_string(ink.right) + "," +
         std::to_string(ink.bottom);
}

class Rendering : public PostScriptPort {
 protected:
  TempHome home;
};

TEST_F(Rendering, GhostscriptDrawsEachShapeWhereTheScreenPaintsIt) {
  const int times = font(kTimesFamily, 12), symbol = font(kSymbolFamily, 24);
  oZone square = {0, 0, 8, 8, 0, 0};
  const std::unique_ptr<oPixMap> green(oNewPixMap(&square, 16, occXRGB));
  green->paintZone(&square, &kGreen);
  const struct {
    const char* what;
    Scene scene;
  } cases[] = {
      {"a red zone",
       [](oGraphPort* p) {
         const oZone z = {10, 10, 40, 30, 0, 0};
         p->paintZone(&z, &kRed);
       }},
      {"an 8 by 8 green image", [&](oGraphPort* p) { p->restorePix(20, 30, green.get()); }},
      {"Times text", [&](oGraphPort* p) { p->drawString("Times", times, 10, 40); }},
      {"Symbol pi", [&](oGraphPort* p) { p->drawString("p", symbol, 20, 50); }},
      {"an integral sign",
       [](oGraphPort* p) {
         const oZone z = {40, 10, 60, 70, 0, 0};
         p->integralSign(&z, 30, 1, 0, 4, 0);
       }},
      {"four horns",
       [](oGraphPort* p) {
         for (int q = 1; q <= 4; ++q) {
           const oZone z = {10 + 20 * q, 10, 25 + 20 * q, 40, 0, 0};
           p->paintHorn(&z, 3, q, 0);
         }
       }},
      {"a frame",
       [](oGraphPort* p) {
         const oZone z = {10, 10, 60, 40, 0, 0};
         p->frameZone(&z, 2, &oBlack, oSolid, 1);
       }},
  };
  for (const auto& c : cases) {
    const Ink native = nativeInk(c.scene), drawn = postScriptInk(c.scene, home);
    ASSERT_GE(native.right, 0) << c.what << ": the screen paints something";
    EXPECT_NEAR(drawn.left, native.left, 1) << c.what << " " << boxText(drawn) << " screen " << boxText(native);
    EXPECT_NEAR(drawn.top, native.top, 1) << c.what << " " << boxText(drawn) << " screen " << boxText(native);
    EXPECT_NEAR(drawn.right, native.right, 1) << c.what << " " << boxText(drawn) << " screen " << boxText(native);
    EXPECT_NEAR(drawn.bottom, native.bottom, 1) << c.what << " " << boxText(drawn) << " screen " << boxText(native);
  }
}
// The ring of a contour integral spans the sign's zone and its arrow
// reaches a sixth of the spacing across it; the screen insets its ring by
// an eighth of the spacing, so only the heights and the left edge agree.
TEST_F(Rendering, TheRingAndArrowOfAContourIntegralSpanTheSign) {
  const Scene scene = [](oGraphPort* p) {
    const oZone z = {40, 10, 60, 70, 0, 0};
    p->integralSign(&z, 30, 1, 3, 4, 0);
  };
  const Ink native = nativeInk(scene), drawn = postScriptInk(scene, home);
  EXPECT_NEAR(drawn.left, native.left, 1) << boxText(drawn) << " screen " << boxText(native);
  EXPECT_NEAR(drawn.top, native.top, 1) << boxText(drawn) << " screen " << boxText(native);
  EXPECT_NEAR(drawn.bottom, native.bottom, 1) << boxText(drawn) << " screen " << boxText(native);
  EXPECT_NEAR(drawn.right, 60 + 30 / 6, 1) << "the arrow's arms beyond the ring's right side";
}

// A page turned by a quarter turn either way has its box turned with it:
// the whole port painted fills the whole rendered page.
TEST_F(Rendering, ATurnedPageFillsItsTurnedBox) {
  const struct {
    int32_t angle;
    int width, height;
  } cases[] = {{0, 120, 80}, {9000, 80, 120}, {27000, 80, 120}, {-9000, 80, 120}};
  for (const auto& c : cases) {
    Made m;
    m.bounds = kPage;
    m.angle = c.angle;
    const std::string path = home.at("turned.eps");
    WriteFile(path, textOf(document(m, [](oPostScriptPort* port) { port->paintZone(&kPage, &oBlack); })));
    std::string messages;
    const RenderedPage page = RenderPostScript(path, false, &messages);
    EXPECT_EQ(page.width, c.width) << c.angle << " " << messages;
    EXPECT_EQ(page.height, c.height) << c.angle;
    const Ink ink = InkOfPage(page);
    EXPECT_EQ(boxText(ink), "0,0," + std::to_string(c.width - 1) + "," + std::to_string(c.height - 1)) << c.angle;
  }
}
}  // namespace
