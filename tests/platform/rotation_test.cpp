// Quarter and half turns: the arithmetic, the turned port's forwarding,
// turned pixel maps, and turned text and integral signs inking where the
// upright ink lands turned.
#include "base/rotation.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/fonttable.h"
#include "base/nativeport.h"
#include "base/pixmap.h"
#include "platform/recordport.h"
#include "support/ink.h"
#include "support/runtime.h"

namespace {
class Rotation : public ModelTest {};

TEST_F(Rotation, AddedRotationsStayWithinAHalfTurnEachWay) {
  // Angles are in hundredths of a degree, and sums are brought into the range above -18000 up to
  // 18000. So 18000 + 9000 = 27000 becomes -9000, and a half turn is always written 18000, even
  // when it comes in as -18000.
  const struct {
    int a, b, sum;
  } cases[] = {{9000, 9000, 18000}, {18000, 9000, -9000}, {-9000, -9000, 18000}, {0, -18000, 18000}};
  for (const auto& c : cases) EXPECT_EQ(AddRotations(c.a, c.b), c.sum) << c.a << " + " << c.b;
}

TEST_F(Rotation, PointsTurnByQuarterAndHalfTurnsOnly) {
  const struct {
    // A quarter turn of 9000 takes (x, y) to (y, -x), which is counterclockwise as y grows
    // downward. An angle in between, such as 4500, leaves the point alone.
    int rotation;
    int32_t x, y;
  } cases[] = {{9000, 20, -10}, {-9000, -20, 10}, {18000, -10, -20}, {-18000, -10, -20}, {4500, 10, 20}, {0, 10, 20}};
  for (const auto& c : cases) {
    int32_t x = 10, y = 20;
    oRotateCoords(c.rotation, &x, &y);
    EXPECT_EQ(x, c.x) << c.rotation;
    EXPECT_EQ(y, c.y) << c.rotation;
  }
}

TEST_F(Rotation, ZonesTurnWithOrderedEdgesAndKeepMathAndBase) {
  oZone zone = {0, 0, 10, 20, 7, 9};
  // The corner (10, 20) goes to (20, -10), above the corner at 0, 0, so top and bottom must change
  // places to keep top below bottom in value. The math and base values are carried over unturned.
  oRotateZone(9000, &zone);
  EXPECT_EQ(zone.left, 0);
  EXPECT_EQ(zone.top, -10);
  EXPECT_EQ(zone.right, 20);
  EXPECT_EQ(zone.bottom, 0);
  EXPECT_EQ(zone.math, 7);
  EXPECT_EQ(zone.base, 9);
}

class RotatedPort : public ModelTest {
 protected:
  oRecordingPort normal{{0, 0, 100, 50, 0, 0}, 16};
  // Drawing on turned arrives in normal as recorded calls. It holds a pointer to normal and is
  // therefore declared after it, so that it is destroyed first.
  std::unique_ptr<oGraphPort> turned{oNewRotatePort(&normal, 9000)};
};

TEST_F(RotatedPort, ItsZoneIsTheGivenPortsTurnedBack) {
  // The turn is undone here, taking (x, y) to (-y, x): the corner (100, 50) of the given port
  // becomes (-50, 100), and width and height change places.
  EXPECT_EQ(turned->portzone.left, -50);
  EXPECT_EQ(turned->portzone.top, 0);
  EXPECT_EQ(turned->portzone.right, 0);
  EXPECT_EQ(turned->portzone.bottom, 100);
  EXPECT_EQ(turned->size.x, 50);
  EXPECT_EQ(turned->size.y, 100);
}

TEST_F(RotatedPort, AThickPenCoversTheTurnedPlace) {
  turned->startDeluxeLine(3, &oBlack, oSolid, 0);
  turned->moveTo(10, 20);
  turned->line(10, 20);
  turned->endLine();
  // The pen reaches 3 to the right of x 10, and after the turn that side points up. The start (20,
  // -10) therefore moves up by 3 to -13, while the line's own 20,-10 is passed on without a shift.
  const std::vector<std::string> expected = {"startDeluxeLine 3 color 0,0,0,255 style 0 mode 0", "moveTo 20,-13",
                                             "line 20,-10", "endLine"};
  EXPECT_EQ(normal.calls, expected);
}

TEST_F(RotatedPort, HornsMoveOneQuadrantCounterclockwiseAndSwapTheirThickDirection) {
  const oZone zone = {0, 0, 10, 20, 0, 0};
  turned->paintHorn(&zone, 2, 1, 0);
  turned->paintHorn(&zone, 2, 1, 1);
  const std::vector<std::string> expected = {"paintHorn 0,-10,20,0 thickness 2 quadrant 4 sideways 1",
                                             "paintHorn 0,-10,20,0 thickness 2 quadrant 2 sideways 0"};
  EXPECT_EQ(normal.calls, expected);
}

TEST_F(RotatedPort, StringsAndSignsPassTheirRotationsOn) {
  const oZone zone = {0, 0, 10, 20, 0, 0};
  // The sign brings its own 9000, which adds to the port's 9000 to make the 18000 expected below.
  // The string has no rotation of its own and gets just the port's.
  turned->integralSign(&zone, 4, 1, 0, 2, 9000);
  turned->drawDeluxeString("x", 0, 10, 20, &oBlack, 1);
  ASSERT_EQ(normal.calls.size(), 2u);
  EXPECT_NE(normal.calls[0].find("0,-10,20,0"), std::string::npos) << normal.calls[0];
  EXPECT_NE(normal.calls[0].find("rotation 18000"), std::string::npos) << normal.calls[0];
  EXPECT_NE(normal.calls[1].find("at 20,-10"), std::string::npos) << normal.calls[1];
  EXPECT_NE(normal.calls[1].find("rotation 9000"), std::string::npos) << normal.calls[1];
}

TEST_F(Rotation, APixelMapTurnedAQuarterTakesTheTopRightPixelToTheTopLeft) {
  oZone zone = {0, 0, 3, 2, 0, 0};
  std::unique_ptr<oPixMap> map(oNewPixMap(&zone, 16, occMono));
  // The pixels are summed further down, so the map has to start blank.
  map->eraseZone(&zone);
  map->setPixel(2, 0, 1);
  std::unique_ptr<oPixMap> out(oRotatePixMap(map.get(), 9000));
  EXPECT_EQ(out->size.x, 2);
  EXPECT_EQ(out->size.y, 3);
  int dark = 0;
  // Runs over the turned map's own zone, which need not start at 0, 0. A sum of 1 means that one
  // pixel is dark and none was doubled.
  for (int y = out->portzone.top; y < out->portzone.bottom; ++y)
    for (int x = out->portzone.left; x < out->portzone.right; ++x) dark += out->getPixel(x, y);
  EXPECT_EQ(dark, 1);
  EXPECT_EQ(out->getPixel(out->portzone.left, out->portzone.top), 1);
}

// A function of its own, because the commas in the zone's braces would split the argument of the
// EXPECT_DEATH macro. Unlike oRotateCoords, which ignores 4500, turning a map by it fails an
// assertion.
void turnAnEighth() {
  oZone zone = {0, 0, 3, 2, 0, 0};
  oRotatePixMap(oNewPixMap(&zone, 16, occMono), 4500);
}

TEST(RotationDeathTest, APixelMapTurnsByQuarterAndHalfTurnsOnly) { EXPECT_DEATH(turnAnEighth(), "failed assertion"); }

// Turned drawing on a colour map: the ink of each turn against the
// upright ink turned about the drawing point.
class TurnedInk : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    oZone zone = {0, 0, 200, 200, 0, 0};
    map.reset(oNewPixMap(&zone, 16, occXRGB));
  }
  Ink draw(const std::function<void(oPixMap*)>& drawing) {
    // The one map serves all drawings of a test, so earlier ink must go before the next is
    // measured.
    map->eraseZone(&map->portzone);
    drawing(map.get());
    return inkOf(static_cast<oSurface*>(map->internalport));
  }
  // The upright ink turned about (cx, cy), as pixel cells.
  static Ink turnedAbout(const Ink& ink, int rotation, int cx, int cy) {
    // Ink names its last inked pixel, while a zone's right and bottom lie one past it; hence 1 is
    // added before the turn and taken off after it. Pixel (5, 0) becomes the cell 5 to 6, whose
    // quarter turn spans y -6 to -5, so the pixel lands on y -6. Turning the bare point would give
    // -5.
    oZone cells = {ink.left - cx, ink.top - cy, ink.right + 1 - cx, ink.bottom + 1 - cy, 0, 0};
    oRotateZone(rotation, &cells);
    return {cells.left + cx, cells.top + cy, cells.right - 1 + cx, cells.bottom - 1 + cy};
  }
  std::unique_ptr<oPixMap> map;
};

