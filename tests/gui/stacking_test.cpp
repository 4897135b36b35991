// Program windows on the display: a document brought forward, by the
// program or by the user's click, comes directly behind the palette, which
// stays on top in the X stacking, and has the keyboard, also when it was
// brought forward while held off the screen; feedback drawn in a window's
// store shows on the screen and goes again when drawn twice.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "base/backend.h"
#include "base/breath.h"
#include "base/window.h"
#include "gui/xscreen.h"
#include "platform/gtk.h"
#include "platform/headless.h"
#include "support/desktop.h"

namespace {
constexpr oColor kRed = {220, 40, 40, 255}, kGreen = {40, 180, 40, 255}, kBlue = {40, 40, 220, 255};
constexpr uint32_t kRedRGB = 0xDC2828, kGreenRGB = 0x28B428, kBlueRGB = 0x2828DC;
// Screen points: under all three windows, under both documents only, under
// the first document only, under the second only.
constexpr oPoint kUnderAll = {350, 250}, kUnderBoth = {320, 170}, kUnderFirst = {120, 120}, kUnderSecond = {500, 420};

class GtkWindows : public DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    oInstallGtkBackend();
    ASSERT_TRUE(oGetBackend().openDisplay());
    display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
  }
  void TearDown() override {
    oFreeWindows();
    oInitWindows();
    oGetBackend().flushEvents(kEveryEvent);
    if (display) XCloseDisplay(display);
    oInstallHeadlessBackend();
    mNextActiveWindow = nullptr;
    mFrontmostWindow = nullptr;
    DesktopTest::TearDown();
  }

  // A window of the kind over the content zone, filled with the colour.
  static oPane* openWindow(const std::string& title, const oZone& where, int32_t kind, const oColor& color) {
    auto* pane = new oPane;
    pane->initNormalPane(title.c_str(), &where, kind);
    pane->paintZone(&pane->portzone, &color);
    return pane;
  }
  // openWindow, once the display shows the window.
  oPane* newWindow(const std::string& title, const oZone& where, int32_t kind, const oColor& color) {
    oPane* pane = openWindow(title, where, kind, color);
    for (int i = 0; i < 100; ++i) {
      pass();
      if (!RunCommand("xdotool search --onlyvisible --name '^" + title + "$'").empty()) break;
    }
    pass();
    return pane;
  }
  static oPlatformWindow* platformOf(oPane* pane) {
    return oGetBackend().platformWindowOf(static_cast<oWindow*>(pane->parent));
  }

  // Lets the window system's events through and shows what was drawn;
  // as the shell does, a window moved or resized is followed, one waiting
  // is repainted and a press goes to the window.
  void pass() {
    oEventRecord ev;
    for (int i = 0; i < 20 && oGetBackend().waitNextEvent(kEveryEvent, 2, nullptr, &ev); ++i) {
      oWindow* ow = oGetBackend().windowOwner(ev.window);
      if (ev.what == kMouseDown && ow) {
        pressed = ev.window;
        *mTheEvent = ev;
        const oPoint local = {ev.where.x - ow->subzone.left, ev.where.y - ow->subzone.top};
        ow->click(&local);
      }
      if (ev.what == kKeyDown) keyed = ev.window;
      if (ow && (ev.what == kWindowResized || ev.what == kWindowMoved)) mFollowWindowFrame(ow);
      if (ow && ev.what == kUpdateEvent) ow->repaint();
    }
    XSync(display, False);
  }
  // Passes until the condition holds or a generous bound has gone by, so
  // that a loaded machine only takes longer.
  template <class Condition>
  bool passUntil(Condition holds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(kProgramWaitSeconds);
    while (!holds() && std::chrono::steady_clock::now() < until) pass();
    return holds();
  }
  uint32_t shown(oPoint p) {
    pass();
    return ReadXPixels(display, DefaultRootWindow(display), p.x, p.y, 1, 1).at(0, 0);
  }

  // The window that has the X keyboard focus.
  Window focused() {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    return focus;
  }
  // The shown window of the title, or 0.
  static Window shownNamed(const std::string& title) {
    const std::string id = RunCommand("xdotool search --onlyvisible --name '^" + title + "$'");
    return id.empty() ? 0 : std::stoul(id);
  }

  Display* display = nullptr;
  oPlatformWindow* pressed = nullptr;
  oPlatformWindow* keyed = nullptr;
};

TEST_F(GtkWindows, ADocumentBroughtForwardStaysBelowThePalette) {
  oPane* first = newWindow("First", {100, 100, 400, 400, 0, 0}, 7, kRed);
  oPane* second = newWindow("Second", {250, 150, 550, 450, 0, 0}, 7, kGreen);
  oPane* palette = newWindow("Palette", {300, 200, 420, 320, 0, 0}, 13, kBlue);
  EXPECT_TRUE(mBringToFront(platformOf(second)));
  EXPECT_TRUE(mBringToFront(platformOf(first)));
  EXPECT_FALSE(mBringToFront(platformOf(first))) << "the active front document";
  EXPECT_EQ(shown(kUnderAll), kBlueRGB);
  EXPECT_EQ(shown(kUnderBoth), kRedRGB);
  EXPECT_EQ(shown(kUnderFirst), kRedRGB);
  EXPECT_EQ(shown(kUnderSecond), kGreenRGB);

  // The user clicks the part of the second document the first leaves
  // visible; the shell brings the pressed window forward.
  RunCommand("xdotool mousemove " + std::to_string(kUnderSecond.x) + " " + std::to_string(kUnderSecond.y) +
             " click 1");
  ASSERT_TRUE(passUntil([this] { return pressed != nullptr; }));
  ASSERT_EQ(pressed, platformOf(second));
  EXPECT_TRUE(mBringToFront(pressed));
  EXPECT_EQ(shown(kUnderBoth), kGreenRGB);
  EXPECT_EQ(shown(kUnderAll), kBlueRGB) << "the palette stays on top";
  EXPECT_EQ(oActiveWindow, second->parent);
  SavePng(ScreenShot(display), testing::TempDir() + "zelkovar-stacking.png");
  (void)palette;
}

