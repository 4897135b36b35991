// Room for the palette: the active notebook window moves out of the
// palette's way when it is shown and grows back when it is hidden, through
// the window system's frame, which the window then follows.
#include <gtest/gtest.h>

#include <vector>

#include "base/window.h"
#include "dialogs/palette.h"
#include "documentsupport/notebook_fixture.h"
#include "notebook/nbwindow.h"
#include "platform/eventqueue.h"
#include "platform/headless.h"
#include "platform/windowrecord.h"

namespace {
std::vector<int32_t> edges(const oZone& z) { return {z.left, z.top, z.right, z.bottom}; }

// One palette and one window: the window's content zone after the palette
// is shown there, and after it is hidden again.
struct RoomCase {
  const char* name;
  oZone palette;
  oZone window;
  std::vector<int32_t> shown;
  std::vector<int32_t> hidden;
};

void PrintTo(const RoomCase& c, std::ostream* os) { *os << c.name; }

// A palette near the top of the 1024 by 768 screen (its bottom + 23 is
// 103) and one lower down (its top - 14 is 386, its bottom + 23 483).
constexpr oZone kHighPalette = {100, 20, 500, 80, 0, 0};
constexpr oZone kLowPalette = {100, 400, 500, 460, 0, 0};

const RoomCase kRoomCases[] = {
    {"MoreThan23BelowStays", kHighPalette, {150, 104, 600, 500, 0, 0}, {150, 104, 600, 500}, {150, 20, 600, 500}},
    {"Just23BelowStays", kHighPalette, {150, 103, 600, 500, 0, 0}, {150, 103, 600, 500}, {150, 20, 600, 500}},
    {"RightOfItStays", kHighPalette, {500, 50, 900, 400, 0, 0}, {500, 50, 900, 400}, {500, 50, 900, 400}},
    {"OverlappedMovesBelow", kHighPalette, {150, 50, 600, 500, 0, 0}, {150, 103, 600, 500}, {150, 20, 600, 500}},
    {"LessThan23BelowMovesBelow", kHighPalette, {150, 102, 600, 500, 0, 0}, {150, 103, 600, 500}, {150, 20, 600, 500}},
    {"OverlappedLowerDownMovesBelow", kLowPalette, {150, 300, 600, 700, 0, 0}, {150, 483, 600, 700},
     {150, 400, 600, 700}},
    {"ReachingIntoItFromAboveEnds14AboveIt", kLowPalette, {150, 100, 600, 420, 0, 0}, {150, 100, 600, 386},
     {150, 100, 600, 460}},
    {"FarBelowStays", kHighPalette, {150, 600, 600, 700, 0, 0}, {150, 600, 600, 700}, {150, 600, 600, 700}},
};

// The program as it starts; the window system's moves asked for are
// dropped at the end.
class PaletteRoomTest : public BlankTemplateTest {
 protected:
  void TearDown() override {
    oFlushQueuedEvents(kEveryEvent);
    BlankTemplateTest::TearDown();
  }

  // An active notebook window over the content zone, its own palette
  // hidden: the palettes of the cases are zones alone.
  static oWindow* activeWindowAt(const oZone& zone) {
    FileView* view = NewNotebookWindow(nullptr, &zone, true);
    view->notebook->prefs.showPalette = 0;
    auto* window = static_cast<oWindow*>(view->parent);
    window->activate();
    return window;
  }

  static oPlatformWindow* recordOf(oWindow* w) { return static_cast<oPlatformWindow*>(w->internalwin); }

