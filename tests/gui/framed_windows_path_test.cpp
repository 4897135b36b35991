// The program's windows under a window manager that frames them and keeps
// their stacking and activation, as on a desktop: a new notebook comes to
// the front with the keyboard, a click gives the keyboard to the window
// clicked and brings it forward, and the manager's active window and
// stacking agree after each step; new windows open each offset from the
// last, on the screen; the palette stays above this program's notebooks
// and below another program's window; a dialog is modal and transient for
// the notebook it serves, and Escape or its close button end a message
// that has only OK, the notebook active again; in a new notebook Ctrl+Z
// undoes the last key, the Edit menu then offers Redo, and Ctrl+Shift+Z
// redoes it; commands that cannot work on a line selected whole say why,
// and a line selected whole and dragged with Ctrl onto another line
// substitutes its statement there.
#include <gtest/gtest.h>
// After gtest, whose names the X11 macros would clash with.
#include <X11/Xutil.h>

#include <algorithm>
#include <optional>
#include <string>

#include "gui/framingwm.h"
#include "gui/programrun.h"
#include "gui/xscreen.h"

namespace {
constexpr int kScreenWidth = 1280, kScreenHeight = 1024;
// How far each new notebook window opens down and right of the last.
constexpr int kCascadeStep = 24;
// The Edit menu's title in a notebook's own menu bar, and its row "Comment
// Font, Size and Style…", which in a new notebook says that no comment is
// selected.
constexpr int kEditMenuX = 58, kMenuBarY = 11, kCommentFontRow = 12;
// Edit's comment submenus and their rows Bold and Red; Algebra's Rearrange
// and its Isolate and Move Over.
constexpr int kCommentStyleRow = 11, kBoldRow = 2, kTextColourRow = 13, kBackgroundColourRow = 14, kRedRow = 5;
constexpr int kAlgebraMenuX = 193, kRearrangeRow = 6, kIsolateRow = 1, kMoveOverRow = 7;
constexpr int kListsRow = 13, kTableToListRow = 8;
// Algebra's Simplify.
constexpr int kSimplifyRow = 2;
// The width of a line's icon, which a click selects the line by.
constexpr int kIconWidth = 16;

bool holds(const std::vector<std::string>& states, const std::string& state) {
  return std::find(states.begin(), states.end(), state) != states.end();
}

// The pixels of a shot in a box, row by row.
std::vector<uint32_t> pixelsIn(const XPixels& shot, const ScreenBox& box) {
  std::vector<uint32_t> pixels;
  for (int y = box.top; y < box.bottom; ++y)
    for (int x = box.left; x < box.right; ++x) pixels.push_back(shot.at(x, y));
  return pixels;
}

class FramedWindows : public ProgramRunTest {
 protected:
  void SetUp() override {
    ProgramRunTest::SetUp();
    if (!FramingWindowManagerInstalled()) GTEST_SKIP() << "no framing window manager (openbox) installed";
    manager.emplace();
    ASSERT_TRUE(manager->running());
    first = StartProgramWithItsNewNotebook(&pid);
    ASSERT_NE(first, 0u);
  }

  // Whether the window manager, at its own pace, calls the window active
  // and stacks it above the other one given and the palette above it.
  bool inFrontWithTheKeyboard(Window window, Window other = 0) {
    const Window palette = PaletteWindow();
    return WaitUntil([&] {
      return ActiveWindow(display) == window && (!other || StackedAbove(display, window, other)) &&
             StackedAbove(display, palette, window);
    });
  }
  static void typeToTheKeyboard(const std::string& text) {
    RunCommand("xdotool type --delay 60 '" + text + "'");
    Settle();
  }
  static void newNotebook() {
    RunCommand("xdotool key ctrl+n");
    Settle();
  }
  // The first notebook's part where its lines show.
  ScreenBox lineBand() const {
    const ScreenBox window = WindowBox(display, first);
    return {window.left, window.top + 30, window.left + 400, window.bottom - 30};
  }
  // Types the line and selects it whole by a click on its icon; the rows
  // of ink the shot of the typed line shows (empty when none showed, and
  // then nothing is clicked).
  std::vector<ScreenBox> typeAndSelectTheLine(const std::string& text, const std::string& shotName) {
    typeToTheKeyboard(text);
    const std::vector<ScreenBox> rows = InkRows(KeptShot(display, shotName), lineBand());
    if (!rows.empty()) ClickAt(rows.back().left + kIconWidth / 2, (rows.back().top + rows.back().bottom) / 2);
    return rows;
  }

