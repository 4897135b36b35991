// The palette window as the program shows it: made for the new notebook,
// chosen and hidden with menu 139 and its close box, its buttons' faces,
// clicks and popups on the pane, the popups of names, and the help box.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/backend.h"
#include "base/breath.h"
#include "base/events.h"
#include "base/menus.h"
#include "base/window.h"
#include "dialogs/namepalette.h"
#include "dialogs/paldesigns.h"
#include "dialogs/palette.h"
#include "dialogs/palettefaces.h"
#include "dialogs/palettegrid.h"
#include "documentsupport/notebook_fixture.h"
#include "expr/obj.h"
#include "expr/selection.h"
#include "expr/theory.h"
#include "notebook/nbwindow.h"
#include "notebook/notebook.h"
#include "platform/eventqueue.h"
#include "platform/surface.h"
#include "shell/events.h"
#include "support/ink.h"
#include "support/trees.h"
#include "support/watchingbackend.h"

namespace {
std::vector<int32_t> edges(const oZone& z) { return {z.left, z.top, z.right, z.bottom}; }

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};
void PrintTo(const Rgb& c, std::ostream* os) { *os << c.r << "," << c.g << "," << c.b; }

// The program as it starts in a fresh home with the blank template, its
// first notebook showing the main palette, as every new notebook does.
// The mouse is played at the program's waits.
class Palette : public BlankTemplateTest {
 protected:
  void SetUp() override {
    oSetBackend(&watching);
    BlankTemplateTest::SetUp();
    kInitFonts();
    ReadPrefs();
    view = newNotebook();
  }
  void TearDown() override {
    watching.onDelay = nullptr;
    oMouse().down = false;
    oFlushQueuedEvents(kEveryEvent);
    BlankTemplateTest::TearDown();
    oInstallHeadlessBackend();
  }

  static bool checked(int32_t item) { return oMenuItemOf(139 << 8 | item)->checked; }
  static oSurface* store() { return oGetBackend().windowStore(oGetBackend().platformWindowOf(ThePaletteWin)); }
  // A pixel of the pane as the window shows it.
  static Rgb pixel(int32_t x, int32_t y) {
    const oSurfacePixels px = oGetSurfacePixels(store());
    const uint8_t* p = px.data + y * px.stride + 4 * x;
    return {p[2], p[1], p[0]};
  }
  static void repaintPalette() {
    ThePalettePane->invalidate(nullptr);
    ThePalettePane->repaint();
  }
  // The screen point of a point of the pane.
  static oPoint onScreen(oPoint p) { return {ThePaletteWin->subzone.left + p.x, ThePaletteWin->subzone.top + p.y}; }
  // The middle of a cell of the working design.
  static oPoint cell(int32_t row, int32_t col, int32_t dx = 12, int32_t dy = 4) {
    return {col * ButtonXSpacing + dx, row * ButtonYSpacing + dy};
  }
  // Presses at the point, then moves through the points, releasing at the
  // last; one step each time the program waits.
  void press(oPoint at, std::vector<oPoint> moves) {
    oMouse().down = true;
    oMoveMouse(onScreen(at));
    size_t next = 0;
    watching.onDelay = [this, moves, next]() mutable {
      if (next >= moves.size()) return;
      oMoveMouse(onScreen(moves[next]));
      if (++next == moves.size()) {
        oMouse().down = false;
        oQueueEvent(oStampedEvent(kMouseUp, 0, nullptr));
      }
    };
    ThePalettePane->click(&at);
    watching.onDelay = nullptr;
  }
  // A click released where it was pressed.
  void click(oPoint at) { press(at, {at}); }
  static std::string line() { return PrintTree(lastProp(view->notebook)); }
  // The notebook's main theory holds these props alone.
  static void onlyProps(const std::string& props) {
    DeleteObj(MainTheory, FirstProp(MainTheory), (*MainTheory)->count);
    AddProps(MainTheory, props);
  }

  WatchingBackend watching;
  static inline FileView* view = nullptr;
};

