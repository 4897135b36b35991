// The column of four buttons along the right edge of a graph's frame:
// knife (0), zoom (1), resolution (2, its upper half doubles, its lower
// half halves) and details (3). A button index is the button number, plus
// 16 for its upper half or 32 for its lower half. Zones are taken from the
// frame of the graph whose bounds were set last.
#pragma once

#include <cstdint>

struct Obj;
struct oPoint;
struct oZone;
class oPane;

constexpr int kKnifeButton = 0, kZoomButton = 1, kResolutionButton = 2, kDetailsButton = 3;
constexpr int kUpperHalf = 16, kLowerHalf = 32;

// The frame is too low for the column: the graph shows no buttons.
bool NotEnoughRoom();
// The zone of a button or half button; all 0 without room.
void SetAGBRect(oZone* zone, int index);
// The zone of the whole column; all 0 without room.
void SetGBRect(oZone* zone);
// Inverts the button's zone in the pane: the highlight, on or off.
void HiliteAGB(int index, oPane* pane);
bool TestAGB(int index, const oPoint* point);
// Draws the column into the drawing port.
void DrawGBs(Obj** graph);
// A press on the column is tracked and its button's action runs on a
// release inside it; true when the press fell on the column.
bool ClickGB(Obj** graph, oPoint* point, oPane* pane);
// One step of the graph's sampling resolution, up (+1) or down (-1),
// kept in 0 ... 10; every plot but scatter plots and fields re-resolves.
void AccOne(Obj** graph, int direction);
// The plots of a graph or case theory re-resolved in the direction.
void AccTheory(Obj** theory, int direction);
