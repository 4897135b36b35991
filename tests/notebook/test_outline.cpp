/*
 * Checks how moving, indenting, collapsing and locking change the rows of a notebook's outline. A
 * test writes its rows into MainTheory with given(), runs a command on them or on the selection,
 * and compares outline(), which spells the rows back in the same notation. The rows, TheSelection,
 * the beep count and the undo record are global state, so the loops over cases clear or re-read
 * them before the next case. Commands expected to fail run inside oPROTECT, which yields the error
 * code, and oDropError follows before the test goes on.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "base/error.h"
#include "documentsupport/notebook_fixture.h"
#include "expr/obj.h"
#include "expr/selection.h"
#include "expr/theory.h"
#include "notebook/indent.h"
#include "notebook/lock.h"
#include "notebook/outline.h"
#include "notebook/undo.h"
#include "layout/typing.h"
#include "platform/events.h"
#include "support/trees.h"

namespace {
// An outline written as props named by a letter, each followed by its
// level ("a0 b1 c255"), a "*" after a collapsed one and a "!" after a
// locked one.
class Outline : public NotebookTest {
 protected:
  // Appends to the end of MainTheory and clears nothing, so rows added earlier stay in front.
  // std::stoi stops at the first character that is no digit: "c1*!" gives the name c, level 1,
  // collapsed and locked. Names are one character, and levels must fit a uint8_t, where 255 stands
  // for a continuation.
  void given(const std::string& outline) {
    std::istringstream words(outline);
    std::string word;
    while (words >> word) {
      Obj** prop = Tree(std::string("(A ") + word[0] + ")");
      (*prop)->level = static_cast<uint8_t>(std::stoi(word.substr(1)));
      (*prop)->collapsed = word.find('*') != std::string::npos;
      (*prop)->locked = word.find('!') != std::string::npos;
      InsertObj(MainTheory, (*MainTheory)->count, prop);
    }
  }
  // Only props whose first slot is a plain name belong to the notation; one holding a sum or an
  // equation is passed over by prop() and outline().
  static bool isNamed(Obj** p) { return (*Slot(p, 0))->type == '\''; }
  // Finds the first prop of that name, so a test gives a letter to one row only. The result is
  // nullptr when no row has the name.
  static Obj** prop(char name) {
    for (int32_t i = FirstProp(MainTheory); i < (*MainTheory)->count; ++i) {
      Obj** p = Slot(MainTheory, i);
      if (isNamed(p) && (*Slot(p, 0))->data.strval[0] == name) return p;
    }
    return nullptr;
  }
  // The name must be present, as the result of prop() is dereferenced unchecked. A move changes
  // the index, so it is looked up just before use.
  static int32_t indexOf(char name) { return (*prop(name))->parentindex; }
  // Writes the star before the exclamation mark, so expected texts must keep that order: "c1*!"
  // and not "c1!*".
  static std::string outline() {
    std::string text;
    for (int32_t i = FirstProp(MainTheory); i < (*MainTheory)->count; ++i) {
      Obj** p = Slot(MainTheory, i);
      if (!isNamed(p)) continue;
      if (!text.empty()) text += ' ';
      text += (*Slot(p, 0))->data.strval[0] + std::to_string((*p)->level);
      if ((*p)->collapsed) text += '*';
      if ((*p)->locked) text += '!';
    }
    return text;
  }
};

// Inlaw joins the moved block to the target as continuations, level 255; Left and Right are the
// indent commands, which work out their own destination.
enum class Act { Daughter, Sister, Inlaw, Left, Right };
constexpr int16_t kDeclareName = 814, kStopAsking = 2;

// For the indents target is 0. The field beeps is the number of beeps the one command adds, and
// error is the code it ends with, 0 for success.
struct OutlineCase {
  const char* what;
  const char* given;
  char moved;
  Act act;
  char target;  // for the moves
  const char* expected;
  int beeps;
  int16_t error;
};

// A moved block keeps its inner steps: d0 e1 f2 put under c2 starts at level 3, a shift of 3, and
// becomes d3 e4 f5. Going left, c2 in "a0 b1 c2 d2" takes the level of b1, the nearest shallower
// row before it, and lands behind b's remaining kid: "a0 b1 d2 c1". Where a command beeps or
// fails, the expected text equals the given one.
const OutlineCase kOutlineCases[] = {
    {"a prop with two kids as daughter of a level-2 prop", "a0 b1 c2 d0 e1 f2", 'd', Act::Daughter, 'c',
     "a0 b1 c2 d3 e4 f5", 0, 0},
    {"a daughter opens its collapsed new head", "a0* b1 c0", 'c', Act::Daughter, 'a', "a0 c1 b1", 0, 0},
    {"a sister follows the target and its kids", "a0 b1 c0 d1", 'a', Act::Sister, 'c', "c0 d1 a0 b1", 0, 0},
    {"a block becoming continuations with a locked prop", "a0 b0 c1*!", 'b', Act::Inlaw, 'a', "a0 b0 c1*!", 0,
     kErrLockedContinuation},
    {"the props after the first lose their collapse as continuations", "a0 b0 c1* d2", 'c', Act::Inlaw, 'a',
     "a0 c255* d255 b0", 0, 0},
    {"indent left: a continuation becomes its head's first kid", "a0 b255 c0", 'b', Act::Left, 0, "a0 b1 c0", 0,
     0},
    {"indent left at level 0 beeps", "a0 b0", 'b', Act::Left, 0, "a0 b0", 1, 0},
    {"indent left: after the nearest shallower prop and its kids", "a0 b1 c2 d2", 'c', Act::Left, 0, "a0 b1 d2 c1",
     0, 0},
    {"indent left with no shallower prop before beeps", "a1 b1", 'b', Act::Left, 0, "a1 b1", 1, 0},
    {"indent left of the first prop stays", "a1 b0", 'a', Act::Left, 0, "a1 b0", 0, 0},
    {"indent right: at the head's level becomes its first kid", "a0 b0 c1", 'b', Act::Right, 0, "a0 b1 c2", 0, 0},
    {"indent right: deeper becomes a continuation", "a0 b1", 'b', Act::Right, 0, "a0 b255", 0, 0},
    {"indent right: a continuation beeps", "a0 b255", 'b', Act::Right, 0, "a0 b255", 1, 0},
    {"indent right: shallower becomes a sister, exposed", "a0* b1 c2 d1 e0", 'e', Act::Right, 0, "a0 b1 c2 d1 e1",
     0, 0},
    {"indent right with no prop of the level needed beeps", "a0 b0 c2 d0", 'd', Act::Right, 0, "a0 b0 c2 d0", 1,
     0},
};

TEST_F(Outline, MovingAndIndenting) {
  for (const OutlineCase& c : kOutlineCases) {
    SCOPED_TRACE(c.what);
    // Removes the rows of the previous case, since given() only appends.
    DeleteObj(MainTheory, FirstProp(MainTheory), (*MainTheory)->count);
    given(c.given);
    ZeroTheSel();
    // The beep count keeps running through the cases, so only the difference from here is
    // compared.
    const int64_t beeps = oBeepCount();
    // The indents are handed the name inside the prop, not the prop itself, as when the cursor
    // stands in the entry.
    Sel entry = {Slot(prop(c.moved), 0), kSelWhole};
    const int32_t from = indexOf(c.moved), to = c.target ? indexOf(c.target) : 0;
    const int16_t error = oPROTECT([&] {
      // The last three arguments of MovePropWithKids choose the relation: sister, daughter, inlaw,
      // with one of them true in each call.
      switch (c.act) {
        case Act::Daughter: MovePropWithKids(MainTheory, from, to, false, true, false); break;
        case Act::Sister: MovePropWithKids(MainTheory, from, to, true, false, false); break;
        case Act::Inlaw: MovePropWithKids(MainTheory, from, to, false, false, true); break;
        case Act::Left: IndentLeft(&entry); break;
        case Act::Right: IndentRight(&entry); break;
      }
    }());
    oDropError();
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(outline(), c.expected);
    EXPECT_EQ(oBeepCount() - beeps, c.beeps);
    // The direct moves are not checked for a selection; the indents must leave exactly the entry
    // selected, even when they only beep.
    if (c.act == Act::Left || c.act == Act::Right) {
      ASSERT_EQ(SelSize(TheSelection), 1);
      EXPECT_EQ(TheSelection[0].obj, entry.obj) << "the entry is selected again";
    }
  }
}

// A typed indent is undone to the outline as it was, folds included, and
// undone again it is redone. Undoing compiles the notebook, which asks
// to declare the props' names, which is answered by Stop Asking.
TEST_F(Outline, ATypedIndentIsUndoneAndRedone) {
  // Queues more answers than a compile may need, then drops the unused ones so that they cannot
  // answer a dialog of a later step.
  auto undo = [this] {
    for (int i = 0; i < 8; ++i) dialogs.script({kDeclareName, nullptr, kStopAsking});
    DoUndo();
    dialogs.answers.clear();
  };
  const struct {
    const char* what;
    const char* given;
    char moved;
    Act act;
    const char* indented;
  } cases[] = {
      {"right under the row before", "a0* b0 c1", 'b', Act::Right, "a0 b1 c2"},
      {"left out from under a row", "a0 b1 c2 d0", 'b', Act::Left, "a0 b0 c1 d0"},
      {"left past later rows of the level", "a0 b1 c1 d0", 'b', Act::Left, "a0 c1 b0 d0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DeleteObj(MainTheory, FirstProp(MainTheory), (*MainTheory)->count);
    given(c.given);
    ZeroTheSel();
    // Starts the case with a fresh undo record, so the first DoUndo meets this indent and not one
    // of the case before.
    ResetUndo();
    Sel entry = {Slot(prop(c.moved), 0), kSelWhole};
    // The flag is global and marks the indent as typed; it is put back to 0 before anything is
    // undone.
    FromKeyboard = 1;
    if (c.act == Act::Left) IndentLeft(&entry);
    else IndentRight(&entry);
    FromKeyboard = 0;
    EXPECT_EQ(outline(), c.indented);
    undo();
    // The comparison covers the folds too: in the first case the indent opens a0*, and undoing has
    // to bring the star back along with levels 0 and 1 of b and c.
    EXPECT_EQ(outline(), c.given);
    undo();
    EXPECT_EQ(outline(), c.indented);
  }
  ResetUndo();
}

TEST_F(Outline, CollapsingNeedsASelection) {
  given("a0 b1");
  EXPECT_EQ(oPROTECT(DoCollapse(1)), kErrNothingToCollapse);
  oDropError();
  Select(prop('a'), kSelWhole);
  EXPECT_EQ(oPROTECT(DoCollapse(1)), 0);
  EXPECT_EQ(outline(), "a0* b1");
  DoCollapse(0);
  EXPECT_EQ(outline(), "a0 b1");
  // Select adds to what is already selected, so a has to be dropped before b is tried alone.
  ZeroTheSel();
  Select(prop('b'), kSelWhole);
  DoCollapse(1);
  EXPECT_EQ(outline(), "a0 b1") << "a prop without kids does not collapse";
}

// Collapsing everything leaves sums and products alone; expanding
// everything opens them too.
TEST_F(Outline, CollapseAllAndExpandAll) {
  AddProps(MainTheory, "(A (= (+ x y) 1))");
  Obj** head = Slot(MainTheory, (*MainTheory)->count - 1);
  // Appended behind the head, b is the row that the head can fold away.
  given("b1");
  Obj** sum = Slot(Slot(head, 0), 0);
  (*sum)->collapsed = 1;
  Select(head, kSelWhole);
  DoCollapseAll(1);
  EXPECT_EQ((*head)->collapsed, 1);
  EXPECT_EQ((*sum)->collapsed, 1);
  EXPECT_EQ(SelSize(TheSelection), 0) << "collapsing clears the selection";
  (*sum)->collapsed = 0;
  // Run a second time with the sum open: the first run showed that a folded sum stays folded, this
  // one that an open sum stays open.
  DoCollapseAll(1);
  EXPECT_EQ((*sum)->collapsed, 0);
  (*sum)->collapsed = 1;
  DoCollapseAll(0);
  EXPECT_EQ((*head)->collapsed, 0);
  EXPECT_EQ((*sum)->collapsed, 0);
}

// The command toggles the lock of a single collapsed prop, reached by selecting the prop or an
// entry in it. An open prop, or two selected props, give kErrNotOneCollapsedProp.
TEST_F(Outline, LockingACollapse) {
  given("a0 b1 c0");
  Select(prop('a'), kSelWhole);
  EXPECT_EQ(oPROTECT(DoLockCollapsar()), kErrNotOneCollapsedProp) << "an open prop";
  oDropError();
  (*prop('a'))->collapsed = 1;
  // Added to a, which is still selected because the failed command left the selection alone.
  Select(prop('c'), kSelWhole);
  EXPECT_EQ(oPROTECT(DoLockCollapsar()), kErrNotOneCollapsedProp) << "two props";
  oDropError();
  Unselect(prop('c'));
  EXPECT_EQ(oPROTECT(DoLockCollapsar()), 0);
  EXPECT_EQ(outline(), "a0*! b1 c0");
  EXPECT_EQ(SelSize(TheSelection), 0);
  Select(Slot(prop('a'), 0), kSelWhole);
  DoLockCollapsar();
  EXPECT_EQ(outline(), "a0* b1 c0") << "the prop of the entry";
  // With encryptLock set the command is refused with 13350 and a stays unlocked. Both fields are
  // cleared at the end so the notebook is not left locked.
  ActiveNotebook->encryptKey = 12345;
  ActiveNotebook->encryptLock = 1;
  Select(prop('a'), kSelWhole);
  EXPECT_EQ(oPROTECT(DoLockCollapsar()), 13350);
  oDropError();
  EXPECT_EQ(outline(), "a0* b1 c0");
  ActiveNotebook->encryptLock = 0;
  ActiveNotebook->encryptKey = 0;
}

// One expand command over several entries: the one-step expansion of a
// collapsed sum does not keep the later entries collapsed.
TEST_F(Outline, ExpandingASumStepwiseLeavesTheNextEntryExpanded) {
  AddProps(MainTheory, "(A (+ p q r s))");
  Obj** sum = Slot(Slot(MainTheory, (*MainTheory)->count - 1), 0);
  (*sum)->collapsed = 1;
  (*sum)->level = 1;
  given("a0* b1");
  // Two entries make up the selection: a part of the sum, then the prop a. The sum goes from level
  // 1 to 2 and is still collapsed, while a opens fully.
  SelectStr(sum, 3, 4);
  Select(prop('a'), kSelWhole);
  DoCollapse(0);
  EXPECT_EQ((*sum)->collapsed, 1);
  EXPECT_EQ((*sum)->level, 2);
  EXPECT_EQ(outline(), "a0 b1") << "the prop of the second entry expands";
}

// Only a changes in the first call: c has no kids, because d0 follows at its own level, and e is
// locked.
TEST_F(Outline, DoubleClickOnSelectedRowsTogglesThem) {
  given("a0 b1 c0 d0! e0*! f1");
  Select(prop('a'), kSelWhole);
  Select(prop('c'), kSelWhole);
  Select(prop('e'), kSelWhole);
  EXPECT_TRUE(DoOutline(nullptr));
  EXPECT_EQ(outline(), "a0* b1 c0 d0! e0*! f1") << "a locked row stays";
  ZeroTheSel();
  (*prop('c'))->collapsed = 1;
  Select(prop('c'), kSelWhole);
  // The result is false although the row did change: c loses its star, but nothing was toggled
  // shut.
  EXPECT_FALSE(DoOutline(nullptr)) << "a row without kids only opens";
  EXPECT_EQ(outline(), "a0* b1 c0 d0! e0*! f1");
}
}  // namespace
