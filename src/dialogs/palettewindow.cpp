// Choosing, showing and hiding the palette window: the active notebook's
// setting says which palette it shows; the window is made, remade with the
// other design or closed to follow it, with the menu marks and the
// notebook window's room.
#include <algorithm>
#include <string>

#include "base/backend.h"
#include "base/error.h"
#include "base/menus.h"
#include "base/window.h"
#include "dialogs/namepalette.h"
#include "dialogs/palette.h"
#include "dialogs/palettefaces.h"
#include "dialogs/palettegrid.h"
#include "notebook/commands.h"
#include "notebook/menustate.h"
#include "notebook/notebook.h"
#include "notebook/prefs.h"
#include "shell/startup.h"

namespace {
constexpr int32_t kPaletteMenu = 139;
constexpr int32_t kPaletteTitle = 634;
constexpr int32_t kVersionText = 628;

constexpr int32_t code(int32_t item) { return kPaletteMenu << 8 | item; }

void markMenu(int32_t palnum) {
  oCheckMenu(code(1), palnum == 1);
  oCheckMenu(code(2), palnum == 2);
}

std::string message(int32_t n) {
  const char* text = oGetString(n);
  return text ? text : "";
}

void takeDesign(paldes* design) {
  DisposePaletteDesign(ThePaletteDesign);
  InitPalette(design);
  ThePaletteDesign = CopyPalette(design, design->nrows, design->ncols);
}

// The top left of the screen's work area, below the menu-bar window.
oPoint workAreaTopLeft() {
  const oZone screen = mGetScreenRect();
  oPoint p = {screen.left, screen.top};
  if (mMenuBarWindow) p.y = std::max(p.y, oGetBackend().windowFrame(mMenuBarWindow).bottom);
  return p;
}

// The palette window's zone is where it was; a window never placed (its
// left -111) or hidden since (its top left 0, 0: no window's content lies
// there, below a title) starts at the top left of the work area.
void placeZone() {
  const bool unplaced = ThePaletteZone.left == -111 || (ThePaletteZone.left == 0 && ThePaletteZone.top == 0);
  if (unplaced) {
    const oPoint p = workAreaTopLeft();
    ThePaletteZone.left = p.x;
    ThePaletteZone.top = p.y;
  }
  ThePaletteZone.right = ThePaletteZone.left + ThePaletteDesign->ncols * ButtonXSpacing;
  ThePaletteZone.bottom = ThePaletteZone.top + ThePaletteDesign->nrows * ButtonYSpacing;
}
}  // namespace

void SetActivePalette(int32_t palnum) {
  if (!ThePrefs) return;
  if (palnum == ThePrefs->showPalette) palnum = 0;
  ThePrefs->showPalette = palnum;
  CurrentPalNum = palnum;
  PaletteHasChanged = 1;
  PrefsChanged();
  PaletteHasChanged = 0;
}

void DoShowHidePalette() {
  if (!PaletteHasChanged) return;
  if (ThePaletteWin) {
    // Closed without asking: the close box's question is the user's.
    delete ThePaletteWin;
    if (CurrentPalNum > 0) {
      if (ThePrefs) ThePrefs->showPalette = CurrentPalNum;
      RevealPalette();
      MakeRoomForPalette(&ThePaletteZone);
    } else {
      FillInBehindPalette(&ThePaletteZone);
      ThePaletteZone = {};
    }
    return;
  }
  CurrentPalNum = ThePrefs ? ThePrefs->showPalette : 0;
  RevealPalette();
  if (CurrentPalNum) MakeRoomForPalette(&ThePaletteZone);
}

void RevealPalette() {
  if (CurrentPalNum == 0) return;
  kInitFonts();
  ChooseCellSize(PaletteButtonMode);
  InvalidatePalette();
  CalcPaletteMetrics();
  MakeBuiltInDesigns();
  takeDesign(CurrentPalNum == 2 ? ThePaletteDesign2 : ThePaletteDesign1);
  markMenu(CurrentPalNum);
  RenewPopupDesigns();
  placeZone();
  const std::string title = message(kPaletteTitle) + " " + message(kVersionText);
  auto* pane = new PalettePane;
  ThePalettePane = pane;
  pane->initNormalPane(title.c_str(), &ThePaletteZone, kPaletteWindow);
  ThePaletteWin = static_cast<oWindow*>(pane->parent);
  pane->birth();
  LayoutNamesInPalette();
}

uint8_t PalettePane::confirmClose() {
  if (ThePrefs && ThePrefs->showPalette != 0) {
    ThePrefs->showPalette = 0;
    ChangeNotebook();
  }
  if (ThePrefs) oCheckMenu(code(1), false);
  parent->getLocation(&ThePaletteZone);
  return 1;
}

PalettePane::~PalettePane() {
  ThePaletteWin = nullptr;
  ThePalettePane = nullptr;
  PaletteHasChanged = 1;
  markMenu(0);
}
