// Selections of the box editor: any number at once inside one box tree,
// each a range in a row (gaps between children), a word (character
// positions) or a matrix (columns and rows). Editing commands save the
// selection, apply themselves to each saved entry and add the selections
// they produce; a new selection inside, around or at an existing one
// removes that one instead.
#pragma once

#include <cstdint>

#include "base/color.h"
#include "eqedit/typestyle.h"

class eExpr;
class oWidget;

struct esel {
  eExpr* expr;  // null ends a selection array
  int32_t left;
  int32_t right;
  int32_t top;
  int32_t bottom;
};

// The editing state of one equation pane.
struct ExprContext {
  eExpr* expr;  // the header box that roots the pane's tree
  esel* sels;
  int32_t selsallocated;  // entries, terminator included
  tsts nextstyle;         // for the next typed character; the neutral style when none
  int32_t nextcolorbyte;  // -1 when none
  uint8_t guideMode;
  uint8_t magnifyMode;
  uint8_t rulerMode;
  uint8_t pdfPreviewMode;
  oColor backColor;
  uint8_t backTransparent;
};

extern ExprContext* TheExprContext;
extern esel* eTheSelection;  // always TheExprContext->sels
extern oWidget* TheExprWidget;
extern esel* StartSavedSel;
extern esel* EndSavedSel;

void ResetContext(ExprContext* context, eExpr* header);
// upperexpr is lowerexpr or one of its ancestors.
bool eAreNested(eExpr* upperexpr, eExpr* lowerexpr);
void eUnselect(ExprContext* context, eExpr* expr);
// Adds the selection, or removes one it nests with and returns a copy of
// that one (valid until the next removal).
esel* eSelectInContext(ExprContext* context, const esel* newsel);
esel* eSelect(eExpr* expr, int32_t left, int32_t right, int32_t top, int32_t bottom);
esel* eSelectSel(const esel* sel);
esel* eSaveSel();
void eDisposeSel(esel* oldsel);
// Points sel at newe with its indices clamped to newe's whole selection.
void ReformSelection(esel* sel, eExpr* newe);
// Every saved and current selection in olde moves to newe.
void eReplaceSel(eExpr* olde, eExpr* newe);
void DoSelectAll();
