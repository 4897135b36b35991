/*
 * Carries out a graphing command, from the selected equations to a finished graph or an addition
 * to the nearest one. DoNewGraphStuff drives it in a fixed order: definitions are made, the
 * command state is cleared, the minor type is settled, variable counts and labels are set,
 * variables are picked, and only then is anything built. The steps pass results on through
 * file-wide globals, so each relies on the ones before it. Building runs under oPROTECT, so that
 * the theory and the undo record are put right before an error goes on.
 */
#include "graphs/newgraph.h"

#include <algorithm>
#include <initializer_list>

#include "base/color.h"
#include "base/error.h"
#include "expr/compile.h"
#include "expr/conclusion.h"
#include "expr/construct.h"
#include "expr/lookup.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/predef.h"
#include "expr/selection.h"
#include "expr/theory.h"
#include "expr/variables.h"
#include "graphs/autorange.h"
#include "graphs/commands.h"
#include "graphs/contours.h"
#include "graphs/curves.h"
#include "graphs/graphcursor.h"
#include "graphs/graphplots.h"
#include "graphs/graphrecords.h"
#include "graphs/graphvardialog.h"
#include "graphs/graphvars.h"
#include "graphs/redraw.h"
#include "graphs/scatterplots.h"
#include "graphs/surfaces.h"
#include "layout/desize.h"
#include "layout/highlight.h"
#include "layout/ports.h"
#include "notebook/comment.h"
#include "notebook/dependencies.h"
#include "notebook/notebook.h"
#include "notebook/undo.h"
#include "notebook/views.h"
#include "rewrite/constancy.h"

Obj** TheNewGraph = nullptr;
int32_t nCurvePlots = 0, nSurfacePlots = 0, nScatterPlots = 0;
// The three Typical pointers point into a plot of the graph being added to and are not copies, so
// resetCommandState nulls them for each command.
Obj** TypicalVector = nullptr;
Obj** TypicalRange = nullptr;
Obj** TypicalRange2 = nullptr;
bool BlankSlots = false;
CoordSystem coordsys = cartesian;
bool xlog = false, ylog = false, threed = false;
const char* spacelabel = "xyz";
const uint8_t* depdefaults = nullptr;

