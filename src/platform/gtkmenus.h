// The GTK form of the menu list (base/menus.h): a GtkMenuBar atop every
// document window and in the menu-bar window, rebuilt when the list
// changes; an activated item appends a menu-choice record (a press in the
// menu bar whose message is menu << 16 | item) to the event queue. The
// shortcuts are only shown: the shell looks the keys up itself.
#pragma once

#include <gtk/gtk.h>

#include "platform/windowrecord.h"

// The content of a new window: a vertical box holding its drawing area,
// with the menu bar above it when the window is a document window (a
// program window that is no palette).
GtkWidget* oGtkWindowContent(oPlatformWindow* window, GtkWidget* area);
// The height of the bar above the window's content; 0 without one.
int oGtkMenuBarHeight(const oPlatformWindow* window);
// Forgets the bar of a window that goes.
void oGtkForgetMenuBar(oPlatformWindow* window);
// Shows the bar in a window (the menu-bar window, which then shows only the
// bar).
void oGtkAttachMenuBar(oPlatformWindow* window, GtkWidget* area);
// Whether the bars wait to be rebuilt after a change of the list, no menu
// of theirs being open (the rebuild waits until it closes).
bool oGtkMenuBarsPending();
// The window system's time of the last press in a program window: the
// popup that press opens takes the click's release for its end.
guint32 oGtkLastPressTime();
// The drawing area of a window of the GTK back end.
GtkWidget* oGtkAreaOf(const oPlatformWindow* window);
// GTK's own key for the menu bar (F10) is switched off, so the key
// reaches the program.
void oGtkSetUpMenus();
