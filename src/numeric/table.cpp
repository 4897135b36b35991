/*
 * Commits the number typed into a table's cell to the grid or the value area. RefreshTable takes
 * the pending number, and editval picks where it goes. A new count resizes the table and has it
 * laid out again.
 */
#include "numeric/table.h"

#include <cmath>

#include "base/error.h"
#include "expr/hooks.h"
#include "expr/numbers.h"
#include "numeric/tablebuild.h"

namespace {
// Stores a changed grid value and has the table drawn again.
void storeGridValue(Obj** table, double* field, double value) {
  if (*field == value) return;
  DocumentHooks().redraw(table);
  *field = value;
}

void commitCount(Obj** table, double value) {
  const double whole = std::trunc(value);
  // Negated so that NaN, which fails both comparisons, is refused before the cast.
  if (!(whole >= 0 && whole <= kMostTableValues)) oError(kErrBadCount);
  const int32_t n = static_cast<int32_t>(whole);
  if (n == TableOf(table)->domain1.nvalues) return;
  ResizeTable(table, n, false);
  DocumentHooks().reLayOut(table);
  DocumentHooks().scrollToShow(table, -1, nullptr);
}
}  // namespace

void RefreshTable(Obj** table) {
  if (!TableOf(table)->numbermod) return;
  // Cleared before the commit, so a refused count is not raised again by the next refresh.
  TableOf(table)->numbermod = 0;
  const int32_t cell = TableOf(table)->editval;
  if (cell == kNoCell) return;
  const double value = NumToReal(TableOf(table)->editnum);
  TableDomain& d = TableOf(table)->domain1;
  switch (cell) {
    case kStartCell: storeGridValue(table, &d.start, value); break;
    // Start 0, five values and a typed end of 2 give the increment 2 / 4 = 0.5.
    case kEndCell:
      // With fewer than two values the end says nothing of the increment.
      if (d.nvalues >= 2) storeGridValue(table, &d.incr, (value - d.start) / (d.nvalues - 1));
      break;
    case kCountCell: commitCount(table, value); break;
    case kIncrementCell: storeGridValue(table, &d.incr, value); break;
    default:
      if (cell >= 0 && cell < d.nvalues * (TableOf(table)->iscomplex ? 2 : 1)) TableValues(table)[cell] = value;
  }
}
