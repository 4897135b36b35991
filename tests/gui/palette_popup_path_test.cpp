// A person opens a notebook whose settings show the main palette and that
// defines eight variables, the last with a long name, clicks its empty
// line and presses on the palette's Vars button: the popup of the names
// shows whole, its frame and shadow below the palette window's bottom and
// its right part beyond the window's right edge, where the long name
// reaches. Dragged onto the long name out there and released, the name
// goes into the line, and Ctrl+S saves it.
#include <gtest/gtest.h>

#include <X11/Xutil.h>

#include <string>
#include <vector>

#include "gui/programrun.h"
#include "gui/xscreen.h"
#include "support/programs.h"
#include "support/tempfolder.h"

namespace {
constexpr const char* kLongName = "abcdefghijklmnopqrstuvwxyz";
// A row's icon, 16 pixels wide at the default expression size, comes before
// its expression.
constexpr int kIconWidth = 16;
// The main palette: 21 columns of 24 pixels by 14 rows of 8. The Vars
// button covers rows 4-5 of column 17; its popup, 16 columns by 14 rows,
// lies with its root (row 4, column 1 with these names) on the button:
// from x 384 to 768 and y 0 to 112, framed 2 pixels wide around that and
// shadowed 4 pixels wide below and right of the frame, in 51, 51, 51.
constexpr int kPaletteWidth = 504, kPaletteHeight = 112;
constexpr int kVarsX = 17 * 24 + 12, kVarsY = 4 * 8 + 8;
constexpr int kPopupLeft = 384, kPopupRight = 768;
constexpr uint32_t kShadow = 0x333333;
// The long name's button: rows 0-1 from column 1 of the popup on to the
// right, past the window's edge at column 5.
constexpr int kOnLongNameX = kPopupLeft + 6 * 24 + 12, kOnLongNameY = 4;

// The notebook of the template, whose settings show the main palette,
// with the names and an empty line; "" when the template's settings do not
// read as expected.
std::string namesNotebook() {
  const std::string settings = NewNoteSettings();
  if (settings.find("\n? 3 1 ") == std::string::npos) return "";
  std::string props;
  for (const char* name : {"a", "b", "c", "d", "e", "g", "h", kLongName})
    props += std::string("~V?v0 (") + name + ")~p0\n0 ";
  return settings + props + "~A(?)~p0\n0 ~e\n";
}

// The program's window whose name begins with "Palette ", or 0.
Window paletteWindow(Display* display) {
  for (const Window w : SettlingWindows(display, false)) {
    char* name = nullptr;
    const bool palette = XFetchName(display, w, &name) && name && std::string(name).rfind("Palette ", 0) == 0;
    if (name) XFree(name);
    if (palette) return w;
  }
  return 0;
}

int pixelsOf(const XPixels& shot, const ScreenBox& box, uint32_t colour) {
  int n = 0;
  for (int y = box.top; y < box.bottom; ++y)
    for (int x = box.left; x < box.right; ++x) n += shot.at(x, y) == colour;
  return n;
}

// The pixels inside the box with a channel below 192: a name's letters,
// smoothed, on its button's light face.
int lettersIn(const XPixels& shot, const ScreenBox& box) {
  int n = 0;
  for (int y = box.top; y < box.bottom; ++y)
    for (int x = box.left; x < box.right; ++x) {
      const uint32_t p = shot.at(x, y);
      n += (p >> 16 & 0xFF) < 192 || (p >> 8 & 0xFF) < 192 || (p & 0xFF) < 192;
    }
  return n;
}

int area(const ScreenBox& box) { return (box.right - box.left) * (box.bottom - box.top); }

// The program answers while the button is held too: a drag it follows
// takes the mouse alone until the release.
void mouse(const std::string& action) {
  RunCommand("xdotool " + action);
  EXPECT_TRUE(Settle()) << "the program answered after xdotool " << action;
}

class PalettePopupInTheProgram : public DocumentRowsTest {
 protected:
  PalettePopupInTheProgram() : DocumentRowsTest("palette-popup-") {}
};

TEST_F(PalettePopupInTheProgram, TheVarsPopupShowsWholeAndANameBeyondThePaletteIsTyped) {
  const std::string document = home.at("names.vsk");
  const std::string text = namesNotebook();
  ASSERT_FALSE(text.empty()) << "the template's settings line begins \"? 3 0 \"";
  WriteFile(document, text);
  const Window window = startOn(document, "names.vsk");
  ASSERT_NE(window, 0u);
  Window paletteShown = 0;
  ASSERT_TRUE(WaitUntil([&] { return (paletteShown = paletteWindow(display)) != 0; })) << "the palette is shown";
  const ScreenBox palette = WindowBox(display, paletteShown);
  ASSERT_EQ(palette.right - palette.left, kPaletteWidth);
  ASSERT_EQ(palette.bottom - palette.top, kPaletteHeight);

  const std::vector<ScreenBox> rows = rowsShown("opened");
  ASSERT_EQ(rows.size(), 9u) << "eight declarations and the empty line";
  const ScreenBox line = rows.back();
  ClickAt(line.left + kIconWidth + 4, (line.top + line.bottom) / 2);

  const ScreenBox shadowBelow = InWindow(palette, {kPopupLeft + 4, kPaletteHeight + 2, kPopupRight + 6,
                                                   kPaletteHeight + 6});
  const ScreenBox frameBelow = InWindow(palette, {kPopupLeft - 2, kPaletteHeight, kPopupRight + 2, kPaletteHeight + 2});
  const ScreenBox frameRight = InWindow(palette, {kPopupRight, 10, kPopupRight + 2, kPaletteHeight});
  const ScreenBox longNameBeyond = InWindow(palette, {kPaletteWidth, 1, kPaletteWidth + 60, 15});
  const ScreenBox emptyCellsBeyond = InWindow(palette, {kPaletteWidth + 4, 30, kPopupRight - 4, 100});
  mouse("mousemove " + std::to_string(palette.left + kVarsX) + " " + std::to_string(palette.top + kVarsY) +
        " mousedown 1");
  const XPixels held = KeptShot(display, "palette-popup-held");
  EXPECT_GT(pixelsOf(held, shadowBelow, kShadow), area(shadowBelow) * 9 / 10) << "the shadow below the palette";
  EXPECT_GT(DarkPixels(held, frameBelow), area(frameBelow) * 9 / 10) << "the frame below the palette";
  EXPECT_GT(DarkPixels(held, frameRight), area(frameRight) * 9 / 10) << "the frame's right edge, beyond the palette";
  EXPECT_EQ(lettersIn(held, emptyCellsBeyond), 0) << "the popup's empty cells, light, beyond the palette";
  const int letters = lettersIn(held, longNameBeyond);
  EXPECT_GT(letters, 20) << "the long name's letters beyond the palette";
  EXPECT_LT(letters, area(longNameBeyond) / 2) << "on the button's light face";

  mouse("mousemove " + std::to_string(palette.left + kOnLongNameX) + " " +
        std::to_string(palette.top + kOnLongNameY));
  KeptShot(display, "palette-popup-on-the-long-name");
  mouse("mouseup 1");
  const XPixels released = KeptShot(display, "palette-popup-released");
  EXPECT_LT(pixelsOf(released, shadowBelow, kShadow), area(shadowBelow) / 10) << "the popup has gone";

  KeysTo(window, "ctrl+s");
  const std::string saved = ReadFile(document);
  EXPECT_NE(saved.find(std::string("~A(") + kLongName + ")"), std::string::npos) << saved;
}
}  // namespace
