#include "notebook/commentpaste.h"

#include "base/error.h"
#include "boxes/selection.h"
#include "eqedit/command.h"
#include "expr/compile.h"
#include "expr/conclusion.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/outline.h"
#include "expr/selection.h"
#include "layout/desize.h"
#include "layout/exprboxes.h"
#include "layout/typing.h"
#include "notebook/commentedit.h"
#include "notebook/comment.h"
#include "notebook/notebook.h"
#include "notebook/textreader.h"
#include "notebook/views.h"

namespace {
// The expression typed into the temporary line, as boxes at the editor's
// selection; nothing for an empty slot.
void insertTyped(Obj** expr) {
  if (expr && !IsUnk(expr)) InsertExpr(VoskToExpr(expr));
}

// The props the text's records made, from the slot at up to the prop that
// followed the comment's place (or the end), are laid out and shown; the
// main theory is compiled afresh.
void showMadeProps(Obj** theory, int32_t at, Obj** following) {
  const int32_t end = following && (*following)->parent == theory ? (*following)->parentindex : (*theory)->count;
  for (int32_t i = at; i < end; ++i) {
    LiteDeSize(Slot(theory, i));
    DeDrawObj(Slot(theory, i));
  }
  VirginCompile(MainTheory);
  DeSizeObj(MainTheory);
  ScrollToSel(theComment, kSelWhole);
  ChangeNotebook();
}
}  // namespace

void PasteVoskTextIntoComment(const char* data, int32_t size) {
  Obj** comment = theComment;
  const esel first = myContext.sels[0];
  Obj** theory = (*comment)->parent;
  const int32_t at = PropAndKids(theory, (*comment)->parentindex);
  Obj** following = at < (*theory)->count ? Slot(theory, at) : nullptr;
  Obj** line = NewAssum(NewUnk());
  InsertObj(theory, at, line);
  ZeroTheSel();
  Select(Slot(line, 0), kSelWhole);

  FromKeyboard = 0;
  FromFile = 0;
  const int16_t error = oPROTECT(ReadPastedText(data, size));
  SelectComment(comment);
  if (first.expr) eSelectSel(&first);
  Obj** expr = TakeObj0(line);
  DeleteObj(theory, (*line)->parentindex, (*line)->parentindex + 1);
  const int16_t result = error ? error : oPROTECT(insertTyped(expr));
  DispObj(expr);
  showMadeProps(theory, at, following);
  oCheck(result);
}
