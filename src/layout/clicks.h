// Turning a mouse press, and the mouse's place while the button is held,
// into one selection entry of the laid-out notebook.
#pragma once

#include <cstdint>

struct Obj;
struct oPoint;
struct Sel;

// The entry under downpt and uppt in the laid-out main theory into sel;
// answers 1 when a node took the click.
uint8_t ClickSel(Obj** obj, oPoint* downpt, oPoint* uppt, Sel* sel);
// The same for a press with Control, which opens a context menu.
uint8_t RClickSel(Obj** obj, oPoint* downpt, oPoint* uppt, Sel* sel);
