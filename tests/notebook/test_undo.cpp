// Undo of the last action in the notebook it was recorded in.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "base/error.h"
#include "base/menus.h"
#include "base/window.h"
#include "documentsupport/written.h"
#include "expr/conclusion.h"
#include "expr/construct.h"
#include "expr/theory.h"
#include "documentsupport/typing_fixture.h"
#include "layout/typing.h"
#include "notebook/dependencies.h"
#include "notebook/comment.h"
#include "notebook/filewriter.h"
#include "notebook/nbwindow.h"
#include "notebook/notebook.h"
#include "notebook/undo.h"
#include "shell/genmenu.h"
#include "support/tempfolder.h"

namespace {
using Undo = TypingTest;

TEST_F(Undo, AnActionOfMoreThan251ChangesRevertsTheFirst251AndWarns) {
  declare("h", 1);
  declare("k", 1);
  assume("h");
  Obj** head = lastPropNode();
  const int32_t headIndex = (*head)->parentindex;
  for (int i = 0; i < 251; ++i) {
    assume("k");
    (*lastPropNode())->level = 1;
  }
  const int32_t props = (*MainTheory)->count;
  Select(head, kSelWhole);
  type({kCmdDeleteBack});
  ASSERT_EQ((*MainTheory)->count, props - 252);
  type({kCmdUndo});
  EXPECT_EQ((*MainTheory)->count, props - 1);
  EXPECT_EQ(PrintTree(Slot(MainTheory, headIndex)), "(A $h)");
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, oErrorString(13328));
}

// A line resting on the head and on its last row is cut loose with the
// head; the record fills before that row, which is disposed of: undo does
// not give the line back a dependency on a row that is gone.
TEST_F(Undo, ALineCutLooseInAnActionTooLargeIsNotGivenBackALineLeftOut) {
  declare("h", 1);
  declare("k", 1);
  assume("h");
  Obj** head = lastPropNode();
  for (int i = 0; i < 251; ++i) {
    assume("k");
    (*lastPropNode())->level = 1;
  }
  Obj** lastRow = lastPropNode();
  assume("h");
  Obj** resting = lastPropNode();
  TxConclusion(resting, head);
  AppendConting(resting, lastRow);
  Select(head, kSelWhole);
  type({kCmdDeleteBack});
  ASSERT_EQ((*resting)->type, 'A');
  type({kCmdUndo});
  EXPECT_TRUE(TreeIsSound(MainTheory));
  EXPECT_EQ((*resting)->type, 'A');
  EXPECT_EQ(ContingCount(resting), 0);
}

TEST_F(Undo, ARecordOfAnotherNotebookDoesNothingThere) {
  declare("a", 1);
  declare("ab", 1);
  Obj** expr = assume("a");
  Select(expr, 0x10001);
  type({'b'});
  Notebook* other = new Notebook;
  SetActiveNotebook(other);
  Obj** otherExpr = assume("c");
  ZeroTheSel();
  Select(otherExpr, kSelWhole);
  type({kCmdUndo});
  EXPECT_EQ(lastProp(), "(A c)");
  EXPECT_EQ(selected(), "c -1;");
  delete other;
  SetActiveNotebook(document);
  type({kCmdUndo});
  EXPECT_EQ(lastProp(), "(A $a)");
}

TEST_F(Undo, AKeyAfterAnUndoEmptiesTheRecord) {
  declare("a", 1);
  declare("ab", 1);
  declare("c", 1);
  Obj** expr = assume("a");
  Select(expr, 0x10001);
  type({'b', kCmdUndo});
  ASSERT_EQ(lastProp(), "(A $a)");
  Obj** slot = assume("?");
  ZeroTheSel();
  Select(slot, kSelWhole);
  type({'c', kCmdUndo});
  EXPECT_EQ(PrintTree(Slot(MainTheory, (*MainTheory)->count - 2)), "(A $a)");
  EXPECT_EQ(lastProp(), "(A ?)");
}

TEST_F(Undo, AChangeUnderACollapsedRowIsShownAgain) {
  declare("a", 1);
  declare("ab", 1);
  declare("h", 1);
  assume("h");
  Obj** head = lastPropNode();
  Obj** kid = assume("a");
  (*lastPropNode())->level = 1;
  Select(kid, 0x10001);
  type({'b'});
  (*head)->collapsed = 1;
  type({kCmdUndo});
  EXPECT_EQ(lastProp(), "(A $a)");
  EXPECT_EQ((*head)->collapsed, 0);
}
}  // namespace

