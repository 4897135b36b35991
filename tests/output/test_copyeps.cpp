// Copying the selected lines as EPS: the document on the clipboard, its
// fonts and box, the EPS flag of exports left as it was, and the notebook
// laid out for the screen again.
#include <gtest/gtest.h>

#include <string>

#include "base/backend.h"
#include "base/clipboard.h"
#include "base/error.h"
#include "base/outputport.h"
#include "documentsupport/notebook_fixture.h"
#include "expr/obj.h"
#include "expr/selection.h"
#include "expr/variables.h"
#include "layout/engine.h"
#include "layout/ports.h"
#include "layout/updateprefs.h"
#include "output/copy.h"
#include "output/printstate.h"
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
}  // namespace
