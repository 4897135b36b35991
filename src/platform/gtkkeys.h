// Keys of the window system as the program's key events: a GDK key event
// becomes an event record whose message holds the character the key gives
// (with Shift, Caps Lock and the level keys, never with Ctrl or Super) in
// bits 0-7 and the key's virtual key code in bits 8-15: the main keys
// below 0x40, the keypad 0x40 to 0x5F, the function and movement keys 0x60
// to 0x7F, as on the keyboards the key codes come from.
#pragma once

#include <gdk/gdk.h>

#include <cstdint>

#include "base/events.h"

// The modifier bits of a GDK state: Ctrl is Command, Alt is Option, Super
// is Control.
uint16_t oGdkModifiers(guint state);
// The modifier bits once the key event has happened: GDK's state is the
// one before the key, so a modifier key's own bit is added at its press
// and taken off at its release.
uint16_t oGdkKeyModifiers(const GdkEventKey& key);

// The message of a key event: false for a key the program has no use for
// (a modifier alone, a key without a character or a code).
bool oGdkKeyMessage(const GdkEventKey& key, uint32_t* message);

// The key messages of a character committed by an input method: one, on
// a main key that gives it, for a character with a Mac Roman byte; else
// the two bytes of its Shift-JIS code, marked kScriptByteFlag; else none.
// Answers their number.
int oCommittedMessages(gunichar u, uint32_t messages[2]);

// The Mac Roman character the key of the virtual key code gives with the
// modifiers (Shift, Caps Lock, Option) on a standard US keyboard; -1 for a
// code no such key has, -2 when the key gives no character with them.
int oStandardKeyCharacter(uint8_t virtualKey, uint16_t modifiers);

// The same through the keyboard layout of the display.
int oDisplayKeyCharacter(uint8_t virtualKey, uint16_t modifiers);
