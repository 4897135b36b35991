// The editing commands of the box editor: every edit of a box tree arrives
// as one 16-bit command code (a typed character, an insertion, an editing
// command) and is applied to each selection in turn inside the modify
// protocol: one undo snapshot per command, the highlight hidden while boxes
// change, a changed leaf repainted at once where that is cheap.
//
// Command code bits: 15 back-select (the caret first widens back over the
// item before it), 14 set for an insertion or editing command, 13 (with 14)
// set for an editing command; the low byte is the argument.
#pragma once

#include <cstdint>
#include <functional>

#include "boxes/selection.h"
#include "eqedit/typestyle.h"

class eExpr;

extern esel TheSel;
extern int32_t TheCommand;  // a typing command's low byte is the character
extern esel InsertedSel;    // what an insertion or traversal produced
extern uint8_t kBulkMode;   // many changes at once: no per-command work
extern uint8_t eChanges;    // some box changed during the command
// Some step of the command took the pending next-character style.
extern uint8_t PleaseSquelch;

// Runs the work on the private copy of the selections (eSaveSel), then
// frees the copy; an error frees it too and ends the command before it is
// passed on. The working selection TheSel holds only while the work runs.
void OnTheSavedSel(esel* saved, const std::function<void()>& work);
// The one entry of editing commands; typing is the undo kind (0 a change
// that always takes its own snapshot). Nothing without an editing context.
void eUserCommand(int cmd, int typing);
// The command code bound to a program key code; 0 for a key without one.
int32_t TranslateChar(int key);
// Inserts the box tree (now the editor's) at the editor's first selection,
// or at the end of the text when nothing is selected, with the caret on its
// first placeholder (the old selection filling it); words beside it merge
// and the change is shown.
void InsertExpr(eExpr* tree);
// The same with the caret after the tree, leaving the words and the
// showing of the change to the caller.
void InsertExprNoUnify(eExpr* tree);
// Paste: the clipboard's equation encoding while a comment is edited, else
// its text, else its picture. Text of comment records goes to the
// notebook's Paste; in a comment of the program's kind, text that looks
// like mathematics is read as notebook text into boxes and a table of
// numbers becomes a new table; an encoding block in the text goes in as
// its tree; other text is typed.
void eDoPaste();
// Types the bytes as keys in one undo step; control characters are
// dropped, CR LF counts as one.
void eInsertText(const char* textdata, int32_t len);
// Copies the selections as one row; nothing changes in the tree (a cut
// deletes afterwards). One embedded picture goes on the clipboard as
// itself; otherwise the row's equation encoding (kind 2, with cut or
// cbTarget 1) and its text through the plain-text catalogue (kind 1), or
// with aspict a picture of the row. Only carets selected: nothing.
void eDoCopy(uint8_t cut, uint8_t aspict, int cbTarget);
// The selections' text as the plain-text catalogue writes it, alone or,
// styled, with the same text as RTF beside it.
void eDoCopyAsText(bool styled);

// Where the editor hands the notebook's new, open, save and print
// commands: the notebook's command entry.
extern void (*eNotebookCommand)(int32_t code, int32_t arg);

namespace eqedit {
// Runs a command that acts once for the whole editor; false when it must
// still be applied to each selection.
bool oneShotCommand(int cmd);
}  // namespace eqedit

// The command of TheCommand at TheSel.
void DoCommand();
void DoEditingCommand();
// With bit 15 of TheCommand: widens a caret back over the digits or the
// function name before it (never over a space or tab), then clears the bit.
void HandleBackSelect();
// The character at the selection's left index is a digit or the decimal
// character.
bool isnum(class eWord* w);
// Selects the whole comment being edited; nothing without one.
void SelectAllVosk();

// The command state as the program starts: no undo snapshot, no bulk
// mode, no commands counted while input was pending.
void eResetCommandState();

// The modify protocol.
void PrePreModify(int typing);
void PreModify(eExpr* box);
// The box changed: the host marks it and the boxes above it for sizing,
// and a changed leaf is repainted at once unless bulk or faster mode is on.
void PostModify(eExpr* box);
void PostModifyPaint(eExpr* box);
// One snapshot and one repaint around many changes.
void PreBulkModify();
void PostBulkModify();
void eInvalAbove(eExpr* box);
void eInvalOver(eExpr* box);
// Clears the sized flag of the box and every box under it.
void InvalUnder(eExpr* box);
// The selected boxes get the colour byte in cmd's low byte.
void SetColor(esel* sel, int cmd);
// The colour for a box inserted at sel: the pending one, else that of the
// box at the selection; black when none.
uint8_t GetSelColor(esel* sel);

// A one-character box for the command's character in the command's style
// and colour.
eExpr* TheCommandWord();
// The style and colour of a box the command makes at TheSel: the common
// style of the selection with the pending style imposed, the command's
// named style when it carries one, and GetSelColor.
void GetTheCommandFont(tsts* ts, uint8_t* colorbyte);
// The common style of the selection's characters, slippery styles left out.
void GetAbstractFont(const esel* sel, tsts* ts);
void SectFont(const esel* sel, tsts* ts, bool firsttime, bool doingslippery);

#include "eqedit/fontcommands.h"
