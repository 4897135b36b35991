// The built program run on the display as a person runs it: started with
// no documents, its menus opened and their items chosen with the mouse,
// the rows of ink a shot shows, and quit.
#pragma once

#include <gtest/gtest.h>
// After gtest, whose names the X11 macros would clash with.
#include <X11/Xlib.h>
#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

#include "gui/xscreen.h"
#include "support/programs.h"
#include "support/tempfolder.h"

// Starts the program beside this test program, without arguments; its
// process id, or -1.
pid_t StartProgram();
// Starts it and waits until its new notebook "Untitled 1" is shown and the
// splash has gone by itself; the notebook's window, or 0.
Window StartProgramWithItsNewNotebook(pid_t* pid);
// Starts it on a document and clicks its splash away; the document's
// window with the title, or 0.
Window StartProgramOn(Display* display, const std::string& document, const std::string& title, pid_t* pid);
// Quits as a person does who leaves a changed notebook: Ctrl+Q, then a
// click on "Don't Save" in the question whether to save the changes, when
// it comes before the program ends; the program's exit status, or -1 (the
// program is then killed).
int QuitWithoutSaving(Display* display, pid_t pid);
// The text of the program's new-notebook template, as the program beside
// this test program reads it.
std::string NewNoteTemplate();
// The template's records before its first prop (its version, window and
// settings), with which a prepared document starts.
std::string NewNoteSettings();
// The records of a prepared notebook before its first prop: its version,
// its window over the screen's box "left top right bottom", and the
// settings of the display tests' graphs.
std::string PreparedNotebookStart(const std::string& window);
// Waits until the program beside this test program has taken in and drawn
// all that was sent to it, at most kProgramWaitSeconds: it is asked through one of
// its windows (another when that one goes meanwhile); at once when it
// shows none. Whether it answered within the bound.
bool Settle();

// A rectangle of the screen, right and bottom outside it.
struct ScreenBox {
  int left = 0, top = 0, right = 0, bottom = 0;
};
// Where a window lies on the screen.
ScreenBox WindowBox(Display* display, Window window);
// Where a box given from a window's top left lies on the screen.
ScreenBox InWindow(const ScreenBox& window, const ScreenBox& box);
// Where the view of a notebook window lies in a shot: left of the
// vertical scroll bar, from the bar's black top edge (top -1 when the shot
// shows none) down to the horizontal bar.
ScreenBox NotebookViewBox(const XPixels& shot, const ScreenBox& window);

// The box of the pixels that are not white inside a rectangle of a shot,
// one run of rows each, from the top; a run ends at a row without such a
// pixel.
std::vector<ScreenBox> InkRows(const XPixels& shot, const ScreenBox& within);
// The runs of columns holding a dark pixel within 5 rows of y, between
// left and right: one a glyph each, left to right, a run reaching right
// left out.
std::vector<std::pair<int, int>> GlyphColumns(const XPixels& shot, int left, int right, int y);

// The error dialog's message and its extra text, from the dialog's top
// left.
constexpr ScreenBox kErrorMessageItem = {70, 16, 380, 68};
constexpr ScreenBox kErrorExtraItem = {70, 72, 380, 152};

// Whether a pixel (0xRRGGBB) is dark: each channel below half.
bool IsDark(uint32_t pixel);
// The dark pixels of a shot inside a rectangle (clipped to the shot).
int DarkPixels(const XPixels& shot, const ScreenBox& box);

// Moves the mouse to the point, clicks its first button once and lets the
// program settle.
void ClickAt(int x, int y);
// Focuses the window, sends it the keys and lets the program draw them.
void KeysTo(Window window, const std::string& keys);

// The palette window, titled "Palette" and the version, once it shows; 0
// when it does not within kProgramWaitSeconds.
Window PaletteWindow();
// Whether the palette window is gone, waiting up to kProgramWaitSeconds.
bool PaletteGone();

// Once the program has settled (its menu bars rebuilt), clicks a menu's
// title in the menu bar at the point and waits until its menu shows; false
// when it does not. *menu, when given, gets where the menu shows.
bool OpenMenu(Display* display, int titleX, int titleY, ScreenBox* menu = nullptr);

