// The error and information dialogs, and the extra text the next error
// dialog can carry.
#pragma once

#include <cstdint>

constexpr int16_t kErrorDialogId = 803;
constexpr int16_t kInfoDialogId = 804;

// Code of the dialog shown last.
extern int16_t dlgcode;

// Sets (or with null clears) the extra text of the next error dialog; at
// most 255 characters are kept.
void oErrorAuxString(const char* text);
// The extra text while it is the installed extra item, else null.
const char* oGetErrorAuxString();

// Beeps and shows the error dialog with the code's text and the extra item.
void oErrorDialog(int16_t code);
// The same without the beep, as an information dialog.
void oInfoDialog(int16_t code);
