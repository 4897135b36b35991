/*
 * Turns graphs, plots and their computed points into "~" text records and builds them again from
 * such text. Writers are registered by type letter and put fields on the shared putstream: a graph
 * puts header expressions, then plots; a plot puts its fields, expressions, info and lastly its
 * cached points. Readers take the same fields in the same order, create the object with empty
 * slots and make its first expression slot the place where the text that follows goes. Cached
 * points are records of their own, attached to the plot around the selection, so they must follow
 * that plot. A "?" holds the place of an unused field.
 */
#include "notebook/plotrecords.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/error.h"
#include "base/color.h"
#include "base/reals.h"
#include "base/istream.h"
#include "base/ostream.h"
#include "base/port.h"
#include "expr/construct.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/popup.h"
#include "expr/theory.h"
#include "graphs/animation.h"
#include "graphs/axes.h"
#include "graphs/contours.h"
#include "graphs/curves.h"
#include "graphs/fields.h"
#include "graphs/graphrecords.h"
#include "graphs/grids.h"
#include "graphs/rotation.h"
#include "graphs/scatterplots.h"
#include "graphs/surfaces.h"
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
// The count of a read cache lands in an int16_t, so this limit must stay at or below 32767.
constexpr int32_t kMaxCachePoints = 32000;
// Used where a colour reads as -1; unpackColor masks off the leading F, which leaves 0x804080.
constexpr int32_t kDefaultGreyColour = 0xF804080;
constexpr int32_t kContourFields = 4;
// Bounds the text gathered for the four contour fields, so that a document without the colons is
// not read to its end.
constexpr int32_t kLookAheadLimit = 256;

// Graph flags.
constexpr int kShowDetails = 1, kAnimated = 2, kUpToZero = 4, kAnimating = 8;

// Margins added to the frame of a 2D graph of an older document, by view
// (top, left, bottom, right); a 3D graph's grow by 20 on every side.
constexpr int32_t kOldMargins[7][4] = {{0, 0, 0, 0},     {3, 13, 14, 7},   {7, 27, 14, 13}, {10, 40, 17, 20},
                                       {24, 54, 37, 40}, {36, 66, 40, 60}, {50, 80, 69, 80}};
constexpr int32_t kOld3DMargin = 20;

void put(const char* text) { putstream->putString(text); }

// Red takes bits 16 to 23, green 8 to 15 and blue 0 to 7: red 255, green 128, blue 0 gives
// 0xFF8000, written as 16744448.
int32_t packColor(const oColor& c) { return c.red << 16 | c.green << 8 | c.blue; }

// Bits above the lowest 24 are dropped. The popup is set from the same colour, so that the menu
// and the drawing agree.
void unpackColor(int32_t value, oColor* color, popm* popup) {
  oUnpackColor(color, static_cast<uint32_t>(value) & 0xFFFFFF, occBGR);
  SetColorPopup(color, popup);
}

