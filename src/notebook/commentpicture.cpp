/*
 * Turns the clipboard's picture into a comment prop: the picture becomes boxes, the boxes a
 * paragraph, and the paragraph a prop that is inserted, measured and selected.
 */
#include "notebook/commentpicture.h"

#include "base/error.h"
#include "boxes/dxstring.h"
#include "boxes/picture.h"
#include "boxes/string.h"
#include "eqedit/exprpicture.h"
#include "expr/selection.h"
#include "expr/theory.h"
#include "layout/desize.h"
#include "layout/highlight.h"
#include "notebook/comment.h"
#include "notebook/notebook.h"
#include "notebook/undo.h"
#include "notebook/views.h"

eExpr* PictureBoxes(mUFO* picture) {
  eExpr* tree = nullptr;
  const int16_t code = oPROTECT(tree = UFOToExpr(picture));
  // The error is held as a code so that the picture is disposed before oCheck passes it on.
  if (code) {
    oDisposeUFO(picture);
    oCheck(code);
  }
  if (tree->count > 0) {
    oDisposeUFO(picture);
    return tree;
  }
  delete tree;
  return eNewUFO(picture, nullptr, 0);
}

bool DoNewPict(Obj** nearprop) {
  mUFO* picture = oGetClipboardUFO();
  if (!picture) return false;
  eExpr* boxes = PictureBoxes(picture);
  eString* dx = eNewDxString(0, nullptr)->replaceString(0, 0, boxes);
  Obj** comment = NewCommentFromExprWithBGColor(dx, 'c', -1);
  InsertProp(comment, nearprop);
  DeSizeObj(comment);
  ChangeNotebook();
  // The highlight goes off before ZeroTheSel empties the selection it belongs to, and on again
  // only after scrolling.
  HiliteSel(0);
  ZeroTheSel();
  Select(comment, kSelWhole);
  ResetUndo();
  ScrollToSel(comment, kSelWhole);
  HiliteSel(1);
  return true;
}
