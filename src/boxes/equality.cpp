// Structural equality of box trees (the same structure with the same
// text; styles, colours, nudges and layout settings are not compared) and
// the search for a pattern row in a range of a row.
#include <cstring>

#include "base/assert.h"
#include "boxes/char.h"
#include "boxes/dxstring.h"
#include "boxes/matrix.h"
#include "boxes/selection.h"
#include "boxes/string.h"
#include "boxes/template.h"
#include "boxes/word.h"

namespace {
// The counts are compared first, so the index stays in range for both boxes. The caller has to
// establish beforehand that the two are of the same kind.
bool sameChildren(eExpr* a, eExpr* b, int how) {
  if (a->count != b->count) return false;
  for (int i = 0; i < a->count; ++i) {
    if (!a->get(i)->equal(b->get(i), how)) return false;
  }
  return true;
}

// The cast relies on the caller having checked that b is a matrix. Comparing dimensions matters
// because a 2 by 3 and a 3 by 2 matrix both have six cells.
bool sameCells(eMatrix* a, eExpr* b, int how) {
  auto* m = static_cast<eMatrix*>(b);
  return a->nrows == m->nrows && a->ncols == m->ncols && sameChildren(a, b, how);
}
}  // namespace

bool eWord::equal(eExpr* pattern, int) {
  if (!pattern->isWord()) return false;
  auto* p = static_cast<eWord*>(pattern);
  // The same bytes can stand for one-byte or two-byte text, so both words must be of the same sort
  // before their text is compared.
  return p->isAsian() == isAsian() && std::strcmp(text, p->text) == 0;
}

bool ePseudo::equal(eExpr* pattern, int) {
  if (pattern->count || pattern->isWord()) return false;
  auto* p = dynamic_cast<ePseudo*>(pattern);
  return p && p->type == type;
}

// A row holding a single child equals a pattern that matches this child. It does not work the
// other way round: a word compared with a row as pattern is unequal.
bool eString::equal(eExpr* pattern, int how) {
  oASSERT(!pattern->isString());
  return count == 1 && get(0)->equal(pattern, how);
}

bool eSimpString::equal(eExpr* pattern, int how) {
  if (!pattern->isString()) return eString::equal(pattern, how);
  return !pattern->isDxString() && sameChildren(this, pattern, how);
}

bool eDxString::equal(eExpr* pattern, int how) {
  if (!pattern->isString()) return eString::equal(pattern, how);
  return pattern->isDxString() && sameChildren(this, pattern, how);
}

bool eSimpMatrix::equal(eExpr* pattern, int how) {
  return pattern->isMatrix() && !pattern->isDxMatrix() && sameCells(this, pattern, how);
}

bool eDxMatrix::equal(eExpr* pattern, int how) {
  return pattern->isDxMatrix() && sameCells(this, pattern, how);
}

bool eTemplate::equal(eExpr* pattern, int how) {
  if (!pattern->isTemplate()) return false;
  int mine = 0, theirs = 0;
  getTCode(&mine);
  static_cast<eTemplate*>(pattern)->getTCode(&theirs);
  return mine == theirs && sameChildren(this, pattern, how);
}

bool eFindWord(eWord* target, int targetleft, int targetright, eWord* pattern, esel* match, int) {
  if (target->isAsian() != pattern->isAsian()) return false;
  const int n = pattern->charcount;
  // Offsets are in bytes, and step keeps a match from starting inside a two-byte character. With
  // five bytes of target and a pattern of two, j runs up to 3; a longer pattern than target never
  // enters the loop.
  for (int j = targetleft; j <= targetright - n; j += target->step()) {
    if (std::strncmp(target->text + j, pattern->text, n) == 0) {
      *match = {target, j, j + n, 0, 0};
      return true;
    }
  }
  return false;
}

// On entry match gives the row and the range of children to search; on success it becomes the
// selection found, and on failure it is left as it was. A pattern of one word is looked for inside
// words, any other pattern is compared child by child.
bool eFind(esel* match, eString* pattern, int how, int* howmany) {
  if (howmany) *howmany = 0;
  const int k = pattern->count;
  if (k == 0) return false;
  eExpr* row = match->expr;
  if (k == 1 && pattern->get(0)->isWord()) {
    auto* p = static_cast<eWord*>(pattern->get(0));
    for (int i = match->left; i < match->right; ++i) {
      eExpr* child = row->get(i);
      if (!child->isWord()) continue;
      auto* w = static_cast<eWord*>(child);
      if (!eFindWord(w, 0, w->charcount, p, match, how)) continue;
      if (!howmany) return true;
      *howmany = 1;
      esel next = {};
      // match now holds offsets within the word, and each search resumes where the last hit ended,
      // so hits do not overlap. Looking for "ab" in "abxab" counts 2 and widens the match to 0
      // through 5, the x included.
      while (eFindWord(w, match->right, w->charcount, p, &next, how)) {
        match->right = next.right;
        ++*howmany;
      }
      return true;
    }
    return false;
  }
  // Whole children must be equal here, so a word in a longer pattern does not match part of a word
  // in the row.
  for (int i = match->left; i <= match->right - k; ++i) {
    bool all = true;
    for (int j = 0; j < k && all; ++j) all = row->get(i + j)->equal(pattern->get(j), how);
    if (!all) continue;
    match->left = i;
    match->right = i + k;
    if (howmany) *howmany = 1;
    return true;
  }
  return false;
}
