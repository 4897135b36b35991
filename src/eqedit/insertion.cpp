/*
 * Turns the current command code into a box that takes the place of the selection, and removes
 * templates while keeping their selected contents. DoInsertionCommand chooses a factory mostly by
 * the command's high byte, colours the box and hands it to DoInsertion; insertAtSel then moves the
 * old selection into the box's first "?", inserts the result and chooses the next selection.
 * TheCommand and TheSel are the shared input, and InsertedSel tells later steps where the last
 * insertion went. DoUnmark first settles which template each selection removes, then edits from
 * the end of the expression towards its start.
 */
#include "eqedit/insertion.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/error.h"
#include "base/errordialog.h"
#include "base/integers.h"
#include "base/reals.h"
#include "boxes/char.h"
#include "boxes/construct.h"
#include "boxes/dxstring.h"
#include "boxes/matrix.h"
#include "boxes/selection.h"
#include "boxes/string.h"
#include "boxes/template.h"
#include "boxes/templates.h"
#include "boxes/word.h"
#include "dialogs/macros.h"
#include "dialogs/namepalette.h"
#include "eqedit/command.h"
#include "eqedit/edit.h"
#include "expr/construct.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "layout/boxhooks.h"
#include "layout/exprboxes.h"
#include "layout/typestyles.h"
#include "layout/typing.h"

