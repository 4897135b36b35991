/*
 * Routes a mouse press on a prop to the part under it: a slotted prop offers its expressions
 * first, then its popups, and falls back on cAllProps, which selects or folds the prop. The
 * handlers measure from tWhere, so it must hold the prop's place before they are called. Popups
 * are tracked through trackPopup, which keeps the former item in savemenuid for GetMenuColor; a
 * change then goes to the function listed in kPropPopups, or to the separate paths for
 * definitions, surfaces and graphs. Rectangle buttons stand apart, their state held in one record
 * between press and release.
 */
#include "layout/propclicks.h"

#include <algorithm>
#include <vector>

#include "base/color.h"
#include "base/menus.h"
#include "base/pane.h"
#include "base/reals.h"
#include "base/error.h"
#include "base/window.h"
#include "expr/compile.h"
#include "expr/conclusion.h"
#include "expr/numbers.h"
#include "expr/popup.h"
#include "expr/predef.h"
#include "expr/vardef.h"
#include "graphs/animation.h"
#include "graphs/axes.h"
#include "graphs/contours.h"
#include "graphs/curves.h"
#include "graphs/fields.h"
#include "graphs/graphclicks.h"
#include "graphs/graphrecords.h"
#include "graphs/grids.h"
#include "graphs/redraw.h"
#include "graphs/scatterplots.h"
#include "graphs/surfaces.h"
#include "graphs/tags.h"
#include "expr/obj.h"
#include "expr/outline.h"
#include "expr/selection.h"
#include "layout/clicks.h"
#include "layout/desize.h"
#include "layout/engine.h"
#include "layout/rclicks.h"
#include "layout/typing.h"
#include "layout/updateprefs.h"
#include "notebook/comment.h"
#include "notebook/notebook.h"
#include "notebook/outline.h"
#include "notebook/views.h"
#include "rewrite/manipulationhooks.h"
#include "rewrite/rules.h"

