// The New Table command (DoNewTable, with the table commands): each
// selected expression, or the empty slot when none is selected, tabulated
// over a range chosen in dialog 824 into a new table below it. A selected
// curve plot, or with nothing else to tabulate the first curve of the
// graph nearest the selection, is tabulated over the curve's range (twice
// as many values as its cache holds, or 100) into a table below the
// graph.
#pragma once

#include <cstdint>

#include "expr/range.h"

class oListBox;
struct Obj;

// The range of the table being made, kept between uses: var the variable
// (a copy, or null), min the start, max the end, inc the increment,
// topIndex the number of values.
extern RangeLoop ntRange;

// Items of dialog 824 (dialogs/dialogs.desc).
enum : int16_t {
  kNTOK = 1,
  kNTCancel = 2,
  kNTReal = 5,
  kNTComplex = 6,
  kNTRecursive = 7,
  kNTExpression = 9,
  kNTVariables = 11,
  kNTStart = 13,
  kNTEnd = 15,
  kNTCount = 17,
  kNTIncrement = 20,
};

// The expression evaluated at every value of ntRange, in the current
// theory, into a new table (complex values when complex is set), named
// expr(var) when expr is a variable tabulated against another; the loop
// variable keeps no temporary value.
Obj** TabulateOverRange(Obj** expr, bool complex);

// The first curve plot of a graph, or null.
Obj** GetGraphCurvePlot(Obj** graph);

// Hooks of dialog 824: the variable list over item 11, the variable of the
// range selected; a change of the start, end or count recomputes the
// increment, a change of the increment the end.
oListBox* InitNTBox();
void NTRecalcIncr();
void NTChangeSeparation();
