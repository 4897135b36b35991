// Copying the selected lines as EPS: the document on the clipboard, its
// fonts and box, the EPS flag of exports left as it was, the notebook
// laid out for the screen again, and where a comment's rows fall at the
// screen's resolution and at the EPS's.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/backend.h"
#include "base/clipboard.h"
#include "base/error.h"
#include "base/outputport.h"
#include "boxes/dxstring.h"
#include "documentsupport/notebook_fixture.h"
#include "expr/obj.h"
#include "expr/selection.h"
#include "expr/theory.h"
#include "expr/variables.h"
#include "layout/desize.h"
#include "layout/engine.h"
#include "layout/ports.h"
#include "layout/updateprefs.h"
#include "notebook/comment.h"
#include "notebook/notebook.h"
#include "output/copy.h"
#include "output/printstate.h"
#include "platform/recordport.h"
#include "support/fixture_resources.h"
#include "support/trees.h"

namespace {
constexpr int kCopyAsEPS = 0x6126;

class CopyingAsEPS : public NotebookCompilingTest {
 protected:
  void SetUp() override {
    NotebookCompilingTest::SetUp();
    useApplicationResources();
  }
  void TearDown() override {
    ZeroTheSel();
    makeEPSFile = 0;
    opsResetDocFonts();
    NotebookCompilingTest::TearDown();
  }
  // What another program reads as application/postscript.
  static std::string clipboardEPS() {
    std::string bytes;
    return oGetBackend().readClipboard("application/postscript", &bytes) ? bytes : "";
  }
  static std::string lineStarting(const std::string& text, const std::string& start) {
    const size_t at = text.find("\r" + start);
    return at == std::string::npos ? "" : text.substr(at + 1, text.find('\r', at + 1) - at - 1);
  }
};

TEST_F(CopyingAsEPS, TheSelectedLinesGoToTheClipboardAsEPS) {
  Declare("x", 2, theory());
  Declare("y", 2, theory());
  AddProps(theory(), "(A (= x 3)) (A (= y 4))");
  SetUpdatePrefs(&document->prefs);
  SetSizePort(ScreenMeasurePort());
  SizeTree(theory(), 0);
  Obj** line = Slot(theory(), (*theory())->count - 2);
  const oZone onScreen = (*line)->where;
  ZeroTheSel();
  TheSelection[0] = {line, kSelWhole};
  TheSelection[1] = {nullptr, 0};
  const oZone zone = FindEnclosingZone(TheSelection);
  makeEPSFile = 1;
  ASSERT_EQ(oPROTECT(CopySelAsEPSPDF(kCopyAsEPS)), 0);
  EXPECT_EQ(makeEPSFile, 1) << "the exports' flag is left as it was";
  const std::string eps = clipboardEPS();
  ASSERT_TRUE(eps.starts_with("%!PS-Adobe-2.0 EPSF-1.2\r")) << eps.substr(0, 100);
  EXPECT_TRUE(eps.ends_with("grestore\r%%Trailer\rrestore\r"));
  EXPECT_NE(lineStarting(eps, "%%DocumentFonts:").find(" Symbol"), std::string::npos) << lineStarting(eps, "%%DocumentFonts:");
  int width = 0, height = 0;
  ASSERT_EQ(std::sscanf(lineStarting(eps, "%%BoundingBox:").c_str(), "%%%%BoundingBox: 0 0 %d %d", &width, &height), 2);
  EXPECT_NEAR(width, zone.right - zone.left, 2) << "the line's box in points";
  EXPECT_NEAR(height, zone.bottom - zone.top, 2);
  EXPECT_NE(eps.find("[/x] gs"), std::string::npos) << "the line's text";
  EXPECT_EQ(eps.find("[/y] gs"), std::string::npos) << "and not the other line's";
  const oZone after = (*line)->where;
  EXPECT_EQ(after.right - after.left, onScreen.right - onScreen.left) << "laid out for the screen again";
  EXPECT_EQ(after.bottom - after.top, onScreen.bottom - onScreen.top);
  EXPECT_EQ(SizePort->sixteenPoints, oScreenSixteenPoints);
}

// The new notebook's comment (two rows of 14-point Times over its folded
// declarations) laid out and drawn at a resolution: the size its words
// are laid out at, the tops of its rows and the row of its folding dots
// from the comment's top.
class CommentRowsAtResolutions : public ProgramStartTest {
 protected:
  // A recording port that lets the pixel maps of icons and of the text's
  // cached image pass unrecorded.
  struct RowsPort : oRecordingPort {
    using oRecordingPort::oRecordingPort;
    void restorePix(oCoord, oCoord, oPixMap*) override {}
    void restoreColorize(oCoord, oCoord, oPixMap*, const oColor*, const oColor*) override {}
  };
  struct Rows {
    oCoord fontsize = 0;
    std::vector<oCoord> tops;
    oCoord dots = -1;
  };
  static Rows rowsAt(oCoord sixteenPoints) {
    RowsPort port({0, 0, 4000, 4000, 0, 0}, sixteenPoints);
    SetUpdatePrefs(&ActiveNotebook->prefs);
    SetSizePort(&port);
    DeSizeNotebook(ActiveNotebook);
    SizeTree(MainTheory, 0);
    Obj** comment = Slot(MainTheory, FirstProp(MainTheory));
    SettWhere(comment);
    const oZone prop = tWhere;
    SetDrawPort(&port);
    VisDrawArea = port.portzone;
    const oPoint origin = {0, 0};
    DrawMainTheory(MainTheory, &origin);
    SetDrawPort(nullptr);
    SetSizePort(ScreenMeasurePort());
    Rows rows;
    auto* text = static_cast<eDxString*>(CommentTop(comment));
    rows.fontsize = text->get(0)->fontsize;
    for (int i = 0; i <= text->info->nlines; ++i) rows.tops.push_back(text->info->line[i].top);
    for (const std::string& call : port.calls) {
      int x = 0, y = 0;
      if (std::sscanf(call.c_str(), "dotAt %d,%d", &x, &y) == 2 && y < prop.bottom) rows.dots = y - prop.top;
    }
    return rows;
  }
};

// A word is laid out at nine eighths of its size (the font table's line
// spacing) and a row of a paragraph is at least nine eighths of its
// largest word's, each eighth truncated. 14 points are 14 units on the
// screen: words of 15 and rows 16 apart; at the EPS's 67 units they are
// 59: words of 66 and rows 74 apart (17.67 points). The folding dots lie
// at the comment's bottom (its rows, a point above them and two below)
// less half a point, which is at least a unit: 1 + 32 + 2 - 1 = 33 pixels
// below the comment's top on the screen, 4 + 148 + 8 - 2 = 154 units
// (36.78 points) in the EPS, nearly 4 points lower.
TEST_F(CommentRowsAtResolutions, WordsAndRowsTakeNineEighthsEachTruncated) {
  newNotebook();
  const Rows screen = rowsAt(16), eps = rowsAt(67);
  EXPECT_EQ(screen.fontsize, 15);
  EXPECT_EQ(screen.tops, (std::vector<oCoord>{0, 16, 32}));
  EXPECT_EQ(screen.dots, 33);
  EXPECT_EQ(eps.fontsize, 66);
  EXPECT_EQ(eps.tops, (std::vector<oCoord>{0, 74, 148}));
  EXPECT_EQ(eps.dots, 154);
}
}  // namespace
