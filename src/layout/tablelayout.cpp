#include "layout/tablelayout.h"

#include "base/color.h"
#include "layout/engine.h"
#include "layout/ports.h"

namespace {
// The box in units of 16 points.
constexpr oCoord kTableWidth = 8;
constexpr oCoord kTableHeight = 4;
}  // namespace

void SizeTable(Obj**, int32_t* width, int32_t* height, int32_t* math) {
  *width = kTableWidth * dSixteen;
  *height = kTableHeight * dSixteen;
  *math = *height / 2;
}

void DrawTable(Obj**) { DrawPort->frameZone(&tWhere, dOne, &oBlack, oSolid, 0); }
