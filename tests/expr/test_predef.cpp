/*
 * Checks the predefined functions and constants, first as names and then as mathematics. The name
 * tests go between ids, table rows, short and long names and the typed form with apostrophes. The
 * variable tests declare names with a predefined behaviour and look them up again through
 * references and nested theories. The calculus tests build calls with bound(), pass them to the
 * derivative, antiderivative, inverse and expansion routines and compare the printed trees, which
 * are largely left unsimplified.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "base/error.h"
#include "expr/numbers.h"
#include "expr/popup.h"
#include "expr/theory.h"
#include "expr/vardef.h"
#include "platform/dialoghost.h"
#include "support/document_fixture.h"
#include "support/predef_fixture.h"

namespace {
using PredefNames = DocumentTest;

std::string shortName(int32_t id) {
  char buf[kShortNameSize];
  IDToShortName(id, buf);
  return buf;
}

std::string longName(int32_t id) {
  char buf[kMenuTitleSize];
  IDToLongName(id, buf);
  return buf;
}

TEST_F(PredefNames, NameToID) {
  // A leading digit makes the name a number: reading stops at a character that is no digit (7x
  // gives 7) or after four digits (12345 gives 1234). Other names must match exactly, case
  // included, or the answer is -1.
  const struct {
    const char* name;
    int32_t id;
  } cases[] = {
      {"256", 256}, {"0256", 256},   {"12345", 1234}, {"7x", 7},  {"normal", 0}, {"e", 2},  {"\xB9", 1},
      {"sin", 256}, {"ln", 307},     {"exp", 291},    {"log", 32}, {"J", 48},     {"d", 16}, {"xmin", 64},
      {"Sin", -1},  {"nothing", -1}, {"", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(NameToID(c.name), c.id) << c.name;
}

TEST_F(PredefNames, ShortAndLongNames) {
  const struct {
    int32_t id;
    const char* shortName;
    const char* longName;
  } cases[] = {
      {1, "\xB9", "Pi"},        {3, "\xB0", "Infinity"},   {16, "d", "Differential d"},
      {256, "sin", "Sine"},     {307, "ln", "Natural Logarithm"}, {162, "max", "Maximum"},
      {145, "size", "Number of Elements"}, {69, "umin", "Start of the First Range (3D Graph)"},
      {53, "Bi", "Airy Function Bi"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(shortName(c.id), c.shortName) << c.id;
    EXPECT_EQ(longName(c.id), c.longName) << c.id;
  }
}

TEST_F(PredefNames, EveryRowHasItsOwnTypableShortNameAndALongName) {
  std::set<std::string> seen;
  for (int32_t row = 0; row < kIntrinRows; ++row) {
    const int32_t id = RowToID(row);
    // Row and id must map back to each other, or a lookup by id would land on another function's
    // row.
    EXPECT_EQ(IDToRow(id), row);
    const std::string name = shortName(id);
    EXPECT_TRUE(seen.insert(name).second) << "two rows are named " << name;
    // Typing can put an apostrophe before each character, hence twice the size of a stored name.
    char typed[2 * kShortNameSize];
    // The conversion refuses an empty name, which is how a row without a short name shows up here.
    ASSERT_TRUE(VoskToInputString(name.c_str(), typed)) << "row " << row << " has no short name";
    EXPECT_TRUE(InputStringToVosk(typed)) << name << " cannot be typed";
    EXPECT_EQ(typed, name);
    EXPECT_NE(longName(id), "") << name;
  }
  // The table has one more row after the counted ones, with id 0 as its end mark.
  EXPECT_EQ(IntrinTable[kIntrinRows].itemid, 0);
  EXPECT_EQ(IDToRow(7), -1);
}

TEST_F(PredefNames, LookupShortnameFillsTheIdsOfTheRowsOfThatName) {
  // The ids start at 0 so that the -1 expected in the unused ones proves that the call wrote them.
  int32_t first = 0, second = 0, third = 0;
  LookupShortname("sin", &first, &second, &third);
  EXPECT_EQ(first, 256);
  EXPECT_EQ(second, -1);
  EXPECT_EQ(third, -1);
  LookupShortname("nothing", &first, &second, &third);
  EXPECT_EQ(first, -1);
}

TEST_F(PredefNames, TypedNamesBecomeStoredNames) {
  // An apostrophe turns the next character into a symbol, and a pair stands for one apostrophe. A
  // last one without a partner stands for itself, so three typed ones are stored as two: the pair
  // gives one, the leftover another. Digits, blanks, operators and apostrophes before a character
  // without a symbol are refused.
  const struct {
    const char* typed;
    const char* stored;  // null: refused
  } cases[] = {
      {"x", "x"},      {"'p", "\xB9"},  {"'pi", "\xB9i"}, {"x'", "x'"}, {"''", "'"},  {"'''", "''"},
      {"'a'b", "\x8C\xBA"}, {"\xB9", "\xB9"}, {"", nullptr}, {"a b", nullptr}, {"x1", nullptr},
      {"'1", nullptr}, {"'$", nullptr},  {"'T", nullptr}, {"x+", nullptr},
  };
  for (const auto& c : cases) {
    // A writable copy, because the name is converted in place.
    char text[16];
    std::strcpy(text, c.typed);
    EXPECT_EQ(InputStringToVosk(text), c.stored != nullptr) << c.typed;
    EXPECT_STREQ(text, c.stored ? c.stored : c.typed) << "refused names stay as they were";
  }
}

TEST_F(PredefNames, StoredNamesAreTypedWithApostrophes) {
  const struct {
    const char* stored;
    const char* typed;
  } cases[] = {{"x", "x"}, {"\xB9", "'p"}, {"x'", "x''"}, {"\xB0\xED", "'N'G"}};
  // The text can grow to double length: the two stored characters of the last case become four
  // typed ones.
  for (const auto& c : cases) {
    char text[16] = "untouched";
    EXPECT_TRUE(VoskToInputString(c.stored, text));
    EXPECT_STREQ(text, c.typed);
  }
  char text[16] = "untouched";
  EXPECT_FALSE(VoskToInputString("", text));
  EXPECT_STREQ(text, "untouched");
}

TEST_F(PredefNames, TheLongNameFillsTheItemsFormat) {
  oDialogItems items;
  // Only %s is replaced; the later percent sign before the parenthesis must come through
  // unchanged, so the text cannot be handled as a general format.
  items.text[4] = "A name for %s, please (100%):";
  oDialogItems* outer = oSetRunningDialogItems(&items);
  InitItemToLongName(258, 4);
  // Puts the former items back before the local ones go out of scope, so that no pointer to them
  // stays behind.
  oSetRunningDialogItems(outer);
  EXPECT_EQ(items.text[4], "A name for Tangent, please (100%):");
}

using PredefVariables = DocumentTest;

TEST_F(PredefVariables, BehaviourAndClassOfADeclaration) {
  Obj** d = DeclarePredef("d", kPredefD, MainTheory);
  EXPECT_EQ(VarDefOf(d)->behaviorpop.value, kPredefD);
  EXPECT_EQ(VarDefOf(d)->behaviorpop.item, MenuItemCode(216, 5));
  // The class follows from the behaviour: declaring d as predefined sets 4, whereas x below has no
  // behaviour and keeps its declared 3.
  EXPECT_EQ(VarDefOf(d)->classpop.value, 4);
  SetBehavior(d, -1);
  EXPECT_EQ(VarDefOf(d)->behaviorpop.value, kPredefD) << "a negative id changes nothing";
  Obj** x = declare("x", 3);
  EXPECT_EQ(VarDefOf(x)->behaviorpop.value, kPredefNone);
  SetVarDefClass(x);
  EXPECT_EQ(VarDefOf(x)->classpop.value, 3) << "a normal variable keeps its class";
}

TEST_F(PredefVariables, PredefIDOfReferencesAndOtherNodes) {
  Obj** pi = MakeVarRef(DeclarePredef("\xB9", kPredefPi, MainTheory));
  Obj** logBase = Tree("(_ log 2)");
  // Declares log before EncodeVar runs, so that the name in slot 0 has a declaration to resolve
  // to. PredefSubID then looks through the subscript to that name, while PredefID sees only the
  // subscript node and answers none.
  GeneratePreDef(MainTheory, kPredefLog10);
  EncodeVar(Slot(logBase, 0));
  EXPECT_EQ(PredefID(pi), kPredefPi);
  EXPECT_EQ(PredefID(logBase), kPredefNone);
  EXPECT_EQ(PredefSubID(logBase), kPredefLog10);
  EXPECT_EQ(PredefSubID(pi), kPredefPi);
  Obj** x = Tree("x");
  EXPECT_EQ(PredefID(x), kPredefNone);
  EXPECT_FALSE(IsI(pi) || IsD(pi) || IsInf(pi));
  DispObj(pi);
  DispObj(logBase);
  DispObj(x);
}

TEST_F(PredefVariables, NewPredefFindsTheVariableFromTheCurrentTheoryOutward) {
  Obj** outer = DeclarePredef("pie", kPredefPi, MainTheory);
  Obj** inner = NewTheory();
  InsertObj(MainTheory, (*MainTheory)->count, inner);
  // NewPredef starts its search at this global, so it must name the inner theory before the call.
  // It is cleared at the end because it outlives the test.
  TheTheory = inner;
  Obj** ref = NewPredef(kPredefPi);
  EXPECT_EQ(GetVarDef(ref), outer);
  Obj** own = DeclarePredef("pi", kPredefPi, inner);
  Obj** ref2 = NewPredef(kPredefPi);
  EXPECT_EQ(GetVarDef(ref2), own) << "the case's own declaration comes first";
  TheTheory = nullptr;
  // Both variables were found, so the user was not asked about anything.
  EXPECT_TRUE(dialogs.shown.empty());
  DispObj(ref);
  DispObj(ref2);
}

using PredefCalculus = PredefCalculusOn<DocumentTest>;

TEST_F(PredefCalculus, DerivativeOfACall) {
  // Forces the compile step, which has to succeed before the theory is set for the derivatives.
  ReCompile = 1;
  ASSERT_EQ(oPROTECT(CheckReCompile()), 0);
  SetTheory(MainTheory);
  // The product rule on 2u leaves 0 * u + 2 * du, and the zero term stays because nothing
  // simplifies the result here.
  EXPECT_EQ(printed(DerivIntFunction(bound("d"), bound("(; sin (* 2 u))"), 256)),
            "(* (; $cos (* 2 $u)) (+ (* 0 $u) (* 2 (* $d $u))))")
      << "the chain rule carries the derivative into the argument";
  EXPECT_EQ(printed(DerivIntFunction(bound("d"), bound("(; floor u)"), 36)), "(* $d (; $floor $u))")
      << "left unevaluated";
  ResetTheory();
}

TEST_F(PredefCalculus, Antiderivatives) {
  // No constant of integration is added. For id 32, x log(x/e) is the compact form of x log x - x
  // log e. Id 33 has no antiderivative here and yields a null tree.
  const struct {
    int32_t id;
    const char* antiderivative;
  } cases[] = {
      {258, "(- (; $ln (| (; $cos $x))))"},
      {256, "(- (; $cos $x))"},
      {261, "(; $ln (+ (; $sec $x) (; $tan $x)))"},
      {274, "(+ (* $x (; $arctan $x)) (- (* (/ 1 2) (; $ln (+ 1 (^ $x 2))))))"},
      {290, "(; $ln (; $cosh $x))"},
      {307, "(+ (* $x (; $ln $x)) (- $x))"},
      {304, "(+ (* $x (; $arsinh $x)) (- (% (+ 1 (^ $x 2)))))"},
      {32, "(* $x (; $log (/ $x $e)))"},
      {33, "<null>"},
  };
  for (const auto& c : cases) EXPECT_EQ(printed(PredInteg(c.id, bound("x"))), c.antiderivative) << c.id;
}

TEST_F(PredefCalculus, LogarithmWithABase) {
  EXPECT_EQ(oPROTECT(inLog(nullptr, bound("(; (_ log 2) x)"))), kErrNoIntegrationVar);
  Obj** x = bound("x");
  // The base 2 carries over into the result, as the integral of log2 x is x log2 x - x log2 e = x
  // log2(x/e). That needs a constant base, so the case below, with x in the base, gives null.
  EXPECT_EQ(printed(inLog(x, bound("(; (_ log 2) x)"))), "(* $x (; (_ $log 2) (/ $x $e)))");
  EXPECT_EQ(printed(inLog(x, bound("(; (_ log x) x)"))), "<null>") << "a base that varies with x";
  DispObj(x);
}

TEST_F(PredefCalculus, InverseFunctions) {
  const struct {
    int32_t id, inverse, flags;
  } cases[] = {
      {256, 272, 25}, {272, 256, 0}, {261, 277, 9}, {262, 278, 5}, {291, 307, 3}, {307, 291, 0}, {289, 305, 8},
      {128, 129, 37}, {129, 128, 0}, {130, 131, 69}, {132, 133, 129}, {133, 132, 0}, {32, -1, 0}, {36, -1, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ArcID(c.id), c.inverse) << c.id;
    // Both start at values that no case expects, so a result left unwritten would show.
    int32_t inverse = 0, flags = -1;
    ArcInfo(c.id, &inverse, &flags);
    EXPECT_EQ(inverse, c.inverse) << c.id;
    EXPECT_EQ(flags, c.flags) << c.id;
  }
}

TEST_F(PredefCalculus, ACallOfTheInverseUndoesTheFunction) {
  const struct {
    const char* call;
    int32_t id;
    const char* result;
  } cases[] = {
      {"(; exp (; ln u))", 291, "$u"},
      {"(; ln (; exp u))", 307, "$u"},
      {"(; sin (; arcsin u))", 256, "$u"},
      // The inverse after the function gives u back only for some u.
      {"(; arcsin (; sin u))", 272, "(; $arcsin (; $sin $u))"},
      {"(; ln (; exp (% u)))", 307, "(; $ln (; $exp (% $u)))"},
      {"(; sin (; cos u))", 256, "(; $sin (; $cos $u))"},
      {"(; floor (; floor u))", 36, "(; $floor (; $floor $u))"},
  };
  GeneratePreDef(MainTheory, 272);
  for (const auto& c : cases) EXPECT_EQ(printed(SimpFcall(bound(c.call), c.id)), c.result) << c.call;
}

TEST_F(PredefCalculus, LogarithmsOfProductsExpand) {
  // A product splits while at most one factor has an unknown sign, as in 2 * x * 3. With two, both
  // could be negative: ln((-2)(-3)) is ln 6, but ln(-2) + ln(-3) has an extra 2 pi i. Calls of
  // other functions come back unexpanded.
  const struct {
    const char* call;
    const char* result;
  } cases[] = {
      {"(; ln (* 2 x))", "(+ (; $ln 2) (; $ln $x))"},
      {"(; ln (* 2 A))", "(+ (; $ln 2) (; $ln $A))"},
      {"(; ln (* A x))", "(; $ln (* $A $x))"},
      {"(; (_ log 2) (* e u))", "(+ (; (_ $log 2) $e) (; (_ $log 2) $u))"},
      // Factors of unknown sign: ln(x·u) is not ln x + ln u for x, u < 0.
      {"(; ln (* x u))", "(; $ln (* $x $u))"},
      {"(; log (* 2 x 3))", "(+ (; $log 2) (; $log $x) (; $log 3))"},
      {"(; ln x)", "(; $ln $x)"},
      {"(; sin (* 2 x))", "(; $sin (* 2 $x))"},
      {"(; f (* 2 x))", "(; f (* 2 $x))"},
  };
  for (const auto& c : cases) {
    Obj** expanded = ExpandPredef(bound(c.call));
    // Checked apart from the text, since a tree can print as expected and still be badly linked.
    EXPECT_TRUE(TreeIsSound(expanded)) << c.call;
    EXPECT_EQ(printed(expanded), c.result) << c.call;
  }
}
}  // namespace
