// Notebook windows: a new blank notebook in its window, laying a notebook
// out for its views and scrolling them, activation, and the selecting
// press with its tracking highlight.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "base/backend.h"
#include "base/breath.h"
#include "base/error.h"
#include "base/menus.h"
#include "base/window.h"
#include "comment_fixture.h"
#include "documentsupport/notebook_fixture.h"
#include "expr/conclusion.h"
#include "expr/obj.h"
#include "expr/predef.h"
#include "expr/selection.h"
#include "expr/theory.h"
#include "expr/vardef.h"
#include "layout/clicks.h"
#include "layout/desize.h"
#include "layout/engine.h"
#include "layout/highlight.h"
#include "layout/typing.h"
#include "notebook/nbwindow.h"
#include "notebook/notebook.h"
#include "notebook/prefs.h"
#include "notebook/views.h"
#include "platform/headless.h"
#include "shell/events.h"
#include "shell/genmenu.h"
#include "shell/menubar.h"
#include "shell/startup.h"
#include "support/fixture_resources.h"
#include "support/ink.h"
#include "support/tempfolder.h"
#include "support/trees.h"

namespace {
// The program as it starts: the application's resources and menus, a
// fresh desktop, no notebook; the user's template is empty, so a new
// notebook is the blank one.
class NotebookWindow : public BlankTemplateTest {
 protected:
  static oWindow* windowOf(oPane* view) { return static_cast<oWindow*>(view->parent); }
  static oSurface* storeOf(oPane* view) {
    return oGetBackend().windowStore(oGetBackend().platformWindowOf(windowOf(view)));
  }
  // The bytes of a view's store, to compare what was drawn.
  static std::vector<uint8_t> pixelsOf(oPane* view) {
    const oSurfacePixels px = oGetSurfacePixels(storeOf(view));
    return {px.data, px.data + static_cast<size_t>(px.stride) * px.height};
  }

  // A notebook window over the zone whose notebook is active and holds
  // the props.
  static FileView* windowWith(const std::string& props, const oZone& zone) {
    FileView* view = NewNotebookWindow(nullptr, &zone, true);
    SetActiveNotebook(view->notebook);
    AddProps(view->notebook->theory, props);
    ActiveNBView = view;
    ActiveView = view;
    return view;
  }

  // The nth prop of a notebook's main theory, counting from 0.
  static Obj** propOf(Notebook* notebook, int n) {
    return Slot(notebook->theory, FirstProp(notebook->theory) + n);
  }

