/*
 * Builds the plots, axes, grids and title tag of a graph out of expressions in the graph's
 * variables and its predefined limits. The gn globals and TheNewGraph are read throughout and must
 * be set before any entry point is called. SpecialPlots picks a builder by minor type, while axes,
 * grids and tag have entry points of their own that go by the coarser group from groupOf. Helpers
 * make coordinate vectors and ranges, a constructor wraps them into a plot, and the plot is then
 * attached to TheNewGraph. Expressions are handed over to the tree that holds them, so anything
 * used twice is copied first.
 */
#include "graphs/graphplots.h"

#include <cstring>

#include "base/color.h"
#include "base/error.h"
#include "base/errordialog.h"
#include "expr/commute.h"
#include "expr/compile.h"
#include "expr/conclusion.h"
#include "expr/construct.h"
#include "expr/errors.h"
#include "expr/lookup.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/popup.h"
#include "expr/predef.h"
#include "expr/theory.h"
#include "expr/variables.h"
#include "graphs/axes.h"
#include "graphs/commands.h"
#include "graphs/contours.h"
#include "graphs/curves.h"
#include "graphs/fields.h"
#include "graphs/graphrecords.h"
#include "graphs/graphvardialog.h"
#include "graphs/graphvars.h"
#include "graphs/grids.h"
#include "graphs/newgraph.h"
#include "graphs/scatterplots.h"
#include "graphs/surfaces.h"
#include "graphs/tags.h"
#include "layout/engine.h"
#include "notebook/comment.h"
#include "notebook/notebook.h"
#include "numeric/table.h"
#include "rewrite/equiv.h"

