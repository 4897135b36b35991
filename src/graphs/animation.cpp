/*
 * Plays a graph while a parameter runs through a range, and saves the frames to a file. Starting
 * evaluates the range, checks the frame count and picks a frame by the clock; each frame writes
 * the parameter's value into an assumption of the graph's theory, then copies a pixel map already
 * held or draws a new one. gAnimatingGraph is the running graph and MostRecentAnimatingGraph the
 * one whose maps are kept, so a paused graph can resume with its frames. SetupVars reads
 * gAnimatingGraph, so that must be set first.
 */
#include "graphs/animation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "base/backend.h"
#include "base/breath.h"
#include "base/error.h"
#include "base/errordialog.h"
#include "base/pane.h"
#include "base/pixmap.h"
#include "base/reals.h"
#include "base/zone.h"
#include "expr/commute.h"
#include "expr/compile.h"
#include "expr/conclusion.h"
#include "expr/construct.h"
#include "expr/errors.h"
#include "expr/lookup.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/selection.h"
#include "expr/theory.h"
#include "expr/variables.h"
#include "graphs/graphclicks.h"
#include "graphs/graphcursor.h"
#include "graphs/graphlayout.h"
#include "graphs/graphrecords.h"
#include "graphs/limits.h"
#include "graphs/pxcache.h"
#include "graphs/redraw.h"
#include "graphs/rotation.h"
#include "layout/desize.h"
#include "layout/engine.h"
#include "layout/highlight.h"
#include "layout/ports.h"
#include "layout/updateprefs.h"
#include "notebook/notebook.h"
#include "notebook/prefs.h"
#include "notebook/views.h"
#include "numeric/calc.h"
#include "rewrite/equiv.h"
#include "output/animationfile.h"

Obj** gAnimatingGraph = nullptr;
Obj** MostRecentAnimatingGraph = nullptr;
// StartAnimatingRisky skips one start of this graph and clears the mark, so the click that stopped
// an animation does not start it again.
Obj** RecentlyClickedGraph = nullptr;
RangeLoop animationloop;
// starttime is when frame 0 would have been shown, moved back on a resume; nexttime is when the
// next frame is due.
int64_t starttime = 0, nexttime = 0;
bool recentlycalced = false;

