// The GTK back end on the display: what the program draws on a window's
// backing store reaches the screen, the window system's requests and keys
// reach the event queue as the program's records, and a display test
// learns when the program has settled.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "base/backend.h"
#include "base/menus.h"
#include "base/window.h"
#include "base/nativeport.h"
#include "gui/painthere.h"
#include "gui/xscreen.h"
#include "platform/eventqueue.h"
#include "platform/gtk.h"
#include "platform/headless.h"

namespace {
// Two small menus in the bar: File (New, a separator, Quit) and Edit.
void insertTestMenus() {
  oClearMenus();
  oMenu file{129, "File", true, {}};
  file.items.push_back({"New", 'N', 0, true, false, false});
  file.items.push_back({"", 0, 0, true, false, true});
  file.items.push_back({"Quit", 'Q', 0, true, false, false});
  oInsertMenu(file, true);
  oMenu edit{130, "Edit", true, {}};
  edit.items.push_back({"Undo", 'Z', 0, true, false, false});
  oInsertMenu(edit, true);
}

class GtkBackend : public ::testing::Test {
 protected:
  void SetUp() override {
    oInstallGtkBackend();
    ASSERT_TRUE(oGetBackend().openDisplay());
    display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
  }
  void TearDown() override {
    if (window) oGetBackend().disposePlatformWindow(window);
    oClearMenus();
    oGetBackend().flushEvents(kEveryEvent);
    if (display) XCloseDisplay(display);
    oInstallHeadlessBackend();
  }

  // Shows a window of the title over the zone and takes what showing it
  // queued out of the queue.
  Window show(const std::string& title, const oZone& where, oWindow* owner = nullptr) {
    window = oGetBackend().newPlatformWindow(title.c_str(), where, owner);
    oGetBackend().showPlatformWindow(window);
    for (int i = 0; i < 100; ++i) {
      drain();
      const std::string id = RunCommand("xdotool search --onlyvisible --name '^" + title + "$'");
      if (!id.empty()) {
        drain();
        return std::stoul(id);
      }
    }
    return 0;
  }

  void drain() {
    oEventRecord ev;
    for (int i = 0; i < 50 && oGetBackend().waitNextEvent(kEveryEvent, 2, nullptr, &ev); ++i) {
    }
  }

  // Waits a few passes for an event of the kind.
  bool waitFor(uint16_t what, oEventRecord* ev) {
    for (int i = 0; i < 30; ++i)
      if (oGetBackend().waitNextEvent(kEveryEvent, 10, nullptr, ev) && ev->what == what) return true;
    return false;
  }

  // Shows a document window with the test menus in its bar, painted once;
  // answers its X window and fills in where it is on the screen.
  Window showDocument(const std::string& title, XWindowAttributes* attributes) {
    insertTestMenus();
    const Window xid = show(title, {100, 300, 400, 500, 0, 0}, &owner);
    if (!xid) return 0;
    drain();
    PaintHere();
    XGetWindowAttributes(display, xid, attributes);
    return xid;
  }

  // With File open, chooses Quit by keys: the bar queues a press naming it.
  void expectQuitChosenByKeys() {
    PaintHere();
    RunCommand("xdotool key Down Down Return");
    oEventRecord ev;
    ASSERT_TRUE(waitFor(kMouseDown, &ev)) << "the click opened no menu";
    EXPECT_EQ(ev.part, kInMenuBar);
    EXPECT_EQ(ev.message, 129u << 16 | 3) << "Quit, past the separator";
    EXPECT_EQ(ev.window, window);
  }

