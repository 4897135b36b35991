// The error and information dialogs, and the extra item the next error
// dialog can carry: a line of extra text, or any drawing hook installed in
// oErrorAux (base/error.h).
#pragma once

#include <cstdint>
#include <string>

#include "base/gendialogs.h"

class oGraphPort;
class oWidget;
struct oZone;

constexpr int16_t kErrorDialogId = 803;
constexpr int16_t kInfoDialogId = 804;
constexpr int16_t kMessageTextItem = 2;
constexpr int16_t kMessageIconItem = 3;

// The image each of the two dialogs shows in its icon item: the error
// dialog's stop sign, the information dialog's note.
int32_t oMessageDialogIcon(int16_t dialogId);

// Code of the dialog shown last, and the answers records of the error and
// the information dialog (the widget of the extra item while one runs).
extern int16_t dlgcode;
extern mErrorAnswers answers;
extern mInfoAnswers infoAnswers;

// Sets (or with null clears) the extra text of the next error dialog; at
// most 255 characters are kept.
void oErrorAuxString(const char* text);
// The extra text while it is the installed extra item, else null.
const char* oGetErrorAuxString();
// What the error dialog says of the code in one line: its text, then after
// a blank the extra text when that is the extra item.
std::string oErrorMessage(int16_t code);
// Draws the extra text centred in the zone, in the system font.
void oErrorAuxStringProc(oGraphPort* port, oZone* zone);

// Set while the error layer is already failing: an error dialog is shown
// while another one is up.
extern uint8_t mInTrouble;

// Beeps and shows the error dialog with the code's text and the extra item.
void oErrorDialog(int16_t code);
// The same without the beep, as an information dialog.
void oInfoDialog(int16_t code);

// Hooks of both dialogs' runners: the set-up puts the text of dlgcode into
// item 2; the drawing of the extra item calls the installed hook with the
// widget and its zone.
void mErrorDialogInit();
void mErrorDialogAuxDraw();
// Draws the dialog's icon (oMessageDialogIcon) in the port of its icon item.
void mDrawMessageIcon(oGraphPort* port, int16_t dialogId);
