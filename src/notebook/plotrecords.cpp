#include "notebook/plotrecords.h"

#include <cmath>
#include <cstring>

#include "base/error.h"
#include "base/color.h"
#include "base/istream.h"
#include "base/ostream.h"
#include "expr/construct.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/popup.h"
#include "expr/theory.h"
#include "graphs/animation.h"
#include "graphs/axes.h"
#include "graphs/curves.h"
#include "graphs/graphrecords.h"
#include "graphs/grids.h"
#include "graphs/tags.h"
#include "layout/ports.h"
#include "notebook/docversion.h"
#include "notebook/fields.h"
#include "notebook/filewriter.h"
#include "notebook/notebook.h"
#include "notebook/proprecords.h"
#include "notebook/recordreaders.h"
#include "notebook/textreader.h"
#include "notebook/textwriter.h"

namespace {
constexpr int32_t kRealField = 100;
constexpr int32_t kMaxCachePoints = 32000;
constexpr int32_t kDefaultGreyColour = 0xF804080;

// Graph flags.
constexpr int kShowDetails = 1, kAnimated = 2, kUpToZero = 4, kAnimating = 8;

// Margins added to the frame of a 2D graph of an older document, by view
// (top, left, bottom, right); a 3D graph's grow by 20 on every side.
constexpr int32_t kOldMargins[7][4] = {{0, 0, 0, 0},     {3, 13, 14, 7},   {7, 27, 14, 13}, {10, 40, 17, 20},
                                       {24, 54, 37, 40}, {36, 66, 40, 60}, {50, 80, 69, 80}};
constexpr int32_t kOld3DMargin = 20;

void put(const char* text) { putstream->putString(text); }

int32_t packColor(const oColor& c) { return c.red << 16 | c.green << 8 | c.blue; }

void unpackColor(int32_t value, oColor* color, popm* popup) {
  oUnpackColor(color, static_cast<uint32_t>(value) & 0xFFFFFF, occBGR);
  SetColorPopup(color, popup);
}

// Header expressions, plots, "~t", the info record.
void txGraphBody(Obj** graph) {
  const int32_t first = FirstSubObj(graph), firstProp = FirstProp(graph);
  for (int32_t i = first; i < firstProp; ++i) {
    if (i > first) put(":");
    put("(");
    PutObj(Slot(graph, i), false);
    put(")");
  }
  for (int32_t i = firstProp; i < (*graph)->count; ++i) PutObj(Slot(graph, i), false);
  put("~t");
  txPropInfo(graph);
}

int graphFlags(Obj** graph) {
  const GraphCommon* g = GraphRecord(graph);
  return (g->showdetails ? kShowDetails : 0) | (g->animated ? kAnimated : 0) |
         (g->uptopopup.value == 0 ? kUpToZero : 0) | (graph == gAnimatingGraph ? kAnimating : 0);
}

void putFrame(Obj** graph, char letter) {
  const oZone& f = GraphRecord(graph)->vbounds;
  putstream->putF("~%c%d %d %d %d", letter, static_cast<int>(f.top), static_cast<int>(f.left), static_cast<int>(f.bottom),
                  static_cast<int>(f.right));
}

void txGraph(Obj** graph) {
  const GraphCommon* g = GraphRecord(graph);
  putFrame(graph, 'G');
  putstream->putF("\n%d %d %d %d %d\n", graphFlags(graph), static_cast<int16_t>(g->aspectpopup.value), g->resolution,
                  static_cast<int16_t>(g->viewpopup.value), static_cast<int16_t>(g->speedpopup.value));
  txGraphBody(graph);
}

void txG3D(Obj** graph) {
  const G3D* g = G3DOf(graph);
  putFrame(graph, 'Z');
  putstream->putF(" %d\n", graphFlags(graph));
  for (const auto& row : g->matrix) putstream->putF("%1.5f %1.5f %1.5f\n", row[0], row[1], row[2]);
  putstream->putF("%d %d %d %d %d ", static_cast<int16_t>(g->aspectpopup.value), static_cast<int16_t>(g->persppopup.value),
                  static_cast<int16_t>(g->viewpopup.value), g->resolution, static_cast<int16_t>(g->speedpopup.value));
  put("0 0 ? ?\n");
  txGraphBody(graph);
}

// "~gc": the points of a curve cache; one of more points than a document
// can hold is left out, to be computed again.
void txCurveCache(cch** cache) {
  if (!cache || !SavingGraphCaches || (*cache)->count > kMaxCachePoints) return;
  putstream->putF("~gc%d %d ? ", (*cache)->linear, static_cast<int>((*cache)->count));
  for (int32_t i = 0; i < (*cache)->count; ++i) {
    const CurvePoint& p = (*cache)->point[i];
    const bool drawn = p.point.data.pdata.locOK && !p.point.data.pdata.outofbounds;
    putstream->putF("%ld %hd %hd %hd\n", static_cast<long>(p.value), drawn ? p.point.x : kNoSFixed, p.point.y,
                    p.point.z);
  }
}

void txPlotBody(Obj** plot) {
  for (int32_t i = 1; i < (*plot)->count; ++i) {
    if (i > 1) put(":");
    put("(");
    PutObj(Slot(plot, i), false);
    put(")");
  }
  txPropInfo(plot);
}

void txCurvePlot(Obj** plot) {
  const CurvePlot* c = CurvePlotOf(plot);
  putstream->putF("~L%d %d ? ", static_cast<int16_t>(c->stylepopup.value), packColor(c->color));
  txPlotBody(plot);
  txCurveCache(c->cache);
}

void txAxis(Obj** plot) {
  const AxisPlot* a = AxisPlotOf(plot);
  putstream->putF("~X%d %d ", static_cast<int16_t>(a->sidepopup.value), packColor(a->color));
  txPlotBody(plot);
  txCurveCache(a->cache);
}

void txGrid(Obj** plot) {
  put("~R");
  putstream->putF("%d ? ", packColor(GridPlotOf(plot)->color));
  txPlotBody(plot);
  gch** lines = GridPlotOf(plot)->cache;
  for (int32_t i = 0; lines && i < (*lines)->count; ++i) txCurveCache((*lines)->line[i]);
}

void txTag(Obj** plot) {
  const TagPlot* t = TagPlotOf(plot);
  putstream->putF("~Y%d %d ? ? %d ", static_cast<int16_t>(t->alignpopup.value), static_cast<int16_t>(t->stempopup.value),
                  packColor(t->color));
  txPlotBody(plot);
  txCurveCache(t->cache);
}

int32_t clampedResolution(int16_t read) { return read > 10 ? 10 : read; }

double realField() {
  char field[kRealField];
  LayoutFields(field, 1, kRealField);
  return StringToReal(field);
}

oZone readFrame() {
  oZone f = {};
  f.top = GetShort(-32768, 32767);
  f.left = GetShort(-32768, 32767);
  f.bottom = GetShort(-32768, 32767);
  f.right = GetShort(-32768, 32767);
  return f;
}

void widen(oZone* f, int32_t top, int32_t left, int32_t bottom, int32_t right) {
  f->top -= top;
  f->left -= left;
  f->bottom += bottom;
  f->right += right;
}

void setFlags(Obj** graph, int16_t flags) {
  GraphCommon* g = GraphRecord(graph);
  g->showdetails = (flags & kShowDetails) != 0;
  g->animated = (flags & kAnimated) != 0;
  oInitPopupValue(&g->uptopopup, 199, flags & kUpToZero ? 0 : 1);
  if ((flags & kAnimating) && ActiveNotebook) ActiveNotebook->newAnimatingGraph = graph;
}

int16_t speedField() {
  const int16_t speed = GetShort(-1, 120);
  return speed < 0 ? 10 : speed;
}

// A view outside the rows a graph knows takes the default row.
int16_t viewField(int32_t lo, int32_t hi) {
  const int16_t view = GetShort(lo, hi);
  return view >= 1 && view <= 7 ? view : 4;
}

// The graph's first header slot takes what is typed next.
void openGraph(Obj** graph, const Sel* sel) { OpenContainer(graph, sel, Slot(graph, FirstSubObj(graph))); }

// A plot placed with the resolution of the graph it goes into.
int32_t resolutionAt(const Sel* sel) { return GetGraphResolution(sel->obj); }

int32_t greyOr(int32_t colour) { return colour == -1 ? kDefaultGreyColour : colour; }

// The values of a read cache made never to decrease, as far as averaging
// two neighbours mends them; one of fewer than two points, or still out of
// order, is computed again.
void repairCache(cch** cache) {
  CurvePoint* p = (*cache)->point;
  const int32_t n = (*cache)->count;
  for (int32_t i = 2; i <= n - 2; ++i) {
    if (p[i - 1].value <= p[i].value) continue;
    if (p[i - 2].value > p[i].value) {
      p[i].value = static_cast<uint16_t>((uint32_t{p[i - 1].value} + p[i + 1].value) / 2);
      p[i].point.data.pdata.locOK = 0;
    } else {
      p[i - 1].value = static_cast<uint16_t>((uint32_t{p[i - 2].value} + p[i].value) / 2);
      p[i - 1].point.data.pdata.locOK = 0;
    }
  }
  if (n > 0) p[0].point.data.pdata.locOK = 0;
  bool ordered = n >= 2;
  for (int32_t i = 1; ordered && i < n; ++i) ordered = p[i - 1].value <= p[i].value;
  if (!ordered) InvalLCache(cache);
}

cch** readCurveCache() {
  const int16_t linear = GetShort(-1, 1);
  const int16_t count = GetShort(0, kMaxCachePoints);
  cch** cache = NewCurveCache(count);
  try {
    GetShort(0, 100);
    (*cache)->linear = static_cast<int8_t>(linear);
    for (int32_t i = 0; i < count; ++i) {
      CurvePoint& p = (*cache)->point[i];
      p.value = static_cast<uint16_t>(GetLong(-32768, 65536));
      std::memset(&p.point.data, 0, sizeof p.point.data);
      p.point.x = GetShort(-32768, 32767);
      p.point.y = GetShort(-32768, 32767);
      p.point.z = GetShort(-32768, 32767);
      p.point.data.pdata.locOK = p.point.x != kNoSFixed && !Version110;
    }
    repairCache(cache);
  } catch (...) {
    DisposeCurveCache(cache);
    throw;
  }
  return cache;
}

// The slot that takes a read curve cache: a grid's first free line, any
// other plot's one cache (the old one disposed).
void storeCurveCache(Obj** plot, cch** cache) {
  if ((*plot)->type == 'R') {
    gch** lines = GridPlotOf(plot)->cache;
    int32_t i = 0;
    while (i < (*lines)->count && (*lines)->line[i]) ++i;
    try {
      AllocGridCache(lines, i);
    } catch (...) {
      DisposeCurveCache(cache);
      throw;
    }
    (*GridPlotOf(plot)->cache)->line[i] = cache;
    return;
  }
  cch*** slot = reinterpret_cast<cch***>(&(*plot)->data);
  if (*slot) DisposeCurveCache(*slot);
  *slot = cache;
}
}  // namespace