// Header expressions, plots, "~t", the info record.
void txGraphBody(Obj** graph) {
  // Slots from FirstSubObj up to FirstProp are header expressions, the later ones plots. Two
  // headers come out as "(x):(y)"; the plots need no separator, as the plot records written here
  // start with "~".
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

// The up-to-zero bit is set when its popup holds 0, the reverse of the other flags. A graph
// showing details that is moving now, with that popup at 1, gives 1 + 8 = 9.
int graphFlags(Obj** graph) {
  const GraphCommon* g = GraphRecord(graph);
  return (g->showdetails ? kShowDetails : 0) | (g->animated ? kAnimated : 0) |
         (g->uptopopup.value == 0 ? kUpToZero : 0) | (graph == gAnimatingGraph ? kAnimating : 0);
}

// The order top, left, bottom, right is the one readFrame expects; the letter tells a 2D from a 3D
// record.
void putFrame(Obj** graph, char letter) {
  const oZone& f = GraphRecord(graph)->vbounds;
  putstream->putF("~%c%d %d %d %d", letter, static_cast<int>(f.top), static_cast<int>(f.left), static_cast<int>(f.bottom),
                  static_cast<int>(f.right));
}

void txGraph(Obj** graph) {
  const GraphCommon* g = GraphRecord(graph);
  putFrame(graph, 'G');
  // The resolution stands before the view here but after it in a 3D record, so the two readers
  // cannot share this part.
  putstream->putF("\n%d %d %d %d %d\n", graphFlags(graph), static_cast<int16_t>(g->aspectpopup.value), g->resolution,
                  static_cast<int16_t>(g->viewpopup.value), static_cast<int16_t>(g->speedpopup.value));
  txGraphBody(graph);
}

// The spin of the rotating graph in 64 units per 16 points of the screen;
// "0 0" for every other graph.
void putVelocity(Obj** graph) {
  // With oScreenSixteenPoints at 16, a velocity of 3 is written as 3 * 64 / 16 = 12 and read back
  // as 12 * 16 / 64 = 3, which keeps the speed independent of the screen's scale.
  const oPoint v = graph == gRotatingGraph ? gRotatingVelocity : oPoint{};
  putstream->putF("%hd %hd ? ?\n", static_cast<short>(v.x * 64 / oScreenSixteenPoints),
                  static_cast<short>(v.y * 64 / oScreenSixteenPoints));
}

// A velocity read makes the graph spin from the notebook's first paint.
void readVelocity(Obj** graph) {
  const int32_t x = GetShort(-9999, 9999), y = GetShort(-9999, 9999);
  GetShort(-99, 99);
  GetShort(-99, 99);
  // Two zeros are what putVelocity writes for a graph at rest, so they leave the global velocity
  // and the notebook's pending graph untouched. One nonzero component is enough for a spin: 0 and
  // 12 is accepted.
  if ((x == -9999 && y == -9999) || (x == 0 && y == 0) || !ActiveNotebook) return;
  gRotatingVelocity = {x * oScreenSixteenPoints / 64, y * oScreenSixteenPoints / 64};
  ActiveNotebook->newRotatingGraph = graph;
}

void txG3D(Obj** graph) {
  const G3D* g = G3DOf(graph);
  putFrame(graph, 'Z');
  putstream->putF(" %d\n", graphFlags(graph));
  // The matrix goes out row by row with five decimals, so an entry of 0.7071068 comes back as
  // 0.70711.
  for (const auto& row : g->matrix) putstream->putF("%1.5f %1.5f %1.5f\n", row[0], row[1], row[2]);
  putstream->putF("%d %d %d %d %d ", static_cast<int16_t>(g->aspectpopup.value), static_cast<int16_t>(g->persppopup.value),
                  static_cast<int16_t>(g->viewpopup.value), g->resolution, static_cast<int16_t>(g->speedpopup.value));
  putVelocity(graph);
  txGraphBody(graph);
}

// "~gc": the points of a curve cache; one of more points than a document
// can hold is left out, to be computed again.
void txCurveCache(cch** cache) {
  // Leaving the record out is harmless to the format: the plot record before it is already
  // complete.
  if (!cache || !SavingGraphCaches || (*cache)->count > kMaxCachePoints) return;
  putstream->putF("~gc%d %d ? ", (*cache)->linear, static_cast<int>((*cache)->count));
  for (int32_t i = 0; i < (*cache)->count; ++i) {
    const CurvePoint& p = (*cache)->point[i];
    // A point that is not located or lies out of bounds gets kNoSFixed as its x. The reader turns
    // that mark into a cleared locOK, so the two cases are one after reading.
    const bool drawn = p.point.data.pdata.locOK && !p.point.data.pdata.outofbounds;
    putstream->putF("%ld %hd %hd %hd\n", static_cast<long>(p.value), drawn ? p.point.x : kNoSFixed, p.point.y,
                    p.point.z);
  }
}

void txPlotBody(Obj** plot) {
  // Expressions start at slot 1, the slot the plot readers select at their end, so the written
  // text returns to the place it came from.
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
  // The points come after the body because rdGraphicCache needs a plot that already exists to
  // attach them to.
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
  // The two "?" between stem and colour match the two numbers rdTag reads and drops; removing one
  // would shift the colour.
  putstream->putF("~Y%d %d ? ? %d ", static_cast<int16_t>(t->alignpopup.value), static_cast<int16_t>(t->stempopup.value),
                  packColor(t->color));
  txPlotBody(plot);
  txCurveCache(t->cache);
}

void txScatPlot(Obj** plot) {
  const ScatPlot* s = ScatPlotOf(plot);
  putstream->putF("~S%d ? %d ? ? ", static_cast<int16_t>(s->markpopup.value), packColor(s->color));
  txPlotBody(plot);
  txCurveCache(s->cache);
}

void txField(Obj** plot) {
  const FieldP* f = FieldPOf(plot);
  putstream->putF("~F%d %d %d %d ? ? %d ? ? ", static_cast<int16_t>(f->armspopup.value),
                  static_cast<int16_t>(f->headpopup.value), static_cast<int16_t>(f->densitypopup.value),
                  static_cast<int16_t>(f->sizepopup.value), packColor(f->color));
  txPlotBody(plot);
  txCurveCache(f->cache);
}

// The flags of a sheet point in bits 31 to 28 over its 24 colour bits, as
// a signed 32-bit number.
int32_t packSheetPoint(const Point3D& p) {
  const PointFlags& f = p.data.pdata;
  // A located, coloured point of pure red packs to 0xC0FF0000, which is written as -1057030144.
  const uint32_t word = uint32_t{f.locOK} << 31 | uint32_t{f.colorOK} << 30 | uint32_t{f.transparent} << 29 |
                        uint32_t{f.outofbounds} << 28 | uint32_t{f.red} << 16 | uint32_t{f.green} << 8 | f.blue;
  return static_cast<int32_t>(word);
}

void unpackSheetPoint(int32_t packed, Point3D* p) {
  const uint32_t word = static_cast<uint32_t>(packed);
  // Clears the bits that the packed word does not carry before the known flags are set.
  std::memset(&p->data, 0, sizeof p->data);
  PointFlags& f = p->data.pdata;
  f.locOK = word >> 31 & 1;
  f.colorOK = word >> 30 & 1;
  f.transparent = word >> 29 & 1;
  f.outofbounds = word >> 28 & 1;
  f.red = word >> 16 & 0xFF;
  f.green = word >> 8 & 0xFF;
  f.blue = word & 0xFF;
}

// "~gs": the points of a sheet cache.
void txSheetCache(sch** cache) {
  if (!cache || !SavingGraphCaches) return;
  const sch* c = *cache;
  putstream->putF("~gs%d %d %Lg %Lg ? ", static_cast<int>(c->nrows), static_cast<int>(c->ncols),
                  static_cast<long double>(c->startval), static_cast<long double>(c->incval));
  // The points go out in storage order without row marks; the reader relies on rows times columns
  // from the header to know where they end.
  for (int32_t i = 0; i < c->nrows * c->ncols; ++i) {
    const Point3D& p = (*cache)->points[i];
    putstream->putF("%ld %hd %hd %hd\n", static_cast<long>(packSheetPoint(p)), p.x, p.y, p.z);
  }
}

// The fields that follow the mode: the colours, the map or the colour
// space; none for complex colouring.
void txSurfaceColoring(const SurfacePlot* s) {
  // Each mode writes exactly three fields, because rdSurface reads three numbers before it acts on
  // the mode.
  switch (s->interppopup.value) {
    case 1: return putstream->putF("%d ? ? ", packColor(s->lowcolor));
    case 2: return putstream->putF("%d %d ? ", packColor(s->lowcolor), packColor(s->highcolor));
    case 3:
    case 6: return putstream->putF("%d ? ? ", static_cast<int16_t>(s->lowpopup.value));
    case 5: return put("? ? ? ");
    default:
      // An unknown mode is signalled by a beep, but its three placeholders keep the rest of the
      // record readable.
      oBeep();
      return put("? ? ? ");
  }
}

void txSurfacePlot(Obj** plot) {
  const SurfacePlot* s = SurfacePlotOf(plot);
  putstream->putF("~D%d %d %d ", static_cast<int16_t>(s->meshpopup.value), static_cast<int16_t>(s->transpopup.value),
                  static_cast<int16_t>(s->interppopup.value));
  txSurfaceColoring(s);
  txPlotBody(plot);
  txSheetCache(SurfacePlotOf(plot)->cache);
}

void txContourPlot(Obj** plot) {
  const ContourPlot* c = ContourPlotOf(plot);
  // The spacing is stored one lower than its popup value: 1 is written as 0, and rdContour adds
  // the 1 again. The digit that starts the colon fields is how readContourFields recognises them.
  putstream->putF("~O%d ? ? %d:%d:%d:%d:", static_cast<int16_t>(c->spacepopup.value - 1),
                  static_cast<int16_t>(c->respopup.value), static_cast<int16_t>(c->stylepopup.value),
                  packColor(c->color), static_cast<int16_t>(c->labelspopup.value));
  txPlotBody(plot);
  txSheetCache(ContourPlotOf(plot)->cache);
}

// The graph readers accept up to 12 but keep at most 10, so 12 becomes 10 rather than an error.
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
  // The reverse of graphFlags: with flags 5 the details are shown and the popup gets 0; with flags
  // 1 it gets 1.
  oInitPopupValue(&g->uptopopup, 199, flags & kUpToZero ? 0 : 1);
  // The graph is just noted here, since its plots are not read yet; the first paint starts it. A
  // later graph with this flag replaces the one noted.
  if ((flags & kAnimating) && ActiveNotebook) ActiveNotebook->newAnimatingGraph = graph;
}

