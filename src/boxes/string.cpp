/*
 * Builds, edits, measures and draws rows of boxes. An edit does not resize a row: replace builds
 * one of the new length, moves the kept children over, joins it to the ring and redirects the
 * selections, and the old row is destroyed. Callers therefore go on with the returned row and fill
 * its empty slots before layout, which reads each child. size measures the children of the whole
 * ring before it places its own, so that linked rows get the same height.
 */
#include "boxes/string.h"

#include <algorithm>

#include "base/breath.h"
#include "base/color.h"
#include "base/window.h"
#include "boxes/click.h"
#include "boxes/driver.h"
#include "boxes/selection.h"
#include "eqedit/command.h"
#include "notebook/comment.h"

namespace {
bool allSlotsEmpty(eExpr* box) {
  for (int i = 0; i < box->count; ++i) {
    if (box->get(i)->count) return false;
  }
  return true;
}

// The x of gap i of a row whose absolute left is rowLeft: the left edge
// of child i, after the last child its right edge.
int32_t gapX(eExpr* row, int i, int32_t rowLeft) {
  if (i < row->count) return rowLeft + row->get(i)->where.left;
  return rowLeft + (row->count ? row->get(row->count - 1)->where.right : 0);
}

void paintStrip(int32_t left, int32_t top, int32_t right, int32_t bottom, const oColor* color) {
  const oZone strip = {left, top, right, bottom, 0, 0};
  DrawPort->paintZone(&strip, color);
}
}  // namespace

eString* eNewString(int n) {
  // The class itself has room for one slot, so four children ask for three more pointers, and none
  // or one ask for nothing extra. The size must be set before the new below.
  mObjectExtraSize = static_cast<int32_t>(std::max(0, n - 1) * sizeof(eExpr*));
  eString* row = new eSimpString;
  InitExpr(row);
  row->init(n);
  row->debugclass = 's';
  return row;
}

eString* eNewStr1(eExpr* e) {
  eString* row = eNewString(1);
  row->set(0, e);
  row->colorbyte = e->colorbyte;
  return row;
}

eString* eNewBlank() { return eNewString(0); }

void eString::init(int n) {
  eExpr::init(n);
  cohort = this;
}

eString::~eString() { coDetach(); }

void eSimpString::init(int n) {
  eString::init(n);
  // set deletes whatever a slot holds, so slots must start out null.
  std::fill(subs, subs + n, nullptr);
}

eSimpString::~eSimpString() {
  for (int i = 0; i < count; ++i) {
    delete subs[i];
    oTakeABreathQuietly();
  }
}

eExpr* eSimpString::take(int i) {
  eExpr* child = subs[i];
  subs[i] = nullptr;
  if (child) child->parent = nullptr;
  return child;
}

// Takes ownership of e and destroys the former occupant. A child of another box must be taken out
// there first, or two boxes would delete it.
void eSimpString::set(int i, eExpr* e) {
  delete take(i);
  if (e) {
    e->parent = this;
    e->parentindex = i;
  }
  subs[i] = e;
}

void eString::coAttach(eString* other) {
  for (eString* r = cohort; r != this; r = r->cohort) {
    if (r == other) return;
  }
  if (other == this) return;
  // Swapping the links of two separate rings joins them: A-B and a lone C become A-C-B. Inside one
  // ring the same swap would split it, hence the search above.
  std::swap(cohort, other->cohort);
}

void eString::coDetach() {
  // The links run one way, so the row before is found by going all round; a lone row finds itself
  // and stays as it is.
  eString* before = this;
  while (before->cohort != this) before = before->cohort;
  before->cohort = cohort;
  cohort = this;
}

// The kept children are taken, not copied, so the old row destroys just the replaced ones. With
// five children, replace(1, 3, 1) makes a row of four: child 0 stays, slot 1 is empty, and
// children 3 and 4 shift by -1 to slots 2 and 3.
eString* eSimpString::replace(int from, int to, int n) {
  eString* row = eNewString(count - (to - from) + n);
  row->where = where;
  row->colorbyte = colorbyte;
  row->tweak = tweak;
  row->coAttach(this);
  for (int i = 0; i < from; ++i) row->set(i, take(i));
  const int shift = n - (to - from);
  for (int i = to; i < count; ++i) row->set(i + shift, take(i));
  // Done before the old row goes, so that no listed selection is left pointing at it. Indices are
  // clamped to the new length but not shifted, so callers set the caret themselves.
  eReplaceSel(this, row);
  if (parent) {
    parent->set(parentindex, row);
  } else {
    delete this;
  }
  return row;
}

