#include "output/vrml.h"

#include <algorithm>
#include <vector>

#include "base/breath.h"
#include "base/error.h"
#include "base/ostream.h"
#include "expr/obj.h"
#include "expr/theory.h"
#include "graphs/projection.h"
#include "graphs/surfaces.h"
#include "output/commands.h"
#include "output/graphexport.h"

namespace {
// General texts: the proposed name and the save chooser's button.
constexpr int32_t kVRMLFileName = 611, kVRMLSavePrompt = 613;
// Plot coordinates run from -1 to 1 across the plotting box: 80 units of
// the scene.
constexpr float kSceneScale = 40;
constexpr double kColorScale = 0.0039216;
// The lights of a graph that holds no surface plot.
constexpr int32_t kDefaultLighting = 3;

using Lights = std::vector<const char*>;
const Lights kFourWhite = {
    "DirectionalLight { on TRUE intensity 0.7 color 1 1 1 direction 1 1 1 }",
    "DirectionalLight { on TRUE intensity 0.7 color 1 1 1 direction -1 -1 1 }",
    "DirectionalLight { on TRUE intensity 0.7 color 1 1 1 direction 1 -1 -1 }",
    "DirectionalLight { on TRUE intensity 0.7 color 1 1 1 direction -1 1 -1 }",
};
// The lights by lighting choice (a surface's transpopup); none for 0 and
// above 6.
const Lights kLightsByChoice[] = {
    {},
    kFourWhite,
    kFourWhite,
    kFourWhite,
    {
        "DirectionalLight { on TRUE intensity 1 color 1 1 1 direction 1 1 1 }",
        "DirectionalLight { on TRUE intensity 1 color 1 1 1 direction -1 -1 -1 }",
    },
    {
        "DirectionalLight { on TRUE intensity 0.5 color 1 0.4 0.4 direction 1 0 0 }",
        "DirectionalLight { on TRUE intensity 0.5 color 1 0.4 0.4 direction -1 0 0 }",
        "DirectionalLight { on TRUE intensity 0.5 color 0.4 1 0.4 direction 0 1 0 }",
        "DirectionalLight { on TRUE intensity 0.5 color 0.4 1 0.4 direction 0 -1 0 }",
        "DirectionalLight { on TRUE intensity 0.5 color 0.4 0.4 1 direction 0 0 1 }",
        "DirectionalLight { on TRUE intensity 0.5 color 0.4 0.4 1 direction 0 0 -1 }",
    },
    {
        "DirectionalLight { on TRUE intensity 0.8 color 0.1 1 0.1 direction 1 0 0 }",
        "DirectionalLight { on TRUE intensity 0.8 color 0.1 1 0.1 direction -1 0 0 }",
        "DirectionalLight { on TRUE intensity 0.8 color 1 0.1 0.1 direction 0 1 0 }",
        "DirectionalLight { on TRUE intensity 0.8 color 1 0.1 0.1 direction 0 -1 0 }",
        "DirectionalLight { on TRUE intensity 0.8 color 0.1 0.1 1 direction 0 0 1 }",
        "DirectionalLight { on TRUE intensity 0.8 color 0.1 0.1 1 direction 0 0 -1 }",
    },
};

bool isSurface(Obj** prop) { return (*prop)->type == 'D'; }

// The lighting choice of the first surface plot of the node's props, a
// theory among them searched in place; false when there is none.
bool findLighting(Obj** node, int32_t* choice) {
  for (int32_t i = FirstProp(node); i < (*node)->count; ++i) {
    Obj** prop = Slot(node, i);
    bool found = false;
    if (isSurface(prop)) {
      *choice = SurfacePlotOf(prop)->transpopup.value;
      found = true;
    } else if (IsTheory(prop)) {
      found = findLighting(prop, choice);
    }
    oTakeABreath();
    if (found) return true;
  }
  return false;
}

void addLighting(oOStream* out, Obj** graph) {
  int32_t choice = kDefaultLighting;
  findLighting(graph, &choice);
  if (choice < 0 || choice >= static_cast<int32_t>(std::size(kLightsByChoice))) return;
  for (const char* line : kLightsByChoice[choice]) out->putLine(line);
}

bool hasPosition(const Point3D& p) { return p.x != kNoSFixed && p.y != kNoSFixed && p.z != kNoSFixed; }

float sceneCoordinate(SFixed v) { return static_cast<float>(SFixedToReal(v)) * kSceneScale; }

// One surface's sheet, read afresh at each point: a breath may move it.
class Sheet {
 public:
  explicit Sheet(sch** cache) : cache(cache), rows((*cache)->nrows), cols((*cache)->ncols) {
    for (int32_t k = 0; k < rows * cols && firstPlaced < 0; ++k)
      if (hasPosition(point(k))) firstPlaced = k;
  }
  const Point3D& point(int32_t k) const { return (*cache)->points[k]; }
  int32_t index(int32_t i, int32_t j) const { return i * cols + j; }
  bool placed(int32_t k) const { return hasPosition(point(k)); }

