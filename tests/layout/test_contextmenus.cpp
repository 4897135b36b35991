// Right clicks and the popups of props on a notebook on screen: which menu
// pops up where, what its items do to the current selection, and what the
// popups of definitions change. The menus answer with scripted choices.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/backend.h"
#include "base/clipboard.h"
#include "base/memory.h"
#include "base/menus.h"
#include "base/window.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/popup.h"
#include "expr/selection.h"
#include "expr/vardef.h"
#include "rewrite/rules.h"
#include "layout/clicks.h"
#include "layout/engine.h"
#include "layout/propclicks.h"
#include "layout/rclicks.h"
#include "layout/scan.h"
#include "layout/tableclicks.h"
#include "layout/tablelayout.h"
#include "layout/usercommand.h"
#include "notebook/comment.h"
#include "numeric/tablebuild.h"
#include "output/copy.h"
#include "platform/eventqueue.h"
#include "platform/headless.h"
#include "platform/headlessmenus.h"
#include "platform/ticks.h"
#include "screen_fixture.h"
#include "support/trees.h"

namespace {
// The popups asked for, each with the items of the class menu enabled
// while it was up.
class PopupLog final : public oHeadlessBackend {
 public:
  // The flags are in item order from index 0, so classItemsEnabled[0] is item 1.
  struct Shown {
    int16_t menu;
    std::vector<bool> classItemsEnabled;
  };
  std::vector<Shown> shown;
  // Called at each wait of a tracking or blinking loop. It is the way for a test to move or
  // release the mouse, or look at the selection, while the code under test is still inside its
  // loop.
  std::function<void()> onDelay;
  int32_t popUpMenu(int16_t menu, int16_t item, oSurface* surface, oPoint where) override {
    Shown s{menu, {}};
    // The state is read before the base class answers the popup, because the items may be enabled
    // again as soon as it closes. An item that has no entry counts as disabled.
    for (int32_t i = 1; i <= 5; ++i) {
      const oMenuEntry* e = oMenuItemOf(MenuItemCode(kClassMenu, i));
      s.classItemsEnabled.push_back(e && e->enabled);
    }
    shown.push_back(s);
    return oHeadlessBackend::popUpMenu(menu, item, surface, where);
  }
  void delay(int32_t ticks) override {
    if (onDelay) onDelay();
    oHeadlessBackend::delay(ticks);
  }
  std::vector<int16_t> menus() const {
    std::vector<int16_t> m;
    for (const Shown& s : shown) m.push_back(s.menu);
    return m;
  }
};

class ContextMenus : public NotebookOnScreen {
 protected:
  void SetUp() override {
    NotebookOnScreen::SetUp();
    // Installed after the base set-up, so the log is the backend that receives the popups and the
    // waits of the test.
    oSetBackend(&log);
    oDoubleClick = 0;
  }
  void TearDown() override {
    oScriptPopupChoice(0);
    oDoubleClick = 0;
    oMouse().down = false;
    // The log is a member and goes away with the fixture, so the plain backend replaces it before
    // the rest is taken down.
    oInstallHeadlessBackend();
    NotebookOnScreen::TearDown();
  }
  // The props laid out without compiling.
  void lines(const std::string& props) {
    AddProps(theory(), props);
    layOut();
  }
  static oPoint middle(Obj** node) {
    const Edges z = zoneOf(node);
    return {(z.left + z.right) / 2, (z.top + z.bottom) / 2};
  }
  // A right click at the point answering the menu with the choice.
  Sel rightClick(oPoint p, int32_t menu = 0, int32_t item = 0) {
    // The choice packs the menu in the high half and the item in the low half. The defaults give
    // 0, a popup closed without choosing.
    oScriptPopupChoice(menu << 16 | item);
    Sel sel = {nullptr, 0};
    // The same point is passed for press and release, so nothing is dragged.
    hit = RClickSel(theory(), &p, &p, &sel);
    return sel;
  }
  Sel click(oPoint p, int32_t menu = 0, int32_t item = 0) {
    oScriptPopupChoice(menu << 16 | item);
    Sel sel = {nullptr, 0};
    hit = ClickSel(theory(), &p, &p, &sel);
    return sel;
  }
  // Two props stand before the ones a test adds, so line(0) is the third prop of the theory. The
  // index is looked up at each call, so a prop inserted above moves the later lines on by one.
  Obj** line(int32_t i) { return prop(2 + i); }

