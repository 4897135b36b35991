// A person opens a notebook of x declared and an empty line, another
// program puts x^2+1 on the clipboard, and a click on the empty line and
// Ctrl+V paste it there: the line's row grows to the right, no row is
// added, and Ctrl+S saves the line as the pasted expression.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/programrun.h"
#include "gui/xscreen.h"
#include "support/programs.h"
#include "support/tempfolder.h"

namespace {
// A row's icon, 16 pixels wide at the default expression size, comes before
// its expression.
constexpr int kIconWidth = 16;

class PasteInTheProgram : public DocumentRowsTest {
 protected:
  PasteInTheProgram() : DocumentRowsTest("paste-") {}
};

TEST_F(PasteInTheProgram, TextFromAnotherProgramPastedIntoTheEmptyLineIsSavedThere) {
  const std::string document = home.at("empty.vsk");
  WriteFile(document, NewNoteSettings() + "~V?v0 (x)~p0\n0 ~A(?)~p0\n0 ~e\n");
  const Window window = startOn(document, "empty.vsk");
  ASSERT_NE(window, 0u);

  const std::vector<ScreenBox> opened = rowsShown("opened");
  ASSERT_EQ(opened.size(), 2u) << "the declaration of x and the empty line";
  const ScreenBox line = opened.back();
  RunCommand("printf '%s' 'x^2+1' | xclip -selection clipboard -i -t UTF8_STRING >/dev/null 2>&1");
  ClickAt(line.left + kIconWidth + 4, (line.top + line.bottom) / 2);
  Settle();
  KeysTo(window, "ctrl+v");

  const std::vector<ScreenBox> pasted = rowsShown("pasted");
  ASSERT_EQ(pasted.size(), 2u) << "no row added";
  EXPECT_NEAR(pasted[1].top, line.top, 2) << "in the empty line's row";
  EXPECT_GT(pasted[1].right, line.right + 20) << "the expression is wider than the empty slot";
  KeysTo(window, "ctrl+s");
  const std::string saved = ReadFile(document);
  EXPECT_NE(saved.find("~A(x^2+1)"), std::string::npos) << saved;
}
}  // namespace
