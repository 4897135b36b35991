// A person prints a notebook of three pages: the program opens "Notes.vsk"
// with its page breaks marked, each cut a black line across the view and
// each page's full height a dotted red line; Ctrl+P shows GTK's print
// dialog, which prints to "Notes.pdf" on the desktop; Return. The file
// holds three pages with the header line in each, and page 1 at 72 dots
// to the inch shows its lines at the rows the window shows them. Then File
// ▸ Page Setup…, Landscape, Apply: the full page's red line moves up.
// And the same notebook printed through GTK's dialog to the queue "zk" of a
// CUPS daemon of the test's own, whose device is a file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "gui/privatecups.h"
#include "gui/programrun.h"
#include "gui/xscreen.h"
#include "support/ghostscript.h"
#include "support/programs.h"
#include "support/tempfolder.h"

namespace {
constexpr int kFileTitleX = 25, kTitleY = 11;
// File's Page Setup…, counted over the rows without separators.
constexpr int kPageSetupItem = 10;
// The page numbers beside a cut stand 6 × 16 points left of the view's
// right edge.
constexpr int kPageNumbersRoom = 6 * 16;

bool isRed(uint32_t p) { return (p >> 16 & 0xFF) > 192 && (p >> 8 & 0xFF) < 64 && (p & 0xFF) < 64; }

// The rows of the view in which the pixels that hold count make at least
// the share of its width left of the page numbers.
template <class Holds>
std::vector<int> rowsWhere(const XPixels& shot, const ScreenBox& view, double share, Holds holds) {
  std::vector<int> rows;
  const int right = view.right - kPageNumbersRoom;
  for (int y = view.top; y < view.bottom; ++y) {
    int n = 0;
    for (int x = view.left; x < right; ++x) n += holds(shot.at(x, y));
    if (n >= share * (right - view.left)) rows.push_back(y);
  }
  return rows;
}
// The cuts: black across the view.
std::vector<int> cutRows(const XPixels& shot, const ScreenBox& view) {
  return rowsWhere(shot, view, 0.9, [](uint32_t p) { return IsDark(p); });
}
// The full pages' ends: red every other pixel.
std::vector<int> fullPageRows(const XPixels& shot, const ScreenBox& view) {
  return rowsWhere(shot, view, 0.4, isRed);
}

// The rows of a page between two heights with a pixel whose darkest
// channel is below half, inside the columns, counted from the first.
std::vector<int> inkRows(const RenderedPage& page, int left, int right, int top, int bottom) {
  std::vector<int> rows;
  for (int y = std::max(top, 0); y < std::min(bottom, page.height); ++y)
    for (int x = std::max(left, 0); x < std::min(right, page.width); ++x) {
      const uint8_t* p = page.rgb.data() + (static_cast<size_t>(y) * page.width + x) * 3;
      if (std::min({p[0], p[1], p[2]}) < 128) {
        rows.push_back(y);
        break;
      }
    }
  return rows;
}

// The rows as heights below the first of them.
std::vector<int> belowTheFirst(std::vector<int> rows) {
  const int first = rows.empty() ? 0 : rows.front();
  for (int& y : rows) y -= first;
  return rows;
}

// The rows after their first run of adjacent rows (a page's header line).
std::vector<int> afterTheFirstRun(const std::vector<int>& rows) {
  size_t end = 1;
  while (end < rows.size() && rows[end] == rows[end - 1] + 1) ++end;
  return std::vector<int>(rows.begin() + std::min(end, rows.size()), rows.end());
}

// Every row of one list lies within distance rows of one of the other's.
bool rowsAgree(const std::vector<int>& a, const std::vector<int>& b, int distance) {
  const auto near = [distance](const std::vector<int>& rows, int y) {
    return std::any_of(rows.begin(), rows.end(), [&](int r) { return std::abs(r - y) <= distance; });
  };
  return !a.empty() && std::all_of(a.begin(), a.end(), [&](int y) { return near(b, y); }) &&
         std::all_of(b.begin(), b.end(), [&](int y) { return near(a, y); });
}

class PrintPath : public ProgramRunTest {
 protected:
  // Three pages cut by page breaks in a window tall enough for two of
  // them, 700 pixels wide. Its palette is hidden: below the palette no
  // window on the screen holds two pages.
  void writeNotebook() {
    std::string settings = NewNoteSettings();
    const auto replace = [&settings](const std::string& from, const std::string& to) {
      const size_t at = settings.find(from);
      ASSERT_NE(at, std::string::npos) << from;
      settings.replace(at, from.size(), to);
    };
    replace("~w143 5 289 549", "~w40 5 1000 705");
    replace("\n? 3 1 ", "\n? 3 0 ");
    std::string props = "~V?v0 (x)~p0\n0 ";
    for (int page = 0; page < 3; ++page) {
      for (int line = 1; line <= 2; ++line) {
        const std::string number = std::to_string(1000 + 2 * page + line);
        props += "~A(" + number + "=" + number + ")~p0\n0 ";
      }
      if (page < 2) props += "~B?~p0\n0 ";
    }
    WriteFile(document(), settings + props + "~e\n");
  }
  std::string document() const { return home.at("Documents/Notes.vsk"); }
  std::string tool(const std::vector<std::string>& arguments) {
    std::string out;
    EXPECT_TRUE(RunTool(arguments, home.at("tool.log"), &out)) << out;
    return out;
  }
  XPixels shot(const std::string& name) {
    Settle();
    return KeptShot(display, "print-" + name);
  }
  // The cuts and full pages show: two of each, each full page a page's
  // height below the cut before it (the view's top for the first).
  int expectTwoPagesMarked(const XPixels& pixels, const ScreenBox& view) {
    const std::vector<int> cuts = cutRows(pixels, view), full = fullPageRows(pixels, view);
    EXPECT_EQ(cuts.size(), 2u) << "a black line at each page break";
    EXPECT_EQ(full.size(), 2u) << "a dotted red line at each page's end";
    if (cuts.size() != 2 || full.size() != 2) return 0;
    EXPECT_LT(cuts[1], full[0]);
    EXPECT_NEAR(full[1] - cuts[0], full[0] - view.top, 1) << "a page below the cut before";
    return full[0] - view.top;
  }

