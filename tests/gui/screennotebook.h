// Notebooks in real windows on the display, in the test's own process:
// the program's start (its resources, menus and notebook layer) over the
// GTK back end, and where a laid-out node shows on the screen.
#pragma once

#include <gtest/gtest.h>
// After the test framework: Xlib's macros would spoil its names.
#include <X11/Xlib.h>

#include <string>

#include "base/pane.h"
#include "base/zone.h"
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

  Display* display = nullptr;
};
