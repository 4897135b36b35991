// A person copies lines as PDF and saves them as EPS in the program on the
// display: opens a notebook of the lines x^2 + 1 = y and y = 2, selects
// both (a click on the first line's icon, a Shift+click on the second's),
// chooses Edit > Copy in Other Forms > Copy as PDF: another program
// (xclip) finds application/pdf among the clipboard's targets, and the
// PDF's page rendered by Ghostscript at 72 dots per inch has the ink box
// of the two lines on the screen. Then Save Selection as EPS…, a name typed into the save
// chooser: Ghostscript renders the file alike. Saving the notebook
// afterwards writes its lines unchanged.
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
  std::string messages;
  const RenderedPage page = RenderPostScript(pdf, true, &messages);
  ASSERT_GT(page.width, 0) << messages;
  const Ink ink = InkOfPage(page);
  const ScreenBox shown = inkBoxOf({first, second});
  EXPECT_NEAR(ink.bottom + 1 - ink.top, shown.bottom - shown.top, 2) << "as tall as the lines' ink on the screen";
  // Laid out at 67 units to 16 points each space and glyph advance is
  // rounded at that resolution, not at the screen's: the lines come out a
  // few points narrower (74 for 79 pixels here).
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
}  // namespace