namespace {
// Deleting b empties its place in the sum, then deleting the other slot
// replaces the sum, which goes away: what was saved inside it cannot be
// put back, and undo must not write into the node made next, which takes
// the sum's handle over.
TEST_F(Undo, AnEntryWhoseParentWentAwayInTheActionIsPassedOver) {
  declare("b", 1);
  declare("x", 1);
  declare("y", 1);
  Obj** sum = assume("(+ ? b)");
  Obj** prop = lastPropNode();
  Select(Slot(sum, 1), kSelWhole);
  Select(Slot(sum, 0), kSelWhole);
  type({kCmdDeleteBack});
  ASSERT_EQ(PrintTree(prop), "(A ?)");
  Obj** product = NewNary('*', 2);
  SetObj(product, 0, NewSym("x"));
  SetObj(product, 1, NewSym("y"));
  InsertProp(NewAssum(product), nullptr);
  type({kCmdUndo});
  EXPECT_TRUE(TreeIsSound(MainTheory));
  EXPECT_EQ(PrintTree(prop), "(A (+ ? ?))");
  EXPECT_EQ(PrintTree(product), "(* $x $y)");
}

TEST_F(Undo, DeletingTheWholeTextOfANameIsUndone) {
  declare("a", 1);
  declare("b", 1);
  Obj** sum = assume("(+ a b)");
  Select(Slot(sum, 1), 0x10001);
  type({kCmdDeleteBack});
  ASSERT_EQ(lastProp(), "(A (+ a ?))");
  type({kCmdUndo});
  EXPECT_EQ(lastProp(), "(A (+ $a $b))");
}
}  // namespace