eString* eString::replaceString(int from, int to, eExpr* e) {
  if (!e) return this;
  if (!e->isString()) {
    eString* row = replace(from, to, 1);
    row->set(from, e);
    return row;
  }
  const int n = e->count;
  eString* row = replace(from, to, n);
  for (int i = 0; i < n; ++i) row->set(from + i, e->take(i));
  delete e;
  return row;
}

void eString::insert(esel* sel, eExpr* e) { e->insertIntoString(sel, this); }

void eString::insertIntoString(esel* sel, eString* target) {
  // Read now, because replaceString deletes this row once its children have moved.
  const int n = count;
  eString* row = target->replaceString(sel->left, sel->right, this);
  InsertedSel = {row, sel->left, sel->left + n, 0, 0};
}

eExpr* eSimpString::extract(esel* sel) {
  if (sel->left >= sel->right) return nullptr;
  eString* row = eNewString(sel->right - sel->left);
  for (int i = sel->left; i < sel->right; ++i) row->set(i - sel->left, subs[i]->dupExpr());
  return row;
}

void eString::getEndSel(esel* sel) { *sel = {this, count, count, 0, 0}; }

void eString::getWholeSel(esel* sel) {
  sel->expr = this;
  sel->left = 0;
  sel->right = count;
}

void eString::keystroke() {
  PreModify(this);
  eExpr* box = TheCommandWord();
  const int at = TheSel.left;
  eString* row = replace(at, TheSel.right, 1);
  row->set(at, box);
  esel end = {};
  box->getEndSel(&end);
  eSelectSel(&end);
  PostModify(box);
}

void eString::deleteRange(int32_t left, int32_t right) {
  PreModify(this);
  eString* row = replace(left, right, 0);
  eSelect(row, left, left, 0, 0);
  PostModify(row);
}

void eString::backspace(int which) {
  const int32_t left = TheSel.left;
  if (left != TheSel.right) {
    deleteRange(left, TheSel.right);
    return;
  }
  if (which >= 0) {
    eSelectSel(&TheSel);
    return;
  }
  if (left == 0) {
    firstPosBackspace(parentindex);
    return;
  }
  // Goes down the last slots to the innermost end. If that caret is in this row, the child is
  // deleted whole; if it is inside a template, the backspace goes on there, and an empty last slot
  // ends up in firstPosBackspace.
  eExpr* inner = get(left - 1);
  while (inner->count) inner = inner->get(inner->count - 1);
  inner->getEndSel(&TheSel);
  if (TheSel.expr != this) {
    TheSel.expr->backspace(which);
  } else {
    deleteRange(left - 1, left);
  }
}

void eString::firstPosBackspace(int) {
  eExpr* container = parent;
  if (!container) {
    eSelectSel(&TheSel);
    return;
  }
  const int i = parentindex;
  if (i >= 1) {
    container->firstPosBackspace(i);
    return;
  }
  // The first row of the tree, or of a galley of paragraphs that starts
  // the root's row.
  eExpr* top = container->parent;
  const bool firstOfGalley = container->isMatrix() && container->get(0)->isDxString() && container->parentindex == 0 &&
                             top && top->parent && !top->parent->parent;
  if (!container->parent || firstOfGalley) {
    eDeleteAtStartOfExpr(this);
    return;
  }
  esel whole = {};
  container->getWholeSel(&whole);
  // An empty container is deleted through the box that holds it; one with content is only
  // selected, so nothing is lost at once.
  if (allSlotsEmpty(container)) {
    TheSel = whole;
    whole.expr->backspace(-1);
  } else {
    eSelectSel(&whole);
  }
}

void eSimpString::click(oPoint* from, oPoint* to, esel* sel) { clickAt(from, to, sel, eLocateClick); }

void eSimpString::rclick(oPoint* from, oPoint* to, esel* sel) { clickAt(from, to, sel, eLocateRClick); }

void eSimpString::clickAt(oPoint* from, oPoint* to, esel* sel, bool (*locate)(eExpr*, oPoint*, oPoint*, esel*)) {
  for (int i = 0; i < count; ++i) {
    if (locate(subs[i], from, to, sel)) return;
  }
  *sel = {this, 0, 0, 0, 1};
  if (oDoubleClick) {
    sel->right = count;
    return;
  }
  const int32_t lo = std::min(from->x, to->x);
  const int32_t hi = std::max(from->x, to->x);
  int32_t previous = gapX(this, 0, eWhere.left);
  for (int i = 0; i <= count; ++i) {
    const int32_t x = gapX(this, i, eWhere.left);
    // Gaps at 0 and 100 give a = 75 and b = 25. A click at 10 puts the caret before the child, one
    // at 80 after it, and one at 50 selects it. As b is not above a, left stays at or before
    // right.
    const int32_t a = (3 * x + previous) / 4;
    const int32_t b = (3 * previous + x) / 4;
    if (lo > a) sel->left = i;
    if (hi > b) sel->right = i;
    previous = x;
  }
}

