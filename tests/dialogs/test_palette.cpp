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
#include "base/memory.h"
#include "base/menus.h"
#include "base/window.h"
#include "boxes/selection.h"
#include "boxes/string.h"
#include "boxes/templates.h"
#include "boxes/word.h"
#include "dialogs/macros.h"
#include "dialogs/namepalette.h"
#include "dialogs/paldesigns.h"
#include "dialogs/palette.h"
#include "dialogs/palettefaces.h"
#include "dialogs/palettegrid.h"
#include "documentsupport/notebook_fixture.h"
#include "expr/obj.h"
#include "expr/selection.h"
#include "expr/theory.h"
#include "layout/desize.h"
#include "layout/usercommand.h"
#include "notebook/comment.h"
#include "notebook/commentedit.h"
#include "notebook/nbwindow.h"
#include "notebook/notebook.h"
#include "notebook/views.h"
#include "platform/eventqueue.h"
#include "platform/events.h"
#include "platform/surface.h"
#include "platform/sysmem.h"
#include "platform/windowrecord.h"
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

// The headless back end that also tells the pictures and texts drawn
// while it is asked to.
class DrawingBackend : public WatchingBackend {
 public:
  bool recording = false;
  std::vector<int32_t> pictures;
  std::vector<std::string> texts;
  void record() {
    recording = true;
    pictures.clear();
    texts.clear();
  }
  void drawImage(const oNativePort& port, int32_t imageno, const oZone& source, const oZone& zone,
                 const oColor& fore, const oColor* back) override {
    if (recording) pictures.push_back(imageno);
    WatchingBackend::drawImage(port, imageno, source, zone, fore, back);
  }
  void drawText(const oNativePort& port, const char* str, int fontix, oCoord x, oCoord y,
                const oColor& color) override {
    if (recording) texts.emplace_back(str);
    WatchingBackend::drawText(port, str, fontix, x, y, color);
  }
};

