// A termination signal (SIGTERM) while the GTK back end runs ends the
// program through its emergency quit, from whatever loop it waits in; an
// interrupt (SIGINT) asks it to quit as the Quit command does.
#pragma once

// Installs GLib sources for the signals: SIGTERM requests the termination
// (base/breath.h) and ends GTK's own modal runs; SIGINT queues the quit
// request event.
void oGtkWatchQuitSignals();
