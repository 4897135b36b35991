// The graphics set-up: rectangles of 16-bit edges, the current port, the
// background and highlight colours, the screen's grey levels and the pen
// patterns of styled lines.
#include <gtest/gtest.h>

#include "base/nativeport.h"
#include "platform/desktop.h"
#include "platform/patterns.h"
#include "platform/rects.h"
#include "support/runtime.h"

namespace {
using Graphics = ModelTest;

// Both types hold four edges in different orders: a zone runs left, top, right, bottom, a Rect
// top, left, bottom, right, so 1, 2, 3, 4 comes out as 2, 1, 4, 3. The zone's last two numbers, 7
// and 8 in that case, leave no trace. The expected edges fit taking the low 16 bits unsigned and
// capping them at 32767: 40000 is capped, 65536 wraps to 0, and -5 becomes 65531 and is capped
// too.
TEST_F(Graphics, ZonesBecomeRectanglesOfSixteenBitEdges) {
  const struct {
    oZone zone;
    Rect rect;
  } cases[] = {
      {{-5, 10, 40000, 20, 0, 0}, {10, 32767, 20, 32767}},
      {{0, 0, 65536, 10, 0, 0}, {0, 0, 10, 0}},
      {{1, 2, 3, 4, 7, 8}, {2, 1, 4, 3}},
      {{32767, 32768, -1, 65535, 0, 0}, {32767, 32767, 32767, 32767}},
  };
  for (const auto& c : cases) {
    const Rect* r = mZoneToRect(&c.zone);
    EXPECT_EQ(r->top, c.rect.top) << c.zone.left;
    EXPECT_EQ(r->left, c.rect.left) << c.zone.left;
    EXPECT_EQ(r->bottom, c.rect.bottom) << c.zone.left;
    EXPECT_EQ(r->right, c.rect.right) << c.zone.left;
  }
}

// This is no inverse of mZoneToRect for negative edges: -3 survives on the way to a zone, whereas
// a zone's negative edge comes back as 32767.
TEST_F(Graphics, RectanglesBecomeZonesSignExtended) {
  const Rect r = {-3, -40, 5, 32767};
  const oZone* z = mRectToZone(&r);
  EXPECT_EQ(z->top, -3);
  EXPECT_EQ(z->left, -40);
  EXPECT_EQ(z->bottom, 5);
  EXPECT_EQ(z->right, 32767);
}

TEST_F(Graphics, PrintingRectanglesRoundHalfwayToEven) {
  const PMRect r = {2.5, 3.5, -2.5, 1.4};
  const oZone* z = mPMRectToZone(&r);
  EXPECT_EQ(z->top, 2);
  EXPECT_EQ(z->left, 4);
  EXPECT_EQ(z->bottom, -2);
  EXPECT_EQ(z->right, 1);
}

// A native port that counts how often it is made current and released.
class CountingPort : public oNativePort {
 public:
  // The overrides pass each call on to oNativePort after counting it, so the port still switches
  // as an ordinary one does and the counts stay a pure observation.
  int sets = 0, unsets = 0;
  void setPort() override {
    ++sets;
    oNativePort::setPort();
  }
  void unsetPort() override {
    ++unsets;
    oNativePort::unsetPort();
  }
};

// Two records are kept apart here: oCurrentPort(), the port the program chose, and oPlatformPort,
// the surface the platform draws on. Setting the same port again may be skipped just as long as
// both still agree.
TEST_F(Graphics, MakingTheCurrentPortCurrentAgainCallsNothing) {
  char surface;
  CountingPort port;
  // The char merely lends a distinct address to compare with oPlatformPort; nothing is drawn on
  // it.
  port.internalport = &surface;
  mSetThePort(&port);
  mSetThePort(&port);
  EXPECT_EQ(port.sets, 1);
  EXPECT_EQ(port.unsets, 0);
  mSetAnyPort();
  EXPECT_EQ(oPlatformPort, &surface) << "the current port serves for measuring";
  oMeasurePort measuring;
  // Calling setPort directly moves the platform's port without going through mSetThePort. The next
  // mSetThePort(&port) must notice this and do a full release and set, or drawing would go on in
  // the measuring port.
  measuring.setPort();
  EXPECT_EQ(oPlatformPort, &mMiscGrafPort);
  mSetThePort(&port);
  EXPECT_EQ(port.unsets, 1) << "the platform moved to the measuring port: the port is set again";
  EXPECT_EQ(port.sets, 2);
  EXPECT_EQ(oCurrentPort(), &port);
  // The reset releases the port a second time and leaves no current port, so nothing refers to the
  // local port once the test returns.
  mResetThePort();
  EXPECT_EQ(oCurrentPort(), nullptr);
  EXPECT_EQ(port.unsets, 2);
}

// The first two backgrounds both have full blue yet need opposite highlights, black on 150, 60,
// 255 and white on 100, 100, 255, so the choice can't hang on blue alone. A white background gets
// the system's highlight instead of plain black.
TEST_F(Graphics, TheHighlightStaysVisibleOnTheBackground) {
  const struct {
    oColor back;
    oColor hilite;
  } cases[] = {
      {{150, 60, 255, 255}, {0, 0, 0, 255}},
      {{100, 100, 255, 255}, {255, 255, 255, 255}},
      {{255, 255, 255, 255}, kSystemHilite},
      {{0, 0, 0, 255}, {255, 255, 255, 255}},
  };
  for (const auto& c : cases) {
    mSetBack(&c.back);
    EXPECT_EQ(mHiliteColor.red, c.hilite.red) << int(c.back.red) << "," << int(c.back.green);
    EXPECT_EQ(mHiliteColor.green, c.hilite.green);
    EXPECT_EQ(mHiliteColor.blue, c.hilite.blue);
    EXPECT_EQ(mBackColor.blue, c.back.blue);
  }
}

// The levels follow no single formula, so a change to one depth has to be checked against its own
// row of the table. The last two checks tie the test screen, 32 bits deep, to the table's last
// row.
TEST_F(Graphics, GreyLevelsFollowTheScreensDepth) {
  const struct {
    int32_t depth, grays;
  } cases[] = {{1, 2}, {2, 3}, {4, 5}, {8, 12}, {16, 32}, {32, 255}};
  for (const auto& c : cases) EXPECT_EQ(oScreenGraysOfDepth(c.depth), c.grays) << c.depth;
  EXPECT_EQ(oScreenDepth, 32);
  EXPECT_EQ(oScreenGrays, 255);
}

// A pattern is eight rows of eight bits. 0x0F in every row puts the gaps along x, which breaks up
// a horizontal line; four empty rows and four full ones break up a vertical line. A tie counts as
// horizontal: 10 by 10 takes hordash and 9 by 10 takes verdash. Shade 2 overrides the style with
// white, and shade 1 turns a solid line grey but leaves a dashed one its dashes.
TEST_F(Graphics, StyledLinesTakeThePatternOfTheirDirection) {
  const oPattern hordash = {0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F};
  const oPattern verdash = {0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF};
  const oPattern verdot = {0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF};
  const struct {
    oLineStyle style;
    int mono;
    int32_t dx, dy;
    oPattern pattern;
  } cases[] = {
      {oDashed, 0, 10, 10, hordash}, {oDashed, 0, 9, 10, verdash}, {oDashed, 1, -9, 10, verdash},
      {oDotted, 0, 0, 1, verdot},    {oDashed, 2, 9, 10, mWhitePat}, {oSolid, 1, 9, 10, mGrayPat},
      {oSolid, 0, 0, 0, mBlackPat},
  };
  for (const auto& c : cases)
    EXPECT_EQ(mLinePattern(c.style, c.mono, c.dx, c.dy), c.pattern) << c.style << " " << c.dx << "," << c.dy;
}
// A monochrome port fills black through the grey of the colour's level
// and draws lines black through the pattern of their style and shade; a
// colour port keeps the colour, solid or through the style's pattern.
TEST_F(Graphics, MonochromePortsFillAndDrawBlackThroughPatterns) {
  // For greys the table fits level * 5 / 256 as a step from black to white: 127 gives 635 / 256 =
  // 2, the middle grey, and 191 gives 955 / 256 = 3, the light one. Colours aren't weighed by
  // channel alike, as full blue ends up black while half red reaches dark grey.
  const struct {
    oColor color;
    oPattern fill;
  } fills[] = {
      {{0, 0, 0, 255}, mBlackPat},       {{255, 255, 255, 255}, mWhitePat},  // 1275 / 256 = 4
      {{128, 0, 0, 255}, mDkGrayPat},    {{0, 0, 255, 255}, mBlackPat},
      {{127, 127, 127, 255}, mGrayPat},  {{191, 191, 191, 255}, mLtGrayPat},
  };
  for (const auto& f : fills) {
    const oPenStyle mono = fillStyle(true, f.color);
    EXPECT_EQ(*mono.pattern, f.fill) << int(f.color.red) << "," << int(f.color.blue);
    // Channels run from 0 to 255, so their sum is zero just when all three are.
    EXPECT_EQ(mono.color.red + mono.color.green + mono.color.blue, 0) << "black";
    const oPenStyle colour = fillStyle(false, f.color);
    EXPECT_EQ(colour.pattern, nullptr);
    EXPECT_EQ(colour.color.red, f.color.red);
  }
  const oPattern hordot = {0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55};
  const struct {
    oColor color;
    oLineStyle style;
    int shade;
    oPattern pattern;
  } lines[] = {
      {{255, 255, 255, 255}, oSolid, 2, mWhitePat}, {{128, 128, 128, 255}, oSolid, 1, mGrayPat},
      {{128, 128, 128, 255}, oDotted, 1, hordot},   {{100, 100, 100, 255}, oSolid, 1, mGrayPat},
      {{50, 50, 50, 255}, oSolid, 0, mBlackPat},    {{255, 255, 255, 255}, oDotted, 2, mWhitePat},
      {{255, 255, 0, 255}, oSolid, 2, mWhitePat},
  };
  // The shades run from 0 for dark to 2 for light. The line goes 10 across and 0 down, so a dotted
  // one takes the horizontal pattern, except at shade 2, where white wins over the dots.
  for (const auto& l : lines) {
    EXPECT_EQ(mMonoLineColor(l.color), l.shade) << int(l.color.red);
    const oPenStyle mono = SetDrawStyle(true, l.color, l.style, 10, 0);
    EXPECT_EQ(*mono.pattern, l.pattern) << int(l.color.red) << " style " << l.style;
    EXPECT_EQ(mono.color.red + mono.color.green + mono.color.blue, 0) << "black";
  }
  EXPECT_EQ(SetDrawStyle(false, oGray, oSolid, 10, 0).pattern, nullptr);
  EXPECT_EQ(*SetDrawStyle(false, oGray, oDotted, 10, 0).pattern, hordot) << "the black dotted pattern";
  EXPECT_EQ(SetDrawStyle(false, oGray, oDotted, 10, 0).color.red, 127);
}
}  // namespace
