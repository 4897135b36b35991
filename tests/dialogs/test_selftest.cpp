// The hidden self-test mode as a person meets it in a notebook window: the
// switch word typed, the test keys, the random values, the notebook test's
// walk over directives and expected lines, the memory report in the
// palette and the resolution cycled.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <deque>
#include <string>
#include <vector>

#include "base/error.h"
#include "base/filename.h"
#include "base/window.h"
#include "base/port.h"
#include "dialogs/commands.h"
#include "dialogs/palette.h"
#include "dialogs/selftest.h"
#include "documentsupport/notebook_fixture.h"
#include "expr/construct.h"
#include "expr/errors.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/outline.h"
#include "expr/selection.h"
#include "expr/theory.h"
#include "eqedit/command.h"
#include "layout/desize.h"
#include "layout/engine.h"
#include "layout/ports.h"
#include "layout/updateprefs.h"
#include "layout/usercommand.h"
#include "notebook/comment.h"
#include "notebook/nbfiles.h"
#include "notebook/nbwindow.h"
#include "notebook/notebook.h"
#include "base/breath.h"
#include "platform/events.h"
#include "platform/resources.h"
#include "platform/ticks.h"
#include "platform/sysmem.h"
#include "rewrite/take.h"
#include "shell/keys.h"
#include "support/fixture_resources.h"
#include "support/tempfolder.h"
#include "support/trees.h"

namespace {
constexpr const char* kWord = "vornelisk";
constexpr int kF1 = 0x181, kF8 = 0x188, kF10 = 0x18A, kF12 = 0x18C;
constexpr int kShiftKeypad1 = 0x171;

// Draws the generators take, in order.
void inject(std::vector<int> draws) {
  SetTestDraws([queue = std::deque<int>(draws.begin(), draws.end())]() mutable {
    if (queue.empty()) return 0;
    const int next = queue.front();
    queue.pop_front();
    return next;
  });
}

std::string printed(Obj** tree) {
  std::string text = PrintTree(tree);
  DispObj(tree);
  return text;
}

// The program as it starts, its first notebook in its window.
class SelfTest : public BlankTemplateTest {
 protected:
  void SetUp() override {
    BlankTemplateTest::SetUp();
    view = newNotebook();
    notebook = view->notebook;
  }
  void TearDown() override {
    oScreenSixteenPoints = sixteenPoints;
    oScreenOnePoint = onePoint;
    ScreenMeasurePort()->sixteenPoints = sixteenPoints;
    ScreenMeasurePort()->onePoint = onePoint;
    BlankTemplateTest::TearDown();
  }

  void type(const std::string& keys) {
    for (char c : keys) notebook->keystroke(static_cast<unsigned char>(c));
  }
  // The word seen by the filter alone, as if typed elsewhere.
  static void switchOn() {
    for (char c : std::string(kWord)) TestKeystrokeFilter(c);
    ASSERT_TRUE(testmode);
  }
  // The notebook's main theory holds these props alone.
  static void onlyProps(const std::string& props) {
    ZeroTheSel();
    DeleteObj(MainTheory, FirstProp(MainTheory), (*MainTheory)->count);
    AddProps(MainTheory, props);
  }
  static Obj** prop(int32_t n) { return Slot(MainTheory, FirstProp(MainTheory) + n); }
  static Obj** equation(int32_t n) { return Slot(prop(n), 0); }
  static int32_t props() { return (*MainTheory)->count - FirstProp(MainTheory); }
  // A comment of the text inserted as prop n.
  static void comment(int32_t n, const char* text) {
    InsertObj(MainTheory, FirstProp(MainTheory) + n, NewComment(text, 0, 'c'));
  }
  static std::string selected() {
    std::string text;
    for (Sel* s = TheSelection; s->obj; ++s) text += PrintTree(s->obj) + ";";
    return text;
  }
  static std::string theory() {
    std::string text;
    for (int32_t i = 0; i < props(); ++i) text += PrintTree(prop(i)) + " ";
    return text;
  }
  // The code that ended the key's work (0 none), as the main loop's error
  // frame would see it.
  int16_t press(int key) {
    return oPROTECT({ notebook->keystroke(key); });
  }

