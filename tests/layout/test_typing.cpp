/*
 * Drives the layout engine's keyboard handling through a test fixture and checks the resulting
 * expression trees. A test builds a proposition with assume from a parenthesised tree, places the
 * selection with Select, sends key or command codes with type, then compares the printed last
 * proposition and printed selection with expected text. Many tests are tables of such cases run in
 * one loop. They share the global theory, selection and preferences, so Select adds to the places
 * already selected and a loop calls ZeroTheSel before its next Select. Later groups cover undo,
 * conclusions, selection moves, matrices, dialogs and commands that add lines, and the last
 * fixture types into two notebooks with different settings.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/error.h"
#include "documentsupport/notebook_fixture.h"
#include "documentsupport/typing_fixture.h"
#include "expr/obj.h"
#include "expr/predef.h"
#include "expr/theory.h"
#include "expr/vardef.h"
#include "expr/variables.h"
#include "expr/selection.h"
#include "expr/conclusion.h"
#include "expr/stepdata.h"
#include "layout/snoop.h"
#include "layout/typing.h"
#include "layout/usercommand.h"
#include "notebook/nbwindow.h"
#include "notebook/notebook.h"
#include "rewrite/apply.h"
#include "shell/genmenu.h"
#include "support/trees.h"

namespace {
using Typing = TypingTest;

// A non-negative selection value packs the start in its high 16 bits and the end in its low 16
// bits; equal halves are a caret. This one sits after the first character of a name or number, or
// after the first child of an operator, and prints as 65537 in the expected selections.
constexpr int32_t kCaretAfterOne = 0x10001;

// One row: the tree to build, the child indices leading from its root to the selected node (an
// empty path is the root itself), the selection value, the keys, the preference in force, and the
// printed proposition and selection afterwards.
struct OperatorCase {
  const char* tree;
  std::vector<int> path;
  int32_t whole;
  std::vector<int32_t> codes;
  bool fortranish;
  const char* expected;
  const char* selection;
};

// In a printed tree the first token is the node's tag and the rest are its children, so "(a a)" is
// a node tagged a over the name a. A selection prints as node, value, semicolon: 65537 is offset
// 1, while negative values select the node as a whole in some manner. Rows that differ only in
// fortranish show that '/' after b in a quotient, or '+' in an exponent, stays inside that slot
// when it is false and leaves it when true. In the matrix rows ',' or ';' moves to the next cell
// or row, and grows the matrix at its edge.
const OperatorCase kOperatorCases[] = {
    {"(+ a b)", {1}, kCaretAfterOne, {'*'}, false, "(A (+ a (* b ?)))", "? -1;"},
    {"(+ a b)", {1}, kCaretAfterOne, {'+'}, false, "(A (+ a b ?))", "? -1;"},
    {"(* a b)", {1}, kCaretAfterOne, {'+'}, false, "(A (+ (* a b) ?))", "? -1;"},
    {"(* a b)", {1}, kCaretAfterOne, {'/'}, false, "(A (* a (/ b ?)))", "? -1;"},
    {"(* a b)", {}, 0x20002, {'/'}, false, "(A (/ (* a b) ?))", "? -1;"},
    {"(/ a b)", {1}, kCaretAfterOne, {'/'}, false, "(A (/ a (/ b ?)))", "? -1;"},
    {"(/ a b)", {1}, kCaretAfterOne, {'/'}, true, "(A (/ (/ a b) ?))", "? -1;"},
    {"(^ x #2)", {1}, kCaretAfterOne, {'+'}, false, "(A (^ x (+ #2 ?)))", "? -1;"},
    {"(^ x #2)", {1}, kCaretAfterOne, {'+'}, true, "(A (+ (^ x #2) ?))", "? -1;"},
    {"(+ a b)", {1}, kCaretAfterOne, {'-'}, false, "(A (+ a b (- ?)))", "? -1;"},
    {"x", {}, 0, {'-'}, false, "(A (- x))", "(- x) -4;"},
    {"(- x)", {}, kSelWhole, {'-'}, false, "(A x)", "x -1;"},
    {"?", {}, kSelWhole, {'a', '<', '=', 'b'}, false, "(A ([ a b))", "b 65537;"},
    {"?", {}, kSelWhole, {'a', '*', '*', 'b'}, false, "(A (^ a b))", "b 65537;"},
    {"?", {}, kSelWhole, {'a', '^', '*'}, false, "(A (a a))", "(a a) -4;"},
    {"(m 2 2 a b c d)", {1}, kCaretAfterOne, {','}, false, "(A (m 2 3 a b ? c d ?))", "? -1;"},
    {"(m 2 2 a b c d)", {0}, kCaretAfterOne, {','}, false, "(A (m 2 2 a b c d))", "b -1;"},
    {"(m 2 2 a b c d)", {2}, kCaretAfterOne, {';'}, false, "(A (m 3 2 a b c d ? ?))", "? -1;"},
    {"(m 2 2 a b c d)", {0}, kCaretAfterOne, {';'}, false, "(A (m 2 2 a b c d))", "c -1;"},
    {"(+ ? a ?)", {2}, kSelWhole, {kKeyTab}, false, "(A (+ ? a ?))", "? -1;"},
    {"?", {}, kSelWhole, {'x', '+', 'x', '=', '4'}, false, "(A (= (+ x x) #4))", "#4 65537;"},
};

// The preference is set for each row, because it lives in the shared document and would otherwise
// carry over from the row before. TreeIsSound checks the whole theory, so it also covers the
// propositions left by earlier rows.
TEST_F(Typing, OperatorsArePlacedByPrecedenceAndGuards) {
  for (const OperatorCase& c : kOperatorCases) {
    SCOPED_TRACE(std::string(c.tree) + " -> " + c.expected);
    document->prefs.fortranish = c.fortranish;
    Obj** expr = assume(c.tree);
    ZeroTheSel();
    Select(at(expr, c.path), c.whole);
    type(c.codes);
    EXPECT_EQ(lastProp(), c.expected);
    EXPECT_EQ(selected(), c.selection);
    EXPECT_TRUE(TreeIsSound(MainTheory));
  }
}

// The table row for Tab expects only "? -1;", which either empty slot would satisfy. Comparing the
// node itself proves that Tab went from the last slot, index 2, round to index 0.
TEST_F(Typing, TabWrapsToTheFirstEmptySlotOfTheProp) {
  Obj** expr = assume("(+ ? a ?)");
  Select(Slot(expr, 2), kSelWhole);
  type({kKeyTab});
  EXPECT_EQ(TheSelection[0].obj, Slot(expr, 0));
}

// The path {1, 0} goes to the call's second child, the bracket node, and then to the x inside it.
// The closing bracket adds nothing here; it moves the selection from the argument out to the call.
TEST_F(Typing, ClosingBracketAfterACallsArgumentLeavesTheCall) {
  Obj** expr = assume("(; f (( x))");
  Select(at(expr, {1, 0}), kCaretAfterOne);
  type({')'});
  EXPECT_EQ(selected(), "(; f (( x)) -4;");
}

// One row types its codes with the caret at the end of an existing name.
struct NameCase {
  const char* name;
  std::vector<int32_t> codes;
  const char* expected;
  const char* selection;
};

// The match on the name is case-sensitive: abs becomes its own operator node around the bracket,
// while Abs stays a name multiplied by it. An apostrophe followed by a letter gives one internal
// character, so the caret lands at 131074, offset 2; a second apostrophe keeps both, giving offset
// 3, or 196611.
const NameCase kNameCases[] = {
    {"abs", {'('}, "(A (| (( ?)))", "? -1;"},
    {"Abs", {'('}, "(A (* Abs (( ?)))", "? -1;"},
    {"b", {'\'', 'a'}, "(A b\x8C)", "b\x8C 131074;"},
    {"b", {'\'', '\''}, "(A b'')", "b'' 196611;"},
};

TEST_F(Typing, NamesTurnIntoOperatorsAndEscapes) {
  for (const NameCase& c : kNameCases) {
    SCOPED_TRACE(c.name);
    Obj** expr = assume(c.name);
    ZeroTheSel();
    // The same length goes into both halves, which puts the caret after the last character; for
    // "abs" that is 0x30003.
    const int32_t len = static_cast<int32_t>(std::strlen(c.name));
    Select(expr, len << 16 | len);
    type(c.codes);
    EXPECT_EQ(lastProp(), c.expected);
    EXPECT_EQ(selected(), c.selection);
  }
}

// The resulting caret belongs to the product, not to a name. Its offset 1 counts children there,
// so it stands between a and b.
TEST_F(Typing, ABlankInsideANameSplitsItIntoAProduct) {
  Obj** expr = assume("ab");
  Select(expr, kCaretAfterOne);
  type({' '});
  EXPECT_EQ(lastProp(), "(A (* a b))");
  EXPECT_EQ(selected(), "(* a b) 65537;");
}

// After the e the minus sign belongs to the number, whereas after a plain number such as 25 it
// starts a new negated term, as kTextCases shows. The typed e is stored as the single character
// \x90.
TEST_F(Typing, TheExponentMarkerStaysInTheNumberWithItsSign) {
  Obj** expr = assume("?");
  Select(expr, kSelWhole);
  type({'2', 'e', '-', '5'});
  EXPECT_EQ(lastProp(), "(A #2\x90-5)");
}

// The name holds the 26 letters plus five more, 31 characters, with the caret at its end. The
// refused key must leave the text alone and raise exactly one message.
TEST_F(Typing, The32ndCharacterIsRefused) {
  Obj** expr = assume("abcdefghijklmnopqrstuvwxyzabcde");
  Select(expr, 31 << 16 | 31);
  type({'f'});
  EXPECT_EQ(lastProp(), "(A abcdefghijklmnopqrstuvwxyzabcde)");
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, oErrorString(13325));
}

// One row deletes backwards from a selection. An empty selection string means that the resulting
// selection is not compared.
struct DeleteCase {
  const char* tree;
  std::vector<int> path;
  int32_t whole;
  const char* expected;
  const char* selection;
};

// On a matrix the four bytes of the value are start row, start column, end row and end column,
// with the end exclusive. So 0x00010203 covers columns 1 and 2 of both rows and leaves a and d.
// With 0x00010101 start and end column are equal, a caret between the columns, and the column
// before it goes. A sum left with one term collapses to that term.
const DeleteCase kDeleteCases[] = {
    {"(+ a b)", {}, 0x20002, "(A a)", "a -4;"},
    {"(m 2 3 a b c d e f)", {}, 0x00010203, "(A (m 2 1 a d))", ""},
    {"(m 1 2 a b)", {}, 0x00010101, "(A b)", "b -1;"},
    {"(+ a ? b)", {1}, kSelWhole, "(A (+ a b))", "(+ a b) 65537;"},
    {"(j x ? ?)", {2}, kSelWhole, "(A (j x ?))", "? -4;"},
};

TEST_F(Typing, DeletingSlotsTermsAndColumns) {
  for (const DeleteCase& c : kDeleteCases) {
    SCOPED_TRACE(std::string(c.tree) + " -> " + c.expected);
    Obj** expr = assume(c.tree);
    ZeroTheSel();
    Select(at(expr, c.path), c.whole);
    type({kCmdDeleteBack});
    EXPECT_EQ(lastProp(), c.expected);
    if (*c.selection) {
      EXPECT_EQ(selected(), c.selection);
    }
    EXPECT_TRUE(TreeIsSound(MainTheory));
  }
}

// The second Select adds to the first, so both slots are selected when the command arrives.
// Deletion is refused with a message and the sum stays as it was.
TEST_F(Typing, TwoEmptySlotsOfOneOperatorAreNotDeletedAtOnce) {
  Obj** expr = assume("(+ ? ?)");
  Select(Slot(expr, 0), kSelWhole);
  Select(Slot(expr, 1), kSelWhole);
  type({kCmdDeleteBack});
  EXPECT_EQ(lastProp(), "(A (+ ? ?))");
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, oErrorString(13327));
}

// A template wraps what is at the caret. Around a name the name becomes its content; from an empty
// slot it leaves the new inner slot selected, ready for typing.
TEST_F(Typing, TemplatesTakeTheNodeAtTheCaret) {
  Obj** expr = assume("x");
  Select(expr, kCaretAfterOne);
  type({0x4304});
  EXPECT_EQ(lastProp(), "(A (% x))");
  Obj** slot = assume("?");
  ZeroTheSel();
  Select(slot, kSelWhole);
  type({0x4304});
  EXPECT_EQ(lastProp(), "(A (% ?))");
  EXPECT_EQ(selected(), "? -1;");
}

// The first command inserts a known value and the second must insert one computed from it. The
// exponent in the comment below is that first value plus 9.1, and its exponential's fractional
// part is the next number. The tolerance allows for floating-point rounding, which is why the
// stored real is compared and not its printed text.
TEST_F(Typing, TheRandomKeyTakesTheSeedAndStirsIt) {
  Obj** slot = assume("?");
  Select(slot, kSelWhole);
  type({kCmdRandom});
  EXPECT_EQ(lastProp(), "(A 0.45990349068959124)");
  Obj** next = assume("?");
  ZeroTheSel();
  Select(next, kSelWhole);
  type({kCmdRandom});
  // The fractional part of e^9.55990349068959124.
  EXPECT_NEAR((*Slot(lastPropNode(), 0))->data.realval, 0.47719942495437494, 1e-10);
}

// A character typed with no selection creates a new proposition to hold it, but the editing
// commands that follow have nothing to work on and must not create one. The count is therefore
// taken after x has been added.
TEST_F(Typing, AKeyWithNothingSelectedStartsAnAssumption) {
  ZeroTheSel();
  type({'x'});
  EXPECT_EQ(lastProp(), "(A x)");
  const int32_t props = (*MainTheory)->count;
  ZeroTheSel();
  for (int32_t code : {kCmdDeleteBack, kCmdClear, kCmdCut, kCmdCopy, kCmdIndentRight}) type({code});
  EXPECT_EQ((*MainTheory)->count, props);
}

// An edit at four places at once leaves nothing to undo, and it also drops the record of the key
// before it. Otherwise the undo would turn ab, the fifth proposition from the end, back into a.
TEST_F(Typing, FourPlacesChangeTogether) {
  declare("a", 1);
  declare("ab", 1);
  Obj** earlier = assume("a");
  Select(earlier, kCaretAfterOne);
  type({'b'});
  std::vector<Obj**> slots;
  for (int i = 0; i < 4; ++i) slots.push_back(assume("?"));
  ZeroTheSel();
  for (Obj** s : slots) Select(s, kSelWhole);
  type({'y'});
  for (int i = 0; i < 4; ++i) EXPECT_EQ(PrintTree(Slot(MainTheory, (*MainTheory)->count - 1 - i)), "(A y)");
  type({kCmdUndo});
  for (int i = 0; i < 4; ++i) EXPECT_EQ(PrintTree(Slot(MainTheory, (*MainTheory)->count - 1 - i)), "(A y)") << "nothing to undo";
  EXPECT_EQ(PrintTree(Slot(MainTheory, (*MainTheory)->count - 5)), "(A ab)") << "the earlier key is not undone";
}

// There is one undo command for both directions: a second undo reverses the first and so deletes
// the proposition again. The count is read before the deletion so that each step can be compared
// with it. The restored b prints as $b, the form of a name bound to its declaration.
TEST_F(Typing, UndoRestoresADeletedPropAndRedoes) {
  declare("a", 1);
  declare("b", 1);
  assume("a");
  assume("b");
  Obj** second = Slot(MainTheory, (*MainTheory)->count - 1);
  const int32_t props = (*MainTheory)->count;
  ZeroTheSel();
  Select(second, kSelWhole);
  type({kCmdDeleteBack});
  EXPECT_EQ((*MainTheory)->count, props - 1);
  type({kCmdUndo});
  EXPECT_EQ((*MainTheory)->count, props);
  EXPECT_EQ(lastProp(), "(A $b)");
  type({kCmdUndo});
  EXPECT_EQ((*MainTheory)->count, props - 1);
}

// Both a and ab are declared, so the name is a declared one before and after the key. Undo brings
// back the old text, which then prints bound, as $a.
TEST_F(Typing, UndoOfATypedKeyPutsTheOldTextBack) {
  declare("a", 1);
  declare("ab", 1);
  Obj** expr = assume("a");
  Select(expr, kCaretAfterOne);
  type({'b'});
  EXPECT_EQ(lastProp(), "(A ab)");
  type({kCmdUndo});
  EXPECT_EQ(lastProp(), "(A $a)");
}
// The old notebook is deleted while it is the active one, so its replacement must be stored in
// document and made active before declare and assume build in it. Undo must then leave the new
// proposition alone, since the only recorded key belonged to the deleted notebook.
TEST_F(Typing, ClosingTheNotebookForgetsItsUndoRecord) {
  declare("a", 1);
  Obj** expr = assume("a");
  Select(expr, kCaretAfterOne);
  type({'b'});
  delete document;
  document = new Notebook;
  SetActiveNotebook(document);
  declare("a", 1);
  assume("a");
  type({kCmdUndo});
  EXPECT_EQ(lastProp(), "(A a)");
}
}  // namespace

namespace {
// Apply mode and its target proposition are globals, so they are cleared, together with the
// additional step data, before the base class tears down. Otherwise the next test would start in
// apply mode, holding a pointer to a proposition of this one.
class TypingIntoConclusions : public Typing {
 protected:
  void TearDown() override {
    ApplyMode = 0;
    ApplyProp = nullptr;
    ForgetAdditionalStepData();
    Typing::TearDown();
  }
  // A conclusion x = 2 as its equation's prop.
  Obj** conclusion() {
    // The helper returns the equation inside the proposition, not the proposition itself; callers
    // that need the line take lastPropNode. Changing the type from assumption to conclusion is
    // enough for typing to treat it as derived.
    Obj** equation = assume("(= x #2)");
    (*lastPropNode())->type = 'C';
    return equation;
  }
};

// A derived line must not change under its derivation. The key therefore edits a copy on the next
// line, where 2 with a 5 after it becomes 25; the copy is an assumption with no steps, and the
// caret follows into it.
TEST_F(TypingIntoConclusions, ADigitLeavesTheConclusionAndAddsTheEditBelowIt) {
  Obj** equation = conclusion();
  Obj** line = lastPropNode();
  // The index is read before typing, while the conclusion is still the last line, so that the line
  // added directly below it can be found.
  const int32_t index = (*line)->parentindex;
  Select(Slot(equation, 1), kCaretAfterOne);
  type({'5'});
  EXPECT_EQ(PrintTree(line), "(C (= x #2))");
  Obj** below = Slot(MainTheory, index + 1);
  EXPECT_EQ(PrintTree(below), "(A (= x #25))");
  EXPECT_EQ(ConclusionOf(below)->steps, nullptr);
  EXPECT_EQ(ConclusionOf(below)->definition, 0);
  EXPECT_EQ(selected(), "#25 131074;");
}

// ApplyProp has to name the conclusion before BeginApply starts on its equation. The typed "+1"
// then acts on both sides, giving x + 1 = 2 + 1 in place, and the unchanged count shows that no
// line was added.
TEST_F(TypingIntoConclusions, InApplyModeTheConclusionItselfChanges) {
  Obj** equation = conclusion();
  ApplyProp = lastPropNode();
  const int32_t props = (*MainTheory)->count;
  BeginApply(equation);
  type({'+', '1'});
  EXPECT_EQ(lastProp(), "(C (= (+ x #1) (+ #2 #1)))");
  EXPECT_EQ((*MainTheory)->count, props);
}

// One row sends a single command that should move the selection and leave the expression alone.
struct SelectionMoveCase {
  const char* tree;
  std::vector<int> path;
  int32_t whole;
  int32_t code;
  const char* selection;
};

// The value 0x0202 starts at row 0, column 0 and ends before row 2, column 2, so going in selects
// cells 0, 1, 3 and 4 of nine: a, b, d and e. A mere caret in a product has no parts to go into,
// and the selection becomes empty. Going out from a caret first takes the whole name, then its
// parent; a bracket node on the way is passed over.
const SelectionMoveCase kSelectionMoves[] = {
    {"(m 3 3 a b c d e f g h i)", {}, 0x0202, kCmdSelIn, "a -1;b -1;d -1;e -1;"},
    {"(m 3 3 a b c d e f g h i)", {}, 0x0202, kCmdSelInFirst, "a -1;"},
    {"(m 3 3 a b c d e f g h i)", {}, 0x01010303, kCmdSelIn, "e -1;f -1;h -1;i -1;"},
    {"(* a b c)", {}, kSelWhole, kCmdSelIn, "a -1;b -1;c -1;"},
    {"(* a b c)", {}, kSelWhole, kCmdSelInFirst, "a -1;"},
    {"(* a b c)", {}, 0x10001, kCmdSelIn, ""},
    {"(+ ab c)", {0}, 0x10001, kCmdSelOut, "ab -2;"},
    {"(+ ab c)", {0}, kSelWidened, kCmdSelOut, "(+ ab c) -2;"},
    {"(+ ab c)", {}, kSelWhole, kCmdSelOut, "(A (+ ab c)) -2;"},
    {"(* (( (+ a b)) c)", {0, 0}, kSelWhole, kCmdSelOut, "(* (( (+ a b)) c) -2;"},
    {"(* (+ a b) c)", {0, 0}, kSelWhole, '`', "(* (+ a b) c) -4;"},
    {"(= (+ a b) c)", {0, 0}, kSelWhole, kCmdSelWhole, "(= (+ a b) c) -1;"},
    {"(+ a b)", {0}, kSelWhole, kCmdSelAll, "(A (+ a b)) -1;"},
};

TEST_F(Typing, SelectInAndOut) {
  for (const SelectionMoveCase& c : kSelectionMoves) {
    SCOPED_TRACE(std::string(c.tree) + " " + std::to_string(c.whole) + " " + std::to_string(c.code));
    Obj** expr = assume(c.tree);
    ZeroTheSel();
    Select(at(expr, c.path), c.whole);
    type({c.code});
    EXPECT_EQ(selected(), c.selection);
  }
}

// The row for y is moved to level 1, beneath x, so it is not selected in its own right. The node
// comparison confirms that the first selected place is the x line made here and not merely one
// that prints alike.
TEST_F(Typing, SelectEverythingSelectsEveryTopLevelRow) {
  assume("x");
  Obj** head = lastPropNode();
  assume("y");
  (*lastPropNode())->level = 1;
  Obj** expr = assume("z");
  Select(expr, kSelWhole);
  type({kCmdSelectEverything});
  EXPECT_EQ(selected(), "(A x) -1;(A z) -1;");
  EXPECT_EQ(TheSelection[0].obj, head);
}

// Going out has nowhere further to go from a top-level line, so the line stays selected, only with
// a different selection value.
TEST_F(Typing, SelectOutStaysOnATopLevelProp) {
  assume("x");
  Select(lastPropNode(), kSelWhole);
  type({kCmdSelOut});
  EXPECT_EQ(selected(), "(A x) -2;");
}

// One row names a command, the grown matrix and the index of the cell that should be selected,
// counted row by row in the new shape.
struct MatrixShapeCase {
  int32_t code;
  const char* expected;
  int selectedCell;
};

// The selection starts on b in the top row, yet the new row is added at the bottom. Its first cell
// is 2 * 2 + 0 = 4. The new column ends up selected in the last row, at 1 * 3 + 2 = 5 now that a
// row has three cells.
TEST_F(Typing, NewLineAndNewFieldGrowAMatrix) {
  const MatrixShapeCase cases[] = {
      {kCmdNewLine, "(A (m 3 2 a b c d ? ?))", 4},
      {kCmdNewField, "(A (m 2 3 a b ? c d ?))", 5},
  };
  for (const MatrixShapeCase& c : cases) {
    SCOPED_TRACE(c.expected);
    Obj** m = assume("(m 2 2 a b c d)");
    ZeroTheSel();
    Select(Slot(m, 1), kSelWhole);
    type({c.code});
    EXPECT_EQ(lastProp(), c.expected);
    ASSERT_NE(TheSelection[0].obj, nullptr);
    EXPECT_EQ(TheSelection[0].obj, Slot(m, c.selectedCell));
    // An empty second entry ends the selection list, so this shows that one cell alone is
    // selected.
    EXPECT_EQ(TheSelection[1].obj, nullptr);
  }
}

// The selected name is kept as the first cell and the other five start empty, with the selection
// on the first of these, where typing would continue.
TEST_F(Typing, TheMatrixCodeOfTwoRowsAndThreeColumnsHoldsTheName) {
  Obj** name = assume("x");
  Select(name, kSelWhole);
  type({0x5223});
  EXPECT_EQ(lastProp(), "(A (m 2 3 x ? ? ? ? ?))");
  Obj** m = Slot(lastPropNode(), 0);
  EXPECT_EQ(TheSelection[0].obj, Slot(m, 1));
}

// The direction mark stored after a limit's three children.
uint8_t limitMark(Obj** limit) {
  // The mark occupies a pointer-sized word behind the children, so it is converted to an integer
  // first and then cut down to its low byte.
  return static_cast<uint8_t>(reinterpret_cast<uintptr_t>(ObjWord(limit, 3)));
}

// The three names give trees that print alike, so the printed text cannot tell them apart and the
// mark has to be read separately. The selection must end up in the slot inside the bracket, which
// is the first child of the limit's first child.
TEST_F(Typing, LimitNamesMakeLimitsWithTheirDirection) {
  const std::pair<const char*, uint8_t> cases[] = {{"LimitP", '+'}, {"LimitN", '-'}, {"Limit", 0}};
  for (const auto& [name, mark] : cases) {
    SCOPED_TRACE(name);
    Obj** expr = assume(name);
    ZeroTheSel();
    const int32_t len = static_cast<int32_t>(std::strlen(name));
    Select(expr, len << 16 | len);
    type({'('});
    EXPECT_EQ(lastProp(), "(A (l (( ?) ? ?))");
    Obj** limit = Slot(lastPropNode(), 0);
    EXPECT_EQ(limitMark(limit), mark);
    EXPECT_EQ(TheSelection[0].obj, at(limit, {0, 0}));
  }
}

// Because f is declared before it is typed, the bracket takes it as the function of a call. The
// name Abs in kNameCases, without such a declaration in its test, becomes a factor of a product.
TEST_F(Typing, AnOpeningBracketAfterADeclaredFunctionMakesACall) {
  declare("f", 5);
  Obj** expr = assume("?");
  Select(expr, kSelWhole);
  type({'f', '('});
  EXPECT_EQ(lastProp(), "(A (; f (( ?)))");
  EXPECT_EQ(selected(), "? -1;");
}

// The index settings are a global that outlives a dialog, so they are reset after each test to
// keep one test's pattern out of the next.
class InsertingIndices : public Typing {
 protected:
  void TearDown() override {
    InsertIndex = {};
    Typing::TearDown();
  }
};

// Slot 5 is row 1, column 2 when counted from zero. Counting along rows of three from 1 gives 1 *
// 3 + 2 + 1 = 6. The scripted dialog changes no item and is closed with 1, the accepting button.
TEST_F(InsertingIndices, TheIndexCountsRowsAndColumnsFromTheStart) {
  InsertIndex = {1, 0, 3, 1};
  Obj** m = assume("(m 3 3 a b c d e f g h i)");
  Select(Slot(m, 5), kSelWhole);
  dialogs.script({813, nullptr, 1});
  type({kCmdInsertIndex});
  EXPECT_EQ(lastProp(), "(A (m 3 3 a b c d e 6 g h i))") << "settings no pattern gives stay";
}

// The dialog sets the pattern, the enclosing matrix and the start; once
// cancelled, nothing is inserted and the settings stay.
TEST_F(InsertingIndices, TheDialogSetsThePatternAndTheStart) {
  Obj** m = assume("(m 2 3 1 2 3 4 5 6)");
  Select(Slot(m, 5), kSelWhole);
  dialogs.script({813,
                  [](oDialogItems& items) {
                    items.text[11] = "5";
                    // Radio items 3 to 7 exclude one another, so the script sets item 5 and clears
                    // the other four, as a click would.
                    for (int16_t radio = 3; radio <= 7; ++radio) items.value[radio] = radio == 5;
                  },
                  1});
  type({kCmdInsertIndex});
  EXPECT_EQ(lastProp(), "(A (m 2 3 1 2 3 4 5 8))") << "i + j + 5 in row 1, column 2";
  // This run enters 9 but closes with button 2, which cancels. The start must stay 5 and the cell
  // must keep its 8, which is 1 + 2 + 5.
  dialogs.script({813, [](oDialogItems& items) { items.text[11] = "9"; }, 2});
  type({kCmdInsertIndex});
  ASSERT_EQ(dialogs.shown.size(), 2u);
  EXPECT_EQ(dialogs.shown[1].second.text[11], "5") << "reopened with the start";
  EXPECT_EQ(dialogs.shown[1].second.value[5], 1) << "and the pattern i + j";
  EXPECT_EQ(lastProp(), "(A (m 2 3 1 2 3 4 5 8))");
  EXPECT_EQ(InsertIndex.start, 5);
}

// The scripted dialog is accepted, but with no enclosing matrix there is no row or column to
// compute from, so the slot stays empty and one message appears.
TEST_F(InsertingIndices, OutsideAMatrixThereIsNoIndex) {
  Obj** slot = assume("?");
  Select(slot, kSelWhole);
  dialogs.script({813, nullptr, 1});
  type({kCmdInsertIndex});
  EXPECT_EQ(lastProp(), "(A ?)");
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, oErrorString(13171));
}

// One row may hide some slots first; hidden lists their paths, each taken from the root of the
// expression.
struct ColonCase {
  const char* tree;
  std::vector<int> path;
  std::vector<std::vector<int>> hidden;
  const char* expected;
  const char* selection;
};

// In a sum the colon adds a term, while in an equation it jumps to the other side and wraps round
// at the end. With the right side hidden the search comes back to the left; with both sides hidden
// it settles on the whole equation.
const ColonCase kColonCases[] = {
    {"(+ a b)", {1}, {}, "(A (+ a b ?))", "? -1;"},
    {"(= a b)", {0}, {}, "(A (= a b))", "b -1;"},
    {"(= a b)", {1}, {}, "(A (= a b))", "a -1;"},
    {"(= a b)", {0}, {{1}}, "(A (= a b))", "a -1;"},
    {"(= a b)", {0}, {{0}, {1}}, "(A (= a b))", "(= a b) -1;"},
};

TEST_F(Typing, TheColonMovesToTheNextVisibleSlot) {
  for (const ColonCase& c : kColonCases) {
    SCOPED_TRACE(std::string(c.tree) + " -> " + c.selection);
    Obj** expr = assume(c.tree);
    for (const std::vector<int>& path : c.hidden) (*at(expr, path))->hidden = 1;
    ZeroTheSel();
    Select(at(expr, c.path), kSelWhole);
    type({':'});
    EXPECT_EQ(lastProp(), c.expected);
    EXPECT_EQ(selected(), c.selection);
  }
}

// One row pairs a command code with the proposition expected after typing it into an empty slot.
struct SpecialCharacterCase {
  int32_t code;
  const char* expected;
};

// Not every code here puts in a character: one leaves the slot empty, and the last builds a node
// with three empty slots.
TEST_F(Typing, SpecialCharacterCodesTypeTheirInternalCharacters) {
  const SpecialCharacterCase cases[] = {
      {0x5321, "(A \xEE)"},  {0x5322, "(A \x80)"}, {0x5323, "(A \x82)"}, {0x5324, "(A ?)"},
      {0x5325, "(A \x85)"},  {0x5326, "(A \x84)"}, {0x5327, "(A (s ? ? ?))"},
  };
  for (const SpecialCharacterCase& c : cases) {
    SCOPED_TRACE(c.code);
    Obj** slot = assume("?");
    ZeroTheSel();
    Select(slot, kSelWhole);
    type({c.code});
    EXPECT_EQ(lastProp(), c.expected);
  }
}
}  // namespace

namespace {
// One row works on the text of a name or number, so the selection offsets count characters. An
// empty selection string means that the resulting selection is not compared.
struct TextCase {
  const char* tree;
  int32_t whole;
  std::vector<int32_t> codes;
  const char* expected;
  const char* selection;
};

// The literals are split after \x90 because a hexadecimal escape would otherwise swallow the digit
// 5. In that row 0x00000001 selects characters 0 to 1, the whole mantissa, and deleting it leaves
// a mantissa of 1. A minus sign at the end of 25 starts a new term, but one between its digits
// negates the number.
const TextCase kTextCases[] = {
    {"#2", kCaretAfterOne, {'x'}, "(A (* #2 x))", "x 65537;"},
    {"ab", 0x20002, {' ', 'c'}, "(A (* ab c))", "c 65537;"},
    {"#2\x90" "5", 0x00000001, {kCmdDeleteBack}, "(A #1\x90" "5)", ""},
    {"#25", 0x20002, {'-'}, "(A (+ #25 (- ?)))", "? -1;"},
    {"#25", 0x10001, {'-'}, "(A (- #25))", ""},
};

TEST_F(Typing, NameAndNumberTextAndWhatGoesBesideIt) {
  for (const TextCase& c : kTextCases) {
    SCOPED_TRACE(std::string(c.tree) + " -> " + c.expected);
    Obj** expr = assume(c.tree);
    ZeroTheSel();
    Select(expr, c.whole);
    type(c.codes);
    EXPECT_EQ(lastProp(), c.expected);
    if (*c.selection) {
      EXPECT_EQ(selected(), c.selection);
    }
  }
}

// Selecting a filled line and typing does not overwrite it: x stays and y goes into a new
// assumption at the next index.
TEST_F(Typing, AKeyOnAnAssumptionWithAnExpressionStartsOneBelowIt) {
  assume("x");
  Obj** row = lastPropNode();
  const int32_t index = (*row)->parentindex;
  Select(row, kSelWhole);
  type({'y'});
  EXPECT_EQ(PrintTree(row), "(A x)");
  EXPECT_EQ(PrintTree(Slot(MainTheory, index + 1)), "(A y)");
}

// With no active notebook the keys are dropped silently, without a message. The notebook is made
// active again before lastProp looks at it.
TEST_F(Typing, WithoutANotebookOnlyTheUniversalCommandsRun) {
  assume("x");
  ResetActiveNotebook();
  type({'y', kCmdDeleteBack, kCmdUndo});
  SetActiveNotebook(document);
  EXPECT_EQ(lastProp(), "(A x)");
  EXPECT_TRUE(dialogs.messages.empty());
}
}  // namespace

namespace {
// Indenting moves the prop; it never adds one.
TEST_F(Typing, IndentingAddsNoProp) {
  // Both directions are tried with the line itself selected and with only a term inside it
  // selected, so neither kind of selection may lead to a new line.
  for (int32_t code : {kCmdIndentLeft, kCmdIndentRight}) {
    for (bool wholeProp : {true, false}) {
      SCOPED_TRACE(std::to_string(code) + (wholeProp ? " on the prop" : " in its expression"));
      Obj** expr = assume("(+ a b)");
      const int32_t props = (*MainTheory)->count;
      ZeroTheSel();
      Select(wholeProp ? lastPropNode() : Slot(expr, 0), kSelWhole);
      type({code});
      EXPECT_EQ((*MainTheory)->count, props);
    }
  }
}
}  // namespace

namespace {
struct ValueShortcutCase {
  int32_t code;
  const char* call;
};

// Rounding, the parts of a complex value and the conjugate wrap the
// selected part in a call on a new assumption below, which is calculated
// (the notebook is compiled first: names are bound and the call holds its
// argument).
TEST_F(Typing, ValueCommandsWrapTheSelectedPartInANewAssumption) {
  // The predefined functions are generated first so that the calls find them, which is why they
  // print bound, as in $round. The count of lines is never used here; each result is found by its
  // place directly below the line it came from.
  for (int32_t id : {38, 37, 36, 33, 34, 42}) GeneratePreDef(MainTheory, id);
  declare("x", 1);
  const ValueShortcutCase cases[] = {
      {0x8001, "(A (; $round (* 2 $x)))"}, {0x8002, "(A (; $ceil (* 2 $x)))"},
      {0x8003, "(A (; $floor (* 2 $x)))"}, {0x8004, "(A (; $Re (* 2 $x)))"},
      {0x8005, "(A (; $Im (* 2 $x)))"},    {0x8006, "(A (; $conj (* 2 $x)))"},
  };
  for (const ValueShortcutCase& c : cases) {
    SCOPED_TRACE(c.call);
    Obj** expr = assume("(+ (* #2 x) 1)");
    Obj** prop = lastPropNode();
    ZeroTheSel();
    Select(Slot(expr, 0), kSelWhole);
    type({c.code});
    // The source line keeps its content but prints differently after compiling: the typed text #2
    // becomes the value 2, and x becomes $x.
    EXPECT_EQ(PrintTree(prop), "(A (+ (* 2 $x) 1))");
    EXPECT_EQ(PrintTree(Slot(MainTheory, (*prop)->parentindex + 1)), c.call);
  }
}
}  // namespace

namespace {
// NewtonVar is declared beforehand and NewtonSeed is not, so one test covers both reusing a name
// and declaring a missing one.
TEST_F(Typing, NewtonsSetUpDeclaresItsNamesAndAddsTheSeedBelow) {
  declare("NewtonVar", 2);
  Obj** expr = assume("(= (^ x #2) #2)");
  Obj** prop = lastPropNode();
  Select(expr, kSelWhole);
  type({0x8007});
  Obj** seed = NameLookup(MainTheory, "NewtonSeed");
  ASSERT_NE(seed, nullptr);
  EXPECT_EQ(VarDefOf(seed)->classpop.value, 2);
  int32_t definitions = 0;
  for (int32_t i = FirstProp(MainTheory); i < (*MainTheory)->count; ++i) {
    // Calling rfind with position 0 tests only whether the text begins with the given string, so
    // this counts the lines that declare NewtonVar.
    definitions += PrintTree(Slot(MainTheory, i)).rfind("(V NewtonVar", 0) == 0;
  }
  EXPECT_EQ(definitions, 1) << "a declared name is not declared again";
  // The index is read again after the command, so the check holds even if added declarations have
  // moved the line.
  Obj** below = Slot(MainTheory, (*prop)->parentindex + 1);
  EXPECT_EQ(PrintTree(below), "(A (= NewtonSeed 1))");
  EXPECT_EQ((*below)->level, 1);
  EXPECT_EQ(selected(), "(A (= NewtonSeed 1)) -1;");
}
}  // namespace

namespace {
// The solution points of a selected pair: y_1 and y_2 set to its members,
// one level below its row, each derived from the line above, both
// selected; y declared once; a single value is refused.
TEST_F(Typing, SolutionPointsMakeY1AndY2FromTheSelectedPair) {
  const struct {
    const char* what;
    const char* line;
    bool declared;
  } cases[] = {
      {"a pair in brackets, y undeclared", "(= p (( (, #3 (+ x #1))))", false},
      {"a bare pair, y declared", "(= p (, #3 (+ x #1)))", true},
  };
  declare("p", 2);
  declare("x", 2);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The order of the cases matters: the first finds y undeclared and the command declares it, so
    // the second normally finds it in place. The declare here is for when that has not happened.
    if (c.declared && !NameLookup(MainTheory, "y")) declare("y", 2);
    Obj** expr = assume(c.line);
    Obj** prop = lastPropNode();
    ZeroTheSel();
    Select(Slot(expr, 1), kSelWhole);
    type({0x8008});
    Obj** y = NameLookup(MainTheory, "y");
    ASSERT_NE(y, nullptr);
    EXPECT_EQ(VarDefOf(y)->classpop.value, 2);
    Obj** first = Slot(MainTheory, (*prop)->parentindex + 1);
    Obj** second = Slot(MainTheory, (*prop)->parentindex + 2);
    EXPECT_EQ(PrintTree(first), "(C (= (_ y 1) #3))");
    EXPECT_EQ(PrintTree(second), "(C (= (_ y 2) (+ x #1)))");
    EXPECT_EQ((*first)->level, 1);
    EXPECT_EQ((*second)->level, 1);
    EXPECT_EQ(ContingCount(first), 1);
    EXPECT_EQ(ContingAt(first, 0), prop) << "derived from the pair's line";
    EXPECT_EQ(ContingAt(second, 0), first) << "derived from y_1";
    EXPECT_FALSE(ConclusionOf(first)->definition);
    EXPECT_FALSE(ConclusionOf(second)->definition);
    EXPECT_EQ(selected(), "(C (= (_ y 1) #3)) -1;(C (= (_ y 2) (+ x #1))) -1;");
  }
  int32_t definitions = 0;
  for (int32_t i = FirstProp(MainTheory); i < (*MainTheory)->count; ++i) {
    definitions += PrintTree(Slot(MainTheory, i)).rfind("(V y", 0) == 0;
  }
  EXPECT_EQ(definitions, 1) << "a declared name is not declared again";
}

// The line count is compared because a refusal must come before a line or a declaration is added.
TEST_F(Typing, SolutionPointsOfASingleValueAreRefused) {
  Obj** expr = assume("(= p #3)");
  const int32_t lines = (*MainTheory)->count;
  ZeroTheSel();
  Select(Slot(expr, 1), kSelWhole);
  type({0x8008});
  EXPECT_EQ((*MainTheory)->count, lines) << "no line is added";
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, oErrorString(13394));
  // Comparing with the error table alone would pass whatever text the table holds for this number,
  // so the wording is checked as well.
  EXPECT_NE(dialogs.messages[0].text.find("pair"), std::string::npos) << "its own text";
}
}  // namespace

namespace {
// One row sends a single key to a block of cells and expects it to take effect in each of them.
struct BlockCase {
  int32_t code;
  const char* expected;
  const char* selection;
};

// The block 0x0202 covers a, b, d and e. A letter replaces each cell, while an operator keeps the
// cell as its first operand and opens a slot beside it. The selection splits from one block into
// four separate places, so the next key would again reach them together.
TEST_F(Typing, AKeyOnABlockOfCellsTypesIntoEachCell) {
  const BlockCase cases[] = {
      {'x', "(A (m 3 3 x x c x x f g h i))", "x 65537;x 65537;x 65537;x 65537;"},
      {'+', "(A (m 3 3 (+ a ?) (+ b ?) c (+ d ?) (+ e ?) f g h i))", "? -1;? -1;? -1;? -1;"},
  };
  for (const BlockCase& c : cases) {
    SCOPED_TRACE(c.expected);
    Obj** m = assume("(m 3 3 a b c d e f g h i)");
    ZeroTheSel();
    Select(m, 0x0202);
    type({c.code});
    EXPECT_EQ(lastProp(), c.expected);
    EXPECT_EQ(selected(), c.selection);
  }
}
}  // namespace

namespace {
// The numerator already holds a partial with an empty slot. The same key in the denominator's slot
// does not nest a second one there; the whole quotient is replaced by a single partial node.
TEST_F(Typing, ThePartialKeyInTheDenominatorOfAPartialQuotientMakesOnePartial) {
  Obj** quotient = assume("(/ (( (p ?)) (( ?))");
  Select(at(quotient, {1, 0}), kSelWhole);
  type({0xA4});
  EXPECT_EQ(lastProp(), "(A (p ?))");
  EXPECT_TRUE(TreeIsSound(MainTheory));
}
}  // namespace

namespace {
// Two notebooks in their windows, the typing mode turned off in the first
// (Preferences ▸ its toggle) and back on in the second, which took the
// first's settings when it was made.
class TypingInTwoNotebooks : public BlankTemplateTest {
 protected:
  void SetUp() override {
    BlankTemplateTest::SetUp();
    views[0] = newNotebook();
    genMenu(kModeMenu, kModeItem);
    views[1] = newNotebook();
    genMenu(kModeMenu, kModeItem);
  }
  // The prop "a^2+b" typed on a new line of the notebook of that view,
  // brought to the front first.
  static std::string typeInto(FileView* view) {
    static_cast<oWindow*>(view->parent)->activate();
    tUserCommand(kCmdNewAssumption, 1);
    for (const char* k = "a^2+b"; *k; ++k) tUserCommand(static_cast<uint8_t>(*k), 1);
    return PrintTree(GetObjProp(TheSelection[0].obj));
  }

  static constexpr int16_t kModeMenu = 136, kModeItem = 1;
  FileView* views[2] = {};
};

TEST_F(TypingInTwoNotebooks, EachLineIsTypedInTheModeOfItsNotebook) {
  // In mode 0 the exponent guards what follows it; in mode 1 nothing does.
  const struct {
    int view;
    const char* typed;
  } turns[] = {{0, "(A (^ a (+ #2 b)))"}, {1, "(A (+ (^ a #2) b))"}, {0, "(A (^ a (+ #2 b)))"}, {1, "(A (+ (^ a #2) b))"}};
  for (const auto& t : turns) EXPECT_EQ(typeInto(views[t.view]), t.typed) << "in notebook " << t.view;
  EXPECT_EQ(views[0]->notebook->prefs.fortranish, 0);
  EXPECT_EQ(views[1]->notebook->prefs.fortranish, 1);
}
}  // namespace