TEST_F(Palette, TheMainPaletteStandsAtTheTopLeftAboveTheNotebook) {
  ASSERT_NE(ThePalettePane, nullptr);
  EXPECT_EQ(CurrentPalNum, 1);
  EXPECT_TRUE(checked(1));
  EXPECT_FALSE(checked(2));
  EXPECT_EQ(ThePaletteZone.right - ThePaletteZone.left, 504);
  EXPECT_EQ(ThePaletteZone.bottom - ThePaletteZone.top, 112);
  EXPECT_TRUE(ThePaletteWin->flags & kPaletteWindow);
  auto* window = static_cast<oWindow*>(view->parent);
  oFlushQueuedEvents(kEveryEvent);
  mFollowWindowFrame(window);
  oZone notebook;
  window->getLocation(&notebook);
  EXPECT_GE(notebook.top, ThePaletteZone.bottom + 23);
}

// Never placed, the palette begins at the top left of the screen (its
// frame's 2 pixels right of the edge), below the menu-bar window (24
// pixels tall); shown again after it was hidden, it comes back there.
TEST_F(Palette, ItBeginsBelowTheMenuBarWindowAlsoAfterItWasHidden) {
  EXPECT_EQ(ThePaletteZone.left, 2);
  EXPECT_EQ(ThePaletteZone.top, 24);
  SetActivePalette(1);
  ASSERT_EQ(ThePalettePane, nullptr);
  SetActivePalette(1);
  ASSERT_NE(ThePalettePane, nullptr);
  EXPECT_EQ(ThePaletteZone.left, 2);
  EXPECT_EQ(ThePaletteZone.top, 24);
}

// Keys go to the notebook: the palette is never the window brought forward
// next nor the one in front, and going leaves the notebook in front.
TEST_F(Palette, ThePaletteNeverTakesTheActivation) {
  auto* window = static_cast<oWindow*>(view->parent);
  EXPECT_NE(mNextActiveWindow, ThePaletteWin);
  EXPECT_NE(mFrontmostWindow, ThePaletteWin);
  EXPECT_EQ(oActiveWindow, window);
  mFrontmostWindow = window;
  SetActivePalette(1);
  ASSERT_EQ(ThePalettePane, nullptr);
  EXPECT_EQ(mFrontmostWindow, window);
  EXPECT_EQ(oActiveWindow, window);
}

// The window system activating a palette (made after the notebook, as one
// remade with the other design is) activates the notebook behind it.
TEST_F(Palette, APaletteActivatedHandsTheActivationToTheNotebookBehindIt) {
  auto* window = static_cast<oWindow*>(view->parent);
  SetActivePalette(2);
  ASSERT_NE(ThePaletteWin, nullptr);
  window->deactivate();
  mFrontmostWindow = nullptr;
  WindowActivate(ThePaletteWin);
  EXPECT_EQ(oActiveWindow, window);
  EXPECT_EQ(mFrontmostWindow, window);
}

// Zoomed out to the whole screen and back in, the notebook window ends 23
// pixels below the palette's bottom, not under it.
TEST_F(Palette, AZoomedWindowEndsClearOfThePalette) {
  auto* window = static_cast<oWindow*>(view->parent);
  oPlatformWindow* record = oGetBackend().platformWindowOf(window);
  for (const int16_t part : {kInZoomOut, kInZoomIn}) {
    oFlushQueuedEvents(kEveryEvent);
    window->standardState = {};
    window->userState = {10, 0, 400, 300, 0, 0};
    mMaximizeWindow(record, part);
    EXPECT_EQ(oGetBackend().windowFrame(record).top, ThePaletteZone.bottom + 23) << part;
  }
}

