// The selection scanning commands: each item of a part of the notebook is
// selected for a moment in turn, until the user presses a key or the
// mouse: the children of the selected object (0x6330), the props of the
// main theory (0x6340), or whatever a click on the main theory can hit,
// row by row (0x6341).
#pragma once

#include <cstdint>

struct Sel;

enum : int32_t { kCmdScanObject = 0x6330, kCmdScanProps = 0x6340, kCmdScanByClicking = 0x6341 };

// Whether the code is one of the scan commands (0x6320, 0x6321, 0x6330,
// 0x6331, 0x6340, 0x6341); the codes without a scan of their own only
// leave the entry's object out of the selection.
bool IsScanCommand(int32_t code);
void ScanSelection(Sel* sel, int32_t cmd);
