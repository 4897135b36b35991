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
// The caret after a typed key may be shown or not.
constexpr int kCaretWidth = 2;
// Notebook > Outline > Indent Right in the window's own menu bar, counted
// from 1 without the separators.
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
  const Window window = startOnLines("lines.vsk", "~A(3=3)~p0\n0 ~A(4+4=8)~p0\n1 ~A(5=5)~p0\n0 ~e\n");
  ASSERT_NE(window, 0u);
  const std::vector<ScreenBox> opened = rowsShown("lines-opened");
  ASSERT_EQ(opened.size(), 3u);
  clickIcon(opened[0]);
  Settle();
  KeysTo(window, "ctrl+c");
  const std::string copied = RunCommand("timeout 10 xclip -selection clipboard -o 2>/dev/null");
  EXPECT_NE(copied.find("3=3"), std::string::npos) << copied;
  EXPECT_NE(copied.find("4+4=8"), std::string::npos) << "the line below it comes along: " << copied;
  EXPECT_EQ(copied.find("5=5"), std::string::npos) << copied;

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
  EXPECT_NEAR(head.right - head.left, opened[0].right - opened[0].left, 2) << "3 = 3, as wide as where it came from";
  EXPECT_GE(kid.right - kid.left, opened[1].right - opened[1].left) << "4 + 4 = 8, selected: in its highlight";
  EXPECT_LE(kid.right - kid.left, opened[1].right - opened[1].left + kIconWidth);
  EXPECT_NEAR(kid.left - head.left, opened[1].left - opened[0].left, 2) << "indented below 3 = 3 as it was";
}

TEST_F(EditingInTheProgram, APNGImageFromAnotherProgramIsPastedAsAPicture) {
  const Window window = startOnLines("picture.vsk", "~A(3=3)~p0\n0 ~e\n");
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
  // The new picture is selected: it shows inverted, whole, its last row
  // of pixels too.
  const uint32_t inverted = ~kImageColour & 0xFFFFFF;
  const ScreenBox below = {band.left, opened[0].bottom, band.right, band.bottom};
  const ScreenBox block = boxOfColour(shot, below, inverted);
  EXPECT_EQ(block.right - block.left, kImageWidth) << "the image shows whole below the line";
  EXPECT_EQ(block.bottom - block.top, kImageHeight);
  EXPECT_EQ(pixelsOfColour(shot, below, inverted), kImageWidth * kImageHeight);
  const ScreenBox lastRow = {block.left, block.top + kImageHeight - 1, block.left + kImageWidth,
                             block.top + kImageHeight};
  EXPECT_EQ(pixelsOfColour(shot, lastRow, inverted), kImageWidth) << "the image's last row";
}

TEST_F(EditingInTheProgram, CtrlShiftZRedoesWhatCtrlZUndid) {
  const Window window = startOnLines("redo.vsk", "~A(3=3)~p0\n0 ~e\n");
  ASSERT_NE(window, 0u);
  const std::vector<ScreenBox> opened = rowsShown("redo-opened");
  ASSERT_EQ(opened.size(), 1u);
  ClickAt(opened[0].right + 2, (opened[0].top + opened[0].bottom) / 2);
  Settle();
  KeysTo(window, "plus 4");
  const std::vector<ScreenBox> typed = rowsShown("redo-typed");
  ASSERT_EQ(typed.size(), 1u);
  ASSERT_GT(typed[0].right, opened[0].right + 10) << "+4 was typed";
  // The row's ink left of where the caret may blink: 3 = 3 + 4, or its
  // last key undone, 3 = 3 + ?.
  const ScreenBox row = {typed[0].left, typed[0].top, typed[0].right - 2 * kCaretWidth, typed[0].bottom};
  auto inkAfter = [&](const char* keys, const std::string& name) {
    KeysTo(window, keys);
    rowsShown(name);
    return DarkPixels(KeptShot(display, "edit-" + name + "-row"), row);
  };
  const int typedInk = inkAfter("Escape", "redo-typed-ink");
  EXPECT_EQ(inkAfter("ctrl+shift+z", "redo-nothing-to-redo"), typedInk) << "nothing undone yet: nothing to redo";
  EXPECT_NE(inkAfter("ctrl+z", "redo-undone"), typedInk) << "the 4 is undone";
  EXPECT_EQ(inkAfter("ctrl+shift+z", "redo-redone"), typedInk) << "and redone";
  EXPECT_EQ(inkAfter("ctrl+shift+z", "redo-again"), typedInk) << "redone, there is nothing more to redo";
}

TEST_F(EditingInTheProgram, AnIndentIsUndone) {
  const Window window = startOnLines("indent.vsk", "~A(3=3)~p0\n0 ~A(4=4)~p0\n0 ~e\n");
  ASSERT_NE(window, 0u);
  const std::vector<ScreenBox> opened = rowsShown("indent-opened");
  ASSERT_EQ(opened.size(), 2u);
  ASSERT_EQ(opened[1].left, opened[0].left);
  clickIcon(opened[1]);
  Settle();
  const ScreenBox box = WindowBox(display, window);
  ASSERT_TRUE(ChooseFromMenu(display, box.left + kNotebookTitleX, box.top + kTitleY, {kOutlineItem, kIndentRightItem}));
  const std::vector<ScreenBox> indented = rowsShown("indented");
  ASSERT_EQ(indented.size(), 2u);
  ASSERT_GT(indented[1].left, opened[1].left) << "4 = 4 moved in below 3 = 3";
  KeysTo(window, "ctrl+z");
  const std::vector<ScreenBox> undone = rowsShown("indent-undone");
  ASSERT_EQ(undone.size(), 2u);
  EXPECT_NEAR(undone[1].left, opened[1].left, kCaretWidth) << "back at the level of 3 = 3 (selected)";
  KeysTo(window, "ctrl+shift+z");
  EXPECT_NEAR(rowsShown("indent-redone")[1].left, indented[1].left, kCaretWidth);
}
}  // namespace
