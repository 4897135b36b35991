// The descriptions of the program's dialogs, from which their runners are
// generated (src/dialogs/dialogs.desc): per dialog its number, OK and
// Cancel items and set-up hook, per item its kind, where its value lies
// in the dialog's answers record and how it reacts to a hit. A runner
// hands its description, its answers record and its remembered position
// to the dialog host, which opens the dialog, fills the items from the
// record, runs it until a reaction sets a status, reads the items back
// and returns the status.
#pragma once

#include <cstdint>

#include "base/zone.h"

class oListBox;
class oWidget;

enum class oDescribedKind : uint8_t {
  edit,        // an edit text: a 240-byte text field
  statictext,  // a static text: a 240-byte text field
  check,       // a check box: an unsigned 8-bit field
  radio,       // a run of radio buttons item..last: a 32-bit index, -1 none
  popup,       // a popup on a user item: a 32-bit value and the popup's pointer
  list,        // a list box on a user item: a 32-bit row and the list's pointer
  widget,      // a user item the program draws, with its widget's pointer
  button,      // a button
};

constexpr int32_t kNoField = -1;
constexpr int32_t kNoStatus = -1;

struct oDescribedItem {
  int16_t item;
  int16_t last;  // the last button of a radio run; item otherwise
  oDescribedKind kind;
  bool disabled;  // disabled once the items are set up
  int32_t field;  // byte offset of the value in the answers record
  int32_t port;   // byte offset of the popup's, list's or widget's pointer
  int16_t menu;   // a popup's menu
  int32_t status;  // the status a hit sets, kNoStatus for none
  // Runs after the kind's own reaction to a hit of the item.
  void (*hook)(int16_t item);
  // Makes a list box's list.
  oListBox* (*makeList)();
  // A list click that changed the choice runs changed; with closeOnDouble
  // a double click that changed it closes the dialog with status 1.
  void (*changed)(int16_t item);
  bool closeOnDouble;
  // A widget that may be clicked when clickable(clickId) holds: released
  // inside, it closes the dialog with status clickId + 1.
  bool (*clickable)(int id);
  int16_t clickId;
};

struct oDialogDescription {
  int16_t id;
  const char* name;
  int16_t ok, cancel;  // -1 for none
  void (*setup)();
  // Draws one user item of the open dialog (popups, lists, widgets).
  void (*repaint)(short item);
  const oDescribedItem* items;
  int16_t count;
  // A message dialog: its text is item 2, the host may record it as such.
  bool message;
  // Runs at every pass of the dialog's loop, whether an event came or not,
  // so that work the dialog drives goes on while it waits.
  void (*idle)() = nullptr;
  // Answers a key (its character and modifiers) before the host's own
  // keys: the item the key hits, 0 when the dialog ignores the key, -1
  // when the host's keys decide.
  int16_t (*keys)(uint8_t c, uint16_t modifiers) = nullptr;
};

// The answers record of the dialog that runs; null when none does.
extern void* mTheAnswerStruct;

// Runs the described dialog through the dialog host with the answers
// record and the runner's remembered position; returns its status. An
// error of its hooks closes it and is raised again.
int32_t oRunDescribedDialog(const oDialogDescription& description, void* answers, oPoint* dialogpos);

// A widget over an item of the running described dialog, from the dialog
// host; null when the host draws none. The caller deletes it.
oWidget* oNewItemWidget(int16_t dialogId, int16_t item);

// The description's item entry that covers the item number (a radio run
// covers each of its buttons); null when none does.
const oDescribedItem* oDescribedItemOf(const oDialogDescription& description, int16_t item);
// The status a hit of the button sets: the description's, else 1 for the
// OK item and 0 for the Cancel item; kNoStatus for none.
int32_t oDescribedButtonStatus(const oDialogDescription& description, const oDescribedItem& item);
// A hook asks that the dialog close with the status once it returns; the
// host takes the request (kNoStatus when there is none), which clears it.
void oEndDescribedDialog(int32_t status);
int32_t oTakeDescribedEnd();

// Fields of the answers record by their offsets.
inline char* oAnswerText(void* answers, int32_t offset) { return static_cast<char*>(answers) + offset; }
template <class T>
T& oAnswerField(void* answers, int32_t offset) {
  return *reinterpret_cast<T*>(static_cast<char*>(answers) + offset);
}
constexpr int kAnswerTextSize = 240;
