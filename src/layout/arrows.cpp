/*
 * Turns an arrow key into the next selection. DoArrowKey asks MakeArrowSelection, which first
 * tries local moves (a whole or caret entry made a text caret, a step between matrix cells, a step
 * by one character) and then falls back on searchAround, which climbs through the parents and goes
 * down into the child nearest on screen. Results travel through the out and sel pointers and count
 * only when the function answered true. SelectLeftEdge and SelectRightEdge turn a node that was
 * found into a caret. Positions come from the zones of the layout, so the tree has to be laid out
 * first.
 */
#include "layout/arrows.h"

#include <cstdlib>
#include <cstring>
#include <set>
#include <utility>

#include "base/zone.h"
#include "expr/construct.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/selection.h"
#include "expr/theory.h"
#include "expr/variables.h"
#include "layout/engine.h"
#include "layout/parens.h"
#include "notebook/views.h"

namespace {
bool isOneOf(Obj** obj, const char* types) { return std::strchr(types, (*obj)->type) != nullptr; }

int32_t firstChild(Obj** obj) { return IsProp(obj) ? FirstSubObj(obj) : 0; }
bool hasChildren(Obj** obj) { return (*obj)->count > firstChild(obj); }

bool caretAt(Obj** obj, int32_t whole, Obj*** out, int32_t* sel) {
  *out = obj;
  *sel = whole;
  return true;
}

// A caret in text is an empty range, with the start in the high half and the end in the low half:
// offset 3 gives 0x00030003.
int32_t textCaret(int32_t c) { return c << 16 | c; }

bool inParens(Obj** obj) {
  Obj** parent = (*obj)->parent;
  return parent && (*obj)->type != 'm' && NeedsParens(parent, obj);
}

// Cases and graphs whose insides are not shown are not entered. A graph's
// details are not laid out yet, so no graph shows them.
bool NoDetails(Obj** obj) {
  if ((*obj)->type == 'T') return (*obj)->count <= FirstProp(obj);
  return IsGraph(obj);
}

// Whether the entry selects something: a non-empty range of a name, number
// or sum, a block of cells with height and width, or a whole node.
bool RegionSelected(Obj** obj, int32_t whole) {
  if (whole == kSelWhole || whole == kSelWidened) return true;
  if (!IsSelRange(whole)) return false;
  if ((*obj)->type == 'm') {
    oZone block;
    GetSelMat(obj, whole, &block);
    return block.bottom > block.top && block.right > block.left;
  }
  if (!isOneOf(obj, "'+*invr")) return false;
  const Sel s = {obj, whole};
  return GetSelStart(&s, 0x7FFF) != GetSelEnd(&s, 0x7FFF);
}

// A whole or caret entry made a caret at a sensible place.
bool FixAllSelection(Obj** obj, Obj*** out, int32_t whole, int32_t* sel, int d) {
  if (whole == kSelWhole || whole == kSelWidened) {
    if (d == kArrowLeft) return SelectLeftEdge(obj, out, sel);
    if (d == kArrowRight) return SelectRightEdge(obj, out, sel);
    return false;
  }
  const bool wraps = isOneOf(obj, "(|%$");
  if (whole == kSelCaretBefore && d == kArrowRight) {
    if ((*obj)->type == 'j' && (*obj)->count >= 2) return caretAt(Slot(obj, 1), kSelCaretBefore, out, sel);
    if (((*obj)->type == 'j' || wraps) && (*obj)->count > 0 && SelectLeftEdge(Slot(obj, 0), out, sel)) return true;
    if (inParens(obj) && SelectLeftEdge(obj, out, sel)) return true;
  }
  if (whole == kSelCaretAfter && d == kArrowLeft) {
    if (wraps && (*obj)->count > 0 && SelectRightEdge(Slot(obj, 0), out, sel)) return true;
    if (inParens(obj) && SelectRightEdge(obj, out, sel)) return true;
  }
  const int32_t n = StringLikeLength(obj);
  if (n <= 0) return false;
  if (whole == kSelCaretBefore && d == kArrowRight) return caretAt(obj, textCaret(0), out, sel);
  if (whole == kSelCaretAfter && d == kArrowLeft) return caretAt(obj, textCaret(n), out, sel);
  return false;
}

bool FindNearestMatrixElement(Obj** matrix, int32_t k, int d, Obj*** cell) {
  int rows = 0, cols = 0;
  GetDimensions(matrix, &rows, &cols);
  // Cells are numbered by rows: in a matrix of 2 rows and 3 columns, k = 4 is row 1, column 1, so
  // right leads to 5 and down leaves the matrix. Nothing wraps here, unlike in stepAlong, and cell
  // is untouched on false.
  int32_t r = k / cols, c = k % cols;
  if (d == kArrowRight) ++c;
  else if (d == kArrowLeft) --c;
  else if (d == kArrowUp) --r;
  else ++r;
  if (r < 0 || r >= rows || c < 0 || c >= cols) return false;
  *cell = Slot(matrix, r * cols + c);
  return true;
}

// Moves a block of cells one step along an axis (lo..hi of count cells),
// wrapping round; a caret between cells (lo = hi) moves one boundary:
// false when that leaves the matrix.
bool stepAlong(oCoord* lo, oCoord* hi, int32_t count, int step) {
  if (*lo == *hi) {
    *lo = *hi = *lo + step;
    return *lo >= 0 && *lo <= count;
  }
  // A block shrinks to the single row or column of cells beside it: with 3 columns, 0..2 steps
  // right to 2..3, and 2..3 wraps to 0..1.
  if (step > 0) {
    *lo = *hi < count ? *hi : 0;
    *hi = *lo + 1;
  } else {
    *hi = *lo > 0 ? *lo : count;
    *lo = *hi - 1;
  }
  return true;
}

// Left and right: a caret between columns that leaves the matrix stands
// before or after it.
bool stepColumns(Obj** m, oZone* b, int32_t cols, int step, Obj*** out, int32_t* sel) {
  if (!stepAlong(&b->left, &b->right, cols, step))
    return caretAt(m, step < 0 ? kSelCaretBefore : kSelCaretAfter, out, sel);
  return caretAt(m, MatWhole(b), out, sel);
}

// Up and down: a caret between rows that leaves the matrix is not decided
// here.
bool stepRows(Obj** m, oZone* b, int32_t rows, int step, Obj*** out, int32_t* sel) {
  return stepAlong(&b->top, &b->bottom, rows, step) && caretAt(m, MatWhole(b), out, sel);
}

bool HandleMatrixArrow(Obj** m, int32_t whole, int d, Obj*** out, int32_t* sel) {
  if ((*m)->type != 'm' || (*m)->count == 0) return false;
  int rows = 0, cols = 0;
  GetDimensions(m, &rows, &cols);
  if (whole == kSelCaretBefore && d == kArrowRight) return SelectLeftEdge(Slot(m, 0), out, sel);
  if (whole == kSelCaretAfter && d == kArrowLeft) return SelectRightEdge(Slot(m, cols - 1), out, sel);
  if (!IsSelRange(whole)) return false;
  oZone b;
  GetSelMat(m, whole, &b);
  // A caret line between columns has height but no width, one between rows width but no height. An
  // arrow across the line moves it; an arrow along it turns it into a line of the other direction.
  const bool hasHeight = b.bottom > b.top, hasWidth = b.right > b.left;
  auto fullHeightCaret = [&](int32_t c) {
    b = {c, 0, c, rows, 0, 0};
    return caretAt(m, MatWhole(&b), out, sel);
  };
  auto fullWidthCaret = [&](int32_t r) {
    b = {0, r, cols, r, 0, 0};
    return caretAt(m, MatWhole(&b), out, sel);
  };
  switch (d) {
    case kArrowRight:
      if (hasHeight) return stepColumns(m, &b, cols, 1, out, sel);
      // The turned line keeps its distance from the far edge: with 2 rows, 3 columns and a line at
      // row boundary 1, 3 - (2 - 1) puts it at column boundary 2. A negative result is replaced by
      // cols.
      return fullHeightCaret(cols - (rows - b.top) < 0 ? cols : cols - (rows - b.top));
    case kArrowLeft:
      if (hasHeight) return stepColumns(m, &b, cols, -1, out, sel);
      return fullHeightCaret(std::max(rows - b.top, 0));
    case kArrowUp:
      if (hasWidth) return stepRows(m, &b, rows, -1, out, sel);
      return fullWidthCaret(b.left > rows ? 0 : b.left);
    default:
      if (hasWidth) return stepRows(m, &b, rows, 1, out, sel);
      return fullWidthCaret(rows - b.left < 0 ? rows : rows - b.left);
  }
}

// Undecided leaves the move to the search, Decided means that out and sel are filled, and Restart
// means that obj and whole now name the enclosing sum or product, from which the search goes on.
enum class PlusMult { Undecided, Decided, Restart };

// Between the operands of sums and products, for left and right.
PlusMult HandleArrowPlusMult(Obj*** obj, int32_t* whole, int d, Obj*** out, int32_t* sel) {
  if (d != kArrowLeft && d != kArrowRight) return PlusMult::Undecided;
  if (*whole == kSelWhole || *whole == kSelWidened) return PlusMult::Undecided;
  const bool right = d == kArrowRight;
  Obj** o = *obj;
  int32_t pos = 0;
  if (*whole == kSelCaretAfter) pos = (*o)->count;
  else if (IsSelRange(*whole)) pos = static_cast<int32_t>(*whole >> 16) & 0x7FFF;
  // A negated operand is located by the index of its negation, since that is the node the sum
  // holds.
  if ((*o)->parent && (*(*o)->parent)->type == '-') o = (*o)->parent;
  Obj** p = (*o)->parent;
  auto edgeOf = [&](Obj** q) {
    if (NeedsParens(p, q)) return caretAt(q, right ? kSelCaretBefore : kSelCaretAfter, out, sel);
    return right ? SelectLeftEdge(q, out, sel) : SelectRightEdge(q, out, sel);
  };
  if (p && isOneOf(p, "+*")) {
    const int32_t idx = (*o)->parentindex;
    if ((right && idx == (*p)->count - 1) || (!right && idx == 0)) {
      const int32_t caret = right ? kSelCaretAfter : kSelCaretBefore;
      if ((*p)->parent && NeedsParens((*p)->parent, p)) {
        caretAt(p, caret, out, sel);
        return PlusMult::Decided;
      }
      *obj = p;
      *whole = caret;
      return PlusMult::Restart;
    }
    return edgeOf(Slot(p, idx + (right ? 1 : -1))) ? PlusMult::Decided : PlusMult::Undecided;
  }
  if (isOneOf(*obj, "+*") && pos != 0) {
    // edgeOf captures p by reference, so p has to be the sum itself before the brackets of its
    // operands are judged.
    p = *obj;
    if (!right) return edgeOf(Slot(p, pos - 1)) ? PlusMult::Decided : PlusMult::Undecided;
    if (pos < (*p)->count && edgeOf(Slot(p, pos))) return PlusMult::Decided;
  }
  return PlusMult::Undecided;
}

oPoint centreOf(Obj** obj) {
  SettWhere(obj);
  oPoint c;
  ZoneToPoint(&tWhere, &c);
  return c;
}

// The child of p nearest to c0 in the arrow's direction, other than the
// one at skip - 1 and the moving object itself; null when none lies there.
Obj** bestCandidate(Obj** p, int32_t skip, Obj** self, oPoint c0, int d) {
  Obj** best = nullptr;
  int32_t bdx = 0, bdy = 0;
  const bool root = !(*p)->parent;
  for (int32_t i = firstChild(p); i < (*p)->count; ++i) {
    Obj** child = Slot(p, i);
    if (i == skip - 1 || child == self || !child || (*child)->type == 0 || (*child)->hidden || NoDetails(child))
      continue;
    const oPoint c1 = centreOf(child);
    const int32_t dx = c1.x - c0.x, dy = c1.y - c0.y, adx = std::abs(dx), ady = std::abs(dy);
    bool fits = false, better = false;
    if (d == kArrowRight || d == kArrowLeft) {
      // Sideways, the centre may lie at most 9 units higher or lower, and a later child wins only
      // when it is nearer both ways: after one at distances (10, 2), (6, 1) replaces it but (6, 2)
      // does not.
      fits = (d == kArrowRight ? dx >= 1 : dx < 0) && ady <= 9;
      better = adx < bdx && ady < bdy;
    } else {
      // Up and down need more than 3 units of height difference. Among children of the root,
      // height alone decides. Elsewhere a child nearer in height still loses when it is no nearer
      // across and its height distance is at least its distance across: with (5, 20) held, (8, 12)
      // is refused.
      fits = (d == kArrowUp ? dy < 0 : dy >= 1) && ady > 3;
      better = ady < bdy && (root || !(adx >= bdx && ady >= adx));
    }
    if (!fits || (best && !better)) continue;
    best = child;
    bdx = adx;
    bdy = ady;
  }
  return best;
}

// Step 4: climbing from the object and descending into the nearest
// neighbours until an edge is found. Each (parent, skipped child) pair is
// tried once: a search that comes back to one fails.
bool searchAround(Obj** obj, int32_t whole, int d, Obj*** out, int32_t* sel) {
  std::set<std::pair<Obj**, int32_t>> tried;
  Obj** p = (*obj)->parent;
  // Held as index plus one, so that 0 means that no child is skipped.
  int32_t skip = (*obj)->parentindex + 1;
  bool fresh = true;
  const bool sideways = d == kArrowLeft || d == kArrowRight;
  while (p) {
    if (fresh) {
      // Asked only once: fresh is cleared before a restart, so the search from the enclosing sum
      // goes by position.
      const PlusMult r = HandleArrowPlusMult(&obj, &whole, d, out, sel);
      if (r == PlusMult::Decided) return true;
      fresh = false;
      if (r == PlusMult::Restart) {
        p = (*obj)->parent;
        skip = (*obj)->parentindex + 1;
        continue;
      }
    }
    bool climb = false;
    // A matrix is crossed by its grid, not by distance. The cell found becomes p with skip 0,
    // which ends this loop even when the cell is itself a matrix.
    while ((*p)->type == 'm' && skip) {
      Obj** cell = nullptr;
      if (FindNearestMatrixElement(p, skip - 1, d, &cell)) {
        p = cell;
        skip = 0;
      } else if (sideways && !((*p)->parent && (*(*p)->parent)->type == 'm')) {
        // Sideways out of a matrix stops beside it, except when it is a cell of another matrix:
        // then climbing lets the outer grid choose the next cell.
        return caretAt(p, d == kArrowLeft ? kSelCaretBefore : kSelCaretAfter, out, sel);
      } else {
        climb = true;
        break;
      }
    }
    if (!climb) {
      if (!tried.insert({p, skip}).second) return false;
      // Distances are measured from the moving object, however far p has climbed. A p without
      // children, such as a cell just reached, is its own target.
      Obj** b = hasChildren(p) ? bestCandidate(p, skip, obj, centreOf(obj), d) : p;
      if (b) {
        if (d == kArrowRight && SelectLeftEdge(b, out, sel)) return true;
        if (d == kArrowLeft && SelectRightEdge(b, out, sel)) return true;
        if (!hasChildren(b)) {
          if (d == kArrowLeft) return caretAt(b, kSelCaretAfter, out, sel);
          return SelectLeftEdge(b, out, sel) || caretAt(b, kSelCaretBefore, out, sel);
        }
        p = b;
        skip = 0;
        continue;
      }
      if (!(*p)->parent) return false;
      if ((*p)->type == 'j' && d == kArrowLeft) return caretAt(p, kSelCaretBefore, out, sel);
      if (isOneOf(p, "(|") && sideways) return caretAt(p, d == kArrowLeft ? kSelCaretBefore : kSelCaretAfter, out, sel);
      // Right from a script or a quotient stops after it, still inside
      // whatever holds it, so that typing goes on beside it.
      if (isOneOf(p, "^_/") && d == kArrowRight) return caretAt(p, kSelCaretAfter, out, sel);
    }
    skip = (*p)->parentindex + 1;
    p = (*p)->parent;
  }
  return false;
}
}  // namespace

