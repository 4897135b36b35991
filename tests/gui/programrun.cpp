/*
 * Drives the program from outside, as a person would: it spawns it, sends mouse and key input with
 * xdotool, and judges the outcome from the windows on the display and the pixels of screen shots.
 * Menus are walked by noting which popups are up, clicking, and taking the popup that is new; its
 * items are then found as rows of text in a shot. Because input and drawing run in another
 * process, steps that read the screen generally come after Settle, which waits for the windows to
 * stop changing. The pixel helpers at the middle of the code report ink in half-open boxes, right
 * and bottom excluded.
 */
#include "gui/programrun.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "support/programs.h"
#include "support/tempfolder.h"

namespace {
constexpr uint32_t kWhite = 0xFFFFFF;
// The middle of the save-changes question's "Don't Save" button (DLOG 802,
// item 3 at 20, 112, 110 by 24).
constexpr int kDontSaveX = 20 + 110 / 2, kDontSaveY = 112 + 24 / 2;

void pause(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

// How far apart two colours are, channel by channel.
int distance(uint32_t a, uint32_t b) {
  // The sum runs from 0 to 765. White against 0xE0E0E0 gives 3 * 31 = 93, just under the 96 that
  // itemRows asks of text.
  int d = 0;
  for (int shift : {0, 8, 16}) d += std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
  return d;
}

// The popups mapped over the screen (menus take no window manager's
// frame), bottom to top; helper windows GTK keeps off the screen are left
// out.
std::vector<Window> popups(Display* display) {
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  std::vector<Window> shown;
  // XQueryTree lists the root's children in stacking order, lowest first, which gives the result
  // its order.
  if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return shown;
  for (unsigned int i = 0; i < count; ++i) {
    XWindowAttributes a;
    if (XGetWindowAttributes(display, children[i], &a) && a.map_state == IsViewable && a.override_redirect &&
        a.x + a.width > 0 && a.y + a.height > 0)
      shown.push_back(children[i]);
  }
  if (children) XFree(children);
  return shown;
}
}  // namespace

ScreenBox WindowBox(Display* display, Window w) {
  XWindowAttributes a;
  XGetWindowAttributes(display, w, &a);
  Window child;
  int left = 0, top = 0;
  // The attributes' own x and y are relative to the parent, which may be a window manager's frame;
  // translating the window's corner to the root gives its place on the screen.
  XTranslateCoordinates(display, w, DefaultRootWindow(display), 0, 0, &left, &top, &child);
  return {left, top, left + a.width, top + a.height};
}

// A box of 20, 112, 130, 136 in a window whose corner is at 100, 50 becomes 120, 162, 230, 186.
ScreenBox InWindow(const ScreenBox& window, const ScreenBox& box) {
  return {window.left + box.left, window.top + box.top, window.left + box.right, window.top + box.bottom};
}

ScreenBox NotebookViewBox(const XPixels& shot, const ScreenBox& window) {
  constexpr int kBarWidth = 15;
  ScreenBox view = {window.left, -1, window.right - kBarWidth, window.bottom - kBarWidth};
  // Only the part of the window on the screen is looked at.
  for (int y = std::max(0, window.top); y < std::min(shot.height, window.bottom) && view.top < 0; ++y)
    if (shot.at(window.right - kBarWidth / 2, y) == 0x000000) view.top = y;
  return view;
}

namespace {
// The popup that opened since the list was taken, waiting for it up to the
// seconds given; false when none did.
bool newPopup(Display* display, const std::vector<Window>& before, ScreenBox* box,
              int seconds = kProgramWaitSeconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < until) {
    for (Window w : popups(display)) {
      // Only windows missing from the earlier list count, so that list must be taken before the
      // click or move that opens the popup.
      if (std::find(before.begin(), before.end(), w) == before.end()) {
        Settle();
        *box = WindowBox(display, w);
        return true;
      }
    }
    pause(50);
  }
  return false;
}

void xdotool(const std::string& args) { RunCommand("xdotool " + args); }

// Clicks the point with the button and waits for the menu that opens; a
// shot of the screen is kept when none does.
bool clickOpensMenu(Display* display, int x, int y, int button, ScreenBox* menu) {
  // Settling first lets popups from an earlier step come or go before the list is taken.
  Settle();
  const std::vector<Window> before = popups(display);
  xdotool("mousemove " + std::to_string(x) + " " + std::to_string(y) + " click " + std::to_string(button));
  if (newPopup(display, before, menu)) return true;
  KeptShot(display, "menu-not-opened");
  return false;
}

// The rows of a menu's items: the runs of rows whose texts stand out from
// its background, taken at its bottom edge; the thin lines between groups
// are left out.
std::vector<ScreenBox> itemRows(const XPixels& shot, const ScreenBox& menu) {
  // Two pixels above the bottom, so that the menu's border is not taken for its background.
  const uint32_t background = shot.at((menu.left + menu.right) / 2, menu.bottom - 2);
  std::vector<ScreenBox> rows;
  int start = -1;
  for (int y = menu.top + 1; y < menu.bottom; ++y) {
    bool text = false;
    for (int x = menu.left + 10; x < menu.right - 10 && !text; ++x) text = distance(shot.at(x, y), background) > 96;
    if (text && start < 0) start = y;
    if (!text && start >= 0) {
      // A run of fewer than 6 rows is a line between groups: one from 40 to 41 is dropped, one
      // from 40 to 50 kept. Dropped lines are not counted when callers number the items.
      if (y - start >= 6) rows.push_back({menu.left, start, menu.right, y});
      start = -1;
    }
  }
  return rows;
}

}  // namespace

