// Manipulating with the mouse, Command (Ctrl) held: a press on the
// selection drags it over the notebook, the drop target under the mouse
// shown inverted and the selection's outline following it; the release
// drops it there. A double click simplifies the selection.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/backend.h"
#include "base/breath.h"
#include "base/error.h"
#include "base/region.h"
#include "base/window.h"
#include "documentsupport/notebook_fixture.h"
#include "expr/compile.h"
#include "expr/conclusion.h"
#include "expr/obj.h"
#include "expr/predef.h"
#include "expr/selection.h"
#include "expr/settings.h"
#include "expr/stepdata.h"
#include "expr/steps.h"
#include "expr/theory.h"
#include "layout/engine.h"
#include "layout/highlight.h"
#include "layout/ports.h"
#include "notebook/manipulate.h"
#include "notebook/nbwindow.h"
#include "notebook/notebook.h"
#include "notebook/notebookmanips.h"
#include "notebook/undo.h"
#include "notebook/views.h"
#include "numeric/stack.h"
#include "platform/eventqueue.h"
#include "platform/headless.h"
#include "platform/surface.h"
#include "rewrite/apply.h"
#include "rewrite/take.h"
#include "rewrite/wild.h"
#include "support/tempfolder.h"
#include "support/trees.h"

namespace {
// These three opcodes are what the drop tests expect of the last step recorded on the line a drop
// makes.
constexpr int32_t kSubstituteDrag = 1040;
constexpr int32_t kCommuteDrag = 1035;
constexpr int32_t kTakeDrag = 1041;
// The values are indexes into DropTesters, and recordingTester<I> logs its own I, so the order
// here must match that table. kNone lies outside it and stands for no target.
enum Tester { kSubstitute, kTake, kIsolate, kCommute, kOutline, kNone = -1 };

// The headless back end that plays a drag: at each wait of the drag loop
// it notes the store and moves the mouse to the next point of the path,
// letting the button go after the last; and it counts the zones inverted.
class DragBackend final : public oHeadlessBackend {
 public:
  // Empty except while a test plays a drag. Other waits then go straight to the base class.
  std::function<void()> onDelay;
  // Counts fills made in kInvertMode, so showing a one-zone target adds 1 and taking it away adds
  // 1 more.
  int inversions = 0;
  // The callback runs before the base delay, so it sees the store as the drag loop left it, and a
  // mouse move it makes is there for the loop's next turn. A drag begun with the button down
  // relies on this callback to let it go.
  void delay(int32_t ticks) override {
    if (onDelay) onDelay();
    oHeadlessBackend::delay(ticks);
  }
  void fillZone(const oNativePort& port, const oZone& zone, const oColor& color, oMode mode) override {
    if (mode == kInvertMode) ++inversions;
    oHeadlessBackend::fillZone(port, zone, color, mode);
  }
};

// Which testers were asked, in order; each answers as the real one does
// unless a test makes it accept, decline or fail.
std::vector<int> asked;
DropTester realTesters[kDropTesterCount];
// A forced answer skips the real tester altogether: an accepting one sets no target region and
// changes no line.
int forced[kDropTesterCount];  // 0 as the real one, 1 accepts, -1 declines
int16_t failing = 0;           // the error every tester raises
// Has an effect only while failing is nonzero.
bool failingAtDropOnly = false;  // and only when asked to drop

// A DropTester receives just the point and the flag, so the index has to come from the template
// argument, one instantiation for each table entry.
template <int I>
int recordingTester(oPoint* p, bool doit) {
  // Logged before an error can be raised, so a tester that fails still appears in the list.
  asked.push_back(I);
  // The error comes ahead of the forced answer. A tester forced to accept can therefore find a
  // target during the drag and still fail at the drop, when doit is true.
  if (failing && (doit || !failingAtDropOnly)) oError(failing);
  if (forced[I]) return forced[I] > 0;
  return realTesters[I](p, doit);
}
const DropTester kRecorders[kDropTesterCount] = {recordingTester<0>, recordingTester<1>, recordingTester<2>,
                                                 recordingTester<3>, recordingTester<4>};

// Runs real notebook code against a scripted mouse and an in-memory store. SetUp swaps the back
// end and the drop testers for the recording ones; a test then calls open, select and drag, or
// targetAt to query a point without dragging. Zones come from the last layout, so a tree changed
// by hand needs redraw before its zones are read.
class MouseManipulating : public BlankTemplateTest {
 protected:
  DragBackend backend;

