#include "notebook/comment.h"

#include "base/color.h"
#include "base/memory.h"
#include "boxes/driver.h"
#include "boxes/selection.h"
#include "boxes/string.h"
#include "boxes/template.h"
#include "eqedit/command.h"
#include "eqedit/edit.h"
#include "layout/desize.h"
#include "layout/engine.h"
#include "layout/proprows.h"
#include "layout/typestyles.h"
#include "layout/updateprefs.h"
#include "notebook/prefs.h"
#include "output/printstate.h"

Obj** theComment = nullptr;
uint8_t inDrawComment = 0;

namespace {
// The ruler mode of the layout preferences (off without them).
uint8_t rulerMode() { return UpdatePrefs ? UpdatePrefs->rulers : 0; }

// The layout state a comment's boxes are sized and drawn in: the plain
// guide modes with the preferences' rulers and the first type style.
void enterCommentLayout() {
  SetGuideVars(0, 0, rulerMode(), 0);
  LocalTypeStyle = TheTypeStyles[0];
}

oZone zoneOf(oCoord left, oCoord top, oCoord right, oCoord bottom) { return {left, top, right, bottom, 0, 0}; }
}  // namespace

Obj** NewCommentFromExprWithBGColor(eString* dx, char kindchar, int32_t color) {
  Obj** comment = NewObj('Q', kSlotSize);
  auto* record = static_cast<ComBlock*>(oAllocMem(sizeof(ComBlock)));
  record->header = eNewHeader(dx, comment);
  record->kind = kindchar;
  record->bgcolor = color;
  CommentRecord(comment) = record;
  return comment;
}

eString* CommentTop(Obj** comment) { return static_cast<eString*>(CommentRecord(comment)->header->get(0)); }

// Comment editing comes with the equation editor in the notebook; until
// then no comment is ever being edited.
void ZeroComment() {}
void IdleComment() {}

// Comments are not edited yet, so a press on one places no caret.
void ClickComment(Obj**, oPoint*) {}

void DeSizeComment(Obj** comment) {
  eHeader* header = CommentRecord(comment)->header;
  InvalUnder(header);
  LiteDeSize(comment);
  header->get(0)->desize();
}

void SizeComment(Obj** comment) {
  eHeader* header = CommentRecord(comment)->header;
  enterCommentLayout();
  SizeSubExpr(header);
  const oZone& r = header->where;
  const int32_t m = r.math;
  tHeight = r.bottom + dTwo;
  tWidth = r.right + 2 * dIconSize;
  tMath = m + dOne;
  if (tHeight < dIconSize) {
    tHeight = dIconSize + dTwo;
    tMath = dIconHalf + dOne;
  }
  eOffsetSub(header, dIconSize + dIconHalf, tMath - m);
}

void DrawComment(Obj** comment) {
  const ComBlock* record = CommentRecord(comment);
  eHeader* header = record->header;
  oColor color;
  oUnpackColor(&color, record->bgcolor, occBGR);
  color.alpha = 255;
  const oColor savedForeground = DrawPort->foreground, savedBackground = DrawPort->background;
  DrawPort->setColors(&oBlack, &color);
  enterCommentLayout();
  ePrintDrawing = oDoingPrinting;

  const oZone w = tWhere;
  const oZone& r = header->where;
  const oCoord textLeft = w.left + dIconSize + dIconHalf;
  const oZone margins[] = {
      zoneOf(w.left + r.right, w.top, w.right, w.bottom),
      zoneOf(textLeft, w.top, w.right, w.top + r.top),
      zoneOf(textLeft, w.top + r.bottom, w.right, w.bottom - dHalf),
  };
  for (const oZone& margin : margins) DrawPort->eraseZone(&margin);
  dPropDots(comment, 1);
  const oZone text = zoneOf(textLeft, w.top, w.right, w.bottom);
  DrawPort->paintZone(&text, &color);

  eWhere.left = w.left;
  eWhere.top = w.top;
  LastColorByte = 0;
  DrawSubExpr(header);

  DrawPort->setColors(&savedForeground, &savedBackground);
  tWhere = w;
  const oZone under = zoneOf(w.left, w.top + r.bottom - dOne, w.right, w.bottom + dOne);
  DrawPort->eraseZone(&under);
  dPropDots(comment, 1);
  const oZone column = zoneOf(w.left, w.top + dIconSize, w.left + dIconSize, w.bottom + dOne);
  DrawPort->eraseZone(&column);
}

Obj** DuplicateComment(Obj** comment) {
  const ComBlock* source = CommentRecord(comment);
  auto* top = static_cast<eString*>(eDuplicate(CommentTop(comment)));
  Obj** copy = NewCommentFromExprWithBGColor(top, source->kind, source->bgcolor);
  (*copy)->level = (*comment)->level;
  (*copy)->collapsed = (*comment)->collapsed;
  (*copy)->locked = (*comment)->locked;
  return copy;
}

void DisposeComment(Obj** comment) {
  if (ComBlock* record = CommentRecord(comment)) {
    delete record->header;
    oDisposeMem(record);
  }
  CommentRecord(comment) = nullptr;
}

void eDeleteAtStartOfExpr(eString* row) { eSelect(row, 0, 0, 0, 0); }
