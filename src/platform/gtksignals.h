// A termination signal (SIGTERM, SIGINT) while the GTK back end runs asks
// the program to quit as its Quit command would.
#pragma once

// Installs GLib sources for the signals; their handlers only queue the
// quit request, which the main loop reads at its next pass.
void oGtkWatchQuitSignals();
