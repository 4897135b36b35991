// Normal-mode page cutting: where pages end between and inside props
// (comments between their lines, graphs into slices, tables never), the
// comments a cut may insert and their removal, and the line walk the page
// markers measure with. The pages are 72 dots to the inch: one device unit
// is a point, as on the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/error.h"
#include "boxes/dxstring.h"
#include "expr/obj.h"
#include "expr/theory.h"
#include "graphs/graphrecords.h"
#include "graphs/limits.h"
#include "layout/engine.h"
#include "layout/ports.h"
#include "notebook/comment.h"
#include "output/copy.h"
#include "output/pagecut.h"
#include "printing_fixture.h"

namespace {
class PageCutting : public PrintingTest {
 protected:
  FileView* open(const std::string& props, const std::string& leaf = "Notes.vsk") {
    view = openNotebook(props, leaf);
    return view;
  }
  Obj** theory() { return view->notebook->theory; }
  Obj** at(int32_t i) { return Slot(theory(), FirstProp(theory()) + i); }
  // Puts a comment of the text wrapped at the width before the prop i.
  Obj** insertComment(int32_t i, const char* text, int32_t width) {
    Obj** comment = NewComment(text, width, 'c');
    InsertObj(theory(), FirstProp(theory()) + i, comment);
    return comment;
  }
  // Lays the notebook out as pagination does (a tall page), so that zones
  // can be read.
  void layOut() {
    ASSERT_EQ(setUpPage(468, 5000), 0);
    ASSERT_EQ(oPROTECT(NewPrecalcDoc()), 0);
  }
  oZone zone(Obj** obj) {
    oZone z;
    GetGlobalCoords(obj, &z);
    return z;
  }
  // Paginates on a page of the height (less the header band).
  std::vector<pageRow> paginate(int32_t pageHeight) {
    EXPECT_EQ(setUpPage(468, pageHeight + 16), 0);
    EXPECT_EQ(oPROTECT(NewPrecalcDoc()), 0);
    EXPECT_EQ(PageHeight, pageHeight);
    return std::vector<pageRow>(pageRows.begin(), pageRows.begin() + totalPageRows + 1);
  }
  FileView* view = nullptr;
};

// An empty notebook is one page; a page break ends its page where it
// stands, whether or not it fits.
TEST_F(PageCutting, AnEmptyNotebookIsOnePageAndAPageBreakEndsItsPage) {
  const struct {
    const char* leaf;
    std::string props;
    int32_t pages;
  } cases[] = {
      {"Empty.vsk", "", 1},
      {"Break.vsk", lines(2) + pageBreak() + lines(1, 3), 2},
      {"TwoBreaks.vsk", lines(1) + pageBreak() + pageBreak() + lines(1, 2), 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.leaf);
    ASSERT_NE(open(c.props, c.leaf), nullptr);
    layOut();
    const std::vector<pageRow> rows = paginate(2000);
    EXPECT_EQ(totalPageRows, c.pages);
    for (int32_t r = 0; r + 1 < totalPageRows; ++r)
      EXPECT_EQ((*rows[r].lastobj)->type, 'B') << "page " << r + 1 << " ends with its page break";
  }
}

TEST_F(PageCutting, AOneLineCommentThatDoesNotFitMovesWhole) {
  ASSERT_NE(open(lines(3)), nullptr);
  Obj** comment = insertComment(3, "Short", 300);
  layOut();
  const std::vector<pageRow> rows = paginate(zone(comment).bottom - 2);
  ASSERT_EQ(totalPageRows, 2);
  EXPECT_EQ(rows[0].lastobj, at(2)) << "the page ends with the last line";
  EXPECT_EQ(rows[1].lastobj, comment);
  EXPECT_EQ(rows[1].lastlinenum, 0);
  EXPECT_EQ(rows[1].vertoffset, zone(at(2)).bottom) << "the next page starts below it";
}

TEST_F(PageCutting, ALongerCommentIsCutAtTheFirstLineNotFittingAndClippedAPointAbove) {
  ASSERT_NE(open(lines(1)), nullptr);
  Obj** comment = insertComment(1, "one two three four five six seven eight nine ten eleven twelve thirteen", 60);
  layOut();
  const eDxStringInfo* info = static_cast<eDxString*>(CommentTop(comment))->info;
  ASSERT_GE(info->nlines, 4);
  const int32_t above = zone(at(0)).bottom;
  const std::vector<int32_t> tops = {info->line[0].top, info->line[1].top, info->line[2].top, info->line[3].top};
  const std::vector<pageRow> rows = paginate(above + tops[2] + 1);
  ASSERT_GE(totalPageRows, 2);
  EXPECT_EQ(rows[0].lastobj, comment);
  EXPECT_EQ(rows[0].lastlinenum, 3) << "the walk's step 3 did not fit";
  EXPECT_EQ(rows[0].cliphere, above + tops[2] - dOne);
  EXPECT_EQ(rows[1].vertoffset, above + tops[2] - dOne);
}

TEST_F(PageCutting, AGraphTallerThanTwoPagesIsSlicedRestOfPageThenPageHigh) {
  ASSERT_NE(open(lines(1) + "~G10 50 560 150\n0 1 5 4 4\n(0...1):(0...1):(?=0...1):(1):(10)~t~p0\n0 "), nullptr);
  Obj** graph = at(1);
  ASSERT_EQ((*graph)->type, 'G');
  GraphRecord(graph)->showdetails = 0;
  layOut();
  oZone frame;
  GetFBounds(graph, &frame);
  const int32_t page = 200, above = zone(at(0)).bottom;
  ASSERT_GT(frame.bottom - frame.top, 2 * page);
  ASSERT_LT(frame.bottom - frame.top, 3 * page - above);
  const std::vector<pageRow> rows = paginate(page);
  ASSERT_EQ(totalPageRows, 3);
  EXPECT_EQ(rows[0].lastobj, graph);
  EXPECT_EQ(rows[0].estlastcoord, page - above) << "the first slice fills the page";
  EXPECT_EQ(rows[1].lastobj, graph);
  EXPECT_EQ(rows[1].estlastcoord, page) << "then a page-high slice";
  EXPECT_EQ(rows[1].vertoffset, page);
  EXPECT_EQ(rows[2].vertoffset, 2 * page);
}

// A graph with its settings shown: its frame, its settings and its plots
// placed in turn, the pages going on however tall the frame is.
TEST_F(PageCutting, AGraphWithItsDetailsShownIsPlacedPartByPart) {
  const struct {
    const char* bounds;
    int32_t page;
    const char* leaf;
  } cases[] = {{"10 50 560 150", 200, "Tall.vsk"}, {"10 50 110 150", 130, "Short.vsk"}};
  for (const auto& c : cases) {
    ASSERT_NE(open(lines(3) + "~G" + c.bounds + "\n0 1 5 4 4\n(0...1):(0...1):(?=0...1):(1):(10)~t~p0\n0 ", c.leaf),
              nullptr);
    Obj** graph = at(3);
    ASSERT_EQ((*graph)->type, 'G');
    GraphRecord(graph)->showdetails = 1;
    layOut();
    const std::vector<pageRow> rows = paginate(c.page);
    ASSERT_GE(totalPageRows, 2) << c.bounds;
    bool graphNamed = false;
    for (int32_t r = 0; r < totalPageRows; ++r) {
      EXPECT_GT(rows[r + 1].vertoffset, rows[r].vertoffset) << c.bounds << " row " << r;
      graphNamed = graphNamed || rows[r].lastobj == graph;
    }
    EXPECT_TRUE(graphNamed) << c.bounds << ": a page ends inside the graph";
    EXPECT_GE(rows[totalPageRows].vertoffset, zone(graph).bottom) << c.bounds << ": all of the graph is on a page";
  }
}

TEST_F(PageCutting, ATableThatDoesNotFitStartsAPageUncut) {
  ASSERT_NE(open("~V?v0 (y)~p0\n0 " + lines(2) + "~NR1 1 0 0.5 3 ? ? ? ?\n1\n2.5\n?\ny~p0\n0 "), nullptr);
  Obj** table = at(3);
  ASSERT_EQ((*table)->type, 'N');
  layOut();
  const std::vector<pageRow> rows = paginate(zone(table).bottom - 1);
  ASSERT_EQ(totalPageRows, 2);
  EXPECT_EQ(rows[0].lastobj, at(2));
  EXPECT_EQ(rows[1].lastobj, table);
  EXPECT_EQ(rows[1].vertoffset, zone(at(2)).bottom);
}

TEST_F(PageCutting, APropTallerThanAPageIsSlicedAndThePagesGoOn) {
  ASSERT_NE(open(lines(3)), nullptr);
  layOut();
  const int32_t line = zone(at(0)).bottom - zone(at(0)).top;
  const std::vector<pageRow> rows = paginate(line / 2);
  EXPECT_GT(totalPageRows, 3) << "every line is on pages of its own";
  for (int32_t r = 1; r <= totalPageRows; ++r) EXPECT_GT(rows[r].vertoffset, rows[r - 1].vertoffset) << r;
}

// The first prop a case theory taller than the page, whose header's room
// (an icon and four points) does not fit the page either.
TEST_F(PageCutting, AnUncuttableFirstCaseTheoryGetsAnEmptyCommentThatCleanUpRemoves) {
  ASSERT_NE(open("~T~A(1=1)~p0\n0 ~A(2=2)~p0\n0 ~t~p0\n0 " + lines(1)), nullptr);
  Obj** cases = at(0);
  ASSERT_EQ((*cases)->type, 'T');
  layOut();
  const int32_t count = (*theory())->count, header = dIconSize + dFour;
  ASSERT_GT(zone(cases).bottom, header);
  const std::vector<pageRow> rows = paginate(header - 2);
  ASSERT_EQ((*theory())->count, count + 1);
  EXPECT_EQ((*at(0))->type, 'Q') << "an empty comment before the case theory";
  EXPECT_EQ(at(1), cases);
  EXPECT_EQ(rows[0].dparent, theory());
  EXPECT_EQ(rows[0].dprop, FirstProp(theory()));
  EXPECT_EQ(rows[0].lastobj, at(0));
  CleanUpInserts();
  EXPECT_EQ((*theory())->count, count);
  EXPECT_EQ(at(0), cases);
  EXPECT_EQ(pageRows[0].lastobj, nullptr) << "no row names the removed comment";
  CleanUpInserts();
  EXPECT_EQ((*theory())->count, count) << "a second call removes nothing";
}

TEST_F(PageCutting, TwoPaginationsGiveTheSameRowsAndTheMeasureChangesNothing) {
  ASSERT_NE(open(lines(2)), nullptr);
  Obj** comment = insertComment(2, "one two three four five six seven eight nine ten", 60);
  layOut();
  const eDxStringInfo* info = static_cast<eDxString*>(CommentTop(comment))->info;
  ASSERT_GE(info->nlines, 3);
  const int32_t page = zone(at(1)).bottom + info->line[1].top + 2;
  const std::vector<pageRow> first = paginate(page), second = paginate(page);
  ASSERT_EQ(first.size(), second.size());
  for (size_t r = 0; r < first.size(); ++r) {
    EXPECT_EQ(first[r].vertoffset, second[r].vertoffset) << r;
    EXPECT_EQ(first[r].lastobj, second[r].lastobj) << r;
    EXPECT_EQ(first[r].lastlinenum, second[r].lastlinenum) << r;
    EXPECT_EQ(first[r].cliphere, second[r].cliphere) << r;
  }
  const int32_t height = currentpageheight, offset = vertoffset, rowsBefore = totalPageRows;
  EXPECT_EQ(MeasureLinesBefore(comment, 3), info->line[2].top) << "the steps 0 to 2";
  EXPECT_EQ(currentpageheight, height);
  EXPECT_EQ(vertoffset, offset);
  EXPECT_EQ(totalPageRows, rowsBefore);
  EXPECT_EQ(linebreakernum, 0);
}
}  // namespace