  void SetUp() override {
    BlankTemplateTest::SetUp();
    oSetBackend(&backend);
    oMouse() = {};
    // The real testers are kept before the table is overwritten, as the recorders call them
    // through realTesters.
    for (int i = 0; i < kDropTesterCount; ++i) {
      realTesters[i] = DropTesters[i];
      DropTesters[i] = kRecorders[i];
      forced[i] = 0;
    }
    asked.clear();
    failing = 0;
    failingAtDropOnly = false;
    hold(kCommandKey);
    oDoubleClick = 0;
  }
  void TearDown() override {
    // The tester table, modifiers, Apply mode, undo and wildcards are globals that outlive the
    // fixture, so whatever a test left in them is put back here for the next one.
    for (int i = 0; i < kDropTesterCount; ++i) DropTesters[i] = realTesters[i];
    hold(0);
    oDoubleClick = 0;
    sCanTake = 0;
    ApplyMode = ReApplyingMode = ApplyModeInterrupted = 0;
    ApplyProp = nullptr;
    ResetUndo();
    FreeWildcards();
    ForgetAdditionalStepData();
    BlankTemplateTest::TearDown();
    oMouse() = {};
    // The back end in use until now is a member of this fixture, so another must be installed
    // before it is destroyed. It comes after the base TearDown, which still runs with the old one.
    oInstallHeadlessBackend();
  }

  // The modifier keys held, as the window system reports them.
  static void hold(uint16_t keys) {
    // The state is kept twice, as a bit mask and as three flags. Both are set together so that
    // code reading either sees the same keys.
    oCurrentModifiers() = keys;
    mCommandModifier = (keys & kCommandKey) != 0;
    mOptionModifier = (keys & kOptionKey) != 0;
    mShiftModifier = (keys & kShiftKey) != 0;
  }

  static oWindow* windowOf(oPane* view) { return static_cast<oWindow*>(view->parent); }
  static oSurface* storeOf(oPane* view) {
    return oGetBackend().windowStore(oGetBackend().platformWindowOf(windowOf(view)));
  }
  // The store with the selection's outline drawn as the press draws it.
  std::vector<uint8_t> withGhost() const {
    // Drawing the same outline a second time takes it off again, so the store is left as it was
    // found and only the returned copy shows the ghost.
    oRegion* ghost = NewSelRegion();
    view->outlineRegion(ghost, dOne);
    std::vector<uint8_t> shown = pixels();
    view->outlineRegion(ghost, dOne);
    oDisposeRegion(ghost);
    return shown;
  }
  std::vector<uint8_t> pixels() const {
    // Copies whole rows, stride times height, so two results can be compared byte by byte and
    // later drawing doesn't alter them.
    const oSurfacePixels px = oGetSurfacePixels(storeOf(view));
    return {px.data, px.data + static_cast<size_t>(px.stride) * px.height};
  }

  // A notebook window, active, of the declarations and lines given, laid
  // out and drawn as the program shows it.
  void open(const std::string& lines, oZone zone = {100, 100, 700, 500, 0, 0}) {
    view = NewNotebookWindow(nullptr, &zone, true);
    SetActiveNotebook(view->notebook);
    ActiveNBView = view;
    ActiveView = view;
    AddProps(view->notebook->theory, "(V a) (V b) (V c) (V w) (V x) (V y) (V z) " + lines);
    DeclarePredef("d", kPredefD, view->notebook->theory);
    // The flag is set first so that CheckReCompile has the added lines to compile before they are
    // laid out.
    ReCompile = 1;
    CheckReCompile();
    // Simplifying is turned off in the notebook's preferences and in the global mode, so results
    // stay as the drop wrote them: y = 1 put into x + y = 3 gives x + 1 = 3, not a reduced form.
    view->notebook->prefs.autoSimplify = 0;
    AutoSimplifyMode = 0;
    windowOf(view)->birth();
    redraw();
    // Skips eight declarations, the seven variables above and the predefined d, so line(0) is the
    // first line given. One more declaration here means raising the 8.
    firstLine = FirstProp(view->notebook->theory) + 8;
  }
  void redraw() {
    ResizeToScrollPort(view, view->notebook, nullptr, kSelWhole, nullptr);
    view->drawZone(&view->portzone);
  }

