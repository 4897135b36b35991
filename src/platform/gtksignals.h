// A termination signal (SIGTERM, SIGINT) while the GTK back end runs ends
// the program through its emergency quit, from whatever loop it waits in.
#pragma once

// Installs GLib sources for the signals; their handlers request the
// termination (base/breath.h) and end GTK's own modal runs.
void oGtkWatchQuitSignals();