// While the splash is up, the program's windows are held off the screen;
// a document brought forward meanwhile (as making room beside the palette
// does) has the keyboard once they come on it, below the palette, and keeps
// it when the splash, which had it, goes: a key typed with the mouse over
// no window reaches the document. The user clicked the splash as it came
// up, before it took the keyboard.
TEST_F(GtkWindows, ADocumentBroughtForwardWhileHeldHasTheKeyboardWhenTheSplashGoes) {
  oBackend& backend = oGetBackend();
  oPlatformWindow* splash = backend.newPlatformWindow("Splash", {600, 600, 800, 700, 0, 0}, nullptr);
  backend.showPlatformWindow(splash);
  ASSERT_TRUE(passUntil([] { return shownNamed("Splash") != 0; }));
  RunCommand("xdotool mousemove 700 650 click 1");
  backend.bringToFront(splash);
  ASSERT_TRUE(passUntil([this] {
    const Window shown = shownNamed("Splash");
    return shown && focused() == shown;
  }));
  backend.holdProgramWindows(true);
  oPane* doc = openWindow("Held", {100, 100, 400, 400, 0, 0}, 7, kRed);
  openWindow("Palette", {300, 200, 420, 320, 0, 0}, 13, kBlue);
  pass();
  EXPECT_EQ(shownNamed("Held"), 0u) << "held off the screen";
  EXPECT_TRUE(mBringToFront(platformOf(doc)));
  backend.holdProgramWindows(false);
  backend.disposePlatformWindow(splash);
  const Window held = shownNamed("Held");
  ASSERT_NE(held, 0u);
  EXPECT_TRUE(passUntil([this, held] { return focused() == held; })) << "the X focus is on the document";
  EXPECT_EQ(shown(kUnderAll), kBlueRGB) << "the palette stays on top";
  EXPECT_EQ(shown(kUnderFirst), kRedRGB);
  EXPECT_EQ(oActiveWindow, doc->parent);

  RunCommand("xdotool mousemove 1200 1000 key a");
  EXPECT_TRUE(passUntil([this] { return keyed != nullptr; }));
  EXPECT_EQ(keyed, platformOf(doc));
}

TEST_F(GtkWindows, FeedbackShowsOnTheScreenAndGoesWhenDrawnTwice) {
  oPane* doc = newWindow("Feedback", {600, 100, 800, 300, 0, 0}, 7, kGreen);
  const oZone green = {10, 10, 60, 60, 0, 0};
  const oPoint inGreen = {620, 120};
  doc->invertZone(&green, nullptr);
  EXPECT_EQ(shown(inGreen), 0xD74BD7u) << "each component inverted";
  doc->invertZone(&green, nullptr);
  EXPECT_EQ(shown(inGreen), kGreenRGB);
  // On white a highlight takes the theme's selection colour.
  const oZone white = {100, 100, 150, 150, 0, 0};
  doc->eraseZone(&white);
  doc->highlightZone(&white, nullptr);
  const oColor theme = oGetBackend().highlightColor();
  const uint32_t themeRGB = uint32_t{theme.red} << 16 | uint32_t{theme.green} << 8 | theme.blue;
  EXPECT_EQ(themeRGB, 0x3584E4u) << "Adwaita's selected background";
  EXPECT_EQ(shown({710, 210}), themeRGB);
  doc->highlightZone(&white, nullptr);
  EXPECT_EQ(shown({710, 210}), 0xFFFFFFu);
}

TEST_F(GtkWindows, DraggingTheGrowBoxResizesTheWindowItsStoreAndItsPanes) {
  oPane* doc = newWindow("Growing", {600, 400, 800, 600, 0, 0}, 7, kGreen);
  // The grow box is the window's 15-pixel bottom-right corner.
  RunCommand("xdotool mousemove 792 592 mousedown 1");
  ASSERT_TRUE(passUntil([this] { return pressed != nullptr; }));
  ASSERT_EQ(pressed, platformOf(doc));
  RunCommand("xdotool mousemove 842 622 sleep 0.1 mousemove 892 642 sleep 0.1 mouseup 1");
  // The window system's configure event of the new size is followed.
  passUntil([doc] { return doc->size.x == 300 && doc->size.y == 250; });
  EXPECT_EQ(doc->size.x, 300);
  EXPECT_EQ(doc->size.y, 250);
  doc->paintZone(&doc->portzone, &kRed);
  EXPECT_EQ(shown({600 + 295, 400 + 245}), kRedRGB) << "the store reaches the new corner";
  SavePng(ScreenShot(display), testing::TempDir() + "zelkovar-grown.png");
}
}  // namespace