void eSimpString::getHiliteArea(esel* sel) {
  if (GuideMode) {
    eWhere.top += Guide3;
    eWhere.bottom -= Guide3;
  }
  if (count == 0) {
    eWhere.left = eWhere.right = (eWhere.left + eWhere.right) / 2;
    if (!GuideMode) {
      eWhere.top -= 3;
      eWhere.bottom += 3;
    }
    return;
  }
  // Kept because the first assignment below overwrites the left edge that both gaps are measured
  // from.
  const int32_t rowLeft = eWhere.left;
  eWhere.left = gapX(this, sel->left, rowLeft);
  eWhere.right = gapX(this, sel->right, rowLeft);
}

void eString::getAccentLoc(int32_t* left, int32_t* right, int32_t* subincurs) {
  if (count != 1) {
    eExpr::getAccentLoc(left, right, subincurs);
    return;
  }
  eExpr* child = get(0);
  child->getAccentLoc(left, right, subincurs);
  *left += child->where.left - Guide3;
  *right += child->where.left + Guide3;
}

void eSimpString::size() {
  int32_t width = 0;
  int32_t above = 0;
  int32_t below = 0;
  int32_t size = 6 * Magnify2;
  // Extents above and below the axis are kept apart: without guides, axis 8 of height 12 and axis
  // 5 of height 14 give 8 above and 9 below, so the row is 17 high and the second child sits 3
  // down.
  auto raise = [&](const eExpr* child) {
    size = std::max(size, child->fontsize);
    above = std::max(above, child->where.math);
    below = std::max(below, child->where.bottom - child->where.top - child->where.math);
  };
  for (int i = 0; i < count; ++i) {
    SizeSubExpr(subs[i]);
    width += subs[i]->where.right - subs[i]->where.left;
    raise(subs[i]);
  }
  for (eString* other = cohort; other != this; other = other->cohort) {
    for (int i = 0; i < other->count; ++i) {
      eExpr* child = other->get(i);
      // A linked row may not have had its turn yet, so its children are sized here; those already
      // sized are reused.
      if (!child->sized) SizeSubExpr(child);
      raise(child);
    }
  }
  if (GuideMode) {
    width += 2 * Guide3;
    above += Guide3;
    below += Guide3;
  }
  int32_t x = Guide3;
  int32_t baseline = 0;
  for (int i = 0; i < count; ++i) {
    eExpr* child = subs[i];
    eOffsetSub(child, x, above - child->where.math);
    x = child->where.right;
    baseline = std::max(baseline, child->where.top + child->where.base);
  }
  where.left = where.top = 0;
  where.right = width;
  where.bottom = above + below;
  where.math = above;
  where.base = baseline;
  fontsize = size;
  eversized = 1;
  sized = 1;
}

void eString::draw() {
  eExpr::draw();
  if (!GuideMode) return;
  oZone frame = eWhere;
  if (DrawPort->isPostScript) oInsetZone(&frame, -Guide3, -Guide3);
  frame.left += Guide1;
  frame.top += Guide1;
  frame.right -= Guide2;
  frame.bottom -= Guide2;
  const bool alone = cohort == this;
  const oColor* topLeft = alone ? &oDkGray : &oLtGray;
  const oColor* bottomRight = alone ? &oLtGray : &oDkGray;
  paintStrip(frame.left, frame.top, frame.left + Guide1, frame.bottom, topLeft);
  paintStrip(frame.left, frame.top, frame.right, frame.top + Guide1, topLeft);
  paintStrip(frame.left, frame.bottom - Guide1, frame.right, frame.bottom, bottomRight);
  paintStrip(frame.right - Guide1, frame.top, frame.right, frame.bottom, bottomRight);
}

void eString::traverseSel(esel* sel, bool destructive, bool recurse, eTraverseExprProc exprproc,
                          eTraverseCharProc charproc, eTraverseSelProc selproc) {
  // A caret goes to selproc even in an empty row, where the range also covers everything; without
  // a selproc that case visits the row itself.
  if (sel->left == sel->right && selproc) {
    selproc(sel);
  } else if (sel->left == 0 && sel->right == count) {
    traverseExpr(destructive, recurse, exprproc, charproc);
  } else {
    for (int i = sel->left; i < sel->right; ++i) get(i)->traverseExpr(destructive, recurse, exprproc, charproc);
  }
  InsertedSel = *sel;
}