namespace {
constexpr int16_t kNewFrameLine1 = 301, kNewFrameLine2 = 302, kPurgedFrameLine1 = 303, kPurgedFrameLine2 = 304;
// The picture beside the notice, resource 855.
constexpr int32_t kCalculatorPicture = 0x3000 + 16 * (855 - 800);
constexpr int32_t kDefaultSpeed = 10;
constexpr int kSelectionEntriesLooked = 5;

// Holds gAnimatingGraph between PrepAnimated1Draw and CleanupAnimated1Draw. There is one slot, so
// such pairs must not nest.
Obj** save1graph = nullptr;
Obj** range = nullptr;
Obj** step = nullptr;
Obj** frames = nullptr;
// Indexed by frame number and owner of its maps; null marks a frame not held. A map in it may have
// been purged, so isPurged must be asked before its pixels are used.
std::vector<oPixMap*> gaListOfPxMaps;
int32_t ndigits = 0;
// Ticks per frame times 60: a speed of 10 gives 600.
int64_t sixtyclocksperframe = 0;

bool is3D(Obj** graph) { return (*graph)->type == 'Z'; }
// The first of three neighbouring slots: the range equation, the step and the frame count.
int32_t animationSlot(Obj** graph) { return is3D(graph) ? kG3DFirstSlot + 3 : kGraphFirstSlot + 2; }

// Ticks a frame lasts; a speed of 0, which no menu item gives, counts as
// the default.
int32_t speedOf(Obj** graph) {
  const int32_t speed = GraphRecord(graph)->speedpopup.value;
  return speed > 0 ? speed : kDefaultSpeed;
}

// The three handles point at children of the graph, so they must be fetched again once one of
// those children is replaced.
void SetupVars() {
  SettWhere(gAnimatingGraph);
  SetBounds(gAnimatingGraph);
  const int32_t base = animationSlot(gAnimatingGraph);
  range = Slot(gAnimatingGraph, base);
  step = Slot(gAnimatingGraph, base + 1);
  frames = Slot(gAnimatingGraph, base + 2);
}

bool isPlainVariable(Obj** node) { return node && (*node)->type == 'v'; }
bool isRangeEquation(Obj** node) {
  return node && (*node)->type == '=' && (*node)->count >= 2 && (*Slot(node, 1))->type == ':';
}

void clearFrame(int32_t i) {
  delete gaListOfPxMaps[i];
  gaListOfPxMaps[i] = nullptr;
}

// The value becomes part of the equation either way. An existing definition only has its right
// side replaced; a new assumption changes the theory's props, so the graph is compiled.
void SetParameterDefinition(Obj** value) {
  if (Obj** definition = FindParameterDefinition(nullptr)) {
    SetObj1(definition, value);
    ConclusionOf((*definition)->parent)->definition = 1;
    return;
  }
  Obj** prop = NewAssum(nEqual(DupObj(animationloop.var), value));
  InsertDeclaration(prop, gAnimatingGraph);
  ConclusionOf(prop)->definition = 1;
  Compile(gAnimatingGraph);
}

void RecalcSetParameter() {
  // Computed from the index instead of summed step by step, so rounding errors do not pile up: min
  // 2, inc 0.5 and index 3 give 3.5.
  animationloop.current = animationloop.min + animationloop.inc * animationloop.index;
  SetParameterDefinition(NewReal(animationloop.current));
}

// The graph's theory current around the call, reset whatever it raises.
template <class F>
void inGraphTheory(Obj** graph, F call) {
  SetTheory(graph);
  const int16_t code = oPROTECT(call());
  ResetTheory();
  oCheck(code);
}

void drawFrameText(const char* text, oCoord x) {
  DrawPort->drawDeluxeString(text, dItalic[2], x, vbounds.top + dTinySize, &oBlack, 0);
}

// Draws the current frame into DrawPort, which RedrawToPx has pointed at a pixel map. The labels
// and border come after the image so that they lie on top; without preferences all of them are
// drawn.
void RecalcRedraw() {
  DeQualifyGraphTheory(gAnimatingGraph);
  // The error is caught so that the flag is cleared before it is raised again.
  gPrecalculating = true;
  const int16_t code = oPROTECT(DrawGraphImage(gAnimatingGraph));
  gPrecalculating = false;
  oCheck(code);
  const Prefs* prefs = UpdatePrefs;
  char text[64];
  if (!prefs || prefs->animationParamValue) {
    std::snprintf(text, sizeof text, "%#1.*g", ndigits, animationloop.current);
    drawFrameText(text, vbounds.right - dTinySize / 2 - DrawPort->stringWidth(text, dItalic[2]));
  }
  if (!prefs || prefs->animationFrameNo) {
    // Frames count from 0 inside and from 1 on screen.
    std::snprintf(text, sizeof text, "%hd", static_cast<short>(animationloop.index + 1));
    drawFrameText(text, vbounds.left + dTinySize / 2);
  }
  if (!prefs || prefs->animationBorder) DrawPort->frameZone(&vbounds, dOne, &oBlack, oSolid, 0);
}

void DrawCalculatorMessage(const char* line1, const char* line2) {
  const oCoord point = dOne;
  const oZone icon = {vbounds.left + 4 * point, vbounds.bottom - 20 * point, vbounds.left + 20 * point,
                      vbounds.bottom - 4 * point, 0, 0};
  DrawPort->drawImage(kCalculatorPicture, &icon, &oDkGray, &oWhite, 0);
  // The wider of the two lines sets the width of the box erased behind the text.
  const oCoord width = std::max(DrawPort->stringWidth(line1, dPlain[1]), DrawPort->stringWidth(line2, dPlain[1]));
  oZone box = {icon.right + 4 * point, vbounds.bottom - 4 * point - 2 * dSmallSize, icon.right + 4 * point + width,
               vbounds.bottom - 4 * point, 0, 0};
  const oZone clip = DrawPort->clipzone;
  DrawPort->clipToZone(&vbounds);
  oZone erased = box;
  oInsetZone(&erased, -point, -point);
  DrawPort->eraseZone(&erased);
  const oCoord y = box.top + dSmallSize / 2 + dSmallSize / 4;
  DrawPort->drawString(line1, dPlain[1], box.left, y);
  DrawPort->drawString(line2, dPlain[1], box.left, y + dSmallSize);
  DrawPort->clipToZone(&clip);
}

// Takes over the map: it is deleted when drawing fails, else it goes into the frame list after
// being copied to the screen.
void RedrawToPx(oPixMap* map) {
  oGraphPort* port = DrawPort;
  SetDrawPort(map);
  const int16_t code = oPROTECT(RecalcRedraw());
  // The port is put back before the error check, so that a failure does not leave DrawPort on a
  // deleted map.
  SetDrawPort(port);
  if (code) {
    delete map;
    oError(code);
  }
  DrawPort->restorePix(vbounds.left, vbounds.top, map);
  gaListOfPxMaps[animationloop.index] = map;
}

// The preflight: a pixel map tried for every frame not held yet; 13312
// when memory runs out first. Only the frames of an earlier run stay.
// A frame zone that holds no pixel needs none: nothing is kept or drawn.
void preflightFrames() {
  if (oEmptyZone(&vbounds)) return;
  // Indices of the maps obtained by this trial, new or reallocated. They hold no drawn frame, so
  // they must not stay in the list.
  std::vector<int32_t> marked;
  bool failed = false;
  for (int32_t i = 0; i < animationloop.topIndex && !failed; ++i) {
    oPixMap*& map = gaListOfPxMaps[i];
    if (!map) {
      map = oTryPixMap(&vbounds);
      if (map) marked.push_back(i);
      else failed = true;
    } else if (map->isPurged()) {
      if (map->realloc()) marked.push_back(i);
      else failed = true;
    }
  }
  if (failed) oErrorDialog(kErrAnimationMemory);
  // The trial maps go on success too; RedrawGraph makes each one again when its frame comes up.
  for (int32_t i : marked) clearFrame(i);
}

// The parameter the selection names: a knowable entry of class 2 or less,
// else a variable inside an entry that is no graph. An entry is the node
// the person selected: a drag over one operand of a sum selects that
// operand as a range of the sum.
Obj** selectedParameter() {
  if (!TheSelection) return nullptr;
  int n = 0;
  while (n < kSelectionEntriesLooked && TheSelection[n].obj) ++n;
  // The whole selection is tried for a direct hit first; only then does the second pass look
  // inside the entries, so a variable selected by itself wins over one within an earlier
  // expression.
  for (int i = 0; i < n; ++i) {
    Obj** obj = SelectedNode(&TheSelection[i]);
    if (IsKnowable(obj) && GetClass(obj) <= 2) return obj;
  }
  for (int i = 0; i < n; ++i) {
    Obj** obj = SelectedNode(&TheSelection[i]);
    if (IsGraph(obj)) continue;
    // The 1 accepts class 1 besides class 2, and false leaves out predefined names.
    if (Obj** v = GetAVariable(obj, nullptr, nullptr, 1, false)) return v;
  }
  return nullptr;
}

// The selected graph comes first, then the running one, then the most recent one. A candidate from
// another notebook than the active one is replaced by the nearest graph, so the result can still
// be null.
Obj** commandGraph() {
  Obj** graph = GetSelectedGraph();
  if (!graph) graph = gAnimatingGraph;
  if (!graph) graph = MostRecentAnimatingGraph;
  if (!graph || GetObjNotebook(graph) != ActiveNotebook) graph = GetNearestGraph();
  return graph;
}

void failStart(int16_t code, Obj** named) {
  // Cleared before the error is raised, so that no half-started animation is left behind.
  gAnimatingGraph = nullptr;
  ErrorNObj(code, named);
}

void setUpLoop(Obj** graph) {
  // Names the step as the node to show should its calculation fail.
  SetErrorNObj(step);
  inGraphTheory(graph, [] {
    const double inc = CalcToReal(step);
    animationloop.init(range, inc, 1, true);
    if (animationloop.var) ResetTempValue(animationloop.var);
  });
  SetErrorNObj(nullptr);
}

// Rejects a range without frames, blaming an empty range first, then an unusable step, then the
// frame count.
void checkFrameCount(Obj** graph) {
  if (animationloop.topIndex < 1) {
    if (animationloop.min == animationloop.max) ErrorNObj(kErrAnimationRangeEmpty, range);
    if (oIsWicked(animationloop.inc)) ErrorNObj(kErrNotAPlainVariable, step);
    ErrorNObj(kErrAnimationFrames, frames);
  }
  // With the popup at 0 the end of the range is a frame of its own, so a topIndex of 10 becomes
  // 11. The sum is 64 bits wide so that it cannot overflow before the limit is checked.
  const int64_t count = int64_t{animationloop.topIndex} + (GraphRecord(graph)->uptopopup.value == 0 ? 1 : 0);
  if (count > kMostAnimationFrames) ErrorNObj(kErrAnimationFrames, frames);
  animationloop.topIndex = static_cast<int32_t>(count);
}

int64_t now() { return oGetBackend().ticks(); }
}  // namespace

