// Tables as props: the width of their chart, its bars and range, and the
// header of their details.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "expr/obj.h"
#include "layout/engine.h"
#include "layout/tablelayout.h"
#include "layout_fixture.h"
#include "numeric/tablebuild.h"

namespace {
// Tables made through table() are kept in the fixture and freed in TearDown before the base
// fixture goes, so a test must not free one itself.
class TableLayout : public LayoutTest {
 protected:
  Obj** table(std::vector<double> values) {
    Obj** t = NewR1Table(0, 1, static_cast<int32_t>(values.size()), values.data());
    tables.push_back(t);
    return t;
  }
  void TearDown() override {
    for (Obj** t : tables) DispObj(t);
    LayoutTest::TearDown();
  }
  // The table is sized first, then drawn at 0,0, and its paintZone calls are kept in drawing
  // order; the tests take each of them for one bar.
  std::vector<std::string> bars(Obj** t) {
    SizeTree(t, 0);
    std::vector<std::string> found;
    for (const std::string& c : CallsOf(drawnAt(t, 0, 0), "paintZone")) found.push_back(c);
    return found;
  }
  // The left and right edges of the painted bars.
  std::vector<std::pair<int, int>> barEdges(Obj** t) {
    std::vector<std::pair<int, int>> edges;
    for (const std::string& c : bars(t)) {
      int l = 0, top = 0, r = 0, b = 0;
      // The recorded text is parsed back into numbers: "paintZone 3,5,7,9" gives the edges 3 and
      // 7, while top and bottom are read and dropped.
      std::sscanf(c.c_str(), "paintZone %d,%d,%d,%d", &l, &top, &r, &b);
      edges.emplace_back(l, r);
    }
    return edges;
  }
  std::vector<Obj**> tables;
};

TEST_F(TableLayout, TheChartWidensWithTheLogarithmOfTheCount) {
  Obj** t = table(std::vector<double>(10, 1.0));
  SizeTree(t, 0);
  EXPECT_EQ(TableOf(t)->displaywidth, 119);
}

TEST_F(TableLayout, UpTo24BarsHaveGapsAndMoreTouch) {
  // With 24 values the second bar starts one unit past the right edge of the first; with 25 it
  // starts on that edge.
  for (const auto& [n, gaps] : {std::pair{24, true}, std::pair{25, false}}) {
    std::vector<double> values(n);
    for (int i = 0; i < n; ++i) values[i] = i + 1;
    const auto edges = barEdges(table(values));
    ASSERT_EQ(static_cast<int>(edges.size()), n);
    EXPECT_EQ(edges[1].first, edges[0].second + (gaps ? 1 : 0)) << n;
  }
}

TEST_F(TableLayout, WithoutFiniteValuesTheRangeIsUnknownAndTheChartGoesFromMinusOneToOne) {
  Obj** t = table({NAN, NAN, INFINITY});
  SizeTree(t, 0);
  EXPECT_TRUE(std::isnan(TableOf(t)->mini) && std::isnan(TableOf(t)->maxi));
  const auto drawn = bars(t);
  ASSERT_EQ(drawn.size(), 3u);
  int l = 0, top = 0, r = 0, b = 0;
  std::sscanf(drawn[0].c_str(), "paintZone %d,%d,%d,%d", &l, &top, &r, &b);
  EXPECT_EQ(top, b) << "an empty bar at the axis halfway down";
  // Adding 1 before the integer division rounds a half up: a chart 5 units high has its axis at 3
  // + 3 = 6.
  EXPECT_EQ(top, 3 + (TableOf(t)->displayheight + 1) / 2) << "rounded to the nearest unit";
}

TEST_F(TableLayout, AConstantPositiveTableChartsFromZero) {
  Obj** t = table({2, 2, 2});
  const auto drawn = bars(t);
  ASSERT_EQ(drawn.size(), 3u);
  int l = 0, top = 0, r = 0, b = 0;
  std::sscanf(drawn[0].c_str(), "paintZone %d,%d,%d,%d", &l, &top, &r, &b);
  EXPECT_EQ(top, 3) << "up to the top";
  EXPECT_EQ(b, 3 + TableOf(t)->displayheight) << "from the bottom, 0";
}

TEST_F(TableLayout, TheDetailsAddTheButtonsTheHeaderAndARowForEachValue) {
  Obj** t = table({1, 2, 3});
  SizeTree(t, 0);
  const oCoord closed = (*t)->where.bottom - (*t)->where.top;
  // The size mark is cleared along with this change, so that the second SizeTree does not rest on
  // the closed layout.
  TableOf(t)->showdetails = 1;
  (*t)->sized = 0;
  SizeTree(t, 0);
  const oCoord open = (*t)->where.bottom - (*t)->where.top;
  // Three of the six lines are the rows of the values 1, 2 and 3; the other three and the fixed
  // sizes do not depend on the count.
  EXPECT_EQ(open - closed, 6 * TableLineHeight() + dMainSize + dSixteen + dFour);
}
}  // namespace

namespace {
// The column of the values is as wide as a sample number of the shown
// digits and nine more characters, and never wider than the whole sample
// of 28, whatever digit count a file gives.
TEST_F(TableLayout, TheValueColumnIsCutAtTheLongestSample) {
  const auto columnWidth = [this](uint8_t digits) {
    prefs.digits = digits;
    Obj** t = table({1, 2, 3});
    TableOf(t)->showdetails = 1;
    SizeTree(t, 0);
    return TableOf(t)->numwidth;
  };
  // 19 digits and nine more characters make exactly the sample's 28, so 20 and 60 digits must give
  // the same width as 19, while 15 still gives a narrower column.
  const oCoord shortest = columnWidth(15), longest = columnWidth(19);
  EXPECT_LT(shortest, longest);
  EXPECT_EQ(columnWidth(20), longest);
  EXPECT_EQ(columnWidth(60), longest);
}
}  // namespace