int16_t speedField() {
  const int16_t speed = GetShort(-1, 120);
  // A negative speed takes the default of 10, while 0 is kept as a real value.
  return speed < 0 ? 10 : speed;
}

// A view outside the rows a graph knows takes the default row.
int16_t viewField(int32_t lo, int32_t hi) {
  const int16_t view = GetShort(lo, hi);
  // Both 0 and 8 become 4. The result is thus within 1 to 7, which rdGraph relies on when it
  // indexes the seven rows of kOldMargins.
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
  // Each step may look two points back and one ahead, hence the bounds 2 and n - 2. Pairs at
  // either end that this passes over are still caught by the final order test.
  for (int32_t i = 2; i <= n - 2; ++i) {
    if (p[i - 1].value <= p[i].value) continue;
    // The point before the last two tells which one is wrong. In 10, 30, 5, 40, 50 the 5 lies
    // below the 10 as well and becomes (30 + 40) / 2 = 35; in 10, 50, 20, 30, 40 the 50 sticks out
    // and becomes (10 + 20) / 2 = 15. The mended point loses its location, as its coordinates
    // belonged to the old value.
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
  // Equal neighbours count as ordered.
  for (int32_t i = 1; ordered && i < n; ++i) ordered = p[i - 1].value <= p[i].value;
  if (!ordered) InvalLCache(cache);
}

cch** readCurveCache() {
  const int16_t linear = GetShort(-1, 1);
  const int16_t count = GetShort(0, kMaxCachePoints);
  // Until it is returned the cache belongs to this function, so a failure while reading the points
  // has to dispose it.
  cch** cache = NewCurveCache(count);
  try {
    GetShort(0, 100);
    (*cache)->linear = static_cast<int8_t>(linear);
    for (int32_t i = 0; i < count; ++i) {
      CurvePoint& p = (*cache)->point[i];
      // Values are unsigned 16-bit numbers, but negative text is accepted and wraps: -1 becomes
      // 65535.
      p.value = static_cast<uint16_t>(GetLong(-32768, 65536));
      std::memset(&p.point.data, 0, sizeof p.point.data);
      p.point.x = GetShort(-32768, 32767);
      p.point.y = GetShort(-32768, 32767);
      p.point.z = GetShort(-32768, 32767);
      // Documents for which Version110 is set keep their values and coordinates, but none of their
      // points counts as located.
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
      // Called for index i before the store, because i may equal the present count when no line is
      // free.
      AllocGridCache(lines, i);
    } catch (...) {
      DisposeCurveCache(cache);
      throw;
    }
    (*GridPlotOf(plot)->cache)->line[i] = cache;
    return;
  }
  // Relies on the cache handle being the first field in the data of the curve, axis, tag, scatter
  // and field plots. A field put before it in one of these records would be overwritten here.
  cch*** slot = reinterpret_cast<cch***>(&(*plot)->data);
  if (*slot) DisposeCurveCache(*slot);
  *slot = cache;
}
// A popup value that no item of the menu has leaves the popup as the
// plot's constructor set it.
void popupValue(popm* popup, int32_t menu, int32_t value) {
  if (oLookupPopupValue(menu, value)) oInitPopupValue(popup, menu, value);
}

// The contour's four colon-ended fields, when the text ahead starts with a
// resolution from 1 to 10; an older document goes straight on with its
// expressions. The fields are numbers; one that is not, or colons that do
// not come within the look-ahead, is malformed.
bool readContourFields(int32_t fields[kContourFields]) {
  const int first = getstream->getChar();
  // The character is put back in both cases, since it is either the first digit of the resolution
  // or the "(" of an expression that is read later.
  getstream->unGetChar(first);
  if (first < '0' || first > '9') return false;
  std::string text;
  int colons = 0;
  while (colons < kContourFields) {
    const int c = getstream->getChar();
    if (c == -1 || static_cast<int32_t>(text.size()) >= kLookAheadLimit) oError(kErrBadStreamData);
    if (c == ':') ++colons;
    text.push_back(static_cast<char>(c));
  }
  const char* p = text.c_str();
  for (int i = 0; i < kContourFields; ++i) {
    // For "3:1:255:2:" the fields become 3, 1, 255 and 2. A number must end right at its colon, so
    // "3x:" and an empty field are refused.
    char* end = nullptr;
    const long v = std::strtol(p, &end, 10);
    if (end == p || *end != ':') oError(kErrBadStreamData);
    fields[i] = static_cast<int32_t>(v);
    p = end + 1;
  }
  // The first digit alone does not settle the range: 0 and 11 get this far and are refused here.
  if (fields[0] < 1 || fields[0] > 10) oError(kErrBadStreamData);
  return true;
}

// A sheet read for a surface or contour plot; one of a single row or
// column is no sheet a plot can use and the plot's own stays.
sch** readSheetCache() {
  const int16_t rows = GetShort(1, kSheetMaxSide);
  const int16_t cols = GetShort(1, kSheetMaxSide);
  sch** cache = NewSheetCache(rows, cols);
  try {
    (*cache)->startval = realField();
    (*cache)->incval = realField();
    // Takes the "?" that follows the increment; without this read the first point would be
    // misread.
    realField();
    for (int32_t i = 0; i < rows * cols; ++i) {
      Point3D& p = (*cache)->points[i];
      // The full signed range is needed, because a located point has bit 31 set and is therefore
      // written as a negative number.
      unpackSheetPoint(GetLong(INT32_MIN, INT32_MAX), &p);
      p.x = GetShort(-32768, 32767);
      p.y = GetShort(-32768, 32767);
      p.z = GetShort(-32768, 32767);
    }
  } catch (...) {
    DisposeSheetCache(cache);
    throw;
  }
  (*cache)->points[0].data.pdata.locOK = 0;
  (*cache)->points[0].data.pdata.colorOK = 0;
  return cache;
}

void storeSheetCache(Obj** plot, sch** cache) {
  if ((*cache)->nrows < 2 || (*cache)->ncols < 2) return DisposeSheetCache(cache);
  // As with curve caches, the sheet handle has to be the first field in the data of surface and
  // contour plots.
  sch*** slot = reinterpret_cast<sch***>(&(*plot)->data);
  if (*slot) DisposeSheetCache(*slot);
  *slot = cache;
}

void readSurfaceColoring(Obj** plot, int32_t a, int32_t b) {
  SurfacePlot* s = SurfacePlotOf(plot);
  // The meaning of a and b depends on the mode already stored in the plot: one colour, two
  // colours, or an item of the menu belonging to modes 3 and 6.
  switch (s->interppopup.value) {
    case 1: return unpackColor(a, &SurfacePlotOf(plot)->lowcolor, &SurfacePlotOf(plot)->lowpopup);
    case 2:
      unpackColor(a, &s->lowcolor, &s->lowpopup);
      return unpackColor(b, &SurfacePlotOf(plot)->highcolor, &SurfacePlotOf(plot)->highpopup);
    case 3:
    case 6: {
      // The mode is set up before the item is chosen, so that the value read from the document is
      // the last one put into the popup.
      SetSurfaceColoring(plot, s->interppopup.value);
      const int32_t menu = s->interppopup.value == 3 ? 191 : 192;
      return popupValue(&SurfacePlotOf(plot)->lowpopup, menu, a);
    }
    default: return SetSurfaceColoring(plot, s->interppopup.value);
  }
}
}  // namespace

