/*
 * Shows error and information dialogs for a numbered code, with an optional extra line. The code
 * travels in dlgcode, which must be set before the dialog runs because mErrorDialogInit turns it
 * into the message text. The extra line travels as the oErrorAux hook together with a static text
 * buffer.
 */
#include "base/errordialog.h"

#include <cstdio>

#include "base/dialoghost.h"
#include "base/error.h"
#include "base/fonttable.h"
#include "base/nativeport.h"
#include "base/reals.h"

int16_t dlgcode = 0;
uint8_t mInTrouble = 0;
mErrorAnswers answers = {nullptr};
mInfoAnswers infoAnswers = {nullptr};

namespace {
constexpr int32_t kStopIcon = 0x1000, kNoteIcon = 0x1010;

char oErrorAuxText[256];


int errorDialogsUp = 0;

// Repainting of other windows stays off while the error dialog runs, also
// when the dialog ends in an error; an error dialog over another one is
// trouble.
class InhibitRepaint {
 public:
  InhibitRepaint() {
    mInhibitDialogRepaint = 1;
    // The first dialog gives 1 > 1, no trouble; a second on top gives 2 > 1. Closing that one ends
    // the trouble, but repainting stays off until the first closes too.
    mInTrouble = ++errorDialogsUp > 1;
  }
  ~InhibitRepaint() {
    mInTrouble = --errorDialogsUp > 1;
    mInhibitDialogRepaint = errorDialogsUp > 0;
  }
  InhibitRepaint(const InhibitRepaint&) = delete;
  InhibitRepaint& operator=(const InhibitRepaint&) = delete;
};
}  // namespace

int32_t oMessageDialogIcon(int16_t dialogId) { return dialogId == kErrorDialogId ? kStopIcon : kNoteIcon; }

void oErrorAuxString(const char* text) {
  if (!text) {
    oErrorAuxText[0] = 0;
    oErrorAux = nullptr;
    return;
  }
  // Copies the text, cut to 255 bytes, so the caller's string need not outlive the call.
  std::snprintf(oErrorAuxText, sizeof oErrorAuxText, "%s", text);
  oErrorAux = oErrorAuxStringProc;
}

// The hook tells whether the buffer is current: once oErrorAux is cleared or replaced, the old
// text still in it is not returned.
const char* oGetErrorAuxString() { return oErrorAux == oErrorAuxStringProc ? oErrorAuxText : nullptr; }

std::string oErrorMessage(int16_t code) {
  std::string message = oErrorString(code);
  const char* aux = oGetErrorAuxString();
  if (aux && *aux) message.append(" ").append(aux);
  return message;
}

void oErrorAuxStringProc(oGraphPort* port, oZone* zone) {
  const int font = oGetDefaultFont('d');
  const oFontMetrics m = *oGetMetrics(font, port->sixteenPoints);
  const oCoord height = m.ascent + m.descent;
  const oCoord width = port->stringWidth(oErrorAuxText, font);
  const oCoord x = static_cast<oCoord>((int64_t{zone->left} + zone->right - width) / 2);
  // Centres the line, then goes down by the ascent to the baseline: zone 0 to 40, ascent 9 and
  // descent 3 give (40 - 12) / 2 + 9 = 23. The 64-bit sum cannot overflow.
  const oCoord y = static_cast<oCoord>((int64_t{zone->top} + zone->bottom - height) / 2 + m.ascent);
  port->drawString(oErrorAuxText, font, x, y);
}

void oErrorDialog(int16_t code) {
  oBeep();
  dlgcode = code;
  InhibitRepaint inhibit;
  DomErrorDialog(&answers);
}

void oInfoDialog(int16_t code) {
  dlgcode = code;
  DomInfoDialog(&infoAnswers);
}

void mErrorDialogInit() { oSetDText(kMessageTextItem, oErrorString(dlgcode)); }

void mErrorDialogAuxDraw() {
  // Both dialogs share this drawing, so the running answers record decides whose widget is used.
  oWidget* widget = mTheAnswerStruct == &infoAnswers ? infoAnswers.DisplayPort : answers.DisplayPort;
  if (oErrorAux && widget) oErrorAux(widget, &widget->portzone);
}

void mDrawMessageIcon(oGraphPort* port, int16_t dialogId) {
  port->drawImage(oMessageDialogIcon(dialogId), &port->portzone, &oBlack, &oWhite, 0);
}
