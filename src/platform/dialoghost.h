// Every modal question of the program goes through one dialog host: the
// window back end shows real dialogs, tests script the answers.
#pragma once

#include <cstdint>

class oDialogHost {
 public:
  virtual ~oDialogHost() = default;
  // Shows the message dialog of resource id dialogId (803 error, 804
  // information) with its text (Mac Roman) and an optional extra text, and
  // waits for OK. Returns the dialog status (1).
  virtual int showMessage(int16_t dialogId, const char* text, const char* extra) = 0;
};

// The host in force; the default one writes messages to standard error.
oDialogHost& oGetDialogHost();
// Installs a host (null puts the default back); the caller keeps ownership.
void oSetDialogHost(oDialogHost* host);
