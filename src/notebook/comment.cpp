#include "notebook/comment.h"

#include "base/memory.h"
#include "boxes/selection.h"
#include "boxes/string.h"
#include "layout/engine.h"

Obj** theComment = nullptr;
uint8_t inDrawComment = 0;

// Comment editing comes with the equation editor; until then no comment is
// ever being edited or holds laid-out boxes.
void ZeroComment() {}
void IdleComment() {}
void DeSizeComment(Obj**) {}

void SizeComment(Obj**) {
  tWidth = dIconSize + dIconHalf + dSixteen;
  tHeight = dIconSize + dTwo;
  tMath = dIconHalf + dOne;
}

void DrawComment(Obj**) {}

// Comments hold no boxes yet, so a press on one has no text to place the
// caret in.
void ClickComment(Obj**, oPoint*) {}

Obj** DuplicateComment(Obj** comment) {
  Obj** copy = NewObj('Q', kSlotSize);
  CommentRecord(copy) = nullptr;
  if (const ComBlock* source = CommentRecord(comment)) {
    auto* record = static_cast<ComBlock*>(oAllocMem(sizeof(ComBlock)));
    *record = *source;
    CommentRecord(copy) = record;
  }
  (*copy)->level = (*comment)->level;
  (*copy)->collapsed = (*comment)->collapsed;
  (*copy)->locked = (*comment)->locked;
  return copy;
}

void DisposeComment(Obj** comment) {
  if (ComBlock* record = CommentRecord(comment)) oDisposeMem(record);
  CommentRecord(comment) = nullptr;
}

void eDeleteAtStartOfExpr(eString* row) { eSelect(row, 0, 0, 0, 0); }
