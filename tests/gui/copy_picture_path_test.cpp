// A person copies a line as a picture in the program on the display:
// types x^2+1=y into the new notebook, selects the whole equation and
// chooses Edit > Copy as Picture; another program (xclip) then finds the
// picture and its PNG on the clipboard, the picture's size word its
// length, and the PNG's ink the line's ink on the screen.
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gui/programrun.h"
#include "gui/xscreen.h"
#include "support/tempfolder.h"

namespace {
// Where the Edit title of the notebook window's own menu bar stands, from
// the window's top left (the window lies below the palette), and its items Copy as Picture and Select (sub: Select Whole Expression),
// counted from 1 without the separators.
constexpr int kEditTitleX = 61, kTitleY = 11;
constexpr int kCopyAsPictureItem = 4, kSelectItem = 10, kSelectWholeExpressionItem = 5;

struct Bytes {
  const std::string& data;
  size_t at = 0;
};

cairo_status_t readBytes(void* closure, unsigned char* out, unsigned int length) {
  auto* bytes = static_cast<Bytes*>(closure);
  if (bytes->data.size() - bytes->at < length) return CAIRO_STATUS_READ_ERROR;
  std::copy_n(bytes->data.data() + bytes->at, length, out);
  bytes->at += length;
  return CAIRO_STATUS_SUCCESS;
}

// The box of the pixels of PNG data that are not white, as the rows of
// ink on the screen are found; right below left when none.
ScreenBox pngInk(const std::string& png, int* width, int* height) {
  Bytes bytes{png};
  cairo_surface_t* image = cairo_image_surface_create_from_png_stream(readBytes, &bytes);
  ScreenBox ink = {INT32_MAX, INT32_MAX, -1, -1};
  *width = *height = 0;
  if (cairo_surface_status(image) == CAIRO_STATUS_SUCCESS) {
    *width = cairo_image_surface_get_width(image);
    *height = cairo_image_surface_get_height(image);
    const int stride = cairo_image_surface_get_stride(image);
    const unsigned char* data = cairo_image_surface_get_data(image);
    for (int y = 0; y < *height; ++y)
      for (int x = 0; x < *width; ++x)
        if ((*reinterpret_cast<const uint32_t*>(data + y * stride + 4 * x) & 0xFFFFFF) != 0xFFFFFF)
          ink = {std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x + 1), std::max(ink.bottom, y + 1)};
  }
  cairo_surface_destroy(image);
  return ink;
}

int wordAt(const std::string& bytes, size_t at) {
  return static_cast<int16_t>(static_cast<uint8_t>(bytes[at]) << 8 | static_cast<uint8_t>(bytes[at + 1]));
}

class CopyingAPicture : public NewNotebookTest {
 protected:
  CopyingAPicture() : NewNotebookTest("copy-picture-", 400) {}
  static std::string xclip(const std::string& arguments) {
    return RunCommand("timeout 10 xclip -selection clipboard " + arguments + " 2>/dev/null");
  }
  // The typed line as shown with its caret blinked off: shots until the
  // line's ink has changed width (the caret at its end comes and goes), at
  // most a hundred; the narrower.
  ScreenBox typedLine() {
    std::vector<ScreenBox> rows = rowsShown("typed");
    if (rows.empty()) return {};
    ScreenBox line = rows.back();
    for (int look = 0; look < 100; ++look) {
      rows = rowsShown("typed");
      if (rows.empty() || rows.back().right == line.right) continue;
      return rows.back().right < line.right ? rows.back() : line;
    }
    return line;
  }
  // The bytes of one type, through a file: they are binary.
  static std::string pasted(const std::string& type) {
    const std::string path = testing::TempDir() + "zelkovar-copy-picture-pasted";
    RunCommand("timeout 10 xclip -selection clipboard -t " + type + " -o > '" + path + "' 2>/dev/null");
    return ReadFile(path);
  }
};

TEST_F(CopyingAPicture, TheSelectedLineReachesOtherProgramsAsAPictureAndAPNG) {
  RunCommand("xdotool windowfocus --sync " + std::to_string(notebook) + " type --delay 60 'x^2+1=y'");
  RunCommand("xdotool key Escape");
  const ScreenBox line = typedLine();
  ASSERT_GT(line.right, line.left);
  ASSERT_TRUE(ChooseFromWindowMenu(display, notebook, kEditTitleX, kTitleY, {kSelectItem, kSelectWholeExpressionItem}));
  rowsShown("selected");
  ASSERT_TRUE(ChooseFromWindowMenu(display, notebook, kEditTitleX, kTitleY, {kCopyAsPictureItem}));
  rowsShown("copied");

  const std::string targets = xclip("-t TARGETS -o");
  EXPECT_NE(targets.find("image/x-pict"), std::string::npos) << targets;
  EXPECT_NE(targets.find("image/png"), std::string::npos) << targets;

  const std::string pict = pasted("image/x-pict");
  ASSERT_GT(pict.size(), 12u);
  EXPECT_EQ(wordAt(pict, 0) & 0xFFFF, static_cast<int>(pict.size() & 0xFFFF)) << "the size word is the length";
  const int frameWidth = wordAt(pict, 8) - wordAt(pict, 4), frameHeight = wordAt(pict, 6) - wordAt(pict, 2);

  int width = 0, height = 0;
  const ScreenBox ink = pngInk(pasted("image/png"), &width, &height);
  EXPECT_EQ(width, frameWidth) << "the PNG is the picture's frame";
  EXPECT_EQ(height, frameHeight);
  ASSERT_GE(ink.right, ink.left) << "the PNG has ink";
  EXPECT_NEAR(ink.right - ink.left, line.right - line.left, 1) << "the line's ink, as wide";
  EXPECT_NEAR(ink.bottom - ink.top, line.bottom - line.top, 1) << "and as high";
  EXPECT_LE(line.right - line.left, frameWidth) << "the frame holds the line";
}
}  // namespace