  // n assumptions x = 1, x = 2, ...
  static std::string assumptions(int n) {
    std::string text;
    for (int i = 1; i <= n; ++i) text += "(A (= x " + std::to_string(i) + ")) ";
    return text;
  }
};

// The title bar of a window.
std::string titleOf(oPane* view) {
  std::string title;
  view->getTitle(&title);
  return title;
}

TEST_F(NotebookWindow, ANewNotebookIsUntitledAndNumbered) {
  DoNewNotebook();
  auto* first = static_cast<FileView*>(NBViewList);
  DoNewNotebook();
  auto* second = static_cast<FileView*>(NBViewList);
  const std::string title = titleOf(first);
  ASSERT_EQ(title.rfind("Untitled ", 0), 0u) << title;
  const int number = std::stoi(title.substr(9));
  EXPECT_EQ(titleOf(second), "Untitled " + std::to_string(number + 1));
  EXPECT_EQ(second->nextView, first);
  EXPECT_EQ(first->filename.get_name(), title);
  EXPECT_TRUE(first->untitled);
  EXPECT_TRUE(first->totallyMadeUp);
  EXPECT_FALSE(first->notebook->changed);
  EXPECT_EQ(windowOf(first)->flags & kScrollPaneWindow, kScrollPaneWindow);
  EXPECT_TRUE(windowOf(first)->initialized) << "brought to life";
  EXPECT_EQ(ActiveNotebook, nullptr) << "it becomes active with its window";
}

// The first notebook takes the default settings (15 digits shown); one
// made while another is active takes that one's, which stays active.
TEST_F(NotebookWindow, ANewNotebookTakesTheDefaultsOrTheActiveOnesSettings) {
  DoNewNotebook();
  Notebook* first = NBViewList->notebook;
  EXPECT_EQ(first->prefs.digits, 15);
  SetActiveNotebook(first);
  first->prefs.digits = 5;
  DoNewNotebook();
  Notebook* second = NBViewList->notebook;
  EXPECT_NE(second, first);
  EXPECT_EQ(second->prefs.digits, 5);
  EXPECT_EQ(ActiveNotebook, first);
  EXPECT_EQ(MainTheory, first->theory);
}

// The first prop is a collapsed comment of the program's text, as wide as
// the settings' comments. Declarations go to the top of the theory under
// it, hidden, so the last declared comes first.
TEST_F(NotebookWindow, ABlankNotebookDeclaresTheUsualNamesAndSelectsAnEmptyAssumption) {
  DoNewNotebook();
  Notebook* notebook = static_cast<FileView*>(NBViewList)->notebook;
  const struct {
    const char* name;
    int32_t commute;
  } declared[] = {{"k", 2}, {"n", 1}, {"c", 1}, {"a", 2}, {"z", 2}, {"y", 2}, {"x", 2}};
  Obj** theory = notebook->theory;
  const int32_t first = FirstProp(theory);
  ASSERT_EQ((*theory)->count - first, 1 + 7 + 5 + 1);
  Obj** comment = propOf(notebook, 0);
  ASSERT_EQ((*comment)->type, 'Q');
  EXPECT_EQ((*comment)->level, 0);
  EXPECT_EQ((*comment)->collapsed, 1);
  EXPECT_EQ(CommentRecord(comment)->kind, 'c');
  EXPECT_EQ(CommentRecord(comment)->bgcolor, -1);
  auto* top = static_cast<eDxString*>(CommentTop(comment));
  EXPECT_EQ(top->colwidth, 468);
  EXPECT_EQ(TextOf(top),
            "A new notebook: type an equation in the empty line below, select it and choose a command of the "
            "Algebra menu.");
  // The five predefined definitions stand above the declarations.
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ((*propOf(notebook, 1 + i))->type, 'V') << i;
    EXPECT_EQ((*propOf(notebook, 1 + i))->level, 1) << i;
  }
  for (int i = 0; i < 7; ++i) {
    Obj** prop = propOf(notebook, 6 + i);
    ASSERT_EQ((*prop)->type, 'V');
    EXPECT_STREQ((*Slot(prop, 0))->data.strval, declared[i].name);
    EXPECT_EQ((*prop)->level, 1) << declared[i].name;
  }
  Obj** last = propOf(notebook, 13);
  ASSERT_EQ((*last)->type, 'A');
  EXPECT_EQ((*last)->level, 0);
  EXPECT_EQ((*Slot(last, 0))->type, '?');
  EXPECT_EQ(notebook->theSelection[0].obj, Slot(last, 0));
  EXPECT_EQ(notebook->theSelection[0].whole, -1);
  EXPECT_EQ(notebook->theSelection[1].obj, nullptr);
}

// A click just right of the new notebook's empty slot, beside it or a
// little further, leaves the keys typed next to fill the slot: y=2 makes
// y = 2, never a product of the slot and y.
TEST_F(NotebookWindow, AClickJustRightOfTheEmptySlotLeavesTheKeysToFillIt) {
  for (const oCoord beyond : {1, 4}) {
    SCOPED_TRACE(beyond);
    DoNewNotebook();
    auto* view = static_cast<FileView*>(NBViewList);
    SetActiveNotebook(view->notebook);
    ActiveNBView = view;
    ActiveView = view;
    ResizeToScrollPort(view, view->notebook, nullptr, kSelWhole, nullptr);
    Obj** line = propOf(view->notebook, 13);
    SettWhere(Slot(line, 0));
    oPoint right = {static_cast<oCoord>(tWhere.right + beyond), static_cast<oCoord>((tWhere.top + tWhere.bottom) / 2)};
    // What a press and release there select.
    Sel sel = {nullptr, 0};
    ClickSel(view->notebook->theory, &right, &right, &sel);
    ASSERT_NE(sel.obj, nullptr) << "the click selects at the slot";
    ZeroTheSel();
    Select(sel.obj, sel.whole);
    for (const char key : std::string("y=2")) view->notebook->keystroke(key);
    EXPECT_EQ(PrintTree(line), "(A (= y #2))");
  }
}