namespace {
// The mark of a conclusion that could not be derived when its notebook was
// saved.
constexpr int16_t kErrNotDerivedWhenSaved = 13281;

// Handed to track by flipFolding as both its mouse functions, so that moving and releasing after a
// fold do nothing.
void ignoreDrag(oPoint*) {}

// Both ends of the press must lie left of the icon's right edge; a drag that starts on the icon
// and ends in the text does not count. Only x is tested, so the column runs the full height of the
// prop.
bool inIconColumn(const oPoint* downpt, const oPoint* uppt) {
  const oCoord iconRight = tWhere.left + dIconSize;
  return downpt->x < iconRight && uppt->x < iconRight;
}

// Folds or unfolds the outline children of a prop: it is laid out again
// from its first child on, and the rest of the double click is swallowed.
void flipFolding(Obj** prop) {
  FlipRow(prop);
  ScrollToSel(prop, kSelWhole);
  if (ActiveView) ActiveView->track(ignoreDrag, ignoreDrag, nullptr, 0);
}

// A prop folds only when PropAndKids counts more at its index than PropAndInlaws does. A prop
// without a parent has no index to count from, so the parent is tested before either call.
bool foldsOnDoubleClick(Obj** prop) {
  Obj** parent = (*prop)->parent;
  if (!oDoubleClick || !parent || (*prop)->level == kContinuesRow || (*prop)->locked) return false;
  const int32_t index = (*prop)->parentindex;
  return PropAndKids(parent, index) > PropAndInlaws(parent, index);
}


// std::clamp is undefined when its upper bound is below its lower one, which a very narrow
// equation can bring about, so hi is raised to lo first: with lo 40 and hi 37, every x becomes 40.
void clampInto(oPoint* p, oCoord lo, oCoord hi) { p->x = std::clamp(p->x, lo, std::max(lo, hi)); }

constexpr int32_t kColorMenu = 212;
// Compared with a popup's item, which names menu and entry together, and not with its value, which
// for the other entries is the packed colour.
constexpr int32_t kOtherColorItem = MenuItemCode(kColorMenu, 20);
constexpr int32_t kOtherColorPrompt = 307;

// Shows the popup's menu when the press lies on it (at the prop's place
// tWhere, or in view coordinates): 0 missed, 1 nothing new, 2 changed.
int trackPopup(popm* pop, oPoint* downpt, bool atProp) {
  // Stored before tracking, which may change the item, and stored even when the press misses. It
  // therefore belongs to the popup tried last, and GetMenuColor has to run before another popup is
  // tracked.
  savemenuid = pop->item;
  if (!ActiveView) return 0;
  return oClickPopup(pop, downpt, ActiveView, dSmallFont, atProp ? tWhere.left : 0, atProp ? tWhere.top : 0);
}

bool trackPropPopup(popm* pop, oPoint* downpt, uint8_t* changed, bool right) {
  return right ? RClickPropPopup(pop, downpt, changed, true) : ClickPropPopup(pop, downpt, changed);
}

// A popup of a prop and what choosing another item of it does, given the
// value it had before.
struct PropPopup {
  popm* (*of)(Obj** prop);
  // The popup already holds its new value when this runs, so a handler that needs the difference
  // must take the old one from before.
  void (*changed)(Obj** prop, popm* pop, int32_t before);
};
// The expression slots a press tries first (none listed: every child from
// FirstSubObj), then the popups.
struct PropPopups {
  char type;
  std::vector<int32_t> slots;
  std::vector<PropPopup> popups;
};

void redrawChanged(Obj** prop, popm*, int32_t) { PChangeObj(prop); }

// The colour of a plot's colour popup into its colour field.
template <oColor* (*colorOf)(Obj**)>
void colorChanged(Obj** prop, popm* pop, int32_t) {
  // Starts from the plot's present colour, because GetMenuColor opens the colour dialog on it and
  // leaves it untouched on Cancel.
  oColor c = *colorOf(prop);
  GetMenuColor(pop, &c);
  *colorOf(prop) = c;
  PChangeObj(prop);
}

oColor* curveColor(Obj** p) { return &CurvePlotOf(p)->color; }
oColor* scatColor(Obj** p) { return &ScatPlotOf(p)->color; }
oColor* axisColor(Obj** p) { return &AxisPlotOf(p)->color; }
oColor* tagColor(Obj** p) { return &TagPlotOf(p)->color; }
oColor* gridColor(Obj** p) { return &GridPlotOf(p)->color; }
oColor* fieldColor(Obj** p) { return &FieldPOf(p)->color; }
oColor* contourColor(Obj** p) { return &ContourPlotOf(p)->color; }

void contourResolutionChanged(Obj** prop, popm*, int32_t before) { ContourResolutionChanged(prop, before); }

// By kind of prop, its slots and its popups in the order a press tries
// them; surfaces try theirs by TrySurfacePopups.
const PropPopups kPropPopups[] = {
    {'I', {}, {{[](Obj** p) { return &IndepOf(p)->kind; }, redrawChanged}}},
    {'H', {}, {{[](Obj** p) { return &RuleOf(p)->manipulation; }, redrawChanged}}},
    {'L', {1, 2}, {{[](Obj** p) { return &CurvePlotOf(p)->colorpopup; }, colorChanged<curveColor>},
                   {[](Obj** p) { return &CurvePlotOf(p)->stylepopup; }, redrawChanged}}},
    {'S', {1, 2, 3}, {{[](Obj** p) { return &ScatPlotOf(p)->colorpopup; }, colorChanged<scatColor>},
                      {[](Obj** p) { return &ScatPlotOf(p)->markpopup; }, redrawChanged}}},
    {'X', {1, 2, 3}, {{[](Obj** p) { return &AxisPlotOf(p)->colorpopup; }, colorChanged<axisColor>},
                      {[](Obj** p) { return &AxisPlotOf(p)->sidepopup; }, redrawChanged}}},
    {'Y', {1, 2}, {{[](Obj** p) { return &TagPlotOf(p)->colorpopup; }, colorChanged<tagColor>},
                   {[](Obj** p) { return &TagPlotOf(p)->alignpopup; }, redrawChanged},
                   {[](Obj** p) { return &TagPlotOf(p)->stempopup; }, redrawChanged}}},
    {'R', {1, 2, 3, 4}, {{[](Obj** p) { return &GridPlotOf(p)->colorpopup; }, colorChanged<gridColor>}}},
    {'F', {1, 2, 3}, {{[](Obj** p) { return &FieldPOf(p)->colorpopup; }, colorChanged<fieldColor>},
                      {[](Obj** p) { return &FieldPOf(p)->armspopup; }, redrawChanged},
                      {[](Obj** p) { return &FieldPOf(p)->headpopup; }, redrawChanged},
                      {[](Obj** p) { return &FieldPOf(p)->densitypopup; }, redrawChanged},
                      {[](Obj** p) { return &FieldPOf(p)->sizepopup; }, redrawChanged}}},
    {'O', {1, 2, 3, 4}, {{[](Obj** p) { return &ContourPlotOf(p)->spacepopup; }, redrawChanged},
                         {[](Obj** p) { return &ContourPlotOf(p)->colorpopup; }, colorChanged<contourColor>},
                         {[](Obj** p) { return &ContourPlotOf(p)->stylepopup; }, redrawChanged},
                         {[](Obj** p) { return &ContourPlotOf(p)->respopup; }, contourResolutionChanged},
                         {[](Obj** p) { return &ContourPlotOf(p)->labelspopup; }, redrawChanged}}},
    {'D', {1, 2, 3, 4}, {}},
};

// A surface's colouring slot takes presses unless it colours in one colour.
bool slotTakesPresses(Obj** prop, int32_t slot) {
  return (*prop)->type != 'D' || slot != 4 || SurfacePlotOf(prop)->interppopup.value != 1;
}

// Tracks one popup: hit, and when changed, its colour read when it is a
// colour popup.
bool surfacePopup(Obj** surface, oPoint* downpt, popm* (*of)(Obj**), oColor* (*colorOf)(Obj**), bool right) {
  uint8_t changed = 0;
  if (!trackPropPopup(of(surface), downpt, &changed, right)) return false;
  if (changed) {
    // These popups can show a menu other than the colour menu, and their value is then no colour;
    // in that case the surface is only redrawn and its stored colour stays.
    if (of(surface)->rootmenu == kColorMenu && colorOf) {
      oColor c = *colorOf(surface);
      GetMenuColor(of(surface), &c);
      *colorOf(surface) = c;
    }
    PChangeObj(surface);
  }
  return true;
}

// Null for a kind without a row, such as 'V'; slotsAndPopups then offers all children from
// FirstSubObj.
const PropPopups* popupsOf(Obj** prop) {
  for (const PropPopups& row : kPropPopups)
    if (row.type == (*prop)->type) return &row;
  return nullptr;
}

// Only the item of the class a predefined name has can be chosen (0: all).
void enableClassItems(int32_t only) {
  mGetPopupHandle(kClassMenu);
  // The enabling belongs to the menu, not to one definition's popup, so varDefPopups calls this
  // again with 0 right after tracking. With only at 3, items 1, 2, 4 and 5 are disabled.
  for (int32_t i = 1; i <= 5; ++i) oEnableMenu(MenuItemCode(kClassMenu, i), only == 0 || i == only);
}

// A new behaviour given to a definition without a name names it after the
// predefined id.
void nameAfterBehaviour(Obj** def) {
  const int32_t id = VarDefOf(def)->behaviorpop.value;
  // A name already given is kept. The ids 0, 1023 and -1 give no name, so the slot stays unknown
  // for them.
  if (!IsUnk(Slot(def, 0)) || id == 0 || id == 1023 || id == -1) return;
  char name[kStrvalSize] = {};
  IDToShortName(id, name);
  SetObj(def, 0, NewSym(name));
}

// The class and behaviour popups of a definition: a class change lays the
// whole notebook out again after a click (a right click only redraws the
// definition), a behaviour change sets the class and recompiles.
bool varDefPopups(Obj** def, oPoint* downpt, bool right) {
  // Read once before tracking, so that the limiting of the class menu and its undoing are decided
  // by the same answer.
  const bool predefined = VarDefOf(def)->behaviorpop.value != 0;
  if (predefined) enableClassItems(VarDefOf(def)->classpop.value);
  uint8_t classChanged = 0, behaviourChanged = 0;
  const bool classHit = trackPropPopup(&VarDefOf(def)->classpop, downpt, &classChanged, right);
  if (predefined) enableClassItems(0);
  // Tried only when the class popup was missed, so at most one of the two changes is handled for a
  // press.
  const bool behaviourHit = !classHit && trackPropPopup(&VarDefOf(def)->behaviorpop, downpt, &behaviourChanged, right);
  if (classChanged) {
    PChangeObj(def);
    if (!right) DeSizeNotebook(ActiveNotebook);
  } else if (behaviourChanged) {
    // The class and the name are set first, so that the redraw and the compilation of the main
    // theory both meet the finished definition.
    SetVarDefClass(def);
    nameAfterBehaviour(def);
    PChangeObj(def);
    Compile(MainTheory);
  }
  return classHit || behaviourHit;
}

// The prop's expression slots, then its popups; true when one took the
// press (a popup hit but unchanged leaves nothing selected).
bool slotsAndPopups(Obj** prop, oPoint* downpt, oPoint* uppt, Sel* sel, bool right) {
  const PropPopups* row = popupsOf(prop);
  const HitTest isIn = right ? RClickIsIn : ClickIsIn;
  // A listed slot is skipped when the prop has too few children: a field with a count of 3 has
  // slots 0 to 2, so its listed slot 3 is passed over. When slots are listed, the other children
  // are not offered at all.
  if (row && !row->slots.empty()) {
    for (int32_t slot : row->slots)
      if (slot < (*prop)->count && slotTakesPresses(prop, slot) && isIn(Slot(prop, slot), downpt, uppt, sel))
        return true;
  } else if (OfferChildren(prop, FirstSubObj(prop), downpt, uppt, sel, isIn)) {
    return true;
  }
  // Definitions and surfaces leave here because their popups depend on one another; the 'D' row of
  // the table serves only for its slots.
  if ((*prop)->type == 'V') return varDefPopups(prop, downpt, right);
  if ((*prop)->type == 'D') return TrySurfacePopups(prop, downpt, right);
  if (!row) return false;
  for (const PropPopup& p : row->popups) {
    uint8_t changed = 0;
    popm* pop = p.of(prop);
    // Has to be read ahead of tracking, which overwrites it; contourResolutionChanged computes its
    // steps from it.
    const int32_t before = pop->value;
    if (!trackPropPopup(pop, downpt, &changed, right)) continue;
    if (changed) p.changed(prop, p.of(prop), before);
    return true;
  }
  return false;
}

// The rectangle button being tracked.
struct RectButton {
  // Copied from the caller, whose zone may be gone by the time the mouse is released. The pane and
  // arg are kept as pointers and must last until then.
  oZone zone;
  oPane* pane;
  void (*proc)(uint8_t* arg, oPane* pane);
  uint8_t* arg;
  bool inverted;
} button;

void followButton(oPoint* p) {
  // The inverted flag mirrors what is on the pane, and inverting twice restores it, so the zone is
  // inverted only when the mouse crosses its edge. Inverting on each move would make the button
  // flicker and lose step with the flag.
  if (oPtInZone(&button.zone, p) == button.inverted) return;
  button.pane->invertZone(&button.zone, nullptr);
  button.inverted = !button.inverted;
}

void releaseButton(oPoint*) {
  // Not inverted means the mouse had left the button, so the release cancels it. Otherwise the
  // zone is put back to normal before proc runs, since proc may draw over it or start another
  // button.
  if (!button.inverted) return;
  button.pane->invertZone(&button.zone, nullptr);
  button.inverted = false;
  button.proc(button.arg, button.pane);
}
}  // namespace