  FileView* view = nullptr;
  Notebook* notebook = nullptr;
  const oCoord sixteenPoints = oScreenSixteenPoints, onePoint = oScreenOnePoint;
};

struct WordCase {
  const char* typed;
  bool on;
  int64_t beeps;
};

TEST_F(SelfTest, TheWordTypedOnceSwitchesTheModeOnWithTwoBeeps) {
  const WordCase cases[] = {
      {"vornelisk", true, 2},
      {"vvornelisk", false, 0},           // the doubled letter is no new start
      {"vorneliskvornelisk", true, 2},    // the key after the word only resets
      {"vornelisk vornelisk", true, 4},   // with a key between, it completes
      {"xvornelisk", true, 2},
  };
  for (const WordCase& c : cases) {
    SCOPED_TRACE(c.typed);
    ResetSelfTest();
    const int64_t before = oBeepCount();
    for (char key : std::string(c.typed)) EXPECT_EQ(TestKeystrokeFilter(key), 0) << "the letters go on";
    EXPECT_EQ(bool(testmode), c.on);
    EXPECT_EQ(oBeepCount() - before, c.beeps);
  }
}

TEST_F(SelfTest, TheLettersOfTheWordAreTypedAndTheBeepsComeAfterTheLast) {
  onlyProps("(A ?)");
  Select(equation(0), kSelWhole);
  const int64_t before = oBeepCount();
  type("vornelis");
  EXPECT_EQ(oBeepCount(), before) << "no beep before the last letter";
  type("k");
  EXPECT_EQ(oBeepCount() - before, 2);
  EXPECT_EQ(PrintTree(prop(0)), "(A vornelisk)") << "the word is typed as any other keys";
}

// The word is a text of the resource file: emptied, nothing typed turns
// the mode on, not even a key 0 where the word's end would be.
TEST_F(SelfTest, AnEmptySwitchWordKeepsTheModeOff) {
  auto* texts = const_cast<std::vector<std::string>*>(oGetStringList(kGeneralTextBase + kSwitchWordText / 32));
  ASSERT_NE(texts, nullptr);
  std::string& word = (*texts)[kSwitchWordText % 32];
  ASSERT_EQ(word, kWord);
  word.clear();
  for (const int key : std::vector<int>{0, 'v', 'o', 0, 'r', 'n', 'e', 'l', 'i', 's', 'k', 0})
    EXPECT_EQ(TestKeystrokeFilter(key), 0);
  EXPECT_FALSE(testmode);
  EXPECT_EQ(TestKeystrokeFilter(kF1), 0) << "F1 goes on as usual";
  word = kWord;
}

// With the word shipped, a key 0 after its last letter does not reach past it.
TEST_F(SelfTest, AKeyZeroAfterTheWordOnlyResetsTheMatch) {
  for (char c : std::string(kWord)) TestKeystrokeFilter(c);
  ASSERT_TRUE(testmode);
  testmode = 0;
  EXPECT_EQ(TestKeystrokeFilter(0), 0);
  for (char c : std::string(kWord)) TestKeystrokeFilter(c);
  EXPECT_TRUE(testmode) << "typed again, the word completes";
}

TEST_F(SelfTest, BeforeTheWordTheTestKeysGoOnAsUsual) {
  for (int key : {kShiftKeypad1, kF1}) EXPECT_EQ(TestKeystrokeFilter(key), 0) << key;
  onlyProps("(A ?)");
  Select(equation(0), kSelWhole);
  press(kF1);
  EXPECT_EQ(PrintTree(prop(0)), "(A ?)") << "no random integer";
}

// What each test leaves that a person can see.
struct State {
  std::string line;
  uint8_t canTake;
  oCoord sixteenPoints;
  int32_t arbIndex, showPalette;
  bool operator==(const State&) const = default;
};
void PrintTo(const State& s, std::ostream* os) {
  *os << s.line << " take " << int(s.canTake) << " units " << s.sixteenPoints << " index " << s.arbIndex
      << " palette " << s.showPalette;
}

struct TestKeyCase {
  int key;
  const char* name;
  // The test's mark on the state it started from.
  void (*expect)(State* state);
  // The generator whose value a value test puts in place of the selection.
  Obj** (*value)() = nullptr;
};

void canTake(State* s) { s->canTake = 1; }
void testWalked(State* s) { s->arbIndex = 100; }
void nextResolution(State* s) { s->sixteenPoints = 22; }
void firstPalette(State* s) { s->showPalette = 1; }
void nothing(State*) {}

// The generators draw these, so that each gives a plain number: 0 as an
// integer, a rational and a polynomial, 2 as a real.
const std::vector<int> kPlainDraws = {2, 1, 0, 0, 0, 0, 0};

TEST_F(SelfTest, AfterTheWordTheTestKeysRunTheirTestsAndGoNoFurther) {
  const TestKeyCase cases[] = {
      {0x181, "F1", nothing, nuint},       {0x171, "Shift+keypad 1", nothing, nuint},
      {0x182, "F2", nothing, nureal},      {0x172, "Shift+keypad 2", nothing, nureal},
      {0x183, "F3", nothing, nurat},       {0x173, "Shift+keypad 3", nothing, nurat},
      {0x184, "F4", nothing, nupoly},      {0x174, "Shift+keypad 4", nothing, nupoly},
      {0x185, "F5", nothing},              {0x175, "Shift+keypad 5", nothing},
      {0x186, "F6", canTake},              {0x176, "Shift+keypad 6", canTake},
      {0x187, "F7", testWalked},           {0x177, "Shift+keypad 7", testWalked},
      {0x188, "F8", nextResolution},       {0x178, "Shift+keypad 8", nextResolution},
      {0x18B, "F11", nothing},             {0x18C, "F12", testWalked},
      {0x16B, "Shift+keypad +", nothing},  {0x16D, "Shift+keypad -", testWalked},
      {0x16E, "Shift+keypad .", nothing},  {0x16F, "Shift+keypad /", firstPalette},
      // Keys of no test: they lie in the two ranges and go no further.
      {0x170, "Shift+keypad 0", nothing},  {0x179, "Shift+keypad 9", nothing},
      {0x189, "F9", nothing},              {0x18D, "F13", nothing},
      {0x191, "Option+F1", nothing},       {0x19C, "Option+F12", nothing},
      {0x160, "Shift-space", nothing},
  };
  for (const TestKeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    ResetSelfTest();
    switchOn();
    oScreenSixteenPoints = 16;
    notebook->prefs.arbIndex = 7;
    notebook->prefs.showPalette = 0;
    onlyProps("(A ?)");
    comment(1, "the end");  // the assumption is not the last prop
    Select(equation(0), kSelWhole);
    const auto now = [] {
      return State{PrintTree(prop(0)), sCanTake, oScreenSixteenPoints, ThePrefs->arbIndex, ThePrefs->showPalette};
    };
    State expected = now();
    c.expect(&expected);
    if (c.value) {
      inject(kPlainDraws);
      expected.line = "(A " + printed(c.value()) + ")";
      inject(kPlainDraws);
    }
    int taken = 0;
    EXPECT_EQ(oPROTECT({ taken = TestKeystrokeFilter(c.key); }), 0);
    EXPECT_EQ(taken, 1);
    EXPECT_EQ(now(), expected);
  }
}

TEST_F(SelfTest, TheFirstRandomIntegerAndRealOfAFreshProgram) {
  switchOn();
  onlyProps("(A ?) (A ?)");
  comment(2, "the end");
  Select(equation(0), kSelWhole);
  press(kF1);
  ResetSelfTest();
  switchOn();
  ZeroTheSel();
  Select(equation(1), kSelWhole);
  press(0x182);
  EXPECT_EQ(PrintTree(prop(0)), "(A (- 82))");
  EXPECT_EQ(PrintTree(prop(1)), "(A 105.57376438181763)");
}

// The menu command asks first and pauses before it prints; F10 prints at
// once.
TEST_F(SelfTest, F10PrintsTheCardAsTheMenuCommandDoes) {
  switchOn();
  dialogs.script({999, nullptr, 2});
  oSetFakeTicks(60 * 100, 1);  // each read of the clock a tick later: the pause passes
  dialogs.scriptPrint(std::nullopt);
  dialogs.scriptPrint(std::nullopt);
  const int16_t byMenu = oPROTECT({ DoPrintQuickRefCard(); });
  const size_t messages = dialogs.messages.size(), prints = dialogs.printRequests.size();
  EXPECT_EQ(press(kF10), byMenu);
  EXPECT_EQ(dialogs.printRequests.size() - prints, prints);
  EXPECT_EQ(dialogs.messages.size() - messages, messages);
}

TEST_F(SelfTest, AFreshProgramDrawsTheSameValues) {
  const std::vector<int> first = {-26720, -15761, -21858, 26473, -26614, 12061};
  for (int run = 0; run < 2; ++run) {
    ResetSelfTest();
    std::vector<int> drawn;
    for (size_t i = 0; i < first.size(); ++i) drawn.push_back(RandomZ());
    EXPECT_EQ(drawn, first);
  }
}

TEST_F(SelfTest, ValueTestsReplaceEachSelectedItemWhole) {
  switchOn();
  onlyProps("(A (+ a b c))");
  const std::string before = theory();
  for (int key : {0x181, 0x182, 0x183, 0x184}) press(key);
  EXPECT_EQ(theory(), before) << "nothing selected, nothing changes";

  ResetSelfTest();
  switchOn();
  SelectStr(Slot(equation(0), 0), 0, 1);  // a caret range inside a: a goes whole
  Select(Slot(equation(0), 1), kSelWhole);
  Select(Slot(equation(0), 2), kSelWhole);
  notebook->changed = 0;
  press(kF1);
  EXPECT_EQ(PrintTree(prop(0)), "(A (+ (- 82) (- 1) 0))");
  EXPECT_EQ(selected(), "(- 82);(- 1);0;");
  EXPECT_FALSE(notebook->changed);
}

TEST_F(SelfTest, GeneratorsMendWhatTheirDrawsBreak) {
  struct DrawCase {
    const char* name;
    std::vector<int> draws;
    Obj** (*generator)();
    std::string expected;
  };
  std::vector<int> topBit = {1};
  for (int i = 0; i < 31; ++i) topBit.insert(topBit.end(), {1, 0});
  topBit.insert(topBit.end(), {0, 1});
  // The blank notebook has no name for infinity yet: the person takes the
  // one proposed.
  dialogs.script({818, nullptr, 1});
  const DrawCase cases[] = {
      {"an infinite real", {5, 0, 0}, nureal, printed(NewInfinity())},
      {"a NaN", {0, 0, 0}, nureal, "?"},
      {"a zero denominator drawn again", {1, 1, 1, 0, 0, 1, 0, 0, 0, 1, 1, 0, 0, 0}, nurat,
       printed(nDiv(NewInt(3), NewInt(2)))},
      {"the top bit negated", topBit, nuint, printed(NewReal(-2147483648.0))},
  };
  for (const DrawCase& c : cases) {
    SCOPED_TRACE(c.name);
    inject(c.draws);
    EXPECT_EQ(printed(c.generator()), c.expected);
  }
}

// Test notebooks: comments name commands, each assumption is followed by
// the line expected of the command.
class SelfTestWalk : public SelfTest {
 protected:
  void SetUp() override {
    SelfTest::SetUp();
    switchOn();
  }
  int16_t walk() { return press(kF12); }
};

TEST_F(SelfTestWalk, ARightExpectedLineIsReplacedByTheDerivedOne) {
  onlyProps("(A (= y (+ x x))) (A (= y (* 2 x)))");
  comment(0, "#Simplify");
  ASSERT_EQ(walk(), 0);
  ASSERT_EQ(props(), 3);
  EXPECT_EQ((*prop(2))->type, 'C') << "the derived line took the expected one's place";
  EXPECT_EQ(selected(), "");
}

TEST_F(SelfTestWalk, AWrongExpectedLineStopsTheRunShowingOne) {
  onlyProps("(A (= y (+ x x))) (A (= y (* 2 x))) (A (= z (+ x x x))) (A (= z (* 2 x)))");
  comment(0, "#Simplify");
  EXPECT_EQ(walk(), kErrSelfTestFailed);
  ASSERT_NE(ErrorObj, nullptr);
  EXPECT_EQ(PrintTree(ErrorObj), "1");
  oDropError();
  ASSERT_EQ(props(), 6);
  EXPECT_EQ((*prop(2))->type, 'C') << "the first result is kept";
  EXPECT_EQ((*prop(4))->type, 'C') << "the new line stands beside the wrong one";
  EXPECT_EQ(PrintTree(prop(5)), "(A (= z (* 2 x)))");
}

TEST_F(SelfTestWalk, DirectivesAndTheirErrors) {
  struct DirectiveCase {
    const char* directive;
    const char* props;
    int16_t code;
  };
  const DirectiveCase cases[] = {
      {"#Expand", "(A (= y (^ (+ x 1) 2)))", kErrSelfTestFailed},  // nothing expected after it
      {"#Frobnicate", "(A (= y x)) (A (= y x))", kErrUnknownTestCommand},
      {"#expand", "(A (= y x)) (A (= y x))", kErrUnknownTestCommand},  // exactly, case included
      {"@Nonsense", "(A (= y x)) (A (= y x))", kErrUnknownTestGraph},
  };
  for (const DirectiveCase& c : cases) {
    SCOPED_TRACE(c.directive);
    onlyProps(c.props);
    comment(0, c.directive);
    const int32_t before = props();
    EXPECT_EQ(walk(), c.code);
    oDropError();
    EXPECT_EQ(props(), before) << "no command ran";
  }
}

TEST_F(SelfTestWalk, ParenthesesSwitchAutomaticSimplification) {
  onlyProps("(A x)");
  comment(0, "(");
  walk();
  EXPECT_EQ(notebook->prefs.autoSimplify, 0);
  DeleteObj(MainTheory, FirstProp(MainTheory), FirstProp(MainTheory) + 1);
  comment(0, ")");
  walk();
  EXPECT_EQ(notebook->prefs.autoSimplify, 1);
}

TEST_F(SelfTestWalk, ACommentInAGraphRowStopsTheRunAtOnce) {
  onlyProps("(A (= y (^ x 2))) (A (= y x))");
  comment(0, "@Linear");
  comment(2, "a note");
  (*prop(2))->level = kContinuesRow;
  EXPECT_EQ(walk(), kErrSelfTestFailed);
  oDropError();
  EXPECT_EQ(props(), 4);
}

TEST_F(SelfTestWalk, WithoutDirectivesOnlyTheIndexAndTheSelectionChange) {
  onlyProps("(A (= y (^ x 2))) (A (= z 1))");
  comment(1, "a plain remark");
  comment(3, "the end");
  notebook->prefs.arbIndex = 3;
  const std::string before = theory();
  EXPECT_EQ(walk(), 0);
  EXPECT_EQ(theory(), before);
  EXPECT_EQ(notebook->prefs.arbIndex, 100);
  EXPECT_EQ(selected(), "(= z 1);") << "the last assumption's equation";
}

TEST_F(SelfTestWalk, AnInterruptionStopsTheRunAtTheNextProp) {
  onlyProps("(A (= y (^ (+ x 1) 2))) (A (= y (+ (^ x 2) (* 2 x) 1)))");
  comment(0, "#Expand");
  oSetFakeTicks(1000, 6);
  mResetBreathClock();
  oScriptInterruption(1);
  EXPECT_EQ(walk(), kErrInterrupted);
  oScriptInterruption(0);
  EXPECT_EQ(props(), 3) << "nothing was derived";
}

// The notebook of cases a person runs (tests/selftest/commands.vsk), opened
// as its file: every case of the 17 command names and of a new graph
// passes, each expected line giving way to the derived one. Taylor asks
// its dialog, answered OK as it opens.
TEST_F(SelfTestWalk, TheNotebookOfCasesPassesWhole) {
  const std::string cases = ReadFile(TestFixturesFolder() + "/../selftest/commands.vsk");
  ASSERT_FALSE(cases.empty());
  WriteFile(home.at("commands.vsk"), cases);
  oFilename file;
  mConvertNSPathToFilename(home.path(), &file, "commands.vsk");
  FileView* opened = OpenFileView(&file, false);
  ASSERT_NE(opened, nullptr);
  static_cast<oWindow*>(opened->parent)->activate();
  notebook = opened->notebook;
  constexpr int16_t kTaylorDialog = 823, kTaylorOK = 13;
  dialogs.script({kTaylorDialog, nullptr, kTaylorOK});
  const int32_t before = props();
  ASSERT_EQ(walk(), 0) << theory();
  EXPECT_TRUE(dialogs.answers.empty()) << "the Taylor dialog came";
  // Each expected line gave way to the derived one; the substitution
  // declared its new variable u.
  EXPECT_EQ(props(), before + 1);
  int32_t derived = 0;
  Obj** graphCase = nullptr;
  for (int32_t i = 0; i < props(); ++i) {
    derived += (*prop(i))->type == 'C';
    if ((*prop(i))->type == 'T') graphCase = prop(i);
  }
  EXPECT_EQ(derived, 17) << "a derived line for each command's case";
  ASSERT_NE(graphCase, nullptr) << "the new graph's case, in a case theory of its own";
  std::string kinds;
  for (int32_t i = FirstProp(graphCase); i < (*graphCase)->count; ++i) kinds += static_cast<char>((*Slot(graphCase, i))->type);
  EXPECT_EQ(kinds, "QQAG") << "the new graph in the expected one's place";
}

TEST_F(SelfTestWalk, SelectMeTakesTheFirstEquivalentPartParentFirst) {
  onlyProps("(A (+ (* 2 x) (* 2 x))) (A (* 2 x)) (A (+ (* 2 x) (* 2 x)))");
  ZeroTheSel();
  EXPECT_EQ(SelectMe(equation(0), equation(1)), 1);
  EXPECT_EQ(SelectMe(equation(0), equation(1)), 1);
  EXPECT_EQ(SelectMe(equation(0), equation(1)), 0) << "both parts are selected";
  std::vector<Obj**> chosen;
  for (Sel* s = TheSelection; s->obj; ++s) chosen.push_back(s->obj);
  EXPECT_EQ(chosen, (std::vector<Obj**>{Slot(equation(0), 0), Slot(equation(0), 1)}));
  ZeroTheSel();
  EXPECT_EQ(SelectMe(equation(0), equation(2)), 1);
  EXPECT_EQ(selected(), "(+ (* 2 x) (* 2 x));") << "the parent before its parts";
}

// The memory report, the resolution and the small switches.
class SelfTestScreen : public SelfTest {
 protected:
  void SetUp() override {
    SelfTest::SetUp();
    switchOn();
  }
  void TearDown() override {
    oClearFakeFreeMemory();
    SelfTest::TearDown();
  }
};

TEST_F(SelfTestScreen, TheMemoryReportNeedsThePaletteAndShowsWhatTestFiveTook) {
  oSetFakeFreeMemory(50000000);
  SetActivePalette(1);
  ASSERT_EQ(ThePalettePane, nullptr) << "the palette shown at start is hidden";
  press(0x18B);
  EXPECT_EQ(omind, 0) << "no palette, no report";
  SetActivePalette(1);
  ASSERT_NE(ThePalettePane, nullptr);
  press(0x18B);
  EXPECT_EQ(omind, 1);
  const int64_t first = lastpmem;
  press(0x185);
  // The machine sees the block taken.
  oSetFakeFreeMemory(50000000 - 100000);
  press(0x16E);
  EXPECT_EQ(omind, 2);
  EXPECT_GE(first - lastpmem, 100000) << "consumed/leaked";
}

TEST_F(SelfTestScreen, TestEightCyclesTheResolutionOfEveryPaneAndNotebook) {
  ASSERT_NE(ThePalettePane, nullptr) << "the new notebook shows the palette";
  oScreenSixteenPoints = 16;
  oScreenOnePoint = 1;
  onlyProps("(A (= y x))");
  // Laid out for the screen, as the notebook's window lays it out.
  const auto layOut = [this] {
    SetUpdatePrefs(&notebook->prefs);
    SetSizePort(ScreenMeasurePort());
    DeSizeNotebook(notebook);
    SizeTree(MainTheory, 0);
  };
  layOut();
  const oCoord tall = (*prop(0))->where.bottom - (*prop(0))->where.top;
  const oCoord units[] = {22, 67, 16}, points[] = {1, 4, 1};
  for (int i = 0; i < 3; ++i) {
    press(kF8);
    EXPECT_EQ(oScreenSixteenPoints, units[i]);
    EXPECT_EQ(oScreenOnePoint, points[i]);
    EXPECT_EQ(view->sixteenPoints, units[i]);
    EXPECT_EQ(ThePalettePane->sixteenPoints, units[i]);
    EXPECT_EQ(ActiveNotebook, notebook);
    layOut();
    const double ratio = double((*prop(0))->where.bottom - (*prop(0))->where.top) / tall;
    EXPECT_NEAR(ratio, units[i] / 16.0, 0.1 * units[i] / 16.0) << "the line laid out at " << units[i];
  }
}

TEST_F(SelfTestScreen, TestMinusFiveLeavesAFileOfTheLongNameAlone) {
  const std::string name = "this file name is much longer than 32 chars";
  WriteFile(home.at(name), "kept");
  char* outer = getcwd(nullptr, 0);
  ASSERT_EQ(chdir(home.path().c_str()), 0);
  press(0x16B);
  EXPECT_EQ(chdir(outer), 0);
  free(outer);
  EXPECT_EQ(ReadFile(home.at(name)), "kept") << "byte for byte";
}
}  // namespace