namespace {
constexpr int32_t kPi = 1, kLog10 = 32, kRealPart = 33, kPolar = 128, kCylindrical = 130,
                  kSpherical = 132, kRows = 144, kMinimum = 161, kMaximum = 162, kRadius = 72;
constexpr int32_t kSideMenu = 193, kMeshMenu = 188, kTransparencyMenu = 187, kInterpMenu = 190, kColorMenu = 212,
                  kSpacingMenu = 201;

// Minor types that share a coordinate system, and hence the same axes and grids.
enum Group { none, plane, planeLog, polarGroup, space, sphericalGroup, cylindricalGroup };

Group groupOf(int32_t minor) {
  switch (minor) {
    case 21: case 22: case 129: case 156: case 161: case 177: case 180: return plane;
    case 387: case 419: case 642: case 674: case 900: case 932: return planeLog;
    case 1157: case 1189: return polarGroup;
    case 114: case 196: case 217: case 230: case 242: return space;
    case 1114: return sphericalGroup;
    case 1115: return cylindricalGroup;
    // With none, the functions that go by group alone add no axes, grids or tag, unless BlankSlots
    // asks for empty ones.
    default: return none;
  }
}

// Polar graphs count as flat too: they have two coordinates.
bool isFlat(Group g) { return g == plane || g == planeLog || g == polarGroup; }

int32_t resolution() { return GraphRecord(TheNewGraph)->resolution; }

Obj** limit(int32_t id) { return NewPredef(id); }
Obj** log10Of(Obj** u) { return nFcall(kLog10, u); }
Obj** pi() { return NewPredef(kPi); }
Obj** twoPi() { return nTimes(NewInt(2), pi()); }
Obj** S(int32_t i) { return DupObj(gnSpaces.var(i)); }
Obj** I(int32_t i) { return DupObj(gnIndeps.var(i)); }
Obj** D0() { return DupObj(gnDeps.var(0)); }
Obj** over(Obj** v, int32_t lo, int32_t hi) { return nEqual(v, nRange(limit(lo), limit(hi))); }
Obj** fromZero(Obj** v, Obj** hi) { return nEqual(v, nRange(NewInt(0), hi)); }

void append(Obj** plot) { AppendProp(plot, TheNewGraph); }
// Axes and grids enter the graph this way when they are made from its variables; the other plots,
// the title and blank slots go through append.
void declare(Obj** plot) { InsertDeclaration(plot, TheNewGraph); }

// One coordinate: code 1 the space variable, 2 the limit, 3 zero, any
// other value the expression itself.
Obj** prepCoord(Obj** code, int32_t i, int32_t id) {
  // The codes 1 to 3 travel in the pointer itself, as numbers no real object has for an address. A
  // null pointer is neither a code nor an expression. Only code 2 uses id.
  oASSERT(code);
  switch (reinterpret_cast<intptr_t>(code)) {
    case 1: return S(i);
    case 2: return limit(id);
    case 3: return NewInt(0);
    default: return code;
  }
}

Obj** code(intptr_t c) { return reinterpret_cast<Obj**>(c); }

Obj** gnPrepareVector(int32_t minor, Obj** a, Obj** b, Obj** c) {
  if (minor & kMinor3D) {
    // With code 2 in each place the vector would be the corner of limits 69, 70 and 66. Spherical
    // and cylindrical types wrap the list in their conversion function.
    Obj** v = nList(prepCoord(a, 0, 69), prepCoord(b, 1, 70), prepCoord(c, 2, 66));
    if (minor == 1115) return nFcall(kCylindrical, v);
    if (minor == 1114) return nFcall(kSpherical, v);
    return v;
  }
  // In the plane c is not looked at, so callers pass a mere code there; an object would be neither
  // used nor disposed of.
  Obj** x = prepCoord(a, 0, 64);
  // On a log axis the vector holds the logarithm of the coordinate, whatever kind of code or
  // expression it came from.
  if (minor & kMinorLogX) x = log10Of(x);
  Obj** y = prepCoord(b, 1, 66);
  if (minor & kMinorLogY) y = log10Of(y);
  Obj** v = nList(x, y);
  return (minor & kMinorRadial) ? nFcall(kPolar, v) : v;
}

// A copy of the selected statement's list of coordinates when it has
// as many as the space; null otherwise.
Obj** statedVector(int32_t coordinates) {
  if (!gnStatedVector || (*gnStatedVector)->count - FirstSubObj(gnStatedVector) != coordinates) return nullptr;
  return DupObj(gnStatedVector);
}

Obj** prepSpaceVector(int32_t minor, int32_t dependent) {
  // In vector form the dependent variable is itself the whole vector. The index says which one:
  // callers use 2 in the plane and 3 in space.
  if (gnVectorForm) return DupObj(gnDeps.var(dependent));
  return gnPrepareVector(minor, code(1), code(1), code(1));
}

// A parametric curve's points: the selected statement's list when it has
// as many coordinates as the space, else the space vector.
Obj** parametricVector(int32_t minor, int32_t dependent) {
  Obj** stated = gnVectorForm ? nullptr : statedVector(minor & kMinor3D ? 3 : 2);
  return stated ? stated : prepSpaceVector(minor, dependent);
}

// The arrows of a field: the selected statement's list when it has as
// many coordinates as the space, else the dependent variable.
Obj** fieldArrow(int32_t coordinates) {
  Obj** stated = statedVector(coordinates);
  return stated ? stated : D0();
}

// Shows that a complex table's real part is plotted.
Obj** realPartOfTable(Obj** y) {
  // Without a table, or with a real one, y passes through unchanged. For a complex one the user is
  // told, and the plot goes on with the real part.
  if (!gnTable || !TableOf(gnTable)->iscomplex) return y;
  StayInNotebook stay;
  oErrorDialog(kErrComplexTablePlotted);
  return nFcall(kRealPart, y);
}

Obj** GetRobustY() {
  if (!gnTable) return D0();
  Obj** name = TableOf(gnTable)->funcname;
  // A name of type ';' holds two names, y in slot 0 and x in slot 1, so y is used directly. Any
  // other name is a function and is applied to the independent variable.
  Obj** y = (*name)->type == ';' ? DupObj(Slot(name, 0)) : nFFcall(DupObj(name), I(0));
  return realPartOfTable(y);
}

// The index of a variable among the space variables; a variable that is
// none of them is an internal fault.
int32_t spaceIndex(Obj** v) {
  for (int32_t i = 0; i < gnSpaces.n; ++i) {
    if (IsSameThing(gnSpaces.var(i), v)) return i;
  }
  oASSERT(false && "a range's variable is a space variable");
  return 0;
}

Obj** gnRectRange(Obj** v) {
  static const int32_t flat[2][2] = {{64, 65}, {66, 67}};
  static const int32_t deep[3][2] = {{69, 68}, {70, 71}, {66, 67}};
  const int32_t k = spaceIndex(v);
  // The row is the variable's place among the space variables: the second one runs from limit 70
  // to 71 in a 3D graph and from 66 to 67 in a flat one. The flat table has only two rows.
  const int32_t* ends = (TheNewGraph && (*TheNewGraph)->type == 'Z') ? deep[k] : flat[k];
  return over(DupObj(v), ends[0], ends[1]);
}

Obj** CenterExtreme(int32_t lo, int32_t hi) {
  // With centred axes off, or no active notebook, an axis sits at the low end of the other
  // coordinate's range.
  if (!ActiveNotebook || !ActiveNotebook->prefs.centerAxes) return limit(lo);
  return AxisCrossing(lo, hi);
}

void LineOverX(Obj** v, Obj** vector, bool log) {
  Obj** range = gnRectRange(v);
  if (log) {
    // The limits of a log axis are exponents, while the variable itself runs over plain values, so
    // each end becomes a power of ten: limits -1 and 2 give a range from 0.1 to 100. Each end is
    // taken out of the range before it is wrapped and put back.
    Obj** ends = Slot(range, 1);
    SetObj0(ends, nPower(NewInt(10), TakeObj0(ends)));
    SetObj1(ends, nPower(NewInt(10), TakeObj1(ends)));
  }
  // The vector is copied here, so the caller still owns its own and has to dispose of it.
  append(NewCurvePlot(DupObj(vector), range, resolution()));
}

bool isSpace0(Obj** v) { return gnSpaces.n > 0 && IsSameThing(v, gnSpaces.var(0)); }

void flatCurve(int32_t minor) {
  // If the independent variable is the first space variable the curve is y over x; otherwise the
  // two coordinates change places. The log flag must follow the same choice, because it concerns
  // the variable being swept.
  const bool overX = isSpace0(gnIndeps.var(0));
  Obj** vector = overX ? gnPrepareVector(minor, code(1), GetRobustY(), code(1))
                       : gnPrepareVector(minor, GetRobustY(), code(1), code(1));
  LineOverX(gnIndeps.var(0), vector, (minor & (overX ? kMinorLogX : kMinorLogY)) != 0);
  DispObj(vector);
}

void polarCurve(int32_t minor) {
  const bool overR = isSpace0(gnIndeps.var(0));
  Obj** vector = overR ? gnPrepareVector(minor, code(1), GetRobustY(), code(1))
                       : gnPrepareVector(minor, GetRobustY(), code(1), code(1));
  // A curve over the radius runs from 0 to the graph's radius limit, one over the angle makes a
  // full turn. The vector goes to the plot itself here, so it is not disposed of.
  Obj** range = fromZero(I(0), overR ? limit(kRadius) : twoPi());
  append(NewCurvePlot(vector, range, resolution()));
}

void popup(popm* p, int32_t menu, int32_t item) { oInitPopup(p, menu, MenuItemCode(menu, item)); }

void unpackPopupColor(oColor* color, const popm* p) { oUnpackColor(color, p->value, occBGR); }

void Surface2D() {
  Obj** plot = NewSurfacePlot(nList(S(0), S(1)), over(S(0), 64, 65), over(S(1), 66, 67), D0(), resolution());
  SurfacePlot* s = SurfacePlotOf(plot);
  popup(&s->meshpopup, kMeshMenu, 1);
  popup(&s->transpopup, kTransparencyMenu, 3);
  popup(&s->interppopup, kInterpMenu, 2);
  popup(&s->lowpopup, kColorMenu, 4);
  popup(&s->highpopup, kColorMenu, 1);
  // The colours are worked out from the popups, so this must follow the two lines that set them.
  unpackPopupColor(&s->lowcolor, &s->lowpopup);
  unpackPopupColor(&s->highcolor, &s->highpopup);
  append(plot);
}

void Surface3D(Obj** shade, int mode) {
  Obj** vector = nList(S(0), S(1), S(2));
  // In mode 2 the height is the absolute value of the third coordinate. It is taken out of the
  // list before being wrapped, so that the list does not hold it twice.
  if (mode == 2) SetObj2(vector, nAbs(TakeObj2(vector)));
  Obj** plot = NewSurfacePlot(vector, gnRectRange(gnIndeps.var(0)), gnRectRange(gnIndeps.var(1)), shade,
                              resolution());
  if (mode == 2) {
    popup(&SurfacePlotOf(plot)->interppopup, kInterpMenu, 5);
    popup(&SurfacePlotOf(plot)->transpopup, kTransparencyMenu, 3);
  }
  append(plot);
}

Obj** RangeForIndep(Obj** v, bool sphericalRanges) {
  const int32_t k = spaceIndex(v);
  // The first coordinate is a radius in both systems. The second is an angle up to pi in spherical
  // and 2 pi in cylindrical ranges; the third is an angle up to 2 pi or the height between limits
  // 66 and 67.
  if (k == 0) return fromZero(DupObj(v), limit(kRadius));
  if (sphericalRanges) return fromZero(DupObj(v), k == 1 ? pi() : twoPi());
  return k == 1 ? fromZero(DupObj(v), twoPi()) : over(DupObj(v), 66, 67);
}

void roundSurface(int32_t minor) {
  const bool sph = minor == 1114;
  // The shade is the size of the dependent variable relative to the radius limit: a value of -2
  // under a limit of 4 gives 0.5.
  Obj** shade = nAbs(nDiv(D0(), limit(kRadius)));
  append(NewSurfacePlot(prepSpaceVector(minor, 3), RangeForIndep(gnIndeps.var(0), sph),
                        RangeForIndep(gnIndeps.var(1), sph), shade, resolution()));
}

Obj** implicitElevation() {
  const char* name = oGetString(306);
  // The running count of contour plots as index tells the elevation symbols of several implicit
  // plots apart.
  return nIndex(NewSym(name ? name : "h"), NewInt(nContourPlots));
}

Obj** arbitraryIndex() { return NewArbitraryConstant('v'); }

// A new graph that cannot get its scatter plot goes.
[[noreturn]] void failScatter(int32_t majortype) {
  // The theory is reset before the graph is withdrawn, so that the current theory is not a graph
  // that has gone. Other major types keep their graph.
  if (majortype == 2) {
    ResetTheory();
    WithdrawTheNewGraph();
  }
  ErrorNObj(kErrNothingToScatter, gnEquation ? gnEquation : gnTable);
}

bool matrixOfPoints(Obj** m) {
  // GetClass is asked only about something knowable.
  if (!IsKnowable(m)) return false;
  const uint8_t cls = GetClass(m);
  return cls == 3 || cls == 2;
}

void appendInCase(Obj** assumption, Obj** plot) {
  Obj** caseTheory = NewTheory();
  AppendProp(caseTheory, TheNewGraph);
  // The assumption goes in before the plot, which uses the name it defines, and the case is
  // compiled once both are there. Afterwards the graph becomes the current theory again.
  AppendProp(assumption, caseTheory);
  AppendProp(plot, caseTheory);
  Compile(caseTheory);
  SetTheory(TheNewGraph);
}

Obj** tableScatter(int32_t minor, Obj*** range, Obj*** assumption) {
  Obj** first = gnIndeps.n > 0 ? gnIndeps.var(0) : nullptr;
  // The independent variable can count the table's entries only if it is not one of the first two
  // space variables, which stand for coordinates; otherwise a new index is made.
  const bool usable = first && !(gnSpaces.n > 0 && IsSameThing(first, gnSpaces.var(0))) &&
                      !(gnSpaces.n > 1 && IsSameThing(first, gnSpaces.var(1)));
  Obj** k = usable ? DupObj(first) : arbitraryIndex();
  const TableDomain& d = TableOf(gnTable)->domain1;
  // Entry k lies at start + incr * k: with start 2, step 0.5 and 5 values, k runs from 0 to 4 and
  // x from 2 to 4.
  Obj** x = nPlus(NewReal(d.start), nTimes(NewReal(d.incr), DupObj(k)));
  Obj** name = TableOf(gnTable)->funcname;
  Obj** xc = nullptr;
  Obj** yc = nullptr;
  if ((*name)->type == ';') {
    *assumption = NewAssum(nEqual(DupObj(Slot(name, 1)), x));
    // A table of two names plots those names, and the assumption ties x to the index. In the other
    // branch x is put straight into the vector and no assumption is needed, which the caller sees
    // from the null.
    xc = DupObj(Slot(name, 1));
    yc = DupObj(Slot(name, 0));
  } else {
    xc = x;
    yc = nFFcall(DupObj(name), DupObj(x));
  }
  yc = realPartOfTable(yc);
  *range = nEqual(k, nRange(NewInt(0), NewInt(TableOf(gnTable)->domain1.nvalues - 1)));
  return gnPrepareVector(minor, xc, yc, code(2));
}

void TitleTag(bool is3d, const char* text) {
  Obj** location = nullptr;
  Obj** target = nullptr;
  // Halfway between two limits, kept as an expression of them and not as a number.
  auto middle = [](int32_t lo, int32_t hi) { return nDiv(nPlus(limit(lo), limit(hi)), NewInt(2)); };
  if (is3d) {
    location = nList(middle(69, 68), middle(70, 71), limit(67));
    target = nList(limit(69), limit(70), limit(66));
  } else {
    location = nList(middle(64, 65), limit(67));
    target = nList(limit(64), limit(66));
  }
  append(NewTagPlot(location, target, resolution()));
  // The title's text is a comment of its own, appended right after the tag.
  Obj** comment = NewComment(text, 0, 'c');
  append(comment);
  (*comment)->level = 1;
}

void axis(Obj** vector, Obj** range) {
  // The label is a copy of the range's variable, and must be made before range is given away to
  // the axis.
  Obj** label = DupObj(Slot(range, 0));
  declare(NewAxis(vector, range, label, resolution()));
}

void XaxisBottom(bool log) {
  Obj** u = log ? log10Of(S(0)) : S(0);
  // u goes into the range and a copy into the vector, so no object sits in two trees. On a log
  // axis the range is over the logarithm itself, and the limits need no powers of ten.
  axis(nList(DupObj(u), CenterExtreme(66, 67)), over(u, 64, 65));
}

void YaxisLeft(bool log) {
  Obj** u = log ? log10Of(S(1)) : S(1);
  // All three places get copies of u here, so the original is disposed of below.
  Obj** plot = NewAxis(nList(CenterExtreme(64, 65), DupObj(u)), over(DupObj(u), 66, 67), DupObj(u), resolution());
  DispObj(u);
  popup(&AxisPlotOf(plot)->sidepopup, kSideMenu, 2);
  declare(plot);
}

void grid(Obj** vector, Obj** range1, Obj** range2, Obj** increment) {
  // A missing increment becomes zero, so the grid has an expression in that slot in either case.
  declare(NewGrid(vector, range1, range2, increment ? increment : NewInt(0)));
}

void HorizontalGrids(bool log) {
  Obj** v = log ? log10Of(S(1)) : S(1);
  // The first range belongs to the coordinate a line runs along, the second to the one that sets
  // the lines apart; VerticalGrids swaps the two.
  grid(nList(S(0), DupObj(v)), over(S(0), 64, 65), over(v, 66, 67), nullptr);
}

void VerticalGrids(bool log) {
  Obj** u = log ? log10Of(S(0)) : S(0);
  grid(nList(DupObj(u), S(1)), over(S(1), 66, 67), over(u, 64, 65), nullptr);
}
}  // namespace

