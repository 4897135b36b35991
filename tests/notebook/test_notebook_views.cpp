// The notebook object: its views, the chain of notebooks and the globals
// that name the active one.
#include <gtest/gtest.h>

#include "base/error.h"
#include "base/pane.h"
#include "documentsupport/notebook_fixture.h"
#include "expr/selection.h"
#include "expr/theory.h"
#include "notebook/notebook.h"

namespace {
using NotebookViews = PrefsTest;

// The tests own the notebook only until its last view is divorced, since that divorce destroys it.
// A test that divorces every pane must then set the pointer to null.
class ViewsOfOne : public NotebookViews {
 protected:
  void SetUp() override {
    NotebookViews::SetUp();
    notebook = new Notebook;
  }
  void TearDown() override {
    // The null test comes first because a test may already have given the notebook up. One that
    // still has views is not deleted here.
    if (notebook && notebook->nviews == 0) delete notebook;
    NotebookViews::TearDown();
  }

  Notebook* notebook = nullptr;
  // One pane more than the four views a notebook accepts.
  oPane panes[5];
};

TEST_F(ViewsOfOne, FourViewsAreMarriedAndTheFifthRaises13341) {
  for (int i = 0; i < 4; ++i) notebook->marry(&panes[i]);
  // The error is caught here as a code, so the test can go on to check that the refused pane left
  // the count at 4.
  const int16_t code = oPROTECT(notebook->marry(&panes[4]));
  EXPECT_EQ(code, 13341);
  oDropError();
  EXPECT_EQ(notebook->nviews, 4);
  EXPECT_EQ(notebook->views[3], &panes[3]);
  for (int i = 0; i < 4; ++i) notebook->divorce(&panes[i]);
  notebook = nullptr;
}

// Taking out index 1 moves the third pane down from slot 2 to slot 1, so the views stay packed in
// the order they were married.
TEST_F(ViewsOfOne, DivorcingTheSecondOfThreeKeepsTheOrder) {
  for (int i = 0; i < 3; ++i) notebook->marry(&panes[i]);
  notebook->divorce(&panes[1]);
  ASSERT_EQ(notebook->nviews, 2);
  EXPECT_EQ(notebook->views[0], &panes[0]);
  EXPECT_EQ(notebook->views[1], &panes[2]);
  notebook->divorce(&panes[0]);
  notebook->divorce(&panes[2]);
  notebook = nullptr;
  EXPECT_EQ(NotebookList, nullptr);
}

TEST_F(ViewsOfOne, TheLastDivorceDestroysTheActiveNotebookAndClearsItsGlobals) {
  notebook->marry(&panes[0]);
  // The globals have to name this notebook first, or finding them null after the divorce would
  // prove nothing.
  SetActiveNotebook(notebook);
  ActiveView = &panes[0];
  ASSERT_EQ(NotebookList, notebook);
  notebook->divorce(&panes[0]);
  notebook = nullptr;
  EXPECT_EQ(NotebookList, nullptr);
  EXPECT_EQ(ActiveNotebook, nullptr);
  EXPECT_EQ(MainTheory, nullptr);
  EXPECT_EQ(TheSelection, nullptr);
  EXPECT_EQ(ThePrefs, nullptr);
  EXPECT_EQ(ActiveView, nullptr);
}

TEST_F(NotebookViews, NotebooksChainNewestFirstAndLeaveTheChainWhenDeleted) {
  Notebook* first = new Notebook;
  Notebook* second = new Notebook;
  Notebook* third = new Notebook;
  EXPECT_EQ(NotebookList, third);
  EXPECT_EQ(third->next, second);
  EXPECT_EQ(second->next, first);
  // Deleting the middle of third, second, first must relink third to first, while the head stays
  // put.
  delete second;
  EXPECT_EQ(NotebookList, third);
  EXPECT_EQ(third->next, first);
  delete third;
  EXPECT_EQ(NotebookList, first);
  delete first;
  EXPECT_EQ(NotebookList, nullptr);
}

// An inactive notebook's destruction leaves the active one published.
TEST_F(NotebookViews, DeletingAnotherNotebookKeepsTheActiveOne) {
  Notebook* active = new Notebook;
  Notebook* other = new Notebook;
  SetActiveNotebook(active);
  delete other;
  EXPECT_EQ(ActiveNotebook, active);
  EXPECT_EQ(MainTheory, active->theory);
  // Deleting the active notebook directly, with no view ever married, also clears the global.
  delete active;
  EXPECT_EQ(ActiveNotebook, nullptr);
}

TEST_F(NotebookViews, ANewNotebookCopiesTheActiveOnesSettings) {
  Notebook* active = new Notebook;
  // Flipping the setting moves it off its starting value, so a new notebook that ignored the
  // active one would not match.
  active->prefs.autoSimplify = !active->prefs.autoSimplify;
  SetActiveNotebook(active);
  Notebook* made = new Notebook;
  EXPECT_EQ(made->prefs.autoSimplify, active->prefs.autoSimplify);
  delete made;
  delete active;
}
}  // namespace
