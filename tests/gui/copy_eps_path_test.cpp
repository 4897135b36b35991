// A person copies lines as EPS in the program on the display: opens a
// notebook of a comment in Times and the line ((x^2+1)/2)^3 + the integral
// of t from 0 to 1 = pi (tall brackets, an integral sign), selects both
// lines (a click on the comment's icon, a Shift+click on the line's) and
// chooses Edit > Copy in Other Forms > Copy as EPS. Another
// program (xclip) then finds an EPS on the clipboard that names Times and
// Symbol, whose rendering at 72 dots per inch has the rows of ink of the
// two lines on the screen; and the window shows the notebook as before.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "gui/programrun.h"
#include "gui/xscreen.h"
#include "support/ghostscript.h"
#include "support/tempfolder.h"

namespace {
// The Edit title on the window's menu bar (from its top left corner), and its Copy in Other Forms (sub: Copy
// as EPS), counted from 1 without the separators.
constexpr int kEditTitleX = 61, kTitleY = 11;
constexpr int kOtherFormsItem = 8, kCopyAsEPSItem = 4;

class CopyingAsEPS : public DocumentRowsTest {
 protected:
  CopyingAsEPS() : DocumentRowsTest("copy-eps-") {}
  // The notebook: the new notebook's settings, comment and declarations
  // (t declared with them), then the line in place of its empty one.
  std::string document() {
    const std::string path = home.at("eps.vsk");
    std::string text = NewNoteTemplate();
    text.replace(text.rfind("~A(?)"), 5, "~A((((x^2+1)/2)^3+Integral(t*d*t):(0):(1))='p)");
    text.insert(text.rfind("~V?v0 (x)"), "~V?v0 (t)~p0\n1 ");
    WriteFile(path, text);
    return path;
  }
  XPixels bandPixels() {
    return ReadXPixels(display, DefaultRootWindow(display), band.left, band.top, band.right - band.left,
                       band.bottom - band.top);
  }
};

// The horns an EPS draws: its lines that end in the horn macro.
int hornsIn(const std::string& eps) {
  int horns = 0;
  size_t start = 0;
  while (start < eps.size()) {
    const size_t end = std::min(eps.find_first_of("\r\n", start), eps.size());
    if (std::string_view(eps).substr(start, end - start).ends_with(" H")) ++horns;
    start = end + 1;
  }
  return horns;
}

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

// A click on the comment's icon selects it, a Shift+click on the line's
// icon adds the line: a drag from one line to another selects neither,
// as no single node but the main theory holds both of its points.
TEST_F(CopyingAsEPS, TheSelectedLinesReachOtherProgramsAsEPSOfTheirRows) {
  const Window window = startOn(document(), "eps.vsk");
  ASSERT_NE(window, 0u);
  const std::vector<ScreenBox> before = rowsShown("opened");
  ASSERT_EQ(before.size(), 4u) << "the comment's two rows of text, its folding dots and the line";
  const ScreenBox box = WindowBox(display, window);
  const int editX = box.left + kEditTitleX, titleY = box.top + kTitleY;
  const ScreenBox comment = before.front(), line = before.back();
  const int iconX = comment.left + 6;
  ClickAt(iconX, comment.top + 6);
  RunCommand("xdotool mousemove " + std::to_string(iconX) + " " + std::to_string((line.top + line.bottom) / 2) +
             " keydown shift click 1 keyup shift");
  const std::vector<ScreenBox> selected = rowsShown("selected");
  const XPixels selectedBand = bandPixels();
  ASSERT_TRUE(ChooseFromMenu(display, editX, titleY, {kOtherFormsItem, kCopyAsEPSItem}));
  const std::vector<ScreenBox> after = rowsShown("copied");
  EXPECT_TRUE(bandPixels().rgb == selectedBand.rgb) << "the window shows the notebook as before, pixel for pixel";

  const std::string eps = home.at("pasted.eps");
  RunCommand("timeout 10 xclip -selection clipboard -t application/postscript -o > '" + eps + "' 2>/dev/null");
  const std::string text = ReadFile(eps);
  ASSERT_TRUE(text.starts_with("%!PS-Adobe-2.0 EPSF-1.2")) << text.substr(0, 200);
  const std::string fonts = text.substr(text.find("%%DocumentFonts:"), 200);
  EXPECT_NE(fonts.find(" Times-Roman"), std::string::npos) << fonts;
  EXPECT_NE(fonts.find(" Symbol"), std::string::npos) << fonts;
  EXPECT_EQ(hornsIn(text), 8) << "two pairs of round brackets, each side two horns";

  std::string messages;
  const RenderedPage page = RenderPostScript(eps, false, &messages);
  ASSERT_GT(page.width, 0) << messages;
  const std::vector<ScreenBox> rendered = pageRows(page);
  ASSERT_EQ(rendered.size(), before.size()) << "the rows of the lines, no more";
  const auto shown = shapeOf(before), written = shapeOf(rendered);
  // The folding dots lie under the comment's two rows, which the layout
  // makes taller at 67 units than on the screen: a word is laid out at nine
  // eighths of its 14 points and a row at nine eighths of that, each eighth
  // truncated, so rows are 16 pixels apart on the screen and 74 units
  // (17.67 points) in the EPS; the dots lie 33 pixels below the comment's
  // top there and 36.78 points here (the headless
  // CommentRowsAtResolutions test), so 4 pixels lower.
  constexpr size_t kFoldingDots = 2;
  for (size_t i = 0; i < shown.size(); ++i) {
    EXPECT_NEAR(written[i].first, shown[i].first, i == kFoldingDots ? 4 : 2)
        << "row " << i << " starts where it does on the screen";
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