void InstallGraphRecordWriters() {
  // The registered letters are object types and equal the letter after "~" in each record, so a
  // new type needs both.
  SetMsgHandler<TextHandler>(TextMsg, "G", txGraph);
  SetMsgHandler<TextHandler>(TextMsg, "Z", txG3D);
  SetMsgHandler<TextHandler>(TextMsg, "L", txCurvePlot);
  SetMsgHandler<TextHandler>(TextMsg, "X", txAxis);
  SetMsgHandler<TextHandler>(TextMsg, "R", txGrid);
  SetMsgHandler<TextHandler>(TextMsg, "Y", txTag);
  SetMsgHandler<TextHandler>(TextMsg, "S", txScatPlot);
  SetMsgHandler<TextHandler>(TextMsg, "F", txField);
  SetMsgHandler<TextHandler>(TextMsg, "D", txSurfacePlot);
  SetMsgHandler<TextHandler>(TextMsg, "O", txContourPlot);
}

void rdGraph(Sel* sel) {
  Obj** graph = NewGraph(NewUnk(), NewUnk());
  // The fields are read before openGraph gets the graph, whereas plots are placed first and filled
  // afterwards.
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
      // For view 4 the row is {10, 40, 17, 20}: a frame of 100, 100, 300, 300 becomes 90, 60, 317,
      // 320.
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
    // The perspective shares the view's rule, so 8 to 10 become 4 here too.
    oInitPopupValue(&g->persppopup, 184, viewField(1, 10));
    oInitPopupValue(&g->viewpopup, 185, viewField(1, 10));
    g->resolution = static_cast<uint8_t>(clampedResolution(GetShort(0, 12)));
    oInitPopupValue(&g->speedpopup, 198, speedField());
    readVelocity(graph);
    if (Version150) widen(&g->vbounds, kOld3DMargin, kOld3DMargin, kOld3DMargin, kOld3DMargin);
    return graph;
  });
  openGraph(graph, sel);
}