int32_t StringLikeLength(Obj** obj) {
  char text[64];
  switch ((*obj)->type) {
    case '\'':
    case 'n':
    case '`': return static_cast<int32_t>(strnlen((*obj)->data.strval, kStrvalSize));
    case 'i': FormatInt((*obj)->data.intval, text); return static_cast<int32_t>(std::strlen(text));
    case 'r': FormatReal((*obj)->data.realval, text, false, 0); return static_cast<int32_t>(std::strlen(text));
    case 'v': {
      Obj** name = Slot(GetVarDef(obj), 0);
      return (*name)->type == '\'' ? StringLikeLength(name) : 0;
    }
    default: return 0;
  }
}

void ZoneToPoint(const oZone* zone, oPoint* point) {
  point->x = zone->left + (zone->right - zone->left) / 2;
  point->y = zone->top + (zone->bottom - zone->top) / 2;
}

bool SelectLeftEdge(Obj** in, Obj*** out, int32_t* selection) {
  if (StringLikeLength(in) > 0) return caretAt(in, textCaret(0), out, selection);
  // These kinds have no edge of their own and pass the question down to their first child; without
  // children the answer is false.
  if (isOneOf(in, "!*+-:;<=>[\\]^_acdACDHLORVX"))
    return hasChildren(in) && SelectLeftEdge(Slot(in, firstChild(in)), out, selection);
  if (isOneOf(in, "$%(/jmpsx{|")) return caretAt(in, kSelCaretBefore, out, selection);
  return false;
}

