// Notebook Info, Get Info with its More Info dialogs, and the arbitrary
// names dialog, on a new blank notebook as the program makes it, their
// dialogs answered by script.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/dialogdesc.h"
#include "base/error.h"
#include "dialogs/gendialogs.h"
#include "dialogs/varlistbox.h"
#include "documentsupport/notebook_fixture.h"
#include "expr/compile.h"
#include "expr/conclusion.h"
#include "expr/obj.h"
#include "expr/selection.h"
#include "expr/theory.h"
#include "layout/proprows.h"
#include "layout/usercommand.h"
#include "notebook/comment.h"
#include "notebook/commands.h"
#include "notebook/dependencies.h"
#include "notebook/getinfo.h"
#include "notebook/nbinfo.h"
#include "notebook/nbwindow.h"
#include "notebook/notebook.h"
#include "notebook/undo.h"
#include "platform/listbox.h"
#include "support/trees.h"

namespace {
// Resource numbers of the dialogs. A script entry names by one of them the dialog it answers, and
// dialogs.shown keeps the same number with the items of each dialog that came up.
constexpr int16_t kGetInfo = 831, kVarInfo = 832, kPdefInfo = 833, kContingInfo = 834;
constexpr int16_t kNotebookInfo = 850, kArbitraryNames = 839;
// The item that closes a dialog when a script has nothing else to click.
constexpr int kOK = 1;

class InfoDialogs : public BlankTemplateTest {
 protected:
  // The base class has to run first, and the notebook's own props have to be in place before they
  // are counted.
  void SetUp() override {
    BlankTemplateTest::SetUp();
    nb = newNotebook()->notebook;
    // Added props are appended, so the count before any are added is the slot of the first one.
    // line(0) is therefore the first prop of the test, whatever a blank notebook holds.
    firstGiven = (*nb->theory)->count;
  }

  // Props appended after the blank notebook's own, compiled.
  void given(const std::string& props) {
    // AddProps alone leaves names unbound; the compile that follows binds them to their
    // declarations. An empty string adds nothing and just compiles again, which a test uses after
    // changing a prop by hand.
    AddProps(nb->theory, props);
    ReCompile = 1;
    ASSERT_EQ(oPROTECT(CheckReCompile()), 0);
  }
  // Counted from the first added prop, and looked up afresh on each call; expr(i) is the
  // expression in that line's first slot.
  Obj** line(int i) { return Slot(nb->theory, firstGiven + i); }
  Obj** expr(int i) { return Slot(line(i), 0); }
  // Objects are selected in the order of the vector, which need not be their order in the
  // notebook.
  static void selectOnly(const std::vector<Obj**>& objs) {
    ZeroTheSel();
    for (Obj** obj : objs) Select(obj, kSelWhole);
  }

  // The items of the n-th dialog shown.
  const oDialogItems& shownItems(size_t n) { return dialogs.shown.at(n).second; }
  // An item without recorded text and an item with empty text both give "", so a test that expects
  // "" accepts either.
  std::string shownText(size_t n, int16_t item) {
    const auto& text = shownItems(n).text;
    const auto it = text.find(item);
    return it == text.end() ? "" : it->second;
  }
  // An item missing from the map was never disabled, so it counts as enabled.
  bool moreInfoDisabled(size_t n) {
    const auto& disabled = shownItems(n).disabled;
    const auto it = disabled.find(kGetInfoMore);
    return it != disabled.end() && it->second;
  }
  // Get Info on the objects, each dialog closed with the item.
  void getInfoOn(const std::vector<Obj**>& objs) {
    selectOnly(objs);
    // Get Info opens one dialog for each selected object, so one answer is queued for each before
    // the command runs.
    for (size_t i = 0; i < objs.size(); ++i) dialogs.script({kGetInfo, nullptr, kOK});
    ASSERT_EQ(oPROTECT(DoGetInfo()), 0);
  }
  // Reads the dialog just shown. Each call adds one to dialogs.shown, so after the second call
  // that same dialog is also number 1, as the password test uses it.
  std::string notebookInfoItem(int16_t item) {
    dialogs.script({kNotebookInfo, nullptr, kOK});
    DoNotebookInfo();
    return shownText(dialogs.shown.size() - 1, item);
  }

