#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "base/error.h"
#include "dialogs/predefname.h"
#include "expr/numbers.h"
#include "expr/theory.h"
#include "expr/vardef.h"
#include "layout/engine.h"
#include "layout/text.h"
#include "layout/updateprefs.h"
#include "platform/dialogwidget.h"
#include "platform/recordport.h"
#include "support/ink.h"
#include "support/notebook_fixture.h"
#include "platform/dialoghost.h"
#include "expr/popup.h"

namespace {
using PredefNames = NotebookTest;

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
    EXPECT_EQ(IDToRow(id), row);
    const std::string name = shortName(id);
    EXPECT_TRUE(seen.insert(name).second) << "two rows are named " << name;
    char typed[2 * kShortNameSize];
    ASSERT_TRUE(VoskToInputString(name.c_str(), typed)) << "row " << row << " has no short name";
    EXPECT_TRUE(InputStringToVosk(typed)) << name << " cannot be typed";
    EXPECT_EQ(typed, name);
    EXPECT_NE(longName(id), "") << name;
  }
  EXPECT_EQ(IntrinTable[kIntrinRows].itemid, 0);
  EXPECT_EQ(IDToRow(7), -1);
}

TEST_F(PredefNames, LookupShortnameFillsTheIdsOfTheRowsOfThatName) {
  int32_t first = 0, second = 0, third = 0;
  LookupShortname("sin", &first, &second, &third);
  EXPECT_EQ(first, 256);
  EXPECT_EQ(second, -1);
  EXPECT_EQ(third, -1);
  LookupShortname("nothing", &first, &second, &third);
  EXPECT_EQ(first, -1);
}

TEST_F(PredefNames, TypedNamesBecomeStoredNames) {
  const struct {
    const char* typed;
    const char* stored;  // null: refused
  } cases[] = {
      {"x", "x"},      {"'p", "\xB9"},  {"'pi", "\xB9i"}, {"x'", "x'"}, {"''", "'"},  {"'''", "''"},
      {"'a'b", "\x8C\xBA"}, {"\xB9", "\xB9"}, {"", nullptr}, {"a b", nullptr}, {"x1", nullptr},
      {"'1", nullptr}, {"'$", nullptr},  {"'T", nullptr}, {"x+", nullptr},
  };
  for (const auto& c : cases) {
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
  items.text[4] = "A name for %s, please (100%):";
  oDialogItems* outer = oSetRunningDialogItems(&items);
  InitItemToLongName(258, 4);
  oSetRunningDialogItems(outer);
  EXPECT_EQ(items.text[4], "A name for Tangent, please (100%):");
}

using PredefVariables = NotebookTest;

TEST_F(PredefVariables, BehaviourAndClassOfADeclaration) {
  Obj** d = DeclarePredef("d", kPredefD, MainTheory);
  EXPECT_EQ(VarDefOf(d)->behaviorpop.value, kPredefD);
  EXPECT_EQ(VarDefOf(d)->behaviorpop.item, MenuItemCode(216, 5));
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

TEST_F(PredefVariables, GeneratePreDefDeclaresTheShortNameAtTheTop) {
  declare("x", 2);
  GeneratePreDef(MainTheory, 256);
  Obj** sin = Slot(MainTheory, FirstProp(MainTheory));
  EXPECT_EQ(PrintTree(VarDefOf(sin)->name), "sin");
  EXPECT_EQ(VarDefOf(sin)->behaviorpop.value, 256);
  EXPECT_EQ(VarDefOf(sin)->classpop.value, 5);
  EXPECT_EQ(NameLookup(MainTheory, "sin"), sin);
  EXPECT_TRUE(notebook->changed);
}

TEST_F(PredefVariables, NewPredefFindsTheVariableFromTheCurrentTheoryOutward) {
  Obj** outer = DeclarePredef("pie", kPredefPi, MainTheory);
  Obj** inner = NewTheory();
  InsertObj(MainTheory, (*MainTheory)->count, inner);
  TheTheory = inner;
  Obj** ref = NewPredef(kPredefPi);
  EXPECT_EQ(GetVarDef(ref), outer);
  Obj** own = DeclarePredef("pi", kPredefPi, inner);
  Obj** ref2 = NewPredef(kPredefPi);
  EXPECT_EQ(GetVarDef(ref2), own) << "the case's own declaration comes first";
  TheTheory = nullptr;
  EXPECT_TRUE(dialogs.shown.empty());
  DispObj(ref);
  DispObj(ref2);
}

TEST_F(PredefVariables, TheProposedNameIsDrawnCentredInTheNameItem) {
  dialogs.script({kConfirmPredefNameDialog, nullptr, kConfirmNameOK});
  Obj** ref = NewPredef(kPredefLn);
  const char* name = (*Slot(GetVarDef(ref), 0))->data.strval;

  const oZone item = oDialogItemZone(kConfirmPredefNameDialog, kConfirmNameWidget);
  oRecordingPort screen(item, 16);
  SetSizePort(&screen);
  oZone box = {};
  SizeTxt(0, dPlain, name, &box);
  const oCoord left = (item.left + item.right - box.right) / 2;
  const oCoord baseline = dQuarterSize[0] + (item.top + item.bottom - box.top - box.bottom) / 2;
  const Ink ink = inkIn(oDialogImage(kConfirmPredefNameDialog), item);
  ASSERT_GE(ink.right, 0) << "nothing was drawn";
  EXPECT_NEAR(ink.left - item.left, item.right - 1 - ink.right, 2) << "centred across the item";
  EXPECT_GE(ink.left, left);
  EXPECT_EQ(ink.bottom, baseline - 1) << "l and n stand on the baseline";
  EXPECT_GT(ink.top, item.top);
  DispObj(ref);
}

TEST_F(PredefVariables, TheNamingDialogsFillTheLongNameIntoTheirResourceTexts) {
  dialogs.script({kConfirmPredefNameDialog, nullptr, kConfirmNameChoose});
  dialogs.script({kChoosePredefNameDialog, [](oDialogItems& items) { items.text[kChooseNameText] = "q"; },
                  kChooseNameOK});
  Obj** ref = NewPredef(kPredefPi);
  ASSERT_EQ(dialogs.shown.size(), 2u);
  const std::pair<size_t, int16_t> longNames[] = {{0, kConfirmNameLongName}, {1, kChooseNameLongName}};
  for (const auto& [shown, item] : longNames) {
    const std::string text = dialogs.shown[shown].second.text[item];
    EXPECT_NE(text.find(" Pi"), std::string::npos) << text;
    EXPECT_EQ(text.find('%'), std::string::npos) << text;
  }
  EXPECT_EQ(dialogs.shown[1].second.zone.count(kChooseNameText), 1u) << "the edit field has its rectangle";
  DispObj(ref);
}

TEST_F(PredefVariables, NewPredefAsksForANameUntilItIsFree) {
  declare("x", 2);
  dialogs.script({kConfirmPredefNameDialog, nullptr, kConfirmNameChoose});
  dialogs.script({kChoosePredefNameDialog, [](oDialogItems& items) { items.text[kChooseNameText] = "x"; },
                  kChooseNameOK});
  dialogs.script({kConfirmPredefNameDialog, nullptr, kConfirmNameWidget});
  Obj** ref = NewPredef(kPredefPi);

  ASSERT_EQ(dialogs.shown.size(), 3u);
  EXPECT_EQ(dialogs.shown[1].second.text[kChooseNameText], "'p") << "the proposal, as typed";
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].dialogId, 803);
  EXPECT_EQ(dialogs.messages[0].text, oErrorString(kErrNameInUse));

  ASSERT_EQ((*ref)->type, 'v');
  Obj** pi = GetVarDef(ref);
  EXPECT_EQ(Slot(MainTheory, FirstProp(MainTheory)), pi) << "declared at the top of the main theory";
  EXPECT_EQ(PrintTree(VarDefOf(pi)->name), "\xB9");
  EXPECT_EQ(VarDefOf(pi)->behaviorpop.value, kPredefPi);
  EXPECT_EQ(VarDefOf(pi)->classpop.value, 1);
  DispObj(ref);
  Obj** again = NewPredef(kPredefPi);
  EXPECT_EQ(GetVarDef(again), pi) << "no second question";
  DispObj(again);
}