pid_t StartProgram() { return SpawnProgram({}, {}); }

bool OpenMenu(Display* display, int titleX, int titleY, ScreenBox* menu) {
  ScreenBox shown;
  return clickOpensMenu(display, titleX, titleY, 1, menu ? menu : &shown);
}

// On failure it returns 0 but leaves *pid as spawned, so the caller may still have a process to
// end.
Window StartProgramWithItsNewNotebook(pid_t* pid) {
  *pid = StartProgram();
  if (*pid < 0) return 0;
  const Window notebook = WindowNamed("Untitled 1");
  // The splash stays up its time, about four seconds.
  bool splashGone = false;
  // Each WindowGone is one bounded wait; up to three are made, so that a slow start does not fail
  // at the first.
  for (int wait = 0; wait < 3 && !splashGone; ++wait) splashGone = WindowGone("Welcome to Zelkovar");
  if (!notebook || !splashGone) return 0;
  Settle();
  return notebook;
}

Window StartProgramOn(Display* display, const std::string& document, const std::string& title, pid_t* pid) {
  *pid = SpawnProgram({document}, {});
  if (*pid < 0) return 0;
  if (const Window splash = WindowNamed("Welcome to Zelkovar")) {
    const ScreenBox box = WindowBox(display, splash);
    // A click takes the splash down early. For a splash from 460 to 820 with its top at 281, it
    // lands at 780, 311.
    xdotool("mousemove " + std::to_string(box.right - 40) + " " + std::to_string(box.top + 30) + " click 1");
    WindowGone("Welcome to Zelkovar");
  }
  const Window window = WindowNamed(title);
  Settle();
  return window;
}

int QuitWithoutSaving(Display* display, pid_t pid) {
  xdotool("key ctrl+q");
  // The question comes only when there is something to save, so the wait also watches the process;
  // without a question the exit status is read directly.
  const Window question = WindowNamedWhileRunning("Save Changes", pid);
  if (question) {
    const ScreenBox box = WindowBox(display, question);
    xdotool("mousemove " + std::to_string(box.left + kDontSaveX) + " " + std::to_string(box.top + kDontSaveY) +
            " click 1");
  }
  return ExitStatus(pid);
}

std::string NewNoteTemplate() {
  // The path is taken from the running test's own executable, so it does not depend on the working
  // directory.
  return ReadFile(std::filesystem::read_symlink("/proc/self/exe").parent_path().string() +
                  "/resources/Zelkovar/NewNote.vsk");
}

