// The step dialogs of the guided examples, the tips, the legends and the
// other help boxes on the dialog runtime with the application's
// resources: their numbers and buttons, what OK, Cancel, Return and
// Ctrl+Q give, the web buttons, the inert texts and pictures, and the
// display items of the illustrated steps.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "base/surf.h"
#include "dialogs/gendialogs.h"
#include "documentsupport/notebook_fixture.h"
#include "documentsupport/runtime_fixture.h"
#include "expr/dialogwidget.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "platform/resources.h"
#include "shell/events.h"
#include "support/fixture_resources.h"
#include "support/ink.h"

namespace {
// Runs the dialog with a fresh answers record; afterwards the display
// widget's pointer, where the record has one, is null again.
template <class Answers, int32_t (*Run)(Answers*)>
int32_t runs(bool* widgetReleased) {
  // Starts with all fields zero or null. Each instance of the template is a plain function taking
  // a bool pointer, so dialogs with different answers records fit the same Step::run.
  Answers answers{};
  const int32_t status = Run(&answers);
  // Decided at compile time: for a record without myExprPort the first branch is dropped and need
  // not compile. Such a record reports true, so callers can check the result without asking which
  // kind it was.
  if constexpr (requires { answers.myExprPort; })
    *widgetReleased = answers.myExprPort == nullptr;
  else
    *widgetReleased = true;
  return status;
}

// One dialog of the table: its name for messages, its resource number, the numbers of its special
// items, and the runner that opens it and returns its status.
struct Step {
  const char* name;
  // Items are numbered from 1, so -1 equals no item and the loops over the items can compare with
  // it freely. Tests that would click or look up such an item skip it first.
  int16_t id, ok, cancel, display;  // -1: none
  int32_t (*run)(bool* widgetReleased);
};

// The tests below loop over this table. The resource numbers run without a gap from 856 to 1014. A
// row without Cancel must also be named in WithoutCancelCtrlQGivesZero, and a row with a display
// needs a Cancel, because the display test ends the dialog with it. G34, for example, is dialog
// 981 with OK at 10, Cancel at 11 and its display at 7.
const Step kSteps[] = {
    {"A11", 856, 2, 3, -1, runs<A11Answers, DoA11Dialog>},
    {"A12", 857, 2, 3, -1, runs<A12Answers, DoA12Dialog>},
    {"A13", 858, 2, 3, -1, runs<A13Answers, DoA13Dialog>},
    {"A14", 859, 2, 3, -1, runs<A14Answers, DoA14Dialog>},
    {"A15", 860, 2, 3, -1, runs<A15Answers, DoA15Dialog>},
    {"A16", 861, 2, 3, -1, runs<A16Answers, DoA16Dialog>},
    {"A21", 862, 2, 3, -1, runs<A21Answers, DoA21Dialog>},
    {"A22", 863, 2, 3, -1, runs<A22Answers, DoA22Dialog>},
    {"A23", 864, 2, 3, -1, runs<A23Answers, DoA23Dialog>},
    {"A24", 865, 2, 3, -1, runs<A24Answers, DoA24Dialog>},
    {"A25", 866, 2, 3, -1, runs<A25Answers, DoA25Dialog>},
    {"A26", 867, 2, 3, -1, runs<A26Answers, DoA26Dialog>},
    {"A27", 868, 2, 3, -1, runs<A27Answers, DoA27Dialog>},
    {"A28", 869, 2, 3, -1, runs<A28Answers, DoA28Dialog>},
    {"A29", 870, 3, 4, -1, runs<A29Answers, DoA29Dialog>},
    {"A31", 871, 2, 3, -1, runs<A31Answers, DoA31Dialog>},
    {"A32", 872, 2, 3, -1, runs<A32Answers, DoA32Dialog>},
    {"A33", 873, 2, 3, -1, runs<A33Answers, DoA33Dialog>},
    {"A34", 874, 3, 4, -1, runs<A34Answers, DoA34Dialog>},
    {"A35", 875, 3, 4, -1, runs<A35Answers, DoA35Dialog>},
    {"A36", 876, 2, 3, -1, runs<A36Answers, DoA36Dialog>},
    {"A37", 877, 3, 4, -1, runs<A37Answers, DoA37Dialog>},
    {"A38", 878, 2, 3, -1, runs<A38Answers, DoA38Dialog>},
    {"A39", 879, 2, 3, -1, runs<A39Answers, DoA39Dialog>},
    {"A41", 880, 2, 3, -1, runs<A41Answers, DoA41Dialog>},
    {"A42", 881, 2, 3, -1, runs<A42Answers, DoA42Dialog>},
    {"A43", 882, 2, 3, -1, runs<A43Answers, DoA43Dialog>},
    {"A44", 883, 2, 3, -1, runs<A44Answers, DoA44Dialog>},
    {"A45", 884, 3, 4, -1, runs<A45Answers, DoA45Dialog>},
    {"A46", 885, 2, 3, -1, runs<A46Answers, DoA46Dialog>},
    {"B11", 886, 2, 3, -1, runs<B11Answers, DoB11Dialog>},
    {"B12", 887, 2, 3, -1, runs<B12Answers, DoB12Dialog>},
    {"B13", 888, 3, 4, -1, runs<B13Answers, DoB13Dialog>},
    {"B14", 889, 3, 4, -1, runs<B14Answers, DoB14Dialog>},
    {"B21", 890, 2, 3, -1, runs<B21Answers, DoB21Dialog>},
    {"B22", 891, 2, 3, -1, runs<B22Answers, DoB22Dialog>},
    {"B23", 892, 2, 3, -1, runs<B23Answers, DoB23Dialog>},
    {"B24", 893, 3, 4, -1, runs<B24Answers, DoB24Dialog>},
    {"B25", 894, 3, 4, -1, runs<B25Answers, DoB25Dialog>},
    {"B26", 895, 3, 4, -1, runs<B26Answers, DoB26Dialog>},
    {"B27", 896, 4, 5, -1, runs<B27Answers, DoB27Dialog>},
    {"B31", 897, 2, 3, -1, runs<B31Answers, DoB31Dialog>},
    {"B32", 898, 2, 3, -1, runs<B32Answers, DoB32Dialog>},
    {"B33", 899, 3, 4, -1, runs<B33Answers, DoB33Dialog>},
    {"B34", 900, 4, 5, -1, runs<B34Answers, DoB34Dialog>},
    {"B35", 901, 4, 5, -1, runs<B35Answers, DoB35Dialog>},
    {"C11", 902, 14, 15, -1, runs<C11Answers, DoC11Dialog>},
    {"C12", 903, 6, 7, -1, runs<C12Answers, DoC12Dialog>},
    {"C13", 904, 17, 18, -1, runs<C13Answers, DoC13Dialog>},
    {"C14", 905, 2, 3, -1, runs<C14Answers, DoC14Dialog>},
    {"C21", 906, 3, 4, 1, runs<C21Answers, DoC21Dialog>},
    {"C22", 907, 5, 6, -1, runs<C22Answers, DoC22Dialog>},
    {"C23", 908, 10, 11, -1, runs<C23Answers, DoC23Dialog>},
    {"C24", 909, 2, 3, -1, runs<C24Answers, DoC24Dialog>},
    {"C31", 910, 9, 10, -1, runs<C31Answers, DoC31Dialog>},
    {"C32", 911, 5, 6, -1, runs<C32Answers, DoC32Dialog>},
    {"C33", 912, 4, 5, -1, runs<C33Answers, DoC33Dialog>},
    {"C34", 913, 5, 6, -1, runs<C34Answers, DoC34Dialog>},
    {"C35", 914, 3, 4, -1, runs<C35Answers, DoC35Dialog>},
    {"C36", 915, 4, 5, -1, runs<C36Answers, DoC36Dialog>},
    {"D11", 916, 11, 12, -1, runs<D11Answers, DoD11Dialog>},
    {"D12", 917, 8, 9, -1, runs<D12Answers, DoD12Dialog>},
    {"D13", 918, 3, 4, -1, runs<D13Answers, DoD13Dialog>},
    {"D14", 919, 8, 9, -1, runs<D14Answers, DoD14Dialog>},
    {"D15", 920, 3, 4, -1, runs<D15Answers, DoD15Dialog>},
    {"D16", 921, 2, 3, -1, runs<D16Answers, DoD16Dialog>},
    {"D21", 922, 12, 13, -1, runs<D21Answers, DoD21Dialog>},
    {"D22", 923, 4, 5, -1, runs<D22Answers, DoD22Dialog>},
    {"D23", 924, 9, 10, -1, runs<D23Answers, DoD23Dialog>},
    {"D24", 925, 2, 3, -1, runs<D24Answers, DoD24Dialog>},
    {"D31", 926, 13, 14, -1, runs<D31Answers, DoD31Dialog>},
    {"D32", 927, 3, 4, -1, runs<D32Answers, DoD32Dialog>},
    {"D33", 928, 8, 9, -1, runs<D33Answers, DoD33Dialog>},
    {"D34", 929, 3, 4, -1, runs<D34Answers, DoD34Dialog>},
    {"D35", 930, 8, 9, -1, runs<D35Answers, DoD35Dialog>},
    {"D36", 931, 2, 3, -1, runs<D36Answers, DoD36Dialog>},
    {"E11", 932, 7, 8, -1, runs<E11Answers, DoE11Dialog>},
    {"E12", 933, 3, 4, -1, runs<E12Answers, DoE12Dialog>},
    {"E13", 934, 6, 7, -1, runs<E13Answers, DoE13Dialog>},
    {"E14", 935, 8, 9, -1, runs<E14Answers, DoE14Dialog>},
    {"E21", 936, 8, 9, -1, runs<E21Answers, DoE21Dialog>},
    {"E22", 937, 3, 4, -1, runs<E22Answers, DoE22Dialog>},
    {"E23", 938, 6, 7, -1, runs<E23Answers, DoE23Dialog>},
    {"E24", 939, 11, 12, -1, runs<E24Answers, DoE24Dialog>},
    {"E25", 940, 3, 4, -1, runs<E25Answers, DoE25Dialog>},
    {"E26", 941, 5, 6, -1, runs<E26Answers, DoE26Dialog>},
    {"E27", 942, 2, 3, -1, runs<E27Answers, DoE27Dialog>},
    {"E28", 943, 4, 5, -1, runs<E28Answers, DoE28Dialog>},
    {"E31", 944, 11, 12, -1, runs<E31Answers, DoE31Dialog>},
    {"E32", 945, 4, 5, -1, runs<E32Answers, DoE32Dialog>},
    {"E33", 946, 3, 4, -1, runs<E33Answers, DoE33Dialog>},
    {"E34", 947, 3, 4, -1, runs<E34Answers, DoE34Dialog>},
    {"F11", 948, 11, 12, -1, runs<F11Answers, DoF11Dialog>},
    {"F12", 949, 3, 4, -1, runs<F12Answers, DoF12Dialog>},
    {"F13", 950, 6, 7, -1, runs<F13Answers, DoF13Dialog>},
    {"F14", 951, 9, 10, -1, runs<F14Answers, DoF14Dialog>},
    {"F21", 952, 12, 13, -1, runs<F21Answers, DoF21Dialog>},
    {"F22", 953, 3, 4, -1, runs<F22Answers, DoF22Dialog>},
    {"F23", 954, 6, 7, -1, runs<F23Answers, DoF23Dialog>},
    {"F24", 955, 8, 9, -1, runs<F24Answers, DoF24Dialog>},
    {"F25", 956, 3, 4, -1, runs<F25Answers, DoF25Dialog>},
    {"F26", 957, 5, 6, -1, runs<F26Answers, DoF26Dialog>},
    {"F27", 958, 2, 3, -1, runs<F27Answers, DoF27Dialog>},
    {"F28", 959, 4, 5, -1, runs<F28Answers, DoF28Dialog>},
    {"F31", 960, 14, 15, -1, runs<F31Answers, DoF31Dialog>},
    {"F32", 961, 4, 5, -1, runs<F32Answers, DoF32Dialog>},
    {"F33", 962, 3, 4, -1, runs<F33Answers, DoF33Dialog>},
    {"F34", 963, 3, 4, -1, runs<F34Answers, DoF34Dialog>},
    {"F41", 964, 16, 17, -1, runs<F41Answers, DoF41Dialog>},
    {"F42", 965, 3, 4, -1, runs<F42Answers, DoF42Dialog>},
    {"F43", 966, 3, 4, -1, runs<F43Answers, DoF43Dialog>},
    {"F44", 967, 9, 10, -1, runs<F44Answers, DoF44Dialog>},
    {"G11", 968, 2, 3, -1, runs<G11Answers, DoG11Dialog>},
    {"G12", 969, 3, 4, -1, runs<G12Answers, DoG12Dialog>},
    {"G13", 970, 2, 3, -1, runs<G13Answers, DoG13Dialog>},
    {"G14", 971, 2, 3, -1, runs<G14Answers, DoG14Dialog>},
    {"G15", 972, 3, 4, -1, runs<G15Answers, DoG15Dialog>},
    {"G21", 973, 3, 4, 5, runs<G21Answers, DoG21Dialog>},
    {"G22", 974, 2, 3, -1, runs<G22Answers, DoG22Dialog>},
    {"G23", 975, 2, 3, -1, runs<G23Answers, DoG23Dialog>},
    {"G24", 976, 7, 8, -1, runs<G24Answers, DoG24Dialog>},
    {"G25", 977, 3, 4, -1, runs<G25Answers, DoG25Dialog>},
    {"G31", 978, 3, 4, 5, runs<G31Answers, DoG31Dialog>},
    {"G32", 979, 3, 4, 10, runs<G32Answers, DoG32Dialog>},
    {"G33", 980, 3, 4, 5, runs<G33Answers, DoG33Dialog>},
    {"G34", 981, 10, 11, 7, runs<G34Answers, DoG34Dialog>},
    {"G35", 982, 19, 20, -1, runs<G35Answers, DoG35Dialog>},
    {"G41", 983, 3, 4, 5, runs<G41Answers, DoG41Dialog>},
    {"G42", 984, 4, 5, -1, runs<G42Answers, DoG42Dialog>},
    {"G43", 985, 4, 5, 3, runs<G43Answers, DoG43Dialog>},
    {"G44", 986, 7, 8, 2, runs<G44Answers, DoG44Dialog>},
    {"G45", 987, 3, 4, 1, runs<G45Answers, DoG45Dialog>},
    {"G46", 988, 3, 4, 2, runs<G46Answers, DoG46Dialog>},
    {"G47", 989, 3, 4, -1, runs<G47Answers, DoG47Dialog>},
    {"G51", 990, 2, 3, 4, runs<G51Answers, DoG51Dialog>},
    {"G52", 991, 2, 3, 6, runs<G52Answers, DoG52Dialog>},
    {"G53", 992, 2, 3, 4, runs<G53Answers, DoG53Dialog>},
    {"G54", 993, 3, 4, -1, runs<G54Answers, DoG54Dialog>},
    {"R11", 994, 8, 9, -1, runs<R11Answers, DoR11Dialog>},
    {"R21", 995, 5, -1, -1, runs<R21Answers, DoR21Dialog>},
    {"R31", 996, 8, -1, -1, runs<R31Answers, DoR31Dialog>},
    {"R41", 997, 3, -1, -1, runs<R41Answers, DoR41Dialog>},
    {"R51", 998, 5, -1, -1, runs<R51Answers, DoR51Dialog>},
    {"H101", 999, 2, 3, -1, runs<H101Answers, DoH101Dialog>},
    {"CDROM", 1000, 7, 8, -1, runs<CDROMAnswers, DoCDROMDialog>},
    {"Z11", 1001, 17, 48, -1, runs<Z11Answers, DoZ11Dialog>},
    {"Z12", 1002, 15, 48, -1, runs<Z12Answers, DoZ12Dialog>},
    {"Z13", 1003, 21, 59, -1, runs<Z13Answers, DoZ13Dialog>},
    {"Z14", 1004, 15, -1, -1, runs<Z14Answers, DoZ14Dialog>},
    {"Z21", 1005, 18, 45, -1, runs<Z21Answers, DoZ21Dialog>},
    {"Z22", 1006, 18, 38, -1, runs<Z22Answers, DoZ22Dialog>},
    {"Z23", 1007, 11, 17, -1, runs<Z23Answers, DoZ23Dialog>},
    {"Z31", 1008, 21, 51, -1, runs<Z31Answers, DoZ31Dialog>},
    {"Z32", 1009, 22, -1, -1, runs<Z32Answers, DoZ32Dialog>},
    {"Z41", 1010, 17, 37, -1, runs<Z41Answers, DoZ41Dialog>},
    {"Z42", 1011, 7, 14, -1, runs<Z42Answers, DoZ42Dialog>},
    {"Z61", 1012, 8, 22, -1, runs<Z61Answers, DoZ61Dialog>},
    {"Z71", 1013, 10, 14, -1, runs<Z71Answers, DoZ71Dialog>},
    {"Z81", 1014, 10, 23, -1, runs<Z81Answers, DoZ81Dialog>},
};

// The buttons that open a web topic, and the topic each opens.
struct WebButton {
  // The dialog is given by its resource number, the id of a Step, and the item by its number in
  // that dialog.
  int16_t dialog, item;
  const char* topic;
};
// Dialog 1012 has two buttons for the same topic. Each dialog here needs its row in kSteps, since
// the web button test looks its OK item up there.
constexpr WebButton kWebButtons[] = {{1000, 2, "userslib"}, {1012, 9, "download"}, {1012, 20, "download"}};

// Lets the tests of the inert items leave these buttons out, as they are neither OK, Cancel nor
// display but do take clicks.
bool isWebButton(int16_t dialog, int16_t item) {
  for (const WebButton& w : kWebButtons)
    if (w.dialog == dialog && w.item == item) return true;
  return false;
}

// The dialog's first wait comes before its window's placing is handled
// and the dialog drawn afresh; what it shows is looked at after this move.
void whilePlacing() {}

// The character is in the low byte and a second code in the byte above. The shift binds tighter
// than the bitwise or, so this is 0x2400 | 0x0D = 0x240D, and the next one 0x0C71.
constexpr uint32_t kReturn = 13 | 0x24 << 8;
constexpr uint32_t kLetterQ = 'q' | 0x0C << 8;

// Fixture that runs one dialog at a time with scripted moves. The dialog's runner blocks, so
// whatever a test wants to see of an open dialog has to be looked at inside a move and kept in a
// variable outside it.
class StepDialogs : public OnTheRuntime<ProgramStartTest> {
 protected:
  void SetUp() override {
    OnTheRuntime::SetUp();
    // If the resources fail to load, this leaves SetUp; the test body is then skipped, but
    // TearDown still runs and has to cope with a half-made fixture.
    ASSERT_NO_FATAL_FAILURE(useApplicationResources());
    // Keeps the addresses the program asks to open and answers that the launch worked. It refers
    // to this fixture, so TearDown has to take it out again.
    oSetLaunchRecorder([this](const std::string& uri) {
      launched.push_back(uri);
      return true;
    });
  }
  void TearDown() override {
    // The scripted moves go first, so that none is played while the rest is taken down.
    watching.onIdle = nullptr;
    // Must go before the fixture does, because the recorder writes into launched. Dialogs that a
    // failed test left open are closed next, while their resource file is still open.
    oSetLaunchRecorder(nullptr);
    while (mTheDialog) mCloseDialog();
    DialogWidgetObj = nullptr;
    // This and the widget object are globals that outlive the test; left set, they would reach
    // into the next one.
    mInitiateQuit = 0;
    oCloseResourceFile();
    OnTheRuntime::TearDown();
  }

