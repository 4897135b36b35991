#include "graphs/graphlayout.h"

#include "base/color.h"
#include "layout/engine.h"
#include "layout/ports.h"

uint8_t screenDrawingWithPDF = 0;

namespace {
// The box in units of 16 points.
constexpr oCoord kGraphWidth = 12;
constexpr oCoord kGraphHeight = 8;
}  // namespace

void SizeGraph(Obj**, int32_t* width, int32_t* height, int32_t* math) {
  *width = kGraphWidth * dSixteen;
  *height = kGraphHeight * dSixteen;
  *math = *height / 2;
}

void DrawGraph(Obj**) { DrawPort->frameZone(&tWhere, dOne, &oBlack, oSolid, 0); }
