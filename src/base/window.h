// Windows and scroll panes. A window is the pane at the top of one window's
// pane tree, directly under the desktop pane; it owns the platform window,
// which the back end makes and keeps (base/backend.h), and names the main
// pane that receives keys and caret blinking. A scroll pane shows part of a
// content (the panorama) larger than itself.
#pragma once

#include <cstdint>

#include "base/events.h"
#include "base/pane.h"

// Window kinds: the wflags of initWindow, kept in flags.
constexpr int32_t kGrowBoxWindow = 4;     // a grow box in the bottom-right corner
constexpr int32_t kPaletteWindow = 8;     // a floating palette, above the documents
constexpr int32_t kScrollPaneWindow = 64;  // the main pane is a scroll pane

class oWindow : public oPane {
 public:
  oPane* mainpane = nullptr;
  void* menuinfo = nullptr;
  uint8_t flags = 0;        // the window kind given to initWindow
  uint8_t initialized = 0;  // set by birth
  void* pUserData = nullptr;
  // The two states of the zoom box, content zones on the screen: the
  // standard one, which fits the content (mAdjustZoomState; empty for a
  // window without one), and the user's, where the window was before it
  // last zoomed out.
  oZone standardState = {};
  oZone userState = {};
  // The window system showed the window maximized when it last moved.
  uint8_t maximizedBefore = 0;

  // Makes the window a child of the desktop over the content zone winloc
  // (screen coordinates) fitted onto the screen (mRectifyScreenRect); its
  // port is the backing store of the platform window the back end makes
  // and shows. It becomes the next window to bring forward, unless it is
  // a palette, which never takes the activation.
  virtual void initWindow(const char* title, const oZone* winloc, int32_t wflags);
  void birth() override;
  void focus() override;
  void getLocation(oZone* where) const override;
  void setTitle(const char* title) override;
  void getTitle(std::string* title) override;
  void invalidate(const oZone* zp) override;
  uint8_t needsRepaint(const oZone* zp) override;
  // Paints nothing before birth; afterwards nothing waits for repainting.
  void repaint() override;
  // Queues the front document window left, when the program is in front
  // and none is queued.
  ~oWindow() override;

  // When every pane agrees, the window is deactivated and deletes itself;
  // the answer is returned.
  uint8_t close() override;
  uint8_t keystroke(int c) override;
  uint8_t asianKeystroke(UniChar c) override;
  // Deactivates the active window first; then every pane of this one gets
  // activateAux, and the main pane activate.
  void activate() override;
  void deactivate() override;
  void blink() override;
  // The first child pane that did idle work ends the asking.
  uint8_t background() override;
  // Blinks the caret when its time has come (called for the active window).
  void idle();
  // A caret just put on the screen stays there a whole blink interval
  // before it first blinks off.
  static void restartBlinking();
  // The idle work of the window (its background while memory lasts); true
  // when it did some. Defined by the dialogs layer (dialogs/windowwork.cpp).
  bool work();
};

class mScrollBar;

// Set while a scroll pane draws the strip that its scroll uncovered.
extern bool ScrollingNotebook;

// A scroll pane shows part of its panorama, scrolled in whole units of 16
// pixels by the bars beside it. Its portzone is the part of the panorama
// shown, in panorama coordinates; offset turns those into window
// coordinates.
class oScrollPane : public oPane {
 public:
  mScrollBar* horsb = nullptr;
  mScrollBar* versb = nullptr;
  oPoint panorama = {};  // the content spans (0, 0) to panorama; (-1, -1) until set
  uint8_t centered = 0;

  // Makes the pane's window (the scroll-pane kind added to winflags), the
  // pane over all of it but the bars' 15 pixels on the right and below,
  // and the two bars.
  void initScrollPane(const char* name, const oZone* loc, int32_t winflags);
  // Sets the panorama, the view and the bars; pos (null: the view keeps
  // its proportional place) is a point of the panorama the view is to
  // show. A panorama smaller than the view lies at its top left, or in its
  // middle when cent.
  void setPanorama(oCoord width, oCoord height, const oPoint* pos, bool cent);
  // Scrolls by change units (towards the right or the bottom when
  // positive): the pixels move in the backing store and the strip
  // uncovered is drawn at once (repaint) or left for the next update.
  void scroll(oCoord change, bool vertical, bool repaint);
  // The widget's drag loop in panorama coordinates, with automatic
  // scrolling while the mouse is outside the view when ghostproc is given:
  // ghostproc takes the drag feedback off before each scroll step and puts
  // it back after. A context menu opened by the press ends the drag as if
  // released (oSetContextMenuOpenedHook).
  void track(oTrackProc dragproc, oTrackProc releaseproc, oTrackProc ghostproc, unsigned char smear) override;

  // A turn of the mouse wheel in 1/kWheelNotch of a notch (right and down
  // positive): the turns add up, and each whole unit they reach scrolls
  // the view, held within the panorama.
  void turnWheel(oPoint turn);
  // The keys that move the view: Page Up and Page Down by the view's
  // height less a unit, Home and End (also with Ctrl) to the top and the
  // end. True when the key was one of them, moved or not.
  bool scrollKey(int key);

  // Draws the part of the content inside the zone; nothing here.
  virtual void drawPanorama(const oZone* pzone);
  // Draws what lies over a zone outside the content that drawZone has just
  // erased; nothing here.
  virtual void drawOver(const oZone* pzone);
  // The panorama's part of the zone, and the rest erased and drawn over.
  void drawZone(const oZone* pzone);
  void repaint() override;
  // Not cut to the pane, moved by the origin as it has scrolled.
  void invalidate(const oZone* zp) override;
  // Switches the palette's help display off first (oSetHelpOffHook).
  void cursor(const oPoint* p, int* newcurs, int32_t* newhelp, oZone* goodfor) override;
  uint8_t background() override;

