/*
 * Lays out a grid of cells and draws the rules between them. Sizing runs in a fixed order: the
 * cells are sized, calcRowsCols gathers the extents of rows and columns, fixupBands turns these
 * into running boundaries, and offsetChildren places the cells by them. The boundaries are stored
 * with the matrix, nrows + 1 for the rows and then ncols + 1 for the columns, and draw and shrink
 * use them again later. Changing the shape or copying a part builds a new matrix that takes its
 * settings from this one.
 */
#include <algorithm>
#include <cstring>

#include "base/memory.h"
#include "boxes/driver.h"
#include "boxes/matrix.h"
#include "boxes/selection.h"
#include "boxes/string.h"
#include "platform/pictures.h"

namespace {
// Up to this many rows and columns together the layout needs no
// allocation.
constexpr int kFixedRowsCols = 16;

// The working state of one grid's layout.
struct GridLayout {
  eDxMatrix* m;
  // The greatest extent in each row above and below the cells' maths axis; colbefores and
  // colafters do the same about the alignment point.
  int32_t* rowaboves;
  int32_t* rowbelows;
  // The padding a band received in total, which offsetChildren splits again through leadingPad.
  int32_t* rowfluffs;
  int32_t* colbefores;
  int32_t* colafters;
  int32_t* colfluffs;
  // The same maxima over the whole grid, used for bands that must be even.
  int32_t rowabove = 0, rowbelow = 0, colbefore = 0, colafter = 0;
  int32_t maxfsize = 0;
  int32_t partthick = 1;
};

// The x of the alignment point of a cell.
int32_t alignmentOf(const eDxMatrix* m, eExpr* cell) {
  const int32_t w = cell->where.right - cell->where.left;
  // Settings 0, 1 and 2 mean left, centre and right: a cell 30 wide gives 0, 15 or 30. A larger
  // value is itself the character to align on.
  return m->hjust > 2 ? WhereChar(cell, static_cast<char>(m->hjust)) : m->hjust * w / 2;
}

void calcRowsCols(GridLayout& g) {
  eDxMatrix* m = g.m;
  g.maxfsize = 6 * Magnify2;
  for (int r = 0; r < m->nrows; ++r) {
    for (int c = 0; c < m->ncols; ++c) {
      eExpr* cell = m->getMat(r, c);
      const int32_t h = cell->where.bottom - cell->where.top, w = cell->where.right - cell->where.left;
      // A cell 20 high with its axis at 8 adds 8 above and 12 below. This split is used whatever
      // vjust is, and a row still comes out at least as tall as its tallest cell.
      const int32_t a = cell->where.math, b = alignmentOf(m, cell);
      g.rowaboves[r] = std::max(g.rowaboves[r], a);
      g.rowbelows[r] = std::max(g.rowbelows[r], h - a);
      g.colbefores[c] = std::max(g.colbefores[c], b);
      g.colafters[c] = std::max(g.colafters[c], w - b);
      g.rowabove = std::max(g.rowabove, a);
      g.rowbelow = std::max(g.rowbelow, h - a);
      g.colbefore = std::max(g.colbefore, b);
      g.colafter = std::max(g.colafter, w - b);
      g.maxfsize = std::max(g.maxfsize, cell->fontsize);
    }
  }
}

// Boundaries of one direction: each band's extent, padded by an eighth of
// the largest font size on both sides except outside the first and last
// with nooverhang, then a rule's thickness.
void fixupBands(GridLayout& g, int n, bool uneven, int32_t* befores, int32_t* afters, int32_t* fluffs,
                int32_t allBefore, int32_t allAfter, int32_t* bounds) {
  const bool tight = g.m->nooverhang;
  int32_t off = 0;
  for (int i = 0; i < n; ++i) {
    bounds[i] = off;
    // Even bands overwrite their own extents with the grid's maxima, and offsetChildren then reads
    // those.
    if (!uneven) {
      befores[i] = allBefore;
      afters[i] = allAfter;
    }
    // With a largest font size of 24 the padding is 3 on each side, so a band of 10 before and 14
    // after, with a rule 1 thick, takes 1 + 13 + 17 = 31.
    const int32_t before = befores[i] + (tight && i == 0 ? 0 : g.maxfsize / 8);
    const int32_t after = afters[i] + (tight && i == n - 1 ? 0 : g.maxfsize / 8);
    fluffs[i] = before + after - befores[i] - afters[i];
    off += g.partthick + before + after;
  }
  // The closing boundary is where the last rule starts, so size adds one more thickness to reach
  // the outer edge.
  bounds[n] = off;
}

// The padding before a band's contents: half of it, or none before the
// first and all of it before the last with nooverhang.
int32_t leadingPad(bool tight, int i, int n, int32_t fluff) {
  if (!tight) return fluff / 2;
  // Tested before the last band, so a single tight band, which has no padding, gets 0.
  if (i == 0) return 0;
  if (i == n - 1) return fluff;
  return fluff / 2;
}

void offsetChildren(GridLayout& g) {
  eDxMatrix* m = g.m;
  const int32_t* rows = m->boundaries();
  const int32_t* cols = rows + m->nrows + 1;
  for (int r = 0; r < m->nrows; ++r) {
    for (int c = 0; c < m->ncols; ++c) {
      eExpr* cell = m->getMat(r, c);
      const int32_t h = cell->where.bottom - cell->where.top, w = cell->where.right - cell->where.left;
      // Both a and p are doubled so that centring is halved just once, in x. A cell 30 wide
      // centred in a column of 50 with padding 6 has a = 20 and p = 6, and starts 13 past the
      // rule.
      const int32_t a = m->hjust > 2 ? 2 * (g.colbefores[c] - alignmentOf(m, cell))
                                     : m->hjust * (g.colbefores[c] + g.colafters[c] - w);
      const int32_t p = 2 * leadingPad(m->nooverhang, c, m->ncols, g.colfluffs[c]);
      const int32_t x = cols[c] + g.partthick + (p + a) / 2;
      int32_t y = rows[r] + g.partthick + leadingPad(m->nooverhang, r, m->nrows, g.rowfluffs[r]);
      // Setting 1 lines up the maths axes, 0 leaves the cell at the top of the row, and other
      // values put it at the bottom.
      if (m->vjust == 1) {
        y += g.rowaboves[r] - cell->where.math;
      } else if (m->vjust != 0) {
        y += g.rowaboves[r] + g.rowbelows[r] - h;
      }
      eOffsetSub(cell, x, y);
    }
  }
}

// A rule along a boundary: 0 none, 1 solid, 2 and 3 dotted.
void cmpLine(oGraphPort* port, int32_t thick, int kind, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  if (kind == 0) return;
  port->startDeluxeLine(thick, &port->foreground, kind == 1 ? oSolid : oDotted, 1);
  port->moveTo(x1, y1);
  port->lineTo(x2, y2);
  port->endLine();
}
}  // namespace

