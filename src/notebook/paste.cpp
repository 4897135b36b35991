#include "notebook/paste.h"

#include <cstring>
#include <memory>

#include "algebra/matrix.h"
#include "base/clipboard.h"
#include "base/error.h"
#include "base/zone.h"
#include "boxes/dxstring.h"
#include "boxes/string.h"
#include "base/memory.h"
#include "boxes/matrix.h"
#include "eqedit/boxlanguage.h"
#include "eqedit/catalogue.h"
#include "eqedit/command.h"
#include "eqedit/encoding.h"
#include "eqedit/textgen.h"
#include "expr/compile.h"
#include "expr/construct.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/selection.h"
#include "expr/theory.h"
#include "layout/desize.h"
#include "layout/highlight.h"
#include "layout/typing.h"
#include "notebook/comment.h"
#include "notebook/commentedit.h"
#include "notebook/commentpicture.h"
#include "notebook/commentrecords.h"
#include "notebook/dependencies.h"
#include "notebook/manipulate.h"
#include "notebook/notebook.h"
#include "notebook/tablebuttons.h"
#include "notebook/textreader.h"
#include "notebook/textresemblance.h"
#include "notebook/undo.h"

namespace {
constexpr int32_t kKeyBackspace = 8;
constexpr int32_t kCellCommentWidth = 468;

Obj** firstSelected() { return TheSelection && TheSelection[0].obj ? TheSelection[0].obj : nullptr; }

bool isMatrix(Obj** obj) { return obj && (*obj)->type == 'm'; }

bool isLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// How much the text looks like numbers in rows and columns: digits, points,
// signs and exponents count for it, line ends and tabs three times, letters
// and the signs of money and numbering against it.
int spreadsheetScore(const char* buf, int32_t size) {
  int score = 0;
  for (int32_t i = 0; i < size; ++i) {
    const auto c = static_cast<unsigned char>(buf[i]);
    if ((c >= '0' && c <= '9') || std::strchr(".-eE", c)) ++score;
    if (c == '\r' || c == '\t') score += 3;
    if (isLetter(c)) --score;
    if (c == '@' || c == '#' || c == 0xA2 || c == 0xD2) --score;
  }
  return score;
}

// The matrix a paste spreads over: the selected block, the cell it types
// into (the block's top-left one) and that cell's content as it was.
struct MatrixTarget {
  Obj** matrix = nullptr;
  oZone block = {};
  int32_t rows = 0, cols = 0;
  int32_t cell = 0;
  Obj** kept = nullptr;
};

void aimAtMatrix(MatrixTarget* target, char* buf, int32_t size) {
  const Sel first = TheSelection[0];
  target->matrix = first.obj;
  GetSelMat(first.obj, first.whole, &target->block);
  int rows = 0, cols = 0;
  GetDimensions(first.obj, &rows, &cols);
  target->rows = rows;
  target->cols = cols;
  const int32_t cell = target->block.top * cols + target->block.left;
  target->cell = cell >= 0 && cell < rows * cols ? cell : 0;
  ZeroTheSel();
  Select(Slot(first.obj, target->cell), kSelWhole);
  target->kept = DupObj(Slot(first.obj, target->cell));
  SpreadsheetConvert(buf, size);
}

// The selected places, or the matrix's for a matrix target, saved for
// undo before anything is typed, conclusions holding them preserved.
void saveForUndo(const MatrixTarget& target) {
  ResetUndo();
  FromFile = 0;
  FromKeyboard = 1;
  if (target.matrix) return ForeModify(target.matrix);
  Sel saved[kMaxSelItems + 1];
  SaveSel(saved);
  for (Sel* s = saved; s->obj; ++s) ForeModify(s->obj);
}

// An empty slot with a caret in it or beside it is selected whole, so that
// what is pasted fills it rather than being multiplied by it.
void wholeEmptySlots() {
  Sel saved[kMaxSelItems + 1];
  SaveSel(saved);
  for (Sel* s = saved; s->obj; ++s) {
    if (IsUnk(s->obj)) s->whole = kSelWhole;
  }
  RestoreSel(saved);
}

// The text read at the selection, into a fresh pair of parentheses at a
// selected expression.
void typeText(const MatrixTarget& target, const char* buf, int32_t size) {
  saveForUndo(target);
  FromKeyboard = 0;
  FromFile = 0;
  wholeEmptySlots();
  if (firstSelected() && !IsProp(firstSelected())) {
    NotebookChar('(');
    if (!IsUnk(firstSelected())) NotebookChar(kKeyBackspace);
  }
  RestedOnIndex restedOn;
  ReadPastedText(buf, size);
}

// What was typed into the target cell goes into the block, the cell gets
// its content back; over the whole matrix it takes the matrix's place.
void spreadOverBlock(MatrixTarget* target) {
  Obj** pasted = SmoothObj(RepMe(Slot(target->matrix, target->cell), target->kept));
  target->kept = nullptr;
  ZeroTheSel();
  const oZone& b = target->block;
  if (b.top == 0 && b.left == 0 && b.bottom == target->rows && b.right == target->cols) {
    DispObj(RepMe(target->matrix, pasted));
    Select(pasted, kSelWhole);
    LiteDeSize(pasted);
    return;
  }
  InsertMatrix(target->matrix, &target->block, pasted);
  Select(target->matrix, MatWhole(&b));
  LiteDeSize(target->matrix);
}

// A failed read leaves the target cell as it was.
void restoreTargetCell(MatrixTarget* target) {
  if (!target->kept) return;
  DispObj(RepMe(Slot(target->matrix, target->cell), target->kept));
  target->kept = nullptr;
  ZeroTheSel();
  Select(target->matrix, MatWhole(&target->block));
}

// The empty line the paste is aimed at, or null: the assumption whose one
// slot, empty, is the first selected object.
Obj** emptyLineAimedAt() {
  Obj** obj = firstSelected();
  return obj && IsUnk(obj) && (*obj)->parent && (*(*obj)->parent)->type == 'A' ? (*obj)->parent : nullptr;
}

// Still empty (the parentheses typed for the paste aside) after props were
// read after it, the line gives up its place to them.
void dropEmptyLine(Obj** line, int32_t propsBefore) {
  Obj** theory = (*line)->parent;
  if (!theory || !IsUnk(SkipParens(Slot(line, 0))) || (*theory)->count <= propsBefore) return;
  Unselect(SkipParens(Slot(line, 0)));
  Unselect(Slot(line, 0));
  const int32_t index = (*line)->parentindex;
  const bool kept = UndoKeepPropDel(line);
  PropFuneral(line);
  if (kept) TakeObj(theory, index);
  DeleteObj(theory, index, index + 1);
}

// A new comment of the boxes after the selection, laid out.
void commentOfBoxes(eExpr* boxes) {
  eString* dx = eNewDxString(0, nullptr)->replaceString(0, 0, boxes);
  Obj** comment = NewCommentFromExprWithBGColor(dx, 'c', -1);
  InsertProp(comment, firstSelected());
  DeSizeObj(comment);
  ChangeNotebook();
}

// Read as notebook text; whatever the reading did is laid out, compiled and
// shown before its error is passed on.
void readText(char* data, int32_t size) {
  HiliteSel(0);
  const int16_t error = oPROTECT(InsertText(data, size));
  VirginCompile(MainTheory);
  DeSizeObj(MainTheory);
  ScrollToCurrentSel();
  ChangeNotebook();
  CheckTheSel();
  HiliteSel(1);
  oCheck(error);
}

// An equation encoding pasted at a selection other than a comment is read
// as the notebook text the plain-text catalogue makes of it; false when
// the text is none or goes elsewhere.
bool pasteEncodingAsText(const ClipboardText& text) {
  Obj** first = firstSelected();
  if (!first || (*first)->type == 'Q' || std::strncmp(text.data, "]|E", 3) != 0) return false;
  std::unique_ptr<eExpr> boxes(TextToTree(text.data, text.size));
  if (!boxes) return true;
  LoadVoskTextCatalogue();
  char* generated = nullptr;
  int32_t size = 0;
  FormatAsText(boxes.get(), &DecodedBackColor, DecodedBackTransparent, &generated, &size);
  const int16_t error = size > 0 ? oPROTECT(readText(generated, size)) : 0;
  oDisposeMem(generated);
  oCheck(error);
  return true;
}

void pasteText() {
  ClipboardText text(kClipText);
  if (!text.data || text.size == 0) return;
  const char judged = isMatrix(firstSelected()) ? 't' : TextResemblance(text.data);
  if (text.data[0] != '~') {
    if (pasteEncodingAsText(text)) return;
    if (eExpr* boxes = TextToTree(text.data, text.size)) return commentOfBoxes(boxes);
  }
  if (judged == 'n') return PasteNewTable();
  readText(text.data, text.size);
}

// A notebook cell of another algebra system becomes a new comment after
// the selection, its boxes in place of the comment's blank.
void pasteCell() {
  const ClipboardText text(kClipMathCell);
  if (!text.data) return;
  eDxMatrix* cell = MmaCellToTree(text.data, text.size);
  Obj** comment = NewComment(" ", kCellCommentWidth, 'c');
  InsertProp(comment, firstSelected());
  SelectInComment(comment);
  InsertExpr(cell);
  DeSizeObj(comment);
  ChangeNotebook();
}

void pasteEncoding() {
  const ClipboardText text(kClipEncoding);
  if (!text.data) return;
  if (eExpr* boxes = TextToTree(text.data, text.size)) commentOfBoxes(boxes);
}
}  // namespace

