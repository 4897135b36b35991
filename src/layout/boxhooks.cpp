#include "layout/boxhooks.h"

#include "boxes/driver.h"
#include "boxes/expr.h"
#include "boxes/hilite.h"
#include "boxes/selection.h"
#include "boxes/template.h"
#include "eqedit/command.h"
#include "layout/desize.h"
#include "layout/engine.h"
#include "notebook/comment.h"
#include "notebook/commentedit.h"
#include "notebook/notebook.h"
#include "notebook/views.h"

uint8_t PrimeHack = 0;

void SetGuideColors() {}

namespace {
// The comment whose box tree holds the box: the prop its root header
// points at; null for the boxes of dialogs and palettes.
Obj** commentOwning(eExpr* box) {
  eExpr* root = box;
  while (root->parent) root = root->parent;
  auto* header = dynamic_cast<eHeader*>(root);
  return header ? static_cast<Obj**>(header->extra()) : nullptr;
}

bool sameSides(const oZone& a, const oZone& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The highlight of the editor's first selection relative to the edited
// comment's zone; false when the editor has no selection.
bool highlightInComment(oZone* area) {
  esel sel = eTheSelection[0];
  if (!sel.expr) return false;
  eSetWhere(sel.expr);
  sel.expr->getHiliteArea(&sel);
  SettWhere(theComment);
  *area = eWhere;
  oOffsetZone(area, -tWhere.left, -tWhere.top);
  return true;
}
}  // namespace

void PostLazyModify(eExpr* box) {
  if (!theComment) {
    if (Obj** owner = box ? commentOwning(box) : nullptr) SelectComment(owner);
  }
  eChanges = 1;
  eInvalAbove(box);
  if (!theComment) return;
  if (ActiveNotebook) ChangeNotebook();
  const oZone before = CommentRecord(theComment)->header->where;
  SizeComment(theComment);
  if (sameSides(before, CommentRecord(theComment)->header->where)) DeDrawObj(theComment);
  else DeSizeObj(theComment);
}

void PostPostModify() {
  if (kBulkMode) return;
  if (!eChanges) return eHiliteToggle();
  if (!ActiveNotebook || !theComment || TheExprContext != &myContext) return;
  oZone area;
  const bool shown = highlightInComment(&area) && area.right >= -1 && area.bottom >= -1;
  ResizeToBirddog(theComment, kSelWhole, shown ? &area : nullptr);
}
