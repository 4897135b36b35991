// A person copies lines as EPS in the program on the display: opens a
// notebook of a comment in Times and the line ((x^2+1)/2)^3 + the integral
// of t from 0 to 1 = pi (tall brackets, an integral sign), drags over both
// lines and chooses Edit > Copy in Other Forms > Copy as EPS. Another
// program (xclip) then finds an EPS on the clipboard that names Times and
// Symbol, whose rendering at 72 dots per inch has the rows of ink of the
// two lines on the screen; and the window shows the notebook as before.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/programrun.h"
#include "gui/xscreen.h"
#include "support/ghostscript.h"
#include "support/tempfolder.h"

namespace {
// The Edit title on the menu bar, and its Copy in Other Forms (sub: Copy
// as EPS), counted from 1 without the separators.
constexpr int kEditTitleX = 61, kTitleY = 11;
constexpr int kOtherFormsItem = 8, kCopyAsEPSItem = 4;

class CopyingAsEPS : public DocumentRowsTest {
 protected:
  CopyingAsEPS() : DocumentRowsTest("copy-eps-") {}
  // The notebook: the new notebook's settings and comment, then the line.
  std::string document() {
    const std::string path = home.at("eps.vsk");
    const std::string text = NewNoteTemplate();
    const size_t comment = text.find("~Q"), end = text.find("~p1\n", comment) + 4;
    WriteFile(path, text.substr(0, end) + "0 ~A(((x^2+1)/2)^3+Integral(t*d*t,0,1)='p)~p0\n0 ~e\n");
    return path;
  }
};

// The rows of ink, each as its top relative to the first row's and its
// height.
std::vector<std::pair<int, int>> shapeOf(const std::vector<ScreenBox>& rows) {
  std::vector<std::pair<int, int>> shape;
  for (const ScreenBox& r : rows) shape.emplace_back(r.top - rows.front().top, r.bottom - r.top);
  return shape;
}

// The rows of ink of a rendered page, as InkRows finds them on the screen.
std::vector<ScreenBox> pageRows(const RenderedPage& page) {
  std::vector<ScreenBox> rows;
  for (int y = 0; y < page.height; ++y) {
    const Ink ink = InkOfRows(page, y, y + 1);
    if (ink.right < 0) continue;
    if (!rows.empty() && rows.back().bottom == y) {
      rows.back().bottom = y + 1;
      rows.back().left = std::min(rows.back().left, ink.left);
      rows.back().right = std::max(rows.back().right, ink.right + 1);
    } else {
      rows.push_back({ink.left, y, ink.right + 1, y + 1});
    }
  }
  return rows;
}

TEST_F(CopyingAsEPS, TheSelectedLinesReachOtherProgramsAsEPSOfTheirRows) {
  const Window window = startOn(document(), "eps.vsk");
  ASSERT_NE(window, 0u);
  const std::vector<ScreenBox> before = rowsShown("opened");
  ASSERT_GE(before.size(), 2u);
  const ScreenBox first = before.front(), last = before.back();
  RunCommand("xdotool mousemove " + std::to_string(first.left + 30) + " " + std::to_string(first.top + 2) +
             " mousedown 1 sleep 0.3 mousemove " + std::to_string(last.right - 4) + " " +
             std::to_string(last.bottom - 2) + " sleep 0.3 mouseup 1");
  const std::vector<ScreenBox> selected = rowsShown("selected");
  ASSERT_TRUE(ChooseFromMenu(display, kEditTitleX, kTitleY, {kOtherFormsItem, kCopyAsEPSItem}));
  const std::vector<ScreenBox> after = rowsShown("copied");

  const std::string eps = home.at("pasted.eps");
  RunCommand("timeout 10 xclip -selection clipboard -t application/postscript -o > '" + eps + "' 2>/dev/null");
  const std::string text = ReadFile(eps);
  ASSERT_TRUE(text.starts_with("%!PS-Adobe-2.0 EPSF-1.2")) << text.substr(0, 200);
  const std::string fonts = text.substr(text.find("%%DocumentFonts:"), 200);
  EXPECT_NE(fonts.find(" Times-Roman"), std::string::npos) << fonts;
  EXPECT_NE(fonts.find(" Symbol"), std::string::npos) << fonts;

  std::string messages;
  const RenderedPage page = RenderPostScript(eps, false, &messages);
  ASSERT_GT(page.width, 0) << messages;
  const std::vector<ScreenBox> rendered = pageRows(page);
  ASSERT_EQ(rendered.size(), before.size()) << "the rows of the lines, no more";
  const auto shown = shapeOf(before), written = shapeOf(rendered);
  for (size_t i = 0; i < shown.size(); ++i) {
    EXPECT_NEAR(written[i].first, shown[i].first, 2) << "row " << i << " starts where it does on the screen";
    EXPECT_NEAR(written[i].second, shown[i].second, 2) << "row " << i << " is as tall";
  }
  ASSERT_EQ(after.size(), selected.size()) << "laid out for the screen again";
  for (size_t i = 0; i < after.size(); ++i) {
    EXPECT_EQ(after[i].top, selected[i].top) << i;
    EXPECT_EQ(after[i].bottom, selected[i].bottom) << i;
    EXPECT_EQ(after[i].left, selected[i].left) << i;
    EXPECT_EQ(after[i].right, selected[i].right) << i;
  }
}
}  // namespace
