// Notebook comments and their editing in the equation editor.
#pragma once

#include <cstdint>

#include "expr/obj.h"

struct oPoint;

// The record a comment prop Q owns (its one data word). The root box of
// its text joins it with the equation editor.
struct ComBlock {
  char kind;        // a lower-case letter; the program makes 'c'
  int32_t bgcolor;  // background colour as an occBGR pixel value; -1 white
};

inline ComBlock*& CommentRecord(Obj** comment) { return reinterpret_cast<ComBlock*&>(ObjWord(comment, 0)); }

// The comment being edited (null: none; no comment is edited yet) and the
// flag set while a comment prop draws its text.
extern Obj** theComment;
extern uint8_t inDrawComment;

// Ends the editing of a comment, if one is being edited.
void ZeroComment();
// A press on a comment's text, which the comment editor takes.
void ClickComment(Obj** comment, oPoint* downpt);
// One blink of the caret of the comment being edited, if one is.
void IdleComment();
// Forgets the laid-out boxes of a comment, to be measured again.
void DeSizeComment(Obj** comment);

// The size pass of a comment prop into tWidth, tHeight and tMath, and its
// draw pass at tWhere. Until comments hold text, a comment is its icon
// column beside one empty line.
void SizeComment(Obj** comment);
void DrawComment(Obj** comment);

// A new comment prop with a copy of the comment's record and its outline
// level and collapsed and locked flags (a root).
Obj** DuplicateComment(Obj** comment);
// Frees the comment's record; the node itself is released by the caller.
void DisposeComment(Obj** comment);

class eString;
// Backspace at the very start of a comment's equation; no comment holds
// boxes yet, so there is no comment to merge or select: the caret stays.
void eDeleteAtStartOfExpr(eString* row);
