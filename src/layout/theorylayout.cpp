#include "layout/theorylayout.h"

#include <algorithm>

#include "base/color.h"
#include "base/zone.h"
#include "expr/obj.h"
#include "expr/outline.h"
#include "expr/theory.h"
#include "layout/engine.h"
#include "layout/updateprefs.h"
#include "base/region.h"

namespace {
constexpr uint8_t kNothingCollapsed = 250;
constexpr oCoord kCollapsedRowExtra = 3;
constexpr oCoord kIconGap = 2;
constexpr oCoord kCaseWidthStep = 32;
constexpr oCoord kCaseWidthSlack = 34;
constexpr oCoord kTheoryMath = 8;

struct OutlineRows {
  const oZone* zone;
  oCoord x, y;
  oCoord rowHeight = 0;
  oCoord widest = 0;
  uint8_t level = 0;
  uint8_t collapseLevel = kNothingCollapsed;
  bool iconIndent;

  void hide(Obj** prop) {
    (*prop)->hidden = 1;
    oZeroZone(&(*prop)->where);
    (*prop)->sized = 0;
  }

  void startRow(Obj** prop, bool first) {
    widest = std::max(widest, x);
    y += rowHeight;
    if (level == 0 && !first) iconIndent = false;
    x = zone->left + dIconSize * level + (iconIndent ? dIconSize + kIconGap : 0);
    OffsetObj(prop, x, y);
    rowHeight = tHeight;
    if ((*prop)->collapsed) {
      collapseLevel = level;
      rowHeight += kCollapsedRowExtra;
    }
  }

  void place(Obj** prop, bool first) {
    const bool startsRow = (*prop)->level != kContinuesRow;
    if (startsRow) level = (*prop)->level;
    if (level > collapseLevel) {
      hide(prop);
      return;
    }
    (*prop)->hidden = 0;
    if (startsRow) collapseLevel = kNothingCollapsed;
    SizeObj(prop);
    const oCoord width = tWidth;
    if (startsRow) {
      startRow(prop, first);
    } else {
      OffsetObj(prop, x, y);
      rowHeight = std::max(rowHeight, tHeight);
    }
    x += width;
  }
};
}  // namespace

void SizeTheory(Obj** theory, oZone* zone) {
  const bool caseTheory = (*theory)->type == 'T';
  OutlineRows rows = {.zone = zone, .x = zone->left, .y = zone->top,
                      .iconIndent = caseTheory && (dShowIcons || gShowIcons)};
  const int32_t first = FirstProp(theory);
  for (int32_t i = first; i < (*theory)->count; ++i) rows.place(Slot(theory, i), i == first);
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
