// A rectangular button drawn by a prop (the buttons of tables and graphs):
// a press on it is followed until the button comes up.
#pragma once

#include "base/zone.h"

class oPane;

// Inverts the zone on the pane and follows the mouse: the zone is shown
// inverted only while the mouse is inside it. On a release inside, the
// zone is put back as it was and proc(arg, pane) runs; on a release
// outside nothing runs.
void TrackRectButton(const oZone* prect, oPane* pane, void (*proc)(unsigned char* arg, oPane* pane),
                     unsigned char* arg);