  // Each page of the PDF holds the header line.
  void expectHeaderOnEachPage(const std::string& pdf) {
    for (const char* page : {"1", "2", "3"})
      EXPECT_NE(tool({"pdftotext", "-f", page, "-l", page, pdf, "-"}).find("Zelkovar notebook"), std::string::npos)
          << "the header on page " << page;
  }

  Window notebook = 0;
};

TEST_F(PrintPath, ThreePagesShowTheirBreaksAndPrintToAPDFFileThroughGTKsDialog) {
  writeNotebook();
  notebook = StartProgramOn(display, document(), "Notes.vsk", &pid);
  ASSERT_NE(notebook, 0u);
  const ScreenBox window = WindowBox(display, notebook);
  const XPixels opened = shot("opened");
  const ScreenBox view = NotebookViewBox(opened, window);
  ASSERT_GT(view.top, window.top);
  const int portraitPage = expectTwoPagesMarked(opened, view);
  ASSERT_GT(portraitPage, 0);
  const std::vector<int> cuts = cutRows(opened, view);

  KeysTo(notebook, "ctrl+p");
  const Window print = WindowNamed("Print");
  ASSERT_NE(print, 0u) << "GTK's print dialog";
  shot("dialog");
  // The home names no desktop folder: the home stands for it.
  const std::string pdf = home.at("Notes.pdf");
  RunCommand("xdotool windowfocus --sync " + std::to_string(print) + " key Return");
  ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(pdf); })) << "printed to the file the dialog proposed";
  EXPECT_TRUE(WindowGone("Print"));
  shot("printed");
  EXPECT_NE(tool({"pdfinfo", pdf}).find("Pages:           3"), std::string::npos);
  expectHeaderOnEachPage(pdf);

  // Page 1's lines on paper and in the window: the same rows below their
  // first one.
  tool({"pdftoppm", "-r", "72", "-f", "1", "-l", "1", "-singlefile", pdf, home.at("page")});
  const RenderedPage paper = ReadPixmapFile(home.at("page.ppm"));
  ASSERT_GT(paper.width, 0);
  const std::vector<int> printed = belowTheFirst(afterTheFirstRun(inkRows(paper, 0, paper.width, 0, paper.height)));
  tool({"import", "-window", std::to_string(notebook), "-depth", "8", "ppm:" + home.at("window.ppm")});
  const RenderedPage seen = ReadPixmapFile(home.at("window.ppm"));
  ASSERT_GT(seen.width, 0);
  const int viewTop = view.top - window.top, cut = cuts.at(0) - window.top;
  const std::vector<int> shown = belowTheFirst(inkRows(seen, 0, 300, viewTop, cut));
  ASSERT_FALSE(shown.empty());
  std::vector<int> printedPageOne;
  for (int y : printed)
    if (y <= shown.back() + 2) printedPageOne.push_back(y);
  EXPECT_TRUE(rowsAgree(shown, printedPageOne, 2)) << "page 1's lines at the rows the window shows";

  ASSERT_TRUE(ChooseFromMenu(display, window.left + kFileTitleX, window.top + kTitleY, {kPageSetupItem}))
      << "File ▸ Page Setup…";
  const Window setup = WindowNamed("Page Setup");
  ASSERT_NE(setup, 0u) << "GTK's page set-up dialog";
  RunCommand("xdotool windowfocus --sync " + std::to_string(setup) + " key alt+o Down Down Return");
  shot("landscape-chosen");
  RunCommand("xdotool windowfocus --sync " + std::to_string(setup) + " key Return");
  EXPECT_TRUE(WindowGone("Page Setup"));
  const XPixels turned = shot("landscape");
  const int landscapePage = expectTwoPagesMarked(turned, view);
  EXPECT_LT(landscapePage, portraitPage - 100) << "a landscape page is less high";
  EXPECT_EQ(cutRows(turned, view), cuts) << "the breaks stay where they are";
}
// The three pages printed to the queue "zk" of a CUPS daemon of the test's
// own, whose device is a file.
class PrintToCups : public PrintPath {
 protected:
  void SetUp() override {
    PrintPath::SetUp();
    ASSERT_FALSE(cups.server().empty());
    ASSERT_TRUE(cups.addFileQueue("zk", device));
    server.emplace("CUPS_SERVER", cups.server());
    writeNotebook();
    notebook = StartProgramOn(display, document(), "Notes.vsk", &pid);
    ASSERT_NE(notebook, 0u);
  }
  // No window manager gives the focus back when a dialog goes: the quit
  // at the end is typed into the notebook.
  void TearDown() override {
    if (notebook) RunCommand("xdotool windowfocus --sync " + std::to_string(notebook));
    PrintPath::TearDown();
  }
  // Ctrl+P, and in GTK's dialog, once it has the daemon's queues, zk
  // chosen: it follows Print to File, which the dialog proposes, as the
  // last row of the list, which Down enters from the tab that has the
  // focus. The dialog, or 0.
  Window chooseTheQueue(const std::string& shotName) {
    KeysTo(notebook, "ctrl+p");
    const Window print = WindowNamed("Print");
    EXPECT_NE(print, 0u) << "GTK's print dialog";
    EXPECT_TRUE(WaitUntil([&] { return cups.printersAsked(); })) << "the dialog asks the daemon for its queues";
    if (!print) return 0;
    Settle();
    RunCommand("xdotool windowfocus --sync " + std::to_string(print) + " key Down End");
    shot(shotName);
    return print;
  }