bool SelectRightEdge(Obj** in, Obj*** out, int32_t* selection) {
  const int32_t n = StringLikeLength(in);
  if (n > 0) return caretAt(in, textCaret(n), out, selection);
  // The two sides differ: ! passes its left edge on to its operand but has a right edge itself,
  // while j does the reverse. ^ and _ have no right edge at all, so callers need a fallback.
  if (isOneOf(in, "!$%(/mpsx{|")) return caretAt(in, kSelCaretAfter, out, selection);
  if (!hasChildren(in)) return false;
  if (isOneOf(in, "*+:;<=>[\\]cdDHLORVX")) return SelectRightEdge(Slot(in, (*in)->count - 1), out, selection);
  if (isOneOf(in, "-ACaj")) return SelectRightEdge(Slot(in, firstChild(in)), out, selection);
  return false;
}

bool MakeArrowSelection(Obj** start, Obj*** newObj, int32_t oldSel, int32_t* newSel, int whicharrow) {
  const int d = whicharrow;
  Obj** obj = start;
  int32_t whole = oldSel;
  if (FixAllSelection(obj, newObj, whole, newSel, d)) return true;
  if (HandleMatrixArrow(obj, whole, d, newObj, newSel)) return true;
  const bool sideways = d == kArrowLeft || d == kArrowRight;
  if ((*obj)->type == '{') {
    Obj** cell = nullptr;
    int32_t code = 0;
    // A { node borrows the moves of the matrix in slot 0 but takes over only node carets; a range
    // code would refer to cells or text inside, so it is dropped and the search decides.
    if ((*obj)->count > 0 && HandleMatrixArrow(Slot(obj, 0), whole, d, &cell, &code) && !IsSelRange(code))
      return caretAt(obj, code, newObj, newSel);
  } else if (IsSelRange(whole)) {
    const Sel s = {obj, whole};
    int32_t start0 = GetSelStart(&s, 0x7FFF), end0 = GetSelEnd(&s, 0x7FFF);
    if (RegionSelected(obj, whole) && (*obj)->type != 'm') {
      // A range collapses to its end for right and to its start otherwise: with characters 1 to 4
      // selected, right gives 4 and left gives 1. Sideways that is the whole move; up and down
      // search on.
      const int32_t c = d == kArrowRight ? end0 : start0;
      whole = textCaret(c);
      start0 = end0 = c;
      if (sideways) return caretAt(obj, whole, newObj, newSel);
    }
    const int32_t n = StringLikeLength(obj);
    // At the last or first boundary of the text neither line applies, and the search takes the
    // caret out of the node.
    if (n > 0 && d == kArrowRight && start0 < n) return caretAt(obj, textCaret(start0 + 1), newObj, newSel);
    if (n > 0 && d == kArrowLeft && start0 > 0) return caretAt(obj, textCaret(start0 - 1), newObj, newSel);
  }
  return searchAround(obj, whole, d, newObj, newSel);
}

void DoArrowKey(Obj** start, int32_t oldSel, int whicharrow) {
  Obj** obj = nullptr;
  int32_t whole = 0;
  if (!(*start)->parent || !MakeArrowSelection(start, &obj, oldSel, &whole, whicharrow)) {
    Select(start, oldSel);
    return;
  }
  Select(obj, whole);
  ResizeToBirddog(obj, whole, nullptr);
}