Obj** AxisCrossing(int32_t lo, int32_t hi) {
  // Gives max(lo, min(0, hi)), which is zero where the range holds it and otherwise the nearer
  // end: -5 to 10 gives 0, 2 to 10 gives 2, and -10 to -3 gives -3.
  return nFcall(kMaximum, nList(limit(lo), nFcall(kMinimum, nList(NewInt(0), limit(hi)))));
}

void SpecialPlots(int32_t minortype, int32_t majortype) {
  switch (minortype) {
    case 129: case 387: case 642: case 900: case 1157: case 177: case 242: SpecialCurvePlots(minortype); return;
    // Only the scatter builder needs the major type, to know whether a failure should take the
    // graph with it.
    case 161: case 419: case 674: case 932: case 1189: case 230: SpecialScatterPlots(minortype, majortype); return;
    case 21: case 217: case 196: case 1114: case 1115: SpecialSurfacePlots(minortype); return;
    case 22: case 180: SpecialContourPlots(minortype); return;
    case 114: case 156: SpecialFieldPlots(minortype); return;
    default: return;
  }
}

void SpecialCurvePlots(int32_t minortype) {
  const Group g = groupOf(minortype);
  if (minortype == 177) {
    // A parametric curve sweeps its own variable over the range defined for it, not over the
    // graph's limits.
    append(NewCurvePlot(parametricVector(minortype, 2), nEqual(I(0), NewDefinedRange(gnIndeps.var(0))), resolution()));
  } else if (minortype == 230 || minortype == 242) {
    append(NewCurvePlot(parametricVector(minortype, 3), nEqual(I(0), NewDefinedRange(gnIndeps.var(0))), resolution()));
  } else if (g == plane || g == planeLog) {
    flatCurve(minortype);
  } else if (g == polarGroup) {
    polarCurve(minortype);
  } else if (g != none) {
    // What is left are types in space, drawn as a curve over the first independent variable, which
    // must be one of the space variables.
    Obj** vector = prepSpaceVector(minortype, 3);
    LineOverX(gnIndeps.var(0), vector, false);
    DispObj(vector);
  }
}