namespace {
constexpr int32_t kDeclarationsComment = 601, kImplicitName = 306;
constexpr int32_t kStyleMenu = 200, kColorMenu = 212, kTransparencyMenu = 187, kMarkerMenu = 206;

uint8_t dd[7];

// Each deps entry belongs to the label letter at the same place, 1 meaning dependent: 177 has x, y
// and r dependent and t independent. Entries not listed are zero.
struct Specifics {
  int32_t minor;
  const char* labels;
  uint8_t deps[5];
};

// The label letters and dependency defaults of the minor types that have
// their own; 0xCF is theta and 0xC6 phi.
const Specifics kSpecifics[] = {
    {1157, "r\xCF", {1, 0}},
    {21, "xyD", {0, 0, 1}},
    {22, "xyA", {0, 0, 1}},
    {177, "xytr", {1, 1, 0, 1}},
    {156, "xyF", {0, 0, 1}},
    {161, "xyn", {1, 1, 0}},
    {674, "xyn", {1, 1, 0}},
    {419, "xyn", {1, 1, 0}},
    {932, "xyn", {1, 1, 0}},
    {1189, "r\xCFn", {1, 1, 0}},
    {1114, "r\xCF\xC6", {1, 0, 0}},
    {1115, "r\xCFz", {1, 0, 0}},
    {242, "xyztr", {1, 1, 1, 0, 1}},
    {114, "xyzF", {0, 0, 0, 1}},
    {196, "RIyx", {0, 0, 1, 1}},
    {230, "xyzn", {1, 1, 1, 0}},
};

bool isType(Obj** prop, char type) { return (*prop)->type == static_cast<uint8_t>(type); }

// The handle of a plot's first expression: the vector of most plots, the
// values of a scatter plot, the location of a field or tag plot.
Obj** firstExpression(Obj** plot) { return Slot(plot, 1); }

void fillWhereNull(Obj**& field, Obj** value) {
  if (!field) field = value;
}

// Whether a scatter plot's values can stand for the graph's vector.
bool typicalScatterValues(Obj** values) {
  if (IsConstant(values, nullptr)) return false;
  // Anything but a list passes once it is known to vary. A list must have one row and no constant
  // entry: (a, b) passes when both vary, (a, 3) does not.
  if ((*values)->type != 'm') return true;
  int rows = 0, cols = 0;
  GetDimensions(values, &rows, &cols);
  if (rows != 1) return false;
  for (int32_t i = FirstSubObj(values); i < (*values)->count; ++i) {
    if (IsConstant(Slot(values, i), nullptr)) return false;
  }
  return true;
}

// Tallies one plot and lets it offer its ranges. It also takes back a TypicalVector that came from
// this same plot when its kind cannot supply one; a vector from an earlier plot differs from mine
// and stays.
void countPlot(Obj** plot) {
  Obj** mine = firstExpression(plot);
  switch ((*plot)->type) {
    // A surface is counted, then shares the two-range handling of 'O' and 'R'. An 'O' adds to no
    // count here, since GetMinorType gets that number from countContours.
    case 'D':
      ++nSurfacePlots;
      [[fallthrough]];
    case 'O':
    case 'R':
      fillWhereNull(TypicalRange, Slot(plot, 2));
      fillWhereNull(TypicalRange2, Slot(plot, 3));
      return;
    case 'F': ++nFieldPlots; return;
    case 'L':
      ++nCurvePlots;
      fillWhereNull(TypicalRange, Slot(plot, 2));
      return;
    case 'S':
      ++nScatterPlots;
      if (TypicalVector == mine && !typicalScatterValues(TypicalVector)) {
        TypicalVector = nullptr;
      }
      return;
    case 'X':
      if (!TypicalRange) {
        TypicalRange = Slot(plot, 2);
      } else {
        fillWhereNull(TypicalRange2, Slot(plot, 2));
      }
      if (TypicalVector == mine) TypicalVector = nullptr;
      return;
    case 'Y':
      if (TypicalVector == mine) TypicalVector = nullptr;
      return;
    default: return;
  }
}

// The four types are passed in because they are not the plain type plus the log bits: 129 with
// kMinorLogX added would be 385, while GetMinorType passes 387.
int32_t logKind(int32_t plain, int32_t logx, int32_t logy, int32_t both) {
  if (xlog && ylog) return both;
  if (xlog) return logx;
  if (ylog) return logy;
  return plain;
}

// Visits the plots in graph order and stops at the first that decides the type. Even a result of 0
// leaves something behind: the coordinates, log flags, counts and typical expressions that
// PickOverPlot has gathered.
int32_t pickOverPlots(int32_t majtype, const char* types) {
  for (int32_t i = FirstProp(TheNewGraph); i < (*TheNewGraph)->count; ++i) {
    Obj** plot = Slot(TheNewGraph, i);
    for (const char* t = types; *t; ++t) {
      if (!isType(plot, *t)) continue;
      if (const int32_t minor = PickOverPlot(majtype, threed, plot)) return minor;
    }
  }
  return 0;
}

int32_t countContours(Obj** graph) {
  int32_t n = 0;
  for (int32_t i = FirstProp(graph); i < (*graph)->count; ++i) n += isType(Slot(graph, i), 'O');
  return n;
}

Obj** range33() { return nRange(NewInt(-3), NewInt(3)); }

// The place a new graph goes: after the first selected item, or the third
// or second when there are more.
Obj** placeOfNewGraph() {
  // The array ends at the first null obj, so an entry is read only after the one before it proved
  // non-null. With four items selected, the third is still the answer.
  if (!TheSelection || !TheSelection[0].obj) return nullptr;
  if (!TheSelection[1].obj) return TheSelection[0].obj;
  return TheSelection[2].obj ? TheSelection[2].obj : TheSelection[1].obj;
}

// The main theory's number of props before the new graph went in: names
// declared there while the graph is built move the props an earlier undo
// record points at.
int32_t mainPropsBeforeTheNewGraph = 0;

// The graph is recorded for undo once it is built (recordTheNewGraph), so
// that a question cancelled on the way leaves the earlier record, and the
// record holds the graph's place below the names declared meanwhile.
void CreateNewGraph(int32_t minortype) {
  Obj** graph = nullptr;
  if (minortype & kMinor3D) {
    graph = NewG3D(range33(), range33(), range33());
  } else {
    graph = NewGraph(range33(), range33());
    if (minortype == 1157 || minortype == 177 || minortype == 156) {
      GraphOf(graph)->vbounds.right = GraphOf(graph)->vbounds.bottom = 13 * dSixteen;
    }
  }
  mainPropsBeforeTheNewGraph = (*MainTheory)->count;
  InsertGraphProp(graph, placeOfNewGraph());
  TheNewGraph = graph;
  ReCompile = ReMiniCompile = 1;
}

void recordTheNewGraph() {
  ResetUndo();
  UndoSavePropIns(TheNewGraph);
}

void declare(Obj** decl) { InsertDeclaration(decl, TheNewGraph); }

void recompileTheNewGraph() {
  Compile(TheNewGraph);
  SetTheory(TheNewGraph);
  ReCompile = ReMiniCompile = 1;
}

// Defines the first abstract as the first independent plus the second times predef 4. It relies on
// VarNeeds having asked for two independents and one abstract: for 196 that is 2 + 2 - 3 = 1.
void ExtraComplex3DStuff() {
  Obj** plane = nPlus(DupObj(gnIndeps.var(0)), nTimes(DupObj(gnIndeps.var(1)), NewPredef(4)));
  Obj** assumption = NewAssum(nEqual(DupObj(gnAbstracts.var(0)), plane));
  (*assumption)->collapsed = 1;
  declare(assumption);
  for (int32_t id : {621, 620}) {
    const char* name = oGetString(id);
    declare(NewVarDef(NewSym(name ? name : "?"), 2));
  }
  recompileTheNewGraph();
  EncodeObj(gnIndeps.var(0));
  EncodeObj(gnIndeps.var(1));
}

Obj** implicitName() {
  const char* name = oGetString(kImplicitName);
  return NewSym(name ? name : "h");
}

// Turns the equation into a function whose zero contour is the curve: x^2 + y^2 = 4 becomes x^2 +
// y^2 - 4. Without an equation there are no sides to subtract, so it stops with an error.
void ExtraImplicitStuff() {
  if (!gnEquation) oError(kErrImplicitWithoutEquation);
  Obj** h = nIndex(implicitName(), NewInt(nContourPlots));
  Obj** difference = nMinus(DupObj(Slot(gnEquation, 0)), DupObj(Slot(gnEquation, 1)));
  Obj** conclusion = NewAssum(nEqual(h, difference));
  TxConclusion(conclusion, GetObjProp(gnEquation));
  ImplicitIzeStep(conclusion);
  (*conclusion)->collapsed = 1;
  declare(conclusion);
  if (nContourPlots == 0) declare(NewVarDef(implicitName(), 2));
  recompileTheNewGraph();
}


// Whether the graph's last prop, the one just added, is of the type.
bool lastChildIs(char type) {
  return (*TheNewGraph)->count > FirstProp(TheNewGraph) && isType(Slot(TheNewGraph, (*TheNewGraph)->count - 1), type);
}

Obj** lastChild() { return Slot(TheNewGraph, (*TheNewGraph)->count - 1); }

// Style and color go round with the number of curves, in cycles of 4 and 10: with nCurvePlots 5
// the style item is 5 % 4 + 1 = 2 and the color is entry 5. The pair of positions repeats after 20
// curves.
void styleTheAddedCurve() {
  if (!lastChildIs('L')) return;
  CurvePlot* c = CurvePlotOf(lastChild());
  oInitPopupValue(&c->stylepopup, kStyleMenu, nCurvePlots % 4 + 1);
  const int32_t color = curvePlotLineColors[nCurvePlots % 10];
  oInitPopupValue(&c->colorpopup, kColorMenu, color);
  oUnpackColor(&c->color, color, occBGR);
}

// The declarations go in and are compiled before any plot is made. With BlankSlots the ranges
// become NewUnk placeholders and nothing is plotted, so the automatic range is skipped too.
void fillNewGraph(int32_t minortype, int32_t majortype) {
  DeclarationProps(TheNewGraph, minortype);
  CheckReCompile();
  SetTheory(TheNewGraph);
  const bool is3d = (minortype & kMinor3D) != 0;
  const int32_t first = is3d ? kG3DFirstSlot : kGraphFirstSlot;
  const int32_t slots = is3d ? 3 : 2;
  if (BlankSlots) {
    for (int32_t k = 0; k < slots; ++k) DispObj(RepMe(Slot(TheNewGraph, first + k), NewUnk()));
    return;
  }
  SpecialPlots(minortype, majortype);
  SpecialAxes(minortype);
  if (minortype & kMinorGrids) SpecialGrids(minortype);
  {
    // The ranges come from the bounds the theory gives the variables: a
    // walk that meets no bound at all answers for the next variable too.
    const FruitlessWalksKnown walks;
    for (int32_t k = 0; k < slots; ++k) {
      Obj** v = k < gnSpaces.n ? gnSpaces.var(k) : nullptr;
      DispObj(RepMe(Slot(TheNewGraph, first + k), NewDefinedRange(v)));
    }
  }
  SetAutoGraphRange(TheNewGraph);
}

void FillInPlots(int32_t majortype, int32_t minortype) {
  switch (majortype) {
    case 2: fillNewGraph(minortype, majortype); return;
    case 3:
      SpecialCurvePlots(minortype);
      styleTheAddedCurve();
      break;
    case 4:
      SpecialSurfacePlots(minortype);
      if (lastChildIs('D')) {
        // Cycles through items 4 to 6: one surface gives (1 + 1) % 3 + 4 = 6, two give 4, three
        // give 5.
        oInitPopupValue(&SurfacePlotOf(lastChild())->transpopup, kTransparencyMenu, (nSurfacePlots + 1) % 3 + 4);
      }
      break;
    case 5: SpecialContourPlots(minortype); break;
    case 6:
      SpecialScatterPlots(minortype, majortype);
      if (lastChildIs('S')) {
        oInitPopupValue(&ScatPlotOf(lastChild())->markpopup, kMarkerMenu, (nScatterPlots + 2) % 5 + 2);
      }
      break;
    case 7: SpecialAxes(minortype); break;
    case 8: SpecialGrids(minortype); break;
    case 9: SpecialFieldPlots(minortype); break;
    case 10: SpecialTag(minortype); break;
    case 95:
      ExtraImplicitStuff();
      SpecialContourPlots(minortype);
      break;
    default: break;
  }
  DeSizeObj(TheNewGraph);
}

// A list, (cos t, sin t), or a list of names equal to one, (x, y) = (cos t,
// sin t), defines no one variable: the graph draws the list.
bool statesCoordinates(Obj** prop) {
  if (!IsEquation(prop)) return false;
  Obj** statement = Slot(prop, 0);
  if ((*statement)->type == 'm') return true;
  return (*statement)->type == '=' && (*Slot(statement, 0))->type == 'm';
}

// Implicit graphs are left out because they use the equation as it stands, through gnEquation.
// Selected props that are neither equations nor of type 'N' are passed over.
void makeSelectedDefinitions(int32_t majortype, int32_t minortype) {
  if (majortype == 95 || minortype == 180 || !TheSelection) return;
  for (const Sel* s = TheSelection; s->obj; ++s) {
    Obj** prop = GetObjProp(s->obj);
    if (!prop || !(IsEquation(prop) || isType(prop, 'N'))) continue;
    if (statesCoordinates(prop)) continue;
    StayInNotebook stay;  // past the dialog of a line that defines nothing
    MakeDefinition(prop, true, true);
  }
}

// Does the work that an error or a cancelled question can stop halfway; DoNewGraphStuff catches
// the code. The main theory is compiled before the graph, so that the definitions just made are in
// place when the graph's own props are bound.
void buildInTheNewGraph(int32_t majortype, int32_t minortype) {
  DeSizeObj(TheNewGraph);
  DeDrawGraph(TheNewGraph, false);
  ChangeNotebook();
  Compile(MainTheory);
  // The full compile did the mini compile the new graph asked for; the
  // graph's own declarations are bound when the graph is compiled.
  ReMiniCompile = 0;
  Compile(TheNewGraph);
  SetTheory(TheNewGraph);
  FillInPlots(majortype, minortype);
  if (minortype == 180) Compile(TheNewGraph);
}

void resetCommandState() {
  TypicalVector = TypicalRange = TypicalRange2 = nullptr;
  nCurvePlots = nSurfacePlots = nScatterPlots = nContourPlots = nFieldPlots = 0;
}
}  // namespace

