// Telling a watcher on the display (a display test) when the program has
// taken in and drawn what was sent to it. The watcher writes a number into
// the property _ZELKOVAR_SETTLE_ASKED of a toplevel of the program after
// its input; once the program waits for input with nothing left to do and
// every window it shows (GTK's menus and choosers too) has painted since,
// it writes the last number asked into _ZELKOVAR_SETTLED on each of its
// toplevels. The X server hands the program the input and the question in
// the order they were sent, so an answer covers everything sent before it.
#pragma once

#include <gtk/gtk.h>

#include <functional>

// Publishes the last answer on the toplevel (a program window's, a
// chooser's) once it is realized and takes the questions written on it.
void oGtkAnswerSettleQuestions(GtkWidget* top);

// Asks every shown toplevel to paint once more; the answer waits until
// each has. Display tests that run the program in their own process wait
// on this themselves.
void oGtkRequestPaintEverywhere();
bool oGtkPaintedEverywhere();
// Has GTK draw a window's area again (its store changed): an answer waits
// for the paints asked for after it.
void oGtkDrawAgain(GtkWidget* area);

// Runs a loop of GTK's own (a chooser's, a popup menu's): while it runs the
// program waits for input.
void oGtkRunOwnLoop(const std::function<void()>& run);