  std::optional<FramingWindowManager> manager;
  Window first = 0;
};

// Start, File ▸ New by its key, type, click in the window that shows,
// type again: both lines land in the new notebook, which stays in front;
// a click on the first notebook where it shows brings that forward.
TEST_F(FramedWindows, ANewNotebookComesToTheFrontWithTheKeyboardAndClicksKeepIt) {
  EXPECT_TRUE(inFrontWithTheKeyboard(first)) << "the first notebook at the start";
  newNotebook();
  const Window second = WindowNamed("Untitled 2");
  ASSERT_NE(second, 0u);
  EXPECT_TRUE(inFrontWithTheKeyboard(second, first)) << "the new notebook";
  typeToTheKeyboard("k=1");
  EXPECT_NE(WindowNamed("*Untitled 2"), 0u) << "the keys reach the new notebook";
  const ScreenBox front = WindowBox(display, second);
  ClickAt((front.left + front.right) / 2, (front.top + front.bottom) / 2);
  EXPECT_TRUE(inFrontWithTheKeyboard(second, first)) << "after a click in it";
  typeToTheKeyboard("m=2");
  KeptShot(display, "framed-new-notebook-typed");
  EXPECT_NE(WindowNamed("Untitled 1"), 0u) << "the first notebook is left unchanged";
  EXPECT_NE(WindowNamed("*Untitled 2"), 0u);
  const ScreenBox back = WindowBox(display, first);
  ClickAt(back.left + kCascadeStep / 2, (back.top + back.bottom) / 2);
  EXPECT_TRUE(inFrontWithTheKeyboard(first, second)) << "after a click in the first where it shows";
  KeptShot(display, "framed-first-clicked");
}

// Each further new notebook opens down and right of the one opened last,
// whole on the screen, in front with the keyboard.
TEST_F(FramedWindows, NewWindowsOpenEachOffsetFromTheLastOnTheScreen) {
  Window last = first;
  for (const char* title : {"Untitled 2", "Untitled 3", "Untitled 4"}) {
    newNotebook();
    const Window next = WindowNamed(title);
    ASSERT_NE(next, 0u) << title;
    EXPECT_TRUE(inFrontWithTheKeyboard(next, last)) << title;
    const ScreenBox before = WindowBox(display, last), after = WindowBox(display, next);
    EXPECT_EQ(after.left - before.left, kCascadeStep) << title;
    // The manager's frame takes the window's top a pixel or two off the
    // place asked for.
    EXPECT_GE(after.top - before.top, kCascadeStep - 2) << title;
    EXPECT_LE(after.top - before.top, kCascadeStep) << title;
    EXPECT_LE(after.right, kScreenWidth) << title;
    EXPECT_LE(after.bottom, kScreenHeight) << title;
    last = next;
  }
  KeptShot(display, "framed-windows-offset");
}

// The palette is transient for the program's windows as a group, not kept
// above every window: another program's window comes over it, and a click
// in the notebook brings the palette back over that.
TEST_F(FramedWindows, ThePaletteStaysAboveThisProgramsNotebooksOnly) {
  const Window palette = PaletteWindow();
  ASSERT_NE(palette, 0u);
  EXPECT_FALSE(holds(WindowStates(display, palette), "_NET_WM_STATE_ABOVE"));
  EXPECT_EQ(TransientFor(display, palette), DefaultRootWindow(display)) << "transient for its program's windows";
  const ScreenBox over = WindowBox(display, palette);
  const Window other = XCreateSimpleWindow(display, DefaultRootWindow(display), over.left, over.top, 300, 200, 0, 0,
                                           0x808080);
  XStoreName(display, other, "Another program");
  // Placed where asked, over the palette, as a user's own placement is.
  XSizeHints placed = {};
  placed.flags = USPosition;
  placed.x = over.left;
  placed.y = over.top;
  XSetWMNormalHints(display, other, &placed);
  XMapWindow(display, other);
  XFlush(display);
  EXPECT_TRUE(WaitUntil([&] { return StackedAbove(display, other, palette); })) << "another program's window on top";
  KeptShot(display, "framed-another-program-over-the-palette");
  XDestroyWindow(display, other);
  XFlush(display);
  const ScreenBox notebook = WindowBox(display, first);
  ClickAt((notebook.left + notebook.right) / 2, notebook.bottom - 100);
  EXPECT_TRUE(WaitUntil([&] { return StackedAbove(display, palette, first); })) << "the palette over the notebook";
}

// A message with only OK (Comment Font… with no comment selected) is modal
// and transient for the notebook, not kept above every window; Escape ends
// it, and so does the close button of its title bar; the notebook is
// active again after each.
TEST_F(FramedWindows, AMessageIsTransientForItsNotebookAndEndsOnEscapeOrItsCloseButton) {
  const auto showMessage = [this]() {
    if (!ChooseFromWindowMenu(display, first, kEditMenuX, kMenuBarY, {kCommentFontRow})) return Window{0};
    return WindowNamed("Error");
  };
  const Window message = showMessage();
  ASSERT_NE(message, 0u);
  Settle();
  KeptShot(display, "framed-message");
  EXPECT_EQ(TransientFor(display, message), first);
  const std::vector<std::string> states = WindowStates(display, message);
  EXPECT_TRUE(holds(states, "_NET_WM_STATE_MODAL"));
  EXPECT_FALSE(holds(states, "_NET_WM_STATE_ABOVE"));
  EXPECT_TRUE(WaitUntil([&] { return ActiveWindow(display) == message; })) << "the message has the keyboard";
  RunCommand("xdotool key Escape");
  EXPECT_TRUE(WindowGone("Error")) << "Escape ends it";
  EXPECT_TRUE(WaitUntil([&] { return ActiveWindow(display) == first; }));

  const Window again = showMessage();
  ASSERT_NE(again, 0u);
  Settle();
  SendDeleteWindow(display, again);
  EXPECT_TRUE(WindowGone("Error")) << "its close button ends it";
  EXPECT_TRUE(WaitUntil([&] { return ActiveWindow(display) == first; }));
  EXPECT_TRUE(ChooseFromWindowMenu(display, first, kEditMenuX, kMenuBarY, {kCommentFontRow}))
      << "the menus work again";
  EXPECT_NE(WindowNamed("Error"), 0u);
  RunCommand("xdotool key Return");
  EXPECT_TRUE(WindowGone("Error"));
}
// The person's path in a second notebook: File ▸ New, type a line, Ctrl+Z
// (the new name is declared when asked); the Edit menu's first item no
// longer reads as before (Undo: it reads Redo), Ctrl+Shift+Z brings the
// key back, and the item reads Undo again.
TEST_F(FramedWindows, CtrlShiftZRedoesInANewNotebookAndEditOffersRedo) {
  newNotebook();
  const Window second = WindowNamed("Untitled 2");
  ASSERT_NE(second, 0u);
  ASSERT_TRUE(inFrontWithTheKeyboard(second, first));
  typeToTheKeyboard("q = 12345");
  const ScreenBox window = WindowBox(display, second);
  const ScreenBox band = {window.left, window.top + 30, window.left + 400, window.bottom - 30};
  const auto lastLine = [&](const std::string& name, XPixels* shot) {
    Settle();
    *shot = KeptShot(display, "framed-redo-" + name);
    const std::vector<ScreenBox> rows = InkRows(*shot, band);
    return rows.empty() ? ScreenBox{} : rows.back();
  };
  // The dark pixels of the line left of where the caret may blink after
  // its last character.
  XPixels typedShot;
  const ScreenBox typed = lastLine("typed", &typedShot);
  ASSERT_GT(typed.right, typed.left);
  const ScreenBox text = {typed.left, typed.top, typed.right - 4, typed.bottom};
  const auto answerTheQuestion = [] {
    if (!WindowNamed("Declare a Name")) return false;
    RunCommand("xdotool key Return");
    return WindowGone("Declare a Name");
  };
  const auto undoItem = [&](const std::string& name) {
    ScreenBox menu;
    if (!OpenMenu(display, window.left + kEditMenuX, window.top + kMenuBarY, &menu)) return std::vector<uint32_t>{};
    const XPixels shot = KeptShot(display, "framed-redo-menu-" + name);
    RunCommand("xdotool key Escape");
    Settle();
    return pixelsIn(shot, {menu.left, menu.top, menu.right, menu.top + 28});
  };
  const std::vector<uint32_t> offersUndo = undoItem("undo");
  ASSERT_FALSE(offersUndo.empty());
  RunCommand("xdotool key ctrl+z");
  ASSERT_TRUE(answerTheQuestion()) << "the new name q is asked about";
  XPixels undone;
  lastLine("undone", &undone);
  EXPECT_LT(DarkPixels(undone, text), DarkPixels(typedShot, text)) << "the last key is undone";
  EXPECT_TRUE(undoItem("redo") != offersUndo) << "the first item reads Redo";
  RunCommand("xdotool key ctrl+shift+z");
  // The redone line names q again before its declaration: it is asked
  // about again.
  ASSERT_TRUE(answerTheQuestion());
  XPixels redone;
  lastLine("redone", &redone);
  EXPECT_EQ(DarkPixels(redone, text), DarkPixels(typedShot, text)) << "Ctrl+Shift+Z redoes it";
  EXPECT_TRUE(undoItem("undo-again") == offersUndo) << "the first item reads Undo again";
}
// With the line x + 3 = 5 selected whole by its icon, each command that
// cannot work on it says why in a message: Isolate and Move Over want a
// term inside one side, Table to List a table, the comment styles and
// colours a comment.
TEST_F(FramedWindows, CommandsThatCannotWorkOnASelectedLineSayWhy) {
  ASSERT_FALSE(typeAndSelectTheLine("x + 3 = 5", "framed-line-typed").empty());
  const struct {
    const char* command;
    int titleX;
    std::vector<int> rows;
  } cases[] = {
      {"isolate", kAlgebraMenuX, {kRearrangeRow, kIsolateRow}},
      {"move-over", kAlgebraMenuX, {kRearrangeRow, kMoveOverRow}},
      {"table-to-list", kAlgebraMenuX, {kListsRow, kTableToListRow}},
      {"bold", kEditMenuX, {kCommentStyleRow, kBoldRow}},
      {"red-text", kEditMenuX, {kTextColourRow, kRedRow}},
      {"red-background", kEditMenuX, {kBackgroundColourRow, kRedRow}},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(ChooseFromWindowMenu(display, first, c.titleX, kMenuBarY, c.rows)) << c.command;
    const Window message = WindowNamed("Error");
    EXPECT_NE(message, 0u) << c.command << " says why it cannot";
    if (!message) continue;
    Settle();
    const ScreenBox box = WindowBox(display, message);
    EXPECT_GT(DarkPixels(KeptShot(display, std::string("framed-says-why-") + c.command),
                         InWindow(box, kErrorMessageItem)),
              300)
        << c.command << ": its message";
    RunCommand("xdotool key Return");
    EXPECT_TRUE(WindowGone("Error")) << c.command;
  }
}
// The line a = 5 selected by its icon and dragged with Ctrl held onto the
// line y = a + 1 substitutes a there: a new line comes below.
TEST_F(FramedWindows, ALineDraggedWithCtrlOntoAnotherSubstitutesItsStatement) {
  typeToTheKeyboard("a = 5");
  RunCommand("xdotool key Return");
  typeToTheKeyboard("y = a + 1");
  const ScreenBox window = WindowBox(display, first);
  const ScreenBox band = {window.left, window.top + 30, window.left + 400, window.bottom - 30};
  const std::vector<ScreenBox> typed = InkRows(KeptShot(display, "framed-drag-typed"), band);
  ASSERT_GE(typed.size(), 2u);
  const ScreenBox source = typed[typed.size() - 2], target = typed.back();
  ClickAt(source.left + kIconWidth / 2, (source.top + source.bottom) / 2);
  const int fromX = source.left + kIconWidth + 10, fromY = (source.top + source.bottom) / 2;
  const int toX = target.right - 3, toY = (target.top + target.bottom) / 2;
  RunCommand("xdotool mousemove " + std::to_string(fromX) + " " + std::to_string(fromY) +
             " keydown ctrl mousedown 1 mousemove " + std::to_string(fromX) + " " + std::to_string(fromY + 4) +
             " mousemove " + std::to_string(toX) + " " + std::to_string(toY));
  Settle();
  KeptShot(display, "framed-drag-target");
  RunCommand("xdotool mouseup 1 keyup ctrl");
  Settle();
  const std::vector<ScreenBox> dropped = InkRows(KeptShot(display, "framed-drag-dropped"), band);
  EXPECT_EQ(dropped.size(), typed.size() + 1) << "the substituted line comes below y = a + 1";
}
// The quotient (x^2 - 1)/(x - 1) selected whole by its icon: Simplify,
// which cancels only factors already written out, changes nothing and
// says so in a notice; no line is added.
TEST_F(FramedWindows, ASimplifyThatChangesNothingSaysSo) {
  const std::vector<ScreenBox> rows = typeAndSelectTheLine("(x^2-1)/(x-1)", "framed-quotient-typed");
  ASSERT_FALSE(rows.empty());
  ASSERT_TRUE(ChooseFromWindowMenu(display, first, kAlgebraMenuX, kMenuBarY, {kSimplifyRow}));
  const Window notice = WindowNamed("Information");
  ASSERT_NE(notice, 0u) << "Simplify says why it changed nothing";
  Settle();
  const ScreenBox box = WindowBox(display, notice);
  EXPECT_GT(DarkPixels(KeptShot(display, "framed-simplify-says-why"), InWindow(box, kErrorMessageItem)), 300)
      << "its message";
  RunCommand("xdotool key Return");
  EXPECT_TRUE(WindowGone("Information"));
  EXPECT_EQ(InkRows(KeptShot(display, "framed-simplify-after"), lineBand()).size(), rows.size()) << "no line added";
}
}  // namespace
