// The one entry of command codes and typed keys: the keyboard, the menus,
// the palettes, the guided examples and the macros all hand their codes
// to tUserCommand.
#pragma once

#include <cstdint>

struct Obj;
struct oZone;

// The universal command codes.
enum : int32_t {
  kCmdNewNotebook = 0x7560,
  kCmdOpenNotebook = 0x7561,
  kCmdQuit = 0x7565,
  kCmdStarterNotebook = 0x7566,
};

// Carries out a command code or typed key (arg is not read): the universal
// commands, the notebook's commands, then the key typed at every selected
// place of the active notebook. An error shows its message and ends the
// stage it arose in.
void tUserCommand(int32_t code, int32_t arg);

// The arguments of DoNewGraphStuff for a new-graph or new-plot command
// code; false for any other code.
bool GraphCommandOf(int32_t code, int32_t* kind, int32_t* type);

// What shows the first selected place after a command that asks for it
// (the views' ResizeToBirddog; tests watch the calls through it).
extern void (*ShowSelectionAfterCommand)(Obj** obj, int32_t whole, oZone* zone);
