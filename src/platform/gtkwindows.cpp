// The GTK back end's window services beyond showing a store: the theme's
// colours.
#include <gtk/gtk.h>

#include <optional>

#include "platform/gtk.h"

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
}  // namespace

// Before the display is open there is no theme to ask.
oColor oGtkBackend::highlightColor() {
  static std::optional<oColor> themed;
  if (!gdk_display_get_default()) return oHeadlessBackend::highlightColor();
  if (!themed) themed = themeSelectionColor(oHeadlessBackend::highlightColor());
  return *themed;
}
