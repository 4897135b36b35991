// A person copies lines as PDF and saves them as EPS in the program on the
// display: opens a notebook of the lines x^2 + 1 = y and y = 2, selects
// both (a click on the first line's icon, a Shift+click on the second's),
// chooses Edit > Copy in Other Forms > Copy as PDF: another program
// (xclip) finds application/pdf among the clipboard's targets, and the
// PDF's page rendered by Ghostscript at 72 dots per inch has the ink box
// of the two lines on the screen, its title the notebook's name and its
// creator the program. Then Save Selection as EPS…, a name typed into the save
// chooser: Ghostscript renders the file alike. Saving the notebook
// afterwards writes its lines unchanged. And a comment three pages long,
// printed with File > Print… to the file the print dialog proposes, comes
// out cut between its lines onto 3 pages; the notebook keeps its props.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "gui/programrun.h"
#include "gui/xscreen.h"
#include "support/ghostscript.h"
#include "support/tempfolder.h"

namespace {
// The Edit title on the window's menu bar (from its top left corner), its
// Copy in Other Forms and that submenu's Copy as PDF and Save Selection as
// EPS…, counted from 1 without the separators.
constexpr int kEditTitleX = 61, kTitleY = 11;
constexpr int kOtherFormsItem = 8, kCopyAsPDFItem = 1, kSaveEPSItem = 5;
// The File title and its Print… item.
constexpr int kFileTitleX = 20, kPrintItem = 11;

class CopyingAsPDF : public DocumentRowsTest {
 protected:
  CopyingAsPDF() : DocumentRowsTest("copy-pdf-") {}
  std::string document() const { return home.at("pdf.vsk"); }
};

// The box of the ink of the rows, from the first row's top left.
ScreenBox inkBoxOf(const std::vector<ScreenBox>& rows) {
  ScreenBox box = rows.front();
  for (const ScreenBox& r : rows) {
    box.left = std::min(box.left, r.left);
    box.right = std::max(box.right, r.right);
    box.bottom = std::max(box.bottom, r.bottom);
  }
  return box;
}

TEST_F(CopyingAsPDF, TheSelectedLinesReachOtherProgramsAsPDFAndASavedEPS) {
  const std::string text = NewNoteSettings() + "~V?v0 (x)~p0\n0 ~V?v0 (y)~p0\n0 ~A(x^2+1=y)~p0\n0 ~A(y=2)~p0\n0 ~e\n";
  WriteFile(document(), text);
  const Window window = startOn(document(), "pdf.vsk");
  ASSERT_NE(window, 0u);
  const std::vector<ScreenBox> rows = rowsShown("opened");
  ASSERT_GE(rows.size(), 2u);
  const ScreenBox first = rows[rows.size() - 2], second = rows.back();
  const int iconX = first.left + 6;
  ClickAt(iconX, (first.top + first.bottom) / 2);
  RunCommand("xdotool mousemove " + std::to_string(iconX) + " " + std::to_string((second.top + second.bottom) / 2) +
             " keydown shift click 1 keyup shift");
  rowsShown("selected");
  const ScreenBox box = WindowBox(display, window);
  ASSERT_TRUE(ChooseFromMenu(display, box.left + kEditTitleX, box.top + kTitleY, {kOtherFormsItem, kCopyAsPDFItem}));
  rowsShown("copied");

  const std::string targets = RunCommand("timeout 10 xclip -selection clipboard -t TARGETS -o 2>/dev/null");
  EXPECT_NE(targets.find("application/pdf"), std::string::npos) << targets;
  const std::string pdf = home.at("pasted.pdf");
  RunCommand("timeout 10 xclip -selection clipboard -t application/pdf -o > '" + pdf + "' 2>/dev/null");
  ASSERT_TRUE(ReadFile(pdf).starts_with("%PDF-")) << ReadFile(pdf).substr(0, 40);
  const std::string info = RunCommand("pdfinfo '" + pdf + "'");
  EXPECT_NE(info.find("Title:           pdf.vsk\n"), std::string::npos) << "the notebook's name; " << info;
  EXPECT_NE(info.find("Creator:         Zelkovar 3.0.0\n"), std::string::npos) << "the program and its version";
  std::string messages;
  const RenderedPage page = RenderPostScript(pdf, true, &messages);
  ASSERT_GT(page.width, 0) << messages;
  const Ink ink = InkOfPage(page);
  const ScreenBox shown = inkBoxOf({first, second});
  EXPECT_NEAR(ink.bottom + 1 - ink.top, shown.bottom - shown.top, 2) << "as tall as the lines' ink on the screen";
  // The box, scale and margins agree (the page is the zone at 16/67 of a
  // point a unit); the width does not quite: on the screen's whole pixels
  // the spaces around "+" and "=" (2 and 4 sixteenths of 14 points, 1.75
  // and 3.5) come out 2 and 4 pixels, and the icon 16, where at 67 units
  // they are 1.67, 3.58 and 15.3 points (an icon of 64 units); and the
  // screen's ink counts the grey fringe of its smoothed glyphs. The lines
  // come out 74 points wide for 79 pixels here.
  EXPECT_NEAR(ink.right + 1 - ink.left, shown.right - shown.left, (shown.right - shown.left) / 12) << "about as wide";

  ASSERT_TRUE(ChooseFromMenu(display, box.left + kEditTitleX, box.top + kTitleY, {kOtherFormsItem, kSaveEPSItem}));
  const std::string eps = home.at("Lines.eps");
  ASSERT_TRUE(SaveInChooser(display, eps, "copy-pdf-chooser")) << "the save chooser";
  rowsShown("saved");
  ASSERT_TRUE(std::filesystem::exists(eps));
  const RenderedPage rendered = RenderPostScript(eps);
  ASSERT_GT(rendered.width, 0);
  const Ink epsInk = InkOfPage(rendered);
  EXPECT_NEAR(epsInk.right - epsInk.left, ink.right - ink.left, 1) << "the EPS renders as the PDF does";
  EXPECT_NEAR(epsInk.bottom - epsInk.top, ink.bottom - ink.top, 1);

  KeysTo(window, "ctrl+s");
  rowsShown("notebook-saved");
  const std::string saved = ReadFile(document());
  EXPECT_NE(saved.find("~A(x^2+1=y)"), std::string::npos) << saved;
  EXPECT_NE(saved.find("~A(y=2)"), std::string::npos) << saved;
  EXPECT_EQ(saved.find("~Q"), std::string::npos) << "no comment was left in it";
}
// A comment of the words, wrapped at the notebook's comment width, in the
// form the notebook's file keeps comments in.
std::string commentOf(int words) {
  std::string text = "~Q\n]|Expr|[#b @`bb#_b#_b#_})!# b'4\" *~: ;bP8&c55*";
  // Lines of the block kept short, as the program writes them.
  for (int i = 0; i < words; ++i) text += std::string(i % 4 ? " " : i ? " |\n  |" : "|\n  |") + "word" + std::to_string(i);
  return text + "|\n  |}& b!( b\"0 b#8 b$@ b%H b&P WW}]|[~p0\n0 ";
}

// Printed one page wide (the normal print style), the comment is cut at the
// first of its lines that does not fit each page: 950 words fill about two
// and a half pages of the default paper.
TEST_F(CopyingAsPDF, AThreePageCommentPrintsOnThreePages) {
  const std::string text = NewNoteSettings() + commentOf(950) + "~V?v0 (x)~p0\n0 ~A(x=1)~p0\n0 ~e\n";
  WriteFile(home.at("Long.vsk"), text);
  const Window window = startOn(home.at("Long.vsk"), "Long.vsk");
  ASSERT_NE(window, 0u);
  rowsShown("long-opened");
  const ScreenBox box = WindowBox(display, window);
  ASSERT_TRUE(ChooseFromMenu(display, box.left + kFileTitleX, box.top + kTitleY, {kPrintItem})) << "File > Print…";
  const Window print = WindowNamed("Print");
  ASSERT_NE(print, 0u) << "the print dialog";
  // The home names no desktop folder: the home stands for it.
  const std::string printed = home.at("Long.pdf");
  RunCommand("xdotool windowfocus --sync " + std::to_string(print) + " key Return");
  ASSERT_TRUE(WaitUntil([&printed] { return std::filesystem::exists(printed); })) << "printed to the file proposed";
  EXPECT_TRUE(WindowGone("Print"));
  rowsShown("long-printed");
  std::string info;
  ASSERT_TRUE(RunTool({"pdfinfo", printed}, home.at("pdfinfo.log"), &info)) << info;
  EXPECT_NE(info.find("Pages:           3"), std::string::npos) << info;

  KeysTo(window, "ctrl+s");
  rowsShown("long-saved");
  const std::string saved = ReadFile(home.at("Long.vsk"));
  EXPECT_EQ(saved.find("~Q"), saved.rfind("~Q")) << "one comment, no other left in";
  // The comment's block goes on across the file's lines between bars.
  std::string joined = saved;
  for (size_t at = joined.find("|\n  |"); at != std::string::npos; at = joined.find("|\n  |", at)) joined.erase(at, 5);
  EXPECT_NE(joined.find("word948 word949"), std::string::npos) << "the comment whole";
  EXPECT_NE(saved.find("~A(x=1)"), std::string::npos) << saved;
}
}  // namespace