void SpecialSurfacePlots(int32_t minortype) {
  const Group g = groupOf(minortype);
  // Type 180 is in the plane group but is left out here, and since no later branch takes it
  // either, it adds no surface.
  if ((isFlat(g) && minortype != 180)) {
    Surface2D();
  } else if (minortype == 196) {
    Surface3D(D0(), 2);
  } else if (g == space) {
    // The shade is given as an equation, the third variable over its range, and not as a bare
    // expression.
    Surface3D(nEqual(S(2), nRange(limit(66), limit(67))), 1);
  } else if (g == sphericalGroup || g == cylindricalGroup) {
    roundSurface(minortype);
  }
}

void SpecialContourPlots(int32_t minortype) {
  const Group g = groupOf(minortype);
  if (minortype == 180) {
    // An implicit plot without an equation adds nothing and raises no error.
    if (!gnEquation) return;
    Obj** plot = NewContourPlot(nList(S(0), S(1)), over(S(0), 64, 65), over(S(1), 66, 67), implicitElevation(),
                                resolution());
    popup(&ContourPlotOf(plot)->spacepopup, kSpacingMenu, 1);
    append(plot);
  } else if (isFlat(g)) {
    append(NewContourPlot(nList(S(0), S(1)), over(S(0), 64, 65), over(S(1), 66, 67), D0(), resolution()));
  } else if (g != none) {
    // The vector is built with type 217 for every type in space, so no spherical or cylindrical
    // conversion is applied, and code 2 puts the contours at height limit 66.
    append(NewContourPlot(gnPrepareVector(217, code(1), code(1), code(2)), over(S(0), 69, 68), over(S(1), 70, 71),
                          D0(), resolution()));
  }
}

