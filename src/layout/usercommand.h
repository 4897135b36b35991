// The one entry of command codes and typed keys: the keyboard, the menus,
// the palettes, the guided examples and the macros all hand their codes
// to tUserCommand.
#pragma once

#include <cstdint>

// The universal command codes.
enum : int32_t {
  kCmdNewNotebook = 0x7560,
  kCmdOpenNotebook = 0x7561,
  kCmdQuit = 0x7565,
};

// Carries out the command code (arg is not read; callers pass 0). An error
// shows its message and goes no further. Of the commands only Quit is
// carried out so far; the others report that they are not available yet.
void tUserCommand(int32_t code, int32_t arg);

// Inserts a page break after the selection (not available yet).
void DoNewPageBreak();