TEST_F(PredefVariables, TheProposalIsEmptyWhenItsNameIsTaken) {
  declare("\xB9", 2);
  dialogs.script({kConfirmPredefNameDialog, nullptr, kConfirmNameChoose});
  dialogs.script({kChoosePredefNameDialog, [](oDialogItems& items) { items.text[kChooseNameText] = "'p"; },
                  kChooseNameOK});
  dialogs.script({kConfirmPredefNameDialog, nullptr, kConfirmNameChoose});
  dialogs.script({kChoosePredefNameDialog, [](oDialogItems& items) { items.text[kChooseNameText] = "'P"; },
                  kChooseNameOK});
  Obj** ref = NewPredef(kPredefPi);
  EXPECT_EQ(dialogs.shown[1].second.text[kChooseNameText], "");
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, oErrorString(kErrNameInUse));
  EXPECT_EQ(dialogs.shown[3].second.text[kChooseNameText], "'p") << "the taken name is shown again as typed";
  EXPECT_EQ(PrintTree(VarDefOf(GetVarDef(ref))->name), "\xB8");
  DispObj(ref);
}

TEST_F(PredefVariables, ANameThatCannotBeANameIsRefusedAndCancellingStops) {
  dialogs.script({kConfirmPredefNameDialog, nullptr, kConfirmNameChoose});
  dialogs.script({kChoosePredefNameDialog, [](oDialogItems& items) { items.text[kChooseNameText] = "'1"; },
                  kChooseNameOK});
  dialogs.script({kConfirmPredefNameDialog, nullptr, kConfirmNameChoose});
  dialogs.script({kChoosePredefNameDialog,
                  [](oDialogItems& items) { items.text[kChooseNameText] = std::string(32, 'a'); }, kChooseNameOK});
  dialogs.script({kConfirmPredefNameDialog, nullptr, kConfirmNameChoose});
  dialogs.script({kChoosePredefNameDialog, nullptr, kChooseNameCancel});
  const int16_t code = oPROTECT(NewPredef(256));
  EXPECT_EQ(code, kErrInterrupted);
  ASSERT_EQ(dialogs.messages.size(), 2u);
  EXPECT_EQ(dialogs.messages[0].text, oErrorString(kErrNotAName));
  EXPECT_EQ(dialogs.messages[1].text, oErrorString(kErrNotAName)) << "a name too long for a symbol";
  EXPECT_EQ(dialogs.shown[3].second.text[kChooseNameText], "'1") << "the choice is shown again as typed";
  EXPECT_EQ(dialogs.shown[5].second.text[kChooseNameText], std::string(32, 'a'));
  EXPECT_EQ((*MainTheory)->count, FirstProp(MainTheory)) << "nothing was declared";
}