namespace {
// An outline of a collapsed comment "Q" and assumptions named by a letter,
// each written with its level and a "*" when collapsed ("Q0* a1 b0"),
// after the declarations of the letters.
class UndoAroundACollapsedComment : public TypingTest {
 protected:
  void given(const std::string& outline) {
    DeleteObj(MainTheory, FirstProp(MainTheory), (*MainTheory)->count);
    for (const char* name : {"a", "b", "c", "d", "e"}) declare(name, 1);
    std::istringstream words(outline);
    std::string word;
    while (words >> word) {
      Obj** prop = word[0] == 'Q' ? NewComment("Declarations", 0, 'c') : Tree(std::string("(A ") + word[0] + ")");
      (*prop)->level = static_cast<uint8_t>(std::stoi(word.substr(1)));
      (*prop)->collapsed = word.find('*') != std::string::npos;
      InsertObj(MainTheory, (*MainTheory)->count, prop);
    }
  }
  // A name printed plain or bound ("$a").
  static char nameOf(Obj** prop) { return (*prop)->type == 'Q' ? 'Q' : PrintTree(Slot(prop, 0)).back(); }
  static Obj** prop(char name) {
    for (int32_t i = FirstProp(MainTheory); i < (*MainTheory)->count; ++i) {
      Obj** p = Slot(MainTheory, i);
      if ((*p)->type != 'V' && nameOf(p) == name) return p;
    }
    return nullptr;
  }
  static std::string outline() {
    std::string text;
    for (int32_t i = FirstProp(MainTheory); i < (*MainTheory)->count; ++i) {
      Obj** p = Slot(MainTheory, i);
      if ((*p)->type == 'V') continue;
      if (!text.empty()) text += ' ';
      text += nameOf(p) + std::to_string((*p)->level);
      if ((*p)->collapsed) text += '*';
    }
    return text;
  }
};

// Deleting a row takes its kids with it. Undo puts the props back one at a
// time, the last first, so a kid is back before the row it belongs to; the
// collapsed comment above must not be unfolded for it. Undo gives the
// outline back as it was, collapsed rows included; redo deletes again.
TEST_F(UndoAroundACollapsedComment, DeletingAndUndoingGivesTheOutlineBackAsItWas) {
  const struct {
    const char* what;
    const char* deleted;
    const char* after;
  } cases[] = {
      {"a row below the comment, with its kids", "c", "Q0* a1 b1"},
      {"the collapsed comment, with the props under it", "Q", "c0 d1 e2"},
      {"a prop under the comment", "a", "Q0* b1 c0 d1 e2"},
      {"a prop under the comment and a row below it", "bc", "Q0* a1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    given("Q0* a1 b1 c0 d1 e2");
    ZeroTheSel();
    for (const char* name = c.deleted; *name; ++name) Select(prop(*name), kSelWhole);
    type({kCmdDeleteBack});
    ASSERT_EQ(outline(), c.after);
    type({kCmdUndo});
    EXPECT_EQ(outline(), "Q0* a1 b1 c0 d1 e2");
    type({kCmdUndo});
    EXPECT_EQ(outline(), c.after) << "redone";
    type({kCmdUndo});
    EXPECT_EQ(outline(), "Q0* a1 b1 c0 d1 e2") << "undone again";
  }
}
}  // namespace

namespace {
// Algebra ▸ Factor ▸ Factor.
constexpr int16_t kFactorMenu = 147;
constexpr int16_t kFactorItem = 1;
// Algebra ▸ Expand.
constexpr int16_t kExpandMenu = 145;
constexpr int16_t kExpandItem = 3;

// The program as it starts, its new notebook the blank one in its window.
class UndoInTheProgram : public BlankTemplateTest {
 protected:
  // x^2-1 typed into the empty assumption and factored; the derived line.
  static Obj** factoredXSquaredMinus1(FileView* view) {
    for (char c : std::string("x^2-1")) view->keystroke(c);
    Obj** source = lastProp(view->notebook);
    ZeroTheSel();
    Select(source, kSelWhole);
    genMenu(kFactorMenu, kFactorItem);
    Obj** derived = lastProp(view->notebook);
    EXPECT_NE(derived, source);
    EXPECT_EQ((*derived)->type, 'C');
    return derived;
  }
  // x^2-1 typed, factored, and its factored form expanded again: three
  // lines, each after the first derived from the one above it.
  static std::vector<Obj**> chainOfThreeLines(FileView* view) {
    for (char c : std::string("x^2-1")) view->keystroke(c);
    std::vector<Obj**> lines = {lastProp(view->notebook)};
    for (const auto& [menu, item] : {std::pair{kFactorMenu, kFactorItem}, std::pair{kExpandMenu, kExpandItem}}) {
      ZeroTheSel();
      Select(lines.back(), kSelWhole);
      genMenu(menu, item);
      lines.push_back(lastProp(view->notebook));
      EXPECT_EQ((*lines.back())->type, 'C');
      EXPECT_EQ(ContingCount(lines.back()), 1);
      if (ContingCount(lines.back()) > 0) {
        EXPECT_EQ(ContingAt(lines.back(), 0), lines[lines.size() - 2]);
      }
    }
    return lines;
  }
  static void closeUnchanged(FileView* view) {
    view->notebook->changed = 0;
    static_cast<oWindow*>(view->parent)->close();
  }
  static std::string written(FileView* view) { return WrittenText([&] { WriteOutFile(view, view->notebook); }); }
};

// The Edit menu's first item, as the program shows it between two events.
std::string firstEditItem() {
  MarkUndoItem();
  const oMenuEntry* item = oMenuItemOf(130 << 8 | 1);
  return item ? item->text : "none";
}

// A key typed, undone and redone through the Edit menu's first item: it
// says Redo while the next undo would redo, and Undo again after a key.
TEST_F(UndoInTheProgram, TheFirstEditItemSaysRedoWhileTheNextUndoWouldRedo) {
  FileView* view = newNotebook();
  EXPECT_EQ(firstEditItem(), "Undo");
  view->keystroke('x');
  EXPECT_EQ(firstEditItem(), "Undo");
  const struct {
    const char* item;
    const char* line;
  } steps[] = {{"Redo", "(A ?)"}, {"Undo", "(A $x)"}, {"Redo", "(A ?)"}};
  for (const auto& step : steps) {
    genMenu(130, 1);
    EXPECT_EQ(firstEditItem(), step.item);
    EXPECT_EQ(UndoWouldRedo(), std::string(step.item) == "Redo");
    EXPECT_EQ(PrintTree(lastProp(view->notebook)), step.line);
  }
  view->keystroke('y');
  EXPECT_EQ(firstEditItem(), "Undo") << "a new action empties the record";
  EXPECT_FALSE(UndoWouldRedo());
  closeUnchanged(view);
  EXPECT_EQ(firstEditItem(), "Undo") << "no notebook: nothing to redo";
}

// x^2-1 typed and factored, the derived line x^2-1 = (x+1)*(x-1) deleted
// (the line, or its whole equation, which leaves the line and edits a new
// assumption below it) and undone: the notebook is written again as it
// was, the line's factor step and its dependency on the first line
// included; undone again, as after the delete.
TEST_F(UndoInTheProgram, DeletingADerivedLineAndUndoingWritesTheSameNotebook) {
  const struct {
    bool wholeLine;
    int32_t code;
  } cases[] = {{true, kCmdDeleteBack}, {true, kCmdClear},
               {false, kCmdDeleteBack}, {false, kCmdClear}, {false, kCmdCut}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.wholeLine ? "line " : "equation ") << std::hex << c.code);
    FileView* view = newNotebook();
    Obj** derived = factoredXSquaredMinus1(view);
    const std::string before = written(view);
    ZeroTheSel();
    Select(c.wholeLine ? derived : Slot(derived, 0), kSelWhole);
    tUserCommand(c.code, 1);
    const std::string deleted = written(view);
    ASSERT_NE(deleted, before);
    tUserCommand(kCmdUndo, 1);
    EXPECT_EQ(written(view), before);
    tUserCommand(kCmdUndo, 1);
    EXPECT_EQ(written(view), deleted);
    closeUnchanged(view);
  }
}

