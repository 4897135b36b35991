// Copying the selected lines as EPS: the document on the clipboard, its
// fonts and box, the EPS flag of exports left as it was, the notebook
// laid out for the screen again, and where a comment's rows fall at the
// screen's resolution and at the EPS's.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/backend.h"
#include "base/breath.h"
#include "base/clipboard.h"
#include "base/error.h"
#include "base/errordialog.h"
#include "base/memory.h"
#include "base/outputport.h"
#include "boxes/dxstring.h"
#include "documentsupport/notebook_fixture.h"
#include "expr/obj.h"
#include "expr/selection.h"
#include "expr/theory.h"
#include "expr/variables.h"
#include "graphs/graphlayout.h"
#include "layout/desize.h"
#include "layout/engine.h"
#include "layout/ports.h"
#include "layout/updateprefs.h"
#include "notebook/comment.h"
#include "notebook/notebook.h"
#include "output/copy.h"
#include "output/pdfconvert.h"
#include "output/printstate.h"
#include "platform/events.h"
#include "platform/recordport.h"
#include "platform/ticks.h"
#include "support/fixture_resources.h"
#include "support/ghostscript.h"
#include "support/tempfolder.h"
#include "support/trees.h"

namespace {
constexpr int kCopyAsEPS = 0x6126, kSaveEPS = 0x6127, kCopyAsPDF = 0x6128, kSavePDF = 0x6129;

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

// Two lines, x = 3 and y = 4, laid out for the screen; the first selected.
class CopyingAsPDF : public CopyingAsEPS {
 protected:
  void SetUp() override {
    CopyingAsEPS::SetUp();
    Declare("x", 2, theory());
    Declare("y", 2, theory());
    AddProps(theory(), "(A (= x 3)) (A (= y 4))");
    SetUpdatePrefs(&document->prefs);
    SetSizePort(ScreenMeasurePort());
    SizeTree(theory(), 0);
    line = Slot(theory(), (*theory())->count - 2);
    onScreen = (*line)->where;
    ZeroTheSel();
    TheSelection[0] = {line, kSelWhole};
    TheSelection[1] = {nullptr, 0};
  }
  void TearDown() override {
    oSetPDFConverterProgram("gs");
    CopyingAsEPS::TearDown();
  }
  static std::string clipboard(const char* type) {
    std::string bytes;
    return oGetBackend().readClipboard(type, &bytes) ? bytes : "";
  }
  std::string tool(const std::vector<std::string>& arguments) {
    std::string out;
    EXPECT_TRUE(RunTool(arguments, home.at("tool.log"), &out)) << out;
    return out;
  }
  static std::string field(const std::string& info, const std::string& name) {
    const size_t at = info.find(name + ":");
    if (at == std::string::npos) return "";
    const size_t from = info.find_first_not_of(' ', at + name.size() + 1);
    return info.substr(from, info.find('\n', from) - from);
  }
  // What copying changes: the line's zone, the port it is measured for,
  // the output flags, the selection.
  void expectAsBefore(const char* what) {
    EXPECT_EQ((*line)->where.right - (*line)->where.left, onScreen.right - onScreen.left) << what;
    EXPECT_EQ((*line)->where.bottom - (*line)->where.top, onScreen.bottom - onScreen.top) << what;
    EXPECT_EQ(SizePort->sixteenPoints, oScreenSixteenPoints) << what;
    EXPECT_FALSE(oDoingPrinting) << what;
    EXPECT_FALSE(gPrecalculating) << what;
    EXPECT_EQ(makeEPSFile, 0) << what;
    EXPECT_EQ(TheSelection[0].obj, line) << what;
  }
  // The account's real name (the first field of its GECOS entry), else
  // its login name, as the system's own tools read them.
  std::string accountName() {
    std::string name = tool({"sh", "-c", "getent passwd \"$(id -un)\" | cut -d: -f5 | cut -d, -f1"});
    if (!name.empty() && name.back() == '\n') name.pop_back();
    if (!name.empty()) return name;
    name = tool({"id", "-un"});
    if (!name.empty() && name.back() == '\n') name.pop_back();
    return name;
  }
  std::vector<std::string> folderEntries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    return names;
  }
  TempHome home;
  Obj** line = nullptr;
  oZone onScreen = {};
};