TEST_F(PredefVariables, CancellingTheConfirmationRaisesTheInterruption) {
  dialogs.script({kConfirmPredefNameDialog, nullptr, kConfirmNameCancel});
  EXPECT_EQ(oPROTECT(NewPredef(kPredefE)), kErrInterrupted);
  EXPECT_EQ((*MainTheory)->count, FirstProp(MainTheory));
}

// Trees of calculus results, with the functions they call declared first.
class PredefCalculus : public NotebookTest {
 protected:
  void SetUp() override {
    NotebookTest::SetUp();
    for (const int32_t id : {1, 2, 16, 32, 36, 256, 257, 258, 260, 261, 262, 272, 274, 288, 289, 290, 291, 304,
                             307})
      GeneratePreDef(MainTheory, id);
    declare("u", 2);
    declare("x", 2);
    declare("A", 3);
  }

  // A tree whose names are bound, as in a compiled notebook.
  static Obj** bound(const char* text) {
    Obj** tree = Tree(text);
    TravObj(tree, [](Obj** node) { if ((*node)->type == '\'') EncodeVar(node); }, [](Obj**) {});
    return tree;
  }
};

TEST_F(PredefCalculus, Derivatives) {
  const struct {
    int32_t id;
    const char* derivative;
  } cases[] = {
      {307, "(/ 1 $u)"},
      {256, "(; $cos $u)"},
      {257, "(- (; $sin $u))"},
      {258, "(^ (; $sec $u) 2)"},
      {260, "(- (* (; $csc $u) (; $cot $u)))"},
      {272, "(/ 1 (% (+ 1 (- (^ $u 2)))))"},
      {290, "(^ (; $sech $u) 2)"},
      {308, "(- (/ 1 (* (| $u) (% (+ 1 (^ $u 2))))))"},
      {32, "(/ (; $log $e) $u)"},
      {36, "<null>"},
      {1, "<null>"},
  };
  dialogs.script({kConfirmPredefNameDialog, nullptr, kConfirmNameOK});  // sech, named on demand
  for (const auto& c : cases) EXPECT_EQ(printed(Deriv(c.id, bound("u"))), c.derivative) << c.id;
}

TEST_F(PredefCalculus, DerivativeOfACall) {
  ReCompile = 1;
  ASSERT_EQ(oPROTECT(CheckReCompile()), 0);
  SetTheory(MainTheory);
  EXPECT_EQ(printed(DerivIntFunction(bound("d"), bound("(; sin (* 2 u))"), 256)),
            "(* (; $cos (* 2 $u)) (+ (* 0 $u) (* 2 (* $d $u))))")
      << "the chain rule carries the derivative into the argument";
  EXPECT_EQ(printed(DerivIntFunction(bound("d"), bound("(; floor u)"), 36)), "(* $d (; $floor $u))")
      << "left unevaluated";
  ResetTheory();
}

TEST_F(PredefCalculus, Antiderivatives) {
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
    int32_t inverse = 0, flags = -1;
    ArcInfo(c.id, &inverse, &flags);
    EXPECT_EQ(inverse, c.inverse) << c.id;
    EXPECT_EQ(flags, c.flags) << c.id;
  }
}

TEST_F(PredefCalculus, ArcPredefAppliesTheInverseToACopy) {
  Obj** u = bound("u");
  EXPECT_EQ(printed(ArcPredef(32, u)), "(^ 10 $u)");
  EXPECT_EQ(printed(ArcPredef(256, u)), "(; $arcsin $u)");
  EXPECT_EQ(printed(ArcPredef(36, u)), "<null>");
  dialogs.script({kConfirmPredefNameDialog, nullptr, kConfirmNameCancel});
  EXPECT_EQ(printed(ArcPredef(257, u)), "<null>") << "naming arccos was cancelled";
  EXPECT_EQ(PrintTree(u), "$u");
  DispObj(u);
  EXPECT_EQ(dialogs.messages.size(), 0u);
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
    EXPECT_TRUE(TreeIsSound(expanded)) << c.call;
    EXPECT_EQ(printed(expanded), c.result) << c.call;
  }
}
}  // namespace
