// The EPS and picture exports of a graph: the frame as the EPS's box, the
// ink Ghostscript renders where the graph's own drawing puts it, the units,
// clipping and file kind of each form, an interrupted export keeping the
// old file, the picture file carrying the graph's PostScript in its
// comments as the settings ask, the cancelled chooser, and every export
// of a graph, the VRML scene's too, without a graph.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/breath.h"
#include "base/error.h"
#include "base/filekinds.h"
#include "base/filename.h"
#include "base/pixmap.h"
#include "documentsupport/notebook_fixture.h"
#include "expr/compile.h"
#include "expr/conclusion.h"
#include "expr/theory.h"
#include "graphs/axes.h"
#include "graphs/curves.h"
#include "graphs/graphrecords.h"
#include "graphs/limits.h"
#include "layout/engine.h"
#include "layout/ports.h"
#include "output/commands.h"
#include "output/graphexport.h"
#include "output/printstate.h"
#include "platform/events.h"
#include "platform/pictcodec.h"
#include "platform/surface.h"
#include "platform/ticks.h"
#include "support/ghostscript.h"
#include "support/ink.h"
#include "support/tempfolder.h"
#include "support/trees.h"

namespace {
constexpr size_t kPictureFileHead = 512;
constexpr int16_t kPostScriptBegin = 190, kPostScriptEnd = 191, kPostScriptHandle = 192;

// A notebook in its window, as the program opens one, defining y = sin(x),
// with a graph of frame 1, 1, 241, 161 (points) over x -4:4 and y -1.5:1.5
// holding the curve [x, y] in red.
class GraphExports : public ProgramStartTest {
 protected:
  void SetUp() override {
    ProgramStartTest::SetUp();
    notebook = newNotebook()->notebook;
    AddProps(notebook->theory, "(V x) (V y) (A (= y (; sin x)))");
    ConclusionOf(Slot(notebook->theory, (*notebook->theory)->count - 1))->definition = 1;
    graph = NewGraph(Tree("(: (- 4) 4)"), Tree("(: (- 1.5) 1.5)"));
    GraphOf(graph)->vbounds = {1, 1, 241, 161, 0, 0};
    AppendProp(graph, notebook->theory);
    InsertObj(graph, (*graph)->count, NewCurvePlot(Tree("(m 1 2 x y)"), Tree("(= x (: (- 4) 4))"), 5));
    ReCompile = 1;
  }
  void TearDown() override {
    mOptionModifier = 0;
    oScriptInterruption(0);
    SetDrawPort(nullptr);
    ProgramStartTest::TearDown();
  }

  static oFilename named(const std::string& path) {
    oFilename f;
    EXPECT_TRUE(oFilenameFromPath(path, &f)) << path;
    return f;
  }
  // The export of the kind, Alt held or not, into the file of the name
  // chosen in the save chooser.
  std::string exported(char kind, bool alt, const std::string& name) {
    const std::string path = home.at(name);
    dialogs.scriptFile(path);
    mOptionModifier = alt;
    GenerateEPSPICT(kind);
    mOptionModifier = 0;
    return path;
  }
  // The ink of the graph's own drawing on a pixel map over its frame at 16
  // units to 16 points (one pixel a point), white before it.
  Ink offscreenInk() {
    CheckReCompile();
    if (!TheoryKnowledge(graph)) Compile(graph);
    const std::unique_ptr<oMeasurePort> measure(oNewMeasurePort(16, 0));
    SetSizePort(measure.get());
    tWhere = {};
    SetLimits(graph);
    oZone frame = vbounds;
    const std::unique_ptr<oPixMap> map(oNewPixMap(&frame, 16, occXRGB));
    map->setColors(nullptr, &oWhite);
    map->eraseZone(&map->portzone);
    SetDrawPort(map.get());
    EXPECT_EQ(DoTheGraphics(graph), 0);
    SetDrawPort(nullptr);
    SetSizePort(ScreenMeasurePort());
    return inkOf(static_cast<oSurface*>(map->internalport));
  }
  static void expectInkNear(const Ink& rendered, const Ink& own, const std::string& what) {
    EXPECT_NEAR(rendered.left, own.left, 1) << what;
    EXPECT_NEAR(rendered.top, own.top, 1) << what;
    EXPECT_NEAR(rendered.right, own.right, 1) << what;
    EXPECT_NEAR(rendered.bottom, own.bottom, 1) << what;
  }
  static std::string lineStarting(const std::string& text, const std::string& start) {
    const size_t at = text.find("\n" + start);
    return at == std::string::npos ? "" : text.substr(at + 1, text.find('\n', at + 1) - at - 1);
  }
  std::vector<std::string> namesAtHome() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(home.path())) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  TempHome home;
  Notebook* notebook = nullptr;
  Obj** graph = nullptr;
};