int32_t FrameListSize() { return static_cast<int32_t>(gaListOfPxMaps.size()); }
// No bounds check: i must lie below FrameListSize(), and the map may be null.
oPixMap* FrameAt(int32_t i) { return gaListOfPxMaps[i]; }

// Deletes the maps and makes one empty slot per frame, so topIndex must be set first; with 0 the
// list ends up empty.
void ResetListOfPxMaps() {
  for (oPixMap* map : gaListOfPxMaps) delete map;
  gaListOfPxMaps.assign(static_cast<size_t>(std::abs(int64_t{animationloop.topIndex})), nullptr);
}

// Returns the equation, not the prop; callers reach the prop through its parent. With a graph
// given, the first assumption that equates a plain variable counts; with null, the running graph
// is searched for the one on animationloop.var.
Obj** FindParameterDefinition(Obj** graph) {
  Obj** theory = graph ? graph : gAnimatingGraph;
  if (!theory) return nullptr;
  for (int32_t i = FirstProp(theory); i < (*theory)->count; ++i) {
    Obj** prop = Slot(theory, i);
    if (!prop || (*prop)->type != 'A') continue;
    Obj** equation = ConclusionOf(prop)->equation;
    if (!equation || (*equation)->type != '=' || !isPlainVariable(Slot(equation, 0))) continue;
    if (graph || (animationloop.var && Equiv(Slot(equation, 0), animationloop.var))) return equation;
  }
  return nullptr;
}

