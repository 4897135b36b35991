/*
 * Gives templates their slots, their click rule and the measures and colours that each kind works
 * from, and builds them from numeric codes. In size and draw the slots are done first, then their
 * figures go into the shared kid arrays, which the next template overwrites. Expandable boxes
 * change their slot count by building a new box through makenew and moving the rows over. The
 * header at the root takes its measures from its single row.
 */
#include "boxes/template.h"

#include <algorithm>

#include "base/assert.h"
#include "base/color.h"
#include "base/reals.h"
#include "boxes/click.h"
#include "boxes/driver.h"
#include "boxes/selection.h"
#include "boxes/string.h"
#include "boxes/templates.h"
#include "eqedit/command.h"

oZone kidWheres[4] = {};
int32_t kidHeights[4] = {};
int32_t kidWidths[4] = {};
int32_t kidSizes[4] = {};

namespace {
void recordKids(eTemplate* t) {
  for (int i = 0; i < std::min(t->count, 4); ++i) {
    const oZone& w = t->subs[i]->where;
    kidWheres[i] = w;
    kidHeights[i] = w.bottom - w.top;
    kidWidths[i] = w.right - w.left;
    kidSizes[i] = t->subs[i]->fontsize;
  }
}

// The slots a script variant lays out: the base, the after-expression
// (bit 4), the right pair unless bit 8, the under/over pair (bit 2), the
// pre-scripts (bit 1).
int scriptSlots(int variant) {
  // Variant 0 gives three slots, 7 gives eight (1 + 1 + 2 + 2 + 2), and 8 alone leaves just the
  // base.
  return 1 + ((variant & 4) ? 1 : 0) + ((variant & 8) ? 0 : 2) + ((variant & 2) ? 2 : 0) + ((variant & 1) ? 2 : 0);
}

eTemplate* familyZero(int variant, int slots) {
  switch (variant) {
    case 1: case 2: case 5: case 6: case 7:
      if (slots != 2) return nullptr;
      {
        eFraction* f = eNewFraction(nullptr, nullptr);
        f->info = variant;
        return f;
      }
    case 3: return slots == 2 ? eNewRoot(nullptr, nullptr) : nullptr;
    case 4: return slots == 2 ? eNewOverstrike(nullptr, nullptr) : nullptr;
    case 8: return slots == 4 ? eNewLongDivision(nullptr, nullptr, nullptr, nullptr) : nullptr;
    default: return nullptr;
  }
}

eTemplate* withInfo(eTemplate* t, int32_t info) {
  t->info = info;
  return t;
}
}  // namespace

void eTemplate::init(int n) {
  eExpr::init(n);
  std::fill(subs, subs + n, nullptr);
}

eTemplate::~eTemplate() {
  for (int i = 0; i < count; ++i) delete subs[i];
}

eExpr* eTemplate::take(int i) { return eTakeSlot(subs, i); }

void eTemplate::set(int i, eExpr* e) { eSetSlot(this, subs, i, e); }

void eTemplate::size() {
  eExpr::size();
  // Nested templates write the same arrays while they are sized, so this has to follow the sizing
  // of the slots.
  recordKids(this);
  fontsize = subs[0]->fontsize;
}

void eTemplate::draw() {
  eExpr::draw();
  recordKids(this);
  // Saved after the slots have drawn; a finishdraw has to follow, or the port keeps this
  // template's colour.
  fgcolorsave = DrawPort->foreground;
  bgcolorsave = DrawPort->background;
  oColor own;
  ByteToColor(colorbyte, &own);
  DrawPort->setColors(&own, &bgcolorsave);
}

void eTemplate::finishdraw() { DrawPort->setColors(&fgcolorsave, &bgcolorsave); }

void eTemplate::getTCode(int*) { oASSERT(!"this kind of template has no code"); }

void eTemplate::setZone(int32_t width, int32_t height, int32_t axis, int32_t baseline) {
  where.left = where.top = 0;
  where.right = width;
  where.bottom = height;
  where.math = axis;
  where.base = baseline;
}

void eTemplate::click(oPoint* from, oPoint* to, esel* sel) { clickAt(from, to, sel, eLocateClick); }

void eTemplate::rclick(oPoint* from, oPoint* to, esel* sel) { clickAt(from, to, sel, eLocateRClick); }

// A slot that holds both points takes the click; else the template is
// selected in its row, or a caret put before or after it from its outer
// quarters.
void eTemplate::clickAt(oPoint* from, oPoint* to, esel* sel, bool (*locate)(eExpr*, oPoint*, oPoint*, esel*)) {
  for (int i = 0; i < count; ++i) {
    if (subs[i] && locate(subs[i], from, to, sel)) return;
  }
  const int32_t i = parentindex;
  *sel = {parent, i, i + 1, 0, 1};
  // Across 0 to 100 the limits are 25 and 75, and both points must lie in the same outer quarter:
  // a drag from 10 to 90 selects the template.
  if (from->x < (3 * eWhere.left + eWhere.right) / 4 && to->x < (3 * eWhere.left + eWhere.right) / 4) {
    sel->right = i;
  } else if (from->x > (eWhere.left + 3 * eWhere.right) / 4 && to->x > (eWhere.left + 3 * eWhere.right) / 4) {
    sel->left = i + 1;
  }
}

