// A person edits notebooks in the program on the display: copies a whole
// line with the line indented below it and pastes both into a new
// notebook; pastes a PNG image another program put on the clipboard;
// undoes typing and redoes it with Ctrl+Shift+Z; undoes an indent.
#include <gtest/gtest.h>

#include <cairo.h>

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
// Notebook > Outline > Indent Right, counted from 1 without the separators.
constexpr int kNotebookTitleX = 120, kTitleY = 11;
constexpr int kOutlineItem = 4, kIndentRightItem = 5;
// The pasted image: a block of one colour.
constexpr int kImageWidth = 48, kImageHeight = 30;
constexpr uint32_t kImageColour = 0xD02010;

class EditingInTheProgram : public DocumentRowsTest {
 protected:
  EditingInTheProgram() : DocumentRowsTest("edit-") {}
  // A document of the lines after the template's settings.
  Window startOnLines(const std::string& name, const std::string& lines) {
    const std::string document = home.at(name);
    WriteFile(document, NewNoteSettings() + lines);
    return startOn(document, name);
  }
  static void clickIcon(const ScreenBox& row) { ClickAt(row.left + kIconWidth / 2, (row.top + row.bottom) / 2); }
  // The band's ink rows in the window, once it has settled.
  std::vector<ScreenBox> rowsOf(Window window, const std::string& name) {
    const ScreenBox box = WindowBox(display, window);
    band = {box.left, box.top + 30, box.left + 400, box.bottom - 30};
    return rowsShown(name);
  }
};

// How many pixels of a shot inside the box are of the colour, give or take
// a little in each channel.
int pixelsOfColour(const XPixels& shot, const ScreenBox& box, uint32_t colour) {
  auto near = [](uint32_t a, uint32_t b, int shift) {
    const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    return d >= -8 && d <= 8;
  };
  int n = 0;
  for (int y = box.top; y < box.bottom && y < shot.height; ++y)
    for (int x = box.left; x < box.right && x < shot.width; ++x) {
      const uint32_t p = shot.at(x, y);
      n += near(p, colour, 16) && near(p, colour, 8) && near(p, colour, 0);
    }
  return n;
}

// The columns of a shot inside the box that hold the colour.
ScreenBox boxOfColour(const XPixels& shot, const ScreenBox& within, uint32_t colour) {
  ScreenBox found = {within.right, within.bottom, within.left, within.top};
  for (int y = within.top; y < within.bottom; ++y)
    for (int x = within.left; x < within.right; ++x)
      if (pixelsOfColour(shot, {x, y, x + 1, y + 1}, colour)) {
        found = {std::min(found.left, x), std::min(found.top, y), std::max(found.right, x + 1),
                 std::max(found.bottom, y + 1)};
      }
  return found;
}

// A PNG file of one colour.
void writeImage(const std::string& path) {
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kImageWidth, kImageHeight);
  cairo_t* cr = cairo_create(image);
  cairo_set_source_rgb(cr, ((kImageColour >> 16) & 0xFF) / 255.0, ((kImageColour >> 8) & 0xFF) / 255.0,
                       (kImageColour & 0xFF) / 255.0);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_write_to_png(image, path.c_str());
  cairo_surface_destroy(image);
}

TEST_F(EditingInTheProgram, AWholeLineCopiedWithItsKidIsPastedIntoANewNotebook) {
  const Window window = startOnLines("lines.vsk", "~A(x=3)~p0\n0 ~A(y=4)~p0\n1 ~A(z=5)~p0\n0 ~e\n");
  ASSERT_NE(window, 0u);
  const std::vector<ScreenBox> opened = rowsShown("lines-opened");
  ASSERT_EQ(opened.size(), 3u);
  clickIcon(opened[0]);
  Settle();
  KeysTo(window, "ctrl+c");
  const std::string copied = RunCommand("timeout 10 xclip -selection clipboard -o 2>/dev/null");
  EXPECT_NE(copied.find("x=3"), std::string::npos) << copied;
  EXPECT_NE(copied.find("y=4"), std::string::npos) << "the line below it comes along: " << copied;
  EXPECT_EQ(copied.find("z=5"), std::string::npos) << copied;

  KeysTo(window, "ctrl+n");
  const Window fresh = WindowNamed("Untitled 1");
  ASSERT_NE(fresh, 0u);
  const std::vector<ScreenBox> before = rowsOf(fresh, "new-notebook");
  KeysTo(fresh, "ctrl+v");
  const std::vector<ScreenBox> pasted = rowsOf(fresh, "lines-pasted");
  ASSERT_GE(pasted.size(), 2u);
  ASSERT_GE(pasted.size(), before.size() + 1) << "the two lines take the place of the empty line, or follow it";
  const ScreenBox& kid = pasted.back();
  const ScreenBox& head = pasted[pasted.size() - 2];
  EXPECT_NEAR(head.right - head.left, opened[0].right - opened[0].left, 2) << "x = 3, as wide as where it came from";
  EXPECT_NEAR(kid.right - kid.left, opened[1].right - opened[1].left, 2) << "y = 4";
  EXPECT_NEAR(kid.left - head.left, opened[1].left - opened[0].left, 2) << "indented below x = 3 as it was";
}

