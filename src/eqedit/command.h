// The editing command being executed, in its least form: the selection it
// works on, its code, the modify bracket around each change of a box, the
// box a typed character becomes and the style and colour it gets.
#pragma once

#include <cstdint>

#include "boxes/selection.h"
#include "eqedit/typestyle.h"

class eExpr;

extern esel TheSel;
extern int32_t TheCommand;  // a typing command's low byte is the character
extern esel InsertedSel;    // what an insertion or traversal produced
extern uint8_t kBulkMode;

void PrePreModify(int mode);
void PreModify(eExpr* box);
// The box and the boxes around it are laid out again at the next sizing.
void PostModify(eExpr* box);
// A one-character box for the command's character in the command's style
// and colour.
eExpr* TheCommandWord();
// The pending style and colour of the editing context when there are
// ones; otherwise the style and colour of the word the working selection
// lies in (none in a row).
void GetTheCommandFont(tsts* ts, uint8_t* colorbyte);
// The style the characters of the selection share; what they differ in
// is left unset.
void GetAbstractFont(const esel* sel, tsts* ts);
// Brings the shown font up to date with the selection; no pane shows one.
void SetExprPaneFont(void* palette, int flag);
// The command bound to a program key code in KeystrokeCommands; 0 for a
// key without one.
int32_t TranslateChar(int key);
// Clears the sized flag of the box and every box under it.
void InvalUnder(eExpr* box);
