// A person tabulates a curve in the program on the display: a notebook of a
// 2D graph showing its details with the curve (x, x^2) over x = -1...1.
// With nothing selected, Algebra > Tables > New Table opens its dialog on
// the curve's range, and OK puts a table of the curve below the graph;
// then the curve's plot selected by its icon makes a second such table.
// Saved, each table starts at -1 and ends at 1 with an even count of
// values (twice the points of the curve's cache), and holds x^2 at its
// last abscissa.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "gui/curvepixels.h"
#include "gui/programrun.h"
#include "gui/xscreen.h"
#include "support/tempfolder.h"

namespace {
// Algebra > Tables > New Table, from the window's top left.
constexpr int kAlgebraTitleX = 193, kTitleY = 11, kTablesItem = 14, kNewTableItem = 1;

std::string curveNotebook() {
  return PreparedNotebookStart("30 40 960 620") +
         "~V?v0 (x)~p0\n0 ~V?v0 (y)~p0\n"
         "0 ~G1 1 321 321\n1 1 2 4 4\n"
         "(-1...1):(-1...1):(?=0...1):(1):(10)"
         "~L1 0 ? (x,x^2):(x=-1...1)~p0\n"
         "0 ~t~p0\n0 ~e\n";
}

struct TableRecord {
  double start = NAN, incr = NAN;
  int count = -1;
  std::vector<double> values;
};

// The tables of the saved notebook, in order: the grid after "~NR1" and
// the values, one a line.
std::vector<TableRecord> tablesOf(const std::string& saved) {
  std::vector<TableRecord> tables;
  for (size_t at = saved.find("~NR1 "); at != std::string::npos; at = saved.find("~NR1 ", at + 1)) {
    std::istringstream in(saved.substr(at + 5));
    TableRecord t;
    int details = 0;
    in >> details >> t.start >> t.incr >> t.count;
    std::string line;
    std::getline(in, line);
    for (int i = 0; i < t.count && std::getline(in, line); ++i) t.values.push_back(std::strtod(line.c_str(), nullptr));
    tables.push_back(t);
  }
  return tables;
}

// The first pixel, row by row below the frame, near its left edge, that is
// mostly blue: on the curve plot's icon; (-1, -1) when none.
std::pair<int, int> blueBelow(const XPixels& s, const PlotBox& frame, const ScreenBox& window) {
  for (int y = frame.bottom + 2; y < window.bottom - 20; ++y)
    for (int x = frame.left; x < frame.left + 30; ++x) {
      const uint32_t c = s.at(x, y);
      const int r = (c >> 16) & 255, g = (c >> 8) & 255, b = c & 255;
      if (b > 150 && r < 120 && g < 170) return {x, y};
    }
  return {-1, -1};
}

class CurveTables : public PreparedDocumentTest {
 protected:
  CurveTables() : PreparedDocumentTest("curve-table", curveNotebook()) {}
  // New Table from the menu, and OK in its dialog.
  bool newTable(Window window, const std::string& shotName) {
    if (!ChooseFromWindowMenu(display, window, kAlgebraTitleX, kTitleY, {kTablesItem, kNewTableItem})) return false;
    Settle();
    const Window dialog = WindowNamed("New Table");
    if (dialog == 0) return false;
    shot(shotName);
    RunCommand("xdotool windowfocus --sync " + std::to_string(dialog) + " key Return");
    const bool gone = WindowGone("New Table");
    Settle();
    return gone;
  }
};

TEST_F(CurveTables, TheNearestCurveAndASelectedPlotAreTabulatedBelowTheGraph) {
  const Window window = start();
  ASSERT_NE(window, 0u);
  const ScreenBox box = WindowBox(display, window);
  const XPixels opened = shot("opened");
  const std::vector<PlotBox> frames =
      GraphFrames(opened, {box.left, box.top, box.right, box.bottom}, {{320, 320}}, true);
  ASSERT_EQ(frames.size(), 1u);
  const PlotBox frame = frames[0];
  ASSERT_TRUE(newTable(window, "nothing-selected-dialog")) << "the dialog shows and OK closes it";
  shot("first-table");

  // The plot's icon, the blue curve at the left of its row in the details.
  const auto icon = blueBelow(shot("before-plot"), frame, box);
  ASSERT_GE(icon.first, 0) << "the plot's icon";
  ClickAt(icon.first, icon.second);
  shot("plot-selected");
  ASSERT_TRUE(newTable(window, "plot-selected-dialog"));
  shot("second-table");

  KeysTo(window, "ctrl+s");
  Settle();
  const std::string saved = ReadFile(path);
  const size_t graphEnd = saved.find("~L1");
  ASSERT_NE(graphEnd, std::string::npos) << saved;
  EXPECT_GT(saved.find("~NR1"), graphEnd) << "below the graph";
  const std::vector<TableRecord> tables = tablesOf(saved);
  ASSERT_EQ(tables.size(), 2u) << saved;
  for (const TableRecord& t : tables) {
    EXPECT_DOUBLE_EQ(t.start, -1);
    EXPECT_EQ(t.count % 2, 0) << t.count;
    EXPECT_GE(t.count, 6);
    EXPECT_NEAR(t.start + t.incr * (t.count - 1), 1, 1e-9) << "the range's end";
    ASSERT_EQ(static_cast<int>(t.values.size()), t.count);
    EXPECT_NEAR(t.values.back(), 1, 1e-9) << "x^2 at 1";
    EXPECT_NEAR(t.values.front(), 1, 1e-9) << "x^2 at -1";
  }
}
}  // namespace
