// The GTK side of a platform window record (its native), shared by the
// GTK back end's files.
#pragma once

#include <gtk/gtk.h>

#include "platform/windowrecord.h"

struct NativeWindow {
  GtkWidget* top;   // the toplevel window
  GtkWidget* area;  // the drawing area that shows the backing store
};

inline NativeWindow* nativeOf(const oPlatformWindow* w) { return static_cast<NativeWindow*>(w->native); }
inline GdkWindow* gdkWindowOf(const oPlatformWindow* w) { return gtk_widget_get_window(nativeOf(w)->top); }

// Sets up the toplevel of a program window of the size: a palette is a
// utility window kept above the others that never takes the keyboard;
// the window can be made smaller than it starts (its menu bar above
// the content); a new size of its area
// queues a window-resized event.
void oSetUpProgramWindow(oPlatformWindow* w, int32_t width, int32_t height);