  // Runs the step's dialog; each move is made once the dialog waits with
  // nothing to do.
  int32_t run(const Step& s, std::vector<std::function<void()>> moves, bool* widgetReleased = nullptr) {
    // The handler owns a copy of the moves and its own counter, which starts at zero for each run.
    // It is mutable because the counter changes between calls.
    watching.onIdle = [moves, step = size_t{0}]() mutable {
      // One move for each wait, so everything a move queued has been taken from the queue before
      // the next is made. There is no limit on the waits here: the last move has to end the
      // dialog, or run does not return. The counter goes up before the move is called, so a wait
      // inside a move would not play it again.
      if (mTheDialog && step < moves.size()) moves[step++]();
    };
    bool released = false;
    // Returns only when the dialog has ended, after which the handler has nothing left to do and
    // is removed.
    const int32_t status = s.run(&released);
    watching.onIdle = nullptr;
    if (widgetReleased) *widgetReleased = released;
    return status;
  }
  int32_t clicking(const Step& s, int16_t item) {
    // A single move is enough where the item ends the dialog; on an item that does not, the run
    // would wait on.
    return run(s, {[item] { oQueueEvent(clickOn(item)); }});
  }
  int32_t pressing(const Step& s, uint32_t message, uint16_t modifiers = 0) {
    return run(s, {[message, modifiers] {
                 oEventRecord e = keyDown(message);
                 // Added to the modifiers keyDown has set, not put in their place.
                 e.modifiers |= modifiers;
                 oQueueEvent(e);
               }});
  }

