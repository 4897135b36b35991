// Cohort severing: a ring of rows must never reach from inside a copied,
// extracted or moved tree to rows outside it.
#include "boxes/string.h"

namespace {
bool liesIn(eExpr* box, eExpr* root) {
  for (eExpr* e = box; e; e = e->parent) {
    if (e == root) return true;
  }
  return false;
}
}  // namespace

// The members outside root leave this row's ring and keep their links
// among themselves in a ring of their own.
void eString::severCohorts(eExpr* root, bool resize) {
  eString* kept = this;
  eString* firstCut = nullptr;
  eString* lastCut = nullptr;
  for (eString* m = cohort; m != this; m = kept->cohort) {
    if (liesIn(m, root)) {
      kept = m;
      continue;
    }
    kept->cohort = m->cohort;
    if (lastCut) {
      lastCut->cohort = m;
    } else {
      firstCut = m;
    }
    lastCut = m;
  }
  if (lastCut) {
    lastCut->cohort = firstCut;
    if (resize) {
      lastCut->desize();
      desize();
    }
  }
  eExpr::severCohorts(root, resize);
}
