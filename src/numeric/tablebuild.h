// Making table nodes and growing them: the constructors every producer of
// tables uses (the readers of table text and of documents, the commands
// that tabulate).
#pragma once

#include <cstdint>

#include "numeric/complex.h"
#include "numeric/table.h"

// The most values a table may hold, and the error of a count that no
// table holds.
constexpr int32_t kMostTableValues = 1 << 24;
constexpr int16_t kErrBadCount = 13380;

// A number of values as typed, rounded to the nearest whole number into
// *count; false, leaving it, when that is no count a table can hold (NaN,
// infinite, negative or above kMostTableValues).
bool RoundCount(double typed, int32_t* count);

// A table node with room for exactly allocation values (at least 0), no
// values yet, an empty name slot and an edit number "0".
Obj** NewTable(uint8_t ndims, bool complex, int32_t allocation);
// One-variable tables over start + i * incr with the values given, or NaN
// when values is null.
Obj** NewR1Table(double start, double incr, int32_t nvalues, const double* values);
Obj** NewC1Table(double start, double incr, int32_t nvalues, const cx* values);
// Values from .. to - 1 become NaN (both parts of complex ones).
void FillWithNans(Obj** table, int32_t from, int32_t to);
// Sets the number of values, growing the room by half the count plus 8
// beyond what is asked (new room NaN); lowering the count keeps the room
// and the values beyond it. With fillwithnans, the values added are NaN.
void ResizeTable(Obj** table, int32_t newnvalues, bool fillwithnans);
void AppendR1Table(Obj** table, double value);
void AppendC1Table(Obj** table, cx value);
