// Start-up and shut-down of the notebook layer, and quitting: every
// window is asked to close before the main loop ends.
#pragma once

#include <cstdint>

// Set while quitting because of an error: notebook windows first take a
// recovery file name, and a changed notebook is saved under it as it
// stands, a locked one with its lock. Cleared when a window refuses to
// close (it has its own name back) and the quit stops.
extern uint8_t Lifeboats;

// Start-up of the notebook layer and what it rests on (the predefined
// names, the value stack, the catalogue of text generation).
void oStart();
// Shut-down of the notebook layer.
void oEnd();
// Asks every window but the palette to close, then the palette; stops at
// the first that refuses (false). When all closed, ends the main loop.
bool oDoQuit(bool cuzerror);
