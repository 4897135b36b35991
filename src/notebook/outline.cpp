/*
 * Collapses, opens, locks and moves the rows of a theory. A theory is a flat list whose tree shape
 * lies in the rows' levels, so the code works with index ranges: PropAndInlaws gives the end of a
 * row with its continuation rows, PropAndKids the end including its descendants. A drag goes from
 * TryOutline through the sensitive zones of each candidate row to MovePropWithKids. The collapse
 * commands set two shared variables, let CollapseObj apply them, and then mark the layout for
 * renewal. Commands that change rows under a selection take its highlight away first and put it
 * back afterwards.
 */
#include "notebook/outline.h"

#include <algorithm>
#include <vector>

#include "base/assert.h"
#include "base/backend.h"
#include "base/breath.h"
#include "base/error.h"
#include "base/pane.h"
#include "base/zone.h"
#include "expr/errors.h"
#include "expr/obj.h"
#include "expr/outline.h"
#include "expr/selection.h"
#include "expr/theory.h"
#include "layout/desize.h"
#include "layout/engine.h"
#include "layout/highlight.h"
#include "notebook/comment.h"
#include "notebook/lock.h"
#include "notebook/manipulate.h"
#include "notebook/notebook.h"
#include "notebook/views.h"
#include "rewrite/manipulationhooks.h"

void (*ScrollCollapsedStep)(oPane* view, const oZone* zone, oCoord dx) = [](oPane* view, const oZone* zone,
                                                                            oCoord dx) {
  view->scrollZone(zone, dx, 0);
  // The pause lets each scroll step be seen.
  oGetBackend().delay(1);
};