std::string PreparedNotebookStart(const std::string& window) {
  // The window text is put right after ~w and is followed by a space, so it needs none at its
  // ends.
  return "~v300 300\n~w" + window + " 0 0 0 0 ~f? 14 12 10\n"
         "? 3 1 1 1 ? ? ? \"Times\" ? ? ? 1 ? 1 1\n"
         "\"Times\" 12 ? ? 15 0 c n 100 0 0 0 k 468\n"
         "m\"Zelkovar notebook\"\n"
         "? 1 26177 26178 26115 26178 1 1 1 1 0 0\n"
         "8405120 0 -1 0 0 -1 -1 -1 -1 -1 1\n"
         "1 1 0 2 1 0 0 0 0 0 0 1 ? ? ? ? ? ? ? \n";
}

std::string NewNoteSettings() {
  const std::string text = NewNoteTemplate();
  // The ~Q itself is left out. Without one, find gives npos and the whole text is returned.
  return text.substr(0, text.find("~Q"));
}

bool Settle() {
  // It opens a connection of its own, so callers without a Display can use it; false means no
  // display or time run out.
  Display* display = XOpenDisplay(nullptr);
  if (!display) return false;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(kProgramWaitSeconds);
  bool settled = false;
  while (!settled && std::chrono::steady_clock::now() < until) {
    // The list is taken afresh each round and only its first window awaited, until none is left or
    // that one has settled.
    const std::vector<Window> windows = SettlingWindows(display, false);
    settled = windows.empty() || AwaitSettled(display, windows.front());
  }
  XCloseDisplay(display);
  return settled;
}

bool IsDark(uint32_t p) { return ((p >> 16) & 0xFF) < 128 && ((p >> 8) & 0xFF) < 128 && (p & 0xFF) < 128; }

int DarkPixels(const XPixels& shot, const ScreenBox& box) {
  int n = 0;
  // Clipping to the shot lets a box partly off the screen count just its visible part.
  for (int y = std::max(box.top, 0); y < std::min(box.bottom, shot.height); ++y)
    for (int x = std::max(box.left, 0); x < std::min(box.right, shot.width); ++x) n += IsDark(shot.at(x, y));
  return n;
}

std::vector<std::pair<int, int>> GlyphColumns(const XPixels& s, int left, int right, int y) {
  std::vector<std::pair<int, int>> runs;
  int start = -1;
  // The extra step at x == right looks at no pixels and so ends a run that reaches the edge. Ends
  // are exclusive: dark columns 12 to 14 give 12, 15. A column is dark if any of the 11 rows
  // around y is.
  for (int x = left; x <= right; ++x) {
    bool dark = false;
    for (int d = -5; d <= 5 && x < right; ++d) dark = dark || IsDark(s.at(x, y + d));
    if (dark && start < 0) start = x;
    if (!dark && start >= 0) {
      runs.emplace_back(start, x);
      start = -1;
    }
  }
  return runs;
}

std::vector<ScreenBox> InkRows(const XPixels& shot, const ScreenBox& within) {
  std::vector<ScreenBox> rows;
  ScreenBox row;
  bool inRow = false;
  // The step past the last row finds no ink and so closes a row touching the bottom. Ink here is
  // whatever is not pure white, paler than IsDark asks.
  for (int y = within.top; y <= within.bottom; ++y) {
    int left = -1, right = -1;
    if (y < within.bottom) {
      for (int x = within.left; x < within.right; ++x) {
        if (shot.at(x, y) == kWhite) continue;
        if (left < 0) left = x;
        right = x + 1;
      }
    }
    if (left >= 0 && !inRow) row = {left, y, right, y + 1};
    // The box grows to cover each line: columns 20 to 29 at y 10 and 18 to 24 at y 11 give 18, 10,
    // 30, 12.
    if (left >= 0) row = {std::min(row.left, left), row.top, std::max(row.right, right), y + 1};
    if (left < 0 && inRow) rows.push_back(row);
    inRow = left >= 0;
  }
  return rows;
}