  Obj** line(int i) { return Slot(view->notebook->theory, firstLine + i); }
  Obj** expr(int i) { return Slot(line(i), 0); }
  // Counts from the first given line to the end of the theory, conclusions included. A line made
  // in the middle shifts the index of those after it.
  int lineCount() { return (*view->notebook->theory)->count - firstLine; }
  // The node at the path of child indexes below line i's expression.
  Obj** node(int i, std::initializer_list<int> path) {
    // For (= (+ x y) 3), the path {0, 1} goes to the sum and then to its y; an empty path gives
    // the expression itself.
    Obj** at = expr(i);
    for (int index : path) at = Slot(at, index);
    return at;
  }
  static oZone zoneOf(Obj** obj) {
    // SettWhere leaves its answer in the global tWhere. Returning it by value keeps one zone
    // intact when the next is asked for.
    SettWhere(obj);
    return tWhere;
  }
  static oPoint middleOf(Obj** obj) {
    const oZone z = zoneOf(obj);
    return {(z.left + z.right) / 2, (z.top + z.bottom) / 2};
  }
  static void select(Obj** obj, int32_t whole = kSelWhole) {
    // The highlight is taken off while the old selection still stands and put on after the new one
    // is made; in another order the old highlight would stay in the store.
    HiliteSel(0);
    ZeroTheSel();
    Select(obj, whole);
    HiliteSel(1);
  }

  // The screen position of a point of the view.
  oPoint onScreen(oPoint p) const {
    oZone frame = {};
    std::vector<oZone> inFront;
    oGetBackend().storeFrames(storeOf(view), &frame, &inFront);
    // The mouse is kept in screen coordinates while click takes the view's own, so the window
    // frame's corner and the view's offset are both added.
    return {p.x + frame.left + view->offset.x, p.y + frame.top + view->offset.y};
  }

  // A Command press at the first point, the mouse moved through the
  // others and let go at the last; the store as it was at each wait,
  // after the mouse had reached each point.
  std::vector<std::vector<uint8_t>> drag(const std::vector<oPoint>& path) {
    std::vector<std::vector<uint8_t>> shots;
    // path[0] is the press itself, so the first wait moves on to path[1]. With three points,
    // shots[0], shots[1] and shots[2] show the mouse at each in turn, and the third wait lets the
    // button go.
    size_t next = 1;
    oMouse().where = onScreen(path[0]);
    oMouse().down = true;
    backend.onDelay = [&] {
      shots.push_back(pixels());
      if (next < path.size()) {
        oMoveMouse(onScreen(path[next++]));
      } else {
        oMouse().down = false;
      }
    };
    oPoint press = path[0];
    const int16_t error = oPROTECT(view->click(&press));
    // The callback refers to this function's locals and must not outlive them.
    backend.onDelay = nullptr;
    // An error can end the drag before the path is played out, with the button still down.
    oMouse().down = false;
    // failing is 0 in ordinary tests, so this also checks that the drag raised nothing.
    EXPECT_EQ(error, failing);
    return shots;
  }

  // Which tester set the target at the point, and the target.
  int targetAt(oPoint p) {
    asked.clear();
    // Outside a drag there is no target region, so one is made here and kept for later calls. A
    // test that calls this disposes of it and clears the pointer when done.
    if (!ManHiliteRegion) ManHiliteRegion = oNewRegion(nullptr);
    SetManHiRgn(&p);
    // Asking stops at the first tester that accepts, so the last one logged set the target. The
    // list was emptied above, so it holds this query alone.
    return ManHiliteRow < 0 ? kNone : asked.back();
  }
  static bool targetIs(const oRegion* expected) { return oEqualRegion(ManHiliteRegion, expected); }