  PopupLog log;
  uint8_t hit = 0;
};

using Menus = std::vector<int16_t>;

TEST_F(ContextMenus, WhatPopsUpWhere) {
  lines("(A (= (^ x 2) (+ y 1))) (A (= (^ (+ a b) 2) 0))");
  rightClick(middle(Slot(Slot(equation(line(0)), 0), 0)));
  EXPECT_EQ(hit, 1);
  EXPECT_EQ(log.menus(), Menus{}) << "a leaf in a power";
  // The log has not been cleared, but the press before added nothing, so the one menu comes from
  // this press.
  rightClick(middle(Slot(Slot(equation(line(0)), 1), 0)));
  EXPECT_EQ(log.menus(), Menus{230}) << "an operand of a sum";
  Obj** sum = Slot(Slot(equation(line(1)), 0), 0);
  const Edges s = zoneOf(sum);
  log.shown.clear();
  // The base of the power is a sum in brackets, and these lie outside its zone: one unit to its
  // left is the left bracket.
  rightClick({s.left - 1, (s.top + s.bottom) / 2});
  EXPECT_EQ(hit, 1);
  EXPECT_EQ(log.menus(), Menus{}) << "a bracket";
  rightClick({zoneOf(line(0)).left + 2, middle(line(0)).y});
  EXPECT_EQ(log.menus(), Menus{230}) << "the icon of an assumption";
}

TEST_F(ContextMenus, ACommentAndItsIconPopTheCommentMenu) {
  lines("(A (= 1 1))");
  Obj** comment = NewObj('Q', kSlotSize);
  CommentRecord(comment) = nullptr;
  InsertObj(theory(), (*theory())->count, comment);
  // t is a reference and changes as the theory grows below. The old height is copied first,
  // because it is both the comment's top within the theory and the base of the points pressed.
  const oZone& t = (*theory())->where;
  const oCoord height = t.bottom - t.top;
  (*comment)->where = {0, height, 200, height + 40, 20, 0};
  (*comment)->sized = 1;
  (*theory())->where.bottom += 40;
  (*theory())->where.right = std::max((*theory())->where.right, t.left + 200);
  // Height + 20 is halfway down the 40 units of the comment: first on its icon, then well inside
  // it. The theory was widened to at least 200 units so that the second point lies within it.
  rightClick({t.left + 2, t.top + height + 20});
  rightClick({t.left + 100, t.top + height + 20});
  EXPECT_EQ(log.menus(), (Menus{238, 238}));
}

// A right click on a sum pops the menu before its operands are tried, so
// the negated operand is offered the press directly, as from its sum.
TEST_F(ContextMenus, ADoubleClickOnAMinusSelectsItsSum) {
  lines("(A (= (+ a (- b)) 1))");
  Obj** sum = Slot(equation(line(0)), 0);
  Obj** negation = Slot(sum, 1);
  const Edges n = zoneOf(negation);
  oPoint p = {n.left + 1, (n.top + n.bottom) / 2};
  for (uint8_t twice : {1, 0}) {
    oDoubleClick = twice;
    Sel sel = {nullptr, 0};
    // The usual way in through the root is skipped here, so the place of the sum has to be set
    // before its operand is offered the press.
    SettWhere(sum);
    EXPECT_EQ(RClickIsIn(negation, &p, &p, &sel), 1);
    // Both presses are taken and both pop the menu; the sum is selected by the double click alone.
    EXPECT_EQ(sel.obj, twice ? sum : nullptr);
  }
  EXPECT_EQ(log.menus(), (Menus{230, 230}));
}

// The items act on the current selection, whatever was right-clicked.
TEST_F(ContextMenus, TheItemsActOnTheSelection) {
  lines("(A (= (+ 1 1) 4)) (A (= 5 5))");
  const oPoint elsewhere = {zoneOf(line(1)).left + 2, middle(line(1)).y};
  Select(line(0), kSelWhole);
  // Item 0 closes the popup without a choice. Items 1 and 2 of menu 230 are chosen but leave the
  // theory at its four props, two of them from this test.
  for (int32_t item : {0, 1, 2}) {
    rightClick(elsewhere, item ? 230 : 0, item);
    EXPECT_EQ((*theory())->count, 4) << "item " << item << " does nothing";
  }
  // The press is on the icon of the second line, but the first is selected and gets simplified: 1
  // + 1 becomes 2. The conclusion goes in right after it, so it is now line(1) and (= 5 5) has
  // become line(2).
  rightClick(elsewhere, 235, 3);
  ASSERT_EQ((*theory())->count, 5) << "Simplify made a conclusion";
  EXPECT_EQ((*line(1))->type, 'C');
  EXPECT_EQ(PrintTree(equation(line(1))), "(= 2 4)");

  // Without emptying the selection first, the next item would act on the earlier entry too.
  ZeroTheSel();
  Obj** five = Slot(equation(line(2)), 0);
  Select(five, kSelWhole);
  rightClick(middle(line(0)), 232, 3);
  // The item wraps the selected 5 where it stands; the other operand and the line that was pressed
  // are unchanged.
  EXPECT_EQ(PrintTree(equation(line(2))), "(= (% #5) 5)");

  ZeroTheSel();
  Select(equation(line(0)), kSelWhole);
  rightClick(elsewhere, 231, 2);
  char* text = nullptr;
  int32_t size = 0;
  oGetClipboardText(&text, &size, 1);
  ASSERT_NE(text, nullptr);
  // The text is searched for the equation and not compared with it, so anything the copy puts
  // around it does not matter.
  EXPECT_NE(std::string(text, size).find("1+1=4"), std::string::npos) << std::string(text, size);
  oDisposeMem(text);
}

// A definition of a predefined name: its class cannot be changed, so only
// the item it has is enabled while its class popup is up.
TEST_F(ContextMenus, TheClassPopupOfAPredefinedName) {
  lines("(V x)");
  Obj** def = line(0);
  // Both popups are set by hand to their first item, which gives the definition the state of a
  // predefined name. The layout runs again afterwards, before their zones are used.
  oInitPopupValue(&VarDefOf(def)->behaviorpop, kBehaviorMenu, 1);
  oInitPopupValue(&VarDefOf(def)->classpop, kClassMenu, 1);
  layOut();
  const Edges z = zoneOf(def);
  const oZone& cp = VarDefOf(def)->classpop.zone;
  // A popup's zone is relative to its prop, so the prop's left and top are added to get a point to
  // press.
  const oPoint onClass = {z.left + (cp.left + cp.right) / 2, z.top + (cp.top + cp.bottom) / 2};
  // No choice is scripted: the popup opens and closes unchanged, which still counts as a hit.
  const Sel sel = click(onClass);
  EXPECT_EQ(hit, 1);
  EXPECT_EQ(sel.obj, nullptr) << "hit and unchanged selects nothing";
  ASSERT_EQ(log.shown.size(), 1u);
  EXPECT_EQ(log.shown[0].menu, kClassMenu);
  EXPECT_EQ(log.shown[0].classItemsEnabled, (std::vector<bool>{true, false, false, false, false}));
  // The disabling lasts only while the popup is up. The menu is shared, so all five items must be
  // enabled again for the next definition.
  for (int32_t i = 1; i <= 5; ++i) EXPECT_TRUE(oMenuItemOf(MenuItemCode(kClassMenu, i))->enabled) << i;
}

TEST_F(ContextMenus, AClassChangeLaysTheNotebookOutAgain) {
  lines("(V x)");
  Obj** def = line(0);
  const Edges z = zoneOf(def);
  const oZone& cp = VarDefOf(def)->classpop.zone;
  // The set-up has already asked for repaints; clearing them leaves those caused by the class
  // change.
  view->clearLogs();
  click({z.left + (cp.left + cp.right) / 2, z.top + (cp.top + cp.bottom) / 2}, kClassMenu, 3);
  EXPECT_EQ(VarDefOf(def)->classpop.value, 3);
  EXPECT_EQ(log.shown[0].classItemsEnabled, (std::vector<bool>(5, true)));
  // An entry without a zone stands for the whole view.
  EXPECT_NE(std::find(view->invalidated.begin(), view->invalidated.end(), std::nullopt), view->invalidated.end())
      << "the whole view is repainted";
}

TEST_F(ContextMenus, ABehaviourOnAnEmptyNameWritesItsShortName) {
  lines("(V ?)");
  Obj** def = line(0);
  const Edges z = zoneOf(def);
  const oZone& bp = VarDefOf(def)->behaviorpop.zone;
  // An empty zone would make the middle point miss the popup, and the test would fail further on
  // for a less obvious reason.
  ASSERT_GT(bp.right, bp.left);
  click({z.left + (bp.left + bp.right) / 2, z.top + (bp.top + bp.bottom) / 2}, 214, 2);
  // The stored value is not the item number here: the second item gives the value 1.
  EXPECT_EQ(VarDefOf(def)->behaviorpop.value, 1);
  EXPECT_EQ(PrintTree(Slot(def, 0)), "\xB9") << "the short name of pi";
}

// A declaration's kind and a rule's class change with a click on their
// popups as with a right click; a press on neither selects the prop.
TEST_F(ContextMenus, TheKindOfADeclarationAndTheClassOfARule) {
  lines("(I x) (H (+ a a) (* 2 a))");
  Obj** indep = line(0);
  Obj** rule = line(1);
  const auto onPopup = [this](Obj** prop, const popm& pop) {
    const Edges z = zoneOf(prop);
    return oPoint{z.left + (pop.zone.left + pop.zone.right) / 2, z.top + (pop.zone.top + pop.zone.bottom) / 2};
  };
  // Makes sure the layout gave the popup a zone before its middle is pressed.
  ASSERT_GT(IndepOf(indep)->kind.zone.right, 0);
  Sel sel = click(onPopup(indep, IndepOf(indep)->kind), kIndepKindMenu, 2);
  EXPECT_EQ(IndepOf(indep)->kind.value, 2);
  EXPECT_EQ(sel.obj, nullptr);
  rightClick(onPopup(rule, RuleOf(rule)->manipulation), kRuleMenu, 1);
  EXPECT_EQ(RuleOf(rule)->manipulation.value, kRuleSimplify);
  EXPECT_EQ(log.menus(), (Menus{kIndepKindMenu, kRuleMenu})) << "no context menu after a popup";
  const Edges r = zoneOf(rule);
  // Two units inside the bottom right corner is away from both the popup and the formulas, so the
  // press falls to the rule itself.
  sel = click({r.right - 2, r.bottom - 2});
  EXPECT_EQ(sel.obj, rule);
}

// The colour menu's last item asks for another colour each time it is
// chosen; Cancel puts the popup back on the item it showed.
TEST_F(ContextMenus, TheOtherColourItem) {
  popm pop;
  oInitPopup(&pop, 212, MenuItemCode(212, 6));
  pop.zone = {10, 10, 60, 30, 0, 0};
  // With the origin at 0 the popup's zone and the point share coordinates: (20, 20) lies inside 10
  // to 60 across and 10 to 30 down.
  tWhere = {0, 0, 0, 0, 0, 0};
  oPoint p = {20, 20};
  oColor colour = {1, 2, 3, 255};
  uint8_t changed = 0;
  oScriptPopupChoice(212 << 16 | 20);
  ASSERT_TRUE(ClickPropPopup(&pop, &p, &changed));
  EXPECT_EQ(changed, 1);
  // No value stands for Cancel in the dialog that GetMenuColor opens. The popup goes back to item
  // 6 and the colour keeps its red of 1.
  dialogs.scriptColor(std::nullopt);
  GetMenuColor(&pop, &colour);
  EXPECT_EQ(pop.item, MenuItemCode(212, 6)) << "Cancel";
  EXPECT_EQ(colour.red, 1);
  // 0xD414 is menu 212, or 0xD4, in the high byte and item 20, or 0x14, in the low byte, so the
  // popup already shows its last item.
  oInitPopup(&pop, 212, 0xD414);
  pop.zone = {10, 10, 60, 30, 0, 0};
  ASSERT_TRUE(ClickPropPopup(&pop, &p, &changed));
  EXPECT_EQ(changed, 1) << "chosen again, it opens the dialog again";
  dialogs.scriptColor(oColor{10, 20, 30, 255});
  GetMenuColor(&pop, &colour);
  // Two requests in all: the popup clicks do not open the dialog themselves, GetMenuColor does.
  EXPECT_EQ(dialogs.colorRequests.size(), 2u);
  EXPECT_EQ(colour.green, 20);
  ASSERT_TRUE(RClickPropPopup(&pop, &p, &changed, true));
  EXPECT_EQ(changed, 0) << "a right click does not count it as a change";
  // Item 4 is an ordinary colour, with all three parts 0, and is read without asking the dialog.
  oScriptPopupChoice(212 << 16 | 4);
  oInitPopup(&pop, 212, MenuItemCode(212, 6));
  pop.zone = {10, 10, 60, 30, 0, 0};
  ClickPropPopup(&pop, &p, &changed);
  GetMenuColor(&pop, &colour);
  EXPECT_EQ(colour.red, 0);
  EXPECT_EQ(colour.green, 0);
  EXPECT_EQ(colour.blue, 0);
}

TEST_F(ContextMenus, ARectangleButtonRunsOnlyWhenReleasedOverIt) {
  const oZone button = {100, 100, 140, 120, 0, 0};
  // Static, so that the button's action can count its runs without capturing anything. It is set
  // to 0 here because a static keeps its value when the test is run again.
  static int runs;
  runs = 0;
  oZone frame = {};
  std::vector<oZone> inFront;
  oGetBackend().storeFrames(static_cast<oSurface*>(view->internalport), &frame, &inFront);
  // The mouse is given in screen coordinates, so a point of the view needs the window's frame and
  // the view's offset added to it.
  const oPoint origin = {frame.left + view->offset.x, frame.top + view->offset.y};
  for (bool comeBack : {false, true}) {
    int step = 0;
    oMoveMouse({origin.x + 110, origin.y + 110});
    oMouse().down = true;
    // The waits act as a script: the second moves the mouse off the button, the fourth brings it
    // back if this pass asks for it, and the sixth releases it. Without the release the tracking
    // would not end.
    log.onDelay = [&] {
      ++step;
      if (step == 2) oMoveMouse({origin.x + 300, origin.y + 300});
      if (step == 4 && comeBack) oMoveMouse({origin.x + 120, origin.y + 105});
      if (step == 6) oMouse().down = false;
    };
    TrackRectButton(&button, view, [](uint8_t*, oPane*) { ++runs; }, nullptr);
    // The lambda refers to step, which ends with this pass, so it must not be called afterwards.
    log.onDelay = nullptr;
    // The count is not reset between the passes: dragged off leaves it at 0, so coming back brings
    // it to 1.
    EXPECT_EQ(runs, comeBack ? 1 : 0) << (comeBack ? "back over it" : "dragged off");
  }
}

// A click on a table's details button shows the details and ends the edit
// of a cell; the button, inverted while pressed, is left as it was.
TEST_F(ContextMenus, TheDetailsButtonTogglesTheDetailsAndEndsTheEdit) {
  Obj** table = AppendedTable(document->theory, 3);
  layOut();
  paintAll();
  // Puts the second cell into edit, so that there is an edit for the button to end.
  ReSelectTable(table, 1);
  const Edges at = zoneOf(table);
  const Table* t = TableOf(table);
  const oPoint icon = TableDetailsIconSize();
  // The button starts 6 units right of the display and 1 below the table's top; half the icon's
  // size leads to its middle.
  oPoint down = {at.left + t->displaystart + t->displaywidth + 6 + icon.x / 2, at.top + 1 + icon.y / 2};
  oZone frame = {};
  std::vector<oZone> inFront;
  oGetBackend().storeFrames(static_cast<oSurface*>(view->internalport), &frame, &inFront);
  // The tracking follows the mouse itself and not just the point passed in, so the mouse has to be
  // over the button too, in screen coordinates.
  oMoveMouse({frame.left + view->offset.x + down.x, frame.top + view->offset.y + down.y});
  oMouse().down = true;
  int step = 0;
  log.onDelay = [&] {
    if (++step == 3) oMouse().down = false;
  };
  // Taken before the press, so that any part of the button left inverted would show up as a
  // changed area.
  const std::vector<uint8_t> before = pixels();
  oPoint up = down;
  Sel sel = {nullptr, 7};
  // clTable is called directly here, so the table's place has to be set by hand first.
  tWhere = {at.left, at.top, at.right, at.bottom, 0, 0};
  clTable(table, &down, &up, &sel);
  log.onDelay = nullptr;
  EXPECT_EQ(TableOf(table)->showdetails, 1);
  EXPECT_EQ(TableOf(table)->editval, kNoCell) << "the edit ends";
  // An empty box means that no pixel differs from before.
  EXPECT_EQ(changedBox(before, pixels()), (Edges{0, 0, 0, 0})) << "the button is inverted once and restored";
}

// A right click on a table's name (a symbol: a leaf) pops nothing, on its
// icon the context menu, and on its details button shows the details as a
// click does.
TEST_F(ContextMenus, ARightClickOnATableActsAsAClickOnItsParts) {
  Obj** table = AppendedTable(document->theory, 3);
  DispObj(RepMe(TableName(table), NewSym("y")));
  layOut();
  paintAll();
  const Edges at = zoneOf(table);
  const Table* t = TableOf(table);
  const oPoint icon = TableDetailsIconSize();
  int step = 0;
  log.onDelay = [&] {
    // The step count runs on across the presses, so whichever wait a press starts at, the button
    // is let go after at most three.
    if (++step % 3 == 0) oMouse().down = false;
  };
  auto press = [&](oPoint p) {
    oZone frame = {};
    std::vector<oZone> inFront;
    oGetBackend().storeFrames(static_cast<oSurface*>(view->internalport), &frame, &inFront);
    oMoveMouse({frame.left + view->offset.x + p.x, frame.top + view->offset.y + p.y});
    oMouse().down = true;
    // Cleared for each press, so the menus checked afterwards belong to that press alone.
    log.shown.clear();
    return rightClick(p);
  };
  press(middle(TableName(table)));
  EXPECT_EQ(hit, 1);
  EXPECT_EQ(log.menus(), Menus{}) << "the name";
  press({at.left + 2, middle(table).y});
  EXPECT_EQ(log.menus(), Menus{230}) << "the icon";
  press({at.left + t->displaystart + t->displaywidth + 6 + icon.x / 2, at.top + 1 + icon.y / 2});
  EXPECT_EQ(log.menus(), Menus{}) << "the details button";
  EXPECT_EQ(TableOf(table)->showdetails, 1) << "shows the details";
  log.onDelay = nullptr;
}

TEST(ContourResolution, StepsBetweenTheValues) {
  EXPECT_EQ(ContourResolutionSteps(4, 3, 1), 4) << "the graph's resolution chosen";
  EXPECT_EQ(ContourResolutionSteps(4, 1, 5), -2) << "from the graph's resolution";
  // From 2 to 6 the steps are 6 - 2 = 4, and the way back gives the same number with a minus sign.
  EXPECT_EQ(ContourResolutionSteps(8, 2, 6), 4);
  EXPECT_EQ(ContourResolutionSteps(8, 6, 2), -4);
}
}  // namespace