// The two notebooks of a shared pair declare the same names; only the
// input notebook ends with an empty assumption, and neither touches the
// selection.
TEST_F(NotebookWindow, TheNotebooksOfASharedPairDeclareTheUsualNames) {
  const struct {
    int which;
    int32_t props;
  } cases[] = {{kSharedNotebook, 7 + 5}, {kInputNotebook, 7 + 5 + 1}};
  for (const auto& c : cases) {
    const oZone zone = {40, 60, 440, 360, 0, 0};
    FileView* view = NewNotebookWindow(nullptr, &zone, true);
    Notebook* notebook = view->notebook;
    SetActiveNotebook(notebook);
    DefaultTVProps(notebook, c.which);
    Obj** theory = notebook->theory;
    ASSERT_EQ((*theory)->count - FirstProp(theory), c.props) << c.which;
    for (int i = 0; i < 12; ++i) EXPECT_EQ((*propOf(notebook, i))->type, 'V') << i;
    EXPECT_STREQ((*Slot(propOf(notebook, 5), 0))->data.strval, "k");
    EXPECT_STREQ((*Slot(propOf(notebook, 11), 0))->data.strval, "x");
    if (c.which == kInputNotebook) {
      Obj** last = propOf(notebook, 12);
      EXPECT_EQ((*last)->type, 'A');
      EXPECT_EQ((*Slot(last, 0))->type, '?');
    }
    EXPECT_EQ(notebook->theSelection[0].obj, nullptr);
    ResetActiveNotebook();
    notebook->changed = 0;
    ASSERT_TRUE(windowOf(view)->close());
  }
}

TEST_F(NotebookWindow, EachWindowHasAWindowMenuItemThatGoesWithIt) {
  DoNewNotebook();
  auto* view = static_cast<FileView*>(NBViewList);
  const oMenu* menu = oFindMenu(kWindowMenu);
  ASSERT_NE(menu, nullptr);
  const size_t items = menu->items.size();
  EXPECT_EQ(menu->items.back().text, titleOf(view));
  ASSERT_TRUE(windowOf(view)->close());
  EXPECT_EQ(oFindMenu(kWindowMenu)->items.size(), items - 1);
  EXPECT_EQ(NBViewList, nullptr);
  EXPECT_EQ(NotebookList, nullptr) << "the notebook goes with its only view";
}

// The main loop brings the new window forward: its notebook becomes the
// active one and the window paints it: the first comment's row and the
// empty assumption below it.
TEST_F(NotebookWindow, TheMainLoopActivatesTheNewWindowAndPaintsItsNotebook) {
  DoNewNotebook();
  auto* view = static_cast<FileView*>(NBViewList);
  mWeAreInFront = 1;
  for (int pass = 0; pass < 20; ++pass) ASSERT_EQ(oPROTECT(ProgramEvent()), 0);
  mWeAreInFront = 0;
  EXPECT_EQ(ActiveNBView, view);
  EXPECT_EQ(ActiveNotebook, view->notebook);
  EXPECT_EQ(ActiveView, view);
  EXPECT_EQ(hiliteon, 1);
  // Left of the page's edge, where the page markers' dashed line and
  // ticks stand (468 points of the letter page, 8 points in).
  oZone rows = view->subzone;
  rows.right = rows.left + 8 + 468;
  const Ink ink = inkIn(storeOf(view), rows);
  Obj** theory = view->notebook->theory;
  EXPECT_GE(ink.top, (*theory)->where.top);
  EXPECT_LT(ink.top, (*theory)->where.bottom);
  Obj** assumption = propOf(view->notebook, 13);
  EXPECT_LT(ink.top, (*theory)->where.top + (*propOf(view->notebook, 0))->where.bottom) << "the comment's row";
  EXPECT_GT(ink.bottom, (*theory)->where.top + (*assumption)->where.top) << "the empty assumption's row below it";
  EXPECT_LE(ink.bottom, (*theory)->where.top + (*assumption)->where.bottom)
      << "nothing below it: the declarations are hidden under the collapsed comment";
}

// Algebra ▸ Expand, and Go On, the large-result question's first item.
constexpr int16_t kAlgebraMenu = 145, kExpandItem = 3;
constexpr int16_t kLargeResultQuestion = 820, kGoOn = 1;

