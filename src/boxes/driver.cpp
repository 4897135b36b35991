/*
 * Walks a box tree once to size it and once to draw it. SizeExpr sets the port, the modes and the
 * type style before it starts the size recursion; DrawExpr sets the port, the modes and the
 * starting corner before it draws. A box's size and draw come back here for its children through
 * SizeSubExpr and DrawSubExpr, which change the globals for a child and then put them back, so
 * that its next sibling starts from the parent's state. eExpr::shrink later converts a sized tree
 * to picture resolution.
 */
#include "boxes/driver.h"

#include <vector>

#include "base/breath.h"
#include "boxes/expr.h"
#include "boxes/selection.h"
#include "eqedit/command.h"
#include "layout/boxhooks.h"
#include "layout/typestyles.h"
#include "platform/pictures.h"

oZone eWhere = {};
oPoint eOrigin = {};
int32_t eWidth = 0;
int32_t eHeight = 0;
tsts LocalTypeStyle = {};
uint8_t GuideMode = 0, MagnifyMode = 0, RulerMode = 0, PDFPreviewMode = 0;
int32_t Guide1 = 0, Guide2 = 0, Guide3 = 0;
int32_t Magnify2 = 1;
uint8_t LastColorByte = 0;
oColor* GuideBackColor = nullptr;

namespace {
void stepLocalSize(int steps) {
  int32_t& size = LocalTypeStyle.spec.size;
  for (; steps < 0; ++steps) size = eGetSmallerSize(size);
  for (; steps > 0; --steps) size = eGetLargerSize(size);
}

// Records the byte it sets, since DrawSubExpr compares LastColorByte with a box's own colour to
// decide whether to switch.
void setForeground(uint8_t colorbyte) {
  oColor color;
  ByteToColor(colorbyte, &color);
  DrawPort->setColors(&color, &DrawPort->background);
  LastColorByte = colorbyte;
}
}  // namespace

void SizeExpr(eExpr* expr, oMeasurePort* port, uint8_t gm, uint8_t mm, uint8_t rm, uint8_t pm) {
  SizePort = port;
  SetGuideVars(gm, mm, rm, pm);
  SetLocalTypeStyle(expr);
  expr->size();
}

void RetroSizeExpr(eExpr* expr, oMeasurePort* port) {
  InvalUnder(expr);
  SizeExpr(expr, port, 0, 0, 0, 0);
}

void DrawExpr(eExpr* expr, oGraphPort* port, uint8_t gm, uint8_t mm, uint8_t rm, uint8_t pm, int32_t x, int32_t y) {
  PrimeHack = 1;
  DrawPort = port;
  // Drawing code measures through SizePort as well, so both ports must name the target.
  SizePort = port;
  LastColorByte = 0;
  SetGuideVars(gm, mm, rm, pm);
  eWhere.top = y;
  eWhere.left = x;
  DrawSubExpr(expr);
  PrimeHack = 0;
}

void SetLocalTypeStyle(eExpr* expr) {
  int steps = 0;
  for (eExpr* p = expr; p->parent; p = p->parent) steps += p->parent->getSizeIndex(p->parentindex);
  LocalTypeStyle = TheTypeStyles[0];
  stepLocalSize(steps);
}

void AdjustLocalTypeStyle(eExpr* sub) {
  if (sub->parent) stepLocalSize(sub->parent->getSizeIndex(sub->parentindex));
}

void SizeSubExpr(eExpr* sub) {
  // A box still sized from before holds its old place in its parent. It is moved back to 0, 0 (top
  // 30, bottom 50 becomes 0, 20) because the parent places it by adding an offset, which would
  // otherwise pile up.
  if (sub->sized) {
    oZone& w = sub->where;
    w.bottom -= w.top;
    w.top = 0;
    w.right -= w.left;
    w.left = 0;
    return;
  }
  const int32_t size = LocalTypeStyle.spec.size;
  AdjustLocalTypeStyle(sub);
  sub->size();
  LocalTypeStyle.spec.size = size;
}

void eOffsetSub(eExpr* expr, int32_t dx, int32_t dy) {
  // The nudge counts in 64ths of the font size: a tweak of 32 at font size 12 moves the box by 6.
  if (expr->tweak.x || expr->tweak.y) {
    dx += expr->tweak.x * expr->fontsize / 64;
    dy += expr->tweak.y * expr->fontsize / 64;
  }
  oOffsetZone(&expr->where, dx, dy);
}

