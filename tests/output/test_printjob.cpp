// The page loop of the printing session, headless: the pages chosen in the
// print dialog (ranges, copies, collation, reverse order) drawn on a PDF or
// PostScript document written to the chosen file, the status dialog up
// meanwhile, and an error or the user's interruption on a page dropping
// the whole job without touching the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/breath.h"
#include "base/color.h"
#include "base/error.h"
#include "base/errordialog.h"
#include "output/printstate.h"
#include "platform/events.h"
#include "printing_fixture.h"
#include "support/ghostscript.h"

namespace {
// The id the scripted host holds in statusUp while pages are drawn. The tests expect 0 there once
// the job has ended.
constexpr int16_t kStatusDialog = 800;
constexpr int16_t kErrorDialog = 803;
// The error drawTestPage raises on page failOn. The job's one message must then be oErrorString of
// this code.
constexpr int16_t kDamaged = 13136;

// A page procedure is given just the port and the page number, so what it records and when it
// fails travels through this global. The three vectors grow together, one entry a page drawn, so
// equal indices speak of the same page. Pages count from 1, so 0 in failOn or interruptOn never
// matches.
struct PageLog {
  std::vector<int32_t> pages;
  std::vector<int16_t> statusUp;
  std::vector<uint8_t> printing;
  int32_t failOn = 0, interruptOn = 0;
  ScriptedDialogHost* host = nullptr;
};
PageLog pageLog;

// Each page a black bar as long as ten points a page number.
void drawTestPage(oGraphPort* port, int32_t page) {
  // Logged before anything can fail, so a page that raises an error still appears as the last
  // entry.
  pageLog.pages.push_back(page);
  pageLog.statusUp.push_back(pageLog.host->statusUp);
  pageLog.printing.push_back(oDoingPrinting);
  // The length is scaled to the port: with 32 units to 16 points, page 3 gives 10 * 3 * 32 / 16 =
  // 60 units, which is 30 points.
  const oZone bar = {0, 0, 10 * page * port->sixteenPoints / 16, port->sixteenPoints, 0, 0};
  port->paintZone(&bar, &oBlack);
  // Raised after the bar is painted, so the job that is dropped already holds drawing on this
  // page.
  if (page == pageLog.failOn) oError(kDamaged);
  if (page == pageLog.interruptOn) {
    oRequestInterruption();
    oTakeABreath();
  }
}

class PageLoop : public PrintingTest {
 protected:
  void SetUp() override {
    PrintingTest::SetUp();
    // The log outlives a test, so it starts afresh here. The host must be set again after the
    // reset, because drawTestPage follows the pointer without checking it.
    pageLog = PageLog{};
    pageLog.host = &dialogs;
  }
  // The print dialog answered with the choice, then count pages printed.
  void print(const oPrintChoice& choice, int32_t count) {
    // The answer has to be scripted before the dialog runs. A failed ASSERT_TRUE below leaves just
    // this helper, and the calling test goes on.
    dialogs.scriptPrint(choice);
    ASSERT_TRUE(oDoPrintingDialog(true, home.at("proposed.pdf")));
    oPrintPages(true, count, drawTestPage);
  }
  std::string info(const std::string& path) {
    std::string out;
    EXPECT_TRUE(RunTool({"pdfinfo", path}, home.at("pdfinfo.log"), &out)) << out;
    return out;
  }
  std::vector<std::string> errorTexts() const {
    std::vector<std::string> texts;
    for (const auto& m : dialogs.messages)
      if (m.dialogId == kErrorDialog) texts.push_back(m.text);
    return texts;
  }
};

TEST_F(PageLoop, PagesTwoToThreeOfFivePrintTwoPagesWithTheStatusUp) {
  oPrintChoice choice = toFile("out.pdf");
  // Ranges include both ends and count the document's pages: the procedure is called with 2 and 3,
  // not with 1 and 2.
  choice.ranges = {{2, 3}};
  print(choice, 5);
  EXPECT_EQ(pageLog.pages, (std::vector<int32_t>{2, 3}));
  EXPECT_EQ(pageLog.statusUp, (std::vector<int16_t>{kStatusDialog, kStatusDialog}));
  EXPECT_EQ(pageLog.printing, (std::vector<uint8_t>{1, 1}));
  EXPECT_EQ(dialogs.statusUp, 0) << "the status goes when the job ends";
  EXPECT_EQ(oDoingPrinting, 0);
  EXPECT_NE(info(home.at("out.pdf")).find("Pages:           2"), std::string::npos);
  EXPECT_TRUE(errorTexts().empty());
}

TEST_F(PageLoop, TheDialogProposesItsFileAndTheSetUpsPaper) {
  // The default choice is made without toFile, so the output is looked for in the proposed file.
  print(oPrintChoice{}, 1);
  ASSERT_EQ(dialogs.printRequests.size(), 1u);
  EXPECT_EQ(dialogs.printRequests[0].second.proposedFile, home.at("proposed.pdf"));
  EXPECT_EQ(dialogs.printRequests[0].first.paperWidth, 612);
  EXPECT_NE(info(home.at("proposed.pdf")).find("Page size:       612 x 792 pts (letter)"), std::string::npos);
}

TEST_F(PageLoop, AFirstPageBeyondTheCountPrintsNothing) {
  oPrintChoice choice = toFile("out.pdf");
  // The range lies wholly past page 5, so nothing is drawn and no file appears, not even an empty
  // one.
  choice.ranges = {{7, 9}};
  print(choice, 5);
  EXPECT_TRUE(pageLog.pages.empty());
  EXPECT_FALSE(std::filesystem::exists(home.at("out.pdf")));
}

TEST_F(PageLoop, CopiesCollationAndReverseOrderThePages) {
  // Collated copies repeat the whole run (1 2 1 2), uncollated ones repeat page by page (1 1 2 2),
  // and reversing turns the order within each collated copy (2 1 2 1). A copy is written as pages
  // of its own, so two copies of two pages make a PDF of four.
  const struct {
    int32_t copies;
    bool collate, reverse;
    std::vector<int32_t> pages;
  } cases[] = {
      {2, true, false, {1, 2, 1, 2}},
      {2, false, false, {1, 1, 2, 2}},
      {1, true, true, {2, 1}},
      {2, true, true, {2, 1, 2, 1}},
  };
  for (const auto& c : cases) {
    pageLog.pages.clear();
    oPrintChoice choice = toFile("copies.pdf");
    choice.copies = c.copies;
    choice.collate = c.collate;
    choice.reverse = c.reverse;
    print(choice, 2);
    EXPECT_EQ(pageLog.pages, c.pages) << c.copies << c.collate << c.reverse;
    EXPECT_NE(info(home.at("copies.pdf")).find("Pages:           " + std::to_string(c.pages.size())),
              std::string::npos);
  }
}

TEST_F(PageLoop, AnErrorOrTheUsersInterruptionOnAPageDropsTheJob) {
  const struct {
    bool interrupt;
    int16_t code;
  } cases[] = {{false, kDamaged}, {true, kErrInterrupted}};
  for (const auto& c : cases) {
    // Without the reset, failOn = 2 from the first case would still be set in the second, and
    // drawTestPage would raise kDamaged before it came to the interruption.
    pageLog = PageLog{};
    pageLog.host = &dialogs;
    dialogs.messages.clear();
    (c.interrupt ? pageLog.interruptOn : pageLog.failOn) = 2;
    // Failing on page 2 of 3 shows both that page 3 is not started and that the page already
    // finished does not reach the old file.
    WriteFile(home.at("old.pdf"), "the old file");
    print(toFile("old.pdf"), 3);
    EXPECT_EQ(pageLog.pages, (std::vector<int32_t>{1, 2})) << "no page after the failed one";
    ASSERT_EQ(errorTexts().size(), 1u) << "its message once";
    EXPECT_EQ(errorTexts()[0], oErrorString(c.code));
    EXPECT_EQ(ReadFile(home.at("old.pdf")), "the old file") << "the old target untouched";
    EXPECT_EQ(oDoingPrinting, 0);
    EXPECT_EQ(dialogs.statusUp, 0);
  }
}

TEST_F(PageLoop, ATargetThatCannotBeWrittenShowsItsErrorAndPrintsNothing) {
  // The folder does not exist, so the file cannot be created. The error must come before the first
  // page is drawn.
  oPrintChoice choice = toFile("no such folder/out.pdf");
  print(choice, 2);
  EXPECT_TRUE(pageLog.pages.empty());
  EXPECT_EQ(errorTexts().size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(home.at("no such folder/out.pdf")));
}

TEST_F(PageLoop, PostScriptHoldsEveryPage) {
  print(toFile("out.ps", oPrintFormat::postscript), 3);
  const std::string ps = ReadFile(home.at("out.ps"));
  EXPECT_TRUE(ps.starts_with("%!PS-Adobe-3.0"));
  EXPECT_NE(ps.find("%%Pages: 3"), std::string::npos);
  std::string boxes;
  ASSERT_TRUE(RunTool({"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=bbox", home.at("out.ps")},
                      home.at("gs.log"), &boxes))
      << boxes;
  // Ghostscript's bbox device reports a box for each page. Its %%HiResBoundingBox: lines do not
  // contain the text searched for, so they are not counted.
  size_t pages = 0;
  for (size_t at = boxes.find("%%BoundingBox:"); at != std::string::npos; at = boxes.find("%%BoundingBox:", at + 1))
    ++pages;
  EXPECT_EQ(pages, 3u) << boxes;
}

// The resolution of the port each page was drawn on, in units per 16
// points.
std::vector<oCoord> pageResolutions;
void noteResolution(oGraphPort* port, int32_t) { pageResolutions.push_back(port->sixteenPoints); }

TEST_F(PageLoop, WithoutHighResolutionPagesAreMeasuredAndDrawnAt72DotsPerInch) {
  oPrintChoice choice = toFile("low.pdf");
  // The choice asks for 300 dots, but the dialog is run without high resolution, and the pages
  // must still come out at 72.
  choice.resolution = 300;
  dialogs.scriptPrint(choice);
  ASSERT_TRUE(oDoPrintingDialog(false));
  struct Asked {
    bool hires;
    int32_t resolution;
    oPoint page;
  };
  // The page area is letter paper less one inch on every side: 612 - 144 = 468 and 792 - 144 = 648
  // points. At 300 dots that is 468 * 300 / 72 = 1950 by 648 * 300 / 72 = 2700.
  for (const Asked& a : {Asked{false, 72, {468, 648}}, {true, 300, {1950, 2700}}}) {
    oPoint page = {};
    int32_t resolution = 0;
    oZone paper = {};
    bool isPostScript = true, ok = false;
    oGetPrinterInfo(a.hires, &page, &resolution, &paper, &isPostScript, &ok, nullptr);
    EXPECT_EQ(resolution, a.resolution) << a.hires;
    EXPECT_EQ(page.x, a.page.x) << a.hires;
    EXPECT_EQ(page.y, a.page.y) << a.hires;
  }
  pageResolutions.clear();
  oPrintPages(false, 1, noteResolution);
  // At 72 dots a unit is a point, so 16 points are 16 units. The single entry also shows that one
  // page was drawn.
  EXPECT_EQ(pageResolutions, std::vector<oCoord>{16});
  EXPECT_NE(info(home.at("low.pdf")).find("612 x 792 pts (letter)"), std::string::npos);
}
}  // namespace