// The window repaints while a command asks its question, as the question's
// own loop repaints the other windows: it shows the line the command works
// on and the new line below it, whole, as a whole repaint shows them.
TEST_F(NotebookWindow, WhileACommandAsksTheWindowShowsTheLinesAsTheyStand) {
  DoNewNotebook();
  auto* view = static_cast<FileView*>(NBViewList);
  mWeAreInFront = 1;
  for (int pass = 0; pass < 20; ++pass) ASSERT_EQ(oPROTECT(ProgramEvent()), 0);
  for (char c : std::string("(x+y+z+1)^8")) view->keystroke(c);
  Notebook* notebook = view->notebook;
  Obj** power = propOf(notebook, (*notebook->theory)->count - FirstProp(notebook->theory) - 1);
  ZeroTheSel();
  Select(power, kSelWhole);
  const auto repaint = [] {
    while (mGetNextImportantEvent(1u << kUpdateEvent)) mUpdateEvent(mTheEvent->window);
  };
  repaint();
  const auto inkOfProp = [view](Obj** prop, oZone* zone) {
    SettWhere(prop);
    *zone = tWhere;
    return inkIn(storeOf(view), tWhere);
  };
  std::vector<uint8_t> shown, whole;
  oZone lineZone = {}, madeZone = {};
  Ink line, made;
  dialogs.script({kLargeResultQuestion, [&](oDialogItems&) {
                    repaint();
                    shown = pixelsOf(view);
                    line = inkOfProp(power, &lineZone);
                    made = inkOfProp(Slot(notebook->theory, (*power)->parentindex + 1), &madeZone);
                    view->invalidate(nullptr);
                    repaint();
                    whole = pixelsOf(view);
                  },
                  kGoOn});
  genMenu(kAlgebraMenu, kExpandItem);
  mWeAreInFront = 0;
  ASSERT_FALSE(shown.empty()) << "the question came";
  EXPECT_LT(line.left, line.right) << "the power's line is shown";
  EXPECT_GE(madeZone.top, lineZone.bottom) << "the new line lies below it";
  EXPECT_LT(made.top, madeZone.top + (madeZone.bottom - madeZone.top) / 2) << "and is shown from its top";
  EXPECT_GT(made.bottom, madeZone.top + (madeZone.bottom - madeZone.top) / 2) << "to its bottom";
  EXPECT_TRUE(shown == whole) << "as a whole repaint shows them";
}

TEST_F(NotebookWindow, ThePanoramaIsTheTheorysExtentPlusEightPoints) {
  FileView* view = windowWith(assumptions(3), {100, 100, 600, 500, 0, 0});
  ResizeToScrollPort(view, view->notebook, nullptr, kSelWhole, nullptr);
  const oZone where = (*view->notebook->theory)->where;
  ASSERT_EQ(view->sixteenPoints, 16);
  EXPECT_EQ(where.left, 8);
  EXPECT_EQ(where.top, 8);
  EXPECT_GT(where.bottom, 8 + 3 * 10);
  EXPECT_EQ(view->panorama.x, where.right + 8);
  EXPECT_EQ(view->panorama.y, where.bottom + 8);
}

// Laid out again without a resize of its window, a notebook's scroll range
// follows it: after a larger expression size the layout its next repaint
// makes, after a taller last line the layout of the change, far below the
// view.
TEST_F(NotebookWindow, ALayoutMadeAfreshGivesTheScrollRangeTheNewExtent) {
  const auto largerSize = [](FileView* view) {
    view->notebook->prefs.exprSize[0] = 28;
    PrecalcFonts(&view->notebook->prefs);
    DeSizeNotebook(view->notebook);
    windowOf(view)->repaint();
  };
  const auto tallerLastLine = [](FileView* view) {
    Obj** last = propOf(view->notebook, 59);
    SetObj(last, 0, Tree("(= x (/ (/ 1 (/ 2 3)) (/ 3 (/ 4 5))))"));
    DeSizeObj(last);
  };
  const struct {
    const char* change;
    std::function<void(FileView*)> apply;
  } cases[] = {{"a larger expression size", largerSize}, {"a taller last line", tallerLastLine}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.change);
    FileView* view = windowWith(assumptions(60), {100, 100, 500, 400, 0, 0});
    ResizeToScrollPort(view, view->notebook, nullptr, kSelWhole, nullptr);
    windowOf(view)->birth();
    const oPoint before = view->panorama;
    c.apply(view);
    const oZone where = (*view->notebook->theory)->where;
    EXPECT_GT(where.bottom - where.top, before.y - 16) << "the notebook grew";
    EXPECT_EQ(view->panorama.x, where.right - where.left + 16);
    EXPECT_EQ(view->panorama.y, where.bottom - where.top + 16);
    EXPECT_EQ(view->versb->maximum, (view->panorama.y + 15) / 16) << "the bar's range in units of 16 pixels";
    EXPECT_EQ(view->portzone.top, 0) << "the view stays at the top";
  }
}

