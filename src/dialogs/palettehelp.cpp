// The palette's help box and its answer to the cursor query: while Command
// is held over the palette, or a popup is open, a yellow box beside the
// pointer (or the popup) describes the button under it.
#include <cstdlib>

#include "base/breath.h"
#include "base/color.h"
#include "base/error.h"
#include "base/fonttable.h"
#include "dialogs/palette.h"
#include "dialogs/palettefaces.h"
#include "dialogs/palettegrid.h"

namespace {
// cursor() sets ct to this value to ask for a box, and drawHelpBox bumps it to 41. Either value is
// above zero, which later tells cursor() that a box may need erasing.
constexpr int32_t kHelpWanted = 40;
constexpr int32_t kStillThere = 6;
constexpr int32_t kBoxWidth = 200;
constexpr int32_t kBoxHeight = 50;
constexpr int32_t kNarrowest = 99;

uint8_t PopupHelpDrawn = 0;
int32_t ct = 0;
// Far outside the pane, so the first query with Command held counts as a move and anchors the box
// at the real pointer.
oPoint lp = {-1000, -1000};
uint8_t palRedraw = 0;

void repaintNow(oPane* pane) {
  pane->invalidate(nullptr);
  pane->repaint();
}

int32_t width(const oZone& z) { return z.right - z.left; }

void moveUpInto(oZone* box, const oZone& bounds) {
  if (box->bottom > bounds.bottom) oOffsetZone(box, 0, bounds.bottom - box->bottom);
}

void moveDownInto(oZone* box, const oZone& bounds) {
  if (box->top < bounds.top) oOffsetZone(box, 0, bounds.top - box->top);
}

void setSides(oZone* box, int32_t left, int32_t right) {
  box->left = left;
  box->right = right;
}

// Right of the anchor, or left of it where the right has no room.
oZone boxBesidePointer(const oZone& bounds) {
  oZone box = {lp.x + 24, lp.y, lp.x + 24 + kBoxWidth, lp.y + kBoxHeight, 0, 0};
  moveUpInto(&box, bounds);
  if (box.right > bounds.right) setSides(&box, lp.x - 24 - kBoxWidth, lp.x - 24);
  // Runs after moveUpInto so that the top edge wins when the pane is shorter than the box: with 30
  // pixels of height the box first goes to top -20, then back to 0.
  moveDownInto(&box, bounds);
  if (box.left < bounds.left) setSides(&box, lp.x + 24, lp.x + 24 + kBoxWidth);
  return box;
}

// Left of the popup, or right of it where the left has too little room.
oZone boxBesidePopup(const oZone& bounds) {
  const oZone& pop = popupbounds;
  oZone box = {pop.left - 205, pop.top, pop.left - 5, pop.top + kBoxHeight, 0, 0};
  moveUpInto(&box, bounds);
  if (box.right > bounds.right) {
    setSides(&box, pop.left - 205, pop.left - 5);
    if (box.left < bounds.left) box.left = bounds.left;
    if (width(box) <= kNarrowest) setSides(&box, pop.right + 5, pop.right + 105);
  }
  moveDownInto(&box, bounds);
  // With a popup at 120 to 180 in a pane 260 wide, the left box would start at -85, so the right
  // side is tried: 185 to 385, cut to 260. That leaves 75 pixels, too narrow, and the box ends up
  // 100 wide at 15 to 115.
  if (box.left < bounds.left) {
    setSides(&box, pop.right + 5, pop.right + 205);
    if (box.right > bounds.right) box.right = bounds.right;
    if (width(box) <= kNarrowest) setSides(&box, pop.left - 105, pop.left - 5);
  }
  return box;
}

void drawHelpBox(oGraphPort* pane, int32_t message) {
  const char* text = oGetString(message);
  if (!text) return;
  // In the pane's own coordinates, from 0, 0. The size is current because cursor() refreshes
  // ThePaletteZone before it draws.
  const oZone bounds = {0, 0, width(ThePaletteZone), ThePaletteZone.bottom - ThePaletteZone.top - 5, 0, 0};
  const oZone box = clickdesign ? boxBesidePopup(bounds) : boxBesidePointer(bounds);
  oZone grown = box;
  oInsetZone(&grown, -1, -1);
  pane->paintZone(&grown, &oYellow);
  oZone inside = box;
  oInsetZone(&inside, 1, 1);
  oDrawWordWrapDeluxe(pane, text, MouseOverPaletteFont, &inside, &oBlack, 1);
  pane->frameZone(&grown, 1, &oBlack, oSolid, 0);
  PopupHelpDrawn = 1;
  ++ct;
}
}  // namespace

void PalettePane::cursor(const oPoint* p, int* newcurs, int32_t* newhelp, oZone* goodfor) {
  parent->getLocation(&ThePaletteZone);
  mQualifyModifiers();
  const oPoint pt = *p;
  if (mCommandModifier) {
    ct = kHelpWanted;
    // Small movements keep the old anchor, so the box stays put: from (50, 50), a pointer at (56,
    // 44) is still there, one at (57, 50) is not. The repaint erases the old box before the new
    // one is drawn.
    if (!(std::abs(lp.x - pt.x) <= kStillThere && std::abs(lp.y - pt.y) <= kStillThere)) {
      lp = pt;
      repaintNow(this);
    }
    palRedraw = 1;
  } else {
    if (palRedraw) {
      repaintNow(this);
      palRedraw = 0;
    }
    // Covers a box shown for a popup without Command: that sets ct but not palRedraw.
    if (!clickdesign && ct > 0) invalidate(nullptr);
    ct = 0;
    PopupHelpDrawn = 0;
  }
  *newcurs = 0;
  paldes* design = clickdesign ? clickdesign : ThePaletteDesign;
  // Must follow the branch above, which zeroes ct when Command is up.
  if (clickdesign) ct = kHelpWanted;
  oZone zone;
  unsigned char setzone;
  int32_t row, col, cmd = 0;
  const int32_t hit = QualifyLocation(&pt, design, &zone, &setzone, &row, &col, &cmd);
  if (ct == kHelpWanted) {
    IsHelpOn = 1;
    const int32_t message = setzone ? PaletteHelpMessage(CurrentPalNum, cmd) : 0;
    if (message) drawHelpBox(this, message);
  }
  if (hit == 1) {
    *goodfor = zone;
    *newhelp = PaletteHelpNumber(CurrentPalNum, cmd);
  } else if (setzone) {
    *goodfor = zone;
    *newhelp = 0;
  } else {
    *goodfor = {pt.x - 2, pt.y - 2, pt.x + 2, pt.y + 2, 0, 0};
    *newhelp = 0;
  }
}
