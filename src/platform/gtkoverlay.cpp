/*
 * Shows a window's overlay on the screen in a borderless popup laid over the window. The headless
 * back end makes and owns the overlay image; this code adds the popup, whose draw handler paints
 * that image. A map from window to popup links opening, redrawing and closing, and has no entry
 * for an overlay that is not on the screen. Changes to the image reach the popup when
 * oGtkShowOverlay finds the overlay marked as changed.
 */
#include "platform/gtkoverlay.h"

#include <map>

#include "platform/gtk.h"
#include "platform/gtksettled.h"
#include "platform/gtkwindows.h"
#include "platform/surface_cairo.h"

namespace {
// The popup window showing each window's overlay, and its drawing area.
struct Shown {
  GtkWidget* top;
  GtkWidget* area;
};
std::map<const oPlatformWindow*, Shown>& shown() {
  static std::map<const oPlatformWindow*, Shown> windows;
  return windows;
}

gboolean onDraw(GtkWidget*, cairo_t* cr, gpointer data) {
  const auto* w = static_cast<const oPlatformWindow*>(data);
  if (!w->overlay) return TRUE;
  cairo_surface_flush(w->overlay->image);
  cairo_set_source_surface(cr, w->overlay->image, 0, 0);
  cairo_paint(cr);
  return TRUE;
}

// The zones (window coordinates) as a region of the overlay's pixels.
cairo_region_t* regionOf(std::initializer_list<oZone> zones, oPoint origin) {
  cairo_region_t* region = cairo_region_create();
  for (const oZone& z : zones) {
    // Empty or inverted zones add nothing; their width or height would be zero or negative.
    if (z.right <= z.left || z.bottom <= z.top) continue;
    // With the origin at 80, a zone from 90 to 140 starts at pixel 10 and is 50 wide.
    const cairo_rectangle_int_t r = {z.left - origin.x, z.top - origin.y, z.right - z.left, z.bottom - z.top};
    cairo_region_union_rectangle(region, &r);
  }
  return region;
}
}  // namespace

// Without the window's content on the screen there is nothing to show the
// overlay over: the drawing lands on it unseen.
oSurface* oGtkBackend::openOverlay(oPlatformWindow* window, const oZone& zone) {
  // An earlier popup must go first, or its entry in the map would be overwritten and the widget
  // left on the screen.
  closeOverlay(window);
  oSurface* overlay = oHeadlessBackend::openOverlay(window, zone);
  GdkWindow* content = overlay && window->native ? gtk_widget_get_window(nativeOf(window)->area) : nullptr;
  if (!content || !window->visible) return overlay;
  gint x = 0, y = 0;
  gdk_window_get_origin(content, &x, &y);
  const oPoint origin = overlay->origin;
  const int width = cairo_image_surface_get_width(overlay->image);
  const int height = cairo_image_surface_get_height(overlay->image);
  GtkWidget* top = gtk_window_new(GTK_WINDOW_POPUP);
  GtkWindow* popup = GTK_WINDOW(top);
  gtk_window_set_type_hint(popup, GDK_WINDOW_TYPE_HINT_DROPDOWN_MENU);
  gtk_window_set_transient_for(popup, GTK_WINDOW(nativeOf(window)->top));
  gtk_window_set_accept_focus(popup, FALSE);
  gtk_window_set_focus_on_map(popup, FALSE);
  GtkWidget* area = gtk_drawing_area_new();
  gtk_widget_set_size_request(area, width, height);
  gtk_container_add(GTK_CONTAINER(top), area);
  g_signal_connect(area, "draw", G_CALLBACK(onDraw), window);
  // Content at 300, 200 on the screen and an overlay origin of -5, 10 put the popup at 295, 210.
  gtk_window_move(popup, x + origin.x, y + origin.y);
  const oSurfacePixels store = oGetSurfacePixels(window->store);
  // The popup is cut to the window's own area and the asked zone; the rest of the overlay's
  // rectangle lets the screen show through.
  cairo_region_t* seen = regionOf({{0, 0, store.width, store.height, 0, 0}, zone}, origin);
  gtk_widget_shape_combine_region(top, seen);
  cairo_region_destroy(seen);
  // An empty region lets the mouse through to what lies below. Passing null instead would remove
  // the shape, and the popup would take the clicks.
  cairo_region_t* none = cairo_region_create();
  gtk_widget_input_shape_combine_region(top, none);
  cairo_region_destroy(none);
  gtk_widget_show_all(top);
  if (GdkWindow* shownOver = gtk_widget_get_window(top)) gdk_window_raise(shownOver);
  shown()[window] = {top, area};
  return overlay;
}

void oGtkBackend::closeOverlay(oPlatformWindow* window) {
  // Destroying the popup also destroys its drawing area, so the entry goes with it. This comes
  // before the headless close, while the image that onDraw reads still exists.
  if (const auto it = shown().find(window); it != shown().end()) {
    gtk_widget_destroy(it->second.top);
    shown().erase(it);
  }
  oHeadlessBackend::closeOverlay(window);
}

void oGtkShowOverlay(oPlatformWindow* w) {
  if (!oGtkOverlayPending(w)) return;
  // The mark is cleared even without a popup, so an overlay that is not on the screen does not
  // stay pending.
  w->overlay->changed = false;
  if (const auto it = shown().find(w); it != shown().end()) oGtkDrawAgain(it->second.area);
}

bool oGtkOverlayPending(const oPlatformWindow* w) { return w->overlay && w->overlay->changed; }
