/*
 * Checks how sums and products are read into term lists, sorted and combined. NewTermList splits a
 * tree into one numeric part and terms that each pair a fraction with a tree; the fraction is a
 * coefficient in a sum and an exponent in a product. TermSort groups equal-ranking terms, which
 * TermCombine needs in order to add them up. The sort is also held to the exact order of a
 * reference quicksort, ties included, and to a limit on its comparisons.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "expr/obj.h"
#include "expr/predef.h"
#include "rewrite/termlist.h"
#include "rewrite/termorder.h"
#include "support/document_fixture.h"
#include "support/trees.h"
#include "base/breath.h"

namespace {
// x and y are scalar variables, i the imaginary unit.
class TermLists : public DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    declare("x", 2);
    declare("y", 2);
    DeclarePredef("i", kPredefI, MainTheory);
    // Names must be declared before this: the flag requests the recompile and the call below
    // carries it out.
    ReCompile = 1;
    CheckReCompile();
  }
  void TearDown() override {
    ResetTheory();
    DocumentTest::TearDown();
  }

  // The numeric part, then each term as rat:what.
  static std::string described(TermList* tl) {
    // The numeric part is either a fraction in coeff or a real in coeffreal, and rational tells
    // which of the two counts.
    std::string text = tl->rational ? std::to_string(tl->coeff.num) + "/" + std::to_string(tl->coeff.denom)
                                    : std::to_string(tl->coeffreal);
    for (int k = 0; k < tl->nTerms; ++k) {
      const Term& t = tl->terms[k];
      text += " " + std::to_string(t.rat.num) + "/" + std::to_string(t.rat.denom) + ":" + PrintTree(t.what);
    }
    return text;
  }

  static std::string read(const std::string& text, bool product) {
    // The three operators are the joining one, its inverse and the one that repeats a term, so x
    // twice is 2/1:x in a sum and x squared is 2/1:x in a product.
    TermList* tl = product ? NewTermList(Tree(text), '*', '/', '^') : NewTermList(Tree(text), '+', '-', '*');
    const std::string d = described(tl);
    // This frees the terms' trees with the list, so the text has to be made first.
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
  // Roots in a denominator are moved up: x / √3 is 1/3 · 3^(1/2) · x, and 2^(-3/2) is 1/4 ·
  // 2^(1/2). In the same way √12 gives 2 · √3, and 1/i gives -i.
  for (const Case& c : cases) EXPECT_EQ(read(c.input, c.product), c.list) << c.input;
}

TEST_F(TermLists, OverflowMovesTheNumericPartToReals) {
  // 2147483647 + 1 does not fit in 32 bits, so the sum goes on as a real and the later 2 brings it
  // to 2147483650.
  EXPECT_EQ(read("(+ 2147483647 1 x 2)", false), std::to_string(2147483650.0) + " 1/1:$x");
  // 65536 · 65536 is 2^32, already too large before the factor 3 is reached.
  EXPECT_EQ(read("(* 65536 65536 3)", true), std::to_string(12884901888.0));
}

TEST_F(TermLists, SortingAReversedOrEmptyRangeChangesNothing) {
  TermList* tl = NewTermList(Tree("(+ x (^ y 2) (* 2 (^ y 3)))"), '+', '-', '*');
  const std::string before = described(tl);
  // The range runs from start up to but not including end, so these three hold no term. The start
  // of 3 also equals nTerms, one past the last term.
  for (auto [start, end] : {std::pair{3, 1}, std::pair{2, 2}, std::pair{3, 0}}) {
    TermSort(tl, start, end, AddOrderOfClasses);
    EXPECT_EQ(described(tl), before) << start << " to " << end;
  }
  // Sorting the full range does move terms, so the unchanged lists above were not merely in order
  // already.
  TermSort(tl, 0, tl->nTerms, AddOrderOfClasses);
  EXPECT_EQ(described(tl), "0/1 1/1:$x 2/1:(^ $y 3) 1/1:(^ $y 2)");
  DisposeTermListAndTerms(tl);
}

// Equal-ranking terms keep together, so like terms meet and combine.
TEST_F(TermLists, SortingAndCombiningLikeTerms) {
  TermList* tl = NewTermList(Tree("(+ x y x (- y) x)"), '+', '-', '*');
  TermSort(tl, 0, tl->nTerms, AddOrderOfClasses);
  TermCombine(tl, '+');
  std::string live;
  // y and -y add up to 0. Terms with a zero coefficient are passed over here, and x is left with 1
  // + 1 + 1 = 3.
  for (int k = 0; k < tl->nTerms; ++k)
    if (tl->terms[k].rat.num != 0) live += std::to_string(tl->terms[k].rat.num) + ":" + PrintTree(tl->terms[k].what) + " ";
  EXPECT_EQ(live, "3:$x ");
  DisposeTermListAndTerms(tl);
}
// The quicksort term lists were sorted with before, kept as the reference
// for the order a sort must give, ties included.
void referenceSort(TermList* tl, int start, int end, int (*cmpproc)(Obj**, Obj**)) {
  oTakeABreath();
  if (end - start < 2) return;
  Term* terms = tl->terms;
  // A pair is swapped only when the second must go first, so two equal terms stay as they are.
  if (end - start == 2) {
    if (cmpproc(terms[start].what, terms[start + 1].what) == kSecondGoesFirst) std::swap(terms[start], terms[start + 1]);
    return;
  }
  const int m = (start + end) / 2;
  const Term mid = terms[m];
  // The last term fills the pivot's place, which frees the slot at the end. Taking out the first
  // term as suspect frees the one at the start.
  terms[m] = terms[end - 1];
  Term suspect = terms[start];
  int s = start;
  int e = end - 1;
  // Slots s and e are free and suspect is the term in hand. Each pass settles it at one end and
  // picks up the neighbour, until one free slot is left for the pivot. The last suspect picked up
  // is a stale copy from that slot and is never used.
  while (s != e) {
    // Terms equal to the pivot go to the upper part, filled from the back, which is what reverses
    // and shifts ties.
    if (cmpproc(suspect.what, mid.what) != kFirstGoesFirst) {
      terms[e] = suspect;
      suspect = terms[--e];
    } else {
      terms[s] = suspect;
      suspect = terms[++s];
    }
  }
  terms[s] = mid;
  oTakeABreath();
  // The pivot at s is in its final place and belongs to neither half, so each call gets a shorter
  // range.
  referenceSort(tl, start, s, cmpproc);
  referenceSort(tl, s + 1, end, cmpproc);
}

// Terms drawn from a palette: repeated trees, trees of equal rank that
// differ ((x) and |x|, √a against b), powers, products and names of
// several classes.
class TermSorts : public TermLists {
 protected:
  void SetUp() override {
    TermLists::SetUp();
    TermList* read = NewTermList(Tree("(+ x y (^ x 2) (^ y 3) (* x y) (* (^ x 2) y) (% x) (; sin x) i)"), '+', '-', '*');
    for (int k = 0; k < read->nTerms; ++k) palette.push_back(read->terms[k].what);
    // Only the list is freed here; the palette now owns the trees and TearDown disposes of them.
    DisposeTermList(read);
    for (const char* raw : {"a", "b", "(( a)", "(| a)", "(% a)", "(^ a 2)", "(_ a 1)", "(* 2.5 a)", "(* 2.5 (( a))", "?"})
      palette.push_back(Tree(raw));
  }
  void TearDown() override {
    for (Obj** t : palette) DispObj(t);
    TermLists::TearDown();
  }

  // n terms of the first `kinds` palette entries, picked by a fixed
  // generator; each term's rat is its place in the list, so that the order
  // shows which term went where.
  TermList* generated(int n, int kinds, uint32_t seed) const {
    // kinds may not exceed the palette's 19 entries, since it alone bounds the index.
    TermList* tl = EmptyTermList(n, '+');
    for (int k = 0; k < n; ++k) {
      // The unsigned product wraps, so a seed gives the same terms everywhere. The pick uses the
      // upper bits because the low bits of such a generator repeat after a short cycle.
      seed = seed * 1103515245u + 12345u;
      // Each term gets its own copy of the tree, as the list is later disposed of together with
      // its terms.
      AppTermRaw(tl, k + 1, 1, DupObj(palette[(seed >> 16) % kinds]));
    }
    return tl;
  }

  static std::vector<int32_t> places(TermList* tl) {
    std::vector<int32_t> order;
    for (int k = 0; k < tl->nTerms; ++k) order.push_back(tl->terms[k].rat.num);
    return order;
  }

  std::vector<Obj**> palette;
};

int countedComparisons = 0;
int countedAddOrder(Obj** a, uint8_t ca, Obj** b, uint8_t cb) {
  ++countedComparisons;
  return AddOrderOfClasses(a, ca, b, cb);
}

TEST_F(TermSorts, GiveTheOrderOfTheReferenceQuicksortTiesIncluded) {
  const struct {
    int n, kinds;
    uint32_t seed;
  } cases[] = {{2, 2, 1},    {3, 3, 2},    {7, 19, 3},   {31, 19, 4},  {32, 19, 5},  {40, 2, 6},
               {100, 1, 7},  {100, 3, 8},  {300, 19, 9}, {500, 6, 10}, {1000, 19, 11}, {777, 14, 12},
               {64, 14, 13}, {200, 4, 14}};
  const struct {
    int (*reference)(Obj**, Obj**);
    TermOrderProc sorted;
    const char* name;
  } orders[] = {{AddOrder, AddOrderOfClasses, "AddOrder"}, {MultOrder, MultOrderOfClasses, "MultOrder"}};
  for (const auto& order : orders)
    for (const auto& c : cases) {
      // The same seed gives two identical lists, so any difference in places comes from the
      // sorting alone.
      TermList* expected = generated(c.n, c.kinds, c.seed);
      TermList* sorted = generated(c.n, c.kinds, c.seed);
      referenceSort(expected, 0, c.n, order.reference);
      TermSort(sorted, 0, c.n, order.sorted);
      EXPECT_EQ(places(sorted), places(expected)) << order.name << ", " << c.n << " terms of " << c.kinds << " kinds";
      DisposeTermListAndTerms(expected);
      DisposeTermListAndTerms(sorted);
    }
}

TEST_F(TermSorts, CompareAboutNLogNTimesWhateverTheNumberOfEqualTerms) {
  const struct {
    int n, kinds;
  } cases[] = {{4000, 1}, {4000, 2}, {4000, 3}, {4000, 19}, {1000, 19}};
  for (const auto& c : cases) {
    TermList* tl = generated(c.n, c.kinds, 99);
    countedComparisons = 0;
    TermSort(tl, 0, c.n, countedAddOrder);
    // For 4000 terms the limit is about 47,900 comparisons. With all terms equal, the reference
    // sort would put every term on one side of the pivot and need about n²/2, or 8 million.
    EXPECT_LE(countedComparisons, c.n * std::log2(c.n)) << c.n << " terms of " << c.kinds << " kinds";
    DisposeTermListAndTerms(tl);
  }
}
}  // namespace