void expectInk(const Ink& got, const Ink& want, int rotation) {
  EXPECT_NEAR(got.left, want.left, 1) << rotation;
  EXPECT_NEAR(got.top, want.top, 1) << rotation;
  EXPECT_NEAR(got.right, want.right, 1) << rotation;
  EXPECT_NEAR(got.bottom, want.bottom, 1) << rotation;
}

TEST_F(TurnedInk, TurnedStringsInkTheUprightInkTurned) {
  const int fontix = oGetDefaultFont('t');
  const Ink upright = draw([&](oPixMap* m) { m->drawDeluxeString("Ly", fontix, 100, 100, &oBlack, 1); });
  // Makes sure something was inked, so that two empty drawings cannot pass as a match.
  ASSERT_GE(upright.right, upright.left);
  for (int rotation : {9000, -9000, 18000}) {
    const Ink turned = draw([&](oPixMap* m) { m->drawRotatedString("Ly", fontix, 100, 100, &oBlack, 1, rotation); });
    expectInk(turned, turnedAbout(upright, rotation, 100, 100), rotation);
  }
}

TEST_F(TurnedInk, TurnedIntegralSignsInkTheUprightSignTurnedInTheirZone) {
  const oZone upright = {60, 40, 80, 100, 0, 0};
  const Ink ink = draw([&](oPixMap* m) { m->integralSign(&upright, 0, 1, 0, 3, 0); });
  ASSERT_GE(ink.right, ink.left);
  // The same sign lying in a 60 x 20 zone at the same corner: an upright
  // pixel (x, y) of the 20-wide zone lands on (y, 19 - x).
  const oZone sideways = {60, 40, 120, 60, 0, 0};
  const Ink turned = draw([&](oPixMap* m) { m->integralSign(&sideways, 0, 1, 0, 3, 9000); });
  // The x direction is reversed, so the upright right edge gives the new top and the left edge the
  // new bottom. Ink in column 70, 10 into the zone, lands on row 40 + 19 - 10 = 49.
  const Ink want = {60 + ink.top - 40, 40 + 19 - (ink.right - 60), 60 + ink.bottom - 40, 40 + 19 - (ink.left - 60)};
  expectInk(turned, want, 9000);
}
}  // namespace
