// A person copies an equation from a comment and pastes what other
// programs bring, in the program on the display: below the line a = 1 a
// comment is made with Enter and x, Ctrl+^, 2, Right, +1 typed into it; a
// drag over it and Ctrl+C put its equation and its text on the clipboard
// (xclip reads both); a click on the empty line and Ctrl+V read the text
// there as x squared plus 1; a box-language cell of y squared that xclip
// puts on the clipboard, pasted with Ctrl+V, becomes a comment in blue;
// a picture carrying a / b as MathType data, pasted with Ctrl+V into a new
// comment, shows message 13163, and after Return the fraction.
#include <gtest/gtest.h>

#include <string>
#include <vector>


#include "base/memory.h"
#include "gui/documentpath.h"
#include "layout/engine.h"
#include "notebook/comment_fixture.h"
#include "platform/pictport.h"
#include "support/resourcefolder.h"

namespace {
class CopyPasteInTheProgram : public OneLineDocumentTest {
 protected:
  // The rows of ink left of the scroll bar, below the line a = 1.
  std::vector<ScreenBox> rowsBelow(const std::string& name) {
    return InkRows(shot(name), {line.left, line.bottom, line.left + 400, line.bottom + 300});
  }
  // Pixels whose blue stands well above their red: blue ink, or the
  // highlight of a selection.
  static int bluePixels(const XPixels& s, const ScreenBox& box) {
    int n = 0;
    for (int y = box.top; y < box.bottom; ++y) {
      for (int x = box.left; x < box.right; ++x) {
        const uint32_t p = s.at(x, y);
        n += (p & 255) > (p >> 16 & 255) + 60;
      }
    }
    return n;
  }
  // Each step of the drag waits until the program has taken it in, as a
  // person's hand waits for the highlight to follow.
  static void drag(int x0, int x1, int y) {
    const auto to = [y](int x) { return "xdotool mousemove " + std::to_string(x) + " " + std::to_string(y); };
    for (const std::string& step : {to(x0), std::string("xdotool mousedown 1"), to((x0 + x1) / 2), to(x1),
                                    std::string("xdotool mouseup 1")}) {
      RunCommand(step);
      Settle();
    }
  }

  // Waits until xclip has taken the clipboard over: it offers the type and
  // no longer the program's equation; false when it never does.
  static bool xclipOffers(const std::string& type) {
    return WaitUntil([&] {
      const std::string targets = RunCommand("xclip -selection clipboard -t TARGETS -o 2>/dev/null");
      return targets.find(type) != std::string::npos && targets.find("zelkovar") == std::string::npos;
    });
  }

  // A picture whose application comment carries the MathType records of
  // a over b.
  static std::string mathTypePicture() {
    const std::string records = {1, 3, 14, 0, 0, 1, 2, '\x83', 'a', 0, 1, 2, '\x83', 'b', 0, 0, 0};
    const std::string comment = std::string("MATH\0\0\0\0", 8) + records;
    oPictPort* port = oNewPictPort({0, 0, 40, 20, 0, 0}, occXRGB, 0, 0, 0);
    port->internalpict->comment(100, comment.data(), static_cast<int32_t>(comment.size()));
    mHandle pict = port->finish();
    std::string bytes(*pict, static_cast<size_t>(mGetHandleSize(pict)));
    mDisposeHandle(pict);
    return bytes;
  }

