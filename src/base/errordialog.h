// The error and information dialogs, and the extra item the next error
// dialog can carry: a line of extra text, or any drawing hook installed in
// oErrorAux (base/error.h).
#pragma once

#include <cstdint>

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

// The answers record of both dialogs: the widget their runner makes over
// the drawing item, for as long as the dialog runs.
struct mErrorAnswers {
  oWidget* DisplayPort;
};

// The runner of one of the two dialogs: shows it for dlgcode with the
// answers record and returns the dialog status. The dialogs install both
// runners at start-up; by default a dialog is not shown and its status is 1.
using oMessageDialogRunner = int (*)(mErrorAnswers* answers);
// Installs the runners of the error and the information dialog; null puts
// the default back.
void oSetMessageDialogRunners(oMessageDialogRunner errorDialog, oMessageDialogRunner infoDialog);

// Code and answers of the dialog shown last.
extern int16_t dlgcode;
extern mErrorAnswers answers;

// Sets (or with null clears) the extra text of the next error dialog; at
// most 255 characters are kept.
void oErrorAuxString(const char* text);
// The extra text while it is the installed extra item, else null.
const char* oGetErrorAuxString();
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
