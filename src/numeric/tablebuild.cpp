/*
 * Builds table nodes and changes how many values they hold. The constructors allocate through
 * NewTable, set the grid and then copy the values or fill them with NaN, while the append
 * functions grow a table by one value through ResizeTable. Counts and positions are in values, and
 * partsPerValue turns them into doubles, two for a complex value. Growing may move the node's
 * block, so pointers into it are fetched again afterwards.
 */
#include "numeric/tablebuild.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "base/assert.h"
#include "base/objmem.h"
#include "expr/numbers.h"

namespace {
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

int32_t partsPerValue(Obj** table) { return TableOf(table)->iscomplex ? 2 : 1; }

void setGrid(Obj** table, double start, double incr, int32_t nvalues) {
  TableDomain& d = TableOf(table)->domain1;
  d.start = start;
  d.incr = incr;
  d.nvalues = nvalues;
}
}  // namespace

bool RoundCount(double typed, int32_t* count) {
  // Halves go up: 2.5 gives 3, and -0.5 still gives 0.
  const double rounded = std::floor(typed + 0.5);
  if (!(rounded >= 0 && rounded <= kMostTableValues)) return false;
  *count = static_cast<int32_t>(rounded);
  return true;
}

Obj** NewTable(uint8_t ndims, bool complex, int32_t allocation) {
  oASSERT(allocation >= 0);
  Obj** table = NewObj('N', TableNodeSize(complex, allocation));
  Table* t = TableOf(table);
  std::memset(static_cast<void*>(t), 0, sizeof(Table));
  (*table)->count = 2;
  t->ndims = ndims;
  t->iscomplex = complex;
  t->allocation = allocation;
  t->editval = -1;
  // t is not used from here on, since it holds only until the block moves.
  SetObj(table, 0, NewUnk());
  SetObj(table, 1, NewNum("0"));
  return table;
}

namespace {
// A one-variable table whose values are parts doubles each, copied from
// values or NaN.
Obj** newOneVariableTable(bool complex, double start, double incr, int32_t nvalues, const double* values) {
  Obj** table = NewTable(1, complex, nvalues);
  setGrid(table, start, incr, nvalues);
  if (values)
    std::memcpy(TableValues(table), values, static_cast<size_t>(nvalues) * partsPerValue(table) * sizeof(double));
  else
    FillWithNans(table, 0, nvalues);
  return table;
}
}  // namespace

Obj** NewR1Table(double start, double incr, int32_t nvalues, const double* values) {
  return newOneVariableTable(false, start, incr, nvalues, values);
}

Obj** NewC1Table(double start, double incr, int32_t nvalues, const cx* values) {
  // The cast below reads each cx as a real part followed by an imaginary part, so cx may hold
  // nothing else.
  static_assert(sizeof(cx) == 2 * sizeof(double));
  return newOneVariableTable(true, start, incr, nvalues, reinterpret_cast<const double*>(values));
}

void FillWithNans(Obj** table, int32_t from, int32_t to) {
  const int32_t parts = partsPerValue(table);
  double* values = TableValues(table);
  // For a complex table, from 1 to 3 clears the doubles 2 to 5.
  for (int64_t i = int64_t{from} * parts; i < int64_t{to} * parts; ++i) values[i] = kNaN;
}

void ResizeTable(Obj** table, int32_t newnvalues, bool fillwithnans) {
  const int32_t old = TableOf(table)->domain1.nvalues;
  if (TableOf(table)->allocation < newnvalues) {
    const int32_t oldalloc = TableOf(table)->allocation;
    // The spare room keeps repeated appending from resizing each time: a full table of 100 values
    // asked for 101 gets 101 + 50 + 8 = 159.
    const int32_t newalloc = newnvalues + old / 2 + 8;
    _ResizeObjHandle(reinterpret_cast<ObjHandle>(table),
                     kObjHeaderSize + TableNodeSize(TableOf(table)->iscomplex, newalloc), 0);
    TableOf(table)->allocation = newalloc;
    FillWithNans(table, oldalloc, newalloc);
  }
  // Room kept from an earlier, larger count still holds its old values. Without this fill, going
  // from 10 values to 4 and back to 10 shows the former ones again.
  if (fillwithnans && newnvalues > old) FillWithNans(table, old, newnvalues);
  TableOf(table)->domain1.nvalues = newnvalues;
}

void AppendR1Table(Obj** table, double value) {
  const int32_t n = TableOf(table)->domain1.nvalues;
  ResizeTable(table, n + 1, false);
  // The value area is looked up only after the resize, which may have moved it.
  TableValues(table)[n] = value;
}

void AppendC1Table(Obj** table, cx value) {
  const int32_t n = TableOf(table)->domain1.nvalues;
  ResizeTable(table, n + 1, false);
  TableValues(table)[2 * n] = value.re;
  TableValues(table)[2 * n + 1] = value.im;
}