  static std::string printed(Obj** tree) { return PrintTree(tree); }

  FileView* view = nullptr;
  int32_t firstLine = 0;
};

// A press with Command on the selection goes to the drag, leaving the
// selection and Apply mode alone; off the selection, or without
// Command, it selects as ever.
TEST_F(MouseManipulating, OnlyACommandPressOnTheSelectionDrags) {
  open("(A (= (+ x y) 3)) (A (= y 1))");
  const Sel sideSelected = {Slot(expr(0), 0), kSelWhole};
  select(expr(0));
  DoApply();
  ASSERT_TRUE(ApplyMode);
  Obj** applied = expr(1);
  ASSERT_EQ(TheSelection[0].obj, Slot(applied, 0));
  const oPoint onSide = middleOf(Slot(applied, 0));
  // A path of one point is a press and release without movement: the first wait already lets the
  // button go.
  drag({onSide});
  EXPECT_FALSE(asked.empty()) << "the testers were asked";
  EXPECT_TRUE(ApplyMode) << "Apply mode goes on";
  EXPECT_EQ(TheSelection[0].obj, Slot(applied, 0));
  EXPECT_EQ(TheSelection[1].obj, Slot(applied, 1));

  asked.clear();
  oPoint elsewhere = middleOf(expr(2));
  view->click(&elsewhere);
  EXPECT_TRUE(asked.empty()) << "off the selection";
  EXPECT_FALSE(ApplyMode);
  EXPECT_NE(TheSelection[0].obj, Slot(applied, 0));

  select(sideSelected.obj);
  hold(0);
  oPoint onSelection = middleOf(sideSelected.obj);
  view->click(&onSelection);
  EXPECT_TRUE(asked.empty()) << "without Command";
}

// Which tester answers for the selection and the point, and the target.
TEST_F(MouseManipulating, TheFirstTesterToFindATargetSetsIt) {
  open("(A (= (+ x y) 3)) (A (= y 1)) (A (= w (+ y (* 2 y)))) (A (+ a b c)) (A (= z ?))");
  select(expr(1));

  Obj** y = node(0, {0, 1});
  EXPECT_EQ(targetAt(middleOf(y)), kSubstitute) << "over the y of x + y = 3";
  oZone zone = zoneOf(y);
  oRegion* expected = oNewRegion(&zone);
  EXPECT_TRUE(targetIs(expected));
  EXPECT_EQ(ManHiliteRow, 2);
  EXPECT_EQ(ManHiliteCol, 3);
  oDisposeRegion(expected);

  EXPECT_EQ(targetAt(middleOf(node(1, {0}))), kNone) << "over its own line";
  EXPECT_TRUE(ManHiliteRegion->zones.empty());
  EXPECT_EQ(ManHiliteRow, -1);
  EXPECT_EQ(ManHiliteCol, -1);

  EXPECT_EQ(targetAt(middleOf(node(2, {1, 1, 0}))), kSubstitute) << "over the 2 of w = y + 2*y";
  Obj** side = node(2, {1});
  zone = zoneOf(side);
  expected = oNewRegion(&zone);
  // Inverting the zone and then the same zone one unit smaller leaves just the one-unit border.
  // Inverting each y's zone afterwards adds it inside that border.
  oInsetZone(&zone, 1, 1);
  oXorRegion(expected, &zone);
  for (Obj** each : {node(2, {1, 0}), node(2, {1, 1, 1})}) {
    const oZone z = zoneOf(each);
    oXorRegion(expected, &z);
  }
  EXPECT_TRUE(targetIs(expected)) << "a one-unit frame of the side, each y inverted in it";
  oDisposeRegion(expected);

  select(node(3, {0}));
  const oZone c = zoneOf(node(3, {2}));
  const oZone sum = zoneOf(expr(3));
  EXPECT_EQ(targetAt({c.right + 2, (c.top + c.bottom) / 2}), kCommute) << "a of a + b + c past c";
  EXPECT_EQ(ManHiliteRow, 0);
  EXPECT_EQ(ManHiliteCol, 2);
  const oZone place = {c.right - 3, sum.top, sum.right + dIconSize, sum.bottom, 0, 0};
  expected = oNewRegion(&place);
  EXPECT_TRUE(targetIs(expected)) << "from 3 units left of c's right edge to the icon width past the sum";
  oDisposeRegion(expected);

  select(node(2, {1, 1, 0}));
  Obj** blank = node(4, {1});
  // Only kTake is ruled out here; another tester may still answer for this point.
  EXPECT_NE(targetAt(middleOf(blank)), kTake) << "taking is off";
  sCanTake = 1;
  EXPECT_EQ(targetAt(middleOf(blank)), kTake) << "a part over a blank";
  zone = zoneOf(blank);
  expected = oNewRegion(&zone);
  EXPECT_TRUE(targetIs(expected));
  oDisposeRegion(expected);
  oDisposeRegion(ManHiliteRegion);
  ManHiliteRegion = nullptr;
}

TEST_F(MouseManipulating, TheTestersAreAskedInOrderUntilOneAccepts) {
  open("(A (= y 1))");
  select(expr(0));
  // A point where no tester finds a target, so the whole list is asked.
  oPoint p = {1, 1};
  ManHiliteRegion = oNewRegion(nullptr);
  SetManHiRgn(&p);
  EXPECT_EQ(asked, std::vector<int>({kSubstitute, kTake, kIsolate, kCommute, kOutline}));
  forced[kTake] = 1;
  asked.clear();
  SetManHiRgn(&p);
  EXPECT_EQ(asked, std::vector<int>({kSubstitute, kTake}));
  asked.clear();
  // The forced acceptance keeps the real tester from running, so this drop changes no line.
  DoManipulate(&p);
  EXPECT_EQ(asked, std::vector<int>({kSubstitute, kTake})) << "the drop asks the same way";
  oDisposeRegion(ManHiliteRegion);
  ManHiliteRegion = nullptr;
}

TEST_F(MouseManipulating, TheDragShowsItsGhostAndTargetAndLeavesNothingBehind) {
  open("(A (= (+ x y) 3)) (A (= y 1))");
  select(expr(1));
  const std::vector<uint8_t> before = pixels();
  const std::vector<uint8_t> ghostOnly = withGhost();
  EXPECT_NE(ghostOnly, before);
  const oPoint press = middleOf(expr(1));
  const oPoint away = {press.x + 40, press.y + 2};
  // Substitution is refused so that no equation on the way can become a target; the other testers
  // answer as they really do.
  forced[kSubstitute] = -1;
  const int invertedAtStart = backend.inversions;
  // The press point is given twice, so the mouse first moves away at the second wait and shots[2]
  // is the first with the outline moved.
  const auto shots = drag({press, press, away});
  ASSERT_GE(shots.size(), 3u);
  EXPECT_EQ(shots[0], ghostOnly) << "the press draws the one-point outline alone";
  EXPECT_NE(shots[2], shots[0]) << "the outline moved with the mouse";
  EXPECT_EQ(pixels(), before) << "a release over no target leaves the store as before the press";
  EXPECT_EQ(backend.inversions, invertedAtStart) << "no target, nothing inverted";
  EXPECT_EQ(ghostregion, nullptr);
  EXPECT_EQ(ManHiliteRegion, nullptr);
  EXPECT_EQ(lastHiliteRegion, nullptr);
  EXPECT_EQ(lineCount(), 2);
}

// Moving over one target inverts it once; moving within it inverts
// nothing more; moving off it inverts it away.
TEST_F(MouseManipulating, TargetsAreInvertedAgainOnlyWhenTheyChange) {
  open("(A (= (+ x y) 3)) (A (= y 1))");
  select(expr(1));
  const std::vector<uint8_t> ghostOnly = withGhost();
  const oPoint press = middleOf(expr(1));
  const oZone y = zoneOf(node(0, {0, 1}));
  const oPoint onY = {y.left + 1, (y.top + y.bottom) / 2}, stillOnY = {y.right - 2, onY.y};
  std::vector<int> counts;
  backend.inversions = 0;
  size_t next = 1;
  const std::vector<oPoint> path = {press, onY, stillOnY, press};
  oMouse().where = onScreen(path[0]);
  oMouse().down = true;
  std::vector<uint8_t> overY;
  // The path is played here rather than by drag because the count is needed at each wait. The
  // first wait moves to path[1] and makes next 2, so next == 2 marks the second wait, with the
  // mouse on the y.
  backend.onDelay = [&] {
    counts.push_back(backend.inversions);
    if (next == 2) {
      overY = pixels();
      oPoint p = {0, 0};
      // The two extra ghost drawings may count as inversions of their own, so the count is put
      // back after them.
      const int counted = backend.inversions;
      manghost(&p);
      manghost(&p);
      backend.inversions = counted;
      EXPECT_EQ(pixels(), overY) << "the ghost drawn twice changes nothing";
    }
    if (next < path.size()) oMoveMouse(onScreen(path[next++]));
    else oMouse().down = false;
  };
  oPoint at = press;
  view->click(&at);
  backend.onDelay = nullptr;
  ASSERT_GE(counts.size(), 4u);
  EXPECT_EQ(counts[0], 0);
  EXPECT_EQ(counts[1], 1) << "the y's zone inverted";
  EXPECT_EQ(counts[2], 1) << "the same target: not inverted again";
  EXPECT_EQ(counts[3], 2) << "off it: inverted away";
  EXPECT_NE(overY, ghostOnly);
}

TEST_F(MouseManipulating, AnErrorOfATesterEndsTheDragAndIsPassedOn) {
  open("(A (= (+ x y) 3)) (A (= y 1))");
  select(expr(1));
  const std::vector<uint8_t> before = pixels();
  const oPoint press = middleOf(expr(1));
  const oZone y = zoneOf(node(0, {0, 1}));
  const oPoint onY = {y.left + 1, (y.top + y.bottom) / 2};
  size_t polls = 0;
  oMouse().where = onScreen(press);
  oMouse().down = true;
  backend.onDelay = [&] {
    // The first wait moves onto the y, so a target is showing beside the ghost. The second sets
    // the error and moves again, which makes the loop ask the testers and fail with both still
    // drawn.
    if (++polls == 1) oMoveMouse(onScreen(onY));
    if (polls == 2) {
      failing = 13097;
      oMoveMouse(onScreen(press));
    }
  };
  oPoint at = press;
  EXPECT_EQ(oPROTECT(view->click(&at)), 13097);
  backend.onDelay = nullptr;
  oMouse().down = false;
  EXPECT_EQ(pixels(), before) << "ghost and target taken away";
  EXPECT_EQ(ghostregion, nullptr);
  EXPECT_EQ(ManHiliteRegion, nullptr);
  EXPECT_EQ(lastHiliteRegion, nullptr);
  // Now the fault comes at the drop: a tester accepts while the mouse is followed, and raises once
  // doit is true. failing still holds 13097 from above.
  forced[kSubstitute] = 1;
  failingAtDropOnly = true;
  oMouse().where = onScreen(press);
  // The button is already up at the press, so the drag goes on to the drop without a script to
  // release it.
  oMouse().down = false;
  EXPECT_EQ(oPROTECT(view->click(&at)), 13097) << "an error of the drop";
  EXPECT_EQ(pixels(), before);
  EXPECT_EQ(ghostregion, nullptr);
  EXPECT_EQ(lastHiliteRegion, nullptr);
}

// The steps of a line: opcode and words.
std::vector<int32_t> opcodesOf(Obj** conclusion) {
  std::vector<int32_t> opcodes;
  // Follows the list from the first step to the last, so back() gives the newest one. Callers that
  // use back() must pass a conclusion with at least one step.
  for (auto* step = static_cast<const ManipStep*>(ConclusionOf(conclusion)->steps); step; step = step->next)
    opcodes.push_back(step->opcode);
  return opcodes;
}

TEST_F(MouseManipulating, AnEquationDroppedOnAPlaceSubstitutesThere) {
  open("(A (= (+ x y) 3)) (A (= y 1))");
  select(expr(1));
  const oPoint press = middleOf(expr(1));
  drag({press, middleOf(node(0, {0, 1}))});
  ASSERT_EQ(lineCount(), 3);
  // The new line stands right below the line dropped on, which moves y = 1 from index 1 to 2.
  Obj** made = line(1);
  EXPECT_EQ((*made)->type, 'C');
  EXPECT_EQ(printed(expr(1)), "(= (+ $x 1) 3)");
  EXPECT_EQ((*made)->level, (*line(0))->level + 1) << "one level below x + y = 3";
  EXPECT_EQ(opcodesOf(made).back(), kSubstituteDrag);
  ASSERT_GE(ContingCount(made), 2);
  EXPECT_EQ(ContingAt(made, 1), line(2)) << "y = 1 its contingency";
  EXPECT_EQ(printed(expr(0)), "(= (+ $x $y) 3)") << "the source line stays";
}

TEST_F(MouseManipulating, OtherSubstitutingDrops) {
  open("(A (= y 1)) (A (= z (+ 1 2))) (A (= w (+ y (* 2 y))))");
  select(expr(0));
  drag({middleOf(expr(0)), middleOf(node(1, {1, 0}))});
  ASSERT_EQ(lineCount(), 4);
  EXPECT_EQ(printed(expr(2)), "(= $z (+ $y 2))") << "right to left onto the 1 of z = 1 + 2";
  select(expr(0));
  drag({middleOf(expr(0)), middleOf(node(3, {1, 1, 0}))});
  ASSERT_EQ(lineCount(), 5);
  EXPECT_EQ(printed(expr(4)), "(= $w (+ 1 (* 2 1)))") << "every y of the side under the point";
}

TEST_F(MouseManipulating, ATermDroppedAmongItsSiblingsMovesThere) {
  open("(A (+ a b c)) (A (+ a (- b) c)) (A (* 2 x d))");
  select(node(0, {0}));
  const oZone c = zoneOf(node(0, {2}));
  drag({middleOf(node(0, {0})), {c.right + 2, (c.top + c.bottom) / 2}});
  ASSERT_EQ(lineCount(), 4);
  EXPECT_EQ(printed(expr(1)), "(= (+ $a $b $c) (+ $b $c $a))") << "a sum's line is the equation e = e";
  EXPECT_EQ(TheSelection[0].obj, node(1, {1}));
  // The moved a is operand 2 of b + c + a. The selection packs 2 into the high 16 bits and 3 into
  // the low ones, 131075 in all.
  EXPECT_EQ(TheSelection[0].whole, 2 << 16 | 3) << "a selected";
  EXPECT_EQ(opcodesOf(line(1)).back(), kCommuteDrag);

  // Each drop so far adds a line, so the second given line is now at index 2 and the third will be
  // at 4. The path {1, 0} selects the b inside -b, not the negation.
  select(node(2, {1, 0}));
  const oZone a = zoneOf(node(2, {0}));
  drag({middleOf(node(2, {1, 0})), {a.left - 2, (a.top + a.bottom) / 2}});
  ASSERT_EQ(lineCount(), 5);
  EXPECT_EQ(printed(node(3, {1})), "(+ (- $b) $a $c)") << "the negated operand moves with its minus";

  select(node(4, {0}));
  const oZone dz = zoneOf(node(4, {2}));
  EXPECT_NE(targetAt({dz.right + 2, (dz.top + dz.bottom) / 2}), kCommute)
      << "a move leaving another factor than the differential last is not offered";
  oDisposeRegion(ManHiliteRegion);
  ManHiliteRegion = nullptr;
}

TEST_F(MouseManipulating, WithOptionTheLineItselfChangesAndUndoRestoresIt) {
  open("(A (+ a b c))");
  select(node(0, {0}));
  const oZone c = zoneOf(node(0, {2}));
  hold(kCommandKey | kOptionKey);
  drag({middleOf(node(0, {0})), {c.right + 2, (c.top + c.bottom) / 2}});
  ASSERT_EQ(lineCount(), 1);
  EXPECT_EQ(printed(expr(0)), "(+ $b $c $a)");
  DoUndo();
  EXPECT_EQ(printed(expr(0)), "(+ $a $b $c)");
}

TEST_F(MouseManipulating, WithTakingOnAPartDroppedOnABlankFillsIt) {
  sCanTake = 1;
  open("(A (= w (* 2 x))) (A (= y ?))");
  select(node(0, {1}));
  drag({middleOf(node(0, {1})), middleOf(node(1, {1}))});
  ASSERT_EQ(lineCount(), 3);
  EXPECT_EQ(printed(expr(2)), "(= $y (* 2 $x))");
  EXPECT_EQ(opcodesOf(line(2)).back(), kTakeDrag);
}

TEST_F(MouseManipulating, ACommandDoubleClickSimplifiesTheSelection) {
  open("(A (= z (* 2 3))) (A (= y 1))");
  select(node(0, {1}));
  // Stays set for the rest of the test, so each click below counts as a double click.
  oDoubleClick = 1;
  oPoint at = middleOf(node(0, {1}));
  view->click(&at);
  ASSERT_EQ(lineCount(), 3);
  EXPECT_EQ(printed(expr(1)), "(= $z 6)") << "a conclusion below";
  EXPECT_EQ((*line(1))->type, 'C');

  select(node(2, {1}));
  hold(kCommandKey | kOptionKey);
  at = middleOf(node(2, {1}));
  view->click(&at);
  ASSERT_EQ(lineCount(), 3);
  EXPECT_EQ(printed(expr(2)), "(= $y 1)") << "in place: nothing to simplify in 1";
  select(node(0, {1}));
  at = middleOf(node(0, {1}));
  view->click(&at);
  ASSERT_EQ(lineCount(), 3) << "in place";
  EXPECT_EQ(printed(expr(0)), "(= $z 6)");

  // Selects the line itself, not its expression as the cases above do, and that is what keeps it
  // from being simplified.
  select(line(2));
  hold(kCommandKey);
  at = middleOf(expr(2));
  view->click(&at);
  EXPECT_EQ(lineCount(), 3) << "props are toggled in the outline, not simplified";
}

// 256 matches are inverted one by one; of the 744 after them those that
// begin the runs of growing length (the 1st, 2nd, 3rd, 5th, 8th, ...), and
// once the zone that holds all 744.
TEST_F(MouseManipulating, AThousandOccurrencesAreThinnedOut) {
  open("(A (= y 1)) (A (= w (+ y y)))");
  Obj** sum = node(1, {1});
  // The sum starts with two y's and 998 copies bring it to 1000. They are put straight into the
  // tree and have no zones until the redraw below.
  for (int i = 2; i < 1000; ++i) InsertObj(sum, i, DupObj(Slot(sum, 0)));
  redraw();
  select(expr(0));
  // The point is on w, which holds no y, so the target is framed around the whole equation.
  ASSERT_EQ(targetAt(middleOf(node(1, {0}))), kSubstitute);
  oZone zone = zoneOf(expr(1));
  oRegion* expected = oNewRegion(&zone);
  oInsetZone(&zone, 1, 1);
  oXorRegion(expected, &zone);
  oZone rest = zoneOf(node(1, {1, 256}));
  // Counted from the 257th match, the offsets drawn are 0, 1, 3, 6, 10 and so on, each gap one
  // longer than the last: indexes 256, 257, 259, 262, 266. The last is offset 741, so 39 of the
  // 744 are drawn singly.
  int64_t nextDrawn = 0, gap = 1;
  for (int i = 0; i < 1000; ++i) {
    const oZone y = zoneOf(node(1, {1, i}));
    if (i < 256) {
      oXorRegion(expected, &y);
      continue;
    }
    oUnionZone(&rest, &rest, &y);
    if (i - 256 == nextDrawn) {
      oXorRegion(expected, &y);
      nextDrawn += gap++;
    }
  }
  // Inverting the joint zone last turns the singly drawn matches inside it back, so they stand out
  // against the inverted rest.
  oXorRegion(expected, &rest);
  EXPECT_TRUE(targetIs(expected));
  oDisposeRegion(expected);
  oDisposeRegion(ManHiliteRegion);
  ManHiliteRegion = nullptr;
}
}  // namespace