namespace {
constexpr int16_t kErrUnmarkNoParent = 13162;
constexpr int kSymbolStyle = 2, kBoldItalicStyle = 13;

eWord* questWord;
int32_t questAt;

void findQuestIn(eChar* c) {
  // The first word with a "?" wins and later ones are passed over. Within that word the last "?"
  // counts: "a?b?" gives offset 3.
  if (questWord || !c->isWord()) return;
  auto* w = static_cast<eWord*>(c);
  if (const char* q = std::strrchr(w->text, '?')) {
    questWord = w;
    questAt = static_cast<int32_t>(q - w->text);
  }
}

tsts selectionStyle() {
  tsts ts;
  GetAbstractFont(&TheSel, &ts);
  CertifyTypeStyle(&ts);
  return ts;
}

const tsts* symbolStyle() { return &TheTypeStyles[kSymbolStyle]; }

eString* quest() { return eNewQuest(0, true); }

eString* symbolRow(const char* text) { return eNewStr1(eNewWord(text, 0, symbolStyle(), 0)); }

// Fills the slots a factory left empty with placeholders.
template <class T>
T* questsInEmptySlots(T* box) {
  for (int i = 0; i < box->count; ++i) {
    if (!box->get(i)) box->set(i, quest());
  }
  return box;
}

template <class T>
T* withVariant(T* t, int32_t variant) {
  t->info = variant;
  return t;
}

eExpr* sumOrProduct(const char* sign) {
  const tsts sel = selectionStyle();
  eSSScript* s = eNewSSScript(quest(), symbolRow(sign), MakeEString("n = 1", &sel), 4);
  // The factory call takes three boxes, so the fourth slot is filled separately.
  s->set(3, symbolRow("\xA5"));
  return withVariant(s, 14);
}

eExpr* cases() {
  eMatrix* m = eNewMatrix(2, 2);
  // Slots run row by row: 0 and 2 are the values on the left, 1 and 3 the conditions on the right,
  // such as "? < 0".
  m->set(0, quest());
  m->set(1, ncondition("<"));
  m->set(2, quest());
  m->set(3, ncondition("\xB3"));
  return eNewFence(eNewStr1(m), 32);
}

eExpr* relation(const char* text, bool symbol) {
  const tsts sel = selectionStyle();
  return MakeEString(text, symbol ? symbolStyle() : &sel);
}

// Reaches the box, its children and its grandchildren; anything deeper keeps the colour its
// factory gave it. Empty slots are skipped.
void colorTwoLevels(eExpr* box, uint8_t colorbyte) {
  box->colorbyte = colorbyte;
  for (int i = 0; i < box->count; ++i) {
    eExpr* child = box->get(i);
    if (!child) continue;
    child->colorbyte = colorbyte;
    for (int j = 0; j < child->count; ++j) {
      if (eExpr* grandchild = child->get(j)) grandchild->colorbyte = colorbyte;
    }
  }
}

// A paragraph copied out of a comment goes in as a plain row.
eExpr* plainRow(eExpr* copy) {
  if (!copy || !copy->isDxString()) return copy;
  eString* row = eNewString(copy->count);
  // The children are moved rather than copied, so deleting the emptied paragraph afterwards leaves
  // them with the new row.
  for (int i = 0; i < copy->count; ++i) row->set(i, copy->take(i));
  delete copy;
  return row;
}

eExpr* topOf(eExpr* box) {
  while (box->parent) box = box->parent;
  return box;
}

// The selection after an insertion into a matrix or a row, the "?" aside.
void selectAfterInsertion() {
  const esel in = InsertedSel;
  if (in.expr->isMatrix()) {
    auto* m = static_cast<eMatrix*>(in.expr);
    // Inserted columns of full height leave an empty column range to their right, and inserted
    // full rows an empty row range below them. Any other block of cells is itself selected. If the
    // insertion covers the whole matrix, the column case applies.
    if (in.top == 0 && in.bottom == m->nrows) {
      eSelect(m, in.right, in.right, 0, m->nrows);
    } else if (in.left == 0 && in.right == m->ncols) {
      eSelect(m, 0, m->ncols, in.bottom, in.bottom);
    } else {
      eSelectSel(&in);
    }
  } else {
    eSelect(in.expr, in.right, in.right, 0, 0);
  }
}

// Replaces the selection by newexpr, which it takes over. With questwild the old contents go into
// the first "?" of the new row: with x selected, "? = ?" becomes "x = ?" and the remaining "?" is
// selected for typing. Without questwild, or when the row has no "?", the old contents are
// deleted. With clean they are not extracted beforehand, and no "?" is looked for.
void insertAtSel(eExpr* newexpr, bool questwild, bool clean) {
  PreModify(TheSel.expr);
  eExpr* row = newexpr->isString() ? newexpr : eNewStr1(newexpr);
  eExpr* old = clean ? nullptr : plainRow(TheSel.expr->extract(&TheSel));
  if (old) old->severCohorts(old, false);
  if (old && questwild) {
    esel q = {row, 0, row->count, 0, 0};
    if (FindQuest(&q)) {
      q.expr->insert(&q, old);
      // The row is found again by climbing from the insertion's place, so the code does not rely
      // on the earlier pointer still being the root.
      row = topOf(InsertedSel.expr);
    } else {
      delete old;
    }
  } else {
    delete old;
  }
  esel at = TheSel;
  at.expr->insert(&at, row);
  esel found = InsertedSel;
  // The search is confined to the inserted range, so a "?" elsewhere in the expression is not
  // picked; an empty range is not searched.
  if (!clean && found.left != found.right && FindQuest(&found)) {
    eSelectSel(&found);
  } else {
    selectAfterInsertion();
  }
  PostModify(InsertedSel.expr);
}

struct Unmarking {
  esel sel;
  eExpr* target;
  int depth;
};

eExpr* grandparent(eExpr* box) { return box->parent ? box->parent->parent : nullptr; }

// The template a selection's unmarking removes, with the selection's depth
// below it; null when none.
eExpr* unmarkTarget(const esel& s, int* depth) {
  eExpr* box = s.expr;
  // A word sits in a row, and the row in its template, hence two levels up. A wholly selected
  // matrix counts like a word, a partly selected one is itself what gets removed, and for other
  // boxes it is the parent.
  if (box->isWord()) {
    *depth = 2;
    return grandparent(box);
  }
  if (box->isMatrix()) {
    auto* m = static_cast<eMatrix*>(box);
    if (s.left == 0 && s.right == m->ncols && s.top == 0 && s.bottom == m->nrows) {
      *depth = 2;
      return grandparent(box);
    }
    *depth = 0;
    return box;
  }
  *depth = 1;
  return box->parent;
}

// The child indices from the root down to the selected place.
std::vector<int32_t> pathOf(const esel& s) {
  // Starts with the place in the selected box and climbs, then reverses: place 3 in child 1 of the
  // root's child 4 gives {4, 1, 3}. Comparing two such lists puts the selections in reading order.
  std::vector<int32_t> path = {s.left};
  for (eExpr* e = s.expr; e->parent; e = e->parent) path.push_back(e->parentindex);
  std::reverse(path.begin(), path.end());
  return path;
}

// Replaces one template in its row by the contents of the selections from first up to last, which
// share that target. The selections come in descending order.
void unmarkRun(std::vector<Unmarking>::iterator first, std::vector<Unmarking>::iterator last) {
  eExpr* target = first->target;
  eExpr* holder = target->parent;
  // Contents can take a template's place only in a row; elsewhere the selection is set again, the
  // error is shown and nothing is changed.
  if (!holder || !holder->isString()) {
    eSelectSel(&first->sel);
    oErrorDialog(kErrUnmarkNoParent);
    return;
  }
  auto* row = static_cast<eString*>(holder);
  const int32_t k = target->parentindex;
  // Counted before the edits, because the number of boxes after the template stays the same while
  // the row's count changes. In a row of five with the template at 1 it is 3, and count - 3 later
  // marks the end of the new contents.
  const int32_t following = row->count - k - 1;
  std::vector<eExpr*> parts;
  // The contents are taken out first, since they lie inside the template that is about to be
  // replaced.
  for (auto u = first; u != last; ++u) parts.push_back(eExtract(&u->sel));
  PreModify(row);
  row = row->replace(k, k + 1, 0);
  // Each part goes in at k, ahead of the one before it, which turns the descending run back into
  // reading order. The returned row has to be kept, as the calls may hand back another one.
  for (eExpr* part : parts) row = row->replaceString(k, k, part);
  eSelect(row, k, row->count - following, 0, 0);
  PostModify(row);
}
}  // namespace

