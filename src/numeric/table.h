// The payload of a table prop N: the values of one function on an evenly
// spaced grid of one variable. The tabulated name and the number being
// typed are its two children; the table's settings follow, and the value
// area lies in the same node block directly after the record, so copying
// or disposing the node copies or frees the values with it.
#pragma once

#include <cstdint>

#include "expr/linestart.h"
#include "expr/obj.h"

// The grid: the abscissa of value i is start + i * incr.
struct TableDomain {
  double start;
  double incr;      // any sign; 0 makes every evaluation NaN
  int32_t nvalues;  // values in use
};

// The cells of a table as editval numbers them; value slots count from 0
// (in doubles for a complex table: 2k the real part of value k, 2k + 1 its
// imaginary part).
enum : int32_t {
  kNoCell = -1,
  kStartCell = -20,
  kEndCell = -19,
  kCountCell = -18,
  kIncrementCell = -17,
};

struct Table {
  Obj** funcname;  // ?, a name y, or a call of a name on an argument y(x)
  Obj** editnum;   // the number being typed into the table
  int32_t editval;  // the cell being edited, -1 none
  LineStart lines[2];  // line starts of the introduction sentence
  uint8_t showdetails : 1;  // the buttons and the value list are shown
  uint8_t iscomplex : 1;    // values are pairs (real part, imaginary part)
  uint8_t definition : 1;   // the table defines its name
  uint8_t numbermod : 1;    // editnum was typed into and not yet committed
  uint8_t ndims;            // independent variables: always 1
  int32_t allocation;       // capacity of the value area, in values
  int32_t displaywidth, displayheight;  // the chart beside the name
  int32_t displaystart;  // horizontal offset of the chart
  int32_t detailsstart;  // vertical offset of the details
  int32_t numwidth;      // width of one number column
  int32_t funcwidth;     // laid-out width of funcname
  double mini, maxi;     // least and greatest finite real parts, NaN if none
  TableDomain domain1;
};

// The record of an N prop; valid until the prop's block moves.
inline Table* TableOf(Obj** prop) { return reinterpret_cast<Table*>(&(*prop)->data); }

// The value area: allocation doubles, or allocation pairs for a complex
// table; valid until the prop's block moves.
inline double* TableValues(Obj** prop) { return reinterpret_cast<double*>(TableOf(prop) + 1); }

// The size beyond the node header of a table with room for allocation
// values.
inline int32_t TableNodeSize(bool complex, int32_t allocation) {
  return static_cast<int32_t>(sizeof(Table)) + allocation * (complex ? 2 : 1) * static_cast<int32_t>(sizeof(double));
}

// Commits a pending edit of the table into the cell being edited and
// redraws what changed; a count that no table holds is refused with
// kErrBadCount (13380), the count kept.
void RefreshTable(Obj** table);