  // The row of the collected variable list that holds the name (as a name
  // or as a reference).
  static int rowNamed(const char* name) {
    // GetVarListBox gives null past the last row, which ends the search with -1. Each object it
    // returns belongs to the caller and is disposed before the comparison; a reference is decoded
    // first because it would print as $b and not as b.
    for (int row = 0;; ++row) {
      Obj** var = GetVarListBox(row);
      if (!var) return -1;
      if ((*var)->type == 'v') DecodeVar(var);
      const std::string printed = PrintTree(var);
      DispObj(var);
      if (printed == name) return row;
    }
  }

  Notebook* nb = nullptr;
  int32_t firstGiven = 0;
};

TEST_F(InfoDialogs, ABlankNotebookCountsItsNamesCommentAndProps) {
  // nprops is one more than the number of props the dialog prints, hence the - 1 here and in the
  // test with a case.
  const NotebookCounts c = countem(nb);
  EXPECT_EQ(c.nnames, 12) << "seven declarations and five predefined definitions";
  EXPECT_EQ(c.ncoms, 1);
  EXPECT_EQ(c.nprops - 1, 14);
  EXPECT_EQ(c.ntheories, 1);
  EXPECT_EQ(c.nrules + c.n2d + c.n3d, 0);
  // Compared as a prefix only: rfind from position 0 finds the text at the start or not at all,
  // and the total of objects after it is left open.
  EXPECT_EQ(notebookInfoItem(kGNIContents).rfind("Props: 14, comments: 1, rules: 0, names: 12; objects in all: ", 0), 0u);
  EXPECT_EQ(shownText(0, kGNITheories), "Theories: 1, 2D graphs: 0, 3D graphs: 0.");
  EXPECT_EQ(shownText(0, kGNIFile), "-") << "an untitled notebook has no file";
  EXPECT_EQ(shownText(0, kGNISaver), "");
  EXPECT_EQ(shownText(0, kGNILock), "None") << "without a password the item keeps its own text";
}

TEST_F(InfoDialogs, TheFileOfTheFirstViewIsNamedInTheDialogsCharacters) {
  auto* view = static_cast<FileView*>(nb->views[0]);
  // An untitled view would show "-" whatever its name is.
  view->untitled = 0;
  view->filename.set_name("\xC3\x9C" "bung.vsk");
  // The name goes in as UTF-8, where the capital U umlaut is the two bytes C3 9C, and the dialog
  // shows it as the single byte 86 of Mac Roman. The literals are split because the b that follows
  // is a hex digit and would be read as part of the escape.
  EXPECT_EQ(notebookInfoItem(kGNIFile), "\x86" "bung.vsk");
}

TEST_F(InfoDialogs, CasesRulesAndGraphsAreCountedWhereverTheyAre) {
  // Adds three props: the case itself, the declaration in it and the rule, so 14 becomes 17. The
  // case also makes the second theory beside the notebook's own.
  given("(T (A x) (H (^ x 2) (* x x)))");
  const NotebookCounts c = countem(nb);
  EXPECT_EQ(c.ntheories, 2);
  EXPECT_EQ(c.nrules, 1);
  EXPECT_EQ(c.nprops - 1, 17);
  EXPECT_EQ(c.nnames, 12) << "declarations inside a case are not the notebook's names";
}

TEST_F(InfoDialogs, TheLockAndTheOldestReaderFollowThePassword) {
  EXPECT_EQ(notebookInfoItem(kGNIReader), "Zelkovar 2.50 and later");
  nb->encryptKey = 12345;
  // A key alone gives "Not locked" and raises the oldest reader from 2.50 to 3.0.0; "Locked" needs
  // the lock flag as well.
  EXPECT_EQ(notebookInfoItem(kGNILock), "Not locked");
  EXPECT_EQ(shownText(1, kGNIReader), "Zelkovar 3.0.0 and later");
  nb->encryptLock = 1;
  EXPECT_EQ(notebookInfoItem(kGNILock), oGetString(599));
  EXPECT_EQ(std::string(oGetString(599)), "Locked");
  nb->saverName[0] = 'A';
  nb->saverName[1] = 0;
  nb->saverEMail[0] = 'b';
  nb->saverEMail[1] = 0;
  EXPECT_EQ(notebookInfoItem(kGNISaver), "A <b>");
}

TEST_F(InfoDialogs, FewerDigitsShowEveryRealNarrowerAtOnce) {
  given("(A 3.14159265358979) (A (+ x 2.71828182845905))");
  // One number stands alone as a line and the other is an operand of a sum, so the new setting has
  // to reach nested numbers too.
  Obj** reals[] = {expr(0), Slot(expr(1), 1)};
  // Reads the laid out rectangles at the time of the call, so the same function measures before
  // and after the change.
  auto widths = [&] {
    std::vector<int32_t> w;
    for (Obj** r : reals) w.push_back((*r)->where.right - (*r)->where.left);
    return w;
  };
  // Sets the wide case explicitly, so the comparison does not depend on the digits the preferences
  // start with.
  DoSetPrecision(15);
  const std::vector<int32_t> wide = widths();
  DoSetPrecision(2);
  const std::vector<int32_t> narrow = widths();
  EXPECT_EQ(ThePrefs->digits, 2);
  for (size_t i = 0; i < wide.size(); ++i) EXPECT_LT(narrow[i], wide[i]) << i;
  EXPECT_TRUE(nb->changed);
}

TEST_F(InfoDialogs, ClarifyCompilesTheNotebookAfreshAndForgetsTheUndo) {
  // Added without given(), so the line is still uncompiled and its name is a plain name of type
  // '\'' until Clarify binds it as a 'v'.
  AddProps(nb->theory, "(A (= x 5))");
  ASSERT_EQ((*Slot(expr(0), 0))->type, '\'');
  ZeroTheSel();
  DoNewPageBreak();
  // Taken with the page break in place. If its undo had survived Clarify, DoUndo would remove the
  // break and the count would differ.
  const int32_t count = (*nb->theory)->count;
  DoClarify();
  EXPECT_EQ((*Slot(expr(0), 0))->type, 'v') << "the new line's name is bound to its declaration";
  DoUndo();
  EXPECT_EQ((*nb->theory)->count, count) << "the page break cannot be undone any more";
}

// The menu's Clarify with a line selected whole by its icon refreshes as
// with no selection, and leaves the line selected.
TEST_F(InfoDialogs, ClarifyWithAWholeLineSelectedRefreshesAndKeepsIt) {
  AddProps(nb->theory, "(A (= x 5))");
  ASSERT_EQ((*Slot(expr(0), 0))->type, '\'');
  ZeroTheSel();
  Select(line(0), kSelWhole);
  // Sent as a user command and not by calling DoClarify, so the way from the menu is covered,
  // including how it treats the selection.
  tUserCommand(0x7502, 0);
  EXPECT_EQ((*Slot(expr(0), 0))->type, 'v') << "the new line's name is bound to its declaration";
  EXPECT_EQ(TheSelection[0].obj, line(0));
  EXPECT_EQ(TheSelection[0].whole, kSelWhole);
  // A null object ends the selection, so the line is the only thing selected.
  EXPECT_EQ(TheSelection[1].obj, nullptr);
  EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(InfoDialogs, TheOldestReaderAsAVersionText) {
  // 200 is a case of its own and gives "2.50"; the other values are split into their digits, so
  // 310 gives "3.1.0" and 250 gives "2.5.0".
  const struct {
    int16_t reader;
    const char* text;
  } cases[] = {{200, "2.50"}, {300, "3.0.0"}, {310, "3.1.0"}, {250, "2.5.0"}};
  for (const auto& c : cases) {
    char text[8];
    OldAppVersionText(c.reader, text);
    EXPECT_STREQ(text, c.text) << c.reader;
  }
}

TEST_F(InfoDialogs, ThreeSelectedObjectsShowThreeDialogsInSelectionOrder) {
  given("(A (= y (+ x 1))) (A 2.5) (A z)");
  // Selected as the third line, a part of the first, then the second, so dialogs in notebook order
  // would fail the table below.
  getInfoOn({expr(2), Slot(expr(0), 1), expr(1)});
  ASSERT_EQ(dialogs.shown.size(), 3u);
  const struct {
    const char* kind;
    const char* subExpressions;
  } expected[] = {{"This is a variable.", ""},
                  {"This is a sum.", "Sub-expressions: 2."},
                  {"This is a real number.", ""}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(dialogs.shown[i].first, kGetInfo);
    EXPECT_EQ(shownText(i, kGetInfoKind), expected[i].kind) << i;
    EXPECT_EQ(shownText(i, kGetInfoSubExpressions), expected[i].subExpressions) << i;
    EXPECT_EQ(shownText(i, kGetInfoProps), "") << "no dimensions, no props";
  }
  EXPECT_EQ(shownText(1, kGetInfoClass), "Its class: Scalar.");
}

TEST_F(InfoDialogs, AMatrixShowsItsDimensionsAndACaseItsProps) {
  // The first two numbers of the matrix are its rows and columns, and the six after them its
  // entries. The last case is empty and reads "0 prop", while four read "props".
  given("(A (m 2 3 1 2 3 4 5 6)) (T (A x) (A y) (A z) (A a)) (T)");
  getInfoOn({expr(0), line(1), line(2)});
  ASSERT_EQ(dialogs.shown.size(), 3u);
  EXPECT_EQ(shownText(0, kGetInfoProps), "It is a matrix of 2 rows by 3 columns.");
  EXPECT_EQ(shownText(1, kGetInfoProps), "It holds 4 props.");
  EXPECT_EQ(shownText(1, kGetInfoKind), "This is a case.");
  EXPECT_EQ(shownText(1, kGetInfoClass), "") << "a prop has no class";
  EXPECT_EQ(shownText(2, kGetInfoProps), "It holds 0 prop.");
}

TEST_F(InfoDialogs, MoreInfoIsOfferedForVariablesAndResultsOnly) {
  given("(A (= y 3)) (A (= x 1))");
  // Turns the second line into a conclusion drawn from the first; it stays at the same place, so
  // line(1) still finds it.
  TxConclusion(line(1), line(0));
  getInfoOn({Slot(expr(0), 1), Slot(expr(0), 0), line(1)});
  ASSERT_EQ(dialogs.shown.size(), 3u);
  EXPECT_TRUE(moreInfoDisabled(0)) << "a number";
  EXPECT_FALSE(moreInfoDisabled(1)) << "a variable";
  EXPECT_FALSE(moreInfoDisabled(2)) << "a conclusion";
}

TEST_F(InfoDialogs, WhileACommentIsEditedTheCommentIsDescribed) {
  constexpr int32_t kNewCommentCode = 0x6642;
  given("(A x)");
  selectOnly({expr(0)});
  tUserCommand(kNewCommentCode, 1);
  // The new comment lands after the line that was selected, and that line loses its selection.
  Obj** comment = line(1);
  ASSERT_EQ(theComment, comment);
  // With nothing selected Get Info would raise 13326, so the description below can only come from
  // the comment being edited.
  ASSERT_EQ(TheSelection[0].obj, nullptr);
  dialogs.script({kGetInfo, nullptr, kOK});
  ASSERT_EQ(oPROTECT(DoGetInfo()), 0);
  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(shownText(0, kGetInfoKind), "This is a comment.");
  EXPECT_EQ(TheSelection[0].obj, comment) << "the comment is selected whole";
}

TEST_F(InfoDialogs, NothingSelectedIsAnError) {
  ZeroTheSel();
  EXPECT_EQ(oPROTECT(DoGetInfo()), 13326);
  oDropError();
  EXPECT_STREQ(oErrorString(13326), "Select something first: Get Info describes the selected objects.");
  EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(InfoDialogs, AVariablesDeclarationIsClickedAndSelected) {
  given("(A (= y 3))");
  Obj** declaration = GetVarDef(Slot(expr(0), 0));
  selectOnly({Slot(expr(0), 0)});
  // Both flags start as the opposite of what is expected, so the test fails if the dialog never
  // opens and the callback never runs.
  bool rangeClickable = true, declarationClickable = false;
  dialogs.script({kGetInfo, nullptr, kGetInfoMore});
  // The items run two ahead of the widgets and one ahead of the status: item 3 is widget 1 and
  // closes with status 2. The dialogs of contingencies below count the same way.
  dialogs.script({kVarInfo,
                  [&](oDialogItems&) {
                    declarationClickable = MoreInfoClickable(1);
                    rangeClickable = MoreInfoClickable(3);
                  },
                  3});
  ASSERT_EQ(oPROTECT(DoGetInfo()), 0);
  EXPECT_TRUE(declarationClickable);
  EXPECT_FALSE(rangeClickable) << "y has no range";
  EXPECT_EQ(TheSelection[0].obj, declaration) << "widget 1 closed with status 2";
  EXPECT_EQ(TheSelection[1].obj, nullptr);
}

TEST_F(InfoDialogs, AnElementShowsItsOwnKnowledge) {
  given("(V i) (A (= (_ x i) 7)) (A (+ (_ x i) x))");
  // Marks x_i = 7 as the definition of that element alone. The given("") after it adds no line but
  // compiles again with the mark in place.
  ConclusionOf(line(1))->definition = 1;
  given("");
  const struct {
    Obj** obj;
    bool definitionShown;
  } cases[] = {{Slot(expr(2), 0), true}, {Slot(expr(2), 1), false}};
  // The sum holds both the element x_i, which has the definition, and plain x, which must not
  // borrow it.
  for (const auto& c : cases) {
    selectOnly({c.obj});
    bool shown = !c.definitionShown;
    dialogs.script({kGetInfo, nullptr, kGetInfoMore});
    dialogs.script({kVarInfo, [&](oDialogItems&) { shown = MoreInfoClickable(2); }, kOK});
    ASSERT_EQ(oPROTECT(DoGetInfo()), 0);
    EXPECT_EQ(shown, c.definitionShown) << PrintTree(c.obj);
  }
}

TEST_F(InfoDialogs, APredefinedNameShowsItsDefinition) {
  given("(A (; sin x))");
  Obj** sine = Slot(expr(0), 0);
  ASSERT_EQ((*sine)->type, 'v');
  selectOnly({sine});
  dialogs.script({kGetInfo, nullptr, kGetInfoMore});
  // The same More Info item opens a different dialog here than for a variable the user declared.
  dialogs.script({kPdefInfo, nullptr, 2});
  ASSERT_EQ(oPROTECT(DoGetInfo()), 0);
  EXPECT_EQ(TheSelection[0].obj, GetVarDef(sine)) << "the click selects the definition";
}

TEST_F(InfoDialogs, NineContingenciesListSevenAndAClickSelectsOne) {
  std::string props;
  for (int i = 0; i < 9; ++i) props += "(A (= x " + std::to_string(i) + ")) ";
  given(props + "(A (= y 1))");
  Obj** result = line(9);
  TxConclusion(result, nullptr);
  // The order of appending is the order of the widgets, so widget 7 stands for line(6). Item 9
  // below is that widget.
  for (int i = 0; i < 9; ++i) AppendConting(result, line(i));
  selectOnly({result});
  bool seventh = false, eighth = true;
  dialogs.script({kGetInfo, nullptr, kGetInfoMore});
  dialogs.script({kContingInfo,
                  [&](oDialogItems&) {
                    seventh = MoreContigClickable(7);
                    eighth = MoreContigClickable(8);
                  },
                  9});
  ASSERT_EQ(oPROTECT(DoGetInfo()), 0);
  EXPECT_TRUE(seventh);
  EXPECT_FALSE(eighth);
  EXPECT_EQ(TheSelection[0].obj, line(6)) << "widget 7 closed with status 8, the seventh prop";
}

TEST_F(InfoDialogs, ThreeContingenciesLeaveTheOtherWidgetsEmpty) {
  given("(A (= x 1)) (A (= y 2)) (A (= z 3)) (A (= a 4))");
  TxConclusion(line(3), nullptr);
  for (int i = 0; i < 3; ++i) AppendConting(line(3), line(i));
  selectOnly({line(3)});
  std::vector<bool> clickable;
  dialogs.script({kGetInfo, nullptr, kGetInfoMore});
  // Item 5 is widget 3, the last one in use, and selects the third contingency.
  dialogs.script({kContingInfo,
                  [&](oDialogItems&) {
                    for (int n = 1; n <= 7; ++n) clickable.push_back(MoreContigClickable(n));
                  },
                  5});
  ASSERT_EQ(oPROTECT(DoGetInfo()), 0);
  EXPECT_EQ(clickable, (std::vector<bool>{true, true, true, false, false, false, false}));
  EXPECT_EQ(TheSelection[0].obj, line(2)) << "item 5 closed with status 4";
}

TEST_F(InfoDialogs, TheArbitraryNamesAreChosenFromTheVariables) {
  given("(V b)");
  ThePrefs->arbIndex = 100;
  std::vector<int> preselected;
  dialogs.script({kArbitraryNames,
                  [&](oDialogItems& items) {
                    auto* answers = static_cast<ArbitraryNamesAnswers*>(mTheAnswerStruct);
                    // Read before anything is changed, so these are the rows the dialog chose by
                    // itself from the names in the preferences.
                    for (oListBox* list : {answers->RealCompConstPort, answers->IntConstPort, answers->VariablePort})
                      preselected.push_back(list->getValue());
                    answers->VariablePort->setValue(rowNamed("b"));
                    items.text[kArbNumber] = "7";
                  },
                  kOK});
  DoArbConDlg();
  ASSERT_EQ(dialogs.shown.size(), 1u);
  // The record keeps the text the dialog opened with, so it shows 100 although the callback typed
  // 7.
  EXPECT_EQ(shownText(0, kArbNumber), "100");
  EXPECT_TRUE(dialogs.messages.empty()) << "c, n and k are declared in a blank notebook";
  // rowNamed gives -1 for a missing name, so this makes sure the callback chose a real row.
  ASSERT_GE(rowNamed("b"), 0);
  EXPECT_EQ(preselected, (std::vector<int>{rowNamed("c"), rowNamed("n"), rowNamed("k")}));
  // Without this, a list lacking c would pass the comparison above with -1 on both sides.
  EXPECT_GE(preselected[0], 0);
  EXPECT_STREQ(ThePrefs->arbRealName, "c");
  EXPECT_STREQ(ThePrefs->arbIntName, "n");
  EXPECT_STREQ(ThePrefs->arbVarName, "b");
  EXPECT_EQ(ThePrefs->arbIndex, 7);
  EXPECT_EQ(TheTheory, nullptr) << "no theory is left current";
}

TEST_F(InfoDialogs, AnUndeclaredBaseNameIsReportedAndTheDialogStillOpens) {
  // No variable q is declared in a blank notebook, so the lookup of the first base name fails.
  std::snprintf(ThePrefs->arbRealName, sizeof ThePrefs->arbRealName, "%s", "q");
  dialogs.script({kArbitraryNames, nullptr, 2});
  DoArbConDlg();
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, oErrorString(13209));
  EXPECT_STREQ(oErrorString(13209),
               "This base name of arbitrary constants or variables is not a declared variable of the notebook.");
  EXPECT_EQ(dialogs.shown.size(), 1u);
  EXPECT_STREQ(ThePrefs->arbRealName, "q") << "cancelled, nothing changes";
}

TEST_F(InfoDialogs, WithoutVariablesTheDialogDoesNotOpen) {
  // The new notebook's selected line goes with the others: nothing may
  // stay selected in it.
  ZeroTheSel();
  // Deletes the notebook's declarations along with its other props, and the compile after it
  // leaves no variable to list.
  DeleteObj(nb->theory, FirstProp(nb->theory), (*nb->theory)->count);
  ReCompile = 1;
  ASSERT_EQ(oPROTECT(CheckReCompile()), 0);
  EXPECT_EQ(oPROTECT(DoArbConDlg()), 13208);
  oDropError();
  EXPECT_TRUE(dialogs.shown.empty());
  // The current theory has to be reset on the way out through the error too.
  EXPECT_EQ(TheTheory, nullptr);
}
}  // namespace
