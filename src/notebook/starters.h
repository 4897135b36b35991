// The starter notebooks: the chooser (dialog 1048) that browses the
// "Starters" folder of the user folder in three lists side by side, one a
// folder level, and opens the chosen notebook as an untitled copy, or
// makes a new notebook or runs the open chooser instead. The chooser
// remembers, for the whole run, the name chosen in each list and reopens
// on them. Entries are sorted by name with the letters A to Z taken as
// lower case; a name such as "1) Basic_Algebra.vsk" is shown as
// "Basic Algebra", with a line above each row whose two-character prefix
// differs from the row before. Notebooks, text files and web pages can be
// opened; other files beep and leave the Open button disabled.
// The commands that open the folder itself and download starters are in
// notebook/commands.h.
#pragma once

#include <cstdint>

class oGraphPort;
class oListBox;

// No starters folder, and none to copy into the user folder.
constexpr int16_t kErrNoStarters = 13356;

constexpr int16_t kStarterNotebookDialog = 1048;
// Items of dialog 1048 and the statuses they close it with.
enum : int16_t {
  kStarterOpen = 5,    // 1
  kStarterCancel = 6,  // 0
  kStarterNew = 7,     // 2
  kStarterVersion = 15,
  kStarterFirstList = 17,  // lists 17, 18 and 19
  kStarterOpenOther = 20,  // 4
};
constexpr int kStarterPanels = 3;

// The chooser command. Without a starters folder 13356 is shown and a new
// notebook made instead; by the dialog's status: 1 opens the chosen file
// untitled, 2 makes a new notebook, 4 runs the open command, 0 ends.
void DoStarterNotebook();

// The hooks of dialog 1048. The list of a panel over its item, on the
// remembered entry; a click in a panel's list; the Open button enabled
// exactly when the chosen entry can be opened, and the version shown.
oListBox* InitStarterListBox(int16_t itemid, int panel);
void ClickStarterListBox(int16_t itemid, int panel);
void InitStarterDlg();

// Draws row cellno of the panel's list on the port, whose portzone is the
// row: the entry's name without its ordering prefix (a character and ')',
// then a blank) and a line across the row's top where that prefix differs
// from the row before's, without the endings of notebooks, pages and
// movies, with blanks for underscores.
void drawtemplate(oGraphPort* port, int cellno, int panel);

// Forgets the remembered choice, as the program starts.
void ForgetStarterChoice();
