/*
 * Visits a tree's characters, reading actualindex only where the sized flag is set.
 */
#include "eqedit/docfonts.h"

#include "base/outputport.h"
#include "boxes/char.h"

void CollectDocFonts(eExpr* expr) {
  expr->traverseExpr(false, true, nullptr, [](eChar* c) {
    if (c->sized) opsIncludeDocFont(c->actualindex);
  });
}