void SpecialFieldPlots(int32_t minortype) {
  const Group g = groupOf(minortype);
  if (isFlat(g)) {
    // The product of the ranges spans the area of the arrows. It needs as many independent
    // variables as the graph has coordinates, and each has to be a space variable.
    Obj** range = nTimes(gnRectRange(gnIndeps.var(0)), gnRectRange(gnIndeps.var(1)));
    append(NewFieldP(nList(S(0), S(1)), fieldArrow(2), range, resolution()));
  } else if (g != none) {
    Obj** range =
        nTimes(gnRectRange(gnIndeps.var(0)), gnRectRange(gnIndeps.var(1)), gnRectRange(gnIndeps.var(2)));
    append(NewFieldP(nList(S(0), S(1), S(2)), fieldArrow(3), range, resolution()));
  }
}

void SpecialScatterPlots(int32_t minortype, int32_t majortype) {
  const bool is3d = (minortype & kMinor3D) != 0;
  Obj** vector = nullptr;
  Obj** range = nullptr;
  Obj** assumption = nullptr;
  if (BlankSlots) {
    vector = is3d ? nList(NewUnk(), NewUnk(), NewUnk()) : nList(NewUnk(), NewUnk());
    range = NewUnk();
  } else if (gnEquation && matrixOfPoints(Slot(gnEquation, 0))) {
    Obj** m = Slot(gnEquation, 0);
    Obj** k = arbitraryIndex();
    // Row k is one point and its columns are the coordinates, so a 3D plot reads elements (k, 1),
    // (k, 2) and (k, 3) for k from 1 to the number of rows. m stays part of the equation, hence
    // the copies.
    auto element = [&](int32_t j) { return nIndex(DupObj(m), nList(DupObj(k), NewInt(j))); };
    vector = gnPrepareVector(minortype, element(1), element(2), is3d ? element(3) : code(2));
    range = nEqual(k, nRange(NewInt(1), nFcall(kRows, DupObj(m))));
  } else if (gnTable) {
    vector = tableScatter(minortype, &range, &assumption);
  }
  if (!vector) failScatter(majortype);
  Obj** plot = NewScatPlot(vector, range, NewInt(dTinySize / 2), resolution());
  // Only a table of two names sets an assumption; its plot needs a case theory where that holds.
  if (assumption) {
    appendInCase(assumption, plot);
  } else {
    append(plot);
  }
}