// A view 300 high shows about ten rows of sixty assumptions.
TEST_F(NotebookWindow, AWantedEntryOutOfViewIsScrolledToItsMiddleAndOneInViewStaysPut) {
  FileView* view = windowWith(assumptions(60), {100, 100, 500, 400, 0, 0});
  ResizeToScrollPort(view, view->notebook, nullptr, kSelWhole, nullptr);
  ASSERT_EQ(view->portzone.top, 0);
  Obj** second = propOf(view->notebook, 1);
  ResizeToScrollPort(view, view->notebook, second, kSelWhole, nullptr);
  EXPECT_EQ(view->portzone.top, 0) << "the second row is in view";

  Obj** fiftieth = propOf(view->notebook, 49);
  ResizeToScrollPort(view, view->notebook, fiftieth, kSelWhole, nullptr);
  oZone zone = {};
  OneSelZone(fiftieth, kSelWhole, &zone);
  const oPoint middle = {(zone.left + zone.right) / 2, (zone.top + zone.bottom) / 2};
  EXPECT_TRUE(oPtInZone(&view->portzone, &middle))
      << view->portzone.top << ".." << view->portzone.bottom << " " << middle.y;
  EXPECT_GT(view->portzone.top, 0);
}

// The zone is relative to the wanted node: 40 rows below the first.
TEST_F(NotebookWindow, AZoneGivenBesideTheNodeIsScrolledToFromTheNode) {
  FileView* view = windowWith(assumptions(60), {100, 100, 500, 400, 0, 0});
  ResizeToScrollPort(view, view->notebook, nullptr, kSelWhole, nullptr);
  Obj** first = propOf(view->notebook, 0);
  Obj** fortyFirst = propOf(view->notebook, 40);
  SettWhere(fortyFirst);
  const oCoord rowTop = tWhere.top;
  SettWhere(first);
  const oZone beside = {0, rowTop - tWhere.top, 10, rowTop - tWhere.top + 10, 0, 0};
  ResizeToScrollPort(view, view->notebook, first, kSelWhole, &beside);
  EXPECT_LE(view->portzone.top, rowTop);
  EXPECT_GT(view->portzone.bottom, rowTop + 10);
}

// Of two views of one notebook only the active one scrolls; both are
// repainted whole.
TEST_F(NotebookWindow, ScrollingToTheSelectionMovesTheActiveViewAndRepaintsEvery) {
  FileView* view = windowWith(assumptions(60), {100, 100, 500, 400, 0, 0});
  auto* other = new FileView(view->notebook, "Other", nullptr);
  ResizeToBirddog(nullptr, kSelWhole, nullptr);
  for (FileView* v : {view, other}) {
    windowOf(v)->birth();
    windowOf(v)->repaint();
  }
  Obj** fiftieth = propOf(view->notebook, 49);
  ScrollToSel(fiftieth, kSelWhole);
  EXPECT_GT(view->portzone.top, 0);
  EXPECT_EQ(other->portzone.top, 0);
  EXPECT_EQ(other->panorama.y, view->panorama.y);
  EXPECT_TRUE(windowOf(view)->needsRepaint(&windowOf(view)->portzone));
  EXPECT_TRUE(windowOf(other)->needsRepaint(&windowOf(other)->portzone));
}

