// Notebook comments: props of styled text whose content is a tree of
// equation-editor boxes, and their editing in the equation editor.
#pragma once

#include <cstdint>

#include "expr/obj.h"

struct tsts;
class Notebook;

struct oPoint;
class eHeader;
class eDxString;
class eString;

// The record a comment prop Q owns (its one data word). The root box
// holds the top paragraph in its one slot and points back at the prop.
struct ComBlock {
  eHeader* header;  // owned with the whole box tree
  char kind;        // a lower-case letter; the program makes 'c'
  int32_t bgcolor;  // background colour as an occBGR pixel value; -1 white
};

inline ComBlock*& CommentRecord(Obj** comment) { return reinterpret_cast<ComBlock*&>(ObjWord(comment, 0)); }

// The comment being edited (null: none; no comment is edited yet) and the
// flag set while a comment prop draws its text.
extern Obj** theComment;
extern uint8_t inDrawComment;

// A new comment prop of the kind holding the row as its top paragraph
// (the comment owns it from now on), on the background colour (an occBGR
// pixel value, -1 for white). The prop is not inserted anywhere.
Obj** NewCommentFromExprWithBGColor(eString* dx, char kindchar, int32_t color);
// The comment's top paragraph: the one slot of its root box.
eString* CommentTop(Obj** comment);

// Ends the editing of a comment, if one is being edited: its highlight is
// hidden, nothing is tidied.
void ZeroComment();
// A press on a comment's text (tWhere its zone), which enters the comment
// and places the editor's caret at the point pinned into the text.
void ClickComment(Obj** comment, oPoint* downpt);
// One blink of the caret of the comment being edited, if one is.
void IdleComment();

// Appends the text to the paragraph: each blank a space, the other
// characters in words of at most 17 characters that the encoding's reader
// reads as one (a run of letters or of digits; any other character alone),
// in the style and colour byte. Text judged two-byte script goes in two-byte words, each character
// its byte and the next. Returns the paragraph, which may have been
// reallocated.
eString* AppendText(eString* dx, const char* text, int32_t cnt, const tsts* ts, uint8_t colorby);
// A comment of the text in the zero type style, colour byte 0, wrapped at
// width points (0: the preferences' comment width, 468 without them).
Obj** NewComment(const char* text, int32_t width, char kindchar);
// A comment of the paragraph on a white background.
Obj** NewCommentFromExpr(eDxString* dx, char kindchar);
// Forgets the laid-out boxes of a comment and the prop's size up to the
// root, to be measured again.
void DeSizeComment(Obj** comment);
// DeSizeComment on every comment of the notebook, in theories and graphs
// too, and every view of it repainted.
void DeDrawAllComments(Notebook* notebook);
// Adds the fonts of a laid-out comment's characters to the fonts the
// PostScript document declares; nothing for a comment not laid out.
void CommentPSFonts(Obj** comment);

// The size pass of a comment prop into tWidth, tHeight and tMath: the
// text right of the icon column, its axis on the prop's axis, at least
// an icon high. The root box is placed relative to the prop's zone.
void SizeComment(Obj** comment);
// The draw pass at tWhere: the text on the comment's background, the
// margins erased around it.
void DrawComment(Obj** comment);

// A new comment prop with a deep copy of the box tree, the same kind and
// background, at the source's outline level with its collapsed and
// locked flags (a root).
Obj** DuplicateComment(Obj** comment);
// Frees the box tree and the comment's record; the node itself is
// released by the caller.
void DisposeComment(Obj** comment);

// Backspace at the first position of a row of the comment being edited:
// nothing in a theory's first prop; after another comment the two merge
// (without undo) and editing goes on in it at the junction; after any other
// prop the comment is selected as a whole.
void eDeleteAtStartOfExpr(eString* row);
// A top paragraph brought to plain content or exactly one galley: the
// items beside a galley become its rows, further galleys join it, one-column
// matrices inside its rows are spread into rows of their own.
void CleanUpComment(eString* topstr);
// The paragraph holds exactly one galley: a one-column matrix of
// paragraphs.
bool hasgalley(eString* str);