// Narrows sel to the first "?" found in it; on false sel is unchanged. InsertedSel is put back
// after the walk, because insertAtSel still needs it when the search fails.
bool FindQuest(esel* sel) {
  questWord = nullptr;
  const esel inserted = InsertedSel;
  esel s = *sel;
  s.expr->traverseSel(&s, false, true, nullptr, findQuestIn, nullptr);
  InsertedSel = inserted;
  if (!questWord) return false;
  sel->expr = questWord;
  sel->left = questAt;
  sel->right = questAt + 1;
  return true;
}

// Each byte becomes a word of its own and each blank a space box, so "n = 1" makes five boxes and
// a "?" can be replaced without splitting a word.
eString* MakeEString(const char* in, const tsts* myType) {
  const int n = static_cast<int>(std::strlen(in));
  eString* row = eNewString(n);
  for (int i = 0; i < n; ++i) {
    const char text[2] = {in[i], 0};
    row->set(i, in[i] == ' ' ? ecNewSpace() : eNewWord(text, 0, myType, 0));
  }
  return row;
}

eString* ncondition(const char* cont) {
  const tsts sel = selectionStyle();
  eString* row = eNewString(5);
  row->set(0, eNewWord("?", 0, &sel, 0));
  row->set(1, ecNewSpace());
  row->set(2, eNewWord(cont, 0, &sel, 0));
  row->set(3, ecNewSpace());
  row->set(4, eNewWord("0", 0, &sel, 0));
  return row;
}

// An empty limit as the notebook lays it out; a side, '+' or '-', stands
// as the power of the place the variable goes to.
eExpr* limitTemplate(const char* side) {
  Obj** node = NewObj('l', 4 * kSlotSize);
  // The slots are cleared before the calls below build their contents. The count covers the three
  // objects; the fourth slot holds a character code instead of an object.
  for (int32_t i = 0; i < 4; ++i) ObjWord(node, i) = nullptr;
  (*node)->count = 3;
  SetObj(node, 0, NewUnk());
  SetObj(node, 1, side ? NewBin('^', NewUnk(), NewSym(side)) : NewUnk());
  SetObj(node, 2, NewUnk());
  ObjWord(node, 3) = reinterpret_cast<void*>(static_cast<uintptr_t>(' '));
  eExpr* boxes = nullptr;
  // An error is held back until the node has been disposed of, then raised by oCheck.
  const int16_t code = oPROTECT(boxes = VoskToExpr(node));
  DispObj(node);
  oCheck(code);
  return boxes;
}