void SpreadsheetConvert(char* buf, int32_t size) {
  if (size < 3 || spreadsheetScore(buf, size) < 0) return;
  for (int32_t i = 0; i < size; ++i) {
    if (buf[i] == '\r' || buf[i] == '\n') buf[i] = ';';
    else if (buf[i] == '\t') buf[i] = ',';
  }
  for (int32_t i = size - 1; i >= 0 && (buf[i] == ';' || buf[i] == ','); --i) buf[i] = ' ';
}

void InsertText(char* buf, int32_t size) {
  ResetCompatFontMap();
  MatrixTarget target;
  if (isMatrix(firstSelected())) aimAtMatrix(&target, buf, size);
  Obj** emptyLine = emptyLineAimedAt();
  const int32_t propsBefore = emptyLine ? (*(*emptyLine)->parent)->count : 0;
  const int16_t error = oPROTECT(typeText(target, buf, size));
  if (emptyLine) dropEmptyLine(emptyLine, propsBefore);
  if (target.matrix) {
    if (error) restoreTargetCell(&target);
    else spreadOverBlock(&target);
  } else if (firstSelected()) {
    LiteDeSize(firstSelected());
  } else {
    LiteDeSize(MainTheory);
  }
  oCheck(error);
}

void PasteSel() {
  int32_t kinds = 0;
  oGetClipboardInfo(&kinds);
  if (kinds & kClipMathCell) return pasteCell();
  if (kinds & kClipText) return pasteText();
  // A movie alone comes in as the picture of its first frame.
  if (kinds & (kClipPicture | kClipMovie)) {
    DoNewPict(firstSelected());
    return;
  }
  if (kinds & kClipEncoding) pasteEncoding();
}
