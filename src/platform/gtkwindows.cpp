// The GTK back end's program windows: palettes above the documents, the
// stacking of a document directly behind them, resizing by the window
// system and the backing store that follows it, holding windows off the
// screen for a while, and the theme's colours.
#include "platform/gtkwindows.h"

#include <gdk/gdkx.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "base/window.h"
#include "platform/eventqueue.h"
#include "platform/gtk.h"
#include "platform/gtkmenus.h"
#include "platform/surface.h"

namespace {
// The colour the theme gives selected text's background in an entry.
oColor themeSelectionColor(const oColor& fallback) {
  GtkWidget* entry = gtk_entry_new();
  g_object_ref_sink(entry);
  GdkRGBA rgba;
  oColor color = fallback;
  if (gtk_style_context_lookup_color(gtk_widget_get_style_context(entry), "theme_selected_bg_color", &rgba)) {
    const auto channel = [](double c) { return static_cast<uint8_t>(c * 255 + 0.5); };
    color = {channel(rgba.red), channel(rgba.green), channel(rgba.blue), 255};
  }
  g_object_unref(entry);
  return color;
}

bool holdingWindows = false;
std::vector<oPlatformWindow*> heldWindows;

void onAreaAllocated(GtkWidget*, GdkRectangle* allocation, gpointer data) {
  auto* w = static_cast<oPlatformWindow*>(data);
  const oSurfacePixels px = oGetSurfacePixels(w->store);
  if (allocation->width != px.width || allocation->height != px.height)
    oQueueEvent(oStampedEvent(kWindowResized, 0, w));
}

// A window transient for the root window belongs to the program's whole
// window group: the window manager keeps it above the program's own
// windows, and above no other program's.
void makeTransientForGroup(GtkWindow* top) {
  gtk_widget_realize(GTK_WIDGET(top));
  GdkWindow* shown = gtk_widget_get_window(GTK_WIDGET(top));
  if (!shown || !GDK_IS_X11_WINDOW(shown)) return;
  XSetTransientForHint(GDK_WINDOW_XDISPLAY(shown), GDK_WINDOW_XID(shown),
                       GDK_WINDOW_XID(gdk_screen_get_root_window(gdk_window_get_screen(shown))));
}
}  // namespace

bool oGtkWindowManagerStacks() {
  GdkScreen* screen = gdk_screen_get_default();
  return screen && GDK_IS_X11_SCREEN(screen) &&
         gdk_x11_screen_supports_net_wm_hint(screen, gdk_atom_intern_static_string("_NET_ACTIVE_WINDOW"));
}

void oSetUpProgramWindow(oPlatformWindow* w, int32_t width, int32_t height) {
  NativeWindow* n = nativeOf(w);
  GtkWindow* top = GTK_WINDOW(n->top);
  if (oGtkIsPalette(w)) {
    gtk_window_set_type_hint(top, GDK_WINDOW_TYPE_HINT_UTILITY);
    makeTransientForGroup(top);
    gtk_window_set_accept_focus(top, FALSE);
    gtk_window_set_focus_on_map(top, FALSE);
  }
  gtk_widget_set_size_request(n->area, -1, -1);
  gtk_window_set_default_size(top, width, height + oGtkMenuBarHeight(w));
  g_signal_connect(n->area, "size-allocate", G_CALLBACK(onAreaAllocated), w);
}

bool oGtkHoldBack(oPlatformWindow* w) {
  if (!holdingWindows || !w->owner) return false;
  if (std::find(heldWindows.begin(), heldWindows.end(), w) == heldWindows.end()) heldWindows.push_back(w);
  return true;
}

void oGtkForgetHeld(oPlatformWindow* w) { std::erase(heldWindows, w); }

namespace {
// Lets GTK work until each of the windows has drawn its content on the
// screen, for at most a quarter of a second.
void awaitFirstDraws(const std::vector<oPlatformWindow*>& windows) {
  const gint64 until = g_get_monotonic_time() + 250000;
  const auto drawn = [&windows]() {
    return std::all_of(windows.begin(), windows.end(), [](const oPlatformWindow* w) { return nativeOf(w)->drawn; });
  };
  while (!drawn() && g_get_monotonic_time() < until) {
    if (!g_main_context_iteration(nullptr, FALSE)) g_usleep(1000);
  }
}

// Gives the window the keyboard, at the time the server gets to it, and
// raises it; the shown palettes then float above it again, the back one
// brought forward first.
void handKeyboardTo(oPlatformWindow* w) {
  if (GdkWindow* shown = gdkWindowOf(w)) gdk_window_focus(shown, GDK_CURRENT_TIME);
  std::vector<oPlatformWindow*> palettes;
  const std::vector<oPlatformWindow*>& stacked = oPlatformWindows();
  for (auto it = stacked.rbegin(); it != stacked.rend(); ++it)
    if ((*it)->visible && oGtkIsPalette(*it)) palettes.push_back(*it);
  for (oPlatformWindow* palette : palettes) oGetBackend().bringToFront(palette);
}
}  // namespace