namespace {
// The state CollapseObj sets, and whether it leaves expressions alone.
uint8_t collapseThem = 0;
// These are variables of the file because TravObj calls CollapseObj with the object alone. Both
// must be set before CollapseObj runs.
uint8_t ignoreExprs = 0;

// For row 3 with one continuation row and two daughters the ends are 7 and 5, so it has kids.
// Without daughters both ends are 5.
bool hasKids(Obj** theory, int32_t i) { return PropAndKids(theory, i) > PropAndInlaws(theory, i); }

// The block that is to become continuations may hold no collapse-locked
// prop: its rows could not be opened again.
void refuseLockedContinuations(Obj** theory, int32_t from, int32_t end) {
  for (int32_t i = from; i < end; ++i)
    if ((*Slot(theory, i))->locked) ErrorNObj(kErrLockedContinuation, Slot(theory, i));
}

uint8_t shiftedLevel(uint8_t level, int32_t diff) {
  // The clamp stops one below kContinuesRow, since that value marks a continuation and must not be
  // reached by shifting. Level 2 shifted by -3 becomes 0.
  return static_cast<uint8_t>(std::clamp(level + diff, 0, kContinuesRow - 1));
}

// Locked props keep their state. A prop without kids is always set open, whatever state is asked
// for, because it has no rows to hide.
void CollapseObj(Obj** obj) {
  oTakeABreath();
  if (!IsProp(obj)) {
    if (!ignoreExprs) (*obj)->collapsed = collapseThem;
    return;
  }
  Obj** theory = (*obj)->parent;
  if ((*obj)->locked || !theory || !IsTheory(theory)) return;
  (*obj)->collapsed = hasKids(theory, (*obj)->parentindex) ? collapseThem : 0;
}

// The zone of a collapsed sum or product scrolls sideways in four steps of
// a quarter of its width, as if its operands slid past the marker.
void scrollstuff(Obj** obj, int direction) {
  if (!ActiveView) return;
  SettWhere(obj);
  oZone zone = tWhere;
  const oCoord narrow = 2 * (ThePrefs ? ThePrefs->exprSize[std::min<int>((*obj)->sizeix, 2)] : 12);
  // The marker's place was updated before this call. On each side where operands lie beyond the
  // marker, a strip of twice the font size stays still.
  if ((*obj)->level != 0) zone.left += narrow;
  if ((*obj)->level != (*obj)->count - 1) zone.right -= narrow;
  const oCoord step = (zone.right - zone.left) / 4 * direction;
  for (int k = 0; k < 4; ++k) ScrollCollapsedStep(ActiveView, &zone, step);
}

// One step of expanding a collapsed sum or product toward the selected
// side: the marker moves one operand and the operands beyond it become the
// selection. False when the selection covers the marker: the node opens.
bool expandOneStep(const Sel* entry) {
  // The level of a collapsed sum or product holds the marker's index. With 5 operands, the marker
  // at 2 and operand 3 selected, the marker moves to 3 and operand 4 becomes the selection. With
  // operand 1 selected instead, it moves to 1 and operand 0 becomes the selection. At either end
  // the marker stays put and only the selection changes.
  Obj** obj = entry->obj;
  const int32_t n = (*obj)->count;
  const int32_t m = (*obj)->level;
  const int32_t start = GetSelStart(entry, n), end = GetSelEnd(entry, n);
  int32_t from = 0, to = 0, direction = 0;
  if (m >= end) {
    if (m == 0) {
      from = 1, to = n;
    } else {
      (*obj)->level = static_cast<uint8_t>(m - 1);
      from = 0, to = m - 1, direction = 1;
    }
  } else if (m + 1 <= start) {
    if (m == n - 1) {
      from = 0, to = n - 1;
    } else {
      (*obj)->level = static_cast<uint8_t>(m + 1);
      from = m + 2, to = n, direction = -1;
    }
  } else {
    return false;
  }
  Unselect(obj);
  SelectStr(obj, from, to);
  if (direction) scrollstuff(obj, direction);
  return true;
}

// A prop is repainted and the theory laid out again from the row after it.
void reLayOutAfterRow(Obj** prop) {
  Obj** theory = (*prop)->parent;
  DeDrawObj(prop);
  // Continuation rows are passed over. When no row follows them, the prop itself is marked
  // instead.
  const int32_t next = theory ? PropAndInlaws(theory, (*prop)->parentindex) : 0;
  DeSizeObj(theory && next < (*theory)->count ? Slot(theory, next) : prop);
}

// The zone of a prop's icon square, on its maths axis.
oZone iconSquareOf(const oZone& prop) {
  const oCoord top = prop.top + prop.math - dIconHalf;
  return {prop.left, top, prop.left + dIconSize, top + dIconSize, 0, 0};
}

bool isWholeProp(const Sel& s) {
  return IsProp(s.obj) && (s.whole == kSelWhole || s.whole == kSelWidened) && (*s.obj)->parent;
}

// The selected whole props, when every entry is one and all lie in one
// theory.
bool selectedPropsOfOneTheory(std::vector<Obj**>* props) {
  if (!TheSelection || !TheSelection[0].obj) return false;
  for (const Sel* s = TheSelection; s->obj; ++s) {
    if (!isWholeProp(*s) || (*s->obj)->parent != (*TheSelection[0].obj)->parent) return false;
    props->push_back(s->obj);
  }
  // The first entry was checked above, so the list holds at least one prop here.
  return IsTheory((*props->front())->parent);
}

enum class Drop { None, Sister, Daughter, Inlaw };

bool TryOneProp(const oPoint* pp, bool doit, Obj** theory, int32_t i, const std::vector<Obj**>& selprops) {
  oZone sister, daughter, inlaw;
  GetSensZones(theory, i, &sister, &daughter, &inlaw, selprops.front());
  Drop drop = Drop::None;
  const oZone* zone = nullptr;
  // Where zones overlap, as beside a narrow row, the daughter zone wins over the inlaw zone, and
  // both win over the sister zone.
  if (oPtInZone(&daughter, pp)) drop = Drop::Daughter, zone = &daughter;
  else if (oPtInZone(&inlaw, pp)) drop = Drop::Inlaw, zone = &inlaw;
  else if (oPtInZone(&sister, pp)) drop = Drop::Sister, zone = &sister;
  if (drop == Drop::None) return false;
  Obj** target = Slot(theory, i);
  if (doit) {
    // Going backwards keeps the order of props dropped as sisters or daughters: of A and B, B is
    // put after the target first, then A between them. Indexes are read afresh each time because
    // every move shifts rows.
    for (auto p = selprops.rbegin(); p != selprops.rend(); ++p) {
      MovePropWithKids(theory, (**p)->parentindex, (*target)->parentindex, drop == Drop::Sister,
                       drop == Drop::Daughter, drop == Drop::Inlaw);
      ScrollToCurrentSel();
    }
    ZeroTheSel();
    for (Obj** p : selprops) Select(p, kSelWhole);
    return true;
  }
  ManipHooks().setDragHighlight(zone, -1, -1);
  SettWhere(target);
  const oZone icon = iconSquareOf(tWhere);
  // The icon square joins the highlight to show which row the drop belongs to. It is left out when
  // a sister zone reaches up into its height, since exclusive or would cut out the shared part.
  if (drop != Drop::Sister || zone->top >= icon.bottom) ManipHooks().invertInDragHighlight(&icon);
  return true;
}
}  // namespace

