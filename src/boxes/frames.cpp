/*
 * Lays out and paints three kinds of composite box: a framed expression with an optional shadow,
 * two expressions set over each other, and a tree whose head is joined to its subtrees by lines.
 * Each size() runs eTemplate::size(), measures the children, places them and reports its extent,
 * axis and baseline through setZone(). The box and tree draw() methods repeat part of that
 * arithmetic from info, fontsize and the placed zones, so a thickness or gap changed in one must
 * be changed in the other. The tree is computed in coordinates that follow its growth and
 * converted to real ones when it places or draws something.
 */
#include <algorithm>
#include <utility>
#include <vector>

#include "boxes/driver.h"
#include "boxes/fencedraw.h"
#include "boxes/templates.h"

namespace {
// Frame thicknesses in quarter points.
constexpr int32_t kFrameQuarters[16] = {1, 2, 3, 4, 6, 8, 10, 12, 14, 16, 20, 24, 28, 32, 40, 48};

int32_t frameThickness(int32_t info) {
  // The divisor 64 is four quarters times sixteen, and the added 32 rounds to nearest. With
  // sixteenPoints at 16, index 3 gives (64 + 32) / 64 = 1 and index 4 gives 2; index 0 would give
  // 0 and is raised to 1.
  const int32_t quarters = kFrameQuarters[info & 15] * (MagnifyMode ? 2 : 1);
  return std::max(1, (SizePort->sixteenPoints * quarters + 32) / 64);
}

// A slot's extents along the tree: across, along, and the line subtrees
// of a level align on (half the real width when the tree grows sideways).
struct Along {
  int32_t w, h, m;
};

Along along(const eExpr* e) {
  const eKid k = eMeasure(e);
  return SideVertical ? Along{k.h, k.w, k.w / 2} : Along{k.w, k.h, k.m};
}

void place(eExpr* e, int32_t x, int32_t y) {
  SideFlip(&x, &y);
  eOffsetSub(e, x, y);
}

// A zone in the tree's orientation.
oZone treeZone(oZone z) {
  if (SideVertical) {
    std::swap(z.left, z.top);
    std::swap(z.right, z.bottom);
  }
  return z;
}
}  // namespace

eBox* eNewBox(eExpr* base) {
  auto* b = eAllocTemplate<eBox>(1, 'B', 0);
  b->set(0, base);
  return b;
}

void eBox::size() {
  eTemplate::size();
  const eKid C = eMeasure(subs[0]);
  const int32_t fs = fontsize;
  const int32_t t = frameThickness(info);
  const int32_t quant = eFloorDiv(9 * fs, 8) + 2;
  // Bit 128 rounds the width up to a multiple of quant that is strictly above the child's width.
  // At font size 16 quant is 20, so a child 30 wide gets 40 and one 40 wide gets 60.
  int32_t width = (info & 128) ? (C.w + quant) / quant * quant : C.w + eFloorDiv(fs, 4);
  int32_t height = 0, axis = 0;
  if (info & 64) {
    const int32_t q = eFloorDiv(quant, 2);
    // Bit 64 makes the box symmetrical about its axis: the child's larger reach is rounded up to a
    // multiple of q and used on both sides.
    axis = (std::max(C.m, C.h - C.m) + q) / q * q;
    height = 2 * axis;
  } else {
    height = C.h + eFloorDiv(fs, 4);
    axis = C.m + eFloorDiv(fs, 8);
  }
  width += 4 * t;
  height += 4 * t;
  axis += 2 * t;
  const bool shadow = info & 16;
  const bool leftShadow = shadow && (info & 32);
  // The child is centred before the shadow widens the box, so it stays centred in the frame; a
  // shadow on the left pushes it right by the shadow's 2 * t.
  eOffsetSub(subs[0], eFloorDiv(width - C.w, 2) + (leftShadow ? 2 * t : 0), axis - C.m);
  if (shadow) {
    width += 2 * t;
    height += 2 * t;
  }
  setZone(width, height, axis, axis - C.m + C.b);
}

void eBox::draw() {
  eTemplate::draw();
  const int32_t t = frameThickness(info);
  oZone frame = eWhere;
  // Of the 2 * t that size() added on each side, t stays clear outside the frame and t holds its
  // line.
  oInsetZone(&frame, t, t);
  if (info & 16) {
    const int32_t s = 2 * t;
    DrawPort->startLine(s);
    frame.bottom -= s;
    if (info & 32) {
      frame.left += s;
      DrawPort->moveTo(frame.right - 2 * s, frame.bottom);
      DrawPort->lineTo(frame.left - s, frame.bottom);
      DrawPort->lineTo(frame.left - s, frame.top + s);
    } else {
      frame.right -= s;
      DrawPort->moveTo(frame.left + s, frame.bottom);
      DrawPort->lineTo(frame.right, frame.bottom);
      DrawPort->lineTo(frame.right, frame.top + s);
    }
    DrawPort->endLine();
  }
  DrawPort->frameZone(&frame, t, &DrawPort->foreground, oSolid, 1);
  finishdraw();
}

