#include "base/assert.h"
#include "base/breath.h"
#include "base/zone.h"
#include "dialogs/palette.h"
#include "expr/obj.h"
#include "layout/cursors.h"
#include "layout/engine.h"
#include "layout/highlight.h"
#include "notebook/notebook.h"

// With Ctrl over the selection: the cursor of dragging it. Otherwise the
// answer of the innermost node under the point; below or beside the main
// theory the arrow, for the part of the view's extent (xmax by ymax) the
// theory leaves free around the point.
void Notebook::cursor(oPoint* p, int* newcurs, int32_t* newhelp, oZone* goodfor, int32_t xmax, int32_t ymax) {
  IsHelpOn = 0;
  oASSERT(SizePort);
  Obj** selected = nullptr;
  if (mCommandModifier && PointInSel(p, goodfor, &selected)) {
    *newcurs = kDragSelectionCursor;
    *newhelp = IsProp(selected) ? kHelpDragProp : kHelpDragExpression;
    return;
  }
  tWhere = {0, 0, 0, 0, 0, 0};
  if (CursorIn(theory, p, newcurs, newhelp, goodfor)) return;
  *newcurs = kArrowCursor;
  *newhelp = 0;
  *goodfor = {0, 0, xmax, ymax, 0, 0};
  oTrimZone(goodfor, p, &tWhere);
}