  // The point's position, or the first placed point's when it has none
  // (the origin when no point has one).
  Point3D position(int32_t k) const {
    if (placed(k)) return point(k);
    if (firstPlaced >= 0) return point(firstPlaced);
    Point3D origin = {};
    return origin;
  }
  // A triangle that touches a point without a position: one of its placed
  // corners three times.
  void putTriangle(oOStream* out, int32_t a, int32_t b, int32_t c) const {
    if (!placed(a) || !placed(b) || !placed(c)) {
      a = placed(a) ? a : placed(b) ? b : placed(c) ? c : std::max<int32_t>(firstPlaced, 0);
      b = c = a;
    }
    out->putFLine("%ld, %ld, %ld, -1,", static_cast<long>(a), static_cast<long>(b), static_cast<long>(c));
  }

  sch** cache;
  const int32_t rows, cols;
  int32_t firstPlaced = -1;
};

void addPoints(oOStream* out, const Sheet& sheet) {
  for (int32_t k = 0; k < sheet.rows * sheet.cols; ++k) {
    const Point3D p = sheet.position(k);
    out->putFLine("%g %g %g,", sceneCoordinate(p.x), sceneCoordinate(p.y), sceneCoordinate(p.z));
    oTakeABreath();
  }
}

void addColors(oOStream* out, const Sheet& sheet) {
  for (int32_t i = 0; i < sheet.rows - 1; ++i) {
    for (int32_t j = 0; j < sheet.cols - 1; ++j) {
      const PointFlags& c = sheet.point(sheet.index(i, j)).data.pdata;
      out->putFLine("%1.2f %1.2f %1.2f,", c.red * kColorScale, c.green * kColorScale, c.blue * kColorScale);
    }
    oTakeABreath();
  }
}

// The upper triangle of every cell, then the lower one, cell by cell.
void addTriangles(oOStream* out, const Sheet& sheet, bool upper) {
  for (int32_t i = 0; i < sheet.rows - 1; ++i) {
    for (int32_t j = 0; j < sheet.cols - 1; ++j) {
      const int32_t corner = sheet.index(i, j), across = sheet.index(i + 1, j + 1);
      if (upper) sheet.putTriangle(out, corner, sheet.index(i, j + 1), across);
      else sheet.putTriangle(out, corner, across, sheet.index(i + 1, j));
    }
    oTakeABreath();
  }
}

void addSurfacePlot(oOStream* out, Obj** plot) {
  const Sheet sheet(SurfacePlotOf(plot)->cache);
  out->putLine("Separator {");
  out->putLine("Coordinate3 { point [");
  addPoints(out, sheet);
  out->putString("] }\n\n");
  out->putLine("Material { diffuseColor [");
  addColors(out, sheet);
  out->putString("] }\n\n");
  out->putLine("IndexedFaceSet {");
  out->putLine("coordIndex [");
  addTriangles(out, sheet, true);
  out->putLine("");
  addTriangles(out, sheet, false);
  out->putLine("]");
  out->putLine("}");
  out->putLine("}");
}

void addTheory(oOStream* out, Obj** node) {
  for (int32_t i = FirstProp(node); i < (*node)->count; ++i) {
    Obj** prop = Slot(node, i);
    if (isSurface(prop)) addSurfacePlot(out, prop);
    else if (IsTheory(prop)) addTheory(out, prop);
    oTakeABreath();
  }
}

void writeScene(oOStream* out, Obj** graph) {
  out->putString("#VRML V1.0 ascii\n\nSeparator {\n\n");
  out->putLine("PerspectiveCamera { position 0 -80 40 orientation 1 0 0 1 focalDistance 100 heightAngle 1 }");
  out->putString("MaterialBinding { value PER_FACE }\n\n");
  addLighting(out, graph);
  addTheory(out, graph);
  out->putString("\n\n}\n\n");
}
}  // namespace

void MakeVRMLFile(Obj** graph, const oFilename& file) {
  oOFileStream* stream = oNewOFileStream(&file, false);
  const int16_t code = oPROTECT(writeScene(stream, graph));
  if (code) {
    stream->abandon();
    oError(code);
  }
  stream->close();
}

// A VRML scene holds surfaces: a graph without one is refused before a
// file is asked for.
void DoGenerateVRML() {
  Obj** graph = GraphToExport();
  int32_t lighting = 0;
  if (!findLighting(graph, &lighting)) oError(kErrNoSurfaceToExport);
  oFilename file;
  if (ChooseExportFile(kVRMLFileName, kVRMLSavePrompt, &file)) MakeVRMLFile(graph, file);
}
