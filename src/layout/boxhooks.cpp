#include "layout/boxhooks.h"

#include "boxes/hilite.h"
#include "eqedit/command.h"

uint8_t PrimeHack = 0;

void SetGuideColors() {}

void PostLazyModify(eExpr* box) {
  eChanges = 1;
  eInvalAbove(box);
}

void PostPostModify() {
  if (kBulkMode) return;
  if (!eChanges) eHiliteToggle();
}
