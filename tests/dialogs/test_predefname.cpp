// Naming the variables of predefined functions and constants through the
// naming dialogs, as the engine asks for them.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "base/error.h"
#include "dialogs/predefname.h"
#include "documentsupport/notebook_fixture.h"
#include "expr/predef.h"
#include "expr/theory.h"
#include "expr/vardef.h"
#include "layout/engine.h"
#include "layout/text.h"
#include "layout/updateprefs.h"
#include "platform/dialoghost.h"
#include "platform/dialogwidget.h"
#include "platform/recordport.h"
#include "support/ink.h"
#include "support/predef_fixture.h"
#include "support/trees.h"

namespace {
using PredefVariables = NotebookTest;

// The texts of errors 13210 and 13211 in the application's resource file.
constexpr char kNameInUseText[] = "A variable of this name already exists. Please choose another name.";
// Compared byte for byte with the message shown, so a change of wording in the resource has to be
// repeated here. The full stop also ends the hex escape: a hex digit straight after \xB9 would be
// read as part of it.
constexpr char kNotANameText[] =
    "This cannot be a name. A name is made of letters and special characters; an apostrophe followed by a "
    "letter types a Greek letter or symbol, for example 'p for \xB9.";

// Works out where the name should stand by measuring the same string with the layout engine, then
// compares that with the pixels the dialog drew.
TEST_F(PredefVariables, TheProposedNameIsDrawnCentredInTheNameItem) {
  dialogs.script({kConfirmPredefNameDialog, nullptr, kConfirmNameOK});
  Obj** ref = NewPredef(kPredefLn);
  const char* name = (*Slot(GetVarDef(ref), 0))->data.strval;

  const oZone item = oDialogItemZone(kConfirmPredefNameDialog, kConfirmNameWidget);
  oRecordingPort screen(item, 16);
  // SizeTxt measures for the current size port, so the port over the item has to be set before the
  // call.
  SetSizePort(&screen);
  oZone box = {};
  SizeTxt(0, dPlain, name, &box);
  const oCoord left = (item.left + item.right - box.right) / 2;
  // The box is measured relative to the text's own baseline. Subtracting its top and bottom before
  // halving brings the middle of the box to the middle of the item.
  const oCoord baseline = dQuarterSize[0] + (item.top + item.bottom - box.top - box.bottom) / 2;
  const Ink ink = inkIn(oDialogImage(kConfirmPredefNameDialog), item);
  ASSERT_GE(ink.right, 0) << "nothing was drawn";
  // The item's right edge is exclusive, so its last column is right - 1. The two pixels of slack
  // allow for halves rounded down and for ink narrower than the measured box.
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
  // Pairs the position in dialogs.shown with the item that carries the long name there: the
  // confirmation came first, the choice second.
  const std::pair<size_t, int16_t> longNames[] = {{0, kConfirmNameLongName}, {1, kChooseNameLongName}};
  for (const auto& [shown, item] : longNames) {
    const std::string text = dialogs.shown[shown].second.text[item];
    EXPECT_NE(text.find(" Pi"), std::string::npos) << text;
    // A per cent sign left over would mean a placeholder of the resource text was not filled in.
    EXPECT_EQ(text.find('%'), std::string::npos) << text;
  }
  EXPECT_EQ(dialogs.shown[1].second.zone.count(kChooseNameText), 1u) << "the edit field has its rectangle";
  DispObj(ref);
}

// A refused name leads back to the confirmation, not out of NewPredef: confirm, choose x, message,
// confirm again. The last answer is the name item itself, which accepts the proposal just as OK
// does, so the variable becomes \xB9 and not the refused x.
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
  EXPECT_EQ(dialogs.messages[0].text, std::string(kNameInUseText));

  ASSERT_EQ((*ref)->type, 'v');
  Obj** pi = GetVarDef(ref);
  EXPECT_EQ(Slot(MainTheory, FirstProp(MainTheory)), pi) << "declared at the top of the main theory";
  EXPECT_EQ(PrintTree(VarDefOf(pi)->name), "\xB9");
  EXPECT_EQ(VarDefOf(pi)->behaviorpop.value, kPredefPi);
  EXPECT_EQ(VarDefOf(pi)->classpop.value, 1);
  DispObj(ref);
  // Nothing is scripted for this call: the variable declared above already stands for the constant
  // and is found again.
  Obj** again = NewPredef(kPredefPi);
  EXPECT_EQ(GetVarDef(again), pi) << "no second question";
  DispObj(again);
}

