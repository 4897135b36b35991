#include "eqedit/edit.h"

#include <cstring>

#include "boxes/expr.h"
#include "boxes/selection.h"
#include "boxes/word.h"
#include "eqedit/command.h"

uint8_t ePrintDrawing = 0;

namespace {
eWord* firstPlaceholder(eExpr* box) {
  if (box->isWord()) {
    auto* word = static_cast<eWord*>(box);
    return std::strcmp(word->text, "?") == 0 ? word : nullptr;
  }
  for (int i = 0; i < box->count; ++i) {
    eExpr* child = box->get(i);
    if (!child) continue;
    if (eWord* found = firstPlaceholder(child)) return found;
  }
  return nullptr;
}
}  // namespace

eExpr* eDuplicate(eExpr* box) {
  eExpr* copy = box->dupExpr();
  copy->severCohorts(copy, false);
  return copy;
}

eExpr* eExtract(esel* sel) {
  eExpr* part = sel->expr->extract(sel);
  if (part) part->severCohorts(part, false);
  return part;
}

void DoInsertion(eExpr* box, int) {
  esel at = TheSel;
  PreModify(at.expr);
  at.expr->insert(&at, box);
  const esel inserted = InsertedSel;
  PostModify(inserted.expr);
  for (int i = inserted.left; i < inserted.right; ++i) {
    if (eWord* quest = firstPlaceholder(inserted.expr->get(i))) {
      eSelect(quest, 0, 1, 0, 0);
      return;
    }
  }
  eSelect(inserted.expr, inserted.right, inserted.right, 0, 0);
}