TEST_F(EditingInTheProgram, APNGImageFromAnotherProgramIsPastedAsAPicture) {
  const Window window = startOnLines("picture.vsk", "~A(x=3)~p0\n0 ~e\n");
  ASSERT_NE(window, 0u);
  const std::vector<ScreenBox> opened = rowsShown("picture-opened");
  ASSERT_EQ(opened.size(), 1u);
  const std::string image = home.at("block.png");
  writeImage(image);
  RunCommand("xclip -selection clipboard -t image/png -i '" + image + "' >/dev/null 2>&1");
  clickIcon(opened[0]);
  Settle();
  KeysTo(window, "ctrl+v");
  rowsShown("picture-pasted");
  const XPixels shot = KeptShot(display, "edit-picture-shot");
  const ScreenBox block = boxOfColour(shot, {band.left, opened[0].bottom, band.right, band.bottom}, kImageColour);
  EXPECT_EQ(block.right - block.left, kImageWidth) << "the image shows whole below the line";
  EXPECT_EQ(block.bottom - block.top, kImageHeight);
  EXPECT_EQ(pixelsOfColour(shot, block, kImageColour), kImageWidth * kImageHeight);
}

TEST_F(EditingInTheProgram, CtrlShiftZRedoesWhatCtrlZUndid) {
  const Window window = startOnLines("redo.vsk", "~A(x=3)~p0\n0 ~e\n");
  ASSERT_NE(window, 0u);
  const std::vector<ScreenBox> opened = rowsShown("redo-opened");
  ASSERT_EQ(opened.size(), 1u);
  ClickAt(opened[0].right + 2, (opened[0].top + opened[0].bottom) / 2);
  Settle();
  KeysTo(window, "plus 4");
  const std::vector<ScreenBox> typed = rowsShown("redo-typed");
  ASSERT_EQ(typed.size(), 1u);
  ASSERT_GT(typed[0].right, opened[0].right + 10) << "+4 was typed";
  KeysTo(window, "ctrl+shift+z");
  EXPECT_EQ(rowsShown("redo-nothing-to-redo")[0].right, typed[0].right) << "nothing undone yet: nothing to redo";
  KeysTo(window, "ctrl+z");
  const std::vector<ScreenBox> undone = rowsShown("redo-undone");
  ASSERT_EQ(undone.size(), 1u);
  EXPECT_LT(undone[0].right, typed[0].right) << "the last key is undone";
  KeysTo(window, "ctrl+shift+z");
  const std::vector<ScreenBox> redone = rowsShown("redo-redone");
  ASSERT_EQ(redone.size(), 1u);
  EXPECT_EQ(redone[0].right, typed[0].right) << "and redone";
  KeysTo(window, "ctrl+shift+z");
  EXPECT_EQ(rowsShown("redo-again")[0].right, typed[0].right) << "redone, there is nothing more to redo";
}

TEST_F(EditingInTheProgram, AnIndentIsUndone) {
  const Window window = startOnLines("indent.vsk", "~A(x=3)~p0\n0 ~A(y=4)~p0\n0 ~e\n");
  ASSERT_NE(window, 0u);
  const std::vector<ScreenBox> opened = rowsShown("indent-opened");
  ASSERT_EQ(opened.size(), 2u);
  ASSERT_EQ(opened[1].left, opened[0].left);
  clickIcon(opened[1]);
  Settle();
  ASSERT_TRUE(ChooseFromMenu(display, kNotebookTitleX, kTitleY, {kOutlineItem, kIndentRightItem}));
  const std::vector<ScreenBox> indented = rowsShown("indented");
  ASSERT_EQ(indented.size(), 2u);
  ASSERT_GT(indented[1].left, opened[1].left) << "y = 4 moved in below x = 3";
  KeysTo(window, "ctrl+z");
  const std::vector<ScreenBox> undone = rowsShown("indent-undone");
  ASSERT_EQ(undone.size(), 2u);
  EXPECT_EQ(undone[1].left, opened[1].left) << "back at the level of x = 3";
  KeysTo(window, "ctrl+shift+z");
  EXPECT_EQ(rowsShown("indent-redone")[1].left, indented[1].left);
}
}  // namespace
