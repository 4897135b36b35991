// The items of the modal dialog being run. A dialog's runner makes its
// items the running dialog's from its set-up hooks to its closing; the
// item services act on them.
#pragma once

#include <cstdint>

#include "platform/dialoghost.h"

class oRunningDialog {
 public:
  explicit oRunningDialog(oDialogItems& items);
  ~oRunningDialog();  // the dialog that ran before becomes the running one again
  oRunningDialog(const oRunningDialog&) = delete;
  oRunningDialog& operator=(const oRunningDialog&) = delete;

 private:
  oDialogItems* outer_;
};

constexpr int kDialogTextSize = 240;

// The text of an item of the running dialog (at most 239 characters) in a
// buffer valid until the next call.
const char* oGetDText(int16_t item);
// Sets the text of an item of the running dialog; null changes nothing.
void oSetDText(int16_t item, const char* text);
