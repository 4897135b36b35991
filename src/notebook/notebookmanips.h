// The notebook's side of the commands that make conclusion lines: the
// manipulation framework, the recording and replay of steps, undo, typing
// and layout, installed for the engine's substitute, apply, take and
// commute; and manipulating with the mouse, Command held: a double click
// on the selection simplifies it (or toggles the rows of selected props),
// a press on it drags it onto a drop target.
#pragma once

#include <cstdint>

#include "base/region.h"
#include "base/zone.h"

class Notebook;

void InstallNotebookManipulationHooks();

// A drop tester: with doit 0 whether the point (view coordinates) is a
// target, the drag highlight set to show it; with doit 1 the drop done
// there. Nonzero when it applies.
using DropTester = int (*)(oPoint* point, bool doit);
constexpr int kDropTesterCount = 5;
// Asked in this order: substitute, take, isolate, commute, outline.
extern DropTester DropTesters[kDropTesterCount];

// The drag: the selection's region moved with the mouse and drawn as an
// outline, the target the testers set for the mouse's place, the one
// shown inverted, and the last mouse place seen. Regions exist only while
// a drag runs.
extern oRegion* ghostregion;
extern oRegion* ManHiliteRegion;
extern int32_t ManHiliteRow, ManHiliteCol;
extern oRegion* lastHiliteRegion;
extern int32_t lastHiliteRow, lastHiliteCol;
extern oPoint lastup;

// A Command press on the selection: a double click manipulates at once,
// else the selection is dragged in the active view until the release.
// An error of a tester or of the drop ends the drag (nothing left drawn,
// its regions gone) and is passed on.
void ClickManipulate(oPoint* dp);
// The drag's start at the press: the selection's outline drawn, the
// target under the point shown.
void StartManipulationDrag(oPoint* dp);
// Simplifies the selection, or toggles the rows of selected props.
void DClickManipulate(oPoint* dp);
// The first tester that finds a target at the point sets the drag
// highlight; with none it is empty, row and column -1.
void SetManHiRgn(oPoint* pp);
// The first tester that accepts the point drops there.
void DoManipulate(oPoint* pp);
// The tracking callbacks of a drag.
void mandrag(oPoint* up);
void manrelease(oPoint* up);
void manghost(oPoint* here);
// A drag running in the notebook is forgotten without drawing (its views
// are going): its regions are disposed and its release drops nothing.
void ForgetManipulationDrag(const Notebook* notebook);
