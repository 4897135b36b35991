// Printing from outside the program, as a file manager or a terminal
// asks it: "zelkovar --print Notes.vsk" starts the program, which opens
// the notebook, shows GTK's print dialog (it proposes Notes.pdf, as print
// to file; Return) and closes the notebook's window once it is printed.
// A later start with "--print Other.vsk" has the running program print
// that one the same way and ends with status 0 once it is printed; a later
// start with "--quit=discard" ends the program.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "gui/programrun.h"
#include "gui/xscreen.h"
#include "support/programs.h"
#include "support/tempfolder.h"

namespace {
class PrintRequest : public OnTheDisplayTest {
 protected:
  // Answers the print dialog that shows with Return; the PDF it proposes
  // in the home is written, and the document's window goes.
  void printThroughTheDialog(const std::string& name) {
    const Window print = WindowNamed("Print");
    ASSERT_NE(print, 0u) << "GTK's print dialog";
    Settle();
    KeptShot(display, "print-request-" + name);
    RunCommand("xdotool windowfocus --sync " + std::to_string(print) + " key Return");
    const std::string pdf = home.at(name + ".pdf");
    const auto whole = [&pdf] { return std::filesystem::exists(pdf) && ReadFile(pdf).find("%%EOF") != std::string::npos; };
    ASSERT_TRUE(WaitUntil(whole)) << "printed to the file the dialog proposed";
    EXPECT_TRUE(ReadFile(pdf).starts_with("%PDF-"));
    EXPECT_TRUE(WindowGone(name + ".vsk")) << "the window opened to print closes";
  }
};

TEST_F(PrintRequest, TheCommandLineAndALaterStartPrintDocuments) {
  for (const char* name : {"Notes.vsk", "Other.vsk"}) WriteFile(home.at(name), NewNoteTemplate());
  const pid_t pid = SpawnProgram({"--print", home.at("Notes.vsk")}, {});
  ASSERT_GT(pid, 0);
  printThroughTheDialog("Notes");

  const pid_t later = SpawnProgram({"--print", home.at("Other.vsk")}, {}, home.at("later.err"));
  printThroughTheDialog("Other");
  EXPECT_EQ(WaitForExit(later, 90), 0);
  EXPECT_EQ(ReadFile(home.at("later.err")), "");

  EXPECT_EQ(WaitForExit(SpawnProgram({"--quit=discard"}, {}, home.at("quit.err")), 90), 0);
  EXPECT_EQ(ReadFile(home.at("quit.err")), "");
  EXPECT_EQ(ExitStatus(pid), 0) << "the running program quit";
}
}  // namespace
