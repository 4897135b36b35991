#include "base/window.h"

#include <algorithm>
#include <climits>

#include "base/assert.h"
#include "base/backend.h"
#include "base/breath.h"

oPane* oDesktop = nullptr;
oWindow* oActiveWindow = nullptr;
uint8_t oDoubleClick = 0;

namespace {
int32_t nextBlinkTime = INT32_MIN + 1;

void noHelpDisplay() {}
oHelpOffHook helpOff = noHelpDisplay;

bool isEmpty(const oZone& z) { return z.right <= z.left || z.bottom <= z.top; }
}  // namespace

void oSetHelpOffHook(oHelpOffHook hook) { helpOff = hook ? hook : noHelpDisplay; }

void oInitWindows() {
  oDesktop = new oPane;
  oDesktop->parent = oDesktop;
  oDesktop->child = nullptr;
  oDesktop->next = nullptr;
  oDesktop->needsrepaint = 0;
  oDesktop->needsactivate = 0;
  oDesktop->internalwin = nullptr;
  oDesktop->internalport = nullptr;
  oDesktop->offset = {0, 0};
  oDesktop->sixteenPoints = oScreenSixteenPoints;
  oDesktop->onePoint = oScreenOnePoint;
  nextBlinkTime = INT32_MIN + 1;
  oTakeABreath();
}

void oFreeWindows() {
  delete oDesktop;
  oDesktop = nullptr;
  oActiveWindow = nullptr;
}

void oWindow::initWindow(const char* title, const oZone* winloc, int32_t wflags) {
  initialized = 0;
  flags = static_cast<uint8_t>(wflags);
  const oPoint origin = {0, 0};
  initPane(oDesktop, winloc, &origin);
  // The window's own port is its backing store, whose origin is its top left.
  offset = {0, 0};
  oGetBackend().openWindow(this, title, *winloc);
}

void oWindow::birth() {
  initialized = 1;
  invalidate(&portzone);
}

void oWindow::focus() { oGetBackend().focusWindow(this); }

void oWindow::getLocation(oZone* where) const { *where = subzone; }

void oWindow::setTitle(const char* title) { oGetBackend().setWindowTitle(this, title); }

void oWindow::getTitle(std::string* title) { *title = oGetBackend().windowTitle(this); }

void oWindow::invalidate(const oZone* zp) {
  const oZone zone = zp ? *zp : portzone;
  if (!isEmpty(zone)) oGetBackend().invalidateWindow(this, zone);
}

uint8_t oWindow::needsRepaint(const oZone* zp) {
  return oGetBackend().windowNeedsRepaint(this, zp ? *zp : portzone);
}

void oWindow::repaint() {
  oPane::repaint();
  oGetBackend().windowRepainted(this);
}

oWindow::~oWindow() {
  if (oActiveWindow == this) oActiveWindow = nullptr;
  oGetBackend().closeWindow(this);
}

uint8_t oWindow::close() {
  const uint8_t agreed = confirmClose();
  if (agreed) {
    deactivate();
    delete this;
  }
  return agreed;
}

uint8_t oWindow::keystroke(int c) { return mainpane ? mainpane->keystroke(c) : 0; }
uint8_t oWindow::asianKeystroke(UniChar c) { return mainpane ? mainpane->asianKeystroke(c) : 0; }

void oWindow::activate() {
  if (oActiveWindow == this) return;
  if (oActiveWindow) oActiveWindow->deactivate();
  oActiveWindow = this;
  activateAux();
  if (mainpane) mainpane->activate();
}

void oWindow::deactivate() {
  if (oActiveWindow != this) return;
  if (mainpane) mainpane->deactivate();
  deactivateAux();
  oActiveWindow = nullptr;
}

void oWindow::blink() {
  if (mainpane) mainpane->blink();
}

uint8_t oWindow::background() {
  for (oPane* c = child; c; c = c->next)
    if (c->background()) return 1;
  return 0;
}

