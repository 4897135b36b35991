#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/memory.h"
#include "base/ostream.h"
#include "documentsupport/notebook_fixture.h"
#include "documentsupport/written.h"
#include "expr/construct.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "notebook/textwriter.h"
#include "notebook/textwriter.h"
#include "support/trees.h"

namespace {
class TextWriter : public PrefsTest {
 protected:
  // The text of a tree as a document holds it (memory streams end lines in
  // CR, shown here as LF).
  std::string textOf(Obj** tree) {
    const std::string text = WrittenText([&] { PutObj(tree, false); });
    DispObj(tree);
    return text;
  }

  Obj** typedNumber(const char* text) {
    Obj** number = NewObj('n', kStrvalSize);
    std::strcpy((*number)->data.strval, text);
    return number;
  }

  Obj** symbol(const char* name) {
    Obj** sym = NewObj('\'', kStrvalSize);
    std::strcpy((*sym)->data.strval, name);
    return sym;
  }

  // A node of a kind with a word after its operand slots.
  Obj** withWord(uint8_t type, int32_t slots, int32_t count, int32_t wordSlot, int32_t word,
                 const char* children) {
    Obj** node = NewNary(type, slots);
    Obj** kids = Tree(children);
    for (int32_t i = 0; i < count; ++i) SetObj(node, i, TakeObj(kids, i));
    DispObj(kids);
    (*node)->count = count;
    ObjWord(node, wordSlot) = reinterpret_cast<void*>(static_cast<uintptr_t>(word));
    return node;
  }
};

TEST_F(TextWriter, OperatorsAreWrittenInfixWithTheBracketsTheirPrecedenceNeeds) {
  const struct {
    const char* tree;
    const char* text;
  } cases[] = {
      {"(+ x (* y z))", "x+y*z"},
      {"(* (+ x y) z)", "(x+y)*z"},
      {"(+ a (- b))", "a-b"},
      {"(^ x (^ y z))", "x^(y^z)"},
      {"(^ (^ x y) z)", "(x^y)^z"},
      {"(/ (; f x) 2)", "(f(x))/2"},
      {"(+ ? 1)", "?+1"},
      {"(- (+ a b))", "-(a+b)"},
      {"(= (+ a b) c)", "a+b=c"},
      {"(! n)", "n!"},
      {"(_ x 1)", "x_1"},
      {"(d a b)", "a*@b"},
      {"(c a b)", "a*#b"},
      {"(a x)", "x^*"},
      {"([ a b)", "a<=b"},
      {"(\\ a b)", "a<>b"},
      {"(] a b)", "a>=b"},
      {"(: 1 10)", "1...10"},
      {"(< a b)", "a<b"},
      {"(% (+ x 1))", "sqrt(x+1)"},
      {"(| x)", "abs(x)"},
      {"(; f (+ x 1))", "f(x+1)"},
      {"`a", "?a"},
      {"42", "42"},
      {"(- 42)", "-42"},
  };
  for (const auto& c : cases) EXPECT_EQ(textOf(Tree(c.tree)), c.text) << c.tree;
}

TEST_F(TextWriter, AMatrixIsBracketedOnlyOnItsOwn) {
  EXPECT_EQ(textOf(Tree("(m 2 2 1 2 3 4)")), "(1,2;3,4)");
  // Inside an expression the bracket test decides: a matrix in a relation
  // is bracketed, one in a function's argument is not.
  EXPECT_EQ(textOf(Tree("(= A (m 2 2 1 2 3 4))")), "A=(1,2;3,4)");
  EXPECT_EQ(textOf(Tree("(; f (m 1 2 1 2))")), "f(1,2)");
}

TEST_F(TextWriter, NumbersAsTypedGetALeadingZeroAndAnExponentLetter) {
  EXPECT_EQ(textOf(typedNumber(".5")), "0.5");
  EXPECT_EQ(textOf(typedNumber("2.5")), "2.5");
  const char thousand[] = {'1', static_cast<char>(kExponentMarker), '3', 0};
  EXPECT_EQ(textOf(typedNumber(thousand)), "1E3");
}

TEST_F(TextWriter, RealsKeepSeventeenDigits) {
  EXPECT_EQ(textOf(Tree("0.1")), "0.10000000000000001");
  EXPECT_EQ(textOf(Tree("1e300")), "1.0000000000000001e300");
  EXPECT_EQ(textOf(Tree("2.5")), "2.5");
}

TEST_F(TextWriter, NamedFormsWriteTheirOperandsInBracketsJoinedByColons) {
  EXPECT_EQ(textOf(withWord('l', 4, 3, 3, '+', "(+ x 0 (/ 1 x))")), "LimitP(x):(0):(1/x)");
  EXPECT_EQ(textOf(withWord('l', 4, 3, 3, '-', "(+ x 0 y)")), "LimitN(x):(0):(y)");
  EXPECT_EQ(textOf(withWord('l', 4, 3, 3, ' ', "(+ x 0 y)")), "Limit(x):(0):(y)");
  EXPECT_EQ(textOf(withWord('p', 3, 1, 1, 'd', "(+ x)")), "Derivative(x)");
  EXPECT_EQ(textOf(withWord('p', 3, 2, 2, 'u', "(+ x y)")), "DOverDx(x):(y)");
  EXPECT_EQ(textOf(withWord('p', 3, 2, 2, 'v', "(+ x y)")), "POverPx(x):(y)");
  EXPECT_EQ(textOf(withWord('p', 3, 1, 1, 'p', "(+ x)")), "Diff(x)");
}

TEST_F(TextWriter, SpecialCharactersOfNamesAreEscapedOnlyWhenTheEscapeTypesThemBack) {
  EXPECT_EQ(textOf(symbol("abc")), "abc");
  // alpha: apostrophe a.
  EXPECT_EQ(textOf(symbol("\x8C")), "'a");
  // 0x85 is typed by both apostrophe C and apostrophe cent; C comes first.
  EXPECT_EQ(textOf(symbol("x\x85")), "x'C");
  // 0xFD has an escape (apostrophe cent) that types 0x85 instead: raw.
  EXPECT_EQ(textOf(symbol("f\xFD")), "f\xFD");
}

TEST_F(TextWriter, ALongExpressionContinuesOnANewLineBetweenObjects) {
  std::string sum = "(+";
  for (int i = 0; i < 30; ++i) sum += " abc";
  const std::string text = textOf(Tree(sum + ")"));
  const size_t mark = text.find("~\n ");
  ASSERT_NE(mark, std::string::npos);
  EXPECT_GT(mark, 45u);
  EXPECT_EQ(text.substr(mark - 4, 8), "abc+~\n a") << text;
}
}  // namespace

