#include <gtest/gtest.h>

#include <string>

#include "expr/obj.h"
#include "expr/predef.h"
#include "rewrite/termlist.h"
#include "rewrite/termorder.h"
#include "support/document_fixture.h"
#include "support/trees.h"

namespace {
// x and y are scalar variables, i the imaginary unit.
class TermLists : public DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    declare("x", 2);
    declare("y", 2);
    DeclarePredef("i", kPredefI, MainTheory);
    ReCompile = 1;
    CheckReCompile();
  }
  void TearDown() override {
    ResetTheory();
    DocumentTest::TearDown();
  }

  // The numeric part, then each term as rat:what.
  static std::string described(TermList* tl) {
    std::string text = tl->rational ? std::to_string(tl->coeff.num) + "/" + std::to_string(tl->coeff.denom)
                                    : std::to_string(tl->coeffreal);
    for (int k = 0; k < tl->nTerms; ++k) {
      const Term& t = tl->terms[k];
      text += " " + std::to_string(t.rat.num) + "/" + std::to_string(t.rat.denom) + ":" + PrintTree(t.what);
    }
    return text;
  }

  static std::string read(const std::string& text, bool product) {
    TermList* tl = product ? NewTermList(Tree(text), '*', '/', '^') : NewTermList(Tree(text), '+', '-', '*');
    const std::string d = described(tl);
    DisposeTermListAndTerms(tl);
    return d;
  }
};

struct Case {
  const char* input;
  bool product;
  const char* list;
};

TEST_F(TermLists, Reading) {
  const Case cases[] = {
      {"(+ 2 x 3)", false, "5/1 1/1:$x"},
      {"(+ (/ 1 2) (/ 1 3))", false, "5/6"},
      {"(+ x (- x))", false, "0/1 1/1:$x -1/1:$x"},
      {"(+ (* 3 x) (- (* (/ 1 2) y)))", false, "0/1 3/1:$x -1/2:$y"},
      {"(* 3 x (^ x 2))", true, "3/1 1/1:$x 2/1:$x"},
      {"(/ x (* 2 y))", true, "1/2 -1/1:$y 1/1:$x"},
      {"(* x (% 12))", true, "2/1 1/1:$x 1/1:(% 3)"},
      {"(/ x (% 3))", true, "1/3 1/2:3 1/1:$x"},
      {"(/ x (^ 2 (/ 3 2)))", true, "1/4 1/2:2 1/1:$x"},
      {"(/ x i)", true, "-1/1 1/1:$i 1/1:$x"},
      {"(* (- x) y)", true, "-1/1 1/1:$x 1/1:$y"},
  };
  for (const Case& c : cases) EXPECT_EQ(read(c.input, c.product), c.list) << c.input;
}

TEST_F(TermLists, OverflowMovesTheNumericPartToReals) {
  EXPECT_EQ(read("(+ 2147483647 1 x 2)", false), std::to_string(2147483650.0) + " 1/1:$x");
  EXPECT_EQ(read("(* 65536 65536 3)", true), std::to_string(12884901888.0));
}

TEST_F(TermLists, SortingAReversedOrEmptyRangeChangesNothing) {
  TermList* tl = NewTermList(Tree("(+ x (^ y 2) (* 2 (^ y 3)))"), '+', '-', '*');
  const std::string before = described(tl);
  for (auto [start, end] : {std::pair{3, 1}, std::pair{2, 2}, std::pair{3, 0}}) {
    TermSort(tl, start, end, AddOrder);
    EXPECT_EQ(described(tl), before) << start << " to " << end;
  }
  TermSort(tl, 0, tl->nTerms, AddOrder);
  EXPECT_EQ(described(tl), "0/1 1/1:$x 2/1:(^ $y 3) 1/1:(^ $y 2)");
  DisposeTermListAndTerms(tl);
}

// Equal-ranking terms keep together, so like terms meet and combine.
TEST_F(TermLists, SortingAndCombiningLikeTerms) {
  TermList* tl = NewTermList(Tree("(+ x y x (- y) x)"), '+', '-', '*');
  TermSort(tl, 0, tl->nTerms, AddOrder);
  TermCombine(tl, '+');
  std::string live;
  for (int k = 0; k < tl->nTerms; ++k)
    if (tl->terms[k].rat.num != 0) live += std::to_string(tl->terms[k].rat.num) + ":" + PrintTree(tl->terms[k].what) + " ";
  EXPECT_EQ(live, "3:$x ");
  DisposeTermListAndTerms(tl);
}
}  // namespace