 private:
  // One direction of setPanorama.
  void setAxis(bool vertical, oCoord extent, oCoord pos, bool cent);

  oPoint wheelTurn = {};  // the turns not yet scrolled by
};

// A scroll bar drawn in the backing store: arrows of one unit at both
// ends, the page areas and the thumb between them. Positions count units.
class mScrollBar : public oPane {
 public:
  oScrollPane* target = nullptr;
  uint8_t vert = 0;
  oCoord start = 0;    // the first unit shown
  oCoord range = 0;    // the units the view shows
  oCoord maximum = 0;  // the units of the panorama

  // With fewer units than the view the bar is disabled at start 0.
  void setScroll(oCoord istart, oCoord irange, oCoord imaximum);
  // The largest start: maximum - range, or 0 when disabled.
  oCoord controlMaximum() const { return maximum - range >= 1 ? maximum - range : 0; }
  // The part under a point of the bar: 20 and 21 the arrows, 22 and 23 the
  // page areas before and after the thumb, 129 the thumb; 0 none.
  int part(const oPoint* p) const;
  // Arrows and pages step at once and every 3 ticks while the button is
  // held; the thumb follows the mouse and the target scrolls at release.
  void click(const oPoint* p) override;
  void repaint() override;
  // An inactive window shows no scroll bars.
  void activateAux() override;
  void deactivateAux() override;

  // One step of a held arrow or page part: 1 unit or range - 1, held
  // within the bar's range; the target scrolls at once.
  void step(int heldPart);
  // Moves the bar and its target by units, held within the bar's range;
  // the uncovered part is drawn at once.
  void scrollBy(int64_t units);
  // The thumb's span along the bar when it starts at the unit.
  void thumbSpan(oCoord at, oCoord* from, oCoord* to) const;

 private:
  bool shown = false;
};

// A bar in the parent over loc, scrolling the target.
mScrollBar* mNewScrollBar(oPane* parent, const oZone* loc, bool vertical, oScrollPane* targetpane);

// The grow box in a window's bottom-right corner: a press starts the
// window system's resizing of the window.
class mGrowBox : public oPane {
 public:
  void click(const oPoint* p) override;
  void repaint() override;
  void activateAux() override;
  void deactivateAux() override;
};
mGrowBox* mNewGrowBox(oPane* parent, const oZone* loc);

// The hook that switches the palette's help display off when it is on (the
// palette is repainted without it). The dialogs install it at start-up;
// the default does nothing. Null puts the default back.
using oHelpOffHook = void (*)();
void oSetHelpOffHook(oHelpOffHook hook);
// The hook that keeps a window the zoom box places clear of the palette:
// it may change the content zone the window is about to take, below the
// window's own menu bar of the height bar. The dialogs install it at
// start-up; the default changes nothing. Null puts the default back.
using oZoomedHook = void (*)(oZone* target, int32_t bar);
void oSetZoomedHook(oZoomedHook hook);

extern oPane* oDesktop;
extern oWindow* oActiveWindow;
// The window the main loop brings forward at its next pass.
extern oWindow* mNextActiveWindow;
// The click being handled is the second of a double click.
extern uint8_t oDoubleClick;

void oInitWindows();
void oFreeWindows();

// Places a new window on the screen beside the palette (pal may be null):
// the wanted zone (in, or the screen) is fitted into the free area, then
// held to the size limits of minmax (left and top the minimum width and
// height, right and bottom the maximum).
void oPlaceNewWindow(const oZone* screen, const oZone* pal, const oZone* in, oZone* out, const oZone* minmax);

// The usable area of the active window's screen (the main screen's
// without one), in screen coordinates.
oZone mGetScreenRect();
// Fits a content zone (null: the whole screen) onto the screen at its
// middle: its frame (room for the title above, 2 pixels left, 3 right and
// below) is placed with oPlaceNewWindow within 50 by 30 and 1024 by 1024
// pixels.
void mRectifyScreenRect(const oZone* in, oZone* result, bool forpalette);
// The top left at which the save-file dialog opens.
oPoint mCenterPosition();
// Brings a platform window forward: a document directly behind the
// palettes, a window not the program's to the very front. False when
// nothing had to change: the window is the active front document with no
// other program's window above it.
bool mBringToFront(oPlatformWindow* w);
// Brings the palettes forward, without the keyboard.
void mExposePalettes();
// Follows a move or resize of the window by the window system (the grow
// box's drag, the user's, maximizing): the window's zone and backing
// store take the new frame, the panes follow their sticky edges, the
// standard state moves along and the window is repainted whole. The
// window system's maximizing of a window with a standard state is a press
// in its zoom box (mMaximizeWindow) instead.
void mFollowWindowFrame(oWindow* w);
// The standard state of a window whose main pane is a scroll pane with its
// panorama: its content from where it lies now to the panorama's size
// and the bars', fitted onto the screen (mRectifyScreenRect). Other
// windows have none.
void mAdjustZoomState(oWindow* owin);
// The part of the zoom box a press is on: kInZoomIn while the window is in
// its standard state, else kInZoomOut.
int16_t mZoomBoxPart(const oWindow* w);
// Zooms a window after a press in its zoom box: out to its standard state
// (the whole screen without one), remembering where it was, or in back
// there. The window system reports the new frame, which the window then
// follows (mFollowWindowFrame); the palettes come forward and the window
// is repainted whole.
void mMaximizeWindow(oPlatformWindow* winp, int16_t part);
