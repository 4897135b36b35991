/*
 * Checks how a pattern with backquoted wildcards is matched against an expression and how the
 * bindings are then put into a template. EqWild leaves its findings in the shared array WildArgs,
 * which has a slot for each letter and two more for operands left over on the left and right. The
 * helpers print those slots, so a table row can state them as text. PlugInWildcards reads the same
 * slots and therefore has to follow the match it belongs to. The fixture compiles a small theory
 * first, because what a wildcard accepts depends on how a name is declared.
 */
#include <gtest/gtest.h>

#include <string>

#include "expr/compile.h"
#include "expr/obj.h"
#include "expr/theory.h"
#include "rewrite/equiv.h"
#include "rewrite/wild.h"
#include "support/runtime.h"
#include "support/trees.h"

namespace {
// The letters bound, in order, as "letter=tree" separated by blanks.
std::string letterBindings() {
  std::string text;
  for (int slot = 0; slot < kLetterSlots; ++slot) {
    // Unbound letters are skipped, and the order is that of the slots, not of the binding: slot 0
    // is a and slot 15 is p, so a match that binds both lists a first.
    if (!WildArgs[slot]) continue;
    if (!text.empty()) text += ' ';
    text += static_cast<char>('a' + slot);
    text += '=' + PrintTree(WildArgs[slot]);
  }
  return text;
}

// An unset slot gives no text, which the tables keep apart from 0, a sum with nothing left over on
// that side, and 1, the same for a product.
std::string leftover(int slot) { return WildArgs[slot] ? PrintTree(WildArgs[slot]) : ""; }

// t, u, y, a, b and c are declared scalar variables (class 2) without
// values; A, B and f are undeclared (class 4).
class Matching : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    // The engine reads its settings through this global pointer, so it is set before Compile and
    // cleared again in TearDown.
    TheEngineSettings = &settings;
    theory = Tree("(M (V t) (V u) (V y) (V a) (V b) (V c))");
    Compile(theory);
  }
  // The bindings go first and the theory's tree last, since FreeKnowledge still needs the tree it
  // is given.
  void TearDown() override {
    FreeWildcards();
    ResetTheory();
    FreeKnowledge(theory);
    DispObj(theory);
    TheEngineSettings = nullptr;
    ModelTest::TearDown();
  }

  // The tree, placed in the theory so that its names are bound.
  Obj** inTheory(const char* text) {
    Obj** prop = Tree(std::string("(A ") + text + ")");
    // The wrapper is appended behind the theory's present operands, which keep their places. The
    // theory owns it from here on, so callers must not dispose of the slot they get back.
    InsertObj(theory, (*theory)->count, prop);
    return Slot(prop, 0);
  }

  Obj** theory = nullptr;
};

TEST_F(Matching, BindingsAndLeftovers) {
  // A failed match can leave bindings behind: with (+ 3 y) against (+ `p 3) the letter p takes 3
  // before y fails against 3, and p=3 is still there afterwards.
  const struct {
    const char* what;
    const char* expr;
    const char* pattern;
    int matched;
    const char* bindings;
    const char* left;
    const char* right;
  } cases[] = {
      {"operands in another order", "(+ y 3)", "(+ 3 `p)", 1, "p=$y", "0", "0"},
      {"the ordered comparison's binding stays", "(+ 3 y)", "(+ `p 3)", 0, "p=3", "", ""},
      {"a wildcard absorbs a group of factors", "(* 2 t u)", "(* `a `x)", 1, "a=2 x=(* $t $u)", "1", "1"},
      {"operands left over at the top", "(+ y 1 3)", "(+ `i 1)", 1, "i=3", "$y", "0"},
      {"no leftover below the top", "(; f (+ y 1 3))", "(; f (+ `i 1))", 0, "", "", ""},
      {"two wildcards share three operands", "(+ a b c)", "(+ `x `y)", 1, "x=(+ $c $a) y=$b", "0", "0"},
      {"a nested product in another order", "(; f (* t 2))", "(; f (* `a `x))", 1, "a=2 x=$t", "", ""},
      {"a gap of a non-commuting factor stays", "(* t A u)", "(* `s u)", 0, "s=$t", "", ""},
      {"a sum's terms close any gap", "(+ t A u)", "(+ `s u)", 1, "s=$t", "0", "A"},
      {"a group of commuting factors", "(* t 2 u)", "(* `s u)", 1, "s=(* $t 2)", "1", "1"},
      {"the ordered comparison matches", "(+ y 3)", "(+ `p 3)", 1, "p=$y", "", ""},
      {"an exact match binds nothing", "(+ y 1)", "(+ y 1)", 1, "", "", ""},
      {"terms of a sum commute", "(+ A B)", "(+ B A)", 1, "", "0", "0"},
      {"non-commuting factors keep their order", "(* A B)", "(* B A)", 0, "", "", ""},
      {"a sum commutes with a factor when each term does", "(* (+ A 1) A)", "(* A (+ A 1))", 1, "", "1", "1"},
      {"a name commutes with a sum when each term does", "(* A (+ A 1))", "(* (+ A 1) A)", 1, "", "1", "1"},
      {"a sum does not commute with a term it does not", "(* (+ B 1) A)", "(* A (+ B 1))", 0, "", "", ""},
      {"a letter twice demands the same tree", "(+ a a)", "(+ `x `x)", 1, "x=$a", "", ""},
      {"a letter twice against two trees", "(+ a b)", "(+ `x `x)", 0, "x=$a", "", ""},
      {"more pattern operands than expression operands", "(+ a b)", "(+ `x `y `z)", 0, "", "", ""},
      {"an integer wildcard takes an integer", "3", "`i", 1, "i=3", "", ""},
      {"an integer wildcard refuses a real", "3.5", "`i", 0, "", "", ""},
      {"an integer wildcard refuses a variable", "y", "`i", 0, "", "", ""},
      {"a constant wildcard refuses a variable", "y", "`a", 0, "", "", ""},
      {"a wildcard of class 2 takes a variable", "y", "`s", 1, "s=$y", "", ""},
      {"an undeclared name counts as a constant", "A", "`s", 1, "s=A", "", ""},
      {"an anything wildcard takes an undeclared name", "A", "`o", 1, "o=A", "", ""},
      {"a letter past z binds nothing", "3", "`{", 0, "", "", ""},
      {"a letter past z matches the same wildcard", "(+ y `{)", "(+ `p `{)", 1, "p=$y", "", ""},
      {"a letter past z refuses another wildcard", "(+ y `|)", "(+ `p `{)", 0, "p=$y", "", ""},
      {"a letter before a binds nothing", "y", "`Z", 0, "", "", ""},
  };
  // The slots are not freed between rows, so each row also shows that EqWild drops what the row
  // before it had bound.
  for (const auto& c : cases) {
    EXPECT_EQ(EqWild(inTheory(c.expr), inTheory(c.pattern)) != 0, c.matched != 0) << c.what;
    EXPECT_EQ(letterBindings(), c.bindings) << c.what;
    EXPECT_EQ(leftover(kLeftLeftovers), c.left) << c.what;
    EXPECT_EQ(leftover(kRightLeftovers), c.right) << c.what;
  }
}