oPlatformWindow* oGtkServedWindow() {
  for (oPlatformWindow* w : oPlatformWindows())
    if (w->native && w->visible && !oGtkIsPalette(w) && (w->owner || nativeOf(w)->overlay)) return w;
  return nullptr;
}

void oGtkHandKeyboardBack() {
  if (oPlatformWindow* served = oGtkServedWindow()) handKeyboardTo(served);
}

// The held windows are shown from the back of the stacking forward, so
// that the front one ends on top, and are on the screen painted before
// whatever hid them goes. Bringing one forward gave it no keyboard while it
// was held: the front document of them takes it now from whatever hid them
// (a window that has the keyboard as it goes leaves it to the root window,
// where no key reaches the program). It takes it at the server's time:
// the splash took the keyboard before the program had seen any user
// event, at the time the server got to it, which may be later than a click
// the user made on it meanwhile, and the server ignores a focus asked for
// at a time before its last change.
void oGtkBackend::holdProgramWindows(bool hold) {
  holdingWindows = hold;
  if (hold) return;
  std::vector<oPlatformWindow*> backToFront;
  const std::vector<oPlatformWindow*>& stacked = oPlatformWindows();
  for (auto it = stacked.rbegin(); it != stacked.rend(); ++it)
    if (std::find(heldWindows.begin(), heldWindows.end(), *it) != heldWindows.end()) backToFront.push_back(*it);
  heldWindows.clear();
  for (oPlatformWindow* w : backToFront) showPlatformWindow(w);
  const auto front = std::find_if(backToFront.rbegin(), backToFront.rend(), [](const oPlatformWindow* w) {
    return !oGtkIsPalette(w);
  });
  if (front != backToFront.rend()) handKeyboardTo(*front);
  awaitFirstDraws(backToFront);
}

oZone oGtkBackend::screenZoneAt(oPoint p) {
  GdkMonitor* monitor = gdk_display_get_monitor_at_point(gdk_display_get_default(), p.x, p.y);
  if (!monitor) return screenZone();
  GdkRectangle area;
  gdk_monitor_get_workarea(monitor, &area);
  return {area.x, area.y, area.x + area.width, area.y + area.height, 0, 0};
}

// Before the display is open there is no theme to ask.
oColor oGtkBackend::highlightColor() {
  static std::optional<oColor> themed;
  if (!gdk_display_get_default()) return oHeadlessBackend::highlightColor();
  if (!themed) themed = themeSelectionColor(oHeadlessBackend::highlightColor());
  return *themed;
}

// Presenting the window gives it the keyboard and raises it; without a
// window manager that keeps the palettes above the program's windows the
// restack then puts it back behind the other (one that does would take the
// restack below a palette as one below every window of its layer).
void oGtkBackend::placeBehind(oPlatformWindow* window, oPlatformWindow* behind) {
  oHeadlessBackend::placeBehind(window, behind);
  if (oGtkHoldBack(window)) return;
  gtk_window_present(GTK_WINDOW(nativeOf(window)->top));
  if (oGtkWindowManagerStacks()) return;
  GdkWindow* own = gdkWindowOf(window);
  GdkWindow* other = gdkWindowOf(behind);
  if (own && other) gdk_window_restack(own, other, FALSE);
}

void oGtkBackend::beginResizeDrag(oPlatformWindow* window, oPoint where) {
  gtk_window_begin_resize_drag(GTK_WINDOW(nativeOf(window)->top), GDK_WINDOW_EDGE_SOUTH_EAST, 1, where.x, where.y,
                               GDK_CURRENT_TIME);
}

oPoint oGtkBackend::fitStoreToWindow(oPlatformWindow* window) {
  GtkWidget* area = nativeOf(window)->area;
  const int width = gtk_widget_get_allocated_width(area), height = gtk_widget_get_allocated_height(area);
  if (width > 1 && height > 1) oResizeSurface(window->store, width, height);
  const oSurfacePixels px = oGetSurfacePixels(window->store);
  return {px.width, px.height};
}

// The content takes the frame; the window's top left lies above it by the
// menu bar.
void oGtkBackend::placeWindow(oPlatformWindow* window, const oZone& frame) {
  GtkWindow* top = GTK_WINDOW(nativeOf(window)->top);
  if (gtk_window_is_maximized(top)) gtk_window_unmaximize(top);
  const int bar = oGtkMenuBarHeight(window);
  gtk_window_move(top, frame.left, frame.top - bar);
  gtk_window_resize(top, frame.right - frame.left, frame.bottom - frame.top + bar);
}

int32_t oGtkBackend::barAbove(const oPlatformWindow* window) { return oGtkMenuBarHeight(window); }

bool oGtkBackend::windowMaximized(const oPlatformWindow* window) {
  return gtk_window_is_maximized(GTK_WINDOW(nativeOf(window)->top));
}
