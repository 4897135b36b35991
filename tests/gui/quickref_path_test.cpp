// A person copies the web page tag of a notebook and prints the
// quick-reference card: the program opens "My Notes.vsk"; Edit ▸ Copy Web
// Page Tag tells that the notebook is not saved for the plug-in, OK, and
// another program (xclip) reads the tag from the clipboard; then Help ▸
// Quick Reference Card…, Return at its question, and after a pause Print
// in the print dialog, which proposes the card's PDF file on the desktop:
// Ghostscript renders its one page, with the pictures of the keys where
// the card places them, and its text holds the card's title and the
// user's name.
#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <thread>

#include "gui/programrun.h"
#include "gui/xscreen.h"
#include "support/ghostscript.h"
#include "support/programs.h"
#include "support/tempfolder.h"

namespace {
// Edit and Help in a document window's own menu bar, from its top left.
constexpr int kEditTitleX = 61, kHelpTitleX = 353, kTitleY = 11;
// Edit's Copy Web Page Tag and Help's Quick Reference Card…, counted over
// the rows without separators.
constexpr int kCopyWebPageTagItem = 6, kQuickRefCardItem = 7;
// The card at 72 dots per inch: its rows of keys 18 points apart below
// three lines of Times at 16 points (14 points each), its columns 126
// points apart from 30 points in, on the printable page of GTK's default
// page set-up, whose margins are equal all round.
constexpr int kRowOffset = 3 * 14, kRowSpacing = 18, kColumnOffset = 30, kColumnSpacing = 126;
// The rows of keys with pictures in the sorted list of today's keys, with
// Return and Enter as the notebook binds them: Delete 2nd, Ctrl-Shift--
// 11th and Ctrl-Shift-6 12th, all in the first column.
constexpr int kPictureRows[] = {1, 10, 11};

class QuickRefPath : public ProgramRunTest {
 protected:
  std::string document() const { return home.at("Documents/My Notes.vsk"); }
  static void xdotool(const std::string& args) { RunCommand("xdotool " + args); }
  // Waits for the program to have written the file, at most
  // kProgramWaitSeconds; false when it did not.
  static bool written(const std::string& path) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(kProgramWaitSeconds);
    while (!std::filesystem::exists(path)) {
      if (std::chrono::steady_clock::now() > until) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
  }
  // The user's name as the program takes it: the password entry's full
  // name, up to its first comma.
  static std::string userName() {
    const passwd* user = getpwuid(getuid());
    const std::string gecos = user && user->pw_gecos ? user->pw_gecos : "";
    return gecos.substr(0, gecos.find(','));
  }
  std::string tool(const std::vector<std::string>& arguments) {
    std::string out;
    EXPECT_TRUE(RunTool(arguments, home.at("tool.log"), &out)) << out;
    return out;
  }
};

TEST_F(QuickRefPath, TheTagReachesTheClipboardAndTheCardAPDFFile) {
  WriteFile(document(), NewNoteSettings() + "~V?v0 (x)~p0\n0 ~A(x+1=2)~p0\n0 ~e\n");
  const Window notebook = StartProgramOn(display, document(), "My Notes.vsk", &pid);
  ASSERT_NE(notebook, 0u);
  const ScreenBox window = WindowBox(display, notebook);

  ASSERT_TRUE(ChooseFromMenu(display, window.left + kEditTitleX, window.top + kTitleY, {kCopyWebPageTagItem}))
      << "Edit ▸ Copy Web Page Tag";
  const Window told = WindowNamed("Information");
  ASSERT_NE(told, 0u) << "the notebook is not saved for the plug-in";
  Settle();
  const XPixels shot = KeptShot(display, "quickref-told");
  EXPECT_GT(DarkPixels(shot, WindowBox(display, told)), 500) << "its message, the name and OK";
  xdotool("windowfocus --sync " + std::to_string(told) + " key Return");
  EXPECT_TRUE(WindowGone("Information"));
  const std::string tag = RunCommand("timeout 10 xclip -selection clipboard -o 2>/dev/null");
  EXPECT_NE(tag.find("<param name=\"src\" value=\"My%20Notes.vsk\">"), std::string::npos) << tag;
  EXPECT_NE(tag.find("<embed src=\"My%20Notes.vsk\""), std::string::npos) << tag;

  ASSERT_TRUE(ChooseFromMenu(display, window.left + kHelpTitleX, window.top + kTitleY, {kQuickRefCardItem}))
      << "Help ▸ Quick Reference Card…";
  const Window asked = WindowNamed("Quick Reference Card");
  ASSERT_NE(asked, 0u) << "the question whether to print the card";
  Settle();
  KeptShot(display, "quickref-question");
  KeysTo(asked, "Return");
  ASSERT_TRUE(WindowGone("Quick Reference Card"));
  const Window print = WindowNamed("Print");
  ASSERT_NE(print, 0u) << "the print dialog";
  // The home names no desktop folder: the home stands for it.
  const std::string card = home.at("Zelkovar Quick Reference Card.pdf");
  xdotool("windowfocus --sync " + std::to_string(print) + " key Return");
  ASSERT_TRUE(written(card)) << "Print to the file proposed";
  EXPECT_TRUE(WindowGone("Print"));
  Settle();
  KeptShot(display, "quickref-printed");

  EXPECT_NE(tool({"pdfinfo", card}).find("Pages:           1"), std::string::npos) << "today's keys fit a page";
  const std::string gsPdf = home.at("card-gs.pdf");
  tool({"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=pdfwrite", "-o", gsPdf, card});
  const std::string text = tool({"pdftotext", "-layout", gsPdf, "-"});
  EXPECT_NE(text.find("Zelkovar Quick Reference Card"), std::string::npos) << text;
  if (const std::string name = userName(); !name.empty()) {
    EXPECT_NE(text.find(name), std::string::npos) << name << " in\n" << text;
  }
  EXPECT_NE(text.find("Left Arrow"), std::string::npos) << text;

  const std::string rendered = home.at("card.ppm");
  tool({"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=ppmraw", "-r72", "-o", rendered, card});
  const RenderedPage page = ReadPixmapFile(rendered);
  ASSERT_GT(page.width, 0);
  // The header's title begins 30 points into the printable page.
  const std::string words = tool({"pdftotext", "-bbox", card, "-"});
  const size_t title = words.find(">Zelkovar</word>");
  ASSERT_NE(title, std::string::npos) << words;
  const size_t xMin = words.rfind("xMin=\"", title) + 6;
  const int kMargin = static_cast<int>(std::lround(std::stod(words.substr(xMin)))) - kColumnOffset;
  for (const int row : kPictureRows)
    EXPECT_GT(MarkedPixels(page, kMargin + kColumnOffset, kMargin + kRowOffset + kRowSpacing * row, 16), 16)
        << "a picture in the square of row " << row;
  EXPECT_EQ(MarkedPixels(page, kMargin + kColumnOffset, kMargin + kRowOffset, 16), 0) << "Backspace's command has none";
  EXPECT_EQ(MarkedPixels(page, kMargin + kColumnOffset + kColumnSpacing, kMargin + kRowOffset, 16), 0)
      << "the second column is empty";
}
}  // namespace