void InstallGraphRecordWriters() {
  SetMsgHandler<TextHandler>(TextMsg, "G", txGraph);
  SetMsgHandler<TextHandler>(TextMsg, "Z", txG3D);
  SetMsgHandler<TextHandler>(TextMsg, "L", txCurvePlot);
  SetMsgHandler<TextHandler>(TextMsg, "X", txAxis);
  SetMsgHandler<TextHandler>(TextMsg, "R", txGrid);
  SetMsgHandler<TextHandler>(TextMsg, "Y", txTag);
}

void rdGraph(Sel* sel) {
  Obj** graph = NewGraph(NewUnk(), NewUnk());
  MakeAfter(graph, [&] {
    GraphCommon* g = GraphRecord(graph);
    g->vbounds = readFrame();
    setFlags(graph, GetShort(0, 15));
    oInitPopupValue(&g->aspectpopup, 186, GetShort(1, 2));
    g->resolution = static_cast<uint8_t>(clampedResolution(GetShort(0, 12)));
    const int16_t view = viewField(0, 7);
    oInitPopupValue(&g->viewpopup, 185, view);
    oInitPopupValue(&g->speedpopup, 198, speedField());
    if (Version150) {
      const int32_t* m = kOldMargins[view - 1];
      widen(&g->vbounds, m[0], m[1], m[2], m[3]);
    }
    return graph;
  });
  openGraph(graph, sel);
}