TEST_F(Palette, Menu139ChoosesThePaletteAndChoosingTheShownOneHidesIt) {
  SetActivePalette(2);
  ASSERT_NE(ThePalettePane, nullptr);
  EXPECT_EQ(ThePaletteZone.right - ThePaletteZone.left, 504);
  EXPECT_EQ(ThePaletteZone.bottom - ThePaletteZone.top, 64);
  EXPECT_FALSE(checked(1));
  EXPECT_TRUE(checked(2));
  EXPECT_EQ(ThePrefs->showPalette, 2);
  SetActivePalette(2);
  EXPECT_EQ(ThePalettePane, nullptr);
  EXPECT_EQ(ThePrefs->showPalette, 0);
  EXPECT_FALSE(checked(1));
  EXPECT_FALSE(checked(2));
  EXPECT_EQ(edges(ThePaletteZone), (std::vector<int32_t>{0, 0, 0, 0}));
  SetActivePalette(1);
  ASSERT_NE(ThePalettePane, nullptr);
  EXPECT_EQ(ThePaletteZone.bottom - ThePaletteZone.top, 112);
}

TEST_F(Palette, TheCloseBoxHidesItInTheNotebookAndKeepsItsPlace) {
  const oZone was = ThePaletteZone;
  view->notebook->changed = 0;
  ThePaletteWin->close();
  EXPECT_EQ(ThePalettePane, nullptr);
  EXPECT_EQ(ThePrefs->showPalette, 0);
  EXPECT_TRUE(view->notebook->changed);
  EXPECT_EQ(edges(ThePaletteZone), edges(was));
}

TEST_F(Palette, TitleBarsAreBlackWithWhiteText) {
  repaintPalette();
  int black = 0, light = 0, grey = 0;
  for (int32_t x = 0; x < 216; ++x) {
    for (int32_t y = 0; y < 8; ++y) {
      const Rgb p = pixel(x, y);
      black += p == Rgb{0, 0, 0};
      light += p.r == p.g && p.g == p.b && p.r >= 128;
      grey += p.r == p.g && p.g == p.b && p.r > 0 && p.r < 128;
    }
  }
  EXPECT_GT(black, 216 * 8 / 2);
  EXPECT_GT(light, 10) << "the title's letters";
  EXPECT_EQ(black + light + grey, 216 * 8) << "nothing coloured";
}

TEST_F(Palette, AColourSwatchIsFilledAndBevelled) {
  const PaletteButton swatch = {0x67E0, 0, ""};
  const oZone zone = {100, 40, 124, 64, 0, 0};
  SetPaletteColors(ThePalettePane, 0);
  DrawButtonImage(ThePalettePane, &swatch, &zone);
  EXPECT_EQ(pixel(110, 50), (Rgb{255, 0, 0}));
  EXPECT_EQ(pixel(100, 50), (Rgb{255, 255, 255})) << "bright left";
  EXPECT_EQ(pixel(110, 40), (Rgb{255, 255, 255})) << "bright top";
  EXPECT_EQ(pixel(123, 50), (Rgb{51, 51, 51})) << "dark right";
  EXPECT_EQ(pixel(110, 63), (Rgb{51, 51, 51})) << "dark bottom";
  EXPECT_EQ(pixel(101, 50), (Rgb{204, 204, 204})) << "border";
  DrawButtonCornerMark(ThePalettePane, &zone);
  const Rgb mark = {oOutsideButton.red, oOutsideButton.green, oOutsideButton.blue};
  for (const oPoint p : {oPoint{121, 61}, oPoint{119, 61}, oPoint{121, 60}, oPoint{120, 60}, oPoint{121, 59}})
    EXPECT_EQ(pixel(p.x, p.y), mark) << p.x << "," << p.y;
  EXPECT_EQ(pixel(118, 61), (Rgb{255, 0, 0}));
}

TEST_F(Palette, TheScreensGreysChooseTheColours) {
  const int32_t grays = oScreenGrays;
  oScreenGrays = 4;
  SetPaletteColors(ThePalettePane, 0);
  EXPECT_EQ(eBackColor, &oLtGray);
  EXPECT_EQ(ForeComp, &oBlack);
  EXPECT_EQ(ForeChar, &cForeChar);
  oScreenGrays = 3;
  SetPaletteColors(ThePalettePane, 0);
  EXPECT_EQ(eBackColor, &oWhite);
  EXPECT_EQ(ForeChar, &oBlack);
  EXPECT_EQ(DarkBevel, &oLtGray);
  oScreenGrays = grays;
  SetPaletteColors(ThePalettePane, 0);
  EXPECT_EQ(eBackColor, &cBackColor);
  EXPECT_EQ(ForeComp, &cForeComp);
}