// Page Down, Page Up and Ctrl+End move the view and leave the selection:
// the keys do not reach the notebook, which would bring the selection
// back into view.
TEST_F(NotebookWindow, TheViewKeysMoveTheViewAndLeaveTheSelection) {
  FileView* view = windowWith(assumptions(60), {100, 100, 500, 400, 0, 0});
  ResizeToScrollPort(view, view->notebook, nullptr, kSelWhole, nullptr);
  Obj** first = propOf(view->notebook, 0);
  Select(first, kSelWhole);
  const oCoord page = 16 * (view->versb->range - 1);
  view->keystroke(0x10C);
  EXPECT_EQ(view->portzone.top, page);
  view->keystroke(0x10C);
  EXPECT_EQ(view->portzone.top, 2 * page);
  view->keystroke(0x10B);
  EXPECT_EQ(view->portzone.top, page);
  view->keystroke(0x304);
  EXPECT_EQ(view->portzone.top, 16 * view->versb->controlMaximum());
  EXPECT_GT(view->portzone.top, 2 * page);
  EXPECT_EQ(view->notebook->theSelection[0].obj, first);
  EXPECT_EQ(view->notebook->theSelection[1].obj, nullptr);
}

TEST_F(NotebookWindow, WithoutAnActiveNotebookViewNothingIsLaidOut) {
  FileView* view = windowWith(assumptions(3), {100, 100, 500, 400, 0, 0});
  ActiveNBView = nullptr;
  ActiveView = nullptr;
  ResizeToBirddog(nullptr, kSelWhole, nullptr);
  EXPECT_EQ(view->panorama.x, -1);
}

// A resized window lays its notebook out for the new size: the panorama
// follows the theory, the view the window.
TEST_F(NotebookWindow, AResizedViewIsLaidOutAgain) {
  FileView* view = windowWith(assumptions(60), {100, 100, 500, 400, 0, 0});
  const oPoint grow = {100, 200};
  windowOf(view)->resize(&grow);
  const oZone where = (*view->notebook->theory)->where;
  EXPECT_EQ(view->panorama.y, where.bottom + 8);
  EXPECT_EQ(view->size.y, 300 - 15 + 200);
}

// The window lies below the palette its notebook shows: no room is made.
TEST_F(NotebookWindow, ActivationPublishesTheNotebookAndShowsItsSelection) {
  FileView* view = windowWith(assumptions(2), {100, 200, 500, 500, 0, 0});
  ResetActiveNotebook();
  ActiveView = nullptr;
  ActiveNBView = nullptr;
  oPane* before = reinterpret_cast<oPane*>(view->versb);
  ActiveView = before;
  view->activate();
  EXPECT_EQ(ActiveNBView, view);
  EXPECT_EQ(ActiveNotebook, view->notebook);
  EXPECT_EQ(ActiveView, view);
  EXPECT_EQ(PrevActiveView, before);
  EXPECT_EQ(ThePrefs, &view->notebook->prefs);
  EXPECT_EQ(hiliteon, 1);
  view->deactivate();
  EXPECT_EQ(ActiveNBView, nullptr);
  EXPECT_EQ(ActiveNotebook, nullptr);
  EXPECT_EQ(ActiveView, nullptr);
  EXPECT_EQ(ThePrefs, nullptr);
  EXPECT_EQ(hiliteon, 0);
}

TEST_F(NotebookWindow, AChangeMarksTheCommandAndCountsTowardAutoSave) {
  ChangeThisTime = 0;
  ChangeNotebook();
  EXPECT_EQ(ChangeThisTime, 1) << "also without a notebook";
  FileView* view = windowWith(assumptions(1), {100, 100, 500, 400, 0, 0});
  view->notebook->timesince = 7;
  ChangeThisTime = 0;
  ChangeNotebook();
  ChangeNotebook();
  EXPECT_EQ(ChangeThisTime, 1);
  EXPECT_TRUE(view->notebook->changed);
  EXPECT_EQ(view->notebook->autoSavePoints, 2);
  EXPECT_EQ(view->notebook->timesince, 0);
}

TEST_F(NotebookWindow, IdleWorkWithNothingWaitingDoesNothing) {
  FileView* view = windowWith(assumptions(1), {100, 100, 500, 400, 0, 0});
  EXPECT_EQ(view->background(), 0);
}

