// Drawing an expression centred in a zone of another port (the extra item
// of the error dialog, the expression widgets of dialogs).
#pragma once

struct Obj;
struct oZone;
class oGraphPort;

// Lays a copy of obj out and draws it centred in zone through port (from
// the zone's top left corner when it is larger, clipped to the port); the
// drawing port and the visible area of the drawing under way come back
// afterwards. Without the settings of a notebook there is nothing to lay
// the expression out by, and nothing is drawn.
void DrawCentred(Obj** obj, oGraphPort* port, const oZone* zone);
