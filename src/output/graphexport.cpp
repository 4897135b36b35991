#include "output/graphexport.h"

#include <memory>
#include <string>

#include "base/assert.h"
#include "base/breath.h"
#include "base/error.h"
#include "base/filekinds.h"
#include "base/fileops.h"
#include "base/memory.h"
#include "base/ostream.h"
#include "base/outputport.h"
#include "base/port.h"
#include "base/specialfolders.h"
#include "expr/compile.h"
#include "expr/theory.h"
#include "graphs/graphcursor.h"
#include "graphs/graphlayout.h"
#include "graphs/limits.h"
#include "graphs/redraw.h"
#include "layout/engine.h"
#include "layout/ports.h"
#include "layout/updateprefs.h"
#include "notebook/notebook.h"
#include "output/commands.h"
#include "output/graphpict.h"
#include "output/printstate.h"
#include "output/psport.h"

namespace {
// General texts: the proposed names and the save choosers' buttons.
constexpr int32_t kEPSFileName = 605, kEPSSavePrompt = 607, kPictFileName = 614, kPictSavePrompt = 616;
constexpr int32_t kPostScriptStreamSize = 4096;

// The flags of a drawing for export, for its lifetime: a precalculating
// draw, no progress bar over a 3D graph, and the graph's frame as the area
// drawn, so that the typeset axis names, which are drawn only where they
// meet it, are drawn in the export's own coordinates and not measured
// against the window's.
class ExportDrawing {
 public:
  ExportDrawing() : precalculating(gPrecalculating), inhibited(gInhibitBarGraph), visible(VisDrawArea) {
    gPrecalculating = true;
    gInhibitBarGraph = 1;
    VisDrawArea = vbounds;
  }
  ~ExportDrawing() {
    gPrecalculating = precalculating;
    gInhibitBarGraph = inhibited;
    VisDrawArea = visible;
  }
  ExportDrawing(const ExportDrawing&) = delete;
  ExportDrawing& operator=(const ExportDrawing&) = delete;

 private:
  bool precalculating;
  uint8_t inhibited;
  oZone visible;
};

// The draw and size ports and the drawing position, put back however the
// export ends.
class PortsKept {
 public:
  PortsKept() : draw(DrawPort), size(SizePort), where(tWhere) {}
  ~PortsKept() {
    DrawPort = draw;
    if (size) SetSizePort(size);
    tWhere = where;
  }
  PortsKept(const PortsKept&) = delete;
  PortsKept& operator=(const PortsKept&) = delete;

 private:
  oGraphPort* draw;
  oMeasurePort* size;
  oZone where;
};

// The graph compiled, as the screen compiles it before its first image.
void readyToDraw(Obj** graph) {
  CheckReCompile();
  if (!TheoryKnowledge(graph)) Compile(graph);
}

// The graph's limits laid out at the units with its origin at (0, 0);
// its frame, vbounds.
oZone limitsAt(Obj** graph, oCoord units) {
  PortsKept kept;
  const std::unique_ptr<oMeasurePort> measure(oNewMeasurePort(units, 0));
  SetSizePort(measure.get());
  tWhere.left = tWhere.top = 0;
  SetLimits(graph);
  return vbounds;
}

// A PostScript port over the graph's frame, translated so that the frame's
// top left corner is the top left corner of the document's box.
oPostScriptPort* newGraphPort(oOStream* stream, const oZone& frame, int32_t units, bool upsideDown) {
  const oPoint corner = {-frame.left, upsideDown ? frame.top : -frame.top};
  return oNewPostScriptPort(stream, &frame, nullptr, &corner, units, 0, upsideDown, 0, 1);
}

// The graph drawn in PostScript for its picture, at the embedded form's
// 267 units, into *text; the code of the error that stopped the drawing.
int16_t postScriptOf(Obj** graph, bool upsideDown, std::string* text) {
  PortsKept kept;
  oOMemoryStream* stream = oNewOMemoryStream(kPostScriptStreamSize);
  int16_t drawing = 0;
  const int16_t code = oPROTECT({
    const oZone frame = limitsAt(graph, kIllustratorEPSUnits);
    opsResetDocFonts();
    opsIncludeDocFont(dMainFont);
    std::unique_ptr<oPostScriptPort> port(newGraphPort(stream, frame, kIllustratorEPSUnits, upsideDown));
    port->setColors(nullptr, &oWhite);
    port->eraseZone(&port->portzone);
    SetDrawPort(port.get());
    drawing = DoTheGraphics(graph);
    oEndPostScriptPort(port.release());
  });
  char* bytes = nullptr;
  int32_t length = 0;
  stream->finish(&bytes, &length);
  text->assign(bytes, static_cast<size_t>(length));
  oDisposeMem(bytes);
  return code ? code : drawing;
}

// The graph's own drawing on the port, laid out at the port's units.
void drawOn(Obj** graph, oGraphPort* port) {
  PortsKept kept;
  limitsAt(graph, port->sixteenPoints);
  SetDrawPort(port);
  oCheck(DoTheGraphics(graph));
}

GraphPictSettings pictureSettings() {
  if (!ThePrefs) return {};
  return {ThePrefs->postscriptPict != 0, ThePrefs->MSWPICTPS != 0, ThePrefs->bitmapPict != 0};
}
}  // namespace

