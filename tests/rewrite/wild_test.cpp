#include <gtest/gtest.h>

#include <string>

#include "expr/obj.h"
#include "notebook/notebook.h"
#include "rewrite/equiv.h"
#include "rewrite/wild.h"
#include "support/runtime.h"
#include "support/trees.h"

namespace {
// The letters bound, in order, as "letter=tree" separated by blanks.
std::string letterBindings() {
  std::string text;
  for (int slot = 0; slot < kLetterSlots; ++slot) {
    if (!WildArgs[slot]) continue;
    if (!text.empty()) text += ' ';
    text += static_cast<char>('a' + slot);
    text += '=' + PrintTree(WildArgs[slot]);
  }
  return text;
}

std::string leftover(int slot) { return WildArgs[slot] ? PrintTree(WildArgs[slot]) : ""; }

// t, u, y, a, b and c are declared scalar variables (class 2) without
// values; A, B and f are undeclared (class 4).
class Matching : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    ThePrefs = &prefs;
    theory = Tree("(M (V t) (V u) (V y) (V a) (V b) (V c))");
  }
  void TearDown() override {
    FreeWildcards();
    DispObj(theory);
    ThePrefs = nullptr;
    ModelTest::TearDown();
  }

  // The tree, placed in the theory so that its names are bound.
  Obj** inTheory(const char* text) {
    Obj** prop = Tree(std::string("(A ") + text + ")");
    InsertObj(theory, (*theory)->count, prop);
    return Slot(prop, 0);
  }

  Obj** theory = nullptr;
};

TEST_F(Matching, BindingsAndLeftovers) {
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
      {"the ordered comparison matches", "(+ y 3)", "(+ `p 3)", 1, "p=$y", "", ""},
      {"an exact match binds nothing", "(+ y 1)", "(+ y 1)", 1, "", "", ""},
      {"terms of a sum commute", "(+ A B)", "(+ B A)", 1, "", "0", "0"},
      {"non-commuting factors keep their order", "(* A B)", "(* B A)", 0, "", "", ""},
      {"a letter twice demands the same tree", "(+ a a)", "(+ `x `x)", 1, "x=$a", "", ""},
      {"a letter twice against two trees", "(+ a b)", "(+ `x `x)", 0, "x=$a", "", ""},
      {"more pattern operands than expression operands", "(+ a b)", "(+ `x `y `z)", 0, "", "", ""},
      {"an integer wildcard takes an integer", "3", "`i", 1, "i=3", "", ""},
      {"an integer wildcard refuses a real", "3.5", "`i", 0, "", "", ""},
      {"an integer wildcard refuses a variable", "y", "`i", 0, "", "", ""},
      {"a constant wildcard refuses a variable", "y", "`a", 0, "", "", ""},
      {"a wildcard of class 2 takes a variable", "y", "`s", 1, "s=$y", "", ""},
      {"a wildcard of class 2 refuses an undeclared name", "A", "`s", 0, "", "", ""},
      {"an anything wildcard takes an undeclared name", "A", "`o", 1, "o=A", "", ""},
      {"a letter past z binds nothing", "3", "`{", 0, "", "", ""},
      {"a letter past z matches the same wildcard", "(+ y `{)", "(+ `p `{)", 1, "p=$y", "", ""},
      {"a letter past z refuses another wildcard", "(+ y `|)", "(+ `p `{)", 0, "p=$y", "", ""},
      {"a letter before a binds nothing", "y", "`Z", 0, "", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EqWild(inTheory(c.expr), inTheory(c.pattern)) != 0, c.matched != 0) << c.what;
    EXPECT_EQ(letterBindings(), c.bindings) << c.what;
    EXPECT_EQ(leftover(kLeftLeftovers), c.left) << c.what;
    EXPECT_EQ(leftover(kRightLeftovers), c.right) << c.what;
  }
}
}  // namespace