// Once the program has settled, clicks a menu's title in the menu bar at
// the point, then the item of the menu that opens: item counts from 1 over the item rows, separators left
// out. Each further number chooses in the submenu the item before it opens.
// False when a menu or its item does not show.
bool ChooseFromMenu(Display* display, int titleX, int titleY, const std::vector<int>& items);
// ChooseFromMenu in the window's own menu bar, the title's point given
// from the window's top left.
bool ChooseFromWindowMenu(Display* display, Window window, int titleX, int titleY, const std::vector<int>& items);
// In the save chooser ("Save As…") that comes up, kept as the shot
// zelkovar-<shotName>, the path typed over the proposed name, then Return;
// false when the chooser does not show or does not go.
bool SaveInChooser(Display* display, const std::string& path, const std::string& shotName);
// Right-clicks at the point and walks the context menu that opens as
// ChooseFromMenu walks a menu of the bar.
bool ChooseFromContextMenu(Display* display, int x, int y, const std::vector<int>& items);

// A test on the display in a fresh home: the connection is opened before
// and closed after.
class OnTheDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
  }
  void TearDown() override {
    if (display) XCloseDisplay(display);
  }

  TempHome home;
  Display* display = nullptr;
};

// A test of the program started, as often as the test asks, on a prepared
// document written into the fresh home; the splash goes by itself. Shots
// keep the document's name as their prefix.
class PreparedDocumentTest : public OnTheDisplayTest {
 protected:
  PreparedDocumentTest(std::string documentName, std::string documentText)
      : name(std::move(documentName)), text(std::move(documentText)) {}
  void SetUp() override {
    OnTheDisplayTest::SetUp();
    path = home.at(name + ".vsk");
    WriteFile(path, text);
  }
  // The document's window, or 0.
  Window start() {
    pid = SpawnProgram({path}, {});
    if (pid < 0) return 0;
    const Window window = WindowNamed(name + ".vsk");
    for (int wait = 0; wait < 3 && !WindowGone("Welcome to Zelkovar"); ++wait) {
    }
    Settle();
    return window;
  }
  // A shot once the program has settled: a graph computed while it was
  // idle is drawn by then.
  XPixels shot(const std::string& shotName) {
    Settle();
    return KeptShot(display, name + "-" + shotName);
  }

  pid_t pid = -1;
  std::string path;

 private:
  std::string name, text;
};

// A test of the program it starts on the display, which at the end is quit
// as a person quits who leaves a changed notebook.
class ProgramRunTest : public OnTheDisplayTest {
 protected:
  void TearDown() override {
    if (pid > 0) {
      EXPECT_EQ(QuitWithoutSaving(display, pid), 0);
    }
    OnTheDisplayTest::TearDown();
  }

  pid_t pid = -1;
};

// A test of the program started on a prepared document, whose rows of
// ink are watched in a band of its window: below the menu bar, left of the
// scroll bar, 400 pixels wide; shots keep the prefix's name.
class DocumentRowsTest : public ProgramRunTest {
 protected:
  explicit DocumentRowsTest(std::string shotPrefix) : prefix(std::move(shotPrefix)) {}
  // The document's window, or 0.
  Window startOn(const std::string& document, const std::string& title) {
    const Window window = StartProgramOn(display, document, title, &pid);
    if (!window) return 0;
    const ScreenBox box = WindowBox(display, window);
    band = {box.left, box.top + 30, box.left + 400, box.bottom - 30};
    return window;
  }
  // The ink rows of the band once the program has settled.
  std::vector<ScreenBox> rowsShown(const std::string& name) {
    Settle();
    return InkRows(KeptShot(display, prefix + name), band);
  }

  ScreenBox band;

 private:
  std::string prefix;
};

// A test that starts the program with its new notebook. The band is where
// the rows' icons and expressions show: below the menu bar, left of the
// scroll bar, as wide as the test asks; shots keep the prefix's name.
class NewNotebookTest : public ProgramRunTest {
 protected:
  NewNotebookTest(std::string shotPrefix, int bandWidth) : prefix(std::move(shotPrefix)), width(bandWidth) {}
  void SetUp() override {
    ProgramRunTest::SetUp();
    notebook = StartProgramWithItsNewNotebook(&pid);
    ASSERT_NE(notebook, 0u);
    const ScreenBox window = WindowBox(display, notebook);
    band = {window.left, window.top + 30, window.left + width, window.bottom - 30};
  }
  // The ink rows of the band once the program has settled.
  std::vector<ScreenBox> rowsShown(const std::string& name) {
    Settle();
    return InkRows(KeptShot(display, prefix + name), band);
  }

  Window notebook = 0;
  ScreenBox band;

 private:
  std::string prefix;
  int width;
};