namespace {
// The scans blink each item in turn: the items selected at each wait are
// noted.
class Scans : public ContextMenus {
 protected:
  void SetUp() override {
    ContextMenus::SetUp();
    // A fixed clock keeps the blinking independent of real time.
    oSetFakeTicks(1000);
  }
  std::vector<Obj**> blinked() const {
    std::vector<Obj**> items;
    for (Obj** o : seen)
      if (items.empty() || items.back() != o) items.push_back(o);
    return items;
  }
  void watch() {
    log.onDelay = [this] {
      // While the blink is off there is no selected object, and that wait is left out.
      if (TheSelection[0].obj) seen.push_back(TheSelection[0].obj);
    };
  }
  std::vector<Obj**> seen;
};

TEST_F(Scans, ScanningSkipsHiddenProps) {
  lines("(A (= 1 1)) (A (= 2 2)) (A (= 3 3)) (A (= 4 4))");
  (*line(1))->collapsed = 1;
  (*line(2))->level = 1;
  layOut();
  // The third line is hidden by the layout because it lies one level below the collapsed second
  // one. This is checked first, since the scan would otherwise have nothing to skip.
  ASSERT_EQ((*line(2))->hidden, 1);
  watch();
  Select(line(0), kSelWhole);
  tUserCommand(kCmdScanProps, 0);
  // The scan starts at the selected prop itself and shows the collapsed line, but not its hidden
  // child.
  EXPECT_EQ(blinked(), (std::vector<Obj**>{line(0), line(1), line(3)}));
  EXPECT_EQ(SelSize(TheSelection), 0);
  seen.clear();
  Select(equation(line(0)), kSelWhole);
  // Scanning an object goes through its parts: the two sides of the equation in order.
  tUserCommand(kCmdScanObject, 0);
  EXPECT_EQ(blinked(), (std::vector<Obj**>{Slot(equation(line(0)), 0), Slot(equation(line(0)), 1)}));
}

// After a hit the click scan goes on with the row 11 units below the hit
// object: a line 11 units high right under it is passed over, one 12 units
// high is hit.
TEST_F(Scans, TheClickScanGoesOnElevenUnitsBelowAHit) {
  lines("(A (= 1 1)) (A (= 2 2))");
  for (oCoord height : {11, 12}) {
    // The height is changed after the layout and only in this line's own zone, so the lines above
    // it keep their places.
    oZone& w = (*line(1))->where;
    w.bottom = w.top + height;
    seen.clear();
    watch();
    ZeroTheSel();
    tUserCommand(kCmdScanByClicking, 0);
    const std::vector<Obj**> items = blinked();
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items.front(), line(0)) << "the first hit is the first line's icon column";
    EXPECT_EQ(std::find(items.begin(), items.end(), line(1)) != items.end(), height == 12) << height;
  }
}
}  // namespace