  Display* display = nullptr;
  oPlatformWindow* window = nullptr;
  oWindow owner;
};

TEST_F(GtkBackend, TheScreenShowsTheBackingStoreAfterOnePass) {
  const Window xid = show("Store", {100, 100, 160, 140, 0, 0});
  ASSERT_NE(xid, 0u);
  oWidget port;
  port.internalport = oGetBackend().windowStore(window);
  const oZone all = {0, 0, 60, 40, 0, 0};
  port.initWidget(&all);
  const oZone square = {10, 5, 30, 25, 0, 0};
  const oColor red = {255, 0, 0, 255};
  port.paintZone(&square, &red);
  oEventRecord ev;
  oGetBackend().waitNextEvent(kEveryEvent, 10, nullptr, &ev);
  const XPixels shown = ReadXPixels(display, xid, 0, 0, 60, 40);
  ASSERT_EQ(shown.width, 60);
  const struct {
    int x, y;
    uint32_t rgb;
  } cases[] = {{10, 5, 0xFF0000}, {29, 24, 0xFF0000}, {9, 5, 0xFFFFFF}, {30, 24, 0xFFFFFF}, {59, 39, 0xFFFFFF}};
  for (const auto& c : cases) EXPECT_EQ(shown.at(c.x, c.y), c.rgb) << c.x << "," << c.y;
}

// A display test's question whether the program has settled is answered
// once the program waits for input with no event left and its drawing on
// the screen, and not while an event waits to be taken.
TEST_F(GtkBackend, AQuestionIsAnsweredOnceTheProgramWaitsWithItsDrawingShown) {
  const Window xid = show("Settling", {100, 200, 160, 240, 0, 0});
  ASSERT_NE(xid, 0u);
  oWidget port;
  port.internalport = oGetBackend().windowStore(window);
  const oZone all = {0, 0, 60, 40, 0, 0};
  port.initWidget(&all);
  const oZone square = {10, 5, 30, 25, 0, 0};
  const oColor blue = {0, 0, 255, 255};
  port.paintZone(&square, &blue);
  oQueueEvent(oStampedEvent(kKeyDown, 'a', window));
  oNoteProgramIdle(true);
  std::atomic<bool> answered = false;
  XPixels seen;
  std::thread watcher([&]() {
    Display* own = XOpenDisplay(nullptr);
    answered = AwaitSettled(own, xid);
    seen = ReadXPixels(own, xid, 0, 0, 60, 40);
    XCloseDisplay(own);
  });
  for (int pass = 0; pass < 20; ++pass) {
    oGetBackend().pumpEvents();
    oGetBackend().delay(1);
  }
  EXPECT_FALSE(answered) << "no answer while the key waits";
  oEventRecord ev;
  EXPECT_TRUE(oGetBackend().waitNextEvent(kEveryEvent, 0, nullptr, &ev));
  EXPECT_EQ(ev.what, kKeyDown);
  oNoteProgramIdle(true);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(40);
  while (!answered && std::chrono::steady_clock::now() < until) {
    oGetBackend().pumpEvents();
    oGetBackend().delay(1);
  }
  watcher.join();
  EXPECT_TRUE(answered);
  ASSERT_EQ(seen.width, 60);
  EXPECT_EQ(seen.at(20, 15), 0x0000FFu) << "the square drawn before the answer";
  EXPECT_EQ(seen.at(40, 15), 0xFFFFFFu);
}

// A move while the program follows a drag is input its next poll takes
// in: the wait between two polls in which the move arrives does not answer
// that the program has settled; the wait after the poll does.
TEST_F(GtkBackend, AMoveDuringADragIsAnsweredOnlyAfterTheNextPoll) {
  const Window xid = show("Dragging", {300, 300, 500, 400, 0, 0});
  ASSERT_NE(xid, 0u);
  RunCommand("xdotool mousemove 320 320 mousedown 1");
  oEventRecord press;
  ASSERT_TRUE(waitFor(kMouseDown, &press));
  ASSERT_TRUE(oMouse().down);
  RunCommand("xdotool mousemove 420 350");
  oNoteProgramIdle(false);
  int waits = 0, answeredAfter = 0;
  oPoint polled = {};
  const bool answered = AwaitSettled(display, xid, [&] {
    if (waits > 0) polled = oGetBackend().mousePosition();
    oGetBackend().delay(waits == 0 ? 30 : 3);
    answeredAfter = ++waits;
  });
  RunCommand("xdotool mouseup 1");
  drain();
  EXPECT_TRUE(answered);
  EXPECT_GE(answeredAfter, 2) << "no answer in the wait the move arrived in";
  EXPECT_EQ(polled.x, 420);
  EXPECT_EQ(polled.y, 350);
}

TEST_F(GtkBackend, DeleteWindowIsACloseRequest) {
  const Window xid = show("Closing", {200, 100, 260, 140, 0, 0});
  ASSERT_NE(xid, 0u);
  SendDeleteWindow(display, xid);
  oEventRecord ev;
  ASSERT_TRUE(waitFor(kWindowCloseRequest, &ev));
  EXPECT_EQ(ev.window, window);
}

TEST_F(GtkBackend, CtrlPeriodIsAKeyDownOfPeriodWithCommand) {
  const Window xid = show("Typing", {300, 100, 360, 140, 0, 0});
  ASSERT_NE(xid, 0u);
  RunCommand("xdotool windowfocus --sync " + std::to_string(xid) + " key ctrl+period");
  oEventRecord ev;
  ASSERT_TRUE(waitFor(kKeyDown, &ev));
  EXPECT_EQ(ev.message & 0xFF, static_cast<uint32_t>('.'));
  EXPECT_TRUE(ev.modifiers & kCommandKey);
  EXPECT_FALSE(ev.modifiers & (kShiftKey | kOptionKey | kControlKey));
  EXPECT_EQ(ev.window, window);
}

// A document window shows the bar above its content; choosing an item
// queues a press in the menu bar naming the menu and the item.
TEST_F(GtkBackend, ADocumentWindowHasTheMenuBarAboveItsContent) {
  XWindowAttributes attributes;
  const Window xid = showDocument("Document", &attributes);
  ASSERT_NE(xid, 0u);
  const int barHeight = attributes.height - 200;
  EXPECT_GT(barHeight, 15) << "the bar takes its own height above the 200 rows of content";
  const XPixels shown = ReadXPixels(display, xid, 0, 0, 300, attributes.height);
  SavePng(shown, testing::TempDir() + "zelkovar-document-menubar.png");
  EXPECT_NE(shown.at(150, barHeight / 2), 0xFFFFFFu) << "the bar";
  EXPECT_EQ(shown.at(150, barHeight + 2), 0xFFFFFFu) << "the content's top row";
  EXPECT_EQ(attributes.y + barHeight, 300) << "the content where it was asked for";

  RunCommand("xdotool mousemove " + std::to_string(attributes.x + 15) + " " +
             std::to_string(attributes.y + barHeight / 2) + " click 1");
  expectQuitChosenByKeys();
}

// A change of the menus fills the bar again a moment later; a click that
// the program reads only after that moment still opens the menu under it.
TEST_F(GtkBackend, AClickThatWaitsWhileTheBarIsFilledAgainOpensTheMenu) {
  XWindowAttributes attributes;
  ASSERT_NE(showDocument("Refilled", &attributes), 0u);
  const int barMiddle = attributes.y + (attributes.height - 200) / 2;
  RunCommand("xdotool mousemove " + std::to_string(attributes.x + 15) + " " + std::to_string(barMiddle));
  drain();
  oGetBackend().menusChanged(130);
  RunCommand("xdotool mousemove " + std::to_string(attributes.x + 16) + " " + std::to_string(barMiddle) + " click 1");
  gdk_display_sync(gdk_display_get_default());
  // The click waits unread until the refill is due, so both are handled
  // in the same pass, the refill first.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  drain();
  expectQuitChosenByKeys();
}

// Placing a window (the zoom box's move) puts its content where asked;
// the window system reports the move and the new size.
TEST_F(GtkBackend, APlacedWindowHasItsContentWhereAsked) {
  XWindowAttributes attributes;
  const Window xid = showDocument("Placed", &attributes);
  ASSERT_NE(xid, 0u);
  oGetBackend().placeWindow(window, {150, 250, 600, 550, 0, 0});
  oEventRecord ev;
  ASSERT_TRUE(waitFor(kWindowResized, &ev));
  EXPECT_EQ(ev.window, window);
  drain();
  PaintHere();
  XGetWindowAttributes(display, xid, &attributes);
  const int barHeight = attributes.height - 300;
  EXPECT_GT(barHeight, 15) << "300 rows of content below the bar";
  EXPECT_EQ(attributes.width, 450);
  EXPECT_EQ(attributes.x, 150);
  EXPECT_EQ(attributes.y + barHeight, 250);
  const oZone frame = oGetBackend().windowFrame(window);
  EXPECT_EQ((std::vector<int32_t>{frame.left, frame.top, frame.right, frame.bottom}),
            (std::vector<int32_t>{150, 250, 600, 550}));
  EXPECT_FALSE(oGetBackend().windowMaximized(window));
}

// A popup runs until the user chooses or leaves it, and answers then.
TEST_F(GtkBackend, APopupAnswersWithTheChoice) {
  insertTestMenus();
  const Window xid = show("Popup", {500, 300, 700, 400, 0, 0});
  ASSERT_NE(xid, 0u);
  const struct {
    const char* keys;
    int32_t choice;
  } cases[] = {{"Down Return", 129 << 16 | 3}, {"Escape", 0}};
  for (const auto& c : cases) {
    // The keys once the popup is up and painted: the back end waits for
    // input in the popup's loop.
    std::thread user([&c, xid]() {
      Display* own = XOpenDisplay(nullptr);
      AwaitSettled(own, xid);
      XCloseDisplay(own);
      RunCommand(std::string("xdotool key ") + c.keys);
    });
    const int32_t choice = oGetBackend().popUpMenu(129, 1, oGetBackend().windowStore(window), {10, 10});
    user.join();
    EXPECT_EQ(choice, c.choice) << c.keys;
  }
}

TEST_F(GtkBackend, TypedKeysCarryTheirCharacterAndVirtualKeyCode) {
  const Window xid = show("Keys", {400, 100, 460, 140, 0, 0});
  ASSERT_NE(xid, 0u);
  RunCommand("xdotool windowfocus --sync " + std::to_string(xid) + " key --delay 30 a shift+a Return KP_5");
  const uint32_t expected[] = {'a' | 0x00 << 8, 'A' | 0x00 << 8, 13 | 0x24 << 8, '5' | 0x57 << 8};
  for (const uint32_t message : expected) {
    oEventRecord ev;
    ASSERT_TRUE(waitFor(kKeyDown, &ev)) << std::hex << message;
    EXPECT_EQ(ev.message, message) << std::hex << ev.message;
  }
}
}  // namespace
