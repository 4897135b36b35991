// A person right-clicks a graph in the program on the display: a notebook
// of a 2D graph showing its details, frame 320 by 320, with a curve. A
// right click on the x row's popup opens that popup, and its second item
// sets the graph's aspect; a right click on the graph's icon opens the
// context menu, whose Edit > Copy copies the graph, selected with a click
// on its icon before, as notebook text that another program (xclip) reads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/curvepixels.h"
#include "gui/programrun.h"
#include "gui/xscreen.h"
#include "support/programs.h"
#include "support/tempfolder.h"

namespace {
// The context menu's Edit (its third row of items, after two title rows)
// and, in it, Copy (the second).
constexpr int kEditRow = 3, kCopyItem = 2;
// The aspect popup's second item: the same scale on both axes.
constexpr int kSameScaleItem = 2;

std::string graphNotebook() {
  return PreparedNotebookStart("30 40 960 620") +
         "~V?v0 (x)~p0\n0 ~V?v0 (y)~p0\n"
         "0 ~G1 1 321 321\n1 1 2 4 4\n"
         "(-1...1):(-1...1):(?=0...1):(1):(10)"
         "~L1 0 ? (x,x):(x=-1...1)~p0\n"
         "0 ~t~p0\n0 ~e\n";
}

class GraphRightClicks : public PreparedDocumentTest {
 protected:
  GraphRightClicks() : PreparedDocumentTest("graph-rclick", graphNotebook()) {}
  // The graph's record line as saved: the line after "~G".
  std::string savedGraphRecord(Window window) {
    KeysTo(window, "ctrl+s");
    Settle();
    const std::string saved = ReadFile(path);
    const size_t at = saved.find("~G");
    if (at == std::string::npos) return "none";
    const size_t line = saved.find('\n', at);
    return saved.substr(line + 1, saved.find('\n', line + 1) - line - 1);
  }
};

TEST_F(GraphRightClicks, APopupOpensItselfAndTheIconTheContextMenu) {
  const Window window = start();
  ASSERT_NE(window, 0u);
  const ScreenBox box = WindowBox(display, window);
  const XPixels s = shot("opened");
  const std::vector<PlotBox> frames = GraphFrames(s, {box.left, box.top, box.right, box.bottom}, {{320, 320}}, true);
  ASSERT_EQ(frames.size(), 1u);
  const PlotBox frame = frames[0];
  const std::vector<PlotBox> popups = PopupArrows(s, frame.left, box.right, frame.bottom, box.bottom - 20);
  ASSERT_GE(popups.size(), 1u) << "the x row's popup";
  const std::string before = savedGraphRecord(window);

  const PlotBox& aspect = popups[0];
  ASSERT_TRUE(ChooseFromContextMenu(display, aspect.left + 2, aspect.top + 1, {kSameScaleItem}));
  shot("aspect-chosen");
  const std::string after = savedGraphRecord(window);
  EXPECT_NE(after, before) << "the popup's choice is in the graph's record";

  // The graph's icon: the square in its frame's top left corner.
  const int iconX = frame.left + 7, iconY = frame.top + 7;
  ClickAt(iconX, iconY);
  shot("graph-selected");
  ASSERT_TRUE(ChooseFromContextMenu(display, iconX, iconY, {kEditRow, kCopyItem}));
  shot("copied");
  const std::string copied = RunCommand("timeout 10 xclip -selection clipboard -o 2>/dev/null");
  EXPECT_EQ(copied.substr(0, 2), "~G") << copied.substr(0, 80);
  EXPECT_EQ(savedGraphRecord(window), after) << "copying leaves the graph";
}
}  // namespace
