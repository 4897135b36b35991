// Notebook windows: the view classes, the windows made together with
// their notebooks, the untitled names, a new blank notebook and the
// notebooks the program opens when it starts without documents.
#pragma once

#include <cstdint>
#include <cstdio>

#include "base/filename.h"
#include "base/window.h"
#include "output/pagemarkers.h"

class Notebook;

// A scroll pane showing a notebook, linked in the chain NBViewList.
class NotebookView : public oScrollPane {
 public:
  NotebookView* nextView = nullptr;
  Notebook* notebook = nullptr;
};

// The pane of a notebook window, bound to the file it saves to. It
// forwards presses, keys, the cursor query, blinking, idle work and
// painting to its notebook, and owns one run-time item of the Window menu.
class FileView : public NotebookView {
 public:
  // Marries the notebook (13341 when it has four views), then makes the
  // window with the title over bounds (null: the screen's middle).
  FileView(Notebook* notebook, const char* name, const oZone* bounds);
  // Removes the menu item and the view from NBViewList; the notebook goes
  // with its last view.
  ~FileView() override;

  uint8_t keystroke(int c) override;
  uint8_t asianKeystroke(UniChar c) override;
  void cursor(const oPoint* p, int* newcurs, int32_t* newhelp, oZone* goodfor) override;
  void click(const oPoint* dp) override;
  void rclick(const oPoint* dp) override;
  // The pane follows the window; the notebook is laid out for the new size.
  void resize(const oPoint* change) override;
  void activate() override;
  void deactivate() override;
  void blink() override;
  uint8_t background() override;
  // Nothing while InhibitNBDrawing is set; else the notebook, and its
  // page markers over it.
  void drawPanorama(const oZone* pzone) override;
  // The page markers over the view's blank margins.
  void drawOver(const oZone* pzone) override;
  // Shows or hides the page markers (output/pagemarkers.h).
  void repaintFrameGhost(unsigned char apply) override;
  // The markers are hidden while the view is drawn and shown again after,
  // however the window pairs its own calls with the repaint; their cuts
  // are computed first when due.
  void repaint() override;
  // The last view of a changed notebook asks whether to save it first
  // (notebook/nbfiles.h).
  uint8_t confirmClose() override;
  // Writes the notebook under the name, or under filename; false when the
  // write failed (its error shown; the notebook stays changed).
  virtual bool saveUnderName(const oFilename* name);
  virtual bool save();

  oFilename filename;      // where saving writes; untitled: a name on the desktop
  oFilename originalName;  // the file it was read from
  FILE* lockfile = nullptr;
  uint8_t untitled = 0;  // saving asks for a name first
  uint8_t scratchpad = 0;
  uint8_t totallyMadeUp = 0;  // made from the built-in content, not from a file
  uint8_t pageMarkersShown = 0;
  PageMarks pageMarks;

 private:
  void initFileView(const char* name, const oZone* bounds);
};

// Makes a notebook the active one for a while, then puts back the one that
// was active before (or none).
class ActiveForAWhile {
 public:
  explicit ActiveForAWhile(Notebook* notebook);
  ~ActiveForAWhile();
  ActiveForAWhile(const ActiveForAWhile&) = delete;
  ActiveForAWhile& operator=(const ActiveForAWhile&) = delete;

 private:
  Notebook* before;
};

// Every view, the newest first; the active one (null for none).
extern NotebookView* NBViewList;
extern NotebookView* ActiveNBView;
// While set, views paint nothing.
extern uint8_t InhibitNBDrawing;
// Set while a new window is brought to life.
extern uint8_t oInSpankBaby;

// Shows the window's title: the file's name, after "*" while the notebook
// has unsaved changes and followed by the locked text (general string
// 599) while it is locked.
void ShowNotebookTitle(FileView* view);
// Every window of the notebook shows its title anew.
void ShowNotebookTitles(Notebook* notebook);

// The Window menu, where each notebook window has its item.
constexpr int16_t kWindowMenu = 138;
// The handler of a window's item: focuses the view's window.
void WindowMenuItemHandler(void* view);

// A new notebook (the active one's settings, or the defaults) in a new
// window over newZone (null: the screen's middle), titled with the file
// name, or with a new untitled name when untit.
FileView* NewNotebookWindow(const oFilename* filename, const oZone* newZone, bool untit);
// The next untitled name, "Untitled" and the counter by message 602, on
// the desktop; overwritten by the next call.
const oFilename* NewUntitledName();

// A new blank notebook in a new untitled window, filled by DefaultProps.
void DoNewNotebook();
// The content of a blank notebook: the declarations of x, y, z, a, c, n
// and k, the predefined definitions of ids 1, 256, 257, 32 and 16, and an
// empty assumption at the end, selected alone. The notebook must be the
// active one.
void DefaultProps(Notebook* notebook);
// The content of the two notebooks of a shared pair: the same declarations
// and definitions; the input notebook (kInputNotebook) also ends with an
// empty assumption, the shared one (kSharedNotebook) has nothing more. The
// notebook must be the active one.
constexpr int kInputNotebook = 0;
constexpr int kSharedNotebook = 1;
void DefaultTVProps(Notebook* notebook, int which);
// What the program opens when started without documents: a new notebook.
void OpenDefaultFiles();

// A user action of the active notebook: its points toward auto-save, and
// the idle count starts again.
void AutoSaveUserAction(int32_t points);
