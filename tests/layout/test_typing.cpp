#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/error.h"
#include "documentsupport/notebook_fixture.h"
#include "expr/obj.h"
#include "expr/selection.h"
#include "layout/snoop.h"
#include "layout/typing.h"
#include "layout/usercommand.h"
#include "notebook/notebook.h"
#include "support/trees.h"

namespace {
class Typing : public NotebookTest {
 protected:
  // The expression of a new assumption holding the tree.
  Obj** assume(const std::string& tree) {
    AddProps(MainTheory, "(A " + tree + ")");
    Obj** prop = Slot(MainTheory, (*MainTheory)->count - 1);
    return Slot(prop, 0);
  }
  // The node reached from obj by the child indices.
  static Obj** at(Obj** obj, const std::vector<int>& path) {
    for (int i : path) obj = Slot(obj, i);
    return obj;
  }
  void type(const std::vector<int32_t>& codes) {
    for (int32_t code : codes) tUserCommand(code, 1);
  }
  static std::string lastProp() { return PrintTree(Slot(MainTheory, (*MainTheory)->count - 1)); }
  static std::string selected() {
    std::string text;
    for (Sel* s = TheSelection; s->obj; ++s) text += PrintTree(s->obj) + " " + std::to_string(s->whole) + ";";
    return text;
  }
};

constexpr int32_t kCaretAfterOne = 0x10001;

struct OperatorCase {
  const char* tree;
  std::vector<int> path;
  int32_t whole;
  std::vector<int32_t> codes;
  bool fortranish;
  const char* expected;
  const char* selection;
};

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

TEST_F(Typing, TabWrapsToTheFirstEmptySlotOfTheProp) {
  Obj** expr = assume("(+ ? a ?)");
  Select(Slot(expr, 2), kSelWhole);
  type({kKeyTab});
  EXPECT_EQ(TheSelection[0].obj, Slot(expr, 0));
}

TEST_F(Typing, ClosingBracketAfterACallsArgumentLeavesTheCall) {
  Obj** expr = assume("(; f (( x))");
  Select(at(expr, {1, 0}), kCaretAfterOne);
  type({')'});
  EXPECT_EQ(selected(), "(; f (( x)) -4;");
}

struct NameCase {
  const char* name;
  std::vector<int32_t> codes;
  const char* expected;
  const char* selection;
};

const NameCase kNameCases[] = {
    {"abs", {'('}, "(A (| (( ?)))", "? -1;"},
    {"Abs", {'('}, "(A (* Abs (( ?)))", "? -1;"},
    {"b", {'\'', 'a'}, "(A b\x8C)", "b\x8C 131074;"},
    {"b", {'\'', '\''}, "(A b'')", "b'' 196611;"},
    {"ab", {}, "", ""},
};

TEST_F(Typing, NamesTurnIntoOperatorsAndEscapes) {
  for (const NameCase& c : kNameCases) {
    if (!*c.expected) continue;
    SCOPED_TRACE(c.name);
    Obj** expr = assume(c.name);
    ZeroTheSel();
    const int32_t len = static_cast<int32_t>(std::strlen(c.name));
    Select(expr, len << 16 | len);
    type(c.codes);
    EXPECT_EQ(lastProp(), c.expected);
    EXPECT_EQ(selected(), c.selection);
  }
}

TEST_F(Typing, ABlankInsideANameSplitsItIntoAProduct) {
  Obj** expr = assume("ab");
  Select(expr, kCaretAfterOne);
  type({' '});
  EXPECT_EQ(lastProp(), "(A (* a b))");
  EXPECT_EQ(selected(), "(* a b) 65537;");
}

TEST_F(Typing, TheExponentMarkerStaysInTheNumberWithItsSign) {
  Obj** expr = assume("?");
  Select(expr, kSelWhole);
  type({'2', 'e', '-', '5'});
  EXPECT_EQ(lastProp(), "(A #2\x90-5)");
}

TEST_F(Typing, The32ndCharacterIsRefused) {
  Obj** expr = assume("abcdefghijklmnopqrstuvwxyzabcde");
  Select(expr, 31 << 16 | 31);
  type({'f'});
  EXPECT_EQ(lastProp(), "(A abcdefghijklmnopqrstuvwxyzabcde)");
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, oErrorString(13325));
}

struct DeleteCase {
  const char* tree;
  std::vector<int> path;
  int32_t whole;
  const char* expected;
  const char* selection;
};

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
    if (*c.selection) EXPECT_EQ(selected(), c.selection);
    EXPECT_TRUE(TreeIsSound(MainTheory));
  }
}

TEST_F(Typing, TwoEmptySlotsOfOneOperatorAreNotDeletedAtOnce) {
  Obj** expr = assume("(+ ? ?)");
  Select(Slot(expr, 0), kSelWhole);
  Select(Slot(expr, 1), kSelWhole);
  type({kCmdDeleteBack});
  EXPECT_EQ(lastProp(), "(A (+ ? ?))");
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, oErrorString(13327));
}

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

TEST_F(Typing, TheRandomKeyTakesTheSeedAndStirsIt) {
  Obj** slot = assume("?");
  Select(slot, kSelWhole);
  type({kCmdRandom});
  EXPECT_EQ(lastProp(), "(A 0.45990349068959124)");
}

TEST_F(Typing, AKeyWithNothingSelectedStartsAnAssumption) {
  ZeroTheSel();
  type({'x'});
  EXPECT_EQ(lastProp(), "(A x)");
  const int32_t props = (*MainTheory)->count;
  ZeroTheSel();
  for (int32_t code : {kCmdDeleteBack, kCmdClear, kCmdCut, kCmdCopy, kCmdIndentRight}) type({code});
  EXPECT_EQ((*MainTheory)->count, props);
}

TEST_F(Typing, FourPlacesChangeTogether) {
  std::vector<Obj**> slots;
  for (int i = 0; i < 4; ++i) slots.push_back(assume("?"));
  ZeroTheSel();
  for (Obj** s : slots) Select(s, kSelWhole);
  type({'y'});
  for (int i = 0; i < 4; ++i) EXPECT_EQ(PrintTree(Slot(MainTheory, (*MainTheory)->count - 1 - i)), "(A y)");
}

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
