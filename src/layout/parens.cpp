/*
 * Decides where brackets are needed and draws them. NeedsParens makes the decision from the types
 * and precedences of parent and child, and the sizing and drawing helpers ask it again instead of
 * storing the answer. Their widths agree because ParenWidth depends on the content height, which
 * narrowing the zone leaves unchanged. DrawParens strokes narrow brackets itself and passes wide
 * ones to fencedraw.
 */
#include "layout/parens.h"

#include <cstring>

#include "base/assert.h"
#include "boxes/fencedraw.h"
#include "expr/construct.h"
#include "expr/obj.h"
#include "layout/engine.h"
#include "layout/forms.h"

int tParenStyle = 0;

namespace {
// Wider brackets than this (device units at every resolution) are drawn as
// the editor's stretchable fences.
constexpr oCoord kWidestStroke = 9;
// The fence kinds of the round, square and curly styles.
constexpr int etypetab[3] = {1, 7, 2};

// Type 0 is ruled out first, because strchr would find it at the string's terminator.
bool typeIn(uint8_t type, const char* codes) { return type && std::strchr(codes, type); }

// The two-operand forms of the partial derivative bracket every operand
// that is more than a leaf.
int partialOperandNeedsParens(Obj** child) {
  return (*child)->count > 1 || (*child)->type == '?' || (*child)->type == '(';
}
}  // namespace

int NeedsParens(Obj** parent, Obj** child) {
  const uint8_t ct = (*child)->type;
  // Tested before the null parent, since a matrix is bracketed even at the root of a tree.
  if (ct == 'm') return !(parent && typeIn((*parent)->type, "({"));
  if (!parent) return 0;
  const uint8_t pt = (*parent)->type;
  if (pt == 'p' && IsFractionPartial(parent)) return partialOperandNeedsParens(child);
  if (ct == '(') return 1;
  if (IsProp(parent)) return 0;
  if (typeIn(pt, "ps){/|%$")) return 0;
  // Under these types the first operand alone can need brackets; it goes on to the precedence test
  // below.
  if (typeIn(pt, "^_xj") && (*child)->parentindex != 0) return 0;
  if (pt == ';' && (*child)->parentindex == 1) return 1;
  // Equal precedence brackets too, so a child of its parent's own type is bracketed unless a rule
  // above exempts it.
  return GetPreced(ct) <= GetPreced(pt);
}

// With dFour 4, a height of 32 gives 6, and from a height of 80 the width reaches kWidestStroke
// and a fence is drawn.
oCoord ParenWidth(oCoord height) { return height / 16 + dFour; }

// Changes the stored zone, so it must run once per sizing: a second call would narrow the zone
// again.
int UnSizeParens(Obj** parent, Obj** child) {
  if (!NeedsParens(parent, child)) return 0;
  oZone& where = (*child)->where;
  const oCoord w = ParenWidth(where.bottom - where.top);
  where.left += w;
  where.right -= w;
  return 1;
}

oCoord ExtraParens(Obj** parent, Obj** child) {
  if (!NeedsParens(parent, child)) return 0;
  return ParenWidth((*child)->where.bottom - (*child)->where.top);
}

void DrawParens(Obj** parent, Obj** child) {
  if (!NeedsParens(parent, child)) return;
  const oCoord w = ParenWidth((*child)->where.bottom - (*child)->where.top);
  // Must be 0, 1 or 2, as it also indexes etypetab.
  const int style = (*child)->parenstyle;
  oZone left = tWhere, right = tWhere;
  if (w < kWidestStroke) {
    left.left = tWhere.left - w;
    left.right = tWhere.left;
    right.left = tWhere.right;
    right.right = tWhere.right + w;
    DrawPort->startLine(dHalf);
    DrawOneScreenParen(&left, 0, style, tWhere.math);
    DrawOneScreenParen(&right, 1, style, tWhere.math);
    DrawPort->endLine();
    return;
  }
  left.left = tWhere.left - w + 1;
  left.right = tWhere.left;
  right.left = tWhere.right;
  right.right = tWhere.right + w - 1;
  const oCoord size = dSize[(*child)->sizeix];
  fencedraw(&left, size, etypetab[style], 0);
  fencedraw(&right, size, etypetab[style], 1);
}

void DrawOneScreenParen(const oZone* pzone, unsigned char rightside, int which, oCoord math) {
  const oCoord L = pzone->left, T = pzone->top;
  const oCoord R = pzone->right - dHalf, B = pzone->bottom - dHalf;
  const oCoord d = R - L - dHalf;
  const oCoord inner = rightside ? L : R;
  const oCoord outer = rightside ? R - dHalf : L + dHalf;
  const oCoord h = d / 2;
  const oCoord M = rightside ? inner + h : inner - h;
  oGraphPort* port = DrawPort;
  switch (which) {
    case 1:
      port->moveTo(inner, T);
      port->lineTo(outer, T);
      port->lineTo(outer, B);
      port->lineTo(inner, B);
      return;
    case 2: {
      const oCoord h2 = d - h;
      oCoord y0 = T + math;
      // The curly point sits on the content's axis unless that is within d of either end; then it
      // takes the middle. From 0 to 40 with d 6, an axis at 2 gives 20.
      if (!(T + d < y0 && y0 < B - d)) y0 = (T + B) / 2;
      port->moveTo(inner, T);
      port->lineTo(M, T + h);
      port->lineTo(M, y0 - h2);
      port->lineTo(outer, y0);
      port->lineTo(M, y0 + h2);
      port->lineTo(M, B - h);
      port->lineTo(inner, B);
      return;
    }
    case 0:
      port->moveTo(inner, T);
      port->lineTo(M, T + h);
      // A tall round bracket gets a straight middle part that starts 2 * d from each end; a short
      // one bends at a single middle point.
      if (B - T > 4 * d) {
        port->lineTo(outer, T + 2 * d);
        port->lineTo(outer, B - 2 * d);
      } else {
        port->lineTo(outer, (T + B) / 2);
      }
      port->lineTo(M, B - h);
      port->lineTo(inner, B);
      return;
    default: oASSERT(!"a bracket style beyond curly");
  }
}