  oZone line = {};
};

TEST_F(CopyPasteInTheProgram, ACommentsEquationCopiedAndPastedAndACellFromAnotherProgram) {
  const ScopedResourceFolder built(ZK_BUILT_RESOURCES);
  startWithLines("copypaste", {"a=1", "?"});
  FileView* here = openLayoutCopy();
  ASSERT_NE(here, nullptr);
  Obj** theory = here->notebook->theory;
  line = onScreen(here, Slot(theory, (*theory)->count - 2));
  closeHere();
  ASSERT_GT(line.right, line.left);

  const Window window = StartProgramOn(display, document, "copypaste.vsk", &pid);
  ASSERT_NE(window, 0u);
  click(line.left + 3, (line.top + line.bottom) / 2);
  keys(window, "KP_Enter");
  keys(window, "x ctrl+asciicircum 2 Right plus 1");
  const std::vector<ScreenBox> typed = rowsBelow("typed");
  ASSERT_GE(typed.size(), 2u) << "the comment and the empty line";
  const ScreenBox comment = typed[typed.size() - 2];
  const int textLeft = line.left + dIconSize + dIconHalf;
  drag(textLeft, comment.right + 6, (comment.top + comment.bottom) / 2);
  ASSERT_GT(bluePixels(shot("dragged"), comment), 50) << "the drag selected the comment's text";
  keys(window, "ctrl+c");
  std::string targets;
  for (int look = 0; look < 20 && targets.find("application/x-zelkovar-expr") == std::string::npos; ++look) {
    Settle();
    targets = RunCommand("xclip -selection clipboard -t TARGETS -o 2>/dev/null");
  }
  EXPECT_NE(targets.find("application/x-zelkovar-expr"), std::string::npos) << targets;
  EXPECT_EQ(RunCommand("xclip -selection clipboard -t UTF8_STRING -o 2>/dev/null"), "x^(2)+1");

  const ScreenBox empty = typed.back();
  click(empty.left + 4, (empty.top + empty.bottom) / 2);
  keys(window, "ctrl+v");
  const std::vector<ScreenBox> pasted = rowsBelow("pasted");
  ASSERT_EQ(pasted.size(), typed.size()) << "no line added";
  EXPECT_GT(pasted.back().right - pasted.back().left, empty.right - empty.left + 20) << "x squared plus 1 in the line";
  EXPECT_GT(pasted.back().bottom - pasted.back().top, empty.bottom - empty.top) << "the raised 2 above the line's x";

  RunCommand("printf '%s' 'Cell[BoxData[SuperscriptBox[\"y\", \"2\"]], \"Input\"]' | "
             "xclip -selection clipboard -i -t UTF8_STRING >/dev/null 2>&1");
  ASSERT_TRUE(xclipOffers("UTF8_STRING"));
  keys(window, "ctrl+v");
  const XPixels cell = shot("cell");
  const std::vector<ScreenBox> withCell = InkRows(cell, {line.left, line.bottom, line.left + 400, line.bottom + 300});
  ASSERT_EQ(withCell.size(), typed.size() + 1) << "a comment after the line";
  EXPECT_GE(bluePixels(cell, withCell.back()), 10) << "y and 2 in blue";

  const std::string picture = home.at("mathtype.pict");
  WriteFile(picture, mathTypePicture());
  click(line.left + 3, (line.top + line.bottom) / 2);
  keys(window, "KP_Enter");
  RunCommand("xclip -selection clipboard -i -t image/x-pict " + picture + " >/dev/null 2>&1");
  ASSERT_TRUE(xclipOffers("image/x-pict"));
  keys(window, "ctrl+v");
  // The message stands beside the notebook's window, on the screen's black;
  // Return goes to it, where the focus is.
  const ScreenBox beside = {WindowBox(display, window).right + 10, 0, WindowBox(display, window).right + 60, 1024};
  bool message = false;
  for (int look = 0; look < 20 && !message; ++look) {
    const XPixels s = shot("mathtype-message");
    int white = 0;
    for (int y = beside.top; y < beside.bottom; ++y)
      for (int x = beside.left; x < beside.right; ++x) white += s.at(x, y) == 0xFFFFFF;
    message = white > 1000;
  }
  ASSERT_TRUE(message) << "message 13163 shows";
  RunCommand("xdotool key Return");
  // The new comment comes first below the line: in the column of its
  // text, a, the bar and b one above the other.
  const ScreenBox column = {textLeft, line.bottom, textLeft + 12, line.bottom + 60};
  std::vector<ScreenBox> parts;
  auto isFraction = [&] { return parts.size() >= 3u && parts[1].bottom - parts[1].top <= 2; };
  for (int look = 0; look < 20 && !isFraction(); ++look) parts = InkRows(shot("fraction"), column);
  EXPECT_TRUE(isFraction()) << "a, the bar and b";
  EXPECT_EQ(QuitWithoutSaving(display, pid), 0);
  pid = -1;
}
}  // namespace
