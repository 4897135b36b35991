// The dialog host of the program: the message dialogs and the dialogs of
// the host's callers run as real dialogs on the dialog runtime. A generic
// runner serves the callers: a button closes the dialog with its number
// (the items' Cancel item with 0), a check box toggles, the radio buttons
// of a run stay exclusive. A described dialog runs as its description
// says.
#pragma once

#include "base/dialoghost.h"

class oRuntimeDialogHost final : public oDialogHost {
 public:
  int showMessage(int16_t dialogId, const char* text, const char* extra,
                  const oDialogItemPainter& paintExtra) override;
  int runDialog(int16_t dialogId, oDialogItems& items) override;
  // The described dialog run on the runtime (shell/describedrun.cpp).
  int32_t runDescribed(const oDialogDescription& description, void* answers, oPoint* dialogpos) override;
  oWidget* newItemWidget(int16_t dialogId, int16_t item) override;
  // The status dialog open and drawn on the dialog runtime until hidden.
  void showStatus(int16_t dialogId, oPoint* dialogpos) override;
  void hideStatus() override;
  // The bar drawn in the status dialog's user item 2: a frame, filled from
  // its left to the part done.
  void showStatusProgress(int32_t done, int32_t total) override;
};

// Installs the host for the run of the program.
void InstallRuntimeDialogHost();
