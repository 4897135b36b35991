// GTK's own modal dialogs (the choosers, the print dialogs) run in GTK's
// loop.
#pragma once

#include <gtk/gtk.h>

// Runs the dialog in GTK's loop, answering a display test's questions
// whether the program has settled; its response. oGtkCancelChooser ends
// it as cancelled.
gint oGtkRunChooser(GtkWidget* dialog);
// The dialog leaves the screen at once, not at the next pass of the loop.
void oGtkCloseChooser(GtkWidget* dialog);