// Uses gAnimatingGraph only to let SetupVars find the range and leaves it null, so a running
// animation has to be finished before.
void RemoveParameterDefinition(Obj** graph) {
  gAnimatingGraph = graph;
  SetupVars();
  if (range && (*range)->type == '=') {
    animationloop.var = Slot(range, 0);
    if (Obj** definition = FindParameterDefinition(graph)) {
      Obj** prop = (*definition)->parent;
      Obj** parent = (*prop)->parent;
      for (int32_t i = FirstProp(parent); i < (*parent)->count; ++i)
        if (Slot(parent, i) == prop) {
          DeleteObj(parent, i, i + 1);
          break;
        }
      Compile(graph);
    }
  }
  // The variable is a node inside the graph, not a copy, so it is not kept once the work is done.
  animationloop.var = nullptr;
  gAnimatingGraph = nullptr;
}

void DoStartAnimation() {
  Obj** graph = commandGraph();
  if (!graph) oError(kErrNoAnimatedGraph);
  // Ends any running animation and drops this graph's old frames and parameter definition. It also
  // clears gAnimatingGraph, so that is set only afterwards.
  stopanimation(graph);
  gAnimatingGraph = graph;
  SetupVars();
  CheckReCompile();
  if (Obj** parameter = selectedParameter()) {
    if (!isPlainVariable(parameter)) failStart(kErrNotAPlainVariable, parameter);
    // The selected variable becomes the range's parameter, as a copy, so the selected node stays
    // where it is.
    SetObj0(range, DupObj(parameter));
  } else if (range && (*range)->type == '=' && !isPlainVariable(Slot(range, 0))) {
    failStart(kErrNoAnimatedGraph, TheSelection ? TheSelection[0].obj : nullptr);
  }
  if (!GraphRecord(graph)->animated) {
    GraphRecord(graph)->animated = 1;
    DeSizeObj(graph);
    ChangeNotebook();
    ScrollToSel(graph, -1);
  }
  StartAnimating(graph);
}