// The pointer over the palette at a point, Ctrl held or not: the cursor
// query's answer.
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
    if (ThePalettePane) hover({-100, -100}, false);  // Ctrl goes up: no help is wanted any more
    oClearFakeFreeMemory();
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
  // last; one step each time the program waits, after whilePressed looked.
  void press(oPoint at, std::vector<oPoint> moves, const std::function<void()>& whilePressed = {}) {
    oMouse().down = true;
    oMoveMouse(onScreen(at));
    size_t next = 0;
    watching.onDelay = [this, moves, next, whilePressed]() mutable {
      if (next >= moves.size()) return;
      if (whilePressed) whilePressed();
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
  // Every pixel of the pane.
  static std::vector<Rgb> panePixels() {
    std::vector<Rgb> all;
    for (int32_t y = 0; y < 112; ++y)
      for (int32_t x = 0; x < 504; ++x) all.push_back(pixel(x, y));
    return all;
  }
  // The notebook's main theory holds these props alone.
  static void onlyProps(const std::string& props) {
    DeleteObj(MainTheory, FirstProp(MainTheory), (*MainTheory)->count);
    AddProps(MainTheory, props);
  }

  DrawingBackend watching;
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

// Each notebook keeps its own choice: activating its window brings its
// palette, or none.
TEST_F(Palette, EachNotebookActivatedBringsItsPalette) {
  auto* first = static_cast<oWindow*>(view->parent);
  FileView* other = newNotebook();
  SetActivePalette(2);
  const struct {
    oWindow* window;
    int32_t palnum;
    int32_t height;
  } steps[] = {{first, 1, 112}, {static_cast<oWindow*>(other->parent), 2, 64}, {first, 1, 112}};
  for (const auto& s : steps) {
    s.window->activate();
    EXPECT_EQ(CurrentPalNum, s.palnum);
    ASSERT_NE(ThePalettePane, nullptr);
    EXPECT_EQ(ThePaletteZone.bottom - ThePaletteZone.top, s.height);
  }
  SetActivePalette(1);
  EXPECT_EQ(ThePalettePane, nullptr);
  static_cast<oWindow*>(other->parent)->activate();
  EXPECT_EQ(CurrentPalNum, 2);
}

// A notebook of 30 lines moved up over the palette, then zoomed to fit
// its content from there: it ends below the palette.
TEST_F(Palette, ALongNotebookZoomedFromOverThePaletteEndsBelowIt) {
  std::string lines;
  for (int i = 0; i < 30; ++i) lines += "(A (= x " + std::to_string(i) + ")) ";
  onlyProps(lines);
  DeSizeNotebook(view->notebook);  // laid out again as its window shows it
  ResizeToScrollPort(view, view->notebook, nullptr, 0, nullptr);
  auto* window = static_cast<oWindow*>(view->parent);
  auto* record = static_cast<oPlatformWindow*>(window->internalwin);
  oFlushQueuedEvents(kEveryEvent);
  record->frame = {100, 40, 500, 300, 0, 0};
  mFollowWindowFrame(window);
  ASSERT_EQ(mZoomBoxPart(window), kInZoomOut);
  mMaximizeWindow(record, kInZoomOut);
  oFlushQueuedEvents(kEveryEvent);
  mFollowWindowFrame(window);
  oZone zone;
  window->getLocation(&zone);
  EXPECT_GE(zone.top, ThePaletteZone.bottom + 23);
  EXPECT_GT(zone.bottom, 300) << "zoomed out";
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

// The button shows pressed while the mouse is down on it and as it was
// once released; its code went out once.
TEST_F(Palette, APressAndReleaseSendsTheCodeOnceAndLeavesThePixelsAsTheyWere) {
  repaintPalette();
  const std::vector<Rgb> before = panePixels();
  click(cell(13, 10, 4));
  EXPECT_EQ(line(), "(A #2)");
  EXPECT_TRUE(panePixels() == before);
}

// Compute ▸ MiniExpand of the compact palette's popup with nothing
// selected: its error is shown, and the popup closes as ever.
TEST_F(Palette, APopupCommandsErrorIsShownAndDropped) {
  SetActivePalette(2);
  ZeroTheSel();
  press(cell(6, 8), {cell(3, 8)});  // 0x6830, then its 0x7005 above the root
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, oErrorString(13242));
  EXPECT_EQ(clickdesign, nullptr);
}

// The faces are drawn once into the image; a repaint copies it and draws
// only the mode switches (0x6208 and 0x6209) live on it.
TEST_F(Palette, ARepaintFromTheImageDrawsOnlyTheModeSwitches) {
  InvalidatePalette();
  watching.record();
  ThePalettePane->repaint();
  EXPECT_GT(watching.pictures.size(), 50u);
  EXPECT_FALSE(watching.texts.empty());
  watching.record();
  ThePalettePane->repaint();
  ASSERT_EQ(watching.pictures.size(), 2u);
  for (const int32_t picture : watching.pictures)
    EXPECT_TRUE(picture == 15040 || picture == 15024 || picture == 15072 || picture == 15056) << picture;
  EXPECT_TRUE(watching.texts.empty());
}

// With too little memory for the image (it would take free memory below
// the warning level) the design is drawn onto the pane itself, at every
// repaint.
TEST_F(Palette, WithoutAnImageThePaletteIsDrawnStraightOntoThePane) {
  InvalidatePalette();
  oSetFakeFreeMemory(kMemWarnBelow + 1000);
  for (int repaint = 0; repaint < 2; ++repaint) {
    watching.record();
    repaintPalette();
    EXPECT_EQ(ThePaletteCache, nullptr);
    EXPECT_GT(watching.pictures.size(), 50u) << repaint;
  }
  EXPECT_EQ(pixel(3, 3), (Rgb{0, 0, 0})) << "a title bar";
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

// The texts drawn while the class button's popup is open, released on
// its root: the function's name shows its argument.
TEST_F(Palette, AFunctionsNameShowsItsArgumentInItsPopup) {
  onlyProps("(V f 5) (V g 2) (A ?)");
  LayoutNamesInPalette();
  const struct {
    int32_t col;  // of the class button
    const char* shown;
    const char* notShown;
  } cases[] = {{20, "f(x)", "f"}, {17, "g", "g(x)"}};
  for (const auto& c : cases) {
    watching.record();
    press(cell(4, c.col), {cell(4, c.col)});
    const std::vector<std::string>& texts = watching.texts;
    EXPECT_NE(std::find(texts.begin(), texts.end(), c.shown), texts.end()) << c.shown;
    EXPECT_EQ(std::find(texts.begin(), texts.end(), c.notShown), texts.end()) << c.notShown;
  }
  EXPECT_EQ(line(), "(A ?)");
}

// A function chosen in its popup is called on the selected part, or on an
// empty slot in a new line when nothing is selected.
TEST_F(Palette, AFunctionChosenInItsPopupIsCalledOnTheSelection) {
  const struct {
    const char* props;
    std::vector<int32_t> selected;  // slots from the last line down; none: nothing selected
    const char* line;
  } cases[] = {
      {"(V f 5) (A y)", {0}, "(A (; f y))"},
      {"(V f 5) (A (+ a b))", {0, 1}, "(A (+ a (; f b)))"},
      {"(V f 5) (A y)", {}, "(A (; f ?))"},
  };
  for (const auto& c : cases) {
    onlyProps(c.props);
    LayoutNamesInPalette();
    ZeroTheSel();
    if (!c.selected.empty()) {
      Obj** part = lastProp(view->notebook);
      for (const int32_t slot : c.selected) part = Slot(part, slot);
      Select(part, kSelWhole);
    }
    press(cell(4, 20), {cell(1, 20)});  // 0x680C, then up onto f
    EXPECT_EQ(line(), c.line) << c.props;
  }
}

// The words of a comment's boxes: a word's text, a blank as "_", a fence
// of kind 17 as parentheses around its content.
std::string textOf(eExpr* box) {
  if (box->isWord()) return static_cast<eWord*>(box)->text;
  if (box->isSpace()) return "_";
  std::string text;
  for (int i = 0; i < box->count; ++i) text += box->get(i) ? textOf(box->get(i)) : "";
  if (auto* fence = dynamic_cast<eFence*>(box)) return fence->info == 17 ? "(" + text + ")" : "[" + text + "]";
  return text;
}

// In a new comment, its blank selected or the caret after it: a name goes
// in as a word, a function's followed by the selection in parentheses, or
// by an empty slot, which is then selected.
TEST_F(Palette, InACommentANameGoesInAsAWordAndAFunctionBeforeAnEmptySlot) {
  const struct {
    bool caret;  // after the blank
    int32_t col;
    const char* comment;
    const char* selected;
  } cases[] = {{false, 20, "f(_)", ""}, {true, 20, "_f(?)", "?"}, {true, 17, "_g", ""}};
  for (const auto& c : cases) {
    onlyProps("(V f 5) (V g 2) (A ?)");
    LayoutNamesInPalette();
    tUserCommand(0x6642, 1);  // a new comment
    ASSERT_NE(theComment, nullptr);
    if (c.caret) eTheSelection[0] = {CommentTop(theComment), 1, 1, 0, 0};
    press(cell(4, c.col), {cell(1, c.col)});
    EXPECT_EQ(textOf(CommentTop(theComment)), c.comment);
    if (!*c.selected) continue;
    const esel& s = eTheSelection[0];
    ASSERT_TRUE(s.expr && s.expr->isWord());
    EXPECT_EQ(std::string(static_cast<eWord*>(s.expr)->text + s.left, s.right - s.left), c.selected);
  }
}

// No operation of the program makes a macro: every lookup finds none.
TEST_F(Palette, MacroLookupsFindNone) {
  for (const int32_t cmd : {0x5000, 0x5001, 0x50FF}) {
    EXPECT_EQ(FindMacro(cmd), nullptr) << std::hex << cmd;
    EXPECT_EQ(FindMacroEquiv(cmd), nullptr) << std::hex << cmd;
    EXPECT_EQ(FindMacroPixMap(cmd), nullptr) << std::hex << cmd;
  }
  EXPECT_EQ(IndexMacro(0), nullptr);
  EXPECT_EQ(GetMacroCmd(0), 0);
}

// The overlay the palette's open popup is drawn on, or null.
oSurface* popupOverlay() { return static_cast<oPlatformWindow*>(ThePaletteWin->internalwin)->overlay; }

// A pixel of the overlay at a point of the palette window (which the
// overlay's coordinates are).
Rgb overlayPixel(int32_t x, int32_t y) {
  oSurface* overlay = popupOverlay();
  const oPoint origin = oSurfaceOrigin(overlay);
  const oSurfacePixels px = oGetSurfacePixels(overlay);
  EXPECT_TRUE(x >= origin.x && x < origin.x + px.width && y >= origin.y && y < origin.y + px.height) << x << "," << y;
  const uint8_t* p = px.data + (y - origin.y) * px.stride + 4 * (x - origin.x);
  return {p[2], p[1], p[0]};
}

// The dark pixels of the overlay inside a zone of the palette window's
// coordinates.
Ink overlayInk(oZone zone) {
  const oPoint origin = oSurfaceOrigin(popupOverlay());
  oOffsetZone(&zone, -origin.x, -origin.y);
  Ink ink = inkIn(popupOverlay(), zone);
  ink = {ink.left + origin.x, ink.top + origin.y, ink.right + origin.x, ink.bottom + origin.y};
  return ink;
}

// Seven one-letter variables fill the first column of the Vars popup; the
// eighth, a long name, starts the second, on the root's column, and
// reaches far to the right.
constexpr const char* kLongName = "abcdefghijklmnopqrstuvwxyz";
std::string eightVariables() {
  return std::string("(V a 2) (V b 2) (V c 2) (V d 2) (V e 2) (V g 2) (V h 2) (V ") + kLongName + " 2) (A ?)";
}

// The Vars button's popup, 14 rows of 24 x 8 cells from the palette's top
// (its root, row 4, on the button's rows 4-5) and 16 columns from 384 (its
// root column 1 on the button at 408): it reaches past the palette's
// right edge (504) and, with its frame and shadow, past its bottom (112).
// While the button is held the popup shows whole on the overlay, the
// palette's own pixels around it; the name chosen beyond the window's
// edge is typed.
TEST_F(Palette, ANamePopupShowsWholePastThePalettesEdgesAndItsNamesThereCanBeChosen) {
  onlyProps(eightVariables());
  LayoutNamesInPalette();
  paldes* vars = varRefDesigns[2];
  ASSERT_EQ(vars->rootcol, 1);
  ASSERT_EQ(CellOf(vars, 0, 1)->command, 0x5607);
  ASSERT_EQ(CellOf(vars, 0, 6)->command, 0x5607) << "the long name reaches column 6, at 528";
  repaintPalette();
  Select(Slot(lastProp(view->notebook), 0), kSelWhole);
  bool seen = false;
  press(cell(4, 17), {{540, 4}}, [&]() {  // released on the long name's cells at 528-552
    seen = true;
    ASSERT_NE(popupOverlay(), nullptr);
    EXPECT_EQ(ThePalettePane->internalport, popupOverlay()) << "the pane draws on the overlay";
    for (const int32_t x : {400, 600, 760}) {
      EXPECT_EQ(overlayPixel(x, 112), (Rgb{0, 0, 0})) << x << ": the frame below the last row";
      EXPECT_EQ(overlayPixel(x, 113), (Rgb{0, 0, 0})) << x;
      EXPECT_EQ(overlayPixel(x, 115), (Rgb{51, 51, 51})) << x << ": the shadow below the frame";
    }
    EXPECT_EQ(overlayPixel(771, 60), (Rgb{51, 51, 51})) << "the shadow right of the frame";
    const Ink name = overlayInk({504, 0, 768, 16, 0, 0});
    EXPECT_GE(name.left, 504) << "the long name's letters right of the palette";
    EXPECT_LE(name.bottom, 15);
    EXPECT_EQ(overlayPixel(3, 3), (Rgb{0, 0, 0})) << "the palette's title bar beside the popup";
  });
  EXPECT_TRUE(seen);
  EXPECT_EQ(line(), std::string("(A ") + kLongName + ")");
}

// However the popup closes, on a name, on its root or with its command's
// error, the overlay goes and the pane draws on its window again.
TEST_F(Palette, APopupsOverlayGoesHoweverThePopupCloses) {
  const struct {
    const char* name;
    int32_t palnum;
    oPoint button, release;
  } cases[] = {
      {"OnAName", 1, cell(4, 17), cell(0, 16)},
      {"OnTheRoot", 1, cell(4, 17), cell(4, 17)},
      {"WithAnError", 2, cell(6, 8), cell(3, 8)},  // Compute ▸ MiniExpand with nothing selected
  };
  onlyProps(eightVariables());
  for (const auto& c : cases) {
    if (CurrentPalNum != c.palnum) SetActivePalette(c.palnum);
    LayoutNamesInPalette();
    ZeroTheSel();
    bool open = false;
    press(c.button, {c.release}, [&]() { open = popupOverlay() != nullptr; });
    EXPECT_TRUE(open) << c.name;
    EXPECT_EQ(popupOverlay(), nullptr) << c.name;
    EXPECT_EQ(ThePalettePane->internalport, store()) << c.name;
    EXPECT_EQ(clickdesign, nullptr) << c.name;
  }
  EXPECT_EQ(dialogs.messages.size(), 1u) << "the error shown";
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

// With a popup open the help box lies left of it; right of it when the
// popup's left is less than 205; back left, 100 wide, when 99 pixels or
// fewer are left on the right.
TEST_F(Palette, WithAPopupOpenTheHelpBoxLiesBesideThePopup) {
  const struct {
    const char* name;
    int32_t left, right;  // of the popup
    int32_t boxLeft, boxRight;
  } cases[] = {
      {"Left", 300, 396, 95, 295},
      {"RightOfALeftPopup", 150, 246, 251, 451},
      {"BackLeftNarrow", 150, 420, 45, 145},
  };
  const Rgb yellow = {oYellow.red, oYellow.green, oYellow.blue};
  for (const auto& c : cases) {
    repaintPalette();
    clickdesign = PalettePopups[4];
    popupbounds = {c.left, 20, c.right, 92, 0, 0};
    hover({c.left + 3, 20 + 3 * 8 + 1}, false);  // on 0x472B
    clickdesign = nullptr;
    EXPECT_EQ(pixel(c.boxLeft + 1, 68), yellow) << c.name;
    EXPECT_EQ(pixel(c.boxRight - 2, 68), yellow) << c.name;
    EXPECT_EQ(pixel(c.boxLeft - 1, 68), (Rgb{0, 0, 0})) << c.name << ": its frame";
    EXPECT_EQ(pixel(c.boxRight, 68), (Rgb{0, 0, 0})) << c.name << ": its frame";
  }
}

TEST_F(Palette, AnEmptyCellsHelpNumberIsNoneAndTitleBarsShowNoBox) {
  const HelpAnswer title = hover(cell(0, 3), false);
  EXPECT_EQ(title.help, 0);
  EXPECT_EQ(edges(title.goodfor), (std::vector<int32_t>{0, 0, 216, 8}));
  const HelpAnswer outside = hover({600, 50}, false);
  EXPECT_EQ(edges(outside.goodfor), (std::vector<int32_t>{598, 48, 602, 52}));
}
}  // namespace
