// A person saves a notebook as a web page: File ▸ Save As Web Page…, the
// name Page.html typed into the save chooser, a title typed into the page
// dialog and Save: the folder holds page.vkp, page.html with the title
// escaped, and htaccess; the notebook's own document is untouched.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "gui/programrun.h"
#include "gui/xscreen.h"
#include "support/programs.h"
#include "support/tempfolder.h"

namespace {
// File in a document window's own menu bar.
constexpr int kFileTitleX = 25, kTitleY = 11;
// File's Save As Web Page…, counted over the rows without separators.
constexpr int kSaveAsWebPageItem = 7;
// Dialog 849's Save button (item 8).
constexpr int kSaveX = 370 + 74 / 2, kSaveY = 214 + 24 / 2;

class WebPagePath : public ProgramRunTest {
 protected:
  std::string document() const { return home.at("Documents/My Notes.vsk"); }
  static void xdotool(const std::string& args) { RunCommand("xdotool " + args); }
};

TEST_F(WebPagePath, ThePageItsNotebookAndTheServerFileAreWrittenInTheFolderChosen) {
  const std::string text = NewNoteSettings() + "~V?v0 (x)~p0\n0 ~A(x+1=2)~p0\n0 ~e\n";
  WriteFile(document(), text);
  std::filesystem::create_directories(home.at("web"));
  const Window notebook = StartProgramOn(display, document(), "My Notes.vsk", &pid);
  ASSERT_NE(notebook, 0u);
  const ScreenBox window = WindowBox(display, notebook);

  ASSERT_TRUE(ChooseFromMenu(display, window.left + kFileTitleX, window.top + kTitleY, {kSaveAsWebPageItem}))
      << "File ▸ Save As Web Page… in the window's own menu bar";
  ASSERT_TRUE(SaveInChooser(display, home.at("web/Page.html"), "webpage-chooser"));

  const Window page = WindowNamed("Save As Web Page");
  ASSERT_NE(page, 0u) << "the page dialog follows the chooser";
  const ScreenBox box = WindowBox(display, page);
  xdotool("windowfocus --sync " + std::to_string(page) + " type --delay 60 'Sums & <products>'");
  Settle();
  KeptShot(display, "webpage-dialog");
  xdotool("mousemove " + std::to_string(box.left + kSaveX) + " " + std::to_string(box.top + kSaveY) + " click 1");
  EXPECT_TRUE(WindowGone("Save As Web Page"));
  Settle();
  KeptShot(display, "webpage-saved");

  EXPECT_EQ(ReadFile(home.at("web/htaccess")), "AddType plugin/x-voskarin vkp\n");
  EXPECT_EQ(ReadFile(home.at("web/page.vkp")).rfind("~v300", 0), 0u);
  const std::string html = ReadFile(home.at("web/page.html"));
  EXPECT_NE(html.find("<TITLE>Sums &amp; &lt;products&gt;</TITLE>"), std::string::npos) << html;
  EXPECT_NE(html.find("<embed src=\"page.vkp\""), std::string::npos) << html;
  EXPECT_EQ(ReadFile(document()), text) << "the notebook's own document is untouched";
  KeysTo(notebook, "ctrl+q");
  EXPECT_EQ(WaitForExit(pid, 60), 0) << "nothing to save: the program quits at once";
  pid = 0;
}
}  // namespace