namespace {
// A chain of 20 products whose second factor is a negation, name *
// -(? * -(...)), with or without a bracket node around each negation.
std::string negationChain(const std::string& name, bool bracketNodes) {
  std::string tree = "?";
  for (int i = 0; i < 20; ++i) {
    const std::string negation = "(- (* ? " + tree + "))";
    tree = bracketNodes ? "(( " + negation + ")" : negation;
  }
  return "(* " + name + " " + tree + ")";
}

TEST_F(TextWriter, ABracketNodeBreaksTheLineWhereTheBracketsItStandsForWould) {
  // Each link writes four bytes: one of four name lengths puts a bracket
  // just where the line is due to break.
  for (const char* name : {"a", "ab", "abc", "abcd"}) {
    const std::string plain = textOf(Tree(negationChain(name, false)));
    ASSERT_NE(plain.find("~\n "), std::string::npos);
    EXPECT_EQ(textOf(Tree(negationChain(name, true))), plain) << name;
  }
}
}  // namespace

namespace {
TEST_F(TextWriter, AnOperandEndingInAnEmptySlotIsKeptFromTheDotsOrMinusAfterIt) {
  const struct {
    const char* tree;
    const char* text;
  } cases[] = {
      {"(: 1 10)", "1...10"},
      {"(: ? 6)", "(?)...6"},
      {"(: (* x ?) 6)", "(x*?)...6"},
      {"(: (! ?) 6)", "?!...6"},
      {"(: 1 ?)", "1...?"},
      {"(+ (* x ?) (- y))", "x*?+-y"},
      {"(+ x (- y))", "x-y"},
  };
  for (const auto& c : cases) EXPECT_EQ(textOf(Tree(c.tree)), c.text) << c.tree;
}
}  // namespace
