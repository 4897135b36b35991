/*
 * Copies a whole box or its selected part, then severs the copy's cohorts from outside rings.
 */
#include "eqedit/edit.h"

#include "boxes/expr.h"
#include "boxes/selection.h"

uint8_t ePrintDrawing = 0;

eExpr* eDuplicate(eExpr* box) {
  eExpr* copy = box->dupExpr();
  copy->severCohorts(copy, false);
  return copy;
}

eExpr* eExtract(esel* sel) {
  eExpr* part = sel->expr->extract(sel);
  // Null from extract is passed on to the caller.
  if (part) part->severCohorts(part, false);
  return part;
}