  PrivateCups cups;
  const std::string device = home.at("zk-device.pdf");
  std::optional<ScopedEnv> server;
};

TEST_F(PrintToCups, GTKsDialogListsTheQueueWhichPrintsTheThreePagesToItsFile) {
  const Window print = chooseTheQueue("cups-queue-chosen");
  ASSERT_NE(print, 0u);
  RunCommand("xdotool windowfocus --sync " + std::to_string(print) + " key Return");
  ASSERT_TRUE(WaitUntil([&] { return cups.completedJobs("zk").find("zk-") != std::string::npos; }))
      << "the job is among the queue's completed jobs";
  EXPECT_TRUE(WindowGone("Print"));
  shot("cups-printed");
  EXPECT_FALSE(std::filesystem::exists(home.at("Notes.pdf"))) << "not the file Print to File proposes";
  EXPECT_NE(tool({"pdfinfo", device}).find("Pages:           3"), std::string::npos) << "the device's file";
  expectHeaderOnEachPage(device);
}

// The daemon gone between the choice and the send: GTK's send fails, and
// the error shows the message of a failed print with GTK's own text.
TEST_F(PrintToCups, ASendThatFailsShowsItsErrorWithGTKsText) {
  const Window print = chooseTheQueue("cups-queue-chosen-then-gone");
  ASSERT_NE(print, 0u);
  cups.stop();
  RunCommand("xdotool windowfocus --sync " + std::to_string(print) + " key Return");
  const Window error = WindowNamed("Error");
  ASSERT_NE(error, 0u) << "the failed send is reported";
  Settle();
  const ScreenBox dialog = WindowBox(display, error);
  const XPixels pixels = KeptShot(display, "print-cups-send-failed");
  EXPECT_GT(DarkPixels(pixels, InWindow(dialog, kErrorMessageItem)), 300) << "the message";
  EXPECT_GT(DarkPixels(pixels, InWindow(dialog, kErrorExtraItem)), 60) << "GTK's text";
  KeysTo(error, "Return");
  EXPECT_TRUE(WindowGone("Error")) << "one error dialog";
  EXPECT_FALSE(std::filesystem::exists(device));
  EXPECT_FALSE(std::filesystem::exists(home.at("Notes.pdf")));
}
}  // namespace
