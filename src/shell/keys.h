// The keystroke command table: the command each program key code performs.
#pragma once

#include <cstdint>

constexpr int32_t kKeyCodeCount = 2048;
// The command 0x0F00 + c types the character c.
constexpr int32_t kTypeCharCommand = 0x0F00;

// Program key codes of the editing keys and of Return and Enter, plain and
// with Shift.
constexpr int32_t kKeyCodeDelete = 0x108;
constexpr int32_t kKeyCodeTab = 0x109;
constexpr int32_t kKeyCodeForwardDelete = 0x11A;
// Left, right, up and down.
constexpr int32_t kKeyCodeLeftArrow = 0x11C;
constexpr int32_t kKeyCodeReturn = 0x10D;
constexpr int32_t kKeyCodeEnter = 0x103;
constexpr int32_t kKeyCodeShiftReturn = 0x14D;
constexpr int32_t kKeyCodeShiftEnter = 0x143;

// The table in force, kKeyCodeCount entries indexed by key code.
extern int32_t* KeystrokeCommands;

// For a user interface in a script other than the Roman one, every key
// from 32 to 255 types its own character. Run once at start-up.
void MassagePrefs();