  // The window takes the frame the window system gives it.
  static void follow(oWindow* w) {
    oFlushQueuedEvents(kEveryEvent);
    mFollowWindowFrame(w);
  }
};

class PaletteRoom : public PaletteRoomTest, public testing::WithParamInterface<RoomCase> {};

TEST_P(PaletteRoom, TheWindowMakesRoomAndGrowsBack) {
  const RoomCase& c = GetParam();
  oWindow* window = activeWindowAt(c.window);
  ASSERT_EQ(edges(window->subzone), edges(c.window));
  oZone palette = c.palette;
  MakeRoomForPalette(&palette);
  EXPECT_EQ(edges(palette), edges(c.palette)) << "on the screen already";
  EXPECT_EQ(edges(recordOf(window)->frame), c.shown);
  follow(window);
  EXPECT_EQ(edges(window->subzone), c.shown);
  EXPECT_EQ(window->size.y, c.shown[3] - c.shown[1]) << "the panes follow";
  FillInBehindPalette(&palette);
  EXPECT_EQ(edges(recordOf(window)->frame), c.hidden);
  follow(window);
  EXPECT_EQ(edges(window->subzone), c.hidden);
}

INSTANTIATE_TEST_SUITE_P(Cases, PaletteRoom, testing::ValuesIn(kRoomCases),
                         [](const testing::TestParamInfo<RoomCase>& info) { return info.param.name; });

// The palette is first fitted onto the screen: one hanging over the right
// edge comes back inside it (its frame 3 pixels right of its content), and
// the window makes room for where it lands.
TEST_F(PaletteRoomTest, ThePaletteIsFittedOntoTheScreenFirst) {
  oWindow* window = activeWindowAt({600, 50, 850, 400, 0, 0});
  oZone palette = {900, 20, 1100, 80, 0, 0};
  MakeRoomForPalette(&palette);
  EXPECT_EQ(edges(palette), (std::vector<int32_t>{821, 20, 1021, 80}));
  EXPECT_EQ(edges(recordOf(window)->frame), (std::vector<int32_t>{600, 103, 850, 400}));
}

// A window whose own menu bar (20 pixels) stands above its content keeps
// the bar clear too: the bar begins 23 pixels below the palette, and the
// window grown back begins with its bar at the palette's top.
class BarredBackend final : public oHeadlessBackend {
 public:
  int32_t barAbove(const oPlatformWindow*) override { return 20; }
};

class BarredPaletteRoom : public PaletteRoomTest {
 protected:
  void SetUp() override {
    oSetBackend(&barred);
    PaletteRoomTest::SetUp();
  }
  void TearDown() override {
    PaletteRoomTest::TearDown();
    oInstallHeadlessBackend();
  }

  BarredBackend barred;
};

TEST_F(BarredPaletteRoom, AWindowsOwnMenuBarKeepsClearOfThePalette) {
  oWindow* window = activeWindowAt({150, 110, 600, 500, 0, 0});
  oZone palette = kHighPalette;
  MakeRoomForPalette(&palette);
  EXPECT_EQ(edges(recordOf(window)->frame), (std::vector<int32_t>{150, 123, 600, 500}));
  follow(window);
  FillInBehindPalette(&palette);
  EXPECT_EQ(edges(recordOf(window)->frame), (std::vector<int32_t>{150, 40, 600, 500}));
}

// No palette shown (its zone empty), or no notebook window, or no active
// window: nothing moves and nothing fails.
TEST_F(PaletteRoomTest, WithoutAPaletteOrAWindowNothingMoves) {
  oZone palette = kHighPalette;
  MakeRoomForPalette(&palette);
  FillInBehindPalette(&palette);
  EXPECT_EQ(edges(palette), edges(kHighPalette));
  oZone none = {};
  const oZone zone = {150, 50, 600, 500, 0, 0};
  oWindow* window = activeWindowAt(zone);
  MakeRoomForPalette(&none);
  EXPECT_EQ(edges(none), (std::vector<int32_t>{0, 0, 0, 0}));
  EXPECT_EQ(edges(recordOf(window)->frame), edges(zone));
  oEventRecord event;
  EXPECT_FALSE(oFindQueuedEvent(kEveryEvent, false, &event)) << "no move asked of the window system";
}
}  // namespace
