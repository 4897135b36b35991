/*
 * Rebuilds the document-font list from empty: the fixed fonts first, then a recursive walk of the
 * main theory that adds its comments' fonts.
 */
#include "output/notebookfonts.h"

#include "base/fonttable.h"
#include "base/outputport.h"
#include "expr/obj.h"
#include "expr/theory.h"
#include "layout/updateprefs.h"
#include "notebook/comment.h"

namespace {
void collectTheoryFonts(Obj** theory) {
  for (int32_t i = FirstProp(theory); i < (*theory)->count; ++i) {
    Obj** prop = (*theory)->data.subobj[i];
    if (!prop) continue;
    if ((*prop)->type == 'Q') CommentPSFonts(prop);
    else if (IsTheory(prop)) collectTheoryFonts(prop);
  }
}
}  // namespace

void CollectNotebookFonts() {
  opsResetDocFonts();
  opsIncludeDocFont(dMainFont);
  opsIncludeDocFont(dItalic[0]);
  if (oUseQorbel) opsIncludeDocFont(dSymbol[0]);
  // Without a main theory the list holds the fixed fonts only.
  if (MainTheory) collectTheoryFonts(MainTheory);
}