TEST_F(Palette, ALargeCharacterIsClippedToItsButton) {
  const oZone zone = {200, 40, 224, 64, 0, 0};
  bPALSIZE = 60;
  DrawCharacterImage(ThePalettePane, 'W', 0, &oBlack, &zone);
  bPALSIZE = 0;
  const Ink ink = inkIn(store(), {150, 0, 300, 112, 0, 0});
  EXPECT_GE(ink.left, 199);
  EXPECT_LE(ink.right, 224);
  EXPECT_LE(ink.bottom, 64);
}

TEST_F(Palette, ClickingButtonsTypesAndAPopupInsertsItsChoice) {
  click(cell(13, 10, 4));                                // the left half of 4902: 2
  press(cell(2, 15), {cell(2, 14), cell(5, 14)});        // 0x6804, one cell left, one button down: +
  click(cell(13, 9, 18));                                // the right half of 4900: 1
  EXPECT_EQ(line(), "(A (+ #2 #1))");
  EXPECT_EQ(clickdesign, nullptr);
}

TEST_F(Palette, AReleaseOutsideTheButtonOrOnThePopupsRootDoesNothing) {
  const std::string before = line();
  press(cell(13, 10, 4), {cell(13, 12)});
  press(cell(2, 15), {cell(2, 16), cell(1, 15)});
  EXPECT_EQ(line(), before);
}

TEST_F(Palette, ClassPopupsListTheNotebooksNames) {
  onlyProps("(V a 2) (V b 2) (V c 2) (V d 2) (V e 2) (V g 2) (V h 2) (V k 2)");
  LayoutNamesInPalette();
  paldes* vars = varRefDesigns[2];
  for (int32_t key = 0; key < 7; ++key) {
    EXPECT_EQ(CellOf(vars, 2 * key, 0)->command, 0x5600 + key) << key;
    EXPECT_EQ(CellOf(vars, 2 * key + 1, 0)->command, 0x5600 + key) << key;
  }
  EXPECT_EQ(CellOf(vars, 0, 1)->command, 0x5607);
  EXPECT_EQ(vars->rootrow, 4);
  EXPECT_EQ(vars->rootcol, 1);
  EXPECT_EQ(CellOf(vars, 4, 1)->command, 0x6A12);
  EXPECT_EQ(CellOf(vars, 4, 1)->icon, 15296);
  EXPECT_EQ(PalettePopups[9], vars);
  EXPECT_EQ(GetFacialLook(0x6809), 0x6A12);
}

TEST_F(Palette, ANameThatIsNoSymbolTakesItsKeyButNoButton) {
  onlyProps("(V a 2) (V (_ b 1) 2) (V c 2)");
  LayoutNamesInPalette();
  EXPECT_EQ(CellOf(varRefDesigns[2], 0, 0)->command, 0x5600);
  EXPECT_EQ(CellOf(varRefDesigns[2], 2, 0)->command, 0x5602);
  unsigned char isfunc;
  Obj** name = GetNameFromKeyNum(0x5602, &isfunc);
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(PrintTree(name), "c");
}

// The class button's popup lies with its root on the button, its names
// above and below; the name released on goes into the selected slot.
TEST_F(Palette, ANameChosenInItsClassPopupIsTyped) {
  onlyProps("(V a 2) (V (_ b 1) 2) (V c 2) (V f 5) (A ?)");
  LayoutNamesInPalette();
  Select(Slot(lastProp(view->notebook), 0), kSelWhole);
  press(cell(4, 17), {cell(2, 17)});
  EXPECT_EQ(line(), "(A c)");
}

