#include "layout/theorylayout.h"

#include <algorithm>

#include "base/color.h"
#include "base/zone.h"
#include "expr/obj.h"
#include "expr/outline.h"
#include "expr/theory.h"
#include "layout/engine.h"
#include "layout/parens.h"
#include "layout/updateprefs.h"
#include "base/region.h"

namespace {
constexpr uint8_t kNothingCollapsed = 250;
constexpr oCoord kCollapsedRowExtra = 3;
constexpr oCoord kIconGap = 2;
constexpr oCoord kCaseWidthStep = 32;
constexpr oCoord kCaseWidthSlack = 34;
constexpr oCoord kTheoryMath = 8;

bool startsRow(Obj** prop) { return (*prop)->level != kContinuesRow; }

bool isZeroZone(const oZone& z) { return !z.left && !z.top && !z.right && !z.bottom && !z.math; }

struct OutlineRows {
  const oZone* zone;
  oCoord x, y;
  oCoord rowHeight = 0;
  oCoord widest = 0;
  uint8_t level = 0;
  uint8_t collapseLevel = kNothingCollapsed;
  bool iconIndent;

  // A prop starting a row takes its level; answers whether the prop lies
  // under a collapsed row.
  bool underCollapsed(Obj** prop, bool starts) {
    if (starts) level = (*prop)->level;
    return level > collapseLevel;
  }

  void hide(Obj** prop) {
    (*prop)->hidden = 1;
    oZeroZone(&(*prop)->where);
    (*prop)->sized = 0;
  }

  // A visible prop's place: a prop starting a row opens the next row at
  // its level's indent, a continuation stays beside the row's last prop.
  oPoint spot(bool starts, bool first) const {
    if (!starts) return {x, y};
    const bool indented = iconIndent && !(level == 0 && !first);
    return {zone->left + dIconSize * level + (indented ? dIconSize + kIconGap : 0), y + rowHeight};
  }

  void moveTo(bool starts, bool first) {
    if (!starts) return;
    const oPoint at = spot(starts, first);
    collapseLevel = kNothingCollapsed;
    widest = std::max(widest, x);
    if (level == 0 && !first) iconIndent = false;
    x = at.x;
    y = at.y;
  }

  // The row takes in the prop placed at (x, y); a collapsed prop starting
  // a row hides the deeper rows below it and leaves room for its marks.
  void pass(Obj** prop, bool starts, oCoord width, oCoord height) {
    if (!starts) {
      rowHeight = std::max(rowHeight, height);
    } else if ((*prop)->collapsed) {
      collapseLevel = level;
      rowHeight = height + kCollapsedRowExtra;
    } else {
      rowHeight = height;
    }
    x += width;
  }

  void place(Obj** prop, bool first) {
    const bool starts = startsRow(prop);
    if (underCollapsed(prop, starts)) return hide(prop);
    (*prop)->hidden = 0;
    SizeObj(prop);
    const oCoord width = tWidth, height = tHeight;
    moveTo(starts, first);
    OffsetObj(prop, x, y);
    pass(prop, starts, width, height);
  }

  // A prop the last walk left as place would leave it now (hidden, or
  // measured at this step and at its place) is passed without measuring
  // it again; the measured size is left in tWidth, tHeight and tMath as
  // SizeObj leaves it. False, with nothing changed but the level place
  // takes again, for any other prop.
  bool keep(Obj** prop, bool first) {
    const Obj& p = **prop;
    const bool starts = startsRow(prop);
    if (underCollapsed(prop, starts)) return p.hidden && !p.sized && isZeroZone(p.where);
    if (p.hidden || !p.sized || p.sizeix != theSize || p.parenstyle != tParenStyle || !IsProp(prop)) return false;
    const oPoint at = spot(starts, first);
    if (p.where.left != at.x || p.where.top != at.y) return false;
    tWidth = p.where.right - p.where.left;
    tHeight = p.where.bottom - p.where.top;
    tMath = p.where.math;
    moveTo(starts, first);
    pass(prop, starts, tWidth, tHeight);
    return true;
  }
};
}  // namespace

void SizeTheory(Obj** theory, oZone* zone) {
  const bool caseTheory = (*theory)->type == 'T';
  OutlineRows rows = {.zone = zone, .x = zone->left, .y = zone->top,
                      .iconIndent = caseTheory && (dShowIcons || gShowIcons)};
  const int32_t first = FirstProp(theory);
  for (int32_t i = first; i < (*theory)->count; ++i) {
    Obj** prop = Slot(theory, i);
    if (!rows.keep(prop, i == first)) rows.place(prop, i == first);
  }
  rows.widest = std::max(rows.widest, rows.x);
  zone->bottom = rows.y + rows.rowHeight;
  if (caseTheory) rows.widest = (rows.widest + kCaseWidthSlack) / kCaseWidthStep * kCaseWidthStep;
  zone->right = rows.widest;
  zone->math = kTheoryMath;
}

void DrawTheory(Obj** theory) {
  for (int32_t i = FirstProp(theory); i < (*theory)->count; ++i)
    if (!(*Slot(theory, i))->hidden) DrawObj(Slot(theory, i));
  DrawPort->foreground = oBlack;
  DrawPort->background = oWhite;
  DrawPort->setColors(&oBlack, &oWhite);
}

// The props' zones are relative to the theory, whose absolute zone is in
// tWhere.
void EraseTheory(oZone* zone, Obj** theory) {
  oEraseArea* area = oNewEraseArea(zone);
  for (int32_t i = FirstProp(theory); i < (*theory)->count; ++i) {
    Obj** prop = Slot(theory, i);
    if ((*prop)->hidden) continue;
    oZone covered = (*prop)->where;
    if (covered.top + tWhere.top > zone->bottom || covered.bottom + tWhere.top < zone->top) continue;
    oOffsetZone(&covered, tWhere.left, tWhere.top);
    if (oSectZone(&covered, zone, &covered)) oXorEraseArea(area, &covered);
  }
  DrawPort->eraseArea(area);
  oDisposeRegion(area);
}