// x^2-1, its factored form and that expanded again, each derived line a
// row below the line it rests on, or all three moved out to the margin.
// One or more lines deleted (a row goes with the rows below it; a line
// resting on a deleted one that stays becomes an assumption) and undone:
// the notebook is written again as it was, every step and dependency
// included, the lines in memory the very props they were, each again a
// conclusion of the one above it and none left to be derived again;
// redone, as after the delete; undone again, as before.
TEST_F(UndoInTheProgram, DeletingLinesOthersRestOnAndUndoingWritesTheSameNotebook) {
  const struct {
    bool atTheMargin;
    std::vector<int> deleted;
    int32_t code;
  } cases[] = {{false, {0}, kCmdDeleteBack}, {false, {1}, kCmdClear},         {false, {1}, kCmdDeleteBack},
               {true, {0}, kCmdDeleteBack},  {true, {1}, kCmdDeleteBack},     {true, {0}, kCmdClear},
               {true, {1}, kCmdClear},       {true, {0, 1}, kCmdDeleteBack},  {true, {0, 2}, kCmdClear},
               {true, {1, 2}, kCmdDeleteBack}, {true, {2, 0}, kCmdDeleteBack}, {true, {0, 1, 2}, kCmdClear}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.atTheMargin ? "at the margin, " : "in rows, ") << "lines "
                                    << testing::PrintToString(c.deleted) << " by " << std::hex << c.code);
    FileView* view = newNotebook();
    const std::vector<Obj**> lines = chainOfThreeLines(view);
    if (c.atTheMargin) {
      for (Obj** line : lines) (*line)->level = 0;
    }
    const std::string before = written(view);
    ZeroTheSel();
    for (int i : c.deleted) Select(lines[i], kSelWhole);
    tUserCommand(c.code, 1);
    const std::string deleted = written(view);
    ASSERT_NE(deleted, before);
    tUserCommand(kCmdUndo, 1);
    EXPECT_EQ(written(view), before);
    Obj** theory = view->notebook->theory;
    ASSERT_GE((*theory)->count, 3);
    for (size_t i = 0; i < lines.size(); ++i) {
      SCOPED_TRACE(testing::Message() << "line " << i);
      Obj** line = Slot(theory, (*theory)->count - 3 + static_cast<int32_t>(i));
      EXPECT_EQ(line, lines[i]);
      EXPECT_EQ((*line)->type, i == 0 ? 'A' : 'C');
      if (i == 0) continue;
      EXPECT_EQ(ConclusionOf(line)->unfounded, 0);
      EXPECT_EQ(ContingCount(line), 1);
      if (ContingCount(line) > 0) {
        EXPECT_EQ(ContingAt(line, 0), lines[i - 1]);
      }
    }
    EXPECT_TRUE(view->notebook->remanipsToDo.empty());
    tUserCommand(kCmdUndo, 1);
    EXPECT_EQ(written(view), deleted);
    tUserCommand(kCmdUndo, 1);
    EXPECT_EQ(written(view), before);
    closeUnchanged(view);
  }
}

// Cut takes a line's statement (a whole line is not copied yet): the
// statement of the first line, which the others rest on, or of the middle
// line, which gives a new assumption below it. Undone, the statement is
// back, what rests on it is derived again while the notebook is idle, and
// the notebook is written as it was.
TEST_F(UndoInTheProgram, CuttingTheStatementOfALineOthersRestOnAndUndoingWritesTheSameNotebook) {
  for (int cut : {0, 1}) {
    SCOPED_TRACE(testing::Message() << "line " << cut);
    FileView* view = newNotebook();
    const std::vector<Obj**> lines = chainOfThreeLines(view);
    const std::string before = written(view);
    ZeroTheSel();
    Select(Slot(lines[cut], 0), kSelWhole);
    tUserCommand(kCmdCut, 1);
    const std::string deleted = written(view);
    ASSERT_NE(deleted, before);
    tUserCommand(kCmdUndo, 1);
    for (int round = 0; round < 10 && view->notebook->background(); ++round) {
    }
    EXPECT_EQ(written(view), before);
    tUserCommand(kCmdUndo, 1);
    EXPECT_EQ(written(view), deleted);
    closeUnchanged(view);
  }
}

}  // namespace