TEST_F(Palette, WithoutDefinitionsEachClassPopupHoldsItsRootAlone) {
  onlyProps("(A ?)");
  LayoutNamesInPalette();
  for (int32_t cls = 1; cls <= 5; ++cls) {
    paldes* d = varRefDesigns[cls];
    int32_t used = 0;
    for (int32_t n = 0; n < d->nrows * d->ncols; ++n) used += d->buttons[n].command != 0;
    EXPECT_EQ(used, 2) << cls;
    EXPECT_EQ(d->rootcol, 0) << cls;
    EXPECT_EQ(CellOf(d, 4, 0)->command, 0x6A10 + cls);
  }
}

TEST_F(Palette, WhileHiddenEditingRebuildsNoNames) {
  onlyProps("(A ?)");
  LayoutNamesInPalette();
  SetActivePalette(1);
  ASSERT_EQ(ThePalettePane, nullptr);
  onlyProps("(V a 2)");
  LayoutNamesInPalette();
  EXPECT_EQ(CellOf(varRefDesigns[2], 0, 0)->command, 0);
}

// Ctrl held over the palette at a point: the cursor query's answer.
struct HelpAnswer {
  int32_t help;
  oZone goodfor;
};

HelpAnswer hover(oPoint at, bool ctrl) {
  oEventRecord ev = {};
  ev.what = kNullEvent;
  ev.modifiers = ctrl ? kCommandKey : 0;
  oEventRecord* was = mTheEvent;
  mTheEvent = &ev;
  HelpAnswer answer;
  int curs;
  ThePalettePane->cursor(&at, &curs, &answer.help, &answer.goodfor);
  mTheEvent = was;
  return answer;
}

TEST_F(Palette, CtrlOverAButtonShowsAYellowBoxRightOfThePointer) {
  repaintPalette();
  const oPoint at = cell(2, 1);
  const HelpAnswer a = hover(at, true);
  EXPECT_EQ(a.help, 482);
  EXPECT_EQ(edges(a.goodfor), (std::vector<int32_t>{24, 8, 48, 32}));
  EXPECT_EQ(pixel(at.x + 24 + 100, at.y + 25), (Rgb{oYellow.red, oYellow.green, oYellow.blue}));
  EXPECT_EQ(pixel(at.x + 23, at.y + 10), (Rgb{0, 0, 0})) << "its frame";
  EXPECT_TRUE(IsHelpOn);
}

TEST_F(Palette, ASixPixelMoveKeepsTheBoxAndASeventhMovesIt) {
  repaintPalette();
  const oPoint at = cell(2, 1);
  hover(at, true);
  hover({at.x + 6, at.y}, true);
  EXPECT_EQ(pixel(at.x + 24, at.y + 25), (Rgb{oYellow.red, oYellow.green, oYellow.blue}));
  hover({at.x + 7, at.y}, true);
  EXPECT_NE(pixel(at.x + 24, at.y + 25), (Rgb{oYellow.red, oYellow.green, oYellow.blue})) << "the frame moved";
  EXPECT_EQ(pixel(at.x + 7 + 24 + 1, at.y + 25), (Rgb{oYellow.red, oYellow.green, oYellow.blue}));
}

TEST_F(Palette, NearTheBottomTheBoxEndsFivePixelsAboveThePalettes) {
  repaintPalette();
  hover(cell(12, 1), true);
  EXPECT_EQ(pixel(24 + 12 + 24 + 50, 112 - 5), (Rgb{0, 0, 0})) << "its frame, grown by one";
  EXPECT_NE(pixel(24 + 12 + 24 + 50, 112 - 3), (Rgb{0, 0, 0}));
}

TEST_F(Palette, AnEmptyCellsHelpNumberIsNoneAndTitleBarsShowNoBox) {
  const HelpAnswer title = hover(cell(0, 3), false);
  EXPECT_EQ(title.help, 0);
  EXPECT_EQ(edges(title.goodfor), (std::vector<int32_t>{0, 0, 216, 8}));
  const HelpAnswer outside = hover({600, 50}, false);
  EXPECT_EQ(edges(outside.goodfor), (std::vector<int32_t>{598, 48, 602, 52}));
}
}  // namespace
