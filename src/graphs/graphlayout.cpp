#include "graphs/graphlayout.h"

#include "layout/tablelayout.h"

uint8_t screenDrawingWithPDF = 0;

namespace {
// The box in units of 16 points.
constexpr int32_t kGraphWidth = 12;
constexpr int32_t kGraphHeight = 8;
}  // namespace

void SizeGraph(Obj**, int32_t* width, int32_t* height, int32_t* math) {
  SizeFramedBox(kGraphWidth, kGraphHeight, width, height, math);
}

void DrawGraph(Obj**) { DrawFramedBox(); }