// With \xB9 taken beforehand there is nothing to propose, so the edit field opens empty.
// Confirmations are shown[0] and shown[2], choices shown[1] and shown[3]. Typing 'p runs into the
// taken name, while 'P gives the free \xB8.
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
  EXPECT_EQ(dialogs.messages[0].text, std::string(kNameInUseText));
  EXPECT_EQ(dialogs.shown[3].second.text[kChooseNameText], "'p") << "the taken name is shown again as typed";
  EXPECT_EQ(PrintTree(VarDefOf(GetVarDef(ref))->name), "\xB8");
  DispObj(ref);
}

// Two kinds of bad name get the same message: an apostrophe before a digit, which types no symbol,
// and 32 letters. After each the confirmation and the choice come round again, until Cancel in the
// choice ends NewPredef with an error.
TEST_F(PredefVariables, ANameThatCannotBeANameIsRefusedAndCancellingStops) {
  dialogs.script({kConfirmPredefNameDialog, nullptr, kConfirmNameChoose});
  dialogs.script({kChoosePredefNameDialog, [](oDialogItems& items) { items.text[kChooseNameText] = "'1"; },
                  kChooseNameOK});
  dialogs.script({kConfirmPredefNameDialog, nullptr, kConfirmNameChoose});
  dialogs.script({kChoosePredefNameDialog,
                  [](oDialogItems& items) { items.text[kChooseNameText] = std::string(32, 'a'); }, kChooseNameOK});
  dialogs.script({kConfirmPredefNameDialog, nullptr, kConfirmNameChoose});
  dialogs.script({kChoosePredefNameDialog, nullptr, kChooseNameCancel});
  // oPROTECT catches the error raised inside and yields its code, so the test goes on after the
  // cancel.
  const int16_t code = oPROTECT(NewPredef(256));
  EXPECT_EQ(code, 13091);
  ASSERT_EQ(dialogs.messages.size(), 2u);
  EXPECT_EQ(dialogs.messages[0].text, std::string(kNotANameText));
  EXPECT_EQ(dialogs.messages[1].text, std::string(kNotANameText)) << "a name too long for a symbol";
  EXPECT_EQ(dialogs.shown[3].second.text[kChooseNameText], "'1") << "the choice is shown again as typed";
  EXPECT_EQ(dialogs.shown[5].second.text[kChooseNameText], std::string(32, 'a'));
  // Props start at index FirstProp, so a count equal to it means the theory holds none.
  EXPECT_EQ((*MainTheory)->count, FirstProp(MainTheory)) << "nothing was declared";
}

// Cancel in the first dialog ends with the same code as Cancel in the choice dialog, and likewise
// leaves the main theory without props.
TEST_F(PredefVariables, CancellingTheConfirmationRaisesTheInterruption) {
  dialogs.script({kConfirmPredefNameDialog, nullptr, kConfirmNameCancel});
  EXPECT_EQ(oPROTECT(NewPredef(kPredefE)), 13091);
  EXPECT_EQ((*MainTheory)->count, FirstProp(MainTheory));
}

using PredefCalculus = PredefCalculusOn<NotebookTest>;

// Expected trees are in prefix form, where % is the square root and a minus with one operand
// negates. The derivative is taken by the argument u itself, with no factor for an inner function.
// For 272, the arcsine, that is 1 over the root of 1 + (-(u^2)). An id without a derivative gives
// a null tree, printed as <null>.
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

// The same u serves all the calls and must come out unchanged, since the inverse is built around a
// copy; the test still owns u and disposes of it. A null result means either that there is no
// inverse, as for 36, or that naming the inverse function was cancelled.
TEST_F(PredefCalculus, ArcPredefAppliesTheInverseToACopy) {
  Obj** u = bound("u");
  EXPECT_EQ(printed(ArcPredef(32, u)), "(^ 10 $u)");
  EXPECT_EQ(printed(ArcPredef(256, u)), "(; $arcsin $u)");
  EXPECT_EQ(printed(ArcPredef(36, u)), "<null>");
  // Unlike in NewPredef, the cancel does not escape as an error here: the call stands without
  // oPROTECT and returns null, and no message is shown.
  dialogs.script({kConfirmPredefNameDialog, nullptr, kConfirmNameCancel});
  EXPECT_EQ(printed(ArcPredef(257, u)), "<null>") << "naming arccos was cancelled";
  EXPECT_EQ(PrintTree(u), "$u");
  DispObj(u);
  EXPECT_EQ(dialogs.messages.size(), 0u);
}
}  // namespace