void DeclarationProps(Obj** newgraph, int32_t minortype) {
  const char* text = oGetString(kDeclarationsComment);
  const int32_t width = 16 * (ActiveNotebook ? ActiveNotebook->prefs.exprSize[0] : 14);
  Obj** comment = NewComment(text ? text : "", width, 'c');
  (*comment)->collapsed = 1;
  declare(comment);
  if (minortype & kMinorRadial) GeneratePreDef(newgraph, 72);
  if (minortype == 196) ExtraComplex3DStuff();
  if (minortype == 180) ExtraImplicitStuff();
  static const int32_t flatLimits[] = {67, 66, 65, 64, 0};
  static const int32_t deepLimits[] = {67, 66, 71, 70, 68, 69, 0};
  for (const int32_t* id = (minortype & kMinor3D) ? deepLimits : flatLimits; *id; ++id) GeneratePreDef(newgraph, *id);
}

int32_t PickOverPlot(int32_t majtype, bool threedgraph, Obj** plot) {
  // The vector is offered before countPlot runs, because countPlot may take that very vector away
  // again; hence the null test further down.
  if (!TypicalVector) TypicalVector = firstExpression(plot);
  countPlot(plot);
  if ((majtype == 7 || majtype == 8 || majtype == 10) && !threedgraph) {
    if (isType(plot, 'D')) return 21;
    if (isType(plot, 'O')) return 22;
  }
  if (!TypicalVector) return 0;
  // A ';' node applies slot 0 to slot 1. On a 2D graph it means polar coordinates; in 3D the
  // predef tells cylindrical from spherical. The argument then replaces the vector, so that the
  // log test below sees the coordinates themselves.
  if ((*TypicalVector)->type == ';') {
    if (!threedgraph) {
      coordsys = polar;
    } else if (PredefID(Slot(TypicalVector, 0)) == 130) {
      coordsys = cylindrical;
    } else if (PredefID(Slot(TypicalVector, 0)) == 132) {
      coordsys = spherical;
    }
    TypicalVector = Slot(TypicalVector, 1);
  }
  if ((*TypicalVector)->type == 'm' && (*TypicalVector)->count - FirstSubObj(TypicalVector) >= 2) {
    auto isLog = [](Obj** e) { return (*e)->type == ';' && PredefID(Slot(e, 0)) == 32; };
    xlog = xlog || isLog(Slot(TypicalVector, FirstSubObj(TypicalVector)));
    ylog = ylog || isLog(Slot(TypicalVector, FirstSubObj(TypicalVector) + 1));
  }
  if (isType(plot, 'L') && IsKnowable(TypicalVector)) return threedgraph ? 242 : 177;
  return 0;
}

