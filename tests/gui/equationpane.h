// An equation pane in a shown window on the display, for tests of the box
// editor as a person uses it: its keys run the editing commands on every
// selection (typing, the arrows, Return), two-byte characters go to the
// two-byte input, presses to the pane's click, and the pane lays its tree
// out and draws it again after each; shots of the window by ImageMagick's
// import.
#pragma once

#include <gtest/gtest.h>
#include <X11/Xlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/pane.h"
#include "boxes/selection.h"
#include "boxes/template.h"
#include "gui/screennotebook.h"

class EquationPane : public oPane {
 public:
  eHeader* root = nullptr;
  uint8_t rulerMode = 0;
  bool showSelection = false;  // carets and ranges drawn after the tree

  uint8_t keystroke(int c) override;
  uint8_t asianKeystroke(UniChar c) override;
  void click(const oPoint* pnt) override;
  void paint();
};

// A window shot read back from its PNG, pixels as 0xRRGGBB.
struct Shot {
  int width = 0, height = 0;
  std::vector<uint32_t> rgb;
  uint32_t at(int x, int y) const { return rgb[static_cast<size_t>(y) * width + x]; }
};
Shot importWindow(Window window, const std::string& path);
bool dark(uint32_t rgb);
bool inside(const oZone& z, int x, int y);

class EquationPaneTest : public ScreenNotebookTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // The pane in a shown, active window.
  Window showPane();
  // A row holding only a caret, then the box inserted there.
  void insert(eExpr* box);
  // The pane's tree over the row, nothing selected.
  void showRow(eString* row);
  // A zone of the pane in the X window's pixels (the menu bar above it).
  oZone inWindow(oZone z, Window x);
  oZone zoneOf(eExpr* box, Window x);

  // What a person does: the window's shot (its name in the temporary
  // folder), keys sent to the window, a point of the pane on the screen,
  // and a press at from with the mouse moved in steps to to (Ctrl held
  // when asked), run beside this process, which tracks.
  Shot shot(Window x, const std::string& name);
  void key(Window x, const std::string& keys);
  std::string screenAt(Window x, int32_t px, int32_t py);
  void personDrags(Window x, oPoint from, oPoint to, bool ctrl);

  ExprContext context = {};
  EquationPane* pane = nullptr;
  oWindow* window = nullptr;
};
