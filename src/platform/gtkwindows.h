// The GTK side of a platform window record (its native), shared by the
// GTK back end's files: its toplevel, the drawing area showing the backing
// store, the input method that gives it committed text and, for a dialog,
// the overlay that holds its edit fields over the area.
#pragma once

#include <gtk/gtk.h>

#include "base/window.h"
#include "platform/windowrecord.h"

struct NativeWindow {
  GtkWidget* top;   // the toplevel window
  GtkWidget* area;  // the drawing area that shows the backing store
  GtkIMContext* im;
  GtkWidget* overlay = nullptr;  // dialogs only
  bool drawn = false;            // its content has been on the screen
};

inline NativeWindow* nativeOf(const oPlatformWindow* w) { return static_cast<NativeWindow*>(w->native); }
inline GdkWindow* gdkWindowOf(const oPlatformWindow* w) { return gtk_widget_get_window(nativeOf(w)->top); }
// A floating palette's window: raised, never given the keyboard.
inline bool oGtkIsPalette(const oPlatformWindow* w) { return w->owner && (w->owner->flags & kPaletteWindow); }

// Whether a window manager runs that keeps the stacking and activation
// of the windows it frames (it announces _NET_ACTIVE_WINDOW).
bool oGtkWindowManagerStacks();

// Sets up the toplevel of a program window of the size: a palette is a
// utility window kept above the program's windows that never takes the
// keyboard;
// the window can be made smaller than it starts (its menu bar above
// the content); a new size of its area
// queues a window-resized event.
void oSetUpProgramWindow(oPlatformWindow* w, int32_t width, int32_t height);

// The window a new dialog or chooser serves: the front notebook, or the
// front dialog when one asks another question; never a palette. Null for
// none.
oPlatformWindow* oGtkServedWindow();
// Gives the keyboard back to the window served, once the dialog or chooser
// that had it has gone: without a window manager the keyboard would go to
// the root window, where no key reaches the program and the notebook
// stays inactive.
void oGtkHandKeyboardBack();

// While the back end holds program windows off the screen: true for a
// program window, which is noted to be shown when the hold ends.
bool oGtkHoldBack(oPlatformWindow* w);
// A window being disposed of is no longer held.
void oGtkForgetHeld(oPlatformWindow* w);

// A key pressed or released in a dialog's toplevel (platform/gtkdialogs.cpp).
gboolean oGtkDialogKey(oPlatformWindow* w, GdkEventKey* e);