// An unsized box on the way is sized from the top down, each in the style
// in force at it, so that every box is placed before its zone is added up.
void eSetWhere(eExpr* expr) {
  // The chain runs from expr up to the root, so walking it backwards reaches a parent before its
  // child; boxes sized along with their parent are then skipped.
  std::vector<eExpr*> chain;
  for (eExpr* p = expr; p; p = p->parent) chain.push_back(p);
  for (auto p = chain.rbegin(); p != chain.rend(); ++p) {
    if ((*p)->sized) continue;
    SetLocalTypeStyle(*p);
    (*p)->size();
  }
  eWhere.left = eOrigin.x;
  eWhere.top = eOrigin.y;
  for (eExpr* p : chain) {
    eWhere.left += p->where.left;
    eWhere.top += p->where.top;
  }
  eWhere.right = eWhere.left + (expr->where.right - expr->where.left);
  eWhere.bottom = eWhere.top + (expr->where.bottom - expr->where.top);
  eWhere.math = expr->where.math;
}

void SetGuideVars(uint8_t gm, uint8_t mm, uint8_t rm, uint8_t pm) {
  GuideMode = gm;
  MagnifyMode = mm;
  RulerMode = rm;
  PDFPreviewMode = pm;
  Guide1 = GuideMode ? 2 : 0;
  Guide2 = Guide1 + Guide1;
  Guide3 = Guide2 + Guide1;
  Magnify2 = MagnifyMode ? 2 : 1;
}

void DrawSubExpr(eExpr* expr) {
  // Guide mode leaves the colours alone. Otherwise the switch is undone after the box, so that its
  // next sibling is compared with the parent's colour.
  const bool switched = !GuideMode && expr->colorbyte != LastColorByte;
  const uint8_t before = LastColorByte;
  if (switched) setForeground(expr->colorbyte);
  const oZone savedWhere = eWhere;
  const int32_t savedWidth = eWidth;
  const int32_t savedHeight = eHeight;
  eWhere = expr->where;
  oOffsetZone(&eWhere, savedWhere.left, savedWhere.top);
  const oZone& port = DrawPort->portzone;
  // A box that is empty, or that merely touches the port's edge, is not drawn, and neither is
  // anything inside it.
  if (eWhere.left < port.right && eWhere.right > port.left && eWhere.top < port.bottom &&
      eWhere.bottom > port.top && eWhere.top < eWhere.bottom && eWhere.left < eWhere.right) {
    eHeight = eWhere.bottom - eWhere.top;
    eWidth = eWhere.right - eWhere.left;
    expr->draw();
  }
  eWhere = savedWhere;
  eHeight = savedHeight;
  eWidth = savedWidth;
  if (switched) setForeground(before);
}

void SetProperColors(oGraphPort* port, ExprContext* context) {
  if (context->guideMode) {
    SetGuideColors();
    port->setColors(nullptr, GuideBackColor);
  } else {
    port->setColors(nullptr, &context->backColor);
  }
}

void eExpr::size() {
  for (int i = 0; i < count; ++i) SizeSubExpr(get(i));
  where.left = where.top = 0;
  eversized = 1;
  sized = 1;
  if (count) oTakeABreath();
}

void eExpr::draw() {
  for (int i = 0; i < count; ++i) DrawSubExpr(get(i));
}

void eExpr::getAccentLoc(int32_t* left, int32_t* right, int32_t* subincurs) {
  *left = 0;
  *right = where.right;
  *subincurs = 0;
}

// eWhere's left and top carry the parent's absolute corner before scaling,
// its right and bottom the same corner scaled. The maths axis is scaled
// where it lies absolutely, so that neighbours stay aligned after rounding.
void eExpr::shrink() {
  const int32_t ps = PostScriptResolution;
  // Rounds to the nearest unit, in 64 bits so that the product cannot overflow. With a ratio of 72
  // to 720, 105 gives (7560 + 360) / 720 = 11.
  auto scale = [ps](int32_t v) { return static_cast<int32_t>((int64_t{v} * PictureResolution + ps / 2) / ps); };
  // Kept unscaled, because the children's zones are still relative to the unscaled corner when
  // their turn comes.
  const oPoint rel = {where.left, where.top};
  oOffsetZone(&where, eWhere.left, eWhere.top);
  const int32_t axis = scale(where.top + where.math);
  // The assignments below depend on their order: bottom reads the unscaled top and math, and base
  // the unscaled math, so those are overwritten later.
  const int32_t m = scale(where.math);
  where.bottom = scale(where.bottom - where.top - where.math) + axis;
  where.top = axis - m;
  where.base = scale(where.base - where.math) + m;
  where.math = m;
  where.left = scale(where.left);
  where.right = scale(where.right);
  fontsize = scale(fontsize);
  oOffsetZone(&where, -eWhere.right, -eWhere.bottom);
  const oPoint scaled = {where.left, where.top};
  eWhere.left += rel.x;
  eWhere.top += rel.y;
  eWhere.right += scaled.x;
  eWhere.bottom += scaled.y;
  for (int i = 0; i < count; ++i) get(i)->shrink();
  eWhere.left -= rel.x;
  eWhere.top -= rel.y;
  eWhere.right -= scaled.x;
  eWhere.bottom -= scaled.y;
}