// The running graph goes before the nearest one; with neither there is only a beep.
void DoStopAnimation() {
  Obj** graph = gAnimatingGraph ? gAnimatingGraph : GetNearestGraph();
  if (!graph) return oBeep();
  stopanimation(graph);
  ZeroTheSel();
}

void StartAnimating(Obj** graph) {
  const int16_t code = oPROTECT(StartAnimatingRisky(graph));
  if (!code) return;
  // Clears the running state and has the graph drawn anew before the error goes on to the caller.
  gAnimatingGraph = nullptr;
  DeDrawObj(graph);
  oError(code);
}

void StartAnimatingRisky(Obj** graph) {
  if (RecentlyClickedGraph == graph) {
    RecentlyClickedGraph = nullptr;
    return;
  }
  RecentlyClickedGraph = nullptr;
  DePxCache(graph);
  gAnimatingGraph = graph;
  SetupVars();
  // Read before the loop is set up again, so that a paused animation resumes at its frame.
  const int32_t previous = animationloop.index;
  setUpLoop(graph);
  checkFrameCount(graph);
  // Frames survive only for the same graph and while the list has a slot for each frame.
  if (graph != MostRecentAnimatingGraph || FrameListSize() < animationloop.topIndex) ResetListOfPxMaps();
  MostRecentAnimatingGraph = graph;
  ndigits = NDigits(animationloop.inc, animationloop.max, animationloop.min) + 3;
  preflightFrames();
  // The range may have become shorter since: frame 12 of a range now 8 frames long resumes at 7.
  animationloop.index = std::clamp(previous, 0, animationloop.topIndex - 1);
  // Moves the start back by the frames already shown: at index 12 and speed 10 it lies 120 ticks
  // ago, and DoOneFrame gets 120 * 60 / 600 = 12 again.
  starttime = now() - int64_t{animationloop.index} * speedOf(graph);
  DoOneFrame();
}

void DoOneFrame() {
  Obj** graph = gAnimatingGraph;
  sixtyclocksperframe = int64_t{speedOf(graph)} * 60;
  const int64_t elapsed = now() - starttime;
  const int32_t last = animationloop.index;
  const int64_t top = std::max(1, animationloop.topIndex);
  // Counts the frames since starttime across all rounds: 250 ticks at speed 10 give n = 25, which
  // is frame 5 of 10.
  const int64_t n = std::max<int64_t>(0, elapsed * 60 / sixtyclocksperframe);
  animationloop.index = static_cast<int32_t>(n % top);
  // After a frame that had to be calculated the clock may be several frames ahead. Moving on by
  // one instead means that slow frames are not skipped.
  if (recentlycalced && animationloop.index != last) animationloop.index = static_cast<int32_t>((last + 1) % top);
  if (Notebook* notebook = GetObjNotebook(graph)) {
    oGraphPort* port = DrawPort;
    // gAnimatingGraph is tested again for each view, because RedrawGraph works on it.
    for (int32_t i = 0; i < notebook->nviews && gAnimatingGraph; ++i) {
      // The selection's inverting highlight is taken off the active view
      // while the frame is copied, so that it comes back whole.
      const bool active = notebook == ActiveNotebook && notebook->views[i] == ActiveView;
      SetDrawPort(notebook->views[i]);
      if (active) HiliteSel(0);
      RedrawGraph();
      if (active) HiliteSel(1);
    }
    SetDrawPort(port);
  }
  // For n = 25 at speed 10 this is starttime + 260.
  nexttime = (n + 1) * sixtyclocksperframe / 60 + starttime;
}

bool KeepAnimating() {
  // Measures the lag in frames. At speed 10, k is 0 or less from 10 ticks before nexttime back, 1
  // from 9 ticks before to 9 after, and 2 or more from 10 after. Before the first frame the
  // divisor is 0 and k is taken as 2.
  const int64_t k = sixtyclocksperframe ? (now() - nexttime) * 60 / sixtyclocksperframe + 1 : 2;
  if (k <= 0) return false;
  if (k == 1 || !ActiveView) {
    DoOneFrame();
    return true;
  }
  // When late, the loop stays here and paces itself by nexttime until the user wants attention or
  // the animation ends.
  while (gAnimatingGraph && !oUserAnxious()) {
    DoOneFrame();
    while (gAnimatingGraph && now() < nexttime && !oUserAnxious()) oTakeABreath();
  }
  RecentlyClickedGraph = gAnimatingGraph;
  return true;
}

