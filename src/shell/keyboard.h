// The keyboard: key events become 16-bit program key codes for the active
// window's keystroke (or two-byte script characters for its
// asianKeystroke), and program key codes become readable descriptions.
//
// A program key code: bits 0-7 a character or a special key's number, bit
// 8 (0x100) a special key, Shift on a special key adds 0x40, bit 9 (0x200)
// Command (Ctrl), bit 10 (0x400) Control (Super).
#pragma once

#include <cstdint>

#include "base/events.h"

constexpr int kDepictTextSize = 256;

// Hands the key event in mTheEvent to the active window, when there is one.
void mKeyboardEvent();
// The program key code of a key event; 0 for a key without one.
int mGetVellKeyCode(const oEventRecord* ev);
// The character the event's key gives with its Shift, Caps Lock and Option
// state but without Command and Control.
int FixupKeystroke(const oEventRecord* ev);
// Writes the readable description of a program key code (at least 32
// once Command and Control are taken off) into text (kDepictTextSize
// bytes); empty when the key has none.
void oDepictKeystroke(int code, char* text);
// Matches the keyboard to a font's script: the display's input methods
// serve every script, so nothing is switched.
void oSetKbdFont(const char* family);
