// Knife mode's drags: in a 2D graph a zoom box whose edges become the
// ranges; in a 3D graph a knife across the cells of a surface, whose
// highlighted block's extent becomes the x, y and z ranges.
#pragma once

#include <cstdint>

#include "base/zone.h"
#include "graphs/surfaces.h"

struct Obj;

constexpr int16_t kErrNoSurfaceCell = 13310;

void ZoomDrag(oPoint* point, Obj** graph);
void KnifeDrag(oPoint* point, Obj** graph);
// The cell step of a sheet: the larger of 1 and (rows + columns) / 32.
int32_t KnifeIncrement(int32_t nrows, int32_t ncols);
// The nearest cell of the sheet that holds the point; row and column -1
// when none does.
void FindCell(sch** cache, const oPoint& point, int32_t* row, int32_t* column, int32_t* depth, int32_t increment);
// The graph coordinates of an extent of fixed-point coordinates; a flat
// extent becomes 0 up to it, or -1 to 1 about 0.
void CalcMinMax(double* min, double* max, double center, double ratio, int32_t low, int32_t high);
// Presses in a row that found no surface cell.
extern uint32_t ercount;