namespace {
// Presses at the point with the button, then walks the menu that opens as
// ChooseFromMenu does.
// Rests the pointer on an item until its submenu opens; a pointer that
// came before the menu was ready for it is moved again, a pixel aside.
bool hoverUntilSubmenu(Display* display, int x, int y, ScreenBox* submenu) {
  // The parent menu is already in this list, so only the submenu can count as new.
  const std::vector<Window> before = popups(display);
  for (int aside = 0; aside < 3; ++aside) {
    xdotool("mousemove " + std::to_string(x + aside) + " " + std::to_string(y));
    if (newPopup(display, before, submenu, kProgramWaitSeconds / 6)) return true;
  }
  return false;
}

// The items are a path counted from 1: {3, 2} rests on the menu's third item and clicks the second
// of its submenu. An empty path just opens the menu.
bool chooseFromMenuOpenedAt(Display* display, int x, int y, int button, const std::vector<int>& items) {
  ScreenBox menu;
  if (!clickOpensMenu(display, x, y, button, &menu)) return false;
  for (size_t i = 0; i < items.size(); ++i) {
    const std::vector<ScreenBox> rows = itemRows(ScreenShot(display), menu);
    // A number outside the rows found gives false and leaves the menu open.
    if (items[i] < 1 || items[i] > static_cast<int>(rows.size())) return false;
    const ScreenBox& item = rows[items[i] - 1];
    const int itemX = menu.left + 40, itemY = (item.top + item.bottom) / 2;
    if (i + 1 == items.size()) {
      xdotool("mousemove " + std::to_string(itemX) + " " + std::to_string(itemY) + " click 1");
      return true;
    }
    // The submenu's box replaces the menu's, so the next round reads its rows from there.
    if (!hoverUntilSubmenu(display, itemX, itemY, &menu)) return false;
  }
  return true;
}
}  // namespace

bool ChooseFromMenu(Display* display, int titleX, int titleY, const std::vector<int>& items) {
  return chooseFromMenuOpenedAt(display, titleX, titleY, 1, items);
}

bool ChooseFromContextMenu(Display* display, int x, int y, const std::vector<int>& items) {
  return chooseFromMenuOpenedAt(display, x, y, 3, items);
}

bool ChooseFromWindowMenu(Display* display, Window window, int titleX, int titleY, const std::vector<int>& items) {
  const ScreenBox box = WindowBox(display, window);
  return ChooseFromMenu(display, box.left + titleX, box.top + titleY, items);
}

bool SaveInChooser(Display* display, const std::string& path, const std::string& shotName) {
  const Window chooser = WindowNamed("Save As…");
  if (chooser == 0) return false;
  Settle();
  KeptShot(display, shotName);
  // Ctrl+A selects the name already in the field, so that typing replaces it. The path stands in
  // single quotes for the shell and must hold none itself. Return needs its own call, since
  // xdotool's type takes all that follows as text.
  xdotool("windowfocus --sync " + std::to_string(chooser) + " key ctrl+a type --delay 40 '" + path + "'");
  xdotool("key Return");
  return WindowGone("Save As…");
}

namespace {
std::string shownPalettes() { return RunCommand("xdotool search --onlyvisible --name '^Palette [0-9]' 2>/dev/null"); }
}  // namespace

Window PaletteWindow() {
  std::string found;
  WaitUntil([&found] {
    found = shownPalettes();
    return !found.empty();
  });
  // xdotool prints one window id to a line; stoul stops at the first line's end, so of several
  // palettes the first listed is returned.
  return found.empty() ? 0 : static_cast<Window>(std::stoul(found));
}

bool PaletteGone() {
  return WaitUntil([] { return shownPalettes().empty(); });
}

void ClickAt(int x, int y) {
  xdotool("mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 1");
  Settle();
}

void KeysTo(Window window, const std::string& keys) {
  // The sync option waits for the window to have the focus, or the first keys could go to another
  // one. Keys are xdotool names parted by spaces, pressed in order.
  xdotool("windowfocus --sync " + std::to_string(window) + " key --delay 80 " + keys);
  Settle();
}
