// Merging neighbouring words that belong together, after every editing
// command, with the selections following the merged characters.
#include <cstring>

#include "boxes/selection.h"
#include "boxes/string.h"
#include "boxes/word.h"
#include "eqedit/command.h"
#include "layout/boxhooks.h"
#include "layout/typestyles.h"
#include "platform/textmeasure.h"

namespace {
// Merges give words shorter than this.
constexpr int32_t kMergeLimit = 16;

esel* findSel(eExpr* expr) {
  for (esel* s = StartSavedSel; s != EndSavedSel; ++s) {
    if (s->expr == expr) return s;
  }
  return nullptr;
}

tsts absoluteStyle(const eWord* w) {
  tsts own = TheZeroTypeStyle;
  UnpackTypeStyle(&own, &w->abstractstyle);
  tsts style = TheTypeStyles[0];
  ImposeTypeStyle(&style, &own);
  return style;
}

int firstClass(const eWord* w) {
  return oGetCharType(static_cast<unsigned char>(w->text[0]), ClassFamily(&w->abstractstyle));
}

bool sameStyleOnTheDefault(const eWord* p, const eWord* q) {
  if (std::memcmp(&p->abstractstyle, &q->abstractstyle, sizeof(eStyle)) == 0) return true;
  const tsts ps = absoluteStyle(p);
  const tsts qs = absoluteStyle(q);
  return SameTypeStyle(&ps, &qs);
}

// The cheap tests first: a long row of words is scanned after every key.
bool BelongTogether(eWord* p, eWord* q) {
  if (p->tweak.x != q->tweak.x || p->tweak.y != q->tweak.y || p->colorbyte != q->colorbyte) return false;
  if (p->isAsian() != q->isAsian() || p->charcount + q->charcount >= kMergeLimit) return false;
  return firstClass(p) == firstClass(q) && sameStyleOnTheDefault(p, q);
}

// A row selection around the join, when the child at i (m characters)
// went into its left neighbour (n characters): within i - 1 .. i + 1 it
// becomes a selection in the merged word, else it follows the shorter row.
// True when it now lies in the word.
bool FixupStrsel(esel* s, eWord* merged, int i, int n, int m, eExpr* row) {
  auto inRange = [i](int32_t v) { return v >= i - 1 && v <= i + 1; };
  if (inRange(s->left) && inRange(s->right)) {
    auto map = [&](int32_t v) { return v < i ? 0 : v == i ? n : n + m; };
    *s = {merged, map(s->left), map(s->right), 0, 0};
    return true;
  }
  s->expr = row;
  if (s->left >= i) --s->left;
  if (s->right > i) --s->right;
  return false;
}

void unifyRow(eExpr* row) {
  esel* rowsel = findSel(row);
  for (int i = 1; i < row->count;) {
    eExpr* left = row->get(i - 1);
    eExpr* right = row->get(i);
    if (!left->isWord() || !right->isWord() ||
        !BelongTogether(static_cast<eWord*>(left), static_cast<eWord*>(right))) {
      ++i;
      continue;
    }
    auto* p = static_cast<eWord*>(left);
    auto* q = static_cast<eWord*>(right);
    const int n = p->charcount;
    const int m = q->charcount;
    esel* qsel = findSel(q);
    eWord* merged = p->replace(n, n, q->text);
    if (qsel) {
      *qsel = {merged, qsel->left + n, qsel->right + n, 0, 0};
    }
    // The row selection is mapped by hand, not clamped by the row's replacement.
    esel rowWas = {};
    if (rowsel) {
      rowWas = *rowsel;
      rowsel->expr = nullptr;
    }
    row = static_cast<eString*>(row)->replace(i, i + 1, 0);
    if (rowsel) {
      *rowsel = rowWas;
      if (FixupStrsel(rowsel, merged, i, n, m, row)) rowsel = nullptr;
    }
    PostLazyModify(row);
  }
}
}  // namespace

void UnifyWords() {
  if (!TheExprContext) return;
  esel* saved = eSaveSel();
  for (esel* s = StartSavedSel; s != EndSavedSel; ++s) {
    if (!s->expr) continue;
    eExpr* row = s->expr->isString() ? s->expr : s->expr->parent;
    if (row && row->isString()) unifyRow(row);
  }
  for (esel* s = StartSavedSel; s != EndSavedSel; ++s) {
    if (s->expr) eSelectSel(s);
  }
  eDisposeSel(saved);
}