int32_t savemenuid = 0;

bool WaitsForDerivation(Obj** prop) {
  const Conclusion* c = ConclusionOf(prop);
  return (*prop)->type == 'C' && (c->unfounded || c->errorcode == kErrNotDerivedWhenSaved);
}

// The selection is emptied first, so a press that selects nothing, or one that folds the prop,
// leaves no old selection behind. The parent test keeps a prop without a parent from being
// selected by its icon column.
void cAllProps(Obj** obj, oPoint* downpt, oPoint* uppt, Sel* sel, bool wholepropok) {
  SetWholeSel(sel, nullptr, kSelWhole);
  if (!wholepropok && !((*obj)->parent && inIconColumn(downpt, uppt))) return;
  if (foldsOnDoubleClick(obj)) flipFolding(obj);
  else SetWholeSel(sel, obj, kSelWhole);
}

void cEquation(Obj** prop, oPoint* downpt, oPoint* uppt, Sel* sel) {
  // With tWhere.left 100, an icon of 16 and dTwo 2, x must exceed 118. The derivation is tested
  // before the equation, so a press on the formula of a waiting conclusion derives it again
  // instead of selecting in it.
  const bool rightOfIcon = downpt->x > tWhere.left + dIconSize + dTwo;
  if (rightOfIcon && WaitsForDerivation(prop)) {
    // A conclusion may have come here by its error code alone; setting the flag marks it like the
    // other waiting ones before it is queued.
    ConclusionOf(prop)->unfounded = 1;
    ManipHooks().queueReManipulate(prop);
    return;
  }
  Obj** equation = Slot(prop, 0);
  if (ClickIsIn(equation, downpt, uppt, sel)) return;
  if (rightOfIcon) {
    // The equation's zone is relative to the prop. With tWhere.left 100, an equation from 20 to
    // 80, dTwo 2 and dOne 1, the limits are 122 and 179, so a press at 300 is tried again at 179.
    // Only x moves, and it moves in the caller's points.
    const oCoord lo = tWhere.left + (*equation)->where.left + dTwo;
    const oCoord hi = tWhere.left + (*equation)->where.right - dOne;
    clampInto(downpt, lo, hi);
    clampInto(uppt, lo, hi);
    if (ClickIsIn(equation, downpt, uppt, sel)) return;
  }
  cAllProps(prop, downpt, uppt, sel, false);
}

