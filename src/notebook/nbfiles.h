// The File commands of notebook windows: opening a document into a new
// window (once only, safely, with the document held locked while its
// window is open), saving under the view's name or a new one, the
// save-changes question when the last view of a notebook closes, reverting
// to the saved document, and auto-saving from the idle work.
#pragma once

#include <cstdint>

class FileView;
class oFilename;

// The document could not be held open for writing (read-only, or locked
// by another program): its window opens as untitled.
constexpr int16_t kErrCannotHoldDocument = 13332;
// Reverting found no readable document.
constexpr int16_t kMsgRevertFailed = 13357;
// General strings: the open and save prompts.
constexpr int32_t kOpenPrompt = 594;
constexpr int32_t kSavePrompt = 604;

// The Alt key stands for the Option key of the open commands: held when
// the command runs or when its file chooser returns, it keeps what a
// damaged document gave before the damage.
bool OptionKeyHeld();

// Retitles the active view's Window-menu item (checked) with newname.
void ReLabelWindowsMenu(const char* newname);
// Asks, with general string prompt, for the name the active view saves
// under: on a choice the view takes it, its window and menu item are
// retitled and it is no longer untitled (1); 0 when cancelled or when no
// view is active.
uint8_t PromptForName(int32_t prompt);

// Opens a document: the window of a view already on the file comes to the
// front; a catalogue opens nothing; a web page opens in its application;
// stationery opens untitled; anything else through openFV. Returns the
// view, or null.
FileView* OpenFileView(const oFilename* filename, bool untitled);
// Reads the document into a new window and brings it to life: 13340 for
// an empty file and the head's errors are raised before any window is
// made; a read error closes the window again and is shown (null). A view
// that is not untitled holds the document open and locked; when it cannot
// (read-only, or held by another), 13332 is shown and the view becomes
// untitled.
FileView* openFV(const oFilename* filename, bool untitled);
// Reads getstream into the view's notebook (made active); with the Option
// key what came before a damage stays, otherwise the window closes and the
// error is shown as the document's (ReportOpenError), null. The notebook
// is left unchanged-marked.
FileView* ReadInSafely(FileView* view);
// Finishes a new window: compiles the main theory, puts the caret into a
// last empty assumption, lays the notebook out for the view, brings the
// window to life and activates it.
void SpankBaby(FileView* view);

// The first step of a new notebook: the template "NewNote.vsk" of the user
// folder, opened untitled; false (nothing shown, no window left) when it
// could not be opened.
bool OpenNewNotebookTemplate();

// The File commands, on the active view.
void DoOpenNotebook();
// Each answers whether the notebook was saved (1 also when there is no
// view to save).
uint8_t DoSaveAsNotebook();
uint8_t DoSaveNotebook();
// The active view's window closes unless its save-changes question was
// cancelled or its save failed (0); 1 with no active view.
uint8_t DoCloseNotebook();
void DoRevert();