// The tracking highlight on a view's pixels: inverting is its own
// inverse, so the store comes back when the highlight is moved away.
class Tracking : public NotebookWindow {
 protected:
  void SetUp() override {
    NotebookWindow::SetUp();
    view = windowWith(assumptions(3), {100, 100, 500, 400, 0, 0});
    ResizeToScrollPort(view, view->notebook, nullptr, kSelWhole, nullptr);
    windowOf(view)->birth();
    view->drawZone(&view->portzone);
    first = {Slot(propOf(view->notebook, 0), 0), kSelWhole};
    second = {Slot(propOf(view->notebook, 1), 0), kSelWhole};
    plain = pixelsOf(view);
    oldsel = {nullptr, 0};
    mShiftModifier = 0;
  }
  void TearDown() override {
    mShiftModifier = 0;
    NotebookWindow::TearDown();
  }

  FileView* view = nullptr;
  Sel first{}, second{};
  std::vector<uint8_t> plain;
};

TEST_F(Tracking, MoveSelInvertsTheNewEntryAndTakesTheOldOneAway) {
  MoveSel(&first, &oldsel);
  EXPECT_EQ(oldsel.obj, first.obj);
  const std::vector<uint8_t> firstShown = pixelsOf(view);
  EXPECT_NE(firstShown, plain);
  MoveSel(&first, &oldsel);
  EXPECT_EQ(pixelsOf(view), firstShown) << "the same entry is left alone";
  MoveSel(&second, &oldsel);
  EXPECT_EQ(oldsel.obj, second.obj);
  InvertSel(&second);
  EXPECT_EQ(pixelsOf(view), plain) << "only the second was shown";
  InvertSel(&second);
  Sel none = {nullptr, 0};
  MoveSel(&none, &oldsel);
  EXPECT_EQ(pixelsOf(view), plain);
  EXPECT_EQ(oldsel.obj, nullptr);
}

TEST_F(Tracking, TheGhostTakesTheTrackingHighlightAway) {
  MoveSel(&first, &oldsel);
  oPoint p = {0, 0};
  selghost(&p);
  EXPECT_EQ(pixelsOf(view), plain);
  oldsel = {nullptr, 0};
  selghost(&p);
  EXPECT_EQ(pixelsOf(view), plain) << "nothing shown, nothing taken";
}

// A release where no entry answers takes the tracking highlight away and
// selects nothing.
TEST_F(Tracking, AReleaseOnNothingTakesTheHighlightAwayAndSelectsNothing) {
  MoveSel(&first, &oldsel);
  oPoint far = {2000, 2000};
  seldown = far;
  selrelease(&far);
  EXPECT_EQ(pixelsOf(view), plain);
  EXPECT_EQ(TheSelection[0].obj, nullptr);
}

// A press on nothing empties the selection, unless Shift is held.
TEST_F(Tracking, APressOnEmptySpaceClearsTheSelectionUnlessShiftIsHeld) {
  oPoint below = {20, view->panorama.y - 2};
  Select(first.obj, kSelWhole);
  mShiftModifier = 1;
  view->click(&below);
  EXPECT_EQ(TheSelection[0].obj, first.obj);
  mShiftModifier = 0;
  view->click(&below);
  EXPECT_EQ(TheSelection[0].obj, nullptr);
  EXPECT_EQ(seldown.x, below.x);
  EXPECT_EQ(seldown.y, below.y);
  EXPECT_EQ(oldsel.obj, nullptr);
}

// The first press in a window of a notebook that is not the active one
// activates it first.
TEST_F(Tracking, APressInAnInactiveNotebookActivatesItFirst) {
  ResetActiveNotebook();
  ActiveView = nullptr;
  ActiveNBView = nullptr;
  oPoint below = {20, view->panorama.y - 2};
  view->click(&below);
  EXPECT_EQ(ActiveNotebook, view->notebook);
  EXPECT_EQ(ActiveView, view);
  EXPECT_EQ(ActiveNBView, view);
}
// A right press keeps the selection, and one in the window of a notebook
// that is not active does nothing.
TEST_F(Tracking, ARightPressKeepsTheSelectionAndNeedsAnActiveNotebook) {
  oPoint below = {20, view->panorama.y - 2};
  Select(first.obj, kSelWhole);
  view->rclick(&below);
  EXPECT_EQ(TheSelection[0].obj, first.obj);
  EXPECT_EQ(seldown.y, below.y);
  ResetActiveNotebook();
  seldown = {0, 0};
  view->rclick(&below);
  EXPECT_EQ(seldown.y, 0);
  EXPECT_EQ(ActiveNotebook, nullptr);
}
}  // namespace