void cTheory(Obj** theory, oPoint* downpt, oPoint* uppt, Sel* sel) {
  if (ClickChildren(theory, FirstSubObj(theory), downpt, uppt, sel)) return;
  cAllProps(theory, downpt, uppt, sel, false);
}

void cPageBreak(Obj** prop, oPoint* downpt, oPoint* uppt, Sel* sel) { cAllProps(prop, downpt, uppt, sel, false); }

void cComment(Obj** comment, oPoint* downpt, oPoint* uppt, Sel* sel) {
  // Only the press itself is tested here, and cAllProps is told to accept the whole prop, so
  // dragging out of the icon still selects the comment.
  if (downpt->x < tWhere.left + dIconSize) {
    cAllProps(comment, downpt, uppt, sel, true);
    return;
  }
  ZeroSel(sel);
  ClickComment(comment, downpt);
}

void cSlottedProp(Obj** prop, oPoint* downpt, oPoint* uppt, Sel* sel) {
  if (slotsAndPopups(prop, downpt, uppt, sel, false)) return;
  cAllProps(prop, downpt, uppt, sel, true);
}

bool RClickSlotsAndPopups(Obj** prop, oPoint* downpt, oPoint* uppt, Sel* sel) {
  return slotsAndPopups(prop, downpt, uppt, sel, true);
}

