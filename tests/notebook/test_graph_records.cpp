/*
 * Pastes or opens graph and plot records, looks at the structures they produce, and writes them
 * out again to compare the text. Pasted text goes to the end of the active notebook, so lastProp()
 * finds the graph just read, and its plots start at FirstProp(graph). Animation, rotation, the
 * version flags and the saving of caches are governed by global variables, which the tests set
 * just before reading or writing and put back afterwards. Whole documents are compared byte for
 * byte, single records mostly by the fields they start with.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "base/error.h"
#include "base/istream.h"
#include "base/port.h"
#include "documentsupport/notebook_fixture.h"
#include "documentsupport/written.h"
#include "expr/compile.h"
#include "expr/obj.h"
#include "expr/selection.h"
#include "expr/theory.h"
#include "graphs/animation.h"
#include "graphs/axes.h"
#include "graphs/contours.h"
#include "graphs/curves.h"
#include "graphs/fields.h"
#include "graphs/graphrecords.h"
#include "graphs/grids.h"
#include "graphs/scatterplots.h"
#include "graphs/rotation.h"
#include "graphs/surfaces.h"
#include "graphs/tags.h"
#include "layout/typing.h"
#include "notebook/docversion.h"
#include "notebook/fields.h"
#include "notebook/filewriter.h"
#include "notebook/textreader.h"
#include "notebook/textwriter.h"
#include "support/fixture_resources.h"
#include "support/trees.h"

namespace {
std::filesystem::path dataFolder() {
  return std::filesystem::path(TestFixturesFolder()) / ".." / "notebook" / "data";
}

std::string fileText(const std::string& leaf) {
  // Binary mode keeps the line ends as they are in the file, which the comparison byte for byte
  // depends on.
  std::ifstream in(dataFolder() / leaf, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class GraphDocuments : public OpeningNotebookTest {
 protected:
  GraphDocuments() { compileOnOpening = true; }
  // Reads pasted text at the end of the active notebook, as pasting does.
  static int16_t paste(const std::string& text) {
    ZeroTheSel();
    const int16_t error = OpeningNotebookTest::paste(text);
    // The error is returned and then dropped, so a test can paste again after a refusal.
    if (error) oDropError();
    return error;
  }
  static std::string record(Obj** prop) {
    return WrittenText([&] { PutObj(prop, false); });
  }
  Obj** lastProp() const { return Slot(MainTheory, (*MainTheory)->count - 1); }
  static Obj** lastProp(Notebook* nb) { return Slot(nb->theory, (*nb->theory)->count - 1); }

};

TEST_F(GraphDocuments, DocumentsWithGraphsReadAndWriteBackByteForByte) {
  for (const char* leaf : {"graphs.vsk", "graph-caches.vsk", "plot-kinds.vsk"}) {
    SCOPED_TRACE(leaf);
    const std::string text = fileText(leaf);
    ASSERT_FALSE(text.empty());
    Notebook* nb = open(text);
    EXPECT_EQ(written(nb), text);
  }
}

TEST_F(GraphDocuments, GraphFlagsSayDetailsAnimationAndTheUpToValue) {
  Obj** graph = NewGraph(Tree("(: 0 1)"), Tree("(: 0 1)"));
  AppendProp(graph, MainTheory);
  // Three flags add up to 7 (1 + 2 + 4). The fourth, worth 8, is written only while this graph is
  // the one being animated, which gives 15.
  GraphOf(graph)->showdetails = 1;
  GraphOf(graph)->animated = 1;
  oInitPopupValue(&GraphOf(graph)->uptopopup, 199, 0);
  // Both searches must give the same place, so 7 has to be the first thing on the record's second
  // line.
  EXPECT_EQ(record(graph).substr(0, 20).find("\n7 "), record(graph).find('\n')) << record(graph);
  gAnimatingGraph = graph;
  EXPECT_NE(record(graph).find("\n15 "), std::string::npos);
  gAnimatingGraph = nullptr;
}

TEST_F(GraphDocuments, AStill3DGraphWritesNoRotation) {
  Obj** graph = NewG3D(Tree("(: 0 1)"), Tree("(: 0 1)"), Tree("(: 0 1)"));
  AppendProp(graph, MainTheory);
  const std::string text = record(graph);
  EXPECT_NE(text.find(" 0 0 ? ?\n"), std::string::npos) << text;
  // The graph is removed by its own index, so that after the paste lastProp() can only be the copy
  // read from the text.
  DeleteObj(MainTheory, (*graph)->parentindex, (*graph)->parentindex + 1);
  ASSERT_EQ(paste(text), 0);
  const std::string again = record(lastProp());
  // The comparison stops at the first parenthesis: it covers the numbers of the record and leaves
  // out the expressions.
  EXPECT_EQ(again.substr(0, again.find('(')), text.substr(0, text.find('('))) << "the record reads back the same";
  EXPECT_EQ(gRotatingGraph, nullptr);
}

TEST_F(GraphDocuments, ASpinning3DGraphWritesItsVelocityAndSpinsAgainOnceRead) {
  Obj** graph = NewG3D(Tree("(: 0 1)"), Tree("(: 0 1)"), Tree("(: 0 1)"));
  AppendProp(graph, MainTheory);
  gRotatingGraph = graph;
  gRotatingVelocity = {5, -3};
  const std::string text = record(graph);
  // The globals are cleared before the paste, so the velocity checked below can only have come
  // from the text.
  gRotatingGraph = nullptr;
  gRotatingVelocity = {};
  // The velocity is written scaled by 64 / oScreenSixteenPoints in whole numbers. If that constant
  // were 16, the 5 would be written as 20 and the -3 as -12. Reading undoes the scaling.
  const std::string line = std::to_string(5 * 64 / oScreenSixteenPoints) + " " + std::to_string(-3 * 64 / oScreenSixteenPoints) + " ? ?\n";
  EXPECT_NE(text.find(line), std::string::npos) << text;
  DeleteObj(MainTheory, (*graph)->parentindex, (*graph)->parentindex + 1);
  ASSERT_EQ(paste(text), 0);
  // The graph that is to spin is noted in the notebook's newRotatingGraph, which is cleared below
  // together with the velocity so that neither reaches another test.
  EXPECT_EQ(ActiveNotebook->newRotatingGraph, lastProp());
  EXPECT_EQ(gRotatingVelocity.x, 5);
  EXPECT_EQ(gRotatingVelocity.y, -3);
  ActiveNotebook->newRotatingGraph = nullptr;
  gRotatingVelocity = {};
}

TEST_F(GraphDocuments, AnOlderDocumentsFrameIsWidenedByTheMarginsOfItsView) {
  Version150 = true;
  const int16_t error = paste("~G10 50 110 250\n0 1 5 4 4\n(0...1):(0...1):(?=0...1):(1):(10)~t~p0\n0 ");
  // The flag is taken back before the assertion, because a failed ASSERT leaves the test at once
  // and would leave it set.
  Version150 = false;
  ASSERT_EQ(error, 0);
  Obj** graph = lastProp();
  ASSERT_EQ((*graph)->type, 'G');
  // The record gives top 10, left 50, bottom 110 and right 250. The margins added are 10 above, 40
  // to the left, 17 below and 20 to the right, which gives 0, 10, 127 and 270.
  const oZone& f = GraphOf(graph)->vbounds;
  EXPECT_EQ(f.top, 0);
  EXPECT_EQ(f.left, 10);
  EXPECT_EQ(f.bottom, 127);
  EXPECT_EQ(f.right, 270);
}

TEST_F(GraphDocuments, ResolutionAndViewOutsideTheirRangesAreKeptToThem) {
  // The third number of the second line is the resolution and the fourth the view: 12 is brought
  // down to 10, and 0, which is no view, becomes 4.
  ASSERT_EQ(paste("~G1 1 101 101\n0 1 12 0 4\n(0...1):(0...1):(?=0...1):(1):(10)~t~p0\n0 "), 0);
  EXPECT_EQ(GraphOf(lastProp())->resolution, 10);
  EXPECT_EQ(GraphOf(lastProp())->viewpopup.value, 4);
}

TEST_F(GraphDocuments, AGreyMarkedMinusOneReadsAsTheDefaultPlotGrey) {
  ASSERT_EQ(paste("~G1 1 101 101\n0 1 5 4 4\n(0...1):(0...1):(?=0...1):(1):(10)"
                  "~X1 -1 (x,0):(x=0...1):(x)~p0\n0 ~t~p0\n0 "),
            0);
  Obj** graph = lastProp();
  Obj** axis = Slot(graph, FirstProp(graph));
  ASSERT_EQ((*axis)->type, 'X');
  const oColor c = AxisPlotOf(axis)->color;
  // The three parts are packed into one number for the comparison: red 0x80, green 0x40, blue
  // 0x80.
  EXPECT_EQ(c.red << 16 | c.green << 8 | c.blue, 0x804080);
}

TEST_F(GraphDocuments, CachesAreWrittenOnlyWhenSavedAndMendedWhenRead) {
  const std::string graphText = "~G1 1 101 101\n0 1 5 4 4\n(0...1):(0...1):(?=0...1):(1):(10)~L1 0 ? (x,x):(x=0...1)~p0\n0 ";
  // The four values read 10, 30, 20, 40, so the second is out of order. It is mended to 15,
  // halfway between its neighbours 10 and 20, and the cache keeps its four points.
  ASSERT_EQ(paste(graphText + "~gc0 4 ? 10 1 1 0\n30 2 2 0\n20 3 3 0\n40 4 4 0\n~t~p0\n0 "), 0);
  Obj** graph = lastProp();
  Obj** curve = Slot(graph, FirstProp(graph));
  cch** cache = CurvePlotOf(curve)->cache;
  ASSERT_EQ((*cache)->count, 4);
  EXPECT_EQ((*cache)->point[1].value, 15);
  EXPECT_EQ((*cache)->linear, 0);
  SavingGraphCaches = false;
  EXPECT_EQ(record(curve).find("~gc"), std::string::npos);
  SavingGraphCaches = true;
  EXPECT_NE(record(curve).find("~gc0 4 ? "), std::string::npos);
  SavingGraphCaches = false;
  // The curve gets a cache too long to be written, and the one it had is disposed of through the
  // pointer kept above, since the plot no longer refers to it.
  CurvePlotOf(curve)->cache = NewCurveCache(32001);
  DisposeCurveCache(cache);
  SavingGraphCaches = true;
  EXPECT_EQ(record(curve).find("~gc"), std::string::npos) << "too many points for a document: left out";
  SavingGraphCaches = false;
  // A cache needs at least two points. With one, the record is still accepted without an error,
  // but linear is -1.
  ASSERT_EQ(paste(graphText + "~gc0 1 ? 10 1 1 0\n~t~p0\n0 "), 0);
  Obj** lone = Slot(lastProp(), FirstProp(lastProp()));
  EXPECT_EQ((*CurvePlotOf(lone)->cache)->linear, -1) << "one point is no cache";
}

TEST_F(GraphDocuments, CacheRecordsOnPlotsOfTheWrongKindAre13136) {
  // A sheet cache (~gs) is refused after a curve and after a scatter plot, and a curve cache (~gc)
  // after a surface or with no plot before it. The text around each is well formed, so the cache
  // record alone causes the error.
  const std::string graphText = "~G1 1 101 101\n0 1 5 4 4\n(0...1):(0...1):(?=0...1):(1):(10)";
  EXPECT_EQ(paste(graphText + "~L1 0 ? (x,x):(x=0...1)~p0\n0 ~gs1 1 0 1 ? 0 0 0 0\n~t~p0\n0 "), 13136);
  EXPECT_EQ(paste(graphText + "~S4 ? 255 ? ? (x,x):(x=0...1):(1)~p0\n0 ~gs1 1 0 1 ? 0 0 0 0\n~t~p0\n0 "), 13136);
  EXPECT_EQ(paste(graphText + "~D2 5 1 0 ? ? (x,y):(x=0...1):(y=0...1):(1)~p0\n0 ~gc0 2 ? 1 1 1 1\n2 2 2 2\n~t~p0\n0 "),
            13136);
  EXPECT_EQ(paste("~gc0 2 ? 1 1 1 1\n2 2 2 2\n"), 13136) << "no plot to take it";
}

// Pastes one plot at a time inside the same small graph and checks the fields of its record, its
// popups and its sheet cache. Texts passed to pastePlot leave out the closing records, which it
// adds itself.
class PlotRecords : public GraphDocuments {
 protected:
  static constexpr const char* kGraph = "~G1 1 101 101\n0 1 1 4 4\n(0...1):(0...1):(?=0...1):(1):(10)";
  // The one plot of a 2D graph pasted from its record.
  Obj** pastePlot(const std::string& plotText) {
    EXPECT_EQ(paste(std::string(kGraph) + plotText + "~p0\n0 ~t~p0\n0 "), 0);
    Obj** graph = lastProp();
    // One prop beyond the graph's own slots proves that the text was read as a single plot.
    EXPECT_EQ((*graph)->count, FirstProp(graph) + 1);
    return Slot(graph, FirstProp(graph));
  }
  static std::string slotText(Obj** plot, int32_t i) {
    return WrittenText([&] { PutObj(Slot(plot, i), false); });
  }
};

TEST_F(PlotRecords, AContourWritesItsFourFieldsAndReadsThemBackWithItsExpressions) {
  // The four fields before the expressions are the resolution 5, the style 2, the colour and the
  // labels 1. The colour 16711680 is 0xFF0000, hence red 255 and green 0. The record starts with 3
  // while spacepopup holds 4, and it must be written as 3 again.
  Obj** plot = pastePlot("~O3 ? ? 5:2:16711680:1:(x,y):(x=0...1):(y=0...1):(x*y)");
  ASSERT_EQ((*plot)->type, 'O');
  const ContourPlot* c = ContourPlotOf(plot);
  EXPECT_EQ(c->spacepopup.value, 4);
  EXPECT_EQ(c->respopup.value, 5);
  EXPECT_EQ(c->stylepopup.value, 2);
  EXPECT_EQ(c->labelspopup.value, 1);
  EXPECT_EQ(c->color.red, 255);
  EXPECT_EQ(c->color.green, 0);
  EXPECT_EQ(c->colorpopup.value, 0xFF0000);
  // Ranges pasted with three dots are written with four. Slot 0 is not looked at.
  const char* slots[] = {"x,y", "x=0....1", "y=0....1", "x*y"};
  for (int32_t i = 1; i <= 4; ++i) EXPECT_EQ(slotText(plot, i), slots[i - 1]) << "slot " << i;
  EXPECT_NE(record(plot).find("~O3 ? ? 5:2:16711680:1:("), std::string::npos) << record(plot);
}

TEST_F(PlotRecords, AnOlderContourWithoutTheFieldsKeepsItsDefaults) {
  Obj** plot = pastePlot("~O3 ? ? (x,y):(x=0...1):(y=0...1):(x*y)");
  const ContourPlot* c = ContourPlotOf(plot);
  EXPECT_EQ(c->respopup.value, 1);
  EXPECT_EQ(c->stylepopup.value, 1);
  EXPECT_EQ(c->labelspopup.value, 1);
  // The last expression must still land in slot 4: the missing fields may not shift the
  // expressions.
  EXPECT_EQ(slotText(plot, 4), "x*y");
  // Three of the four fields are there and the colon after the colour is missing. Such a record is
  // an error and is not taken for an older one without fields.
  EXPECT_EQ(paste(std::string(kGraph) + "~O3 ? ? 5:2:16711680(x,y):(x=0...1)~p0\n0 ~t~p0\n0 "), 13136)
      << "fields whose colons never come";
}

TEST_F(PlotRecords, PopupValuesNoItemHasTakeTheNewPlotsDefaults) {
  // The numbers are well formed, so the paste succeeds; only the popup falls back, and the rest of
  // the plot is read as usual.
  Obj** scatter = pastePlot("~S7 ? 255 ? ? (k,k):(k=1...5):(4)");
  EXPECT_EQ(ScatPlotOf(scatter)->markpopup.value, 4) << "7 is the separator of the marker menu";
  Obj** field = pastePlot("~F3 1 3 2 ? ? 0 ? ? (x,y):(y,x):(x=0...1)");
  EXPECT_EQ(FieldPOf(field)->armspopup.value, 1) << "3 is no arms value";
  Obj** surface = pastePlot("~D2 5 4 0 ? ? (x,y):(x=0...1):(y=0...1):(1)");
  EXPECT_EQ(SurfacePlotOf(surface)->interppopup.value, 1) << "4 is the separator of the colouring menu";
  Obj** contour = pastePlot("~O3 ? ? 5:7:0:1:(x,y):(x=0...1):(y=0...1):(x)");
  EXPECT_EQ(ContourPlotOf(contour)->stylepopup.value, 1) << "7 is no line style of the menu";
}

TEST_F(PlotRecords, ASurfaceReadsItsColouringByMode) {
  // The second number after ~D1 is the mode, and it decides what the next ones mean. In mode 2
  // they are two colours: 255 is pure blue for the low end, and 16711680, or 0xFF0000, pure red
  // for the high end.
  Obj** two = pastePlot("~D1 3 2 255 16711680 ? (x,y):(x=0...1):(y=0...1):(x)");
  const SurfacePlot* s = SurfacePlotOf(two);
  EXPECT_EQ(s->meshpopup.value, 1);
  EXPECT_EQ(s->transpopup.value, 3);
  EXPECT_EQ(s->lowcolor.blue, 255);
  EXPECT_EQ(s->highcolor.red, 255);
  EXPECT_EQ(s->highpopup.value, 0xFF0000);
  // In mode 3 the next number is an item of menu 191, and in mode 6 an item of menu 192, so the
  // popup's menu has to follow the mode before its value means anything.
  Obj** three = pastePlot("~D2 5 3 6 ? ? (x,y):(x=0...1):(y=0...1):(x)");
  EXPECT_EQ(SurfacePlotOf(three)->lowpopup.rootmenu, 191);
  EXPECT_EQ(SurfacePlotOf(three)->lowpopup.value, 6);
  Obj** six = pastePlot("~D2 5 6 4 ? ? (x,y):(x=0...1):(y=0...1):([x,y,1])");
  EXPECT_EQ(SurfacePlotOf(six)->lowpopup.rootmenu, 192);
  EXPECT_EQ(SurfacePlotOf(six)->lowpopup.value, 4);
  EXPECT_NE(record(six).find("~D2 5 6 4 ? ? "), std::string::npos) << record(six);
  // Mode 5 has no further choice. The popup is hidden and the field is written as a question mark,
  // not as a number.
  Obj** five = pastePlot("~D2 5 5 ? ? ? (x,y):(x=0...1):(y=0...1):(x)");
  EXPECT_TRUE(PopupHidden(&SurfacePlotOf(five)->lowpopup));
  EXPECT_NE(record(five).find("~D2 5 5 ? ? ? "), std::string::npos) << record(five);
}

TEST_F(PlotRecords, ASheetCachePacksItsFlagsInTheTopFourBits) {
  SavingGraphCaches = true;
  Obj** plot = pastePlot("~D2 5 1 0 ? ? (x,y):(x=0...1):(y=0...1):(1)");
  sch** sheet = SurfacePlotOf(plot)->cache;
  // No cache was pasted, so this is the sheet the plot made for itself, with three rows.
  ASSERT_EQ((*sheet)->nrows, 3);
  // The word is a signed 32-bit number. locOK is bit 31, which makes it negative (-2147483648),
  // colorOK is bit 30, transparent bit 29 and outofbounds bit 28. All four together are
  // 0xF0000000, or -268435456.
  struct Case {
    int locOK, colorOK, transparent, outofbounds;
    const char* word;
  } cases[] = {{1, 0, 0, 0, "-2147483648"}, {0, 1, 0, 0, "1073741824"}, {0, 0, 1, 0, "536870912"},
               {0, 0, 0, 1, "268435456"},   {1, 1, 1, 1, "-268435456"}};
  for (const Case& c : cases) {
    Point3D& p = (*sheet)->points[1];
    // The whole word is cleared first, so that neither a colour nor a flag of the case before
    // shows in the result.
    p.data.pdata = {};
    p.data.pdata.locOK = c.locOK;
    p.data.pdata.colorOK = c.colorOK;
    p.data.pdata.transparent = c.transparent;
    p.data.pdata.outofbounds = c.outofbounds;
    p.x = 7;
    const std::string text = record(plot);
    const size_t at = text.find("~gs3 3 0 0 ? ");
    ASSERT_NE(at, std::string::npos) << text;
    // The first point stands on the same line as the sheet's header, so the word of points[1]
    // begins after the next line end.
    const size_t second = text.find('\n', at) + 1;
    EXPECT_EQ(text.substr(second, text.find(' ', second) - second), c.word);
  }
  // The point still has all four flags and x = 7 from the last case. With the colour in the low 24
  // bits the word is 0xF0123456, which is -267242410 as a signed number.
  Point3D& p = (*SurfacePlotOf(plot)->cache)->points[1];
  p.data.pdata.red = 0x12;
  p.data.pdata.green = 0x34;
  p.data.pdata.blue = 0x56;
  const std::string text = record(plot);
  SavingGraphCaches = false;
  EXPECT_NE(text.find("\n-267242410 7 "), std::string::npos) << "flags over the colour 0x123456: " << text;
}

TEST_F(PlotRecords, AReadSheetKeepsItsPointsButRecomputesItsFirst) {
  // The four words are 0xF0000000, 0xC0000000, 0x80000000 and 0: all flags, position and colour,
  // position alone, and none. Reading takes the position and colour flags from the first point
  // only, so that it is worked out again while the others are kept.
  Obj** plot = pastePlot("~D2 5 1 0 ? ? (x,y):(x=0...1):(y=0...1):(1)~p0\n0 ~gs2 2 0.5 0.25 ? "
                         "-268435456 1 2 3\n-1073741824 4 5 6\n-2147483648 7 8 9\n0 10 11 12\n");
  sch** sheet = SurfacePlotOf(plot)->cache;
  ASSERT_EQ((*sheet)->nrows, 2);
  EXPECT_EQ((*sheet)->startval, 0.5);
  EXPECT_EQ((*sheet)->incval, 0.25);
  const Point3D* p = (*sheet)->points;
  EXPECT_FALSE(p[0].data.pdata.locOK);
  EXPECT_FALSE(p[0].data.pdata.colorOK);
  EXPECT_TRUE(p[0].data.pdata.transparent) << "only the position and colour flags are cleared";
  EXPECT_TRUE(p[1].data.pdata.colorOK);
  EXPECT_TRUE(p[2].data.pdata.locOK);
  EXPECT_EQ(p[3].z, 12);
  // The single row is read past without an error, and the three rows the plot made for itself
  // remain.
  Obj** single = pastePlot("~D2 5 1 0 ? ? (x,y):(x=0...1):(y=0...1):(1)~p0\n0 ~gs1 2 0 0 ? 0 1 2 3\n0 4 5 6\n");
  EXPECT_EQ((*SurfacePlotOf(single)->cache)->nrows, 3) << "a sheet of one row is none: the plot's own stays";
}
}  // namespace
