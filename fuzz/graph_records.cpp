// Graph records: any notebook text opens, and each graph it holds is then
// drawn as the export draws it onto a pixel map over its frame, made into
// a picture in memory, and, when it is animated, started and stopped;
// nothing crashes or asserts, every error is one the program reports, and
// no error frame or object block is left. Frames wider or taller than 2048
// points are passed over, to keep each input quick. The first input is
// handled once before it is checked, so that the tables the program makes
// at its first drawing are not taken for what an input left behind.
#include <memory>
#include <string>

#include "base/color.h"
#include "base/error.h"
#include "base/pixmap.h"
#include "base/port.h"
#include "base/zone.h"
#include "expr/compile.h"
#include "expr/obj.h"
#include "expr/theory.h"
#include "fuzz/documents.h"
#include "fuzz/support.h"
#include "graphs/animation.h"
#include "graphs/graphrecords.h"
#include "graphs/limits.h"
#include "layout/engine.h"
#include "layout/ports.h"
#include "notebook/fields.h"
#include "notebook/notebook.h"
#include "output/graphexport.h"
#include "platform/mufo.h"

namespace {
constexpr oCoord kLargestSide = 2048;

bool drawable(Obj** graph) {
  const oZone& f = GraphRecord(graph)->vbounds;
  return f.right - f.left <= kLargestSide && f.bottom - f.top <= kLargestSide;
}

// Drawn as the graph export draws it: the limits at 16 units to 16
// points, the graph's frame the pixel map's zone.
void drawOffscreen(Obj** graph) {
  const std::unique_ptr<oMeasurePort> measure(oNewMeasurePort(16, 0));
  SetSizePort(measure.get());
  tWhere = {};
  const int16_t code = oPROTECT({
    if (!TheoryKnowledge(graph)) Compile(graph);
    SetLimits(graph);
    oZone frame = vbounds;
    if (!oEmptyZone(&frame)) {
      const std::unique_ptr<oPixMap> map(oNewPixMap(&frame, 16, occXRGB));
      SetDrawPort(map.get());
      DoTheGraphics(graph);
      SetDrawPort(nullptr);
    }
  });
  SetDrawPort(nullptr);
  SetSizePort(ScreenMeasurePort());
  if (code) oDropError();
}

void exportInMemory(Obj** graph) {
  mUFO* picture = nullptr;
  if (oPROTECT(picture = GraphPict(graph))) oDropError();
  if (picture) oDisposeUFO(picture);
}

void animate(Obj** graph) {
  if (!GraphRecord(graph)->animated) return;
  if (oPROTECT(StartAnimating(graph))) oDropError();
  StopMovingGraphs();
}

void eachGraph(Obj** theory) {
  for (int32_t i = FirstProp(theory); i < (*theory)->count; ++i) {
    Obj** prop = Slot(theory, i);
    if (IsTheory(prop) && !IsGraph(prop)) eachGraph(prop);
    if (!IsGraph(prop) || !drawable(prop)) continue;
    drawOffscreen(prop);
    exportInMemory(prop);
    animate(prop);
  }
}

void openDrawAndExport(const std::string& text) {
  ReadingWithOption = true;
  Notebook* nb = OpenedNotebook(text);
  ReadingWithOption = false;
  SetActiveNotebook(nb);
  if (oPROTECT(CheckReCompile())) oDropError();
  eachGraph(nb->theory);
  ResetActiveNotebook();
  delete nb;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  StartFuzzDocuments();
  static bool warm = false;
  if (!warm) {
    warm = true;
    openDrawAndExport(std::string(reinterpret_cast<const char*>(data), size));
  }
  InputScope scope;
  openDrawAndExport(std::string(reinterpret_cast<const char*>(data), size));
  return 0;
}
