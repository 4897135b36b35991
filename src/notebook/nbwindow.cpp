#include "notebook/nbwindow.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "base/error.h"
#include "base/fonttable.h"
#include "base/menus.h"
#include "base/specialfolders.h"
#include "base/window.h"
#include "base/zone.h"
#include "dialogs/palette.h"
#include "expr/compile.h"
#include "expr/conclusion.h"
#include "expr/numbers.h"
#include "expr/predef.h"
#include "expr/selection.h"
#include "expr/theory.h"
#include "expr/variables.h"
#include "layout/engine.h"
#include "layout/updateprefs.h"
#include "notebook/comment.h"
#include "notebook/menustate.h"
#include "notebook/nbfiles.h"
#include "notebook/notebook.h"
#include "notebook/views.h"

NotebookView* NBViewList = nullptr;
NotebookView* ActiveNBView = nullptr;
uint8_t InhibitNBDrawing = 0;
uint8_t oInSpankBaby = 0;

namespace {
// A notebook window has a title bar, a close box and a grow box.
constexpr int32_t kNotebookWindowStyle = 7;
constexpr int32_t kUntitledPattern = 602;
constexpr int32_t kLockedText = 599;
constexpr int32_t kFirstCommentText = 600;
constexpr char kChangedMark[] = "*";

int32_t untitledCounter = 1;

void unlinkView(NotebookView* view) {
  for (NotebookView** link = &NBViewList; *link; link = &(*link)->nextView) {
    if (*link == view) {
      *link = view->nextView;
      return;
    }
  }
}

// The pattern with its number conversion (%d or %ld) replaced by n and
// "%%" by "%"; any other text, other conversions included, stays as
// written, so a pattern never reads arguments it was not given.
std::string formatUntitled(const char* pattern, int32_t n) {
  std::string out;
  bool numbered = false;
  for (const char* p = pattern; *p; ++p) {
    if (p[0] == '%' && p[1] == '%') {
      out += '%';
      ++p;
    } else if (!numbered && std::strncmp(p, "%d", 2) == 0) {
      out += std::to_string(n);
      numbered = true;
      ++p;
    } else if (!numbered && std::strncmp(p, "%ld", 3) == 0) {
      out += std::to_string(n);
      numbered = true;
      p += 2;
    } else {
      out += *p;
    }
  }
  return out;
}

}  // namespace

ActiveForAWhile::ActiveForAWhile(Notebook* notebook) : before(ActiveNotebook) { SetActiveNotebook(notebook); }

ActiveForAWhile::~ActiveForAWhile() {
  if (before) SetActiveNotebook(before);
  else ResetActiveNotebook();
}

FileView::FileView(Notebook* nb, const char* name, const oZone* bounds) {
  nb->marry(this);
  notebook = nb;
  initFileView(name, bounds);
}

void FileView::initFileView(const char* name, const oZone* bounds) {
  initScrollPane(name, bounds, kNotebookWindowStyle);
  pageMarkersShown = 0;
  nextView = NBViewList;
  NBViewList = this;
  oNewMenuItemUnicode(kWindowMenu, 0, name, WindowMenuItemHandler, this);
}

FileView::~FileView() {
  oDeleteMenuItem(kWindowMenu, this);
  if (ActiveNBView == this) ActiveNBView = nullptr;
  notebook->divorce(this);
  unlinkView(this);
}

uint8_t FileView::keystroke(int c) {
  AutoSaveUserAction(0);
  if (!scrollKey(c)) notebook->keystroke(c);
  return 1;
}

uint8_t FileView::asianKeystroke(UniChar c) {
  notebook->asianKeystroke(c);
  return 1;
}

void FileView::cursor(const oPoint* p, int* newcurs, int32_t* newhelp, oZone* goodfor) {
  SetSizePort(this);
  *goodfor = portzone;
  oPoint at = *p;
  notebook->cursor(&at, newcurs, newhelp, goodfor, std::max(panorama.x, portzone.right),
                   std::max(panorama.y, portzone.bottom));
}

void FileView::click(const oPoint* dp) {
  AutoSaveUserAction(0);
  if (notebook != ActiveNotebook) notebook->activate(this);
  ActiveNBView = this;
  oPoint at = *dp;
  notebook->click(&at);
}

void FileView::rclick(const oPoint* dp) {
  AutoSaveUserAction(0);
  oPoint at = *dp;
  notebook->rclick(&at);
}

void FileView::resize(const oPoint* change) {
  oScrollPane::resize(change);
  ResizeToScrollPort(this, notebook, nullptr, kSelWhole, nullptr);
  AutoSaveUserAction(0);
}

void FileView::activate() {
  ActiveNBView = this;
  notebook->activate(this);
  NBMenuEnable(1, WindowMenuItemHandler, this);
  LayoutNamesInPalette();
  AutoSaveUserAction(0);
}

void FileView::deactivate() {
  AutoSaveUserAction(0);
  NBMenuEnable(0, WindowMenuItemHandler, this);
  ActiveNBView = nullptr;
  notebook->deactivate(this);
}

void FileView::blink() { notebook->blink(); }

uint8_t FileView::background() { return notebook->background(); }

void FileView::drawPanorama(const oZone* pzone) {
  if (InhibitNBDrawing) return;
  oZone zone = *pzone;
  notebook->paint(&zone, this);
  DrawPageMarkers(this, pzone);
}

void FileView::drawOver(const oZone* pzone) {
  if (!InhibitNBDrawing) DrawPageMarkers(this, pzone);
}

void FileView::repaintFrameGhost(unsigned char apply) { HilitePageMarkers(this, apply != 0); }

