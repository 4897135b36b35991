#include "base/errordialog.h"

#include <cstdio>

#include "base/error.h"
#include "base/reals.h"
#include "platform/dialoghost.h"

int16_t dlgcode = 0;

namespace {
char oErrorAuxText[256];

// Drawing of the extra text comes with the drawing ports; until then the
// hook only marks that the text is the installed extra item.
void oErrorAuxStringProc(oGraphPort*, oZone*) {}

void showMessageDialog(int16_t dialogId, int16_t code) {
  dlgcode = code;
  oGetDialogHost().showMessage(dialogId, oErrorString(code), oGetErrorAuxString());
}
}  // namespace

void oErrorAuxString(const char* text) {
  if (!text) {
    oErrorAuxText[0] = 0;
    oErrorAux = nullptr;
    return;
  }
  std::snprintf(oErrorAuxText, sizeof oErrorAuxText, "%s", text);
  oErrorAux = oErrorAuxStringProc;
}

const char* oGetErrorAuxString() { return oErrorAux == oErrorAuxStringProc ? oErrorAuxText : nullptr; }

void oErrorDialog(int16_t code) {
  oBeep();
  showMessageDialog(kErrorDialogId, code);
}

void oInfoDialog(int16_t code) { showMessageDialog(kInfoDialogId, code); }