// Moves a row and its descendants behind the target; exactly one of the three flags must be set.
// The target must lie outside the moved block, which TryOutline ensures by skipping selected props
// together with their kids.
void MovePropWithKids(Obj** theory, int32_t fromindex, int32_t toindex, bool yessister, bool yesdaughter,
                      bool yesinlaw) {
  oASSERT(yessister + yesdaughter + yesinlaw == 1);
  Obj** target = Slot(theory, toindex);
  // A sister goes behind all the target's descendants. A daughter or continuation goes directly
  // behind its continuation rows, before any kids.
  const int32_t at = yessister ? PropAndKids(theory, toindex) : PropAndInlaws(theory, toindex);
  const uint8_t targetLevel = (*target)->level;
  int32_t from = fromindex;
  const int32_t n = PropAndKids(theory, from) - from;
  // The whole block shifts by one difference, so its inner shape is kept. Dropped as a sister of a
  // level 2 target, a head at level 4 gives -2, and its kid at level 5 becomes 3.
  const int32_t diff = targetLevel - (*Slot(theory, from))->level + (yesdaughter ? 1 : 0);
  const uint8_t headLevel = yesinlaw ? kContinuesRow : shiftedLevel(targetLevel, yesdaughter ? 1 : 0);
  // Checked before any row of this block moves, so a refusal leaves the block where it was.
  if (yesinlaw) refuseLockedContinuations(theory, from, from + n);
  // An unlocked target is opened so that the new daughter is not hidden at once.
  if (yesdaughter && !(*target)->locked) (*target)->collapsed = 0;
  // Empty rows are made first and the old places deleted last, so indexes stay fixed while rows
  // are carried over. Moving rows 4 and 5 to 1 puts blanks at 1 and 2, which shifts the source to
  // 6 and 7. Those rows fill the blanks, and then 6 and 7 are deleted.
  for (int32_t k = 0; k < n; ++k) InsertObj(theory, at, nullptr);
  if (at <= from) from += n;
  for (int32_t k = 0; k < n; ++k) {
    Obj** prop = TakeObj(theory, from + k);
    if (k == 0) {
      (*prop)->level = headLevel;
    } else if (yesinlaw) {
      (*prop)->level = kContinuesRow;
      (*prop)->collapsed = 0;
    } else if ((*prop)->level != kContinuesRow) {
      (*prop)->level = shiftedLevel((*prop)->level, diff);
    }
    SetObj(theory, at + k, prop);
  }
  DeleteObj(theory, from, from + n);
  DeSizeObj(theory);
  ChangeNotebook();
}

void FlipRow(Obj** prop) {
  Obj** theory = (*prop)->parent;
  (*prop)->collapsed ^= 1;
  DeDrawObj(prop);
  // The prop must have kids, as DoOutline checks: only then is there surely a row at this index.
  DeSizeObj(Slot(theory, PropAndInlaws(theory, (*prop)->parentindex)));
  ChangeNotebook();
}

void DoCollapse(int whetherto) {
  if (!TheSelection || !TheSelection[0].obj) oError(kErrNothingToCollapse);
  HiliteSel(0);
  // A copy is walked because expandOneStep changes the selection during the loop.
  Sel entries[kMaxSelItems + 1];
  SaveSel(entries);
  ignoreExprs = 0;
  for (const Sel* s = entries; s->obj; ++s) {
    Obj** obj = s->obj;
    // Set again for each entry, since a stepwise expansion switches it to 1 to keep that node
    // collapsed.
    collapseThem = static_cast<uint8_t>(whetherto);
    if (!whetherto && (*obj)->collapsed && IsNary(obj) && (*obj)->count > 1 && expandOneStep(s)) collapseThem = 1;
    CollapseObj(obj);
    if (IsProp(obj)) reLayOutAfterRow(obj);
    else DeSizeObj(obj);
  }
  HiliteSel(1);
  ChangeNotebook();
  ScrollToCurrentSel();
}