void SpecialAxes(int32_t minortype) {
  if (BlankSlots) {
    append(NewAxis(NewUnk(), NewUnk(), NewUnk(), resolution()));
    return;
  }
  switch (groupOf(minortype)) {
    case plane:
      XaxisBottom(false);
      YaxisLeft(false);
      return;
    case planeLog:
      YaxisLeft((minortype & kMinorLogY) != 0);
      XaxisBottom((minortype & kMinorLogX) != 0);
      return;
    case polarGroup:
      // The first axis runs out along angle 0, and the second is the circle at the radius limit.
      axis(nFcall(kPolar, nList(S(0), NewInt(0))), fromZero(S(0), limit(kRadius)));
      axis(nFcall(kPolar, nList(limit(kRadius), S(1))), fromZero(S(1), twoPi()));
      return;
    case space:
      // Each axis sweeps one variable while the other two stay where CenterExtreme puts them.
      axis(nList(S(0), CenterExtreme(70, 71), CenterExtreme(66, 67)), over(S(0), 69, 68));
      axis(nList(CenterExtreme(69, 68), S(1), CenterExtreme(66, 67)), over(S(1), 70, 71));
      axis(nList(CenterExtreme(69, 68), CenterExtreme(70, 71), S(2)), over(S(2), 66, 67));
      return;
    case sphericalGroup:
      // At a second coordinate of pi / 2 this is the equator. The next axis is a half circle from
      // pole to pole, and the last one the radius with both angles zero.
      axis(gnPrepareVector(1114, limit(kRadius), nDiv(pi(), NewInt(2)), code(1)), fromZero(S(2), twoPi()));
      axis(gnPrepareVector(1114, limit(kRadius), code(1), code(3)), fromZero(S(1), pi()));
      axis(gnPrepareVector(1114, code(1), code(3), code(3)), fromZero(S(0), limit(kRadius)));
      return;
    case cylindricalGroup:
      // The height runs along the side at angle 0; the circle and the radius below lie at height
      // limit 66, which code 2 stands for.
      axis(gnPrepareVector(1115, limit(kRadius), code(3), code(1)), over(S(2), 66, 67));
      axis(gnPrepareVector(1115, limit(kRadius), code(1), code(2)), fromZero(S(1), twoPi()));
      axis(gnPrepareVector(1115, code(1), code(3), code(2)), fromZero(S(0), limit(kRadius)));
      return;
    default: return;
  }
}