// Builds the box for command families 0x42 to 0x48; null for an unlisted code makes
// DoInsertionCommand beep.
eExpr* GetTemplate() {
  switch (TheCommand) {
    case 0x4201: return eNewSSScript(quest(), quest(), quest(), 3);
    case 0x4202: return eNewSSScript(quest(), eNewBlank(), quest(), 3);
    case 0x4203: return eNewSSScript(quest(), quest(), eNewBlank(), 3);
    case 0x4204: return questsInEmptySlots(eNewTensor(quest(), 3));
    case 0x4205: return eNewFullBlock();
    case 0x4206: case 0x4207: case 0x4208: case 0x4209: return eAttachThisScript(TheCommand);
    case 0x4301: case 0x472F: return eNewFraction(quest(), quest());
    case 0x4302: return withVariant(eNewFraction(quest(), quest()), 2);
    case 0x4303: return eNewRoot(quest(), quest());
    case 0x4304: return eNewRoot(quest(), eNewBlank());
    case 0x4305: return eNewLongDivision(quest(), quest(), quest(), quest());
    case 0x4401: return eNewOverstrike(quest(), quest());
    case 0x4402: return eNewBox(quest());
    case 0x4403: return withVariant(eNewBox(quest()), 16);
    // The command's last digit is handed to the factory, 3 for 0x4503, and slots it leaves empty
    // are filled with placeholders.
    case 0x4502: case 0x4503: case 0x4504: return questsInEmptySlots(eNewTreeNode(quest(), TheCommand & 0xF));
    case 0x4512: case 0x4513: return withVariant(questsInEmptySlots(eNewTreeNode(quest(), TheCommand & 0xF)), 1);
    case 0x4600: case 0x4601: case 0x4602: case 0x4608: case 0x4610: case 0x4680:
      // The low byte itself becomes the variant: 0x4610 stores 0x10.
      return withVariant(eNewIntegral(3, quest(), quest(), quest()), TheCommand & 0xFF);
    case 0x4815: case 0x4816: return eNewIntegral(3, quest(), quest(), quest());
    case 0x4721: return relation("?!", false);
    case 0x472A: return relation("? \xD7 ?", true);
    case 0x472B: return relation("? + ?", false);
    case 0x472D: case 0x480D: return relation("? - ?", false);
    case 0x473C: return relation("? < ?", false);
    case 0x473D: return relation("? = ?", false);
    case 0x473E: return relation("? > ?", false);
    case 0x4800: {
      const tsts sel = selectionStyle();
      return eNewIntegral(3, MakeEString("? d?", &sel), eNewBlank(), eNewBlank());
    }
    case 0x4801: return cases();
    case 0x4802: return relation("? \xB3 ?", true);
    case 0x4803: return relation("? \xB9 ?", true);
    case 0x4804: return relation("? \xA3 ?", true);
    case 0x4805: return relation("? \xB4 ?", true);
    case 0x4806: return relation("? \xB7 ?", true);
    case 0x4807: case 0x480C: return relation("-?", false);
    case 0x4808: {
      const tsts sel = selectionStyle();
      return eNewSSScript(quest(), eNewBlank(), eNewStr1(eNewWord("+", 0, &sel, 0)), 3);
    }
    case 0x4809: case 0x4814: return eNewFraction(symbolRow("\xB6"), MakeEString("\xB6?", symbolStyle()));
    case 0x480A: return sumOrProduct("\xE5");
    case 0x480B: return sumOrProduct("\xD5");
    case 0x4810: return relation("?...?", true);
    case 0x480E: return limitTemplate(nullptr);
    case 0x4811: return limitTemplate("+");
    case 0x4812: return limitTemplate("-");
    default: return nullptr;
  }
}

eExpr* GetPseudo() {
  tsts style;
  uint8_t colorbyte = 0;
  GetTheCommandFont(&style, &colorbyte);
  switch (TheCommand) {
    case 0x5302: return eNewPseudo('t', &style, colorbyte);
    case 0x5311: return eNewPseudo(0x7C, &style, colorbyte);
    case 0x5312: return eNewPseudo('/', &style, colorbyte);
    case 0x5313: return eNewPseudo(0x5C, &style, colorbyte);
    case 0x531F: return eNewPseudo('l', &style, colorbyte);
    case 0x5321: return eNewPseudo('h', &style, colorbyte);
    case 0x5330: return eNewWord("e", 0, &style, colorbyte);
    default: return eNewPseudo('-', &style, colorbyte);
  }
}

eExpr* DoInsertIJ() {
  eExpr* element = nullptr;
  int met = 0;
  // Climbs through the enclosing matrices, the innermost being depth 0. If there are fewer than
  // the depth asks for, the outermost one met is used; with none the command ends in an error.
  for (eExpr* e = TheSel.expr; e && e->parent; e = e->parent) {
    if (!e->parent->isMatrix()) continue;
    element = e;
    if (met++ == InsertIndex.depth) break;
  }
  if (!element) oError(kErrNoEnclosingMatrix);
  auto* m = static_cast<eMatrix*>(element->parent);
  // Cells are numbered row by row from 0: cell 5 in three columns is row 1, column 2. With
  // colFactor 1, rowFactor 3 and start 1 it gets 1 * 2 + 3 * 1 + 1 = 6.
  const int64_t i = element->parentindex / m->ncols, j = element->parentindex % m->ncols;
  // Computed in floating point and brought into 32 bits afterwards, so large factors do not
  // overflow on the way.
  const double value = static_cast<double>(InsertIndex.colFactor) * static_cast<double>(j) +
                       static_cast<double>(InsertIndex.rowFactor) * static_cast<double>(i) + InsertIndex.start;
  const std::string text = std::to_string(oSaturateToInt32(value));
  const tsts sel = selectionStyle();
  return eNewWord(text.c_str(), 0, &sel, 0);
}

