// The keystroke command table: the command each program key code performs.
#pragma once

#include <cstdint>

constexpr int32_t kKeyCodeCount = 2048;
// The command 0x0F00 + c types the character c.
constexpr int32_t kTypeCharCommand = 0x0F00;

// The table in force, kKeyCodeCount entries indexed by key code.
extern int32_t* KeystrokeCommands;

// For a user interface in a script other than the Roman one, every key
// from 32 to 255 types its own character. Run once at start-up.
void MassagePrefs();