eDxMatrix* eNewDxMatrix(int nrows, int ncols, eDxMatrix* similar) {
  if (nrows < 1 || ncols < 1) return nullptr;
  const int n = nrows * ncols;
  // The class already holds one cell pointer. A grid of 2 by 3 needs 5 more, and 7 boundaries (3
  // for the rows, 4 for the columns).
  mObjectExtraSize = static_cast<int32_t>((n - 1) * sizeof(eExpr*) + (nrows + ncols + 2) * sizeof(int32_t));
  auto* m = new eDxMatrix;
  InitExpr(m);
  m->init(n);
  m->debugclass = 'M';
  m->nrows = nrows;
  m->ncols = ncols;
  std::fill(m->boundaries(), m->boundaries() + nrows + ncols + 2, 0);
  if (similar) {
    m->vjust = similar->vjust;
    m->hjust = similar->hjust;
    m->rowuneven = similar->rowuneven;
    m->coluneven = similar->coluneven;
    m->nooverhang = similar->nooverhang;
    m->colorbyte = similar->colorbyte;
    std::memcpy(m->rowpartitions, similar->rowpartitions, sizeof m->rowpartitions);
    std::memcpy(m->colpartitions, similar->colpartitions, sizeof m->colpartitions);
  } else {
    m->vjust = m->hjust = 1;
    m->rowuneven = m->coluneven = m->nooverhang = 0;
    std::fill(m->rowpartitions, m->rowpartitions + 8, 0);
    std::fill(m->colpartitions, m->colpartitions + 8, 0);
  }
  return m;
}

void eDxMatrix::init(int n) {
  eExpr::init(n);
  // The cells stay null until they are set.
  std::fill(subs, subs + n, nullptr);
}

eDxMatrix::~eDxMatrix() { disposeCells(); }