bool ClickPropPopup(popm* pop, oPoint* downpt, uint8_t* retval) {
  const int r = trackPopup(pop, downpt, true);
  *retval = r == 2;
  if (pop->rootmenu == kColorMenu && pop->item == kOtherColorItem) *retval = r != 0;
  return r != 0;
}

bool RClickPropPopup(popm* pop, oPoint* downpt, uint8_t* retval, bool atProp) {
  const int r = trackPopup(pop, downpt, atProp);
  *retval = r == 2;
  return r != 0;
}

void GetMenuColor(popm* pop, oColor* pcolor) {
  if (pop->item != kOtherColorItem) {
    oUnpackColor(pcolor, pop->value, occBGR);
    return;
  }
  // The dialog works on a copy, so Cancel leaves the caller's colour as it came in. That colour is
  // also where the dialog starts, so pcolor must be set before the call.
  oColor chosen = *pcolor;
  if (oColorWheelDialog(oGetString(kOtherColorPrompt), &chosen)) *pcolor = chosen;
  else oInitPopup(pop, kColorMenu, savemenuid);
}

bool TrySurfacePopups(Obj** surface, oPoint* downpt, bool right) {
  for (popm* (*of)(Obj**) : {+[](Obj** p) { return &SurfacePlotOf(p)->meshpopup; },
                             +[](Obj** p) { return &SurfacePlotOf(p)->transpopup; }}) {
    uint8_t changed = 0;
    if (!trackPropPopup(of(surface), downpt, &changed, right)) continue;
    if (changed) {
      ChangeNotebook();
      DeSizeNDraw(surface);
      // The surface may sit deeper than directly under its graph, so the parents are climbed up to
      // the nearest graph and no further.
      for (Obj** up = (*surface)->parent; up; up = (*up)->parent)
        if (IsGraph(up)) {
          DeDrawGraph(up, false);
          break;
        }
    }
    return true;
  }
  uint8_t changed = 0;
  if (trackPropPopup(&SurfacePlotOf(surface)->interppopup, downpt, &changed, right)) {
    if (changed) {
      // The colouring is set before the redraw, because it sets up the low and high popups that
      // the redraw shows.
      SetSurfaceColoring(surface, SurfacePlotOf(surface)->interppopup.value);
      PChangeObj(surface);
    }
    return true;
  }
  return surfacePopup(surface, downpt, [](Obj** p) { return &SurfacePlotOf(p)->lowpopup; },
                      [](Obj** p) { return &SurfacePlotOf(p)->lowcolor; }, right) ||
         surfacePopup(surface, downpt, [](Obj** p) { return &SurfacePlotOf(p)->highpopup; },
                      [](Obj** p) { return &SurfacePlotOf(p)->highcolor; }, right);
}

