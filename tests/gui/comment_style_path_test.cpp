// A person styles what they typed in an equation pane on the display: x,
// Ctrl+^ and 2 type x squared, a drag selects the row, Edit ▸ Comment
// Style ▸ Bold and Edit ▸ Comment Font, Size and Style… are picked from the
// window's menu bar, 2 is typed into the dialog's size field and Return
// confirms it; Edit ▸ Undo twice undoes the dialog and redoes it. The
// menus' comment commands reach an equation pane only with comments, so
// the test's loop sends the codes they will send (0x6004, 0x6400, 0x6111)
// once the person has picked each item, the notebook's undo record cleared
// before each but Undo as the notebook does. The window's shots (import
// -window) show the bold ink, the larger x and the undone pixels.
#include <gtest/gtest.h>
// After the test framework: Xlib's macros would spoil its names.
#include <X11/Xlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "base/error.h"
#include "boxes/driver.h"
#include "boxes/string.h"
#include "boxes/templates.h"
#include "eqedit/command.h"
#include "gui/equationpane.h"
#include "gui/programrun.h"
#include "gui/xscreen.h"
#include "notebook/undo.h"
#include "shell/modalhost.h"

namespace {
// The Edit menu in the window's own menu bar and its rows (separators left
// out): Undo, Comment Style ▸ Bold, Comment Font, Size and Style….
constexpr int kEditMenuX = 58, kMenuBarY = 11;
constexpr int kUndoRow = 1, kCommentStyleRow = 11, kBoldRow = 2, kFontSizeStyleRow = 12;

class CommentStylePath : public EquationPaneTest {
 protected:
  // Passes of the main loop while a command of comments not yet built may
  // raise "not available" from the menu; until the condition holds.
  template <class Condition>
  bool pumpUntil(Condition condition, int passes) {
    for (int pass = 0; pass < passes; ++pass) {
      const int16_t code = oPROTECT(ProgramEvent());
      if (code) {
        EXPECT_EQ(code, kErrUnimplemented);
        oDropError();
      }
      XSync(display, False);
      if (condition()) return true;
    }
    return false;
  }
  // The person picks the menu items while this process runs its loop: the
  // walk through the menu runs in a child with its own connection.
  bool personPicks(Window x, const std::vector<int>& rows) {
    int left = 0, top = 0;
    Window child = 0;
    XTranslateCoordinates(display, x, DefaultRootWindow(display), 0, 0, &left, &top, &child);
    const pid_t walker = fork();
    if (walker == 0) {
      Display* own = XOpenDisplay(nullptr);
      const bool chosen = own && ChooseFromMenu(own, left + kEditMenuX, top + kMenuBarY, rows);
      _exit(chosen ? 0 : 1);
    }
    int status = -1;
    const bool done = pumpUntil([&] { return waitpid(walker, &status, WNOHANG) == walker; }, 200000);
    pumpUntil([] { return false; }, 20);
    return done && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  // The person types into the dialog that the command opens; the dialog's
  // own loop runs meanwhile.
  void personTypesIntoTheDialog(const std::string& keys, int command) {
    oRuntimeDialogHost onScreen;
    oSetDialogHost(&onScreen);
    const std::string done = testing::TempDir() + "zelkovar-commentstyle-typed.done";
    std::remove(done.c_str());
    RunCommand("(sleep 2; xdotool key --delay 120 " + keys + "; touch " + done + ") >/dev/null 2>&1 &");
    send(command);
    oSetDialogHost(&dialogs);
    pumpUntil([&] { return std::ifstream(done).good(); }, 200000);
  }
  // As the notebook will for a comment: its undo record cleared before
  // every command but Undo, the code passed on as a menu choice.
  void send(int command) {
    if (command != 0x6111) ResetUndo();
    eUserCommand(command, 1);
    pane->paint();
  }
  eExpr* xBox() { return pane->root->get(0)->get(0)->get(0)->get(0); }
  static int darkIn(const Shot& s, const oZone& z) {
    int n = 0;
    for (int py = std::max(0, z.top); py < std::min(s.height, z.bottom); ++py)
      for (int px = std::max(0, z.left); px < std::min(s.width, z.right); ++px) n += dark(s.at(px, py));
    return n;
  }
  // The rows from the first to the last holding ink in the zone.
  static int inkHeight(const Shot& s, const oZone& z) {
    int first = -1, last = -1;
    for (int py = std::max(0, z.top); py < std::min(s.height, z.bottom); ++py) {
      for (int px = std::max(0, z.left); px < std::min(s.width, z.right); ++px) {
        if (!dark(s.at(px, py))) continue;
        if (first < 0) first = py;
        last = py;
        break;
      }
    }
    return first < 0 ? 0 : last - first + 1;
  }
  // The pane's pixels in the window shot.
  std::vector<uint32_t> panePixels(const Shot& s, Window x) {
    const oZone z = inWindow(pane->portzone, x);
    std::vector<uint32_t> out;
    for (int py = std::max(0, z.top); py < std::min(s.height, z.bottom); ++py)
      for (int px = std::max(0, z.left); px < std::min(s.width, z.right); ++px) out.push_back(s.at(px, py));
    return out;
  }
};

TEST_F(CommentStylePath, BoldThenTwoStepsLargerThenUndoAndRedo) {
  const Window x = showPane();
  ASSERT_NE(x, 0u);
  showRow(eNewBlank());
  eSelect(pane->root->get(0), 0, 0, 0, 0);
  pane->paint();
  key(x, "x ctrl+asciicircum 2");
  eString* row = static_cast<eString*>(pane->root->get(0));
  ASSERT_EQ(row->count, 1);
  ASSERT_TRUE(row->get(0)->isTemplate()) << "x squared";
  const oZone paneRow = [&] {
    SizePort = pane;
    eSetWhere(row);
    return eWhere;
  }();
  const int32_t middle = (paneRow.top + paneRow.bottom) / 2;
  personDrags(x, {paneRow.left + 1, middle}, {paneRow.right + 8, middle}, false);
  ASSERT_NE(eTheSelection[0].expr, nullptr) << "the drag selected the row";

  const Shot plain = shot(x, "commentstyle-plain");
  const oZone plainX = zoneOf(xBox(), x);
  const int plainInk = darkIn(plain, plainX);
  const int plainHeight = inkHeight(plain, plainX);
  ASSERT_GT(plainInk, 0);

  ASSERT_TRUE(personPicks(x, {kCommentStyleRow, kBoldRow})) << "Edit ▸ Comment Style ▸ Bold";
  send(0x6004);
  const Shot bold = shot(x, "commentstyle-bold");
  EXPECT_GT(darkIn(bold, zoneOf(xBox(), x)), plainInk) << "bold ink is heavier";

  ASSERT_TRUE(personPicks(x, {kFontSizeStyleRow})) << "Edit ▸ Comment Font, Size and Style…";
  personTypesIntoTheDialog("2 Return", 0x6400);
  const Shot larger = shot(x, "commentstyle-larger");
  const int largerHeight = inkHeight(larger, zoneOf(xBox(), x));
  EXPECT_NEAR(largerHeight, plainHeight * 18 / 12, 1) << plainHeight << " rows before";

  ASSERT_TRUE(personPicks(x, {kUndoRow})) << "Edit ▸ Undo";
  send(0x6111);
  const Shot undone = shot(x, "commentstyle-undone");
  EXPECT_TRUE(panePixels(undone, x) == panePixels(bold, x)) << "the pane as after Bold";
  ASSERT_TRUE(personPicks(x, {kUndoRow})) << "Edit ▸ Undo again";
  send(0x6111);
  const Shot redone = shot(x, "commentstyle-redone");
  EXPECT_TRUE(panePixels(redone, x) == panePixels(larger, x)) << "the pane as after the dialog";
}
}  // namespace
