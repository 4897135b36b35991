// Box equality and the search for a pattern row.
#include <gtest/gtest.h>

#include "boxes/char.h"
#include "boxes/dxstring.h"
#include "boxes/matrix.h"
#include "boxes/templates.h"
#include "kinds_fixture.h"
#include "layout/typestyles.h"

namespace {
using Equality = KindTest;

// A box that counts the comparisons made with it.
class Counted : public eExpr {
 public:
  // The counter is shared by all instances, so a test must reset it before the search it wants to
  // measure. Since equal answers true for any partner, a search over these boxes can fail only for
  // reasons of length.
  static inline int comparisons = 0;
  bool equal(eExpr*, int) override {
    ++comparisons;
    return true;
  }
};

Counted* counted() {
  auto* c = new Counted;
  InitExpr(c);
  c->init(0);
  return c;
}

// Every cell gets a row of its own holding the same letter, so two matrices made here can differ
// only in their shape.
eMatrix* filled(int nrows, int ncols) {
  eMatrix* m = eNewMatrix(nrows, ncols);
  for (int i = 0; i < m->count; ++i) m->set(i, eNewStr1(eNewWord("a", 0, &TheZeroTypeStyle, 0)));
  return m;
}

TEST_F(Equality, BoxesCompareByStructureAndText) {
  struct Case {
    const char* what;
    eExpr* a;
    eExpr* b;
    bool equal;
  };
  const tsts symbol = TheTypeStyles[1];
  // Each case builds its own pair of boxes, because the loop deletes both after comparing them.
  // Several unequal pairs hold the same content and differ only in kind or shape: the 2 x 2 and 4
  // x 1 matrices both have four equal cells, and the paragraph holds the same word as the row
  // beside it.
  const Case cases[] = {
      {"words in different fonts and colours", word("max"), eNewWord("max", 0, &symbol, 0xE0), true},
      {"words of other text", word("max"), word("may"), false},
      {"a word and a pseudo-character", word("s"), eNewPseudo('s', nullptr, 0), false},
      {"a pseudo-character and a word", eNewPseudo('s', nullptr, 0), word("s"), false},
      {"two spaces", eNewPseudo('s', nullptr, 0), eNewPseudo('s', nullptr, 0), true},
      {"a space and a tab", eNewPseudo('s', nullptr, 0), eNewPseudo('T', nullptr, 0), false},
      {"equal fractions", eNewFraction(rowOf({word("1")}), rowOf({word("x")})),
       eNewFraction(rowOf({word("1")}), rowOf({word("x")})), true},
      {"fractions of other denominators", eNewFraction(rowOf({word("1")}), rowOf({word("x")})),
       eNewFraction(rowOf({word("1")}), rowOf({word("y")})), false},
      {"a fraction and a long division",
       eNewFraction(rowOf({word("1")}), rowOf({word("x")})),
       eNewLongDivision(rowOf({word("1")}), rowOf({word("x")}), nullptr, nullptr), false},
      {"2 x 2 and 4 x 1 matrices", filled(2, 2), filled(4, 1), false},
      {"2 x 2 matrices", filled(2, 2), filled(2, 2), true},
      {"a matrix and a grid of the same cells", filled(1, 1), [] {
         eDxMatrix* g = eNewDxMatrix(1, 1, nullptr);
         g->set(0, eNewStr1(eNewWord("a", 0, &TheZeroTypeStyle, 0)));
         return static_cast<eExpr*>(g);
       }(), false},
      {"rows of the same words", rowOf({word("a"), word("+")}), rowOf({word("a"), word("+")}), true},
      {"a row of one word and the word", rowOf({word("a")}), word("a"), true},
      {"a row and a paragraph", rowOf({word("a")}), [] {
         eDxString* ds = eNewDxString(1, nullptr);
         ds->set(0, eNewWord("a", 0, &TheZeroTypeStyle, 0));
         return static_cast<eExpr*>(ds);
       }(), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.a->equal(c.b, 0), c.equal) << c.what;
    delete c.a;
    delete c.b;
  }
}

TEST_F(Equality, AOneWordPatternIsFoundInsideWordsAndCounted) {
  eString* pattern = rowOf({word("x")});
  eString* r = show({word("ab"), eNewPseudo('s', nullptr, 0), word("max")});
  esel match = {r, 0, 3, 0, 0};
  // The caller's match is both input and output: it goes in as the range to search and comes back
  // as the place found. Here it moves from the row into the word max, where the x is character 2
  // to 3. The counter may be null.
  ASSERT_TRUE(eFind(&match, pattern, 0, nullptr));
  EXPECT_EQ(match.expr, r->get(2));
  EXPECT_EQ(match.left, 2);
  EXPECT_EQ(match.right, 3);

  r = show({word("xax")});
  match = {r, 0, 1, 0, 0};
  // No count can be -1, so the value shows that the search wrote the number. In xax there are two
  // hits, and the match runs from the first x through the last, 0 to 3.
  int howmany = -1;
  ASSERT_TRUE(eFind(&match, pattern, 0, &howmany));
  EXPECT_EQ(match.left, 0);
  EXPECT_EQ(match.right, 3);
  EXPECT_EQ(howmany, 2);

  r = show({word("abc")});
  match = {r, 0, 1, 0, 0};
  EXPECT_FALSE(eFind(&match, pattern, 0, &howmany));
  // A failed search also writes the count, replacing the 2 left by the search before it.
  EXPECT_EQ(howmany, 0);
  delete pattern;
}

TEST_F(Equality, APatternOfBoxesIsFoundInTheRangeAndALongerOneFailsWithoutAComparison) {
  eString* pattern = rowOf({word("+"), word("b")});
  eString* r = show({word("a"), word("+"), word("b")});
  esel match = {r, 0, 3, 0, 0};
  int howmany = 0;
  ASSERT_TRUE(eFind(&match, pattern, 0, &howmany));
  EXPECT_EQ(match.left, 1);
  EXPECT_EQ(match.right, 3);
  EXPECT_EQ(howmany, 1);
  delete pattern;

  eString* three = rowOf({counted(), counted(), counted()});
  r = show({counted(), counted()});
  // Cleared after the rows are built, so that only comparisons made by the search count.
  Counted::comparisons = 0;
  match = {r, 0, 2, 0, 0};
  EXPECT_FALSE(eFind(&match, three, 0, nullptr));
  EXPECT_EQ(Counted::comparisons, 0);
  r = show({counted(), counted(), counted()});
  match = {r, 0, 3, 0, 0};
  EXPECT_TRUE(eFind(&match, three, 0, nullptr));
  // The counter still stood at 0 after the failed search, so 3 means that each box was compared
  // exactly once. Patterns are deleted by the test, unlike the rows handed to show.
  EXPECT_EQ(Counted::comparisons, 3);
  delete three;
}
}  // namespace