void SpecialGrids(int32_t minortype) {
  if (BlankSlots) {
    append(NewGrid(NewUnk(), NewUnk(), NewUnk(), NewUnk()));
    return;
  }
  switch (groupOf(minortype)) {
    case plane:
      HorizontalGrids(false);
      VerticalGrids(false);
      return;
    case planeLog:
      HorizontalGrids((minortype & kMinorLogY) != 0);
      VerticalGrids((minortype & kMinorLogX) != 0);
      return;
    case polarGroup: {
      // A function and not a variable, because each of the two grids needs a vector of its own.
      auto vector = [] { return nFcall(kPolar, nList(S(0), S(1))); };
      grid(vector(), fromZero(S(0), limit(kRadius)), fromZero(S(1), twoPi()), nullptr);
      grid(vector(), fromZero(S(1), twoPi()), fromZero(S(0), limit(kRadius)), nullptr);
      return;
    }
    case space: {
      // Both grids lie flat at height limit 66, the low end of the third range.
      auto vector = [] { return nList(S(0), S(1), limit(66)); };
      grid(vector(), over(S(0), 69, 68), over(S(1), 70, 71), nullptr);
      grid(vector(), over(S(1), 70, 71), over(S(0), 69, 68), nullptr);
      return;
    }
    case sphericalGroup: {
      auto sphere = [] { return gnPrepareVector(1114, limit(kRadius), code(1), code(1)); };
      // Lines are pi / 12, or 15 degrees, apart: 12 steps over a range of pi and 24 over 2 pi.
      auto step = [] { return nDiv(pi(), NewInt(12)); };
      grid(sphere(), fromZero(S(2), twoPi()), fromZero(S(1), pi()), step());
      grid(sphere(), fromZero(S(1), pi()), fromZero(S(2), twoPi()), step());
      return;
    }
    case cylindricalGroup: {
      auto side = [] { return gnPrepareVector(1115, limit(kRadius), code(1), code(1)); };
      auto floor = [] { return gnPrepareVector(1115, code(1), code(1), limit(66)); };
      grid(side(), fromZero(S(1), twoPi()), over(S(2), 66, 67), nullptr);
      // The spokes are pi / 6, or 30 degrees, apart, 12 to the full turn; the circles after them
      // get no increment of their own.
      grid(floor(), fromZero(S(0), limit(kRadius)), fromZero(S(1), twoPi()), nDiv(pi(), NewInt(6)));
      grid(floor(), fromZero(S(1), twoPi()), fromZero(S(0), limit(kRadius)), nullptr);
      return;
    }
    default: return;
  }
}

void SpecialTag(int32_t minortype) {
  if (BlankSlots) {
    append(NewTagPlot(NewUnk(), NewUnk(), resolution()));
    return;
  }
  // The dialog starts out with this text and writes its answer into the same buffer.
  char text[240] = "abcd";
  // If the dialog is not confirmed, the graph gets no tag.
  if (!AskTagText(text)) return;
  const Group g = groupOf(minortype);
  if (g == none) return;
  TitleTag(!isFlat(g), text);
}