void RedrawGraph() {
  Obj** graph = gAnimatingGraph;
  recentlycalced = false;
  SettWhere(graph);
  // The parameter is set even when the frame is only copied, so the theory agrees with the
  // picture.
  inGraphTheory(graph, RecalcSetParameter);
  SetLimits(graph);
  if (oEmptyZone(&vbounds)) return;
  const int32_t i = animationloop.index;
  // Draws a grey box for an index that has no slot, as when the frame list has been emptied.
  if (i >= animationloop.topIndex || i < 0 || i >= FrameListSize()) {
    DrawPort->paintZone(&vbounds, &oLtGray);
    DrawPort->frameZone(&vbounds, dOne, &oBlack, oSolid, 0);
    return;
  }
  oPixMap* map = gaListOfPxMaps[i];
  if (map && !map->isPurged()) {
    DrawPort->restorePix(vbounds.left, vbounds.top, map);
    for (int b = 0; b < 4; ++b) oTakeABreath();
    return;
  }
  int16_t line1 = kNewFrameLine1, line2 = kNewFrameLine2;
  if (map) {
    line1 = kPurgedFrameLine1;
    line2 = kPurgedFrameLine2;
    if (!map->realloc()) clearFrame(i);
  }
  gaListOfPxMaps[i] = nullptr;
  if (!map || !map->isPurged()) {
    if (!map) map = oTryPixMap(&vbounds);
  }
  if (!map) return gDrawError(kErrOutOfMemory);
  // With smoothDrag on, the notice appears for frames 0 to 5 only.
  if (!GraphRecord(graph)->smoothDrag || i < 6) DrawCalculatorMessage(oGetString(line1), oGetString(line2));
  RedrawToPx(map);
  // Set only after the drawing succeeded; DoOneFrame reads it to choose the next index.
  recentlycalced = true;
  map->purgeable();
  if (oPixMap* before = gaListOfPxMaps[(i + animationloop.topIndex - 1) % animationloop.topIndex]) before->isPurged();
}

// Pauses: the frames, the index and the animated flag stay, so the graph can go on later.
void FinishAnimating() {
  Obj** graph = gAnimatingGraph;
  if (!graph) return;
  if (animationloop.var) {
    // An error here is dropped, so that a parameter that cannot be set does not keep the animation
    // from ending.
    const int16_t code = oPROTECT(inGraphTheory(graph, RecalcSetParameter));
    if (code) oDropError();
  }
  // Has to come before gAnimatingGraph and animationloop.var are cleared, since the search with
  // null depends on both.
  if (Obj** definition = FindParameterDefinition(nullptr)) {
    Obj** prop = (*definition)->parent;
    if (!(*prop)->hidden) DeSizeObj(prop);
  }
  MostRecentAnimatingGraph = graph;
  gAnimatingGraph = nullptr;
  animationloop.var = nullptr;
  SettWhere(graph);
  SetBounds(graph);
  DrawGraphMessage(oGetString(kAnimatedMessage), 'b');
  DrawGraphFrame(graph);
}

// Stops for good, unlike FinishAnimating: the frames, the animated flag and the parameter's
// definition go. The running graph is finished first even when it is another one than graph, which
// must not be null.
void stopanimation(Obj** graph) {
  if (gAnimatingGraph) {
    InvalidateAnimatedGraph(gAnimatingGraph);
    FinishAnimating();
  }
  if (GraphRecord(graph)->animated) {
    GraphRecord(graph)->animated = 0;
    DeSizeObj(graph);
    ChangeNotebook();
    RemoveParameterDefinition(graph);
    DeQualifyGraph(graph, false);
  }
  // Needed again because FinishAnimating has made its graph the most recent one once more.
  InvalidateAnimatedGraph(graph);
  MostRecentAnimatingGraph = nullptr;
}

void StopMovingGraphs() {
  gRotatingGraph = nullptr;
  if (gAnimatingGraph) FinishAnimating();
}