void rdG3D(Sel* sel) {
  Obj** graph = NewG3D(NewUnk(), NewUnk(), NewUnk());
  MakeAfter(graph, [&] {
    G3D* g = G3DOf(graph);
    g->vbounds = readFrame();
    setFlags(graph, GetShort(0, 15));
    for (auto& row : g->matrix) {
      for (float& entry : row) entry = static_cast<float>(realField());
    }
    oInitPopupValue(&g->aspectpopup, 186, GetShort(1, 2));
    oInitPopupValue(&g->persppopup, 184, viewField(1, 10));
    oInitPopupValue(&g->viewpopup, 185, viewField(1, 10));
    g->resolution = static_cast<uint8_t>(clampedResolution(GetShort(0, 12)));
    oInitPopupValue(&g->speedpopup, 198, speedField());
    GetShort(-9999, 9999);
    GetShort(-9999, 9999);
    GetShort(-99, 99);
    GetShort(-99, 99);
    if (Version150) widen(&g->vbounds, kOld3DMargin, kOld3DMargin, kOld3DMargin, kOld3DMargin);
    return graph;
  });
  openGraph(graph, sel);
}

void rdCurvePlot(Sel* sel) {
  Obj** plot = NewCurvePlot(NewUnk(), NewUnk(), resolutionAt(sel));
  PlaceProp(plot, sel);
  CurvePlot* c = CurvePlotOf(plot);
  oInitPopupValue(&c->stylepopup, 200, GetShort(1, 9));
  const int32_t colour = GetLong(0, 0x10ffffff);
  unpackColor(colour == 0 ? 0x1000000 : colour, &CurvePlotOf(plot)->color, &CurvePlotOf(plot)->colorpopup);
  GetLong(-999999999, 999999999);
  Select(Slot(plot, 1), kSelWhole);
}