// A notebook laid out afresh since the last paint (and one waiting to be)
// gets its panorama first, as a scroll would, page markers shown.
void FileView::repaint() {
  if (notebook) {
    if (!(*notebook->theory)->sized) ResizeToPort(this, notebook);
    FitPanorama(this, notebook);
  }
  HilitePageMarkers(this, false);
  PreparePageMarkers(this);
  oScrollPane::repaint();
  HilitePageMarkers(this, true);
}

void WindowMenuItemHandler(void* view) { static_cast<FileView*>(view)->focus(); }

void ShowNotebookTitle(FileView* view) {
  if (!view->parent) return;
  const Notebook* notebook = view->notebook;
  std::string title = notebook->changed ? kChangedMark : "";
  title += oGetFriendlyFilename(view->filename);
  const char* locked = oGetString(kLockedText);
  if (notebook->encryptLock && locked && *locked) title += std::string(" (") + locked + ")";
  static_cast<oWindow*>(view->parent)->setTitle(title.c_str());
}

void ShowNotebookTitles(Notebook* notebook) {
  for (int32_t i = 0; i < notebook->nviews; ++i)
    if (auto* view = dynamic_cast<FileView*>(notebook->views[i])) ShowNotebookTitle(view);
}

const oFilename* NewUntitledName() {
  static oFilename name;
  oGetDesktopFilename(&name);
  const char* pattern = oGetString(kUntitledPattern);
  name.set_name(formatUntitled(pattern ? pattern : "", untitledCounter));
  ++untitledCounter;
  return &name;
}

namespace {
// How far each new notebook window opens down and right of the one before,
// and the least of it that is left on the screen before it starts again
// at the screen's top left.
constexpr int32_t kCascadeStep = 24;
constexpr int32_t kCascadeLeast = 200;
// The frame around a window's content, beside and below it.
constexpr int32_t kFrameRoom = 3;

// Where a window with no place of its own opens while another notebook is
// open: the content of the notebook opened last, moved down and right and
// cut at the screen's edges, or that size at the screen's top left when
// too little would be left; false with no notebook open.
bool cascadedZone(oZone* zone) {
  if (!NBViewList || !NBViewList->parent) return false;
  const oZone last = static_cast<oWindow*>(NBViewList->parent)->subzone;
  const oZone screen = mGetScreenRect();
  oZone next = last;
  oOffsetZone(&next, kCascadeStep, kCascadeStep);
  next.right = std::min(next.right, screen.right - kFrameRoom);
  next.bottom = std::min(next.bottom, screen.bottom - kFrameRoom);
  if (next.right - next.left < kCascadeLeast || next.bottom - next.top < kCascadeLeast) {
    next = last;
    oOffsetZone(&next, screen.left - last.left, screen.top - last.top);
  }
  *zone = next;
  return true;
}
}  // namespace

FileView* NewNotebookWindow(const oFilename* filename, const oZone* newZone, bool untit) {
  const oFilename name = untit ? *NewUntitledName() : *filename;
  oZone cascaded;
  if (!newZone && cascadedZone(&cascaded)) newZone = &cascaded;
  auto* notebook = new Notebook;
  auto* view = new FileView(notebook, oGetFriendlyFilename(name).c_str(), newZone);
  view->filename = name;
  if (filename) view->originalName = *filename;
  view->untitled = untit;
  view->totallyMadeUp = 0;
  view->scratchpad = 0;
  view->lockfile = nullptr;
  return view;
}

namespace {
// The declarations and predefined definitions every new notebook starts
// with.
void declareTheUsualNames(Obj** theory) {
  for (const char* name : {"x", "y", "z", "a"}) Declare(name, 2, theory);
  for (const char* name : {"c", "n"}) Declare(name, 1, theory);
  Declare("k", 2, theory);
  for (int32_t id : {1, 256, 257, 32, 16}) GeneratePreDef(theory, id);
}

Obj** appendEmptyAssumption(Obj** theory) {
  Obj** slot = NewUnk();
  AppendProp(NewAssum(slot), theory);
  return slot;
}
}  // namespace

// The first prop is a collapsed comment, under which the declarations go,
// hidden.
void DefaultProps(Notebook* notebook) {
  const char* text = oGetString(kFirstCommentText);
  Obj** comment = NewComment(text ? text : "", notebook->prefs.comWidth, 'c');
  (*comment)->collapsed = 1;
  InsertObj(notebook->theory, FirstProp(notebook->theory), comment);
  declareTheUsualNames(notebook->theory);
  Obj** slot = appendEmptyAssumption(notebook->theory);
  ZeroTheSel();
  Select(slot, kSelWhole);
}

void DefaultTVProps(Notebook* notebook, int which) {
  declareTheUsualNames(notebook->theory);
  if (which == kInputNotebook) appendEmptyAssumption(notebook->theory);
}

void DoNewNotebook() {
  if (OpenNewNotebookTemplate()) return;
  FileView* view = NewNotebookWindow(nullptr, nullptr, true);
  view->totallyMadeUp = 1;
  oUseQorbel = 0;
  Notebook* notebook = view->notebook;
  {
    ActiveForAWhile active(notebook);
    DefaultProps(notebook);
    SetNotebookChanged(notebook, 0);
    ResizeToScrollPort(view, notebook, nullptr, kSelWhole, nullptr);
    Compile(notebook->theory);
    notebook->prefs.useQorbelFont = 0;
    ActualizePrefs();
  }
  view->birth();
}

void OpenDefaultFiles() { DoNewNotebook(); }

void AutoSaveUserAction(int32_t points) {
  if (!ActiveNotebook) return;
  ActiveNotebook->autoSavePoints += points;
  ActiveNotebook->timesince = 0;
}