eTemplate* eNewTemplate(int code) {
  // 0x5066 is family 5, variant 6, slot count 6; scriptSlots(6) is also 6, so a script box is
  // made, while 0x5065 yields null. Callers must be ready for null.
  const int family = (code >> 12) & 15;
  const int variant = (code >> 4) & 0xFF;
  const int slots = code & 15;
  switch (family) {
    case 0: return familyZero(variant, slots);
    case 1: return slots == 1 ? eNewFence(nullptr, variant) : nullptr;
    case 2: return slots == 3 ? withInfo(eNewIntegral(3, nullptr, nullptr, nullptr), variant) : nullptr;
    case 3: return slots >= 2 ? withInfo(eNewTreeNode(nullptr, slots), variant) : nullptr;
    case 4: return slots == 1 ? eNewMark(nullptr, variant) : nullptr;
    case 5:
      // Layout reads as many slots as the variant has groups.
      if (slots < 1 || slots != scriptSlots(variant)) return nullptr;
      return withInfo(eNewSSScript(nullptr, nullptr, nullptr, slots), variant);
    case 6: return slots >= 2 ? withInfo(eNewTensor(nullptr, slots), variant) : nullptr;
    case 7: return slots == 1 ? withInfo(eNewBox(nullptr), variant) : nullptr;
    // The variant field holds eight bits, so a second family carries the fences from 256 up:
    // variant 3 becomes 259.
    case 9: return slots == 1 ? eNewFence(nullptr, variant + 256) : nullptr;
    default: return nullptr;
  }
}

eExpandable* eExpandable::makenew(eExpr*, int) {
  oASSERT(!"an expandable template of no kind");
  return nullptr;
}

// Slot 0 goes to makenew, so from must be at least 1. Info bits move with their slots: four slots
// with info 10 (bits 1 and 3) and replace(2, 3, 0) give three slots with info 6, since old slot 3
// becomes slot 2.
eExpandable* eExpandable::replace(int from, int to, int n) {
  const int shift = n - (to - from);
  eExpandable* box = makenew(take(0), count + shift);
  box->info = info & 1;
  auto move = [&](int i, int j) {
    box->set(j, take(i));
    if (i < 32 && j < 32 && (info >> i & 1)) box->info |= int32_t{1} << j;
  };
  for (int i = 1; i < from; ++i) move(i, i);
  for (int i = to; i < count; ++i) move(i, i + shift);
  box->colorbyte = colorbyte;
  if (parent) {
    parent->set(parentindex, box);
  } else {
    delete this;
  }
  return box;
}

void eExpandable::raiseLower(bool raise, int slot) {
  if (slot == 0 && parent) {
    parent->raiseLower(raise, parentindex);
    return;
  }
  PreModify(this);
  // Slots from 32 on have no bit in info, so the request leaves them as they were.
  if (slot < 32) {
    const int32_t bit = int32_t{1} << slot;
    info = raise ? (info | bit) : (info & ~bit);
  }
  PostModify(this);
  eSelectSel(&TheSel);
}

// Backspace at the start of an index slot merges it into the slot before;
// a box left with one slot dissolves into its row.
void eExpandable::firstPosBackspace(int slot) {
  if (slot < 1) {
    eExpr::firstPosBackspace(slot);
    return;
  }
  PreModify(this);
  auto* front = static_cast<eString*>(subs[slot - 1]);
  const int start = front->count;
  front = front->replaceString(start, start, take(slot));
  // The slot was emptied by take and its text is already in the front row, so only a null slot is
  // dropped.
  eExpandable* box = replace(slot, slot + 1, 0);
  if (box->count > 1) {
    PostModify(box);
    eSelect(front, start, start, 0, 0);
    return;
  }
  // The box must sit in a row here. If it was child 2 and the front row had three children, the
  // caret lands at gap 5, where the two texts join.
  auto* row = static_cast<eString*>(box->parent);
  const int at = box->parentindex;
  row = row->replaceString(at, at + 1, box->take(0));
  PostModify(row);
  eSelect(row, at + start, at + start, 0, 0);
}

eHeader* eNewHeader(eString* child, void* extra) {
  mObjectExtraSize = sizeof(void*);
  auto* header = new eHeader;
  // Lies past the one slot that count covers, so init does not clear it and the destructor does
  // not delete it.
  header->subs[1] = static_cast<eExpr*>(extra);
  InitExpr(header);
  header->init(1);
  header->debugclass = 'H';
  header->info = 0;
  header->set(0, child);
  return header;
}

void eHeader::size() {
  eExpr::size();
  eExpr* child = subs[0];
  fontsize = child->fontsize;
  // The row is moved to the origin before its zone is copied; right and bottom are then reduced
  // while left and top still hold their values.
  eOffsetSub(child, 0, 0);
  where = child->where;
  where.right -= where.left;
  where.bottom -= where.top;
  where.left = where.top = 0;
}