// Leftovers are put around the filled template as a sum or product of three operands. With b left
// over on the right and nothing on the left, the template 1 becomes (+ 0 1 $b); after an ordered
// match it stays bare.
TEST_F(Matching, PlugInAfterAMatch) {
  const char* sinCos = "(+ (^ (; sin `p) 2) (^ (; cos `p) 2))";
  const struct {
    const char* what;
    const char* expr;
    const char* pattern;
    const char* templ;
    const char* result;
  } cases[] = {
      {"leftovers on the right, the identity on the left", "(+ (^ (; sin t) 2) (^ (; cos t) 2) b)", sinCos, "1",
       "(+ 0 1 $b)"},
      {"leftovers on both sides", "(+ a (^ (; sin t) 2) (^ (; cos t) 2) b)", sinCos, "1", "(+ $a 1 $b)"},
      {"several leftovers on one side form one operand", "(+ a c (^ (; sin t) 2) (^ (; cos t) 2) b)", sinCos, "1",
       "(+ (+ $a $c) 1 $b)"},
      {"bound wildcards replaced, unbound ones kept", "(+ y 3)", "(+ 3 `p)", "(* `p `q)", "(+ 0 (* $y `q) 0)"},
      {"a product's leftovers are factors 1", "(* 2 t u)", "(* `a `x)", "(^ `x `a)", "(* 1 (^ (* $t $u) 2) 1)"},
      {"an exact match leaves the template as it is", "(+ y 1)", "(+ y 1)", "(+ `p 1)", "(+ `p 1)"},
      {"the ordered comparison attaches no leftovers", "(+ y 3)", "(+ `p 3)", "(- `p)", "(- $y)"},
      {"a letter past z is kept beside bound leftovers", "(+ y 3)", "(+ 3 `p)", "`{", "(+ 0 `{ 0)"},
      {"a letter before a is kept", "(+ y 3)", "(+ `p 3)", "(+ `p `Z)", "(+ $y `Z)"},
  };
  for (const auto& c : cases) {
    // The test stops when the match fails, because the bindings would not fit the template.
    ASSERT_NE(EqWild(inTheory(c.expr), inTheory(c.pattern)), 0) << c.what;
    // The template is handed over to PlugInWildcards, so the result is the one tree left to
    // dispose of.
    Obj** result = PlugInWildcards(Tree(c.templ));
    EXPECT_TRUE(TreeIsSound(result)) << c.what;
    EXPECT_EQ(PrintTree(result), c.result) << c.what;
    DispObj(result);
  }
}

TEST_F(Matching, FreeWildcardsEmptiesEverySlot) {
  // This match fills both sorts of slot, the letter i with 3 and the left leftover with y, so that
  // there is something to empty.
  ASSERT_NE(EqWild(inTheory("(+ y 1 3)"), inTheory("(+ `i 1)")), 0);
  FreeWildcards();
  for (Obj** binding : WildArgs) EXPECT_EQ(binding, nullptr);
  EXPECT_EQ(TopLeftOverOpL, 0);
  EXPECT_EQ(TopLeftOverOpR, 0);
  EXPECT_EQ(WildcardsFree, 1);
}

// Beyond 16 operands only the ordered comparison applies.
TEST_F(Matching, SeventeenOperandsMatchOnlyInOrder) {
  // The sixteen numbers and one more operand make 17. The last row drops the 1, which leaves 16
  // operands, and there the match out of order succeeds.
  const std::string terms = " 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16";
  const struct {
    std::string what, expr, pattern;
    int matched;
  } cases[] = {
      {"in order", "(+" + terms + " y)", "(+" + terms + " `p)", 1},
      {"out of order", "(+ y" + terms + ")", "(+" + terms + " `p)", 0},
      {"sixteen operands out of order", "(+ y 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16)",
       "(+ 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 `p)", 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EqWild(inTheory(c.expr.c_str()), inTheory(c.pattern.c_str())) != 0, c.matched != 0) << c.what;
  }
}
}  // namespace