// Clears the flags first, as PickOverPlot never sets them back to cartesian or false. The 'X', 'R'
// and 'Y' props are walked last, so that they fill only the ranges the other plots left empty.
// When no plot decides, the major type and the coordinates found do.
int32_t GetMinorType(int32_t majtype) {
  threed = isType(TheNewGraph, 'Z');
  coordsys = cartesian;
  xlog = ylog = false;
  nContourPlots = countContours(TheNewGraph);
  int32_t minor = pickOverPlots(majtype, "LDOSF");
  if (!minor) minor = pickOverPlots(majtype, "XRY");
  if (minor) return minor;
  if (majtype == 6) {
    if (threed) return 230;
    if (coordsys == polar) return 1189;
    return logKind(161, 419, 674, 932);
  }
  if (threed) {
    if (coordsys == spherical) return 1114;
    if (coordsys == cylindrical) return 1115;
    return majtype == 9 ? 114 : 217;
  }
  if (majtype == 95) return 180;
  if (majtype == 4 || majtype == 5) return 22;
  if (majtype == 9) return 156;
  if (coordsys == polar) return 1157;
  return logKind(129, 387, 642, 900);
}

void VarNeeds(int32_t majortype, int32_t minortype) {
  gnSpaces.need = (minortype & kMinor3D) ? 3 : 2;
  int32_t indeps = 1, deps = 1;
  switch (majortype) {
    case 2:
      // Types 177, 180, 242 and 114 carry both kind bits (177 & 48 is 48), so neither kind test
      // holds for them and their counts are set by number.
      if (IsTwoIndependentKind(minortype)) indeps = 2;
      if (minortype == 196) indeps = deps = 2;
      if (minortype == 177) deps = 2;
      if (minortype == 242) deps = 3;
      if (minortype == 114) indeps = 3;
      if (IsScatterKind(minortype)) deps = gnSpaces.need;
      if (minortype == 180) {
        deps = 0;
        indeps = 2;
      }
      break;
    case 3:
      if (minortype & kMinor3D) deps = 2;
      break;
    case 4:
    case 5: indeps = 2; break;
    case 6:
    case 7:
    case 8:
    case 10: indeps = deps = 0; break;
    case 9:
      if (minortype == 156) indeps = 2;
      if (minortype == 114) indeps = 3;
      break;
    case 95:
      deps = 0;
      indeps = 2;
      break;
    default: break;
  }
  gnIndeps.need = indeps;
  gnDeps.need = deps;
  // What the axes cannot hold becomes abstract. A plain 2D curve needs 1 + 1 - 2 = 0, type 177
  // needs 1 + 2 - 2 = 1. Adding axes asks for no variables and would give a negative count, hence
  // the max.
  gnAbstracts.need = std::max(0, indeps + deps - gnSpaces.need);
}