eExpr* eDxMatrix::take(int i) { return eTakeSlot(subs, i); }

void eDxMatrix::set(int i, eExpr* e) { eSetSlot(this, subs, i, e); }

void eDxMatrix::size() {
  for (int i = 0; i < count; ++i) SizeSubExpr(get(i));
  // Three arrays for the rows and three for the columns share one block, on the stack up to 48
  // values. They start at zero because calcRowsCols only ever raises them.
  const int values = 3 * (nrows + ncols);
  int32_t fixed[3 * kFixedRowsCols];
  int32_t* arrays = nrows + ncols <= kFixedRowsCols ? fixed : static_cast<int32_t*>(oAllocMem(values * 4));
  std::fill(arrays, arrays + values, 0);
  GridLayout g = {this,          arrays,           arrays + nrows,         arrays + 2 * nrows,
                  arrays + 3 * nrows, arrays + 3 * nrows + ncols, arrays + 3 * nrows + 2 * ncols};
  calcRowsCols(g);
  // Must be known before fixupBands, which adds it to every band. It is at least 1, and 2 from
  // font size 64.
  g.partthick = std::max(1, g.maxfsize / 32);
  int32_t* rows = boundaries();
  fixupBands(g, nrows, rowuneven, g.rowaboves, g.rowbelows, g.rowfluffs, g.rowabove, g.rowbelow, rows);
  fixupBands(g, ncols, coluneven, g.colbefores, g.colafters, g.colfluffs, g.colbefore, g.colafter,
             rows + nrows + 1);
  offsetChildren(g);
  where.left = where.top = 0;
  where.bottom = rows[nrows] + g.partthick;
  where.right = rows[nrows + 1 + ncols] + g.partthick;
  finishSize(g.maxfsize);
  if (arrays != fixed) oDisposeMem(arrays);
}

void eDxMatrix::shrink() {
  const int32_t ps = PostScriptResolution;
  // Scaled with the same rounding as the box zones; otherwise draw would put the rules at their
  // unscaled places.
  for (int32_t* b = boundaries(); b != boundaries() + nrows + ncols + 2; ++b) {
    *b = static_cast<int32_t>((int64_t{*b} * PictureResolution + ps / 2) / ps);
  }
  eExpr::shrink();
}

// The cells, then the rules within the first eight row and column
// boundaries.
void eDxMatrix::draw() {
  eMatrix::draw();
  const int32_t t = std::max(1, fontsize / 32);
  const int32_t* rows = boundaries();
  const int32_t* cols = rows + nrows + 1;
  for (int r = 0; r < std::min(nrows + 1, 8); ++r) {
    for (int c = 0; c < std::min(ncols + 1, 8); ++c) {
      const int32_t x = eWhere.left + cols[c], y = eWhere.top + rows[r];
      // Each rule takes two bits, the lowest pair for column 0: 0x24 gives none at column 0, solid
      // at 1 and dotted at 2. The last row boundary has no vertical rule below it, and the last
      // column boundary no horizontal one to its right.
      if (r < nrows) cmpLine(DrawPort, t, (colpartitions[r] >> (2 * c)) & 3, x, y, x, eWhere.top + rows[r + 1]);
      if (c < ncols) cmpLine(DrawPort, t, (rowpartitions[r] >> (2 * c)) & 3, x, y, eWhere.left + cols[c + 1], y);
    }
  }
}

eExpr* eDxMatrix::extract(esel* sel) {
  // The selection is half open: rows 1 to 3 and columns 0 to 2 give a 2 by 2 matrix, and an empty
  // range gives null.
  if (sel->left >= sel->right || sel->top >= sel->bottom) return nullptr;
  return copyBlock(eNewDxMatrix(sel->bottom - sel->top, sel->right - sel->left, this), sel);
}

eMatrix* eDxMatrix::replaceRow(int start, int end, int nnew) {
  // Rows start up to but not including end give way to nnew rows: of 5 rows, replacing 1 to 3 by
  // one leaves 4. At least one row must remain, since eNewDxMatrix returns null for fewer.
  return rebuild(eNewDxMatrix(nrows - (end - start) + nnew, ncols, this), start, end, nnew, true);
}

eMatrix* eDxMatrix::replaceCol(int start, int end, int nnew) {
  return rebuild(eNewDxMatrix(nrows, ncols - (end - start) + nnew, this), start, end, nnew, false);
}