void rdAxis(Sel* sel) {
  Obj** plot = NewAxis(NewUnk(), NewUnk(), NewUnk(), resolutionAt(sel));
  PlaceProp(plot, sel);
  oInitPopupValue(&AxisPlotOf(plot)->sidepopup, 193, GetShort(1, 2));
  unpackColor(greyOr(GetLong(-1, 0x10ffffff)), &AxisPlotOf(plot)->color, &AxisPlotOf(plot)->colorpopup);
  Select(Slot(plot, 1), kSelWhole);
}

void rdGrid(Sel* sel) {
  Obj** plot = NewGrid(NewUnk(), NewUnk(), NewUnk(), NewUnk());
  PlaceProp(plot, sel);
  unpackColor(greyOr(GetLong(-1, 0x10ffffff)), &GridPlotOf(plot)->color, &GridPlotOf(plot)->colorpopup);
  GetLong(-999999999, 999999999);
  Select(Slot(plot, 1), kSelWhole);
}

void rdTag(Sel* sel) {
  Obj** plot = NewTagPlot(NewUnk(), NewUnk(), resolutionAt(sel));
  PlaceProp(plot, sel);
  TagPlot* t = TagPlotOf(plot);
  oInitPopupValue(&t->alignpopup, 195, GetShort(11, 33));
  oInitPopupValue(&TagPlotOf(plot)->stempopup, 196, GetShort(0, 1));
  GetShort(-999, 999);
  GetShort(-999, 999);
  unpackColor(greyOr(GetLong(-1, 0x10ffffff)), &TagPlotOf(plot)->color, &TagPlotOf(plot)->colorpopup);
  Select(Slot(plot, 1), kSelWhole);
}

void rdGraphicCache(Sel* sel) {
  const int kind = getstream->getChar();
  Obj** plot = sel->obj ? GetObjProp(sel->obj) : nullptr;
  if (kind != 'c' || !plot || !(*plot)->type || !std::strchr("LXRY", (*plot)->type)) oError(kErrBadStreamData);
  storeCurveCache(plot, readCurveCache());
  Select(sel->obj, sel->whole);
}