namespace {
// The name behind the palette's name key as a word in the selection's
// style; a function's name followed by an empty slot in parentheses.
eExpr* nameOfKey() {
  char name[kStrvalSize];
  unsigned char isfunc;
  GetNameFromKey(TheCommand, name, &isfunc);
  // A key without a name yields no box, which ends in a beep.
  if (!name[0]) return nullptr;
  const tsts sel = selectionStyle();
  eWord* word = eNewWord(name, 0, &sel, 0);
  if (!isfunc) return word;
  eString* row = eNewString(2);
  row->set(0, word);
  row->set(1, eNewFence(quest(), 17));
  return row;
}
}  // namespace

void DoInsertionCommand() {
  const int family = TheCommand >> 8;
  const int n = TheCommand & 0xFF;
  eExpr* box = nullptr;
  // These two codes have to be tested before their family, whose formula would otherwise give them
  // a different fence.
  if (TheCommand == 0x4011) {
    box = eNewFence(quest(), 288);
  } else if (TheCommand == 0x4012) {
    box = eNewFence(quest(), 258);
  } else if (family == 0x40) {
    // Puts the command's last digit into both halves of a byte: 3 gives 51, which is 0x33.
    box = eNewFence(quest(), 17 * (n % 16));
  } else if (family == 0x41) {
    box = eNewMark(quest(), n);
  } else if (family == 0x50) {
    box = FindMacroEquiv(TheCommand);
  } else if (family == 0x52) {
    // The two digits of the low byte are passed separately: 0x5234 passes 3 and 4.
    box = eNewFilledMatrix(n >> 4, n & 15);
  } else if (family == 0x53) {
    box = GetPseudo();
  } else if (TheCommand == 0x5401) {
    box = DoInsertIJ();
  } else if (family == 0x55) {
    box = eNewStr1(eNewChar(static_cast<char>(n), &TheTypeStyles[kBoldItalicStyle], 0));
  } else if (family == 0x56) {
    box = nameOfKey();
  } else if (family >= 0x42 && family <= 0x48) {
    box = GetTemplate();
  }
  if (!box) {
    oBeep();
    eSelectSel(&TheSel);
    return;
  }
  // Done before the insertion, so old contents moved into the box later keep their own colours.
  colorTwoLevels(box, GetSelColor(&TheSel));
  DoInsertion(box, 1);
}

void DoInsertion(eExpr* newexpr, int questwild) { insertAtSel(newexpr, questwild != 0, false); }

void DoInsertionClean(eExpr* newexpr, bool) { insertAtSel(newexpr, false, true); }

void DoUnmark() {
  PrePreModify(0);
  // Works from a saved copy, because unmarking a run sets a new selection.
  esel* saved = eSaveSel();
  std::vector<Unmarking> work;
  for (esel* s = saved; s != EndSavedSel; ++s) {
    if (!s->expr) continue;
    int depth = 0;
    eExpr* target = unmarkTarget(*s, &depth);
    // A target without a parent is the root and has nothing to be replaced in, so it is left out.
    if (target && target->parent) work.push_back({*s, target, depth});
  }
  // If a template further out is also to be removed, the selection is moved up to the outermost
  // such one. Its contents are then extracted directly from there, and nested removals become a
  // single run rather than edits to boxes already gone.
  for (Unmarking& u : work) {
    int depth = u.depth + 2;
    for (eExpr* b = grandparent(u.target); b && b->parent; b = grandparent(b), depth += 2) {
      if (std::any_of(work.begin(), work.end(), [b](const Unmarking& o) { return o.target == b; })) {
        u.target = b;
        u.depth = depth;
      }
    }
  }
  // Descending order means that an edit does not shift the indices of places still to be handled,
  // and it brings selections with the same target next to each other. The paths are compared
  // before the first edit, while they still hold.
  std::stable_sort(work.begin(), work.end(),
                   [](const Unmarking& a, const Unmarking& b) { return pathOf(a.sel) > pathOf(b.sel); });
  auto first = work.begin();
  while (first != work.end()) {
    // A run ends at the first entry with another target; unmarkRun handles it as one replacement.
    auto last = std::find_if(first, work.end(), [t = first->target](const Unmarking& u) { return u.target != t; });
    unmarkRun(first, last);
    first = last;
  }
  eDisposeSel(saved);
  UnifyWords();
  PostPostModify();
}
