/*
 * Shows the palette on its pane and turns presses on it into commands. Repainting goes through a
 * cached image of the whole working design, or straight onto the pane when no image can be had. A
 * click is resolved by QualifyClick into the shared clickzone and clickcmd, then tracked by one
 * pair of callbacks for a plain button and another for a popup. While clickdesign is set, points
 * are read relative to popupbounds, so it must be null again once a popup closes.
 */
#include "dialogs/palette.h"

#include "base/error.h"
#include "base/errordialog.h"
#include "base/overlay.h"
#include "base/pixmap.h"
#include "base/window.h"
#include "dialogs/namepalette.h"
#include "dialogs/palettefaces.h"
#include "dialogs/palettegrid.h"
#include "eqedit/fontcommands.h"
#include "layout/usercommand.h"

uint8_t IsHelpOn = 0;
oPane* ThePalettePane = nullptr;
oWindow* ThePaletteWin = nullptr;
int32_t CurrentPalNum = 0;
oZone ThePaletteZone = {-111, -111, -111, -111, 0, 0};
oPixMap* ThePaletteCache = nullptr;
oZone ThePaletteCacheZone = {};

namespace {
PalettePane* clickpane = nullptr;
uint8_t invertthere = 0;
// The overlay the open popup is drawn on, so that it shows whole where it
// reaches past the palette window; null while no popup is open.
oPaneOverlay* popupOverlay = nullptr;

void dropCache() {
  delete ThePaletteCache;
  ThePaletteCache = nullptr;
}

// Erases what of the pane lies below or right of the image.
void eraseOutsideCache(oGraphPort* pane) {
  if (pane->portzone.bottom > ThePaletteCacheZone.bottom) {
    const oZone below = {pane->portzone.left, ThePaletteCacheZone.bottom, pane->portzone.right,
                         pane->portzone.bottom, 0, 0};
    pane->eraseZone(&below);
  }
  if (pane->portzone.right > ThePaletteCacheZone.right) {
    const oZone right = {ThePaletteCacheZone.right, pane->portzone.top, pane->portzone.right,
                         pane->portzone.bottom, 0, 0};
    pane->eraseZone(&right);
  }
}

void drawStraight(PalettePane* pane) {
  DrawPalette(pane, ThePaletteDesign, &pane->portzone);
  eraseOutsideCache(pane);
}

// Inverts only when the pointer has crossed the zone's edge since the last step; a second
// inversion undoes the first, so invertthere must stay in step with the screen.
void bdrag(oPoint* pt) {
  if (oPtInZone(&clickzone, pt) != (invertthere != 0)) {
    clickpane->invertZone(&clickzone, nullptr);
    invertthere = !invertthere;
  }
}

// The release counts where it happens, whether or not a drag step saw
// the pointer there.
void brelease(oPoint* pt) {
  bdrag(pt);
  if (!invertthere) return;
  clickpane->invertZone(&clickzone, nullptr);
  invertthere = 0;
  tUserCommand(clickcmd, 0);
}

// The popup of clickcmd, placed with its root cell on the clicked button.
void PlaceAPopup() {
  clickdesign = PalettePopups[clickcmd & 0xFF];
  // The clicked zone was inset by border plus bevel, which are equal, so taking off twice the
  // bevel returns to the block's corner. With 24 by 8 cells and bevel 1, a button at row 3, column
  // 2 has its clickzone at top 26, left 50; a root at row 3, column 1 puts the popup at top 26 -
  // 24 - 2 = 0 and left 50 - 24 - 2 = 24.
  popupbounds.top = clickzone.top - clickdesign->rootrow * ButtonYSpacing - 2 * ButtonBeveling;
  popupbounds.left = clickzone.left - clickdesign->rootcol * ButtonXSpacing - 2 * ButtonBeveling;
  popupbounds.bottom = popupbounds.top + clickdesign->nrows * ButtonYSpacing;
  popupbounds.right = popupbounds.left + clickdesign->ncols * ButtonXSpacing;
}

// The frame around the placed popup.
oZone PopupFrame() {
  const int32_t b = 2 * ButtonBeveling;
  oZone frame = popupbounds;
  oInsetZone(&frame, -b, -b);
  return frame;
}

// What the popup covers when drawn: its frame and the shadow below and
// right of it.
oZone PopupShownZone() {
  oZone shown = PopupFrame();
  shown.right += 4 * ButtonBeveling;
  shown.bottom += 4 * ButtonBeveling;
  return shown;
}

// The placed popup, framed and shadowed; the button shows pressed.
void DrawAPopup() {
  DrawPalette(clickpane, clickdesign, &popupbounds);
  const int32_t b = 2 * ButtonBeveling;
  const oZone frame = PopupFrame();
  clickpane->frameZone(&frame, b, &oBlack, oSolid, 0);
  // The line is 2 * b wide, the same 4 * ButtonBeveling by which PopupShownZone extends the frame;
  // the two must change together, or the overlay would not match the shadow.
  clickpane->startDeluxeLine(2 * b, DarkBevel, oSolid, 0);
  clickpane->moveTo(frame.left + 2 * b, frame.bottom);
  clickpane->lineTo(frame.right, frame.bottom);
  clickpane->lineTo(frame.right, frame.top + 2 * b);
  clickpane->endLine();
  oInsetZone(&clickzone, clickpane->onePoint, clickpane->onePoint);
  clickpane->invertZone(&clickzone, nullptr);
}

// QualifyClick overwrites clickzone, so the old zone is kept to undo its inversion. Left and top
// are compared as well as the result, because two neighbouring buttons both answer 1.
void pdrag(oPoint* pt) {
  const oZone was = clickzone;
  const int32_t result = QualifyClick(pt, clickdesign);
  if (result == invertthere && was.left == clickzone.left && was.top == clickzone.top) return;
  if (invertthere) clickpane->invertZone(&was, nullptr);
  if (result == 1) clickpane->invertZone(&clickzone, nullptr);
  invertthere = static_cast<uint8_t>(result);
}

// The overlay ends before the command runs, and clickdesign is cleared only after QualifyClick,
// which needs it to read the point relative to the popup. The root cell answers 0, so releasing on
// the button that opened the popup sends no command.
void prelease(oPoint* pt) {
  popupOverlay->end();
  clickpane->invalidate(nullptr);
  if (QualifyClick(pt, clickdesign) == 1) {
    const int32_t cmd = clickcmd;
    if (const int16_t code = oPROTECT(tUserCommand(cmd, 0))) oErrorDialog(code);
  }
  clickdesign = nullptr;
}
}  // namespace

