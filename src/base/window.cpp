/*
 * Creates, activates, stacks, zooms and closes windows, keeping the pane tree in step with the
 * platform windows of the back end. A window is made by initWindow, paints after birth, and takes
 * keys and blinking through its main pane. oActiveWindow names the window that holds the
 * activation, while mNextActiveWindow queues one for later. Placement runs from a wanted content
 * zone through a frame with title room to a fitted zone. Changes made by the window system come
 * back through mFollowWindowFrame, which updates the zone, the standard state and the panes in
 * that order.
 */
#include "base/window.h"

#include <algorithm>
#include <climits>

#include "base/assert.h"
#include "base/backend.h"
#include "base/breath.h"
#include "base/nativeport.h"

oPane* oDesktop = nullptr;
oWindow* oActiveWindow = nullptr;
oWindow* mNextActiveWindow = nullptr;
uint8_t oDoubleClick = 0;

namespace {
// Lies before practically any tick count, so the first idle blinks without waiting.
int32_t nextBlinkTime = INT32_MIN + 1;
// The size limits of a placed frame: at least 50 by 30, at most 1024 by
// 1024 pixels.
constexpr oZone kFrameLimits = {50, 30, 1024, 1024, 0, 0};
// The room above a window's content for its title.
constexpr int32_t kTitleRoom = 24;
constexpr int32_t kPaletteTitleRoom = 12;
// The grow box's side in a document window and in a palette.
constexpr int32_t kGrowBoxSide = 15;
constexpr int32_t kPaletteGrowBoxSide = 5;

bool isPalette(const oWindow* w) { return (w->flags & kPaletteWindow) != 0; }

void noHelpDisplay() {}
// Both hooks start at a function that does nothing, and their setters put it in place of null, so
// callers need no test.
oHelpOffHook helpOff = noHelpDisplay;
void noRoomToMake(oZone*, int32_t) {}
oZoomedHook zoomed = noRoomToMake;

bool isEmpty(const oZone& z) { return z.right <= z.left || z.bottom <= z.top; }
}  // namespace

void oSetHelpOffHook(oHelpOffHook hook) { helpOff = hook ? hook : noHelpDisplay; }
void oSetZoomedHook(oZoomedHook hook) { zoomed = hook ? hook : noRoomToMake; }

void oInitWindows() {
  oDesktop = new oPane;
  // The desktop is its own parent, so following parent links upward from it never reaches null.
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
  // The back end reads the kind when it makes the platform window.
  flags = static_cast<uint8_t>(wflags);
  mainpane = nullptr;
  oZone rect = {};
  mRectifyScreenRect(winloc, &rect, (wflags & kPaletteWindow) != 0);
  const oPoint origin = {0, 0};
  initPane(oDesktop, &rect, &origin);
  // The window's own port is its backing store, whose origin is its top left.
  offset = {0, 0};
  oBackend& backend = oGetBackend();
  backend.openWindow(this, title, rect);
  if (wflags & kGrowBoxWindow) {
    // With portzone ending at (300, 200), a document's box runs from (285, 185) to that corner, a
    // palette's from (295, 195).
    const int32_t side = isPalette(this) ? kPaletteGrowBoxSide : kGrowBoxSide;
    const oZone corner = {portzone.right - side, portzone.bottom - side, portzone.right, portzone.bottom, 0, 0};
    mNewGrowBox(this, &corner);
  }
  backend.showPlatformWindow(backend.platformWindowOf(this));
  // A palette floats above everything at once and never takes the
  // activation: keys go on to the document.
  if (isPalette(this)) {
    backend.bringToFront(backend.platformWindowOf(this));
    return;
  }
  mFrontmostWindow = this;
  mNextActiveWindow = this;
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

// Before birth nothing is painted, but nothing waits any more either.
void oWindow::repaint() {
  if (initialized) oPane::repaint();
  oGetBackend().windowRepainted(this);
}

oWindow::~oWindow() {
  // Cleared first so that a later activate does not call deactivate on a deleted window.
  if (oActiveWindow == this) oActiveWindow = nullptr;
  oBackend& backend = oGetBackend();
  backend.closeWindow(this);
  mResetThePort();
  if (mNextActiveWindow == this) mNextActiveWindow = nullptr;
  // The stack is searched from the front, passing over palettes and windows without an owner; a
  // window already queued is kept.
  if (mWeAreInFront && !mNextActiveWindow) {
    for (oPlatformWindow* w : backend.stackedWindows()) {
      oWindow* ow = backend.windowOwner(w);
      if (ow && !isPalette(ow)) {
        mNextActiveWindow = ow;
        break;
      }
    }
  }
  // A palette going leaves the document in front as it was.
  if (!isPalette(this) || mFrontmostWindow == this) mFrontmostWindow = nullptr;
}

// A nonzero answer means the object is gone, so the caller must not touch it again. The window
// must have been made with new. It is deactivated while its panes still exist.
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
  // The old window must go first: its deactivate acts only while oActiveWindow still names it, and
  // ends by setting that to null.
  if (oActiveWindow) oActiveWindow->deactivate();
  oActiveWindow = this;
  activateAux();
  if (mainpane) mainpane->activate();
}

