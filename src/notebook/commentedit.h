// Editing a comment's text in the box editor: entering and leaving a
// comment, the keys it takes itself, clicks and the caret blink, and the
// New Comment command.
#pragma once

#include <cstdint>

#include "expr/obj.h"

class eExpr;
class eString;
struct ExprContext;

// The one editing context of comments and the theory holding the comment
// being sized, drawn or edited.
extern ExprContext myContext;
extern Obj** commentTheory;
// Set while the spoken text of a comment is made: every word then reads as
// a function name.
extern uint8_t oDoingZuroVevivComment;

// At start: the comments' editing context gets its selection array of two
// entries, none selected, and the default catalogue is made (DefaultCAT,
// also CurrentCAT).
void InitComments();
// A comment is being edited in its own editing context (not a dialog's).
bool EditingComment();
// Makes the comment the one being edited; the notebook's selection is
// cleared.
void SelectComment(Obj** comment);
// Enters the comment with its whole top paragraph selected.
void SelectInComment(Obj** comment);
// The editor's selection in the edited comment becomes the range of the
// row, caret shown.
void ShowCommentSelection(eString* row, int32_t left, int32_t right);
// A key or command code for the comment being edited.
void KeyComment(int32_t chr);
// The codes a comment turns into notebook commands; true when taken.
bool SpecialCase(int32_t chr);
// Splits the comment being edited at the caret.
void SplitComment();
// The root box the editor's undo puts back into the comment being edited.
void InstallComment(eExpr* root);

// Ends the editing of a comment that goes away, without drawing.
void ForgetComment(Obj** comment);

// New Comment: a comment of one selected blank after selobj (the first
// selected object when null), or in place of a fresh empty assumption.
// Standalone, its insertion is recorded for undo.
void DoNewComment(Obj** selobj, bool standalone, char kindchar);
// A two-byte character typed into the notebook: into the comment being
// edited, else into a new empty one after the first selected object.
void CommentAsianKeystroke(uint16_t c);
