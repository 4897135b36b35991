#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "base/error.h"
#include "base/istream.h"
#include "documentsupport/notebook_fixture.h"
#include "documentsupport/written.h"
#include "expr/compile.h"
#include "expr/obj.h"
#include "expr/selection.h"
#include "expr/theory.h"
#include "graphs/animation.h"
#include "graphs/axes.h"
#include "graphs/curves.h"
#include "graphs/graphrecords.h"
#include "graphs/grids.h"
#include "graphs/tags.h"
#include "layout/typing.h"
#include "notebook/docversion.h"
#include "notebook/fields.h"
#include "notebook/filewriter.h"
#include "notebook/textreader.h"
#include "notebook/textwriter.h"
#include "support/trees.h"

namespace {
std::filesystem::path dataFolder() {
  const char* fixtures = std::getenv("ZELKOVAR_TEST_FIXTURES");
  return std::filesystem::path(fixtures ? fixtures : "tests/support") / ".." / "notebook" / "data";
}

std::string fileText(const std::string& leaf) {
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
  for (const char* leaf : {"graphs.vsk", "graph-caches.vsk"}) {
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
  GraphOf(graph)->showdetails = 1;
  GraphOf(graph)->animated = 1;
  oInitPopupValue(&GraphOf(graph)->uptopopup, 199, 0);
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
  DeleteObj(MainTheory, (*graph)->parentindex, (*graph)->parentindex + 1);
  ASSERT_EQ(paste(text), 0);
  const std::string again = record(lastProp());
  EXPECT_EQ(again.substr(0, again.find('(')), text.substr(0, text.find('('))) << "the record reads back the same";
  EXPECT_EQ(gRotatingGraph, nullptr);
}

TEST_F(GraphDocuments, AnOlderDocumentsFrameIsWidenedByTheMarginsOfItsView) {
  Version150 = true;
  const int16_t error = paste("~G10 50 110 250\n0 1 5 4 4\n(0...1):(0...1):(?=0...1):(1):(10)~t~p0\n0 ");
  Version150 = false;
  ASSERT_EQ(error, 0);
  Obj** graph = lastProp();
  ASSERT_EQ((*graph)->type, 'G');
  const oZone& f = GraphOf(graph)->vbounds;
  EXPECT_EQ(f.top, 0);
  EXPECT_EQ(f.left, 10);
  EXPECT_EQ(f.bottom, 127);
  EXPECT_EQ(f.right, 270);
}

TEST_F(GraphDocuments, ResolutionAndViewOutsideTheirRangesAreKeptToThem) {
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
  EXPECT_EQ(c.red << 16 | c.green << 8 | c.blue, 0x804080);
}

TEST_F(GraphDocuments, CachesAreWrittenOnlyWhenSavedAndMendedWhenRead) {
  const std::string graphText = "~G1 1 101 101\n0 1 5 4 4\n(0...1):(0...1):(?=0...1):(1):(10)~L1 0 ? (x,x):(x=0...1)~p0\n0 ";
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
  CurvePlotOf(curve)->cache = NewCurveCache(32001);
  DisposeCurveCache(cache);
  SavingGraphCaches = true;
  EXPECT_EQ(record(curve).find("~gc"), std::string::npos) << "too many points for a document: left out";
  SavingGraphCaches = false;
  ASSERT_EQ(paste(graphText + "~gc0 1 ? 10 1 1 0\n~t~p0\n0 "), 0);
  Obj** lone = Slot(lastProp(), FirstProp(lastProp()));
  EXPECT_EQ((*CurvePlotOf(lone)->cache)->linear, -1) << "one point is no cache";
}

TEST_F(GraphDocuments, PlotsNotReadYetAndMalformedCachesAre13136) {
  const std::string graphText = "~G1 1 101 101\n0 1 5 4 4\n(0...1):(0...1):(?=0...1):(1):(10)";
  EXPECT_EQ(paste(graphText + "~S1 ? 0 ? ? (x):(x=0...1):(1)~p0\n0 ~t~p0\n0 "), 13136);
  EXPECT_EQ(paste(graphText + "~L1 0 ? (x,x):(x=0...1)~p0\n0 ~gs1 1 0 1 ? 0 0 0 0\n~t~p0\n0 "), 13136);
  EXPECT_EQ(paste("~gc0 2 ? 1 1 1 1\n2 2 2 2\n"), 13136) << "no plot to take it";
}
}  // namespace
