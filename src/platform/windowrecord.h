// The record of a platform window, shared by both back ends: its title,
// its place on the screen, the backing store the program draws into, the
// zone waiting for repainting and the program window it belongs to. The
// records are kept in one list, front window first.
#pragma once

#include <string>
#include <vector>

#include "base/events.h"
#include "base/zone.h"

class oWindow;
struct oSurface;

struct oPlatformWindow {
  std::string title;
  oZone frame = {};  // in screen coordinates
  oSurface* store = nullptr;
  // While the window's drawing reaches past its edges: the surface that
  // stands in for the store (oBackend::openOverlay), or null.
  oSurface* overlay = nullptr;
  oZone update = {};  // in window coordinates; empty when none waits
  oWindow* owner = nullptr;
  bool visible = false;
  bool maximized = false;  // by the window system
  void* native = nullptr;  // the window system's own window, when there is one
};

// Every platform window, front first.
const std::vector<oPlatformWindow*>& oPlatformWindows();

// A hidden record with a white store the size of the zone, behind the
// others; null when the store cannot be made.
oPlatformWindow* oNewWindowRecord(const char* title, const oZone& where, oWindow* owner);
void oDisposeWindowRecord(oPlatformWindow* window);
void oMoveRecordToFront(oPlatformWindow* window);
void oMoveRecordBehind(oPlatformWindow* window, oPlatformWindow* behind);

// Adds the zone to the window's update zone.
void oAddToUpdate(oPlatformWindow* window, const oZone& zone);
// The front-most program window waiting for repainting, or null.
oPlatformWindow* oWindowToUpdate();