eOverstrike* eNewOverstrike(eExpr* a, eExpr* b) {
  auto* o = eAllocTemplate<eOverstrike>(2, 'O', 0);
  o->set(0, a);
  o->set(1, b);
  return o;
}

void eOverstrike::size() {
  eTemplate::size();
  const eKid A = eMeasure(subs[0]), B = eMeasure(subs[1]);
  const int32_t axis = std::max(A.m, B.m);
  int32_t height = axis + std::max(A.h - A.m, B.h - B.m);
  int32_t width = std::max(A.w, B.w);
  // The baseline lies at the mean of the two baselines' distances from the shared axis: distances
  // 4 and 6 put it 5 below.
  const int32_t baseline = axis + ((A.b - A.m) + (B.b - B.m)) / 2;
  if (GuideMode) {
    // In guide mode the two would hide each other, so the zone grows by half and they move to
    // opposite corners, the first at bottom left and the second at top right.
    height += height / 2;
    width += width / 2;
    eOffsetSub(subs[0], 0, height - A.h);
    eOffsetSub(subs[1], width - B.w, 0);
  } else {
    eOffsetSub(subs[0], (width - A.w) / 2, axis - A.m);
    eOffsetSub(subs[1], (width - B.w) / 2, axis - B.m);
  }
  setZone(width, height, axis, baseline);
}

void eOverstrike::getAccentLoc(int32_t* left, int32_t* right, int32_t* subincurs) {
  int32_t l[2], r[2], s[2];
  for (int i = 0; i < 2; ++i) {
    subs[i]->getAccentLoc(&l[i], &r[i], &s[i]);
    // A child reports its extents from its own left edge, so its offset in this box is added
    // before the two are merged.
    l[i] += subs[i]->where.left;
    r[i] += subs[i]->where.left;
  }
  *left = std::min(l[0], l[1]);
  *right = std::max(r[0], r[1]);
  *subincurs = std::min(s[0], s[1]);
}

eTreeNode* eNewTreeNode(eExpr* head, int nsubexprs) {
  auto* t = eAllocTemplate<eTreeNode>(nsubexprs, 'Y', 0);
  if (head) t->set(0, head);
  return t;
}

eExpandable* eTreeNode::makenew(eExpr* first, int count) { return eNewTreeNode(first, count); }

namespace {
// Subtrees 8 and later repeat the flags of 6 and 7 alternately.
bool onMezzanine(int32_t info, int i) {
  // Subtree 9 reads bit 7 and subtree 10 bit 6. Slot 0 is the head, which leaves bit 0 free for
  // the sideways flag.
  const int bit = i < 8 ? i : 6 + (i & 1);
  return info >> bit & 1;
}
}  // namespace

void eTreeNode::size() {
  eTemplate::size();
  SidewaysScope state(info & 1);
  const int32_t fs = fontsize;
  const int32_t pen = std::max(1, fs / 32);
  const Along H = along(subs[0]);
  int32_t mezascent = 0, mezdescent = 0, mezwidth = 0, mezcount = 0;
  int32_t floorascent = 0, floordescent = 0, floorwidth = 0, floorcount = 0;
  for (int i = 1; i < count; ++i) {
    const Along S = along(subs[i]);
    if (onMezzanine(info, i)) {
      mezascent = std::max(mezascent, S.m);
      mezdescent = std::max(mezdescent, S.h - S.m);
      mezwidth += S.w + fs / 2;
      ++mezcount;
    } else {
      floorascent = std::max(floorascent, S.m);
      floordescent = std::max(floordescent, S.h - S.m);
      floorwidth += S.w + fs / 2;
      // Each floor subtree also needs room in the mezzanine row, where its leg passes through.
      mezwidth += 3 * pen;
      ++floorcount;
    }
  }
  const int32_t width = std::max({H.w + fs, mezwidth, floorwidth});
  const int32_t legspace = count > 2 ? width / 8 + 3 * pen : 16 * pen;
  const int32_t height = H.h + (mezcount ? legspace + mezascent + mezdescent : 0) +
                         (floorcount ? legspace + floorascent + floordescent : 0);
  int32_t headx = (width - H.w) / 2, heady = 0;
  place(subs[0], headx, heady);
  // Flipped only now because place() does its own flip; from here heady is the head's real
  // vertical offset, which setZone() needs.
  SideFlip(&headx, &heady);
  int32_t boxw = width, boxh = height;
  SideFlip(&boxw, &boxh);
  setZone(boxw, boxh, subs[0]->where.math + heady, boxh + heady);

  const int32_t mezy = H.h + legspace + mezascent;
  int32_t mezpadding = 0, mezx = 0;
  if (mezcount >= 2) {
    // Each subtree was counted with a gap of fs / 2, which is given back here before the real
    // spacing is shared out. Two subtrees 40 wide in a width of 200 at font size 16, with no
    // floor, leave 200 - 96 + 16 = 120, so they start at 0 and 160. With a floor, the outer ends
    // get a share too.
    const int32_t spare = width - mezwidth + fs * mezcount / 2;
    mezpadding = floorcount ? spare / (mezcount + 1) : spare / (mezcount - 1);
    mezx = floorcount ? mezpadding : 0;
  } else if (mezcount == 1) {
    mezx = (width - mezwidth + fs / 2) / 2;
  }
  const int32_t floory = mezcount ? mezy + mezdescent + legspace + floorascent : H.h + legspace + floorascent;
  int32_t floorpadding = 0, floorx = 0;
  // Taking none and one together here keeps the divisor floorcount - 1 from being zero.
  if (floorcount < 2) {
    floorx = (width - floorwidth + fs / 2) / 2;
  } else {
    floorpadding = (width - floorwidth + fs * floorcount / 2) / (floorcount - 1);
  }
  for (int i = 1; i < count; ++i) {
    const Along S = along(subs[i]);
    if (onMezzanine(info, i)) {
      place(subs[i], mezx, mezy - S.m);
      mezx += S.w + mezpadding;
    } else {
      place(subs[i], floorx, floory - S.m);
      floorx += S.w + floorpadding;
      mezx += 3 * pen;
    }
  }
}