void DoCollapseAll(int whetherto) {
  if (!ActiveNotebook) return;
  // One value serves both variables: collapsing everything leaves expressions alone, while
  // expanding everything opens them too.
  collapseThem = ignoreExprs = static_cast<uint8_t>(whetherto);
  HiliteSel(0);
  TravObj(MainTheory, CollapseObj, [](Obj**) {});
  DeSizeNotebook(ActiveNotebook);
  // Collapsing may hide the selected rows, so nothing stays selected.
  if (whetherto) ZeroTheSel();
  HiliteSel(1);
  ResizeToBirddog(TheSelection[0].obj, TheSelection[0].whole, nullptr);
  ChangeNotebook();
}

void DoLockCollapsar() {
  // With anything but a single selection, the comment's prop is the target. Only a collapsed prop
  // can have its lock toggled.
  Obj** target = SelSize(TheSelection) == 1 ? GetSelProp(&TheSelection[0]) : theComment;
  if (!target || !(*target)->collapsed) oError(kErrNotOneCollapsedProp);
  CheckForEnkryptedNotebook(ActiveNotebook);
  (*target)->locked ^= 1;
  DeDrawObj(target);
  ChangeNotebook();
  HiliteSel(0);
  ZeroTheSel();
  HiliteSel(1);
}

bool DoOutline(oPoint*) {
  if (!TheSelection) return false;
  HiliteSel(0);
  bool toggled = false;
  for (const Sel* s = TheSelection; s->obj; ++s) {
    Obj** prop = s->obj;
    Obj** theory = (*prop)->parent;
    if (!IsProp(prop) || (*prop)->locked || !theory || !IsTheory(theory)) continue;
    // Only props with kids are flipped and counted in the result. Others just have their collapsed
    // state cleared.
    if (hasKids(theory, (*prop)->parentindex)) {
      FlipRow(prop);
      toggled = true;
    } else {
      (*prop)->collapsed = 0;
    }
  }
  HiliteSel(1);
  ScrollToCurrentSel();
  return toggled;
}

void GetSensZones(Obj** theory, int32_t index, oZone* psisterzone, oZone* pdaughterzone, oZone* pinlawzone,
                  Obj** fromhere) {
  // A zone stays empty wherever a drop would put the dragged prop back where it already is. Only
  // the first selected prop is compared.
  oZeroZone(psisterzone);
  oZeroZone(pdaughterzone);
  oZeroZone(pinlawzone);
  Obj** prop = Slot(theory, index);
  const int32_t from = (*fromhere)->parentindex;
  const uint8_t level = (*prop)->level, fromLevel = (*fromhere)->level;
  SettWhere(prop);
  // Copied because the later SettWhere calls overwrite tWhere.
  const oZone z = tWhere;
  // Left out when the dragged prop is already the continuation right after this row. A right edge
  // at 300 gives a zone from 296 to 328.
  if (!(from == index + 1 && fromLevel == kContinuesRow))
    *pinlawzone = {z.right - 4, z.top, z.right + 28, z.bottom, 0, 0};
  // A continuation row accepts only further continuations, neither daughters nor sisters.
  if (level == kContinuesRow) return;
  if (!(from == PropAndInlaws(theory, index) && fromLevel == level + 1))
    *pdaughterzone = {z.left + dIconSize, z.bottom - dIconHalf, z.left + 48, z.bottom + dIconHalf, 0, 0};
  const int32_t next = PropAndKids(theory, index);
  if (from == next && fromLevel == level) return;
  // The sister zone lies across the top edge of the row that follows all descendants. After the
  // last row the theory's bottom edge takes that part, so top is set to it and the code below
  // serves both cases.
  if (next < (*theory)->count) {
    SettWhere(Slot(theory, next));
  } else {
    SettWhere(theory);
    tWhere.top = tWhere.bottom;
  }
  const oCoord y = tWhere.top;
  *psisterzone = {z.left, y - dIconHalf, z.left + dIconSize, y + dIconHalf, 0, 0};
}

bool TryOutline(const oPoint* pp, bool doit) {
  std::vector<Obj**> selprops;
  if (!selectedPropsOfOneTheory(&selprops)) return false;
  Obj** theory = (*selprops.front())->parent;
  for (int32_t i = FirstProp(theory); i < (*theory)->count;) {
    Obj** prop = Slot(theory, i);
    // Hidden and selected rows are skipped with all their descendants, so a block cannot be
    // dropped into itself. For other rows the search goes on into their kids.
    if ((*prop)->hidden || std::find(selprops.begin(), selprops.end(), prop) != selprops.end()) {
      i = PropAndKids(theory, i);
      continue;
    }
    if (TryOneProp(pp, doit, theory, i, selprops)) return true;
    ++i;
  }
  return false;
}