// Needs the count VarNeeds has set. By default the first gnIndeps.need variables are independent
// and the rest dependent: a need of 2 fills dd with 0, 0, 1, 1, 1, 1, 1. A matching row of
// kSpecifics replaces both labels and defaults.
void setSpecifics(int32_t minortype) {
  for (int i = 0; i < 7; ++i) dd[i] = i >= gnIndeps.need;
  spacelabel = "xyz";
  depdefaults = dd;
  for (const Specifics& s : kSpecifics) {
    if (s.minor != minortype) continue;
    spacelabel = s.labels;
    depdefaults = s.deps;
  }
}

void DoNewGraphStuff(int32_t majortype, int32_t minortype) {
  Notebook* const notebook = ActiveNotebook;
  if (!notebook) return;
  HiliteSel(0);
  CheckReCompile();
  makeSelectedDefinitions(majortype, minortype);
  resetCommandState();
  if (majortype != 2) {
    TheNewGraph = GetNearestGraph();
    if (!TheNewGraph) {
      HiliteSel(1);
      oError(kErrNoGraphToAddTo);
    }
    minortype = majortype == 95 ? 180 : GetMinorType(majortype);
  }
  VarNeeds(majortype, minortype);
  setSpecifics(minortype);
  BlankSlots = notebook->prefs.blankSlots != 0;
  if (BlankSlots) {
    DummyOutVars();
  } else if (!PickOutVars(minortype)) {
    HiliteSel(1);
    return;
  }
  if (majortype == 2) CreateNewGraph(minortype);
  int16_t code = 0;
  {
    StayInNotebook stay;  // past the questions that name what the plots call
    // The code is held back until the theory is reset and a new graph is recorded or withdrawn;
    // oCheck raises it after that. An error other than kErrInterrupted leaves the new graph in the
    // notebook, recorded for undo.
    code = oPROTECT(buildInTheNewGraph(majortype, minortype));
  }
  ResetTheory();
  // A scatter graph with nothing to plot has gone already; a name the
  // user would not give takes a new graph out again.
  if (majortype == 2 && TheNewGraph) {
    if (code == kErrInterrupted) {
      WithdrawTheNewGraph();
    } else {
      recordTheNewGraph();
    }
  }
  HiliteSel(1);
  oCheck(code);
  ScrollToSel(TheNewGraph, -1);
}

void WithdrawTheNewGraph() {
  // Parent and index are read while the graph still exists, since both are needed after its
  // funeral.
  Obj** parent = (*TheNewGraph)->parent;
  const int32_t index = (*TheNewGraph)->parentindex;
  PropFuneral(TheNewGraph);
  DeleteObj(parent, index, index + 1);
  TheNewGraph = nullptr;
  DeSizeObj(parent);
  // With 12 props before the graph and one name declared meanwhile, 13 remain once the graph is
  // out, so the earlier undo record is dropped. With 12 left it is kept.
  if ((*MainTheory)->count != mainPropsBeforeTheNewGraph) ResetUndo();
  ChangeNotebook();
}