  static Ink inkOfItem(int16_t item) {
    // Reads the pixels the window holds now, so it makes sense only in a move after the drawing.
    // The tests take a right edge of 0 or more as the sign that some ink was found.
    return inkIn(oGetBackend().windowStore(mTheDialog->window), mDialogItemOf(item).bounds);
  }

  TempHome home;  // no local help pages: the topics go to the help server
  // Grows over all runs of a test; a test that counts the launches of one run clears it first.
  std::vector<std::string> launched;
};

TEST_F(StepDialogs, EachDialogHasItsButtonsAndDisplayAtItsNumbers) {
  for (const Step& s : kSteps) {
    SCOPED_TRACE(s.name);
    const oDialogResource* dialog = oGetDialog(s.id);
    ASSERT_NE(dialog, nullptr);
    // The largest of the three numbers must lie within the list, so the lookups below cannot run
    // past its end. For A11 that is max(2, 3, -1) = 3, and a -1 never decides since OK has a
    // number in each row.
    ASSERT_GE(dialog->items.size(), static_cast<size_t>(std::max({s.ok, s.cancel, s.display})));
    // Turns an item number, counted from 1, into an index counted from 0.
    const auto item = [dialog](int16_t n) -> const oDialogItemResource& { return dialog->items.at(n - 1); };
    EXPECT_EQ(item(s.ok).kind, oDialogItemKind::button);
    EXPECT_FALSE(item(s.ok).disabled);
    if (s.cancel > 0) {
      EXPECT_EQ(item(s.cancel).kind, oDialogItemKind::button);
      EXPECT_FALSE(item(s.cancel).disabled);
    }
    if (s.display > 0) {
      // The user kind is the one the program draws itself, here with the expression.
      EXPECT_EQ(item(s.display).kind, oDialogItemKind::user);
    }
    // Goes over all the remaining items, so a button or field that the tables don't know makes the
    // test fail.
    for (int16_t n = 1; n <= static_cast<int16_t>(dialog->items.size()); ++n) {
      if (n == s.ok || n == s.cancel || n == s.display) continue;
      // Has to come before the check for texts and pictures, which a web button would not pass.
      if (isWebButton(s.id, n)) {
        EXPECT_EQ(item(n).kind, oDialogItemKind::button) << n;
        continue;
      }
      const oDialogItemKind kind = item(n).kind;
      EXPECT_TRUE(kind == oDialogItemKind::statictext || kind == oDialogItemKind::picture) << n;
      EXPECT_TRUE(item(n).disabled) << n << " takes no clicks";
    }
  }
}

TEST_F(StepDialogs, OkGivesOneCancelZeroAndReturnOne) {
  for (const Step& s : kSteps) {
    // Each click or key press opens the dialog anew, so a step is run two or three times here.
    EXPECT_EQ(clicking(s, s.ok), 1) << s.name;
    if (s.cancel > 0) {
      EXPECT_EQ(clicking(s, s.cancel), 0) << s.name;
    }
    // Return has to give the same status as a click on OK, also in the dialogs without a Cancel.
    EXPECT_EQ(pressing(s, kReturn), 1) << s.name << " Return";
  }
}

// Without a Cancel item only Ctrl+Q ends the dialog otherwise, with 0,
// and asks the program to quit.
TEST_F(StepDialogs, WithoutCancelCtrlQGivesZero) {
  std::set<std::string> withoutCancel;
  for (const Step& s : kSteps) {
    if (s.cancel > 0) continue;
    withoutCancel.insert(s.name);
    // The step before has left this set; without the reset the check below would pass on the old
    // value.
    mInitiateQuit = 0;
    EXPECT_EQ(pressing(s, kLetterQ, kCommandKey), 0) << s.name;
    EXPECT_NE(mInitiateQuit, 0) << s.name;
  }
  // Comparing the names as a set makes the order of the rows irrelevant but notices a Cancel that
  // was added to or dropped from the table.
  EXPECT_EQ(withoutCancel, (std::set<std::string>{"R21", "R31", "R41", "R51", "Z14", "Z32"}));
}

TEST_F(StepDialogs, WebButtonsOpenTheirTopicAndTheDialogStaysOpen) {
  for (const WebButton& w : kWebButtons) {
    const Step* s =
        std::find_if(std::begin(kSteps), std::end(kSteps), [&w](const Step& x) { return x.id == w.dialog; });
    // Without a matching row the pointer would be one past the end of the table, and the lines
    // below read through it.
    ASSERT_NE(s, std::end(kSteps));
    // Drops the launches of the button before, so that exactly one is expected for this one.
    launched.clear();
    bool stillOpen = false;
    int32_t statusMeanwhile = 0;
    // The second move is made only at the next wait, when the click on the web button has been
    // handled; that the dialog waits again is what shows it stayed open.
    const int32_t status = run(*s, {[&w] { oQueueEvent(clickOn(w.item)); },
                                    [&] {
                                      stillOpen = mTheDialog != nullptr && mTheDialog->id == w.dialog;
                                      // While the dialog is undecided this is -1, different from
                                      // the 1 of OK and the 0 of Cancel.
                                      statusMeanwhile = oDialogStatus;
                                      oQueueEvent(clickOn(s->ok));
                                    }});
    EXPECT_EQ(status, 1) << s->name << " " << w.item;
    EXPECT_TRUE(stillOpen) << s->name << " " << w.item;
    EXPECT_EQ(statusMeanwhile, -1) << s->name << " " << w.item;
    // Fatal, because the next line reads the first entry.
    ASSERT_EQ(launched.size(), 1u) << s->name << " " << w.item;
    // The ampersand ends the topic's value, so a longer topic with the same beginning does not
    // match: "type=download&" is not found in "type=downloads&".
    EXPECT_NE(launched[0].find(std::string("type=") + w.topic + "&"), std::string::npos) << launched[0];
  }
}

TEST_F(StepDialogs, TextsPicturesAndDisplaysAreInert) {
  for (const Step& s : kSteps) {
    bool stillOpen = false;
    const int32_t status = run(s, {[&s] {
                                     // Queues the clicks on all inert items in one go, the display
                                     // included. The items are counted inside the move because
                                     // mTheDialog is the dialog only while it runs.
                                     for (int16_t n = 1; n <= static_cast<int16_t>(mTheDialog->items.size()); ++n)
                                       if (n != s.ok && n != s.cancel && !isWebButton(s.id, n)) oQueueEvent(clickOn(n));
                                   },
                                   [&] {
                                     // Reached when none of those clicks has ended the dialog; the
                                     // status 1 checked below then comes from this click on OK.
                                     stillOpen = mTheDialog != nullptr;
                                     oQueueEvent(clickOn(s.ok));
                                   }});
    EXPECT_TRUE(stillOpen) << s.name;
    EXPECT_EQ(status, 1) << s.name;
  }
  // Checked once for all dialogs together: no text, picture or display opened a web topic.
  EXPECT_TRUE(launched.empty());
}

TEST_F(StepDialogs, PictureItemsShowTheirPictures) {
  // Counted over all the dialogs, so that the check after the loop fails if no picture item was
  // met and the test had looked at nothing.
  int pictures = 0;
  for (const Step& s : kSteps) {
    // The empty first move uses up the wait that comes before the drawing; the pictures are looked
    // at in the second.
    run(s, {whilePlacing, [&] {
              for (int16_t n = 1; n <= static_cast<int16_t>(mTheDialog->items.size()); ++n) {
                if (mDialogItemOf(n).kind != oDialogItemKind::picture) continue;
                ++pictures;
                EXPECT_GE(inkOfItem(n).right, 0) << s.name << " item " << n;
              }
              // Outside the loop over the items, so the dialog also ends where it has no pictures.
              oQueueEvent(clickOn(s.ok));
            }});
  }
  EXPECT_GT(pictures, 0);
}

// The display item draws DialogWidgetObj; with none it stays empty. The
// runner releases the widget however the dialog ends.
TEST_F(StepDialogs, DisplaysDrawTheExpressionOrNothing) {
  // Made once and shown by each of the displays in turn; it is given to DispObj at the end, after
  // DialogWidgetObj no longer points to it.
  Obj** shown = NewSym("abc");
  for (const Step& s : kSteps) {
    if (s.display < 0) continue;
    // Each display is run with the expression and then without. The cast is needed because all
    // elements of a braced list in a loop must have the same type, and a bare nullptr has its own.
    for (Obj** obj : {shown, static_cast<Obj**>(nullptr)}) {
      // Set before the dialog is run, since the display draws whatever this global points to at
      // that time.
      DialogWidgetObj = obj;
      Ink ink;
      bool released = false;
      const int32_t status = run(s,
                                 {whilePlacing,
                                  [&] {
                                    // Copied out while the window exists; after the run there
                                    // would be no dialog to measure.
                                    ink = inkOfItem(s.display);
                                    // Ends with Cancel, so the release of the widget is checked on
                                    // the path that does not accept the dialog.
                                    oQueueEvent(clickOn(s.cancel));
                                  }},
                                 &released);
      EXPECT_EQ(status, 0) << s.name;
      // Compares two truth values: ink must be found when there is an expression, and none when
      // there isn't, so a stray frame or leftover drawing fails the second run.
      EXPECT_EQ(ink.right >= 0, obj != nullptr) << s.name << (obj ? " with" : " without") << " an expression";
      EXPECT_TRUE(released) << s.name;
    }
  }
  DialogWidgetObj = nullptr;
  DispObj(shown);
}
}  // namespace