void DrawOneButton(oGraphPort* port, paldes* palette, int32_t row, int32_t col, const oZone* pzone) {
  const PaletteButton* button = CellOf(palette, row, col);
  if (button->command && button->command >= 0 && button->icon >= 0) DrawButtonImage(port, button, pzone);
  else port->eraseZone(pzone);
}

void DrawPalette(oGraphPort* port, paldes* palette, const oZone* location) {
  SetPaletteColors(port, 0);
  PalDrawingScope scope(port);
  port->clipToZone(nullptr);
  port->eraseZone(location);
  for (int32_t row = 0; row < palette->nrows; ++row) {
    for (int32_t col = 0; col < palette->ncols; ++col) {
      oZone zone;
      unsigned char next;
      PaletteSensitiveZone(palette, row, col, &zone, &next);
      if (next) continue;
      oOffsetZone(&zone, location->left, location->top);
      DrawOneButton(port, palette, row, col, &zone);
    }
  }
}

void PalettePane::repaint() {
  // One bevel is added beyond the grid: 30 rows by 4 columns of 24 by 8 cells make an image 97
  // wide and 241 high.
  ThePaletteCacheZone.right = ThePaletteDesign->ncols * ButtonXSpacing + ButtonBeveling;
  if (!ThePaletteCache) {
    ThePaletteCacheZone.left = ThePaletteCacheZone.top = 0;
    ThePaletteCacheZone.bottom = ThePaletteDesign->nrows * ButtonYSpacing + ButtonBeveling;
    ThePaletteCache = oTryPixMap(&ThePaletteCacheZone);
    if (ThePaletteCache) DrawPalette(ThePaletteCache, ThePaletteDesign, &ThePaletteCache->portzone);
    SetPaletteColors(this, 0);
  }
  if (!ThePaletteCache) return drawStraight(this);
  // The image may have been purged since the last repaint; reallocated memory no longer holds the
  // picture, so the design is drawn into it again.
  if (ThePaletteCache->isPurged()) {
    if (!ThePaletteCache->realloc()) return drawStraight(this);
    DrawPalette(ThePaletteCache, ThePaletteDesign, &ThePaletteCache->portzone);
  }
  restorePix(0, 0, ThePaletteCache);
  // The image may date from earlier modes, so the mode switches are redrawn over it on the pane.
  DrawToggleModeButtons();
  eraseOutsideCache(this);
  ThePaletteCache->purgeable();
}

void PalettePane::click(const oPoint* pnt) {
  if (QualifyClick(pnt, ThePaletteDesign) != 1 || !oActiveWindow) return;
  clickpane = this;
  if ((clickcmd & 0xFF00) != 0x6800) {
    invertZone(&clickzone, nullptr);
    invertthere = 1;
    track(bdrag, brelease, nullptr, 0);
    return;
  }
  if (!PalettePopups[clickcmd & 0xFF]) return;
  SetFSSTypeStyle();
  PlaceAPopup();
  // Locals are destroyed in reverse order, so closing clears popupOverlay before the overlay it
  // points to is gone.
  oPaneOverlay overlay(this, PopupShownZone());
  // However the popup closes, its overlay goes and no popup is open.
  struct Closing {
    ~Closing() {
      popupOverlay = nullptr;
      clickdesign = nullptr;
    }
  } closing;
  popupOverlay = &overlay;
  DrawAPopup();
  invertthere = 0;
  track(pdrag, prelease, nullptr, 0);
}

void PalettePane::rclick(const oPoint* pnt) { click(pnt); }

void InvalidatePalette() {
  // Without dropping the image, the next repaint would copy the old picture back instead of
  // drawing the design anew.
  dropCache();
  if (ThePalettePane) ThePalettePane->invalidate(nullptr);
}

void DrawToggleModeButtons() {
  if (!ThePalettePane || !ThePaletteDesign) return;
  SetTMSettings();
  SetPaletteColors(ThePalettePane, 0);
  for (int32_t row = 0; row < ThePaletteDesign->nrows; ++row) {
    for (int32_t col = 0; col < ThePaletteDesign->ncols; ++col) {
      // Only a mode switch, or a popup that may show one, can have the face.
      const int32_t command = CellOf(ThePaletteDesign, row, col)->command;
      if ((command & 0xFF00) != 0x6200 && (command & 0xFF00) != 0x6800) continue;
      const int32_t face = GetFacialLook(command);
      if ((face & 0xFF00) != 0x6200) continue;
      oZone zone;
      unsigned char next;
      PaletteSensitiveZone(ThePaletteDesign, row, col, &zone, &next);
      if (!next) DrawTMImage(ThePalettePane, face, &zone);
    }
  }
}
