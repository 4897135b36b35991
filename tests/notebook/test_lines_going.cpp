// What the program keeps of a notebook's lines beyond one command (Apply
// mode's line, the tracking highlight, a dialog's expression) ends when the
// line goes or the notebook closes, so nothing reaches into a disposed tree.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/breath.h"
#include "base/error.h"
#include "base/window.h"
#include "documentsupport/notebook_fixture.h"
#include "base/filename.h"
#include "expr/conclusion.h"
#include "expr/steps.h"
#include "expr/obj.h"
#include "expr/selection.h"
#include "expr/theory.h"
#include "layout/typing.h"
#include "layout/usercommand.h"
#include "notebook/nbfiles.h"
#include "notebook/nbwindow.h"
#include "notebook/notebook.h"
#include "rewrite/apply.h"
#include "shell/genmenu.h"
#include "shell/startup.h"
#include "support/tempfolder.h"
#include "support/trees.h"

namespace {
// The save-changes question and its Don't Save button.
constexpr int16_t kSaveChanges = 802;
constexpr int kSave = 1, kDiscard = 3;
// The steps of a line made by Apply to Both Sides: the copy of the
// relation, then the typed commands.
constexpr int32_t kCopyOfRelation = 1023;
// Algebra ▸ Rearrange ▸ Apply to Both Sides.
constexpr int16_t kRearrangeMenu = 146;
constexpr int16_t kApplyItem = 2;
constexpr int16_t kTransformItem = 3;
// Algebra ▸ Simplify; the revert question and its Revert button.
constexpr int16_t kAlgebraMenu = 145, kSimplifyItem = 2;
constexpr int16_t kConfirmRevert = 846;
constexpr int kRevert = 1;

// The program as it starts, its new notebooks the blank one.
class LinesGoing : public BlankTemplateTest {
 protected:
  void SetUp() override {
    BlankTemplateTest::SetUp();
    KeepRunning = 1;
  }
  void TearDown() override {
    KeepRunning = 0;
    BlankTemplateTest::TearDown();
  }


  // x+x=4 typed into the empty assumption, its sum selected (as a double
  // click on the "+" selects it) and Apply to Both Sides chosen.
  static Obj** applyingToXPlusXIs4(FileView* view) {
    for (char c : std::string("x+x=4")) view->keystroke(c);
    Obj** sum = Slot(Slot(lastProp(view->notebook), 0), 0);
    EXPECT_EQ((*sum)->type, '+');
    ZeroTheSel();
    Select(sum, kSelWhole);
    genMenu(kRearrangeMenu, kApplyItem);
    EXPECT_TRUE(ApplyMode);
    return lastProp(view->notebook);
  }

  static std::vector<int32_t> stepOpcodes(Obj** conclusion) {
    std::vector<int32_t> opcodes;
    for (auto* s = static_cast<const ManipStep*>(ConclusionOf(conclusion)->steps); s; s = s->next)
      opcodes.push_back(s->opcode);
    return opcodes;
  }

  // A press in the middle of a view's window, as the window sends it.
  static void clickInto(FileView* view) {
    const oPoint middle = {(view->portzone.left + view->portzone.right) / 2,
                           (view->portzone.top + view->portzone.bottom) / 2};
    view->click(&middle);
  }
};

TEST_F(LinesGoing, ClosingTheNotebookInApplyModeEndsItAndTheNextClickIsSafe) {
  FileView* view = newNotebook();
  applyingToXPlusXIs4(view);
  dialogs.script({kSaveChanges, nullptr, kDiscard});
  ASSERT_TRUE(DoCloseNotebook());
  EXPECT_FALSE(ApplyMode);
  FileView* next = newNotebook();
  clickInto(next);
  EXPECT_FALSE(ApplyMode);
  EXPECT_EQ(next->notebook, ActiveNotebook);
}

// Closing with Save writes the line with its apply step, as if the mode
// had been ended by a click first.
TEST_F(LinesGoing, ClosingWithSaveWritesTheApplyStep) {
  FileView* view = newNotebook();
  applyingToXPlusXIs4(view);
  for (char c : std::string("-x")) view->keystroke(c);
  const std::string path = home.at("a.vsk");
  dialogs.script({kSaveChanges, nullptr, kSave});
  dialogs.scriptFile(path);
  ASSERT_TRUE(DoCloseNotebook());
  EXPECT_FALSE(ApplyMode);
  oFilename file;
  ASSERT_TRUE(oFilenameFromPath(path, &file));
  FileView* reopened = OpenFileView(&file, false);
  ASSERT_NE(reopened, nullptr);
  Obj** line = lastProp(reopened->notebook);
  ASSERT_EQ((*line)->type, 'C');
  EXPECT_EQ(stepOpcodes(line), std::vector<int32_t>({kCopyOfRelation, kOpApply}));
}

// The Delete command ends Apply mode before the line goes; undone, the
// line comes back with its apply step.
TEST_F(LinesGoing, DeletingTheLineInApplyModeEndsIt) {
  FileView* view = newNotebook();
  Obj** line = applyingToXPlusXIs4(view);
  ZeroTheSel();
  Select(line, kSelWhole);
  const int32_t props = (*view->notebook->theory)->count;
  tUserCommand(kCmdDeleteBack, 1);
  ASSERT_EQ((*view->notebook->theory)->count, props - 1);
  EXPECT_FALSE(ApplyMode);
  EXPECT_EQ(ApplyProp, nullptr) << "nothing names the deleted line";
  clickInto(view);
  EXPECT_FALSE(ApplyMode);
}

// Revert reads the document again into a new window: Apply mode ends with
// the old line, and a click, Simplify and Transform in the new window
// reach nothing of the old tree.
TEST_F(LinesGoing, RevertingInApplyModeEndsItAndLaterCommandsAreSafe) {
  FileView* view = newNotebook();
  for (char c : std::string("x+x=4")) view->keystroke(c);
  oFilename file;
  ASSERT_TRUE(oFilenameFromPath(home.at("r.vsk"), &file));
  view->filename = file;
  ASSERT_TRUE(view->save());
  ZeroTheSel();
  Select(Slot(Slot(lastProp(view->notebook), 0), 0), kSelWhole);
  genMenu(kRearrangeMenu, kApplyItem);
  ASSERT_TRUE(ApplyMode);
  dialogs.script({kConfirmRevert, nullptr, kRevert});
  ASSERT_EQ(oPROTECT(DoRevert()), 0);
  EXPECT_FALSE(ApplyMode);
  EXPECT_EQ(ApplyProp, nullptr);
  auto* fresh = static_cast<FileView*>(NBViewList);
  ASSERT_NE(fresh, view);
  static_cast<oWindow*>(fresh->parent)->activate();
  ASSERT_EQ(oPROTECT(clickInto(fresh)), 0);
  EXPECT_FALSE(ApplyMode);
  Obj** line = lastProp(fresh->notebook);
  ZeroTheSel();
  Select(Slot(line, 0), kSelWhole);
  genMenu(kAlgebraMenu, kSimplifyItem);
  EXPECT_EQ(PrintTree(Slot(lastProp(fresh->notebook), 0)), "(= (* 2 $x) 4)");
  ZeroTheSel();
  Select(Slot(lastProp(fresh->notebook), 0), kSelWhole);
  genMenu(kRearrangeMenu, kTransformItem);
  EXPECT_FALSE(ApplyMode);
}
}  // namespace
