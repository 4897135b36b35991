// The GTK side of a platform window, shared by the GTK back end's files:
// its toplevel, the drawing area showing the backing store, the input
// method that gives it committed text and, for a dialog, the overlay that
// holds its edit fields over the area.
#pragma once

#include <gtk/gtk.h>

#include "platform/windowrecord.h"

struct NativeWindow {
  GtkWidget* top;
  GtkWidget* area;
  GtkIMContext* im;
  GtkWidget* overlay = nullptr;  // dialogs only
};

inline NativeWindow* nativeOf(const oPlatformWindow* w) { return static_cast<NativeWindow*>(w->native); }

// A key pressed or released in a dialog's toplevel (platform/gtkdialogs.cpp).
gboolean oGtkDialogKey(oPlatformWindow* w, GdkEventKey* e);
