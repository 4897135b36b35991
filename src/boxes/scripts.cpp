/*
 * Builds and lays out script boxes, a base with scripts, limits, prescripts and a following part,
 * and tensors, a base with a run of staggered indices. Bits in info decide which slots exist or
 * which indices are raised. Both size() methods let eTemplate::size() run first, then work out how
 * far the children reach above and below the base, place each child and finally set the box's own
 * zone. The offsets from offSuper() and offSub() are read from shared per-child arrays, so they
 * hold just for the box being sized.
 */
#include <algorithm>

#include "boxes/char.h"
#include "boxes/driver.h"
#include "boxes/string.h"
#include "boxes/templates.h"
#include "eqedit/edit.h"

namespace {
// The slots of a script box by the variant's groups; -1 for a group that
// is absent or lies beyond the slot count.
struct ScriptSlots {
  int after = -1, base = -1, sub = -1, sup = -1, under = -1, over = -1, presub = -1, presup = -1;
};

// Slots are numbered in the order of the tests. Variant 7 with 8 slots gives after 0, base 1, sub
// 2, sup 3, under 4, over 5, presub 6, presup 7; variant 0 with 3 gives base 0, sub 1, sup 2.
ScriptSlots slotsOf(int variant, int count) {
  ScriptSlots s;
  int k = 0;
  auto next = [&]() { return k < count ? k++ : (++k, -1); };
  if (variant & 4) s.after = next();
  s.base = next();
  if (!(variant & 8)) {
    s.sub = next();
    s.sup = next();
  }
  if (variant & 2) {
    s.under = next();
    s.over = next();
  }
  if (variant & 1) {
    s.presub = next();
    s.presup = next();
  }
  return s;
}

// Half of how far a superscript over a subscript would collide.
int32_t overlapOf(const eKid& sup, const eKid& sub, int32_t superOffset, int32_t subOffset) {
  // Halved because both scripts move apart by the result. A superscript ending at 7 over a
  // subscript starting at 3 collides by 4, so each moves 2.
  return eFloorDiv(std::max(0, sup.h + superOffset - sup.m - (subOffset - sub.m)), 2);
}
}  // namespace

// Where the superscript's math axis lies below the base's top; a negative result is above it. Size
// 48 and math 20 give min(10, 16) - 6 = 4.
int32_t offSuper(int i) {
  const int32_t fs = kidSizes[i];
  return std::min(kidWheres[i].math / 2, fs / 3) + eFloorDiv(-2 * fs, 16);
}

// The same for the subscript's axis. Size 48, base 30 and height 40 give max(30, 28) - 3 = 27; a
// deep base pushes the subscript down through the second term.
int32_t offSub(int i) {
  const int32_t fs = kidSizes[i];
  return std::max(kidWheres[i].base, kidHeights[i] - fs / 4) - eFloorDiv(fs, 16);
}

// A null argument leaves its slot unset, and slots from 3 on are not touched; the caller has to
// fill them.
eSSScript* eNewSSScript(eExpr* base, eExpr* sub, eExpr* expon, int cnt) {
  auto* s = eAllocTemplate<eSSScript>(cnt, '_', 0);
  if (base) s->set(0, base);
  if (sub) s->set(1, sub);
  if (expon) s->set(2, expon);
  return s;
}

eSSScript* eAttachThisScript(int thisScript) {
  eSSScript* s = eNewSSScript(eNewBlank(), eNewQuest(0, true), nullptr, 8);
  // With variant 7, slot 0 is the part after the scripts and slot 1 the base, so the blank and the
  // question mark passed above land there.
  s->info = 7;
  // The codes mark the presubscript, the lower limit and the upper limit; any other code leaves
  // all of slots 2 to 7 blank.
  const int marked = thisScript == 0x4206 ? 6 : thisScript == 0x4207 ? 4 : thisScript == 0x4208 ? 5 : -1;
  for (int i = 2; i < 8; ++i) s->set(i, i == marked ? eNewQuest(0, true) : eNewBlank());
  return s;
}

eSSScript* eNewFullBlock() {
  eSSScript* s = eNewSSScript(eNewBlank(), nullptr, nullptr, 8);
  s->info = 7;
  eString* model = eNewQuest(0, true);
  for (int i = 1; i < 8; ++i) s->set(i, eDuplicate(model));
  delete model;
  return s;
}

int eSSScript::getSizeIndex(int slot) {
  if (slot == 0) return 0;
  // With bit 4 set, slot 0 is the following part and slot 1 the base; without it the base is slot
  // 0.
  if (slot == 1 && (info & 4)) return 2;
  return -3;
}