void ContourResolutionChanged(Obj** contour, int32_t before) {
  // Two steps, as from 5 to 7, resolve the sheet twice with -1; the count moves towards 0 from
  // either side, so the loop ends. The plot is marked changed before each step and once more after
  // the last.
  int32_t steps = ContourResolutionSteps(GetGraphResolution(contour), before, ContourPlotOf(contour)->respopup.value);
  while (steps != 0) {
    PChangeObj(contour);
    ResolveSurfacePlot(contour, steps > 0 ? -1 : 1);
    steps += steps > 0 ? -1 : 1;
  }
  PChangeObj(contour);
}

int32_t ContourResolutionSteps(int32_t g, int32_t oldValue, int32_t newValue) {
  // Value 1 is replaced by the 11 - g it stands for before subtracting. With g at 3 it means 8:
  // going from 5 to 1 gives 3 steps, and from 1 to 5 gives -3.
  if (newValue == 1) return 11 - oldValue - g;
  if (oldValue == 1) return newValue + g - 11;
  return newValue - oldValue;
}

void TrackRectButton(const oZone* prect, oPane* pane, void (*proc)(uint8_t* arg, oPane* pane), uint8_t* arg) {
  // The press already lies on the button, so it starts out inverted; the flag and the call below
  // must agree for followButton to work.
  button = {*prect, pane, proc, arg, true};
  pane->invertZone(&button.zone, nullptr);
  pane->track(followButton, releaseButton, nullptr, 0);
}

// The popups of a graph's range rows: the aspect redraws the graph, the
// view (and a 3D graph's perspective) lays it out and images it again.
bool graphDetailPopups(Obj** graph, oPoint* downpt) {
  uint8_t changed = 0;
  if (ClickPropPopup(&GraphRecord(graph)->aspectpopup, downpt, &changed) && changed) {
    PChangeObj(graph);
    return true;
  }
  // A changed view keeps the perspective popup from being tried. That one is read only for graphs
  // of type 'Z', so the type test has to stand before G3DOf.
  const bool view = ClickPropPopup(&GraphRecord(graph)->viewpopup, downpt, &changed) && changed;
  const bool perspective =
      !view && (*graph)->type == 'Z' && ClickPropPopup(&G3DOf(graph)->persppopup, downpt, &changed) && changed;
  if (!view && !perspective) return false;
  FromKeyboard = 1;
  DeSizeObj(graph);
  DeDrawGraph(graph, false);
  ChangeNotebook();
  return true;
}

// The popups of the animation row: a new speed lays the graph out again;
// whether the end is a frame recomputes the settings and drops the frames.
bool animationPopups(Obj** graph, oPoint* downpt) {
  uint8_t changed = 0;
  if (ClickPropPopup(&GraphRecord(graph)->speedpopup, downpt, &changed) && changed) {
    DeSizeNDraw(graph);
    return true;
  }
  if (!ClickPropPopup(&GraphRecord(graph)->uptopopup, downpt, &changed) || !changed) return false;
  FixAniParms(graph, nullptr);
  InvalidateAnimatedGraph(graph);
  PChangeObj(graph);
  return true;
}

bool GraphPlotsAndPopups(Obj** graph, oPoint* downpt, oPoint* uppt, Sel* sel, HitTest isIn) {
  const GraphCommon* g = GraphRecord(graph);
  // The plots can be pressed when either the details or the animation is shown, while the popups
  // below each need their own row to be shown.
  if ((g->showdetails || g->animated) && OfferChildren(graph, FirstProp(graph), downpt, uppt, sel, isIn)) return true;
  if (GraphRecord(graph)->animated && animationPopups(graph, downpt)) return true;
  return GraphRecord(graph)->showdetails && graphDetailPopups(graph, downpt);
}

// Only the right and bottom edges are tested, so a point left of or above tWhere counts as inside.
bool InGraphIcon(const oPoint* downpt) {
  return downpt->x < tWhere.left + dIconSize && downpt->y < tWhere.top + dIconSize;
}

void cGraph(Obj** graph, oPoint* downpt, oPoint* uppt, Sel* sel) {
  if (GraphPlotsAndPopups(graph, downpt, uppt, sel, ClickIsIn)) return;
  // Tested ahead of ClickGraph, so that a press on the icon selects the graph instead of starting
  // a drag.
  if (InGraphIcon(downpt)) return cAllProps(graph, downpt, uppt, sel, true);
  ClickGraph(graph, downpt);
}
