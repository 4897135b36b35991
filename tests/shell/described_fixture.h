// The hooks of the fixture dialogs (fixture.desc).
#pragma once

#include <cstdint>

class oGraphPort;
class oListBox;

// The index of the radio run 6 to 7 when its hook ran; -2 before.
extern int angleInHook;
void SeeAngle(int16_t item);
// Raises kFixtureSetUpError.
constexpr int16_t kFixtureSetUpError = 13200;
void FailSetUp();
// Shows the error dialog for kFixtureSetUpError.
void ShowAnError();
void DrawMark(oGraphPort* port);
// A list of 10 rows over item 3.
oListBox* MakeRows();