TEST_F(CopyingAsPDF, TheSelectedLinesGoToTheClipboardAsEPS) {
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

TEST_F(CopyingAsPDF, ThePDFIsOnePageOfTheEPSsSizeStampedAndRenderedAlike) {
  ASSERT_EQ(oPROTECT(CopySelAsEPSPDF(kCopyAsEPS)), 0);
  WriteFile(home.at("sel.eps"), clipboardEPS());
  ASSERT_EQ(oPROTECT(CopySelAsEPSPDF(kCopyAsPDF)), 0);
  const std::string pdf = clipboard("application/pdf");
  ASSERT_TRUE(pdf.starts_with("%PDF-")) << pdf.substr(0, 20);
  WriteFile(home.at("sel.pdf"), pdf);
  const std::string info = tool({"pdfinfo", home.at("sel.pdf")});
  EXPECT_EQ(field(info, "Pages"), "1");
  EXPECT_EQ(field(info, "Creator"), "Zelkovar 3.0.0");
  EXPECT_EQ(field(info, "Author"), accountName()) << "the user's name as the account gives it";
  const RenderedPage eps = RenderPostScript(home.at("sel.eps"));
  ASSERT_GT(eps.width, 0);
  int width = 0, height = 0;
  ASSERT_EQ(std::sscanf(field(info, "Page size").c_str(), "%d x %d", &width, &height), 2) << info;
  EXPECT_NEAR(width, eps.width, 1) << "the EPS's box";
  EXPECT_NEAR(height, eps.height, 1);
  EXPECT_NE(tool({"pdftotext", home.at("sel.pdf"), "-"}).find('1'), std::string::npos) << "the invisible code";
  tool({"qpdf", "--check", home.at("sel.pdf")});
  tool({"pdftoppm", "-r", "72", "-aa", "no", "-aaVector", "no", "-singlefile", home.at("sel.pdf"), home.at("page")});
  const RenderedPage page = ReadPixmapFile(home.at("page.ppm"));
  const Ink a = InkOfPage(eps), b = InkOfPage(page);
  EXPECT_NEAR(b.left, a.left, 1);
  EXPECT_NEAR(b.top, a.top, 1);
  EXPECT_NEAR(b.right, a.right, 1);
  EXPECT_NEAR(b.bottom, a.bottom, 1);
  expectAsBefore("after the copy");
}

TEST_F(CopyingAsPDF, OfSeveralPagesTheFirstIsKept) {
  const std::string ps =
      "%!PS-Adobe-2.0\n%%Pages: 2\n%%Page: 1 1\n<< /PageSize [200 100] >> setpagedevice 0 0 50 50 rectfill showpage\n"
      "%%Page: 2 2\n<< /PageSize [300 300] >> setpagedevice showpage\n";
  char* pdf = nullptr;
  int32_t length = 0;
  const oPDFEntries entries = {"Übungen – Blatt 3", "Zoë Müller", "Zelkovar 3.0.0"};
  ASSERT_EQ(oPROTECT(oConvertPStoPDF(ps.data(), static_cast<int32_t>(ps.size()), "", 0, entries, &pdf, &length)), 0);
  WriteFile(home.at("two.pdf"), std::string(pdf, static_cast<size_t>(length)));
  oDisposeMem(pdf);
  const std::string info = tool({"pdfinfo", home.at("two.pdf")});
  EXPECT_EQ(field(info, "Pages"), "1");
  EXPECT_EQ(field(info, "Page size").substr(0, 9), "200 x 100") << info;
  EXPECT_EQ(field(info, "Title"), "Übungen – Blatt 3") << "the entries as UTF-8";
  EXPECT_EQ(field(info, "Author"), "Zoë Müller");
  EXPECT_EQ(field(info, "Creator"), "Zelkovar 3.0.0");
  EXPECT_NE(tool({"pdftotext", home.at("two.pdf"), "-"}).find('1'), std::string::npos) << "an empty code is 1";
}

TEST_F(CopyingAsPDF, AMissingOrFailingConverterIs13145WithNothingCopiedOrLeft) {
  const ScopedEnv tmp("TMPDIR", home.path());
  for (const char* program : {"zk-no-such-converter", "false"}) {
    oSetPDFConverterProgram(program);
    ASSERT_TRUE(oStartToCopy());
    oSetClipboardText(nullptr, 0, kClipText, 0);
    oFlushCopy();
    const std::vector<std::string> before = folderEntries(home.path());
    EXPECT_EQ(oPROTECT(CopySelAsEPSPDF(kCopyAsPDF)), kErrNoPDF) << program;
    EXPECT_NE(oGetErrorAuxString(), nullptr) << "the converter's message";
    oDropError();
    EXPECT_EQ(clipboard("application/pdf"), "") << program;
    dialogs.scriptFile(home.at("never.pdf"));
    EXPECT_EQ(oPROTECT(CopySelAsEPSPDF(kSavePDF)), kErrNoPDF) << program;
    oDropError();
    dialogs.fileAnswers.clear();
    EXPECT_FALSE(std::filesystem::exists(home.at("never.pdf")));
    EXPECT_EQ(folderEntries(home.path()), before) << "no temporary file is left";
    expectAsBefore(program);
  }
}

// The user interrupts while the lines are drawn as EPS (or turned into a
// PDF): the copy ends with 13091, the clipboard keeps what it held, no
// temporary file stays, and the notebook is as before.
TEST_F(CopyingAsPDF, AnInterruptionEndsTheCopyWithTheClipboardAsItWas) {
  const ScopedEnv tmp("TMPDIR", home.path());
  for (const int command : {kCopyAsEPS, kCopyAsPDF}) {
    SCOPED_TRACE(command);
    ASSERT_TRUE(oStartToCopy());
    char* kept = static_cast<char*>(oAllocMem(5));
    std::memcpy(kept, "kept", 5);
    oSetClipboardText(kept, 4, kClipText, 0);
    oFlushCopy();
    const std::vector<std::string> before = folderEntries(home.path());
    oSetFakeTicks(1000, 6);
    mResetBreathClock();
    oScriptInterruption(1);
    EXPECT_EQ(oPROTECT(CopySelAsEPSPDF(command)), kErrInterrupted);
    oDropError();
    oScriptInterruption(0);
    oClearInterruption();
    oClearFakeTicks();
    char* text = nullptr;
    int32_t size = 0;
    oGetClipboardText(&text, &size, kClipText);
    EXPECT_EQ(std::string(text ? text : "", static_cast<size_t>(text ? size : 0)), "kept") << "the clipboard as it was";
    oDisposeMem(text);
    EXPECT_EQ(clipboardEPS(), "");
    EXPECT_EQ(clipboard("application/pdf"), "");
    EXPECT_EQ(folderEntries(home.path()), before) << "no temporary file is left";
    expectAsBefore("after the interruption");
  }
}

TEST_F(CopyingAsPDF, SavingWritesTheFileChosenAndACancelWritesNone) {
  dialogs.scriptFile(home.at("chosen.eps"));
  ASSERT_EQ(oPROTECT(CopySelAsEPSPDF(kSaveEPS)), 0);
  ASSERT_EQ(dialogs.fileRequests.size(), 1u);
  EXPECT_TRUE(dialogs.fileRequests[0].save);
  EXPECT_EQ(dialogs.fileRequests[0].proposed.substr(dialogs.fileRequests[0].proposed.rfind('/') + 1), "Selection.eps");
  const std::string eps = ReadFile(home.at("chosen.eps"));
  EXPECT_TRUE(eps.starts_with("%!PS-Adobe-2.0 EPSF-1.2\n")) << "EPS as text: " << eps.substr(0, 40);
  EXPECT_GT(RenderPostScript(home.at("chosen.eps")).width, 0);
  dialogs.scriptFile(home.at("chosen.pdf"));
  ASSERT_EQ(oPROTECT(CopySelAsEPSPDF(kSavePDF)), 0);
  EXPECT_TRUE(ReadFile(home.at("chosen.pdf")).starts_with("%PDF-"));
  dialogs.scriptFile(std::nullopt);
  ASSERT_EQ(oPROTECT(CopySelAsEPSPDF(kSavePDF)), 0);
  expectAsBefore("after a cancelled save");
  std::filesystem::create_directory(home.at("folder.pdf"));
  dialogs.scriptFile(home.at("folder.pdf"));
  EXPECT_NE(oPROTECT(CopySelAsEPSPDF(kSavePDF)), 0) << "a folder cannot be written over";
  EXPECT_NE(std::string(oGetErrorAuxString() ? oGetErrorAuxString() : "").find("folder.pdf"), std::string::npos)
      << "the error names the file";
  EXPECT_TRUE(std::filesystem::is_directory(home.at("folder.pdf")));
  oDropError();
  expectAsBefore("after a failed save");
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
