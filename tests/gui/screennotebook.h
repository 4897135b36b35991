// Notebooks in real windows on the display, in the test's own process:
// the program's start (its resources, menus and notebook layer) over the
// GTK back end, and where a laid-out node shows on the screen.
#pragma once

#include <gtest/gtest.h>
// After the test framework: Xlib's macros would spoil its names.
#include <X11/Xlib.h>

#include <string>

#include "base/error.h"
#include "base/pane.h"
#include "base/zone.h"
#include "shell/events.h"
#include "support/desktop.h"

struct Obj;
class FileView;

class ScreenNotebookTest : public DesktopTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  static std::string titleOf(oPane* view);
  // A node's laid-out zone on the screen, as the view shows it now.
  static oZone onScreen(FileView* view, Obj** node);

  // Passes of the main loop until the condition holds (at most the
  // passes); false when it never held.
  template <class Condition>
  bool runUntil(Condition condition, int passes = 60) {
    bool held = false;
    for (int pass = 0; pass < passes && !held; ++pass) {
      EXPECT_EQ(oPROTECT(ProgramEvent()), 0);
      XSync(display, False);
      held = condition();
    }
    return held;
  }
  // Passes of the main loop until the program in this process has taken
  // in and drawn all that was sent to it (at most kProgramWaitSeconds).
  void settle();
  // The props (in the tree notation) in a window at the zone that the main
  // loop activates and paints; nothing selected.
  FileView* shownNotebook(const std::string& props, const oZone& zone);

  Display* display = nullptr;
};
