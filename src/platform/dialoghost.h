// Every modal question of the program goes through one dialog host: the
// window back end shows real dialogs, tests script the answers.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The state of a running dialog's items by item number: texts (Mac Roman)
// of static and edit items, values of check boxes, radio buttons and
// popups, and which items are disabled.
struct oDialogItems {
  std::map<int16_t, std::string> text;
  std::map<int16_t, int32_t> value;
  std::map<int16_t, bool> disabled;
};

class oDialogHost {
 public:
  virtual ~oDialogHost() = default;
  // Shows the message dialog of resource id dialogId (803 error, 804
  // information) with its text (Mac Roman) and an optional extra text, and
  // waits for OK. Returns the dialog status (1).
  virtual int showMessage(int16_t dialogId, const char* text, const char* extra) = 0;
  // Runs the modal dialog of resource id dialogId with its items in the
  // given state until an item closes it; returns that item's number, with
  // the items' final state left in items.
  virtual int runDialog(int16_t dialogId, oDialogItems& items) = 0;
  // Runs the open (save false) or save file chooser. prompt (Mac Roman) is
  // the save dialog's button label; endings (such as ".vsk", compared
  // without regard to case) are the files offered, all files when empty.
  // *path (UTF-8) holds on entry the proposed file and, when the user
  // chooses, the chosen one; returns false, leaving it, when cancelled.
  // A host without a chooser cancels.
  virtual bool chooseFile(bool save, const std::string& prompt, const std::vector<std::string>& endings,
                          std::string* path);
};

// The host in force; the default one writes messages to standard error
// and answers every other dialog with its cancel item (2) and every file
// chooser with cancel.
oDialogHost& oGetDialogHost();
// Installs a host (null puts the default back); the caller keeps ownership.
void oSetDialogHost(oDialogHost* host);
