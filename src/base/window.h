// Windows and scroll panes. A window is the pane at the top of one window's
// pane tree, directly under the desktop pane; it owns the platform window,
// which the back end makes and keeps (base/backend.h), and names the main
// pane that receives keys and caret blinking. A scroll pane shows part of a
// content (the panorama) larger than itself.
#pragma once

#include <cstdint>

#include "base/pane.h"

class oWindow : public oPane {
 public:
  oPane* mainpane = nullptr;
  void* menuinfo = nullptr;
  uint8_t flags = 0;        // the window kind given to initWindow
  uint8_t initialized = 0;  // set by birth
  void* pUserData = nullptr;

  // Makes the window a child of the desktop over winloc (screen
  // coordinates); its port is the backing store of the platform window the
  // back end makes.
  virtual void initWindow(const char* title, const oZone* winloc, int32_t wflags);
  void birth() override;
  void focus() override;
  void getLocation(oZone* where) const override;
  void setTitle(const char* title) override;
  void getTitle(std::string* title) override;
  void invalidate(const oZone* zp) override;
  uint8_t needsRepaint(const oZone* zp) override;
  void repaint() override;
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
  // The idle work of the window (its background while memory lasts); true
  // when it did some. Defined by the dialogs layer (dialogs/windowwork.cpp).
  bool work();
};

class oScrollPane : public oPane {
 public:
  oPane* horsb = nullptr;
  oPane* versb = nullptr;
  oPoint panorama = {};  // the content spans (0, 0) to panorama
  uint8_t centered = 0;

  // Draws the part of the content inside the zone; nothing here.
  virtual void drawPanorama(const oZone* pzone);
  // The panorama's part of the zone, and the rest erased.
  void drawZone(const oZone* pzone);
  void repaint() override;
  // Not cut to the pane, moved by the origin as it has scrolled.
  void invalidate(const oZone* zp) override;
  // Switches the palette's help display off first (oSetHelpOffHook).
  void cursor(const oPoint* p, int* newcurs, int32_t* newhelp, oZone* goodfor) override;
  uint8_t background() override;
};

// The hook that switches the palette's help display off when it is on (the
// palette is repainted without it). The dialogs install it at start-up;
// the default does nothing. Null puts the default back.
using oHelpOffHook = void (*)();
void oSetHelpOffHook(oHelpOffHook hook);

extern oPane* oDesktop;
extern oWindow* oActiveWindow;
// The click being handled is the second of a double click.
extern uint8_t oDoubleClick;

void oInitWindows();
void oFreeWindows();

// Places a new window on the screen beside the palette (pal may be null):
// the wanted zone (in, or the screen) is fitted into the free area, then
// held to the size limits of minmax (left and top the minimum width and
// height, right and bottom the maximum).
void oPlaceNewWindow(const oZone* screen, const oZone* pal, const oZone* in, oZone* out, const oZone* minmax);
