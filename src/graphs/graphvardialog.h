// The graph-variable dialogs (852 to 855, two to five rows): the selected
// statement, then one row per variable the graph needs, space coordinates
// first, each with its role's letter, a list of candidate variables and a
// check box saying whether it is dependent; and the title-tag text dialog
// (851). The runners are generated; these are their hooks.
#pragma once

#include <cstdint>

struct Obj;
class Notebook;
class oGraphPort;
class oListBox;

// Keeps the active notebook across dialogs: a dialog deactivates the
// notebook's window, which is activated again only by a later event, and
// the command that asked goes on in its notebook.
class StayInNotebook {
 public:
  StayInNotebook();
  ~StayInNotebook();
  StayInNotebook(const StayInNotebook&) = delete;
  StayInNotebook& operator=(const StayInNotebook&) = delete;

 private:
  Notebook* notebook_;
};

// Runs the dialog for the minor type, the statement prop (may be null)
// shown, inside the current theory, and rebuilds the variable lists from
// it; false on Cancel, the lists left as they were.
bool gnQueryVariable(Obj** prop, int32_t minortype);

// The list box of a row, over its dialog item.
oListBox* InitGraphVarListBox(int32_t item, int32_t row);
// Draws a row's label: the role's text around the row's letter.
void DrawGraphVarLabel(int32_t row, oGraphPort* port);
// Keeps the number of checked boxes at the number of dependents needed,
// adjusting the boxes after the changed row first, cyclically; greys the
// boxes out where the dependents may not change.
void gnvUpdateChecks(int32_t changed, int32_t rows);
// The initial state of a row's check box.
bool getDepCheck(int32_t row, int32_t rows);

// The title-tag text dialog preset with the text; false on Cancel, else
// the text typed (239 characters at most) in text.
bool AskTagText(char* text);
