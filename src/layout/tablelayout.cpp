#include "layout/tablelayout.h"

#include "base/color.h"
#include "layout/engine.h"
#include "layout/ports.h"

namespace {
// The box in units of 16 points.
constexpr int32_t kTableWidth = 8;
constexpr int32_t kTableHeight = 4;
}  // namespace

void SizeFramedBox(int32_t columns, int32_t rows, int32_t* width, int32_t* height, int32_t* math) {
  *width = columns * dSixteen;
  *height = rows * dSixteen;
  *math = *height / 2;
}

void DrawFramedBox() { DrawPort->frameZone(&tWhere, dOne, &oBlack, oSolid, 0); }

void SizeTable(Obj**, int32_t* width, int32_t* height, int32_t* math) {
  SizeFramedBox(kTableWidth, kTableHeight, width, height, math);
}

void DrawTable(Obj**) { DrawFramedBox(); }
