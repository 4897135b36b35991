/*
 * Checks how selections of expression parts are coded, edited and applied to trees. A Sel pairs an
 * object with a whole code, which is either a named constant or packed edges, and a list of them
 * ends at an entry with a null obj. The SelectionCodes and SelectedPart tests work on loose trees
 * and dispose of them themselves. The Selecting tests add props to a document and act on the
 * shared TheSelection, so what one call leaves there decides what the next one does.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/error.h"
#include "base/zone.h"
#include "expr/construct.h"
#include "expr/document.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/selection.h"
#include "expr/vardef.h"
#include "support/document_fixture.h"
#include "support/runtime.h"
#include "support/selecting_fixture.h"
#include "support/trees.h"

namespace {
// Packs the start into the high 16 bits and the end into the low ones, so range(2, 5) is 2 * 65536
// + 5 = 131077. The end is exclusive: range(1, 2) covers just the second operand.
int32_t range(int32_t start, int32_t end) { return start << 16 | end; }

// Lets SetMatSel do the packing, one byte for each edge, with bottom and right exclusive. The null
// object does not matter here because only the code is kept.
int32_t block(int32_t top, int32_t left, int32_t bottom, int32_t right) {
  Sel sel;
  SetMatSel(&sel, nullptr, top, left, bottom, right);
  return sel.whole;
}

// Takes over the tree: it is printed first and then disposed of, so a caller must not use it
// afterwards. A null tree is printed too, which lets tables expect "<null>" for an empty result.
std::string printed(Obj** tree) {
  std::string text = PrintTree(tree);
  if (tree) {
    EXPECT_TRUE(TreeIsSound(tree));
    DispObj(tree);
  }
  return text;
}

// A variable definition of class 2 named name, in no theory.
Obj** newVarDef(const char* name) {
  Obj** prop = NewObj('V', sizeof(VarDef));
  (*prop)->count = 1;
  (*prop)->data.subobj[0] = nullptr;
  SetObj(prop, 0, name ? NewSym(name) : NewUnk());
  VarDefOf(prop)->classpop.value = 2;
  return prop;
}

// The reference only points at the definition. Disposing of it leaves the definition alive, so
// tests dispose of references first and of the definition separately at the end.
Obj** newVarRef(Obj** vardef) {
  Obj** ref = NewObj('v', sizeof(VarRefDummy));
  (*ref)->data.varrefdummy.varref = vardef;
  return ref;
}

using Selecting = SelectingOn<DocumentTest>;

using SelectionCodes = ModelTest;
using SelectedPart = ModelTest;

// The item has size 9. The whole codes span 0 to 9, a caret code collapses both ends onto one
// edge, and a packed range gives back its own two numbers whatever the size.
TEST_F(SelectionCodes, StartAndEndOfAnItem) {
  struct Case {
    int32_t whole;
    int32_t start, end;
  };
  for (const Case& c : {Case{kSelWhole, 0, 9}, Case{kSelWidened, 0, 9}, Case{kSelCaretBefore, 0, 0},
                        Case{kSelCaretAfter, 9, 9}, Case{range(2, 5), 2, 5}, Case{range(0, 0), 0, 0}}) {
    const Sel sel{nullptr, c.whole};
    EXPECT_EQ(GetSelStart(&sel, 9), c.start) << c.whole;
    EXPECT_EQ(GetSelEnd(&sel, 9), c.end) << c.whole;
  }
}

// Nodes that ranges can divide get empty ranges as their end carets: for three operands the end is
// range(3, 3), and the start is 0, which equals range(0, 0). For "#1.25" the four characters after
// the mark count. The quotient and the plain 7 get the caret codes instead.
TEST_F(SelectionCodes, CaretCodesAtTheStartAndEndOfANode) {
  struct Case {
    const char* tree;
    int32_t start, end;
  };
  for (const Case& c : {Case{"(+ a b c)", 0, range(3, 3)}, Case{"(* a b)", 0, range(2, 2)},
                        Case{"alpha", 0, range(5, 5)}, Case{"#1.25", 0, range(4, 4)},
                        Case{"(/ a b)", kSelCaretBefore, kSelCaretAfter}, Case{"7", kSelCaretBefore, kSelCaretAfter}}) {
    Obj** obj = Tree(c.tree);
    EXPECT_EQ(StartWhole(obj), c.start) << c.tree;
    EXPECT_EQ(EndWhole(obj), c.end) << c.tree;
    DispObj(obj);
  }
}

TEST_F(SelectionCodes, BlocksOfAMatrix) {
  Obj** m = Tree("(m 2 3 a b c d e f)");
  struct Case {
    int32_t whole;
    oZone expected;
  };
  // The zone lists left, top, right, bottom, while block takes top, left, bottom, right, so
  // block(1, 0, 2, 2) becomes {0, 1, 2, 2}. A caret is a zone without width over both rows, at
  // column 0 or column 3.
  for (const Case& c : {Case{kSelWhole, {0, 0, 3, 2, 0, 0}}, Case{kSelWidened, {0, 0, 3, 2, 0, 0}},
                        Case{kSelCaretBefore, {0, 0, 0, 2, 0, 0}}, Case{kSelCaretAfter, {3, 0, 3, 2, 0, 0}},
                        Case{block(1, 0, 2, 2), {0, 1, 2, 2, 0, 0}}}) {
    oZone z;
    GetSelMat(m, c.whole, &z);
    EXPECT_EQ(z.left, c.expected.left) << c.whole;
    EXPECT_EQ(z.top, c.expected.top) << c.whole;
    EXPECT_EQ(z.right, c.expected.right) << c.whole;
    EXPECT_EQ(z.bottom, c.expected.bottom) << c.whole;
  }
  oZone z;
  GetSelMat(m, block(1, 2, 2, 3), &z);
  EXPECT_EQ(MatWhole(&z), block(1, 2, 2, 3));
  EXPECT_EQ(block(1, 2, 2, 3), 1 << 24 | 2 << 16 | 2 << 8 | 3);
  DispObj(m);
}

TEST_F(SelectionCodes, AppendingStopsAtTheLimit) {
  Obj** sum = NewNary('+', 260);
  for (int32_t i = 0; i < 260; ++i) SetObj(sum, i, NewInt(i));
  // One entry more than the limit leaves room for the closing null entry of a full list.
  Sel first[kMaxSelItems + 1], second[kMaxSelItems + 1];
  ZeroSel(first);
  ZeroSel(second);
  for (int32_t i = 0; i < 200; ++i) SetWholeSel(&first[i], Slot(sum, i), kSelWhole);
  first[200] = {nullptr, 0};
  for (int32_t i = 0; i < 60; ++i) SetStrSel(&second[i], Slot(sum, 200 + i), 0, 1);
  second[60] = {nullptr, 0};
  // The first list is added behind the second, which keeps its own 60 entries in front. The 260
  // entries together exceed the limit, so the tail of the first list is dropped and no error is
  // raised.
  SelAppend(first, second);
  EXPECT_EQ(SelSize(second), kMaxSelItems);
  EXPECT_EQ(second[60].obj, Slot(sum, 0));
  EXPECT_EQ(second[0].whole, range(0, 1));
  ZeroSel(nullptr);
  DispObj(sum);
}

// Selecting a node that contains, equals or lies inside a selected one removes that entry and adds
// nothing. It therefore takes a second call, on a selection with no related entry, to select the
// node itself.
TEST_F(Selecting, ANestedNodeTogglesInsteadOfAdding) {
  Obj** prop = addProp("(A (= (+ x y) 3))");
  Obj** sum = Slot(Slot(prop, 0), 0);
  Obj** x = Slot(sum, 0);
  Select(sum, kSelWhole);
  Select(x, kSelWhole);
  EXPECT_EQ(SelSize(TheSelection), 0) << "the outer entry goes, the inner one is not added";
  Select(x, kSelWhole);
  EXPECT_EQ(selected(), "x");
  Select(sum, kSelWhole);
  EXPECT_EQ(SelSize(TheSelection), 0) << "selecting the outer node removes the inner entry";
  Select(sum, kSelWhole);
  Select(sum, kSelWhole);
  EXPECT_EQ(SelSize(TheSelection), 0) << "selecting a selected node again unselects it";
  Select(nullptr, kSelWhole);
  EXPECT_EQ(SelSize(TheSelection), 0);
}

TEST_F(Selecting, AnOuterNodeUnselectsEveryItemInsideIt) {
  Obj** prop = addProp("(A (= (+ x y) 3))");
  Obj** other = addProp("(A (= z 1))");
  Obj** sum = Slot(Slot(prop, 0), 0);
  Select(Slot(sum, 0), kSelWhole);
  Select(Slot(other, 0), kSelWhole);
  Select(Slot(sum, 1), kSelWhole);
  // One call removes both x and y, although the unrelated entry stands between them in the list,
  // and the prop itself is not added.
  Select(prop, kSelWhole);
  EXPECT_EQ(selected(), "(= z 1)");
}

// The rows added with 1 and 255 both belong to head, and the row added without a number ends its
// reach. Selecting head therefore clears the entries in kid and continuation but leaves the one in
// sister.
TEST_F(Selecting, APropHoldsTheItemsOfItsOutlineSubRows) {
  Obj** head = addProp("(A (= a 1))");
  Obj** kid = addProp("(A (= b 2))", 1);
  Obj** continuation = addProp("(A (= c 3))", 255);
  Obj** sister = addProp("(A (= d 4))");
  Select(Slot(Slot(kid, 0), 1), kSelWhole);
  Select(Slot(continuation, 0), kSelWhole);
  Select(Slot(sister, 0), kSelWhole);
  Select(head, kSelWhole);
  EXPECT_EQ(selected(), "(= d 4)");
  // No entry related to head is left by now, so this call adds it, and the next one has something
  // to remove.
  Select(head, kSelWhole);
  Select(Slot(kid, 0), kSelWhole);
  EXPECT_EQ(selected(), "(= d 4)") << "an item in a sub-row unselects the prop above it";
  EXPECT_TRUE(AreNested(head, Slot(kid, 0)));
  EXPECT_FALSE(AreNested(head, Slot(sister, 0)));
  EXPECT_FALSE(AreNested(kid, Slot(head, 0)));
  EXPECT_FALSE(AreNested(Slot(head, 0), Slot(kid, 0))) << "only a prop holds its sub-rows";
}

TEST_F(Selecting, The251stItemRaises13321AndChangesNothing) {
  Obj** prop = addProp("(A ?)");
  Obj** sum = NewNary('+', kMaxSelItems + 1);
  for (int32_t i = 0; i <= kMaxSelItems; ++i) SetObj(sum, i, NewInt(i));
  // The prop starts with an empty slot that the large sum then fills, which puts the operands
  // inside a prop of the document before they are selected.
  SetObj(prop, 0, sum);
  for (int32_t i = 0; i < kMaxSelItems; ++i) Select(Slot(sum, i), kSelWhole);
  ASSERT_EQ(SelSize(TheSelection), kMaxSelItems);
  EXPECT_EQ(oPROTECT(Select(Slot(sum, kMaxSelItems), kSelWhole)), kErrTooManySelected);
  oDropError();
  EXPECT_EQ(SelSize(TheSelection), kMaxSelItems);
  EXPECT_EQ(TheSelection[kMaxSelItems - 1].obj, Slot(sum, kMaxSelItems - 1));
  // Operand 3 is already selected, so this call removes an entry and needs no free place, even
  // though the list is full.
  Select(Slot(sum, 3), kSelWhole);
  EXPECT_EQ(SelSize(TheSelection), kMaxSelItems - 1) << "a nested item still toggles at the limit";
}

// Unselect removes a single entry per call, unlike Select, which clears all related ones. The list
// is u, y, v: the left side holds only y, which goes first, and the whole equation then holds u
// and v, of which only the earlier u goes.
TEST_F(Selecting, UnselectRemovesTheFirstItemInsideTheNode) {
  Obj** prop = addProp("(A (= (+ x y) (* u v)))");
  Obj** eq = Slot(prop, 0);
  Select(Slot(Slot(eq, 1), 0), kSelWhole);
  SelectStr(Slot(Slot(eq, 0), 1), 0, 1);
  Select(Slot(Slot(eq, 1), 1), kSelCaretAfter);
  Unselect(Slot(eq, 0));
  EXPECT_EQ(selected(), "u v");
  EXPECT_EQ(TheSelection[1].whole, kSelCaretAfter);
  Unselect(eq);
  EXPECT_EQ(selected(), "v");
}

TEST_F(Selecting, SelectUnkPrefersAnEmptySlot) {
  Obj** prop = addProp("(A (+ a ? b))");
  Obj** sum = Slot(prop, 0);
  SelectUnk(sum);
  EXPECT_EQ(TheSelection[0].obj, Slot(sum, 1));
  ZeroTheSel();
  // The negation has no empty slot, so its operand x is selected instead. The leaf a, tried last,
  // has nothing inside it and leaves the selection empty.
  SelectUnk(Slot(Slot(addProp("(A (= (- x) y))"), 0), 0));
  EXPECT_EQ(selected(), "x");
  ZeroTheSel();
  SelectUnk(Slot(sum, 0));
  EXPECT_EQ(SelSize(TheSelection), 0);
}

TEST_F(Selecting, SavingAndRestoring) {
  Obj** prop = addProp("(A (= a b))");
  Select(Slot(Slot(prop, 0), 0), kSelWhole);
  Select(Slot(Slot(prop, 0), 1), kSelCaretBefore);
  Sel saved[kMaxSelItems + 1];
  SaveSel(saved);
  EXPECT_EQ(SelSize(saved), 2);
  EXPECT_EQ(SelSize(TheSelection), 2);
  // Unlike SaveSel, which leaves the selection in place, SaveAnySel clears it after copying.
  SaveAnySel(saved);
  EXPECT_EQ(SelSize(TheSelection), 0);
  // Something else is selected first, to show that restoring replaces the current entries and does
  // not append to them.
  Select(prop, kSelWhole);
  RestoreSel(saved);
  EXPECT_EQ(selected(), "a b");
  EXPECT_EQ(TheSelection[1].whole, kSelCaretBefore);
  ZeroTheSel();
  RestoreAnySel(saved);
  EXPECT_EQ(SelSize(TheSelection), 2);

  // Without an active notebook, SaveSel still writes to its argument and empties it, while
  // RestoreSel and ZeroTheSel leave the notebook's selection alone. It is read again only once the
  // document is published.
  ResetActiveDocument();
  SaveSel(saved);
  EXPECT_EQ(SelSize(saved), 0) << "with no active notebook the saved selection is empty";
  RestoreSel(saved);
  ZeroTheSel();
  PublishTestDocument(document);
  EXPECT_EQ(SelSize(TheSelection), 2) << "nothing changes without an active notebook";
}

TEST_F(Selecting, ThePropOfAnItem) {
  Obj** prop = addProp("(A (= a b))");
  const Sel sel{Slot(Slot(prop, 0), 1), kSelWhole};
  EXPECT_EQ(GetSelProp(&sel), prop);
}

TEST_F(SelectedPart, InsertingAtItems) {
  struct Case {
    const char* tree;
    int32_t whole;
    const char* result;
  };
  // A range over all operands replaces the node, and an empty one inserts at its position. In a
  // matrix, written as rows, columns and cells row by row, z fills each cell of the block. A block
  // without width adds a column: block(0, 1, 2, 1) puts z at column 1 of both rows, giving a z b
  // and c z d. One without height adds a row.
  const Case cases[] = {
      {"x", kSelWhole, "z"},
      {"x", kSelWidened, "z"},
      {"x", kSelCaretBefore, "(* z x)"},
      {"x", kSelCaretAfter, "(* x z)"},
      {"(+ a b c d)", range(1, 3), "(+ a z d)"},
      {"(+ a b)", range(0, 2), "z"},
      {"(* a b c)", range(2, 2), "(* a b z c)"},
      {"(* a b c)", range(0, 1), "(* z b c)"},
      {"(+ a b)", kSelCaretAfter, "(* (+ a b) z)"},
      {"(+ a b)", -5, "z"},
      {"alpha", range(1, 2), "z"},
      {"(m 2 2 a b c d)", kSelWhole, "z"},
      {"(m 2 2 a b c d)", block(0, 0, 2, 2), "z"},
      {"(m 2 2 a b c d)", block(0, 1, 1, 2), "(m 2 2 a z c d)"},
      {"(m 2 2 a b c d)", block(0, 0, 2, 1), "(m 2 2 z b z d)"},
      {"(m 2 2 a b c d)", block(0, 1, 2, 1), "(m 2 3 a z b c z d)"},
      {"(m 2 2 a b c d)", block(2, 0, 2, 2), "(m 3 2 a b c d z z)"},
      {"(m 2 2 a b c d)", block(0, 2, 1, 2), "(m 2 3 a b z c d z)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(printed(InsertSel(Tree(c.tree), c.whole, NewSym("z"))), c.result) << c.tree << " " << c.whole;
  }
}

TEST_F(SelectedPart, InsertingAMatrixIntoABlock) {
  struct Case {
    const char* tree;
    int32_t whole;
    const char* subobj;
    const char* result;
  };
  // An empty block grows by the size of the inserted matrix, so a 1 by 2 matrix adds two columns.
  // A larger block repeats it: over three columns, p q gives p q p, as column 2 takes column 2 mod
  // 2 = 0. A block covering the whole matrix yields the inserted one.
  const Case cases[] = {
      {"(m 2 2 a b c d)", block(2, 0, 2, 2), "(m 1 2 p q)", "(m 3 2 a b c d p q)"},
      {"(m 2 2 a b c d)", block(0, 0, 2, 2), "(m 1 2 p q)", "(m 1 2 p q)"},
      {"(m 1 2 a b)", block(0, 1, 1, 1), "(m 1 2 p q)", "(m 1 4 a p q b)"},
      {"(m 2 3 a b c d e f)", block(0, 0, 1, 3), "(m 1 2 p q)", "(m 2 3 p q p d e f)"},
      {"(m 2 3 a b c d e f)", block(0, 1, 2, 3), "z", "(m 2 3 a z z d z z)"},
      {"(m 3 1 a b c)", block(0, 0, 2, 1), "(m 2 1 p q)", "(m 3 1 p q c)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(printed(InsertSel(Tree(c.tree), c.whole, Tree(c.subobj))), c.result) << c.tree;
  }
}

TEST_F(SelectedPart, ExtractingTheSelectedPart) {
  struct Case {
    const char* tree;
    int32_t whole;
    bool proper;
    const char* result;
  };
  // With proper set, part of a name or number widens to all of it. Ends beyond the item are
  // clipped: block(1, 2, 9, 9) leaves only row 1, column 2, which is f. Carets and empty ranges
  // give null, and a single operand comes out without its sum.
  const Case cases[] = {
      {"(+ a b c)", range(1, 2), false, "b"},
      {"(+ a b c)", range(0, 2), false, "(+ a b)"},
      {"(+ a b c)", range(1, 1), false, "<null>"},
      {"(+ a b c)", kSelWhole, false, "(+ a b c)"},
      {"(+ a b c)", kSelWidened, true, "(+ a b c)"},
      {"(+ a b c)", kSelCaretBefore, false, "<null>"},
      {"(+ a b c)", kSelCaretAfter, false, "<null>"},
      {"alpha", range(2, 5), false, "pha"},
      {"alpha", range(2, 40), false, "pha"},
      {"alpha", range(3, 3), false, "<null>"},
      {"alpha", range(2, 5), true, "alpha"},
      {"#12.5", range(1, 3), false, "#2."},
      {"12345", range(1, 3), false, "#23"},
      {"12345", range(1, 3), true, "12345"},
      {"2.5", range(0, 1), false, "#2"},
      {"2.5", range(0, 1), true, "#2.5"},
      {"(/ a b)", range(0, 1), false, "(/ a b)"},
      {"(m 2 3 a b c d e f)", block(0, 1, 2, 3), false, "(m 2 2 b c e f)"},
      {"(m 2 3 a b c d e f)", block(1, 2, 9, 9), false, "(m 1 1 f)"},
      {"(m 2 3 a b c d e f)", block(0, 1, 2, 1), false, "<null>"},
      {"(m 2 3 a b c d e f)", kSelWidened, false, "(m 2 3 a b c d e f)"},
  };
  for (const Case& c : cases) {
    Obj** tree = Tree(c.tree);
    EXPECT_EQ(printed(ExtrSel(tree, c.whole, c.proper)), c.result) << c.tree << " " << c.whole;
    // The source is printed after the extracted part has been disposed of, so a node shared
    // between the two would show up here.
    EXPECT_EQ(PrintTree(tree), c.tree) << "the source is kept";
    DispObj(tree);
  }
}

// Without proper, the characters are cut from the definition's name and make a new plain name.
// With proper, the result is another reference to the same definition.
TEST_F(SelectedPart, PartOfAVariableNameIsANameAgain) {
  Obj** vardef = newVarDef("alpha");
  Obj** ref = newVarRef(vardef);
  EXPECT_EQ(printed(ExtrSel(ref, range(0, 2), false)), "al");
  Obj** whole = ExtrSel(ref, range(0, 2), true);
  EXPECT_EQ((*whole)->type, 'v');
  EXPECT_EQ((*whole)->data.varrefdummy.varref, vardef);
  DispObj(whole);
  EXPECT_EQ(printed(ExtrSel(ref, range(5, 5), false)), "<null>");
  DispObj(ref);
  DispObj(vardef);

  Obj** unnamed = newVarDef(nullptr);
  ref = newVarRef(unnamed);
  EXPECT_EQ(printed(ExtrSel(ref, range(0, 1), false)), "?") << "a definition without a name gives an empty slot";
  DispObj(ref);
  DispObj(unnamed);
}

// An operator acts on the factors to its right. A proper part may hold one only if it also holds
// those factors, or if they are known not to depend on the operator's variable.
TEST_F(SelectedPart, AnOperatorMayNotLeaveTheOperandsItActsOn) {
  Obj** vardef = newVarDef("x");
  // x * d/dx * y, x a declared variable, y not declared independent of it.
  Obj** product = nTimes(newVarRef(vardef), NewUn('p', newVarRef(vardef)), NewSym("y"));
  EXPECT_EQ(oPROTECT(ExtrSel(product, range(1, 2), true)), kErrImproperSubproduct);
  EXPECT_FALSE(checkprodsubselection(product, 1, 2));
  EXPECT_EQ(printed(ExtrSel(product, range(1, 2), false)), "(p $x)") << "improper parts are allowed";
  EXPECT_EQ(printed(ExtrSel(product, range(1, 3), true)), "(* (p $x) y)") << "the range reaches the end";
  EXPECT_EQ(printed(ExtrSel(product, range(0, 1), true)), "$x");
  DispObj(product);

  Obj** beforeNumber = nTimes(NewUn('p', newVarRef(vardef)), NewInt(3));
  EXPECT_TRUE(checkprodsubselection(beforeNumber, 0, 1)) << "a number is independent of every variable";
  DispObj(beforeNumber);
  Obj** ofUndeclared = nTimes(NewUn('p', NewSym("t")), NewInt(3));
  EXPECT_FALSE(checkprodsubselection(ofUndeclared, 0, 1)) << "an operator in an undeclared name";
  DispObj(ofUndeclared);
  Obj** sum = Tree("(+ (p x) y)");
  EXPECT_TRUE(checkprodsubselection(sum, 0, 1)) << "sums are always divisible";
  DispObj(sum);
  DispObj(vardef);
}
}  // namespace