void oWindow::deactivate() {
  if (oActiveWindow != this) return;
  // The reverse order of activate: the main pane first, then all panes, and the global last.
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
  // Counted from now rather than from the missed due time, so a late pass causes one blink and not
  // a burst. The sum is formed in 64 bits to avoid signed overflow.
  nextBlinkTime = static_cast<int32_t>(static_cast<int64_t>(now) + oGetBackend().caretTicks());
}

void oWindow::restartBlinking() {
  nextBlinkTime = static_cast<int32_t>(static_cast<int64_t>(oGetTicks()) + oGetBackend().caretTicks());
}

void oScrollPane::cursor(const oPoint* p, int* newcurs, int32_t* newhelp, oZone* goodfor) {
  helpOff();
  oPane::cursor(p, newcurs, newhelp, goodfor);
}

namespace {
// Fits [*lo, *hi) into [freeLo, freeHi): moves it back to fit the far edge,
// then forward to fit the near edge, then cuts the far edge.
void fitSpan(int32_t* lo, int32_t* hi, int32_t freeLo, int32_t freeHi) {
  // Fitting [200, 1500) into [0, 1000) moves it back to [-300, 1000), forward to [0, 1300), then
  // cuts it to [0, 1000). A span that fits keeps its length: [900, 1100) becomes [800, 1000).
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
    // A palette wider than tall takes a strip off the top or bottom, any other off the left or
    // right. Comparing edge sums compares middles without dividing: on a screen from 0 to 1000, a
    // palette from 20 to 60 gives 1000 > 80, so it lies in the upper half and the free area starts
    // at 60.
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
  // The limits come after the fit and move only the far edge, so a minimum larger than the free
  // area makes the zone reach beyond it.
  limitSpan(zone.top, &zone.bottom, minmax->top, minmax->bottom);
  limitSpan(zone.left, &zone.right, minmax->left, minmax->right);
  *out = zone;
}

namespace {
oPoint middleOf(const oZone& z) { return {z.left + (z.right - z.left) / 2, z.top + (z.bottom - z.top) / 2}; }
}  // namespace

oZone mGetScreenRect() {
  if (oActiveWindow) return oGetBackend().screenZoneAt(middleOf(oActiveWindow->subzone));
  return oGetBackend().screenZone();
}

// A document content of (100, 100, 500, 400) becomes the frame (98, 76, 503, 403), and the same
// margins come off after placing. With null on a screen of 1920 by 1080 from (0, 0), the frame is
// held to 1024 by 1024 and the content is (2, 24, 1021, 1021).
void mRectifyScreenRect(const oZone* in, oZone* result, bool forpalette) {
  const int32_t topframe = forpalette ? kPaletteTitleRoom : kTitleRoom;
  const oZone screen = in ? oGetBackend().screenZoneAt(middleOf(*in)) : mGetScreenRect();
  oZone frame = {};
  if (in) frame = {in->left - 2, in->top - topframe, in->right + 3, in->bottom + 3, 0, 0};
  oZone placed = {};
  oPlaceNewWindow(&screen, nullptr, in ? &frame : nullptr, &placed, &kFrameLimits);
  *result = {placed.left + 2, placed.top + topframe, placed.right - 3, placed.bottom - 3, 0, 0};
}

oPoint mCenterPosition() {
  const oZone screen = mGetScreenRect();
  // A third of the way down and half across, less a fixed offset: a screen of 1280 by 960 from (0,
  // 0) gives (475, 220).
  return {(screen.left + screen.right) / 2 - 165, (2 * screen.top + screen.bottom) / 3 - 100};
}

namespace {
// What lies in front of a window, from the front down to the first
// document window.
struct FrontWalk {
  oPlatformWindow* frontDocument = nullptr;
  oPlatformWindow* lastPalette = nullptr;
  bool foreign = false;  // a window not the program's
};

// The walk stops at the first document, so lastPalette is the rearmost palette above it, and
// foreign windows behind it don't count.
FrontWalk walkToFrontDocument(const std::vector<oPlatformWindow*>& stacked) {
  FrontWalk walk;
  for (oPlatformWindow* w : stacked) {
    const oWindow* ow = oGetBackend().windowOwner(w);
    if (!ow) walk.foreign = true;
    else if (isPalette(ow)) walk.lastPalette = w;
    else {
      walk.frontDocument = w;
      break;
    }
  }
  return walk;
}
}  // namespace

bool mBringToFront(oPlatformWindow* w) {
  oBackend& backend = oGetBackend();
  mResetThePort();
  oWindow* ow = backend.windowOwner(w);
  // A window without an owner cannot be activated here, so the active window gives up the
  // activation and no window of the program counts as frontmost.
  if (!ow) {
    backend.bringToFront(w);
    if (oActiveWindow) oActiveWindow->deactivate();
    mFrontmostWindow = nullptr;
    return true;
  }
  const std::vector<oPlatformWindow*> stacked = backend.stackedWindows();
  FrontWalk walk;
  // A palette is compared with the topmost window alone; lastPalette stays null, so it goes to the
  // very front below.
  if (!isPalette(ow)) walk = walkToFrontDocument(stacked);
  else if (!stacked.empty()) walk.frontDocument = stacked.front();
  oWindow* frontOwner = isPalette(ow) ? nullptr : backend.windowOwner(walk.frontDocument);
  // Raising this palette first carries the document, placed behind it further down, past the
  // foreign window as well.
  if (walk.foreign && walk.lastPalette) backend.bringToFront(walk.lastPalette);
  if (walk.frontDocument == w && oActiveWindow == frontOwner && !walk.foreign) return false;
  mFrontmostWindow = ow;
  if (!walk.lastPalette) {
    backend.bringToFront(w);
    ow->activate();
    return true;
  }
  // When ow itself is the active front document under a foreign window, this lets the activate
  // below run in full; it would otherwise return at once.
  if (frontOwner && frontOwner == oActiveWindow) frontOwner->deactivate();
  backend.placeBehind(w, walk.lastPalette);
  ow->activate();
  return true;
}

void mExposePalettes() {
  oBackend& backend = oGetBackend();
  // Each palette is raised over the one before, so the last in the child list ends on top. The
  // cast relies on the desktop's children all being windows.
  for (oPane* p = oDesktop->child; p; p = p->next) {
    auto* w = static_cast<oWindow*>(p);
    if (isPalette(w)) backend.bringToFront(backend.platformWindowOf(w));
  }
}

namespace {
// The scroll bars' room beside the panorama in the standard state.
constexpr int32_t kZoomBarRoom = 15;

bool sameEdges(const oZone& a, const oZone& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
}  // namespace

void mAdjustZoomState(oWindow* owin) {
  // Emptied first, so a window that fails the test below has no standard state, which
  // mMaximizeWindow reads as the whole screen.
  owin->standardState = {};
  auto* pane = dynamic_cast<oScrollPane*>(owin->mainpane);
  if (!(owin->flags & kScrollPaneWindow) || !pane || pane->panorama.x < 0 || pane->panorama.y < 0) return;
  const int32_t h = owin->subzone.left, v = owin->subzone.top;
  // A window at (40, 60) with a panorama of 600 by 400 gets the content zone (40, 60, 655, 475)
  // before fitting.
  const oZone content = {h, v, h + pane->panorama.x + kZoomBarRoom, v + pane->panorama.y + kZoomBarRoom, 0, 0};
  mRectifyScreenRect(&content, &owin->standardState, false);
}

int16_t mZoomBoxPart(const oWindow* w) {
  return sameEdges(w->subzone, w->standardState) ? kInZoomIn : kInZoomOut;
}

void mMaximizeWindow(oPlatformWindow* winp, int16_t part) {
  oBackend& backend = oGetBackend();
  oWindow* w = backend.windowOwner(winp);
  if (!w) return;
  oZone target = w->userState;
  if (part == kInZoomOut) {
    // The present place must be saved before the window moves, as zooming in returns to it.
    // Zooming in with no saved place leaves an empty target, and nothing happens.
    w->userState = w->subzone;
    target = w->standardState;
    if (isEmpty(target)) mRectifyScreenRect(nullptr, &target, false);
  }
  if (isEmpty(target)) return;
  // The hook comes after the last test and before placing, so its change to the target is what the
  // window takes.
  zoomed(&target, backend.barAbove(winp));
  mResetThePort();
  backend.placeWindow(winp, target);
  mExposePalettes();
  w->invalidate(nullptr);
}

void mFollowWindowFrame(oWindow* w) {
  oBackend& backend = oGetBackend();
  oPlatformWindow* pw = backend.platformWindowOf(w);
  const bool maximized = backend.windowMaximized(pw);
  // Only the change to maximized counts as a press. The new state is stored before the branch, so
  // a further call while still maximized is treated as a plain move or resize.
  const bool zoomBoxPressed = maximized && !w->maximizedBefore;
  w->maximizedBefore = maximized;
  if (zoomBoxPressed && !isEmpty(w->standardState)) {
    mMaximizeWindow(pw, mZoomBoxPart(w));
    return;
  }
  const oZone frame = backend.windowFrame(pw);
  // The zone moves first because mAdjustZoomState measures from its top left corner.
  oOffsetZone(&w->subzone, frame.left - w->subzone.left, frame.top - w->subzone.top);
  mAdjustZoomState(w);
  const oPoint size = backend.fitStoreToWindow(pw);
  const oPoint change = {size.x - w->size.x, size.y - w->size.y};
  // A pure move ends here: the zone and standard state are updated, but the panes keep their size
  // and nothing is repainted.
  if (change.x == 0 && change.y == 0) return;
  mResetThePort();
  w->resize(&change);
  mExposePalettes();
  w->invalidate(nullptr);
}