void rdCurvePlot(Sel* sel) {
  // The resolution is asked for while sel still describes the place the plot will go to, before
  // PlaceProp uses it.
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

void rdScatPlot(Sel* sel) {
  Obj** plot = NewScatPlot(NewUnk(), NewUnk(), NewUnk(), resolutionAt(sel));
  PlaceProp(plot, sel);
  // The range is far wider than a menu needs; a mark that menu 206 does not know keeps the
  // constructor's choice.
  popupValue(&ScatPlotOf(plot)->markpopup, 206, GetShort(1, 2000));
  GetShort(-9999, 9999);
  unpackColor(GetLong(0, 0x16ffffff), &ScatPlotOf(plot)->color, &ScatPlotOf(plot)->colorpopup);
  GetShort(-9999, 9999);
  GetShort(-9999, 9999);
  Select(Slot(plot, 1), kSelWhole);
}

void rdField(Sel* sel) {
  Obj** plot = NewFieldP(NewUnk(), NewUnk(), NewUnk(), resolutionAt(sel));
  PlaceProp(plot, sel);
  popupValue(&FieldPOf(plot)->armspopup, 207, GetShort(1, 6));
  popupValue(&FieldPOf(plot)->headpopup, 208, GetShort(0, 1));
  popupValue(&FieldPOf(plot)->densitypopup, 209, GetShort(1, 5));
  popupValue(&FieldPOf(plot)->sizepopup, 210, GetShort(0, 5));
  GetShort(-9999, 9999);
  GetShort(-9999, 9999);
  unpackColor(GetLong(-1, 0x16ffffff), &FieldPOf(plot)->color, &FieldPOf(plot)->colorpopup);
  GetShort(-9999, 9999);
  GetShort(-9999, 9999);
  Select(Slot(plot, 1), kSelWhole);
}

void rdSurface(Sel* sel) {
  Obj** plot = NewSurfacePlot(NewUnk(), NewUnk(), NewUnk(), NewUnk(), resolutionAt(sel));
  PlaceProp(plot, sel);
  popupValue(&SurfacePlotOf(plot)->meshpopup, 188, GetShort(1, 4));
  popupValue(&SurfacePlotOf(plot)->transpopup, 187, GetShort(1, 10));
  // A mode missing from menu 190 leaves the constructor's mode, and that one then decides how the
  // two numbers below are used.
  popupValue(&SurfacePlotOf(plot)->interppopup, 190, GetShort(1, 100));
  const int32_t a = GetLong(0, 0x16ffffff);
  const int32_t b = GetLong(0, 0x16ffffff);
  GetShort(-99, 99);
  readSurfaceColoring(plot, a, b);
  Select(Slot(plot, 1), kSelWhole);
}

void rdContour(Sel* sel) {
  Obj** plot = NewContourPlot(NewUnk(), NewUnk(), NewUnk(), NewUnk(), resolutionAt(sel));
  PlaceProp(plot, sel);
  popupValue(&ContourPlotOf(plot)->spacepopup, 201, GetShort(0, 20) + 1);
  GetShort(1, 10);
  GetShort(1, 10);
  int32_t fields[kContourFields];
  // Without these fields the plot keeps the resolution, style, colour and labels its constructor
  // gave it.
  if (readContourFields(fields)) {
    popupValue(&ContourPlotOf(plot)->respopup, 203, fields[0]);
    popupValue(&ContourPlotOf(plot)->stylepopup, 200, fields[1]);
    unpackColor(fields[2], &ContourPlotOf(plot)->color, &ContourPlotOf(plot)->colorpopup);
    popupValue(&ContourPlotOf(plot)->labelspopup, 202, fields[3]);
  }
  Select(Slot(plot, 1), kSelWhole);
}

void rdGraphicCache(Sel* sel) {
  // The letter after "~g": c announces curve points, for the six plot types drawn from curves;
  // otherwise a sheet is read, for surfaces and contours.
  const int kind = getstream->getChar();
  Obj** plot = sel->obj ? GetObjProp(sel->obj) : nullptr;
  const char* kinds = kind == 'c' ? "LXRYSF" : "DO";
  // The test for a zero type is needed because strchr also finds the string's terminating zero and
  // would accept such an object.
  if (!plot || !(*plot)->type || !std::strchr(kinds, (*plot)->type)) oError(kErrBadStreamData);
  if (kind == 'c') storeCurveCache(plot, readCurveCache());
  else storeSheetCache(plot, readSheetCache());
  // Selects the same place again, so that a further cache record, such as a grid's next line,
  // finds the same plot.
  Select(sel->obj, sel->whole);
}