TEST_F(GraphExports, TheEPSBoxIsTheFrameAndGhostscriptRendersTheGraphsOwnInk) {
  const std::string path = exported('E', false, "sine.eps");
  const std::string eps = ReadFile(path);
  ASSERT_TRUE(eps.starts_with("%!PS-Adobe-2.0 EPSF-1.2\n")) << eps.substr(0, 100);
  EXPECT_EQ(lineStarting(eps, "%%BoundingBox:"), "%%BoundingBox: 0 0 240 160 ") << "the frame, in points";
  EXPECT_EQ(lineStarting(eps, "[ "), "[ 1 0 0 1 0 0 ] concat") << "16 units to 16 points";
  EXPECT_EQ(makeEPSFile, 0) << "the flag of the Illustrator form is not left set";

  std::string messages;
  const RenderedPage page = RenderPostScript(path, false, &messages);
  ASSERT_EQ(page.width, 240) << messages;
  ASSERT_EQ(page.height, 160);
  const Ink own = offscreenInk();
  ASSERT_GT(own.right - own.left, 170) << "the curve runs across the plotting box";
  expectInkNear(InkOfPage(page), own, "the rendered curve");
}

TEST_F(GraphExports, EachFormHasItsUnitsItsClippingAndItsFileKind) {
  const struct {
    char kind;
    bool alt;
    const char* matrix;
    bool clipped;
    char fileKind;
  } cases[] = {
      {'E', false, "[ 1 0 0 1 0 0 ] concat", true, 'p'},
      {'A', false, "[ 0.059925093633 0 0 0.059925093633 0 0 ] concat", false, 'p'},
      {'E', true, "[ 0.059925093633 0 0 0.059925093633 0 0 ] concat", false, 't'},
      {'A', true, "[ 0.059925093633 0 0 0.059925093633 0 0 ] concat", false, 't'},
  };
  const Ink own = offscreenInk();
  for (const auto& c : cases) {
    const std::string what = std::string(1, c.kind) + (c.alt ? " with Alt" : "");
    // No ending: the kind comes from the file's own attributes.
    const std::string path = exported(c.kind, c.alt, "graph-export");
    const std::string eps = ReadFile(path);
    EXPECT_EQ(lineStarting(eps, "[ "), c.matrix) << what;
    EXPECT_EQ(lineStarting(eps, "%%BoundingBox:"), "%%BoundingBox: 0 0 240 160 ") << what;
    EXPECT_EQ(eps.find(" clip ") != std::string::npos, c.clipped) << what;
    EXPECT_EQ(oGetFileType(named(path)), c.fileKind) << what;
    EXPECT_EQ(EPSRESOLUTION, c.clipped ? 16 : 267) << what << ": the units of the last export";
    std::string messages;
    const RenderedPage page = RenderPostScript(path, false, &messages);
    ASSERT_GT(page.width, 0) << what << ": " << messages;
    expectInkNear(InkOfPage(page), own, what);
  }
}

TEST_F(GraphExports, AnInterruptionWhileDrawingKeepsTheOldFileAndLeavesNoOther) {
  exported('E', false, "warm-up.eps");  // the curve computed: the next export only draws it
  const std::string path = home.at("old.eps");
  WriteFile(path, "old drawing");
  const std::vector<std::string> before = namesAtHome();
  oSetFakeTicks(1000, 6);
  mResetBreathClock();
  oScriptInterruption(40);
  dialogs.scriptFile(path);
  EXPECT_EQ(oPROTECT(GenerateEPSPICT('E')), kErrInterrupted);
  oScriptInterruption(0);
  EXPECT_EQ(ReadFile(path), "old drawing");
  EXPECT_EQ(namesAtHome(), before) << "no temporary file is left";
}

// The picture file's comments of embedded PostScript: their kinds in
// order, and the PostScript they carry.
struct PictureComments {
  std::vector<int> kinds;
  std::string postscript;
  int drawing = 0;
};

PictureComments commentsOf(const std::string& file) {
  PictureComments seen;
  EXPECT_GT(file.size(), kPictureFileHead);
  EXPECT_EQ(file.substr(0, kPictureFileHead), std::string(kPictureFileHead, '\0')) << "the picture file's head";
  const auto* p = reinterpret_cast<const uint8_t*>(file.data() + kPictureFileHead);
  EXPECT_TRUE(oWalkPicture(p, file.size() - kPictureFileHead, [&](const oPictOp& op) {
    if (op.opcode == kOpShortComment || op.opcode == kOpLongComment) {
      const int kind = op.data[0] << 8 | op.data[1];
      seen.kinds.push_back(kind);
      if (kind == kPostScriptHandle && op.length > 4)
        seen.postscript.append(reinterpret_cast<const char*>(op.data + 4), op.length - 4);
    } else if (op.opcode != kOpHeader && op.opcode != kOpEndPicture) {
      ++seen.drawing;
    }
    return true;
  }));
  return seen;
}

