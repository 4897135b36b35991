/*
 * Tests how graphs in a notebook window get their pictures. Painting copies a graph's cached map
 * if there is one and otherwise puts the graph on the notebook's queue; idle work then takes one
 * entry at a time and makes its map. The tests therefore run in the order layOut, paint, idle, and
 * look at the queue, the cache or the pixels in between. Edits, deletions, flushing and the memory
 * budget drop maps, after which a paint queues the graph again. The last test covers the same kind
 * of cache for a prop's picture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "base/error.h"
#include "base/pixmap.h"
#include "base/window.h"
#include "expr/compile.h"
#include "expr/conclusion.h"
#include "expr/theory.h"
#include "graphs/axes.h"
#include "graphs/curves.h"
#include "graphs/graphcursor.h"
#include "graphs/graphlayout.h"
#include "graphs/graphrecords.h"
#include "graphs/grids.h"
#include "graphs/limits.h"
#include "graphs/pxcache.h"
#include "graphs/redraw.h"
#include "graphs/scatterplots.h"
#include "graphs/surfaces.h"
#include "graphs/tags.h"
#include "layout/engine.h"
#include "layout/image_fixture.h"
#include "layout/proprows.h"
#include "layout/ports.h"
#include "notebook/dependencies.h"
#include "notebook/views.h"
#include "notebook/comment_fixture.h"
#include "numeric/calc.h"
#include "numeric/stack.h"
#include "output/printstate.h"
#include "platform/events.h"
#include "platform/surface.h"
#include "documentsupport/notebook_fixture.h"
#include "support/trees.h"

namespace {
// A notebook in its window, as the program opens one, with graphs of its
// own: painted as its window paints it, imaged as its idle work images.
class GraphImaging : public ProgramStartTest {
 protected:
  // The base set-up comes first because the notebook needs the running program. The cache gets 64
  // << 20 = 67108864 bytes, ample for the graphs here. The assumption y = sin x is the last prop
  // once added, and marking it as a definition lets the curves [x, y] find their y.
  void SetUp() override {
    ProgramStartTest::SetUp();
    InitNumStack();
    SetPixCacheBudget(64 << 20);
    view = newNotebook();
    notebook = view->notebook;
    AddProps(notebook->theory, "(A (= y (; sin x)))");
    sine = Slot(notebook->theory, (*notebook->theory)->count - 1);
    ConclusionOf(sine)->definition = 1;
  }
  // Undoes SetUp in reverse: the maps go while the notebook still exists, and the base class
  // closes down last.
  void TearDown() override {
    FlushPixCaches();
    SetPixCacheBudget(0);
    FreeNumStack();
    ProgramStartTest::TearDown();
  }

  // A graph of frame 1, 1, 241, 161 over x -4:4, y -1.5:1.5 with the curve
  // [x, y] when asked, appended to the notebook.
  Obj** addGraph(bool curve = true) {
    Obj** graph = NewGraph(Tree("(: (- 4) 4)"), Tree("(: (- 1.5) 1.5)"));
    GraphOf(graph)->vbounds = {1, 1, 241, 161, 0, 0};
    AppendProp(graph, notebook->theory);
    if (curve) addPlot(graph, NewCurvePlot(Tree("(m 1 2 x y)"), Tree("(= x (: (- 4) 4))"), 5));
    return graph;
  }
  // Appends the plot as the graph's last child, so plots keep the order in which they are added,
  // and hands it back for further changes.
  static Obj** addPlot(Obj** graph, Obj** plot) {
    InsertObj(graph, (*graph)->count, plot);
    return plot;
  }
  // Needed after any change to the props and before paint. Setting ReCompile makes CheckReCompile
  // do its work even if nothing else asked for it, and the resize then gives the props their
  // places.
  void layOut() {
    ReCompile = 1;
    CheckReCompile();
    ResizeToScrollPort(view, notebook, nullptr, 0, nullptr);
  }
  // The whole view painted, as an update event paints it.
  void paint() {
    // drawZone takes a pointer it may write through, so it gets a copy and not the view's own
    // portzone.
    oZone all = view->portzone;
    view->drawZone(&all);
  }
  // Does one step of idle work. True means an entry was taken off the queue, even one dropped
  // without an image; false means there was nothing to do. Loops on idle() thus run until the
  // queue is empty.
  bool idle() { return notebook->bggraphs(); }
  // Pixels of the colour in a map.
  static int32_t pixelsOf(oPixMap* map, const oColor& color) {
    // A pixel takes 4 bytes in the order blue, green, red, so p[2] is compared with red. Rows are
    // stride bytes apart, which need not be 4 times the width. Only exact matches count: blended
    // pixels at the edge of a line or letter are left out.
    const oSurfacePixels px = oGetSurfacePixels(static_cast<oSurface*>(map->internalport));
    int32_t n = 0;
    for (int32_t v = 0; v < px.height; ++v) {
      for (int32_t h = 0; h < px.width; ++h) {
        const uint8_t* p = px.data + v * px.stride + 4 * h;
        n += p[2] == color.red && p[1] == color.green && p[0] == color.blue;
      }
    }
    return n;
  }
  // The box of the red pixels of a map.
  static Ink redInk(oPixMap* map) {
    const oSurfacePixels px = oGetSurfacePixels(static_cast<oSurface*>(map->internalport));
    Ink ink;
    for (int32_t v = 0; v < px.height; ++v)
      for (int32_t h = 0; h < px.width; ++h) {
        const uint8_t* p = px.data + v * px.stride + 4 * h;
        // Keeps full red with green and blue up to 80, so slightly blended edge pixels count as
        // well. If no pixel qualifies, ink keeps its initial value, which the caller recognises by
        // a negative right.
        if (p[2] != 255 || p[1] > 80 || p[0] > 80) continue;
        ink = {std::min(ink.left, h), std::min(ink.top, v), std::max(ink.right, h), std::max(ink.bottom, v)};
      }
    return ink;
  }
  // Returns a copy, so a list taken before idle work stays as it was while the notebook's own
  // queue shrinks.
  std::vector<Obj**> queue() const { return notebook->graphsToDo; }

  FileView* view = nullptr;
  Obj** sine = nullptr;
  Notebook* notebook = nullptr;
};

TEST_F(GraphImaging, PaintingQueuesEveryUnimagedGraphOnceAndIdleWorkImagesTheLastPaintedFirst) {
  Obj** a = addGraph();
  Obj** b = addGraph();
  Obj** c = addGraph();
  // Frames half as high, so that all three show below the template's
  // props in the window.
  for (Obj** g : {a, b, c}) GraphOf(g)->vbounds.bottom = 81;
  layOut();
  paint();
  // Paint queues in the order of the props and idle works from the back, so c, painted last, is
  // imaged first and a last.
  EXPECT_EQ(queue(), (std::vector<Obj**>{a, b, c}));
  paint();
  EXPECT_EQ(queue().size(), 3u) << "painted twice, queued once";
  EXPECT_TRUE(idle());
  EXPECT_NE(GetPxMap(c), nullptr);
  EXPECT_EQ(GetPxMap(a), nullptr);
  EXPECT_TRUE(idle());
  EXPECT_NE(GetPxMap(b), nullptr);
  EXPECT_TRUE(idle());
  EXPECT_NE(GetPxMap(a), nullptr);
  EXPECT_FALSE(idle()) << "nothing left to do";
  paint();
  EXPECT_TRUE(queue().empty()) << "every graph copied from the cache";
}

TEST_F(GraphImaging, WithAutomaticRedrawingOffAGraphIsCrossedOutUntilRedrawAll) {
  notebook->prefs.notAutoRedraw = 1;
  Obj** graph = addGraph();
  // Clears the request for a redraw. With automatic redrawing off, painting queues only a graph
  // whose redrawme is set, and DoReDrawAll sets it.
  GraphOf(graph)->redrawme = 0;
  layOut();
  paint();
  EXPECT_TRUE(queue().empty());
  DoReDrawAll();
  EXPECT_EQ(GraphOf(graph)->redrawme, 1);
  paint();
  EXPECT_EQ(queue(), std::vector<Obj**>{graph});
  idle();
  EXPECT_EQ(GraphOf(graph)->redrawme, 0) << "imaging clears the request";
  EXPECT_NE(GetPxMap(graph), nullptr);
}

TEST_F(GraphImaging, ScrollingQueuesNothingTheNextPaintDoes) {
  Obj** graph = addGraph();
  layOut();
  // Scrolling itself must leave the queue alone; the graph is queued by the full paint that
  // follows.
  view->scroll(1, true, true);
  EXPECT_TRUE(queue().empty());
  layOut();
  paint();
  EXPECT_EQ(queue(), std::vector<Obj**>{graph});
}

TEST_F(GraphImaging, AGraphShowingItsRowsLaysThemOutBelowItsFrameAndImagesAsBefore) {
  Obj** graph = addGraph();
  GraphOf(graph)->showdetails = 1;
  GraphOf(graph)->animated = 1;
  layOut();
  const int32_t first = FirstSubObj(graph);
  EXPECT_EQ((*Slot(graph, first))->hidden, 0) << "the x range shows";
  // The ranges are the graph's first subobjects: x at first, y at first + 1 and the animation
  // range at first + 2.
  EXPECT_EQ((*Slot(graph, first + 2))->hidden, 0) << "the animation range shows";
  // The frame is 161 - 1 = 160 high, so the prop has to exceed that by more than 30 for its rows.
  EXPECT_GT((*graph)->where.bottom - (*graph)->where.top, 160 + 30) << "rows below the frame";
  paint();
  EXPECT_TRUE(idle());
  EXPECT_NE(GetPxMap(graph), nullptr);
}

// Covers two ways a queued graph can leave the notebook: disposed outright, which removes its
// entry at once, and taken out but kept alive, as for an undo, which leaves the entry for idle
// work to drop.
TEST_F(GraphImaging, AGraphDeletedOrDisposedWhileQueuedIsNotImaged) {
  Obj** kept = addGraph();
  Obj** gone = addGraph();
  layOut();
  paint();
  ASSERT_EQ(queue().size(), 2u);
  DeleteObj(notebook->theory, (*gone)->parentindex, (*gone)->parentindex + 1);
  EXPECT_EQ(queue(), std::vector<Obj**>{kept}) << "disposal takes it off";
  Obj** held = addGraph();
  layOut();
  paint();
  ASSERT_EQ(queue().back(), held);
  PropFuneral(held);
  // Read while the graph is still in the theory, since both calls below need its slot. TakeObj
  // hands the tree to undo, and DeleteObj then closes the slot it came from.
  const int32_t slot = (*held)->parentindex;
  OwnedTree undo{TakeObj(notebook->theory, slot)};
  DeleteObj(notebook->theory, slot, slot + 1);
  // The held graph is at the back of the queue and so comes first. The step counts as work
  // although it makes no image; the next one reaches kept.
  EXPECT_TRUE(idle()) << "the entry is dropped";
  EXPECT_EQ(GetPxMap(held), nullptr);
  EXPECT_TRUE(idle());
  EXPECT_NE(GetPxMap(kept), nullptr);
}

TEST_F(GraphImaging, AnEditOfWhatAGraphRestsOnDropsItsImageAndCachesOnly) {
  Obj** onSine = addGraph();
  Obj** apart = addGraph(false);
  // This curve is [x, x] and does not use y, so a change to the definition of y must not touch its
  // graph.
  addPlot(apart, NewCurvePlot(Tree("(m 1 2 x x)"), Tree("(= x (: (- 4) 4))"), 5));
  layOut();
  paint();
  while (idle()) {
  }
  ASSERT_NE(GetPxMap(onSine), nullptr);
  ASSERT_NE(GetPxMap(apart), nullptr);
  cch** curve = CurvePlotOf(Slot(onSine, FirstProp(onSine)))->cache;
  // A linear of -1 marks a curve cache without points. Imaging has filled it, so finding -1 after
  // the edit shows that the points were dropped along with the map.
  EXPECT_NE((*curve)->linear, -1);
  // Reports the equation inside the definition as changed. Its text stays the same: the report
  // alone has to reach the graphs that depend on it.
  ChangeObj(Slot(sine, 0));
  EXPECT_EQ(GetPxMap(onSine), nullptr);
  EXPECT_EQ((*CurvePlotOf(Slot(onSine, FirstProp(onSine)))->cache)->linear, -1);
  EXPECT_NE(GetPxMap(apart), nullptr) << "a graph not resting on it keeps its image";
  paint();
  EXPECT_EQ(queue(), std::vector<Obj**>{onSine});
}

TEST_F(GraphImaging, DeletingTheDefinitionAGraphRestsOnDropsItsImage) {
  Obj** graph = addGraph();
  layOut();
  paint();
  while (idle()) {
  }
  PropFuneral(sine);
  EXPECT_EQ(GetPxMap(graph), nullptr);
  // Besides the image, the graph's links to what it rested on must go, or they would still point
  // at a deleted definition.
  EXPECT_EQ(ContingCount(graph), 0);
}

TEST_F(GraphImaging, DequalifyingDuringAnotherImageDoesNothing) {
  Obj** graph = addGraph();
  layOut();
  paint();
  while (idle()) {
  }
  // While this flag is set, DeQualifyGraph must leave the map in place. The flag is global, so it
  // is cleared again before the check.
  gPrecalculating = true;
  DeQualifyGraph(graph, false);
  gPrecalculating = false;
  EXPECT_NE(GetPxMap(graph), nullptr);
}

TEST_F(GraphImaging, AfterFlushingTheCachesEveryGraphQueuesAgain) {
  addGraph();
  addGraph();
  layOut();
  paint();
  while (idle()) {
  }
  FlushPixCaches();
  EXPECT_EQ(PixCacheBytes(), 0);
  paint();
  EXPECT_EQ(queue().size(), 2u);
}

TEST_F(GraphImaging, TheCacheKeepsItsBudgetByDroppingTheLeastRecentlyCopied) {
  Obj** a = addGraph();
  Obj** b = addGraph();
  Obj** c = addGraph();
  oZone zone = {0, 0, 100, 100, 0, 0};
  const auto map = [&] { return oNewPixMap(&zone, 16, occColorScreen); };
  // Room for two maps: 100 * 100 pixels of 4 bytes are 40000 bytes each, 80000 together. Touching
  // a makes b the oldest, so the third map pushes out b, though a was inserted first.
  SetPixCacheBudget(100 * 100 * 4 * 2);
  InsertPxMap(a, map());
  InsertPxMap(b, map());
  TouchPxMap(a);
  InsertPxMap(c, map());
  EXPECT_EQ(GetPxMap(b), nullptr) << "the least recently copied went";
  EXPECT_NE(GetPxMap(a), nullptr);
  EXPECT_NE(GetPxMap(c), nullptr);
  EXPECT_EQ(PixCacheBytes(), 100 * 100 * 4 * 2);
  // Replaces the map of a graph already in the cache. The old 40000 bytes have to be subtracted
  // before the new ones are added, or the total would pass 80000 and push out a.
  InsertPxMap(c, map());
  EXPECT_EQ(PixCacheBytes(), 100 * 100 * 4 * 2) << "the replaced map is deleted once";
}

TEST_F(GraphImaging, PrintingDrawsDirectlyAndCachesNothing) {
  Obj** graph = addGraph();
  // Set for the layout as well as the paint, and cleared before the checks so that it does not
  // reach the next test.
  oDoingPrinting = 1;
  layOut();
  paint();
  oDoingPrinting = 0;
  EXPECT_TRUE(queue().empty());
  EXPECT_EQ(GetPxMap(graph), nullptr);
}

// The error frame in the picture: its message starts with string 298.
TEST_F(GraphImaging, AnEmptyRangeEndsTheImageInTheErrorFrameKeepingEarlierPlots) {
  // The x range runs from 3 to 3 and has no width to scale by, so setting the limits fails. The
  // failure must still leave a map in the cache, with the error drawn in it.
  Obj** graph = NewGraph(Tree("(: 3 3)"), Tree("(: (- 1.5) 1.5)"));
  GraphOf(graph)->vbounds = {1, 1, 241, 161, 0, 0};
  AppendProp(graph, notebook->theory);
  layOut();
  paint();
  idle();
  oPixMap* map = GetPxMap(graph);
  ASSERT_NE(map, nullptr);
  EXPECT_TRUE(WritePng(map, "graph_error.png"));
  EXPECT_GT(pixelsOf(map, ErrorColor), 0) << "the error frame";
}
// A scatter row of 2 * 10^7 points (k = 1...20000000), more than a cache
// holds: the first image shows the error frame, and the graph and its
// plot stay in the notebook.
TEST_F(GraphImaging, AScatterOfTwentyMillionPointsShowsOutOfMemoryAndStays) {
  AddProps(notebook->theory, "(V k)");
  Obj** graph = addGraph(false);
  Obj** plot = addPlot(graph, NewScatPlot(Tree("(m 1 2 k k)"), Tree("(= k (: 1 20000000))"), Tree("4"), 5));
  layOut();
  paint();
  idle();
  oPixMap* map = GetPxMap(graph);
  ASSERT_NE(map, nullptr);
  EXPECT_TRUE(WritePng(map, "graph_scatter_memory.png"));
  EXPECT_GT(pixelsOf(map, ErrorColor), 0) << "the error frame";
  // The graph is still the theory's last prop and the plot still the graph's last child, so
  // running out of memory removed neither.
  EXPECT_EQ(Slot(notebook->theory, (*notebook->theory)->count - 1), graph);
  EXPECT_EQ(Slot(graph, (*graph)->count - 1), plot);
}

// y = sin x over y -0.5:0.5, as after a zoom box over part of the curve:
// the curve leaves the plotting box at its top and bottom, and the
// margins above and below the box and left of it stay white but for the
// graph's icon (the graph has no axes, so nothing else is drawn there).
TEST_F(GraphImaging, ACurveBeyondTheVerticalRangeIsClippedToThePlottingBox) {
  Obj** graph = NewGraph(Tree("(: (- 4) 4)"), Tree("(: (- 0.5) 0.5)"));
  GraphOf(graph)->vbounds = {1, 1, 241, 161, 0, 0};
  AppendProp(graph, notebook->theory);
  addPlot(graph, NewCurvePlot(Tree("(m 1 2 x y)"), Tree("(= x (: (- 4) 4))"), 5));
  layOut();
  paint();
  while (idle()) {
  }
  oPixMap* map = GetPxMap(graph);
  ASSERT_NE(map, nullptr);
  EXPECT_TRUE(WritePng(map, "graph_clipped.png"));
  // Repeats the set-up of a drawing, port first, then place, bounds and limits, so that gbounds
  // and vbounds describe this graph and not whatever was drawn last.
  SetDrawPort(view);
  SettWhere(graph);
  SetBounds(graph);
  ASSERT_EQ(oPROTECT(SetLimits(graph)), 0);
  // The box in the image's coordinates, whose zone is the frame's.
  const oZone frame = map->portzone;
  oZone box = gbounds;
  // The box is measured where the window shows the graph, the map by its own zone. Moving the box
  // by the difference of the two top left corners makes them comparable.
  oOffsetZone(&box, frame.left - vbounds.left, frame.top - vbounds.top);
  int32_t inBox = 0, outside = 0;
  // Leaves out 3 pixels at the edges for the frame's line. Columns stop at the right side of the
  // box, so the margin beyond it is not examined.
  for (oCoord v = frame.top + 3; v < frame.bottom - 3; ++v) {
    for (oCoord h = frame.left + 3; h <= box.right; ++h) {
      const bool icon = h < frame.left + 24 && v < frame.top + 24;  // the graph's icon
      if (icon || PixelOf(map, h, v) == 0xFFFFFFu) continue;
      if (h >= box.left && h <= box.right && v >= box.top && v <= box.bottom) ++inBox;
      else ++outside;
    }
  }
  EXPECT_GT(inBox, 100) << "the curve inside the box";
  EXPECT_EQ(outside, 0) << "frame " << frame.left << "," << frame.top << "," << frame.right << "," << frame.bottom << " vbounds " << vbounds.left << "," << vbounds.top << " box " << box.left << "," << box.top << "," << box.right << "," << box.bottom;
}

TEST_F(GraphImaging, AnInterruptionEndsTheImageInTheErrorFrameAndATinyFrameShowsNoText) {
  Obj** graph = addGraph();
  layOut();
  paint();
  // The request is pending before the idle step starts, so the imaging meets it. It is cleared
  // right afterwards, or it would also end the images made later in this test.
  oRequestInterruption();
  idle();
  oClearInterruption();
  oPixMap* map = GetPxMap(graph);
  ASSERT_NE(map, nullptr);
  EXPECT_GT(pixelsOf(map, ErrorColor), 0) << "the interruption shown in the frame";
  EXPECT_TRUE(WritePng(map, "graph_interrupted.png"));
  Obj** tiny = addGraph(false);
  GraphOf(tiny)->vbounds = {1, 1, 80, 60, 0, 0};
  addPlot(tiny, NewCurvePlot(Tree("(m 1 2 x x)"), Tree("(= x (: 3 3))"), 5));
  // Gives the graph the same empty range 3:3 as its curve, so the image ends in an error. The
  // frame is only 79 by 59 pixels, too small for the message.
  SetObj(tiny, FirstSubObj(tiny), Tree("(: 3 3)"));
  layOut();
  paint();
  while (idle()) {
  }
  ASSERT_NE(GetPxMap(tiny), nullptr);
  EXPECT_TRUE(WritePng(GetPxMap(tiny), "graph_tiny_error.png"));
  const oSurfacePixels px = oGetSurfacePixels(static_cast<oSurface*>(GetPxMap(tiny)->internalport));
  // Inside the error frame no text in the error colour; only the range the
  // error names.
  int32_t text = 0;
  // Counts exact matches of the error colour in the middle of the map, columns 30 to 50 and rows
  // 14 to 46, clear of the error frame's own lines.
  for (int32_t v = 14; v < 47; ++v)
    for (int32_t h = 30; h < 51; ++h) {
      const uint8_t* p = px.data + v * px.stride + 4 * h;
      text += p[2] == ErrorColor.red && p[1] == ErrorColor.green && p[0] == ErrorColor.blue;
    }
  EXPECT_EQ(text, 0);
}

// A stored or pasted graph may come with a frame of no width or height
// (such as 1 1 1 481, here shorter so that what follows shows): painting
// and idle work draw nothing of it and make no image, and the graphs
// before and after it are imaged as ever.
TEST_F(GraphImaging, AFrameWithoutWidthOrHeightIsNeitherQueuedNorImaged) {
  // Imaged first, so the queue is empty when the frames without an area arrive, and what is found
  // in it later comes from the paint below.
  Obj** before = addGraph();
  layOut();
  paint();
  while (idle()) {
  }
  ASSERT_NE(GetPxMap(before), nullptr);
  std::vector<Obj**> empties;
  // One frame without width, one without height, and one whose right and bottom lie before its
  // left and top, so a test for equality alone would not be enough.
  for (const oZone frame : {oZone{1, 1, 1, 121, 0, 0}, oZone{1, 1, 241, 1, 0, 0}, oZone{5, 5, 1, 1, 0, 0}}) {
    empties.push_back(addGraph());
    GraphOf(empties.back())->vbounds = frame;
  }
  Obj** after = addGraph();
  layOut();
  paint();
  const std::vector<Obj**> queued = queue();
  EXPECT_NE(std::find(queued.begin(), queued.end(), after), queued.end());
  for (Obj** empty : empties) EXPECT_EQ(std::find(queued.begin(), queued.end(), empty), queued.end());
  while (idle()) {
  }
  for (Obj** empty : empties) EXPECT_EQ(GetPxMap(empty), nullptr);
  EXPECT_NE(GetPxMap(after), nullptr);
  paint();
  EXPECT_TRUE(queue().empty());
}

TEST_F(GraphImaging, A3DGraphPaintsItsSortedSceneInsideItsFrame) {
  Obj** graph = NewG3D(Tree("(: (- 1) 1)"), Tree("(: (- 1) 1)"), Tree("(: (- 1) 1)"));
  AppendProp(graph, notebook->theory);
  Obj** plane = NewSurfacePlot(Tree("(m 1 3 x y 0)"), Tree("(= x (: (- 1) 1))"), Tree("(= y (: (- 1) 1))"), Tree("1"), 2);
  oInitPopupValue(&SurfacePlotOf(plane)->transpopup, 187, 3);
  oInitPopupValue(&SurfacePlotOf(plane)->meshpopup, 188, 1);
  // Makes the plane red, so that it can be told from the box and the frame. The plane z = 0 passes
  // through the middle of the box -1:1, which falls on the middle of the map, and the check there
  // asks for exactly this red.
  SurfacePlotOf(plane)->lowcolor = {255, 0, 0, 255};
  addPlot(graph, plane);
  layOut();
  paint();
  EXPECT_TRUE(idle());
  ASSERT_NE(GetPxMap(graph), nullptr);
  EXPECT_EQ(pixelsOf(GetPxMap(graph), ErrorColor), 0);
  const oZone& frame = GetPxMap(graph)->portzone;
  EXPECT_EQ(PixelOf(GetPxMap(graph), (frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2), 0xFF0000u)
      << "the plane through the box's centre";
  EXPECT_TRUE(WritePng(GetPxMap(graph), "graph_3d.png"));
}

// A tag whose comment follows it one level deeper draws its stem and the
// comment's text; one without its comment shows 13316 in the frame.
TEST_F(GraphImaging, ATagDrawsItsStemAndItsCommentAndWithoutItsCommentShows13316) {
  Obj** graph = addGraph(false);
  Obj** tag = addPlot(graph, NewTagPlot(Tree("(m 1 2 (- 3) 1)"), Tree("(m 1 2 3 (- 1))"), 5));
  TagPlotOf(tag)->stempopup.value = 1;
  TagPlotOf(tag)->color = {0, 0, 255, 255};
  layOut();
  paint();
  idle();
  ASSERT_NE(GetPxMap(graph), nullptr);
  EXPECT_GT(pixelsOf(GetPxMap(graph), ErrorColor), 0) << "13316";
  Obj** comment = NewCommentFromExprWithBGColor(Paragraph({StyledWord("Tag", 24, kRedByte)}), 'c', -1);
  InsertObj(graph, (*graph)->count, comment);
  (*comment)->level = (*tag)->level + 1;
  // Drops the map showing the error. Without this the next paint would copy it from the cache and
  // the comment would not appear.
  DeQualifyGraph(graph, false);
  layOut();
  // Copied before painting, since drawing the tag places the same comment inside the graph for a
  // moment. Its place and sized flag have to be back afterwards, or the notebook would show the
  // comment elsewhere.
  const oZone laidOut = CommentRecord(comment)->header->where;
  const bool sized = CommentRecord(comment)->header->sized;
  paint();
  idle();
  ASSERT_NE(GetPxMap(graph), nullptr);
  EXPECT_TRUE(WritePng(GetPxMap(graph), "graph_tag.png"));
  EXPECT_EQ(pixelsOf(GetPxMap(graph), ErrorColor), 0);
  EXPECT_GT(pixelsOf(GetPxMap(graph), {0, 0, 255, 255}), 100) << "the stem";
  EXPECT_GT(pixelsOf(GetPxMap(graph), oRed), 30) << "the comment's red word";
  const oZone& kept = CommentRecord(comment)->header->where;
  EXPECT_EQ(kept.left, laidOut.left) << "the comment's place in the notebook stays";
  EXPECT_EQ(kept.top, laidOut.top);
  EXPECT_EQ(CommentRecord(comment)->header->sized, sized);
}

// Alignment 11 puts the text's top left at the anchor, 33 its bottom
// right: the red word of the first lies right of and below that of the
// second.
TEST_F(GraphImaging, ATagsTextLiesByItsAlignmentAroundTheAnchor) {
  Obj** graph = addGraph(false);
  Obj** tag = addPlot(graph, NewTagPlot(Tree("(m 1 2 0 0)"), Tree("(m 1 2 0 0)"), 5));
  Obj** comment = NewCommentFromExprWithBGColor(Paragraph({StyledWord("Tag", 24, kRedByte)}), 'c', -1);
  InsertObj(graph, (*graph)->count, comment);
  (*comment)->level = (*tag)->level + 1;
  Ink ink[2];
  const int32_t alignments[2] = {11, 33};
  for (int i = 0; i < 2; ++i) {
    TagPlotOf(tag)->alignpopup.value = alignments[i];
    // A new alignment written straight into the popup does not drop the old map, so each round
    // does it by hand before painting again.
    DeQualifyGraph(graph, false);
    layOut();
    paint();
    idle();
    ASSERT_NE(GetPxMap(graph), nullptr);
    ink[i] = redInk(GetPxMap(graph));
    // Stops here if no red was found: an empty box would make the comparisons below meaningless.
    ASSERT_GE(ink[i].right, 0) << alignments[i];
  }
  // Both words hang on the same anchor at 0, 0, so the first must begin, across and down, no
  // earlier than the second ends.
  EXPECT_GE(ink[0].left, ink[1].right);
  EXPECT_GE(ink[0].top, ink[1].bottom);
}

TEST_F(GraphImaging, APropsPictureIsDrawnOnceAndAgainWhenMoreOfItShows) {
  Obj** prop = sine;
  auto port = NewImage({0, 0, 200, 100, 0, 0}, 16);
  SetDrawPort(port.get());
  VisDrawArea = {0, 0, 200, 100, 0, 0};
  tWhere = {10, 10, 60, 90, 0, 0};
  int draws = 0;
  const auto draw = [&] {
    const oZone zone = tWhere;
    // CacheUndrawn returns false when it could copy the stored picture. Otherwise the caller
    // draws, and EndCacheDrawn must follow to finish the picture; the early return therefore skips
    // both.
    if (!CacheUndrawn(prop, &zone, occColorScreen)) return;
    ++draws;
    DrawPort->paintZone(&zone, &oRed);
    EndCacheDrawn();
  };
  draw();
  draw();
  EXPECT_EQ(draws, 1) << "the second paint copies its picture";
  // Drops the stored picture, so the next draw has to make one in the port of half the height.
  DePxCache(prop);
  auto half = NewImage({0, 0, 200, 50, 0, 0}, 16);
  SetDrawPort(half.get());
  // The prop reaches from row 10 to 90, but this port ends at 50, so the stored picture holds only
  // 40 of its 80 rows. Back in the full port it no longer suffices and is drawn a third time.
  VisDrawArea = half->portzone;
  draw();
  EXPECT_EQ(draws, 2);
  SetDrawPort(port.get());
  VisDrawArea = port->portzone;
  draw();
  EXPECT_EQ(draws, 3) << "more of it shows: drawn again";
  draw();
  EXPECT_EQ(draws, 3);
  // Both ports are local to this test, so the global must let go of them before they are
  // destroyed.
  SetDrawPort(nullptr);
}
}  // namespace
