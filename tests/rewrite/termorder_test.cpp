/*
 * Checks the functions that rank operands, by giving each of them pairs of small trees written as
 * text and comparing the returned rank with a table. The fixture declares the variables and
 * predefined names first, so that the names in a parsed tree can be bound before they are ranked.
 * Trees are built for one comparison and disposed of right after it, so the rows do not depend on
 * each other.
 */
#include <gtest/gtest.h>

#include <string>

#include "expr/obj.h"
#include "expr/predef.h"
#include "expr/variables.h"
#include "rewrite/termorder.h"
#include "support/document_fixture.h"
#include "support/trees.h"

namespace {
constexpr int32_t kPredefSin = 256;

// x, y and a name beginning with the byte 0x80 are scalar variables; pi,
// i, d and sin the predefined names.
class TermOrder : public DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    declare("x", 2);
    declare("y", 2);
    // The escape ends after 80 because z is no hex digit, so the name has two bytes. Read as a
    // signed char the first is negative, which ranks this name before x.
    declare("\x80z", 2);
    DeclarePredef("pi", kPredefPi, MainTheory);
    DeclarePredef("i", kPredefI, MainTheory);
    DeclarePredef("d", kPredefD, MainTheory);
    DeclarePredef("sin", kPredefSin, MainTheory);
  }

  // The tree with its names bound to their variables.
  static Obj** bound(const std::string& text) {
    Obj** tree = Tree(text);
    // The callback gets the slot that holds the node, so EncodeVar can work on the tree in place;
    // other node types are passed over.
    TravObj(
        tree, [](Obj** o) { if ((*o)->type == '\'') EncodeVar(o); }, [](Obj**) {});
    return tree;
  }

  // Two trees are built even for equal texts, so kSameRank comes from their contents and not from
  // a shared address.
  static int compare(int (*order)(Obj**, Obj**), const char* a, const char* b) {
    Obj** ta = bound(a);
    Obj** tb = bound(b);
    const int r = order(ta, tb);
    DispObj(ta);
    DispObj(tb);
    return r;
  }
};

struct Case {
  const char* a;
  const char* b;
  int expected;
};

// In a sum the higher power leads, so x^2 stands before x, and x before 3. With equal powers the
// coefficient decides: 5x^2 goes before 3x^2.
TEST_F(TermOrder, TermsOfASum) {
  const Case cases[] = {
      {"(^ x 3)", "(^ x 2)", kFirstGoesFirst},
      {"(^ x 2)", "x", kFirstGoesFirst},
      {"x", "(^ x 2)", kSecondGoesFirst},
      {"x", "3", kFirstGoesFirst},
      {"(; sin x)", "y", kFirstGoesFirst},
      {"(* 3 (^ x 2))", "(* 5 (^ x 2))", kSecondGoesFirst},
      {"(* 3 (^ x 2))", "x", kFirstGoesFirst},
      {"3", "2", kFirstGoesFirst},
      {"2.5", "3.5", kFirstGoesFirst},
  };
  for (const Case& c : cases) EXPECT_EQ(compare(AddOrder, c.a, c.b), c.expected) << c.a << " against " << c.b;
}

// Numbers of different kinds rank by value, the larger first.
TEST_F(TermOrder, NumbersOfDifferentKindsByValue) {
  const Case cases[] = {
      {"2", "2.5", kSecondGoesFirst},
      {"3", "2.5", kFirstGoesFirst},
      {"2.5", "3", kSecondGoesFirst},
      {"#1.5", "2", kSecondGoesFirst},
      {"2", "#1.5", kFirstGoesFirst},
      {"2", "2.0", kSameRank},
  };
  for (const Case& c : cases) EXPECT_EQ(compare(aaorder, c.a, c.b), c.expected) << c.a << " against " << c.b;
}

// A product puts x before x^2, the reverse of a sum, but x^2 before y, because the bases decide
// before the exponents.
TEST_F(TermOrder, FactorsOfAProduct) {
  const Case cases[] = {
      {"pi", "x", kFirstGoesFirst},
      {"x", "(; sin x)", kFirstGoesFirst},
      {"pi", "i", kFirstGoesFirst},
      {"i", "(% 2)", kSecondGoesFirst},
      {"(% 2)", "i", kFirstGoesFirst},
      {"x", "x", kSameRank},
      {"x", "y", kFirstGoesFirst},
      {"\x80z", "x", kFirstGoesFirst},
      {"x", "(+ x y)", kFirstGoesFirst},
      {"(^ x 2)", "y", kFirstGoesFirst},
      {"y", "(^ x 2)", kSecondGoesFirst},
      {"(^ x 2)", "x", kSecondGoesFirst},
      {"x", "(^ x 2)", kFirstGoesFirst},
  };
  for (const Case& c : cases) EXPECT_EQ(compare(MultOrder, c.a, c.b), c.expected) << c.a << " against " << c.b;
}

// Roots against powers, roots and variables order by their bases, so that
// the order does not depend on which comes first.
TEST_F(TermOrder, RootsOrderByTheirBases) {
  // With equal bases the kind decides: x, then (% x), then ($ x 3).
  const Case cases[] = {
      {"(% x)", "(^ y 2)", kFirstGoesFirst},
      {"(^ y 2)", "(% x)", kSecondGoesFirst},
      {"(% y)", "(^ x 2)", kSecondGoesFirst},
      {"(^ x 2)", "(% y)", kFirstGoesFirst},
      {"(% x)", "y", kFirstGoesFirst},
      {"(% y)", "x", kSecondGoesFirst},
      {"(% x)", "x", kSecondGoesFirst},
      {"(% x)", "($ x 3)", kFirstGoesFirst},
      {"(% x)", "(% x)", kSameRank},
  };
  for (const Case& c : cases) EXPECT_EQ(compare(MultOrder, c.a, c.b), c.expected) << c.a << " against " << c.b;
}

TEST_F(TermOrder, TheDifferentialGoesAfterOtherProducts) {
  EXPECT_EQ(compare(morder, "(* d x)", "(* pi y)"), kSecondGoesFirst);
  EXPECT_EQ(compare(morder, "(* pi y)", "(* d x)"), kFirstGoesFirst);
}

// The byte B9 is 185 unsigned but -71 as a signed char, so it ranks before a, which is 97.
TEST(NameOrder, SignedBytesThenLength) {
  const struct {
    const char* a;
    const char* b;
    int expected;
  } cases[] = {
      {"a", "b", kFirstGoesFirst}, {"b", "a", kSecondGoesFirst}, {"ab", "a", kSecondGoesFirst},
      {"a", "ab", kFirstGoesFirst}, {"ab", "ab", kSameRank},     {"\xB9", "a", kFirstGoesFirst},
  };
  for (const auto& c : cases) EXPECT_EQ(CmpStr(c.a, c.b), c.expected) << c.a << " against " << c.b;
}
}  // namespace