// Legs from the hub under the head: straight to each mezzanine subtree;
// a floor subtree's leg runs down between its neighbouring mezzanine legs
// to mezbottom, then bends to the subtree.
void eTreeNode::draw() {
  eTemplate::draw();
  SidewaysScope state(info & 1);
  const int32_t fs = fontsize;
  const int32_t pen = std::max(1, fs / 32), pen2 = 2 * pen;
  const oZone box = treeZone(eWhere);
  auto slotZone = [&](int i) {
    oZone z = subs[i]->where;
    oOffsetZone(&z, eWhere.left, eWhere.top);
    return treeZone(z);
  };
  // The head's 0 and the final count act as sentinels, so each floor subtree finds a neighbour on
  // both sides in the list.
  std::vector<int> mezzanine = {0};
  int32_t floortop = INT32_MAX;
  for (int i = 1; i < count; ++i) {
    if (onMezzanine(info, i)) {
      mezzanine.push_back(i);
    } else {
      floortop = std::min(floortop, slotZone(i).top);
    }
  }
  const bool anyMezzanine = mezzanine.size() > 1;
  mezzanine.push_back(count);
  floortop -= pen2;
  const oZone head = slotZone(0);
  const int32_t hubx = (box.left + box.right - pen) / 2;
  const int32_t huby = box.top + (head.bottom - head.top) + pen;
  const int32_t legspace = count > 2 ? (box.right - box.left) / 8 + 3 * pen : fs / 2;
  const int32_t meztop = huby + legspace - pen2 - pen;
  const int32_t mezbottom = floortop - legspace + pen2 + pen;
  auto newGroup = [pen] {
    DrawPort->endLine();
    DrawPort->startLine(pen);
  };
  DrawPort->startLine(pen);
  int32_t mezleft = box.left;
  size_t nextmez = 1;
  for (int i = 1; i < count; ++i) {
    const oZone z = slotZone(i);
    SideMoveTo(hubx, huby);
    if (onMezzanine(info, i) || !anyMezzanine) {
      const int32_t midx = count == 2 ? hubx : (z.left + z.right - pen) / 2;
      SideLineTo(midx, meztop);
      SideLineTo(midx, std::max(z.top - pen2, meztop));
      newGroup();
      mezleft = z.right;
      ++nextmez;
      continue;
    }
    const int next = mezzanine[nextmez], previous = mezzanine[nextmez - 1];
    const int32_t mezright = next < count ? slotZone(next).left : box.right;
    // The leg's place is interpolated by index between its neighbours. With mezzanine subtrees 1
    // and 4, edges 100 and 160, subtree 2 gets (2 * 100 + 160) / 3 = 120. The left edge then moves
    // on by three pens to make room for the next leg.
    const int32_t midx = ((next - i) * mezleft + (i - previous) * mezright) / (next - previous);
    SideLineTo(midx, meztop);
    SideLineTo(midx, mezbottom);
    newGroup();
    SideMoveTo(midx, mezbottom);
    const int32_t cx = (z.left + z.right) / 2;
    SideLineTo(cx, floortop);
    SideLineTo(cx, z.top - pen2);
    SideLineTo(cx, std::max(z.top - pen2, floortop));
    newGroup();
    mezleft += pen2 + pen;
  }
  // Closes the empty group that the last newGroup() opened.
  DrawPort->endLine();
  finishdraw();
}