// True only when the press lies on the graph that was running; elsewhere the animation still
// stops, but the click is left to the caller.
bool ClickStopMovingGraphs(oPoint* press) {
  Obj** animating = gAnimatingGraph;
  StopMovingGraphs();
  if (!animating) return false;
  SettWhere(animating);
  SetBounds(animating);
  if (!oPtInZone(&vbounds, press)) return false;
  RecentlyClickedGraph = animating;
  return true;
}

void InvalidateAnimatedGraph(Obj** graph) {
  if (graph && graph == MostRecentAnimatingGraph) {
    const int32_t top = animationloop.topIndex;
    // ResetListOfPxMaps sizes the list by topIndex, so a 0 put in for the call empties it; the
    // real count comes back right after.
    animationloop.topIndex = 0;
    ResetListOfPxMaps();
    animationloop.topIndex = top;
    MostRecentAnimatingGraph = nullptr;
    animationloop.index = 0;
  }
  RecentlyClickedGraph = nullptr;
}

// Leaves none of the six graph handles below pointing at graph; the kept frames go first, while
// MostRecentAnimatingGraph still identifies them.
void ForgetMovingGraph(Obj** graph) {
  if (graph == MostRecentAnimatingGraph) InvalidateAnimatedGraph(graph);
  for (Obj*** held : {&gAnimatingGraph, &MostRecentAnimatingGraph, &RecentlyClickedGraph, &save1graph,
                      &gRotatingGraph, &clickgraph})
    if (*held == graph) *held = nullptr;
  if (!gAnimatingGraph) animationloop.var = nullptr;
}

// Makes graph the animating one for a single drawing; CleanupAnimated1Draw must follow to put the
// former one back.
void PrepAnimated1Draw(Obj** graph) {
  save1graph = gAnimatingGraph;
  gAnimatingGraph = graph;
  SetupVars();
  if (!isRangeEquation(range)) ErrorNObj(kErrBadRange, range);
  if (!isPlainVariable(Slot(range, 0))) {
    Obj** named = Slot(range, 0);
    // Restored before stopanimation, which would otherwise treat this graph as the running one and
    // finish it.
    gAnimatingGraph = save1graph;
    stopanimation(graph);
    ErrorNObj(kErrNotAPlainVariable, named);
  }
  animationloop.var = Slot(range, 0);
  DeQualifyGraphTheory(graph);
}

void CleanupAnimated1Draw(Obj**) { gAnimatingGraph = save1graph; }

void DoSaveAnimation(int32_t format) {
  Obj** graph = gAnimatingGraph ? gAnimatingGraph : MostRecentAnimatingGraph;
  if (!graph) {
    graph = GetNearestGraph();
    if (graph && !GraphRecord(graph)->animated) graph = nullptr;
  }
  if (!graph) oError(kErrNoAnimatedGraph);
  // Without this, StartAnimatingRisky could return early for a graph just clicked and leave the
  // loop and frame list not set up.
  RecentlyClickedGraph = nullptr;
  const int16_t setup = oPROTECT(StartAnimatingRisky(graph));
  if (setup) {
    gAnimatingGraph = nullptr;
    oError(setup);
  }
  bool opened = false;
  const int16_t code = oPROTECT({
    opened = oOpenAnimationFile(format, animationloop.topIndex, &vbounds, static_cast<float>(speedOf(graph)));
    if (opened) {
      // The loop counts with animationloop.index itself, because RedrawGraph takes the frame and
      // the parameter value from it.
      for (animationloop.index = 0; animationloop.index < animationloop.topIndex; ++animationloop.index) {
        RedrawGraph();
        oPixMap* map = gaListOfPxMaps[animationloop.index];
        // RedrawGraph can return without a usable map, and a kept one can be purged, so this is
        // checked before writing.
        if (!map || map->isPurged()) oError(kErrOutOfMemory);
        if (oSaveAnimationFrame(map) <= 0) oError(kErrAnimationFrame);
        for (int b = 0; b < 4; ++b) oTakeABreath();
      }
      // Cleared before closing, so that an error from the close does not lead to a second close
      // below.
      opened = false;
      oCloseAnimationFile(false);
    }
  });
  if (code && opened) oCloseAnimationFile(true);
  FinishAnimating();
  gAnimatingGraph = nullptr;
  // Raised last, after the file is closed and the animation finished.
  oCheck(code);
}