Obj** GraphToExport() {
  Obj** graph = GetNearestGraph();
  if (!graph) oError(kErrNoGraphToExport);
  return graph;
}

bool ChooseExportFile(int32_t proposed, int32_t prompt, oFilename* file) {
  oGetDesktopFilename(file);
  file->set_name(oGetString(proposed));
  return oSaveFileDialog(oGetString(prompt), file);
}

int16_t DoTheGraphics(Obj** graph) {
  ExportDrawing flags;
  return oPROTECT(DrawGraphImage(graph));
}

mUFO* GraphPict(Obj** graph) {
  oASSERT(GetObjNotebook(graph));
  readyToDraw(graph);
  const GraphPictDrawer drawer = {
      [graph](oCoord units) { return limitsAt(graph, units); },
      [graph](oGraphPort* port) { drawOn(graph, port); },
      [graph](bool upsideDown, std::string* text) { return postScriptOf(graph, upsideDown, text); }};
  return mGraphPict(pictureSettings(), drawer);
}

void MakeEPSFile(Obj** graph, const oFilename& file, EPSForm form) {
  const bool textKind = mOptionModifier;
  const bool illustrator = form == EPSForm::illustrator;
  EPSRESOLUTION = illustrator ? kIllustratorEPSUnits : kPlainEPSUnits;
  const EPSFileScope unclipped(illustrator ? 1 : 0);
  PortsKept kept;
  readyToDraw(graph);
  const oZone frame = limitsAt(graph, EPSRESOLUTION);
  opsResetDocFonts();
  opsIncludeDocFont(dTinyFont);
  oOFileStream* stream = oNewOFileStream(&file, false);
  int16_t drawing = 0;
  const int16_t code = oPROTECT({
    std::unique_ptr<oPostScriptPort> port(newGraphPort(stream, frame, EPSRESOLUTION, true));
    if (illustrator) port->PSOutputType = kIllustratorImages;
    SetDrawPort(port.get());
    drawing = DoTheGraphics(graph);
    port->clipToZone(&frame);
    oEndPostScriptPort(port.release());
  });
  if (code || drawing) {
    stream->abandon();
    oError(code ? code : drawing);
  }
  stream->close();
  oSetFileType(file, textKind ? 't' : 'p', 't');
}

void GenerateEPSPICT(char kind) {
  const bool illustrator = mOptionModifier || kind == 'A';
  Obj** graph = GraphToExport();
  const bool eps = kind == 'E' || kind == 'A';
  oFilename file;
  if (!ChooseExportFile(eps ? kEPSFileName : kPictFileName, eps ? kEPSSavePrompt : kPictSavePrompt, &file)) return;
  if (eps) return MakeEPSFile(graph, file, illustrator ? EPSForm::illustrator : EPSForm::plain);
  mUFO* picture = GraphPict(graph);
  const int16_t code = oPROTECT(oMakeUFOFile(file, picture));
  if (code) oDisposeUFO(picture);
  oCheck(code);
}