void eSSScript::size() {
  eTemplate::size();
  const ScriptSlots s = slotsOf(info, count);
  auto kid = [this](int i) { return eMeasure(subs[i]); };
  const eKid base = kid(s.base);
  const int32_t gapsize = std::max(1, (fontsize + 8) / 16);
  const int32_t superOffset = offSuper(s.base), subOffset = offSub(s.base);
  int32_t headroom = 0, footroom = 0;
  const bool pre = s.presub >= 0 && s.presup >= 0;
  const bool limits = s.under >= 0 && s.over >= 0;
  const bool right = s.sub >= 0 && s.sup >= 0;
  int32_t preOverlap = 0, overlap = 0;
  if (pre) {
    const eKid pb = kid(s.presub), pp = kid(s.presup);
    preOverlap = overlapOf(pp, pb, superOffset, subOffset);
    // Room above the base's top: a script axis 8 from its own top, with offset 3 and overlap 1,
    // needs 6. Taking the maximum with the earlier value lets the tallest group decide.
    headroom = std::max(headroom, pp.m - superOffset + preOverlap);
    footroom = std::max(footroom, subOffset - base.h + pb.h - pb.m + preOverlap);
  }
  if (limits) {
    headroom = std::max(headroom, kid(s.over).h + gapsize);
    footroom = std::max(footroom, kid(s.under).h + gapsize);
  }
  if (right) {
    const eKid sb = kid(s.sub), sp = kid(s.sup);
    overlap = overlapOf(sp, sb, superOffset, subOffset);
    headroom = std::max(headroom, sp.m - superOffset + overlap);
    footroom = std::max(footroom, subOffset - base.h + sb.h - sb.m + overlap);
  }
  if (s.after >= 0) {
    const eKid a = kid(s.after);
    headroom = std::max(headroom, a.m - base.m);
    footroom = std::max(footroom, (a.h - a.m) - (base.h - base.m));
  }
  const int32_t height = base.h + headroom + footroom;
  int32_t x = 0;
  if (pre) {
    const eKid pb = kid(s.presub), pp = kid(s.presup);
    x = std::max(pb.w, pp.w);
    // Prescripts are set flush right against the base.
    eOffsetSub(subs[s.presub], x - pb.w, headroom + subOffset + preOverlap - pb.m);
    eOffsetSub(subs[s.presup], x - pp.w, headroom + superOffset - preOverlap - pp.m);
  }
  if (limits) {
    const eKid u = kid(s.under), o = kid(s.over);
    const int32_t width = std::max({o.w, u.w, base.w});
    eOffsetSub(subs[s.under], x + (width - u.w) / 2, base.h + headroom + gapsize);
    eOffsetSub(subs[s.over], x + (width - o.w) / 2, headroom - o.h - gapsize);
    eOffsetSub(subs[s.base], x + (width - base.w) / 2, headroom);
    x += width;
  } else {
    eOffsetSub(subs[s.base], x, headroom);
    x += base.w;
  }
  if (right) {
    int32_t left = 0, rightEdge = 0, subincurs = 0;
    // The base's correction pulls the subscript alone to the left, under a slanted edge; in guide
    // mode it stays 0.
    if (!GuideMode) subs[s.base]->getAccentLoc(&left, &rightEdge, &subincurs);
    const eKid sb = kid(s.sub), sp = kid(s.sup);
    eOffsetSub(subs[s.sub], x + eFloorDiv(sb.fs, 8) - subincurs, headroom + subOffset + overlap - sb.m);
    eOffsetSub(subs[s.sup], x + eFloorDiv(sp.fs, 8), headroom + superOffset - overlap - sp.m);
    x = std::max(subs[s.sub]->where.right, subs[s.sup]->where.right);
  }
  if (s.after >= 0) {
    const eKid a = kid(s.after);
    x += eFloorDiv(fontsize, 4);
    // The following part shares the base's math axis, which is why its room was counted from the
    // axes above.
    eOffsetSub(subs[s.after], x, base.m + headroom - a.m);
    x = subs[s.after]->where.right;
  }
  setZone(x, height, base.m + headroom, base.b + headroom);
}

eTensor* eNewTensor(eExpr* base, int nsubexprs) {
  auto* t = eAllocTemplate<eTensor>(nsubexprs, 'T', 2);
  if (base) t->set(0, base);
  return t;
}

eExpandable* eTensor::makenew(eExpr* first, int count) { return eNewTensor(first, count); }

// Raised indices share one axis below the top, lowered ones one above the
// bottom; each index takes a column of its own.
void eTensor::size() {
  eTemplate::size();
  const eKid base = eMeasure(subs[0]);
  int32_t superh = 0, subh = 0;
  // The bound keeps the shift within 32 bits; indices from 32 on are treated as lowered.
  auto raised = [this](int i) { return i < 32 && (info >> i & 1); };
  for (int i = 1; i < count; ++i) {
    const eKid k = eMeasure(subs[i]);
    if (raised(i)) {
      superh = std::max(superh, k.m);
    } else {
      subh = std::max(subh, k.h - k.m);
    }
  }
  // Raised axes reaching 12 from their tops, with an offset of 4, need 8 above the base; a tall
  // base may need none.
  const int32_t headroom = std::max(0, superh - offSuper(0));
  const int32_t footroom = std::max(0, subh + offSub(0) - base.h);
  const int32_t height = base.h + headroom + footroom;
  eOffsetSub(subs[0], 0, headroom);
  int32_t x = base.w + (count > 1 ? eFloorDiv(subs[1]->fontsize, 8) : 0);
  for (int i = 1; i < count; ++i) {
    const eKid k = eMeasure(subs[i]);
    // Subtracting each index's own math height puts the raised axes at superh and the lowered ones
    // at height - subh, whatever the sizes of the indices.
    eOffsetSub(subs[i], x, raised(i) ? superh - k.m : height - (k.m + subh));
    x = subs[i]->where.right;
  }
  setZone(x, height, base.m + headroom, base.b + headroom);
}