void oWindow::idle() {
  const int32_t now = oGetTicks();
  if (now < nextBlinkTime) return;
  blink();
  nextBlinkTime = static_cast<int32_t>(static_cast<int64_t>(now) + oGetBackend().caretTicks());
}

void oScrollPane::drawPanorama(const oZone*) {}

void oScrollPane::drawZone(const oZone* pzone) {
  const oZone content = {0, 0, panorama.x, panorama.y, 0, 0};
  oZone inside = {};
  if (oSectZone(pzone, &content, &inside)) drawPanorama(&inside);
  if (inside.top > pzone->top) {
    const oZone above = {pzone->left, pzone->top, pzone->right, inside.top, 0, 0};
    eraseZone(&above);
  }
  if (inside.bottom < pzone->bottom) {
    const oZone below = {pzone->left, inside.bottom, pzone->right, pzone->bottom, 0, 0};
    eraseZone(&below);
  }
  if (inside.left > pzone->left) {
    const oZone leftStrip = {pzone->left, inside.top, inside.left, inside.bottom, 0, 0};
    eraseZone(&leftStrip);
  }
  if (inside.right < pzone->right) {
    const oZone rightStrip = {inside.right, inside.top, pzone->right, inside.bottom, 0, 0};
    eraseZone(&rightStrip);
  }
}

void oScrollPane::repaint() {
  oASSERT(panorama.x >= 0 && panorama.y >= 0);
  drawZone(&portzone);
}

void oScrollPane::invalidate(const oZone* zp) {
  oZone zone = subzone;
  if (zp) {
    zone = *zp;
    oOffsetZone(&zone, subzone.left - portzone.left, subzone.top - portzone.top);
  }
  parent->invalidate(&zone);
}

void oScrollPane::cursor(const oPoint* p, int* newcurs, int32_t* newhelp, oZone* goodfor) {
  helpOff();
  oPane::cursor(p, newcurs, newhelp, goodfor);
}

uint8_t oScrollPane::background() { return 0; }

namespace {
// Fits [*lo, *hi) into [freeLo, freeHi): moves it back to fit the far edge,
// then forward to fit the near edge, then cuts the far edge.
void fitSpan(int32_t* lo, int32_t* hi, int32_t freeLo, int32_t freeHi) {
  if (*hi > freeHi) {
    const int32_t d = *hi - freeHi;
    *lo -= d;
    *hi -= d;
  }
  if (*lo < freeLo) {
    const int32_t d = freeLo - *lo;
    *lo += d;
    *hi += d;
  }
  if (*hi > freeHi) *hi = freeHi;
}

// Holds the length hi - lo to [minimum, maximum] by moving hi.
void limitSpan(int32_t lo, int32_t* hi, int32_t minimum, int32_t maximum) {
  const int32_t length = *hi - lo;
  if (minimum > length) *hi += minimum - length;
  else if (length > maximum) *hi -= length - maximum;
}
}  // namespace

void oPlaceNewWindow(const oZone* screen, const oZone* pal, const oZone* in, oZone* out, const oZone* minmax) {
  oZone free = *screen;
  if (pal) {
    const bool horizontal = pal->right - pal->left > pal->bottom - pal->top;
    if (horizontal) {
      if (screen->top + screen->bottom > pal->top + pal->bottom) free.top = std::max(free.top, pal->bottom);
      else free.bottom = std::min(free.bottom, pal->top);
    } else {
      if (screen->left + screen->right > pal->left + pal->right) free.left = std::max(free.left, pal->right);
      else free.right = std::min(free.right, pal->left);
    }
  }
  oZone zone = in ? *in : *screen;
  fitSpan(&zone.top, &zone.bottom, free.top, free.bottom);
  fitSpan(&zone.left, &zone.right, free.left, free.right);
  limitSpan(zone.top, &zone.bottom, minmax->top, minmax->bottom);
  limitSpan(zone.left, &zone.right, minmax->left, minmax->right);
  *out = zone;
}