TEST_F(GraphExports, ThePictureFileCarriesTheGraphsPostScriptWhenTheSettingsAskForIt) {
  ASSERT_TRUE(ThePrefs->postscriptPict) << "a new notebook embeds PostScript";
  const std::string path = exported('P', false, "sine-picture");
  EXPECT_EQ(oGetFileType(named(path)), '\xB9');
  const PictureComments embedded = commentsOf(ReadFile(path));
  EXPECT_GT(embedded.drawing, 0) << "the graph's own drawing";
  EXPECT_EQ(std::count(embedded.kinds.begin(), embedded.kinds.end(), kPostScriptBegin), 2);
  EXPECT_EQ(std::count(embedded.kinds.begin(), embedded.kinds.end(), kPostScriptEnd), 2);
  EXPECT_GT(std::count(embedded.kinds.begin(), embedded.kinds.end(), kPostScriptHandle), 2);
  EXPECT_NE(embedded.postscript.find("%%BoundingBox: 0 0 240 160 "), std::string::npos)
      << "the graph's document, its box the frame";
  EXPECT_NE(embedded.postscript.find(" Lz"), std::string::npos) << "the curve drawn in it";

  ThePrefs->postscriptPict = 0;
  const PictureComments plain = commentsOf(ReadFile(exported('P', false, "plain-picture")));
  EXPECT_GT(plain.drawing, 0);
  for (int kind : {kPostScriptBegin, kPostScriptEnd, kPostScriptHandle})
    EXPECT_EQ(std::count(plain.kinds.begin(), plain.kinds.end(), kind), 0) << kind;
}

TEST_F(GraphExports, ACancelledChooserWritesNothing) {
  const struct {
    char kind;
    const char* proposed;
  } cases[] = {{'E', "/Selection.eps"}, {'A', "/Selection.eps"}, {'P', "/Graph.pict"}};
  const std::vector<std::string> before = namesAtHome();
  for (const auto& c : cases) {
    dialogs.fileRequests.clear();
    dialogs.scriptFile(std::nullopt);
    GenerateEPSPICT(c.kind);
    ASSERT_EQ(dialogs.fileRequests.size(), 1u) << c.kind;
    EXPECT_TRUE(dialogs.fileRequests[0].save);
    EXPECT_TRUE(dialogs.fileRequests[0].proposed.ends_with(c.proposed)) << dialogs.fileRequests[0].proposed;
    EXPECT_EQ(dialogs.fileRequests[0].prompt, "Save");
  }
  EXPECT_EQ(namesAtHome(), before);
}

class ExportsWithoutAGraph : public ProgramStartTest {};

TEST_F(ExportsWithoutAGraph, EveryExportSaysThereIsNoGraphAndAsksForNoFile) {
  newNotebook();
  for (char kind : {'E', 'A', 'P'}) EXPECT_EQ(oPROTECT(GenerateEPSPICT(kind)), kErrNoGraphToExport) << kind;
  EXPECT_EQ(oPROTECT(DoGenerateVRML()), kErrNoGraphToExport) << "VRML";
  EXPECT_TRUE(dialogs.fileRequests.empty());
  EXPECT_STRNE(oErrorString(kErrNoGraphToExport), oErrorString(9999)) << "13308 has a text of its own";
}
}  // namespace
namespace {
// Axes along the box's bottom and left sides named x and y, as a new graph
// makes them: the EPS draws the names as the screen does, whatever part of
// the window is on show. Its text holds their glyphs, and Ghostscript's
// text of the rendered page reads them beside the numbers.
TEST_F(GraphExports, TheEPSOfA2DGraphHoldsItsAxisNames) {
  InsertObj(graph, (*graph)->count, NewAxis(Tree("(m 1 2 x (- 1.5))"), Tree("(= x (: (- 4) 4))"), Tree("x"), 5));
  InsertObj(graph, (*graph)->count, NewAxis(Tree("(m 1 2 (- 4) y)"), Tree("(= y (: (- 1.5) 1.5))"), Tree("y"), 5));
  const oZone shown = VisDrawArea;
  VisDrawArea = {2000, 2000, 2400, 2400, 0, 0};  // the window scrolled far from the graph
  const std::string path = exported('E', false, "axes.eps");
  VisDrawArea = shown;
  const std::string eps = ReadFile(path);
  EXPECT_NE(eps.find("[/x] gs"), std::string::npos) << "the horizontal axis's name";
  EXPECT_NE(eps.find("[/y] gs"), std::string::npos) << "the vertical axis's name";
  std::string text;
  ASSERT_TRUE(RunTool({"gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=txtwrite", "-sOutputFile=-", path},
                      home.path() + "/gs.log", &text))
      << text;
  std::vector<std::string> words;
  for (size_t at = 0; at < text.size();) {
    const size_t start = text.find_first_not_of(" \t\r\n", at);
    if (start == std::string::npos) break;
    const size_t end = text.find_first_of(" \t\r\n", start);
    words.push_back(text.substr(start, end - start));
    at = end;
  }
  EXPECT_NE(std::find(words.begin(), words.end(), "x"), words.end()) << text;
  EXPECT_NE(std::find(words.begin(), words.end(), "y"), words.end()) << text;
  EXPECT_NE(std::find(words.begin(), words.end(), "-2"), words.end()) << text;
}
}  // namespace
