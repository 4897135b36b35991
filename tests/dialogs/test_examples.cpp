// The guided examples: the pause on the tick clock, the settings a run
// changes and puts back however it ends, each script played into a new
// notebook made from the template with every step dialog answered OK, a
// run stopped at a step, and the illustrations the step dialogs show.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "base/backend.h"
#include "base/breath.h"
#include "base/error.h"
#include "base/events.h"
#include "dialogs/commands.h"
#include "dialogs/examples.h"
#include "documentsupport/dialogturns_fixture.h"
#include "documentsupport/notebook_fixture.h"
#include "expr/dialogwidget.h"
#include "expr/settings.h"
#include "expr/theory.h"
#include "graphs/curves.h"
#include "graphs/newgraph.h"
#include "layout/typing.h"
#include "layout/usercommand.h"
#include "notebook/nbwindow.h"
#include "notebook/notebook.h"
#include "notebook/commands.h"
#include "platform/dialogwidget.h"
#include "platform/eventqueue.h"
#include "platform/events.h"
#include "platform/headless.h"
#include "platform/resources.h"
#include "platform/ticks.h"
#include "shell/events.h"
#include "shell/genmenu.h"
#include "shell/menubar.h"
#include "shell/startup.h"
#include "support/ink.h"
#include "support/tempfolder.h"
#include "support/trees.h"

namespace {

// Ticks the fake clock moves at every read while scripts play: just
// under a second, so that a pause breathes at least once, as a real one
// of two to three seconds does, and is over after a few reads.
constexpr int64_t kPausesInstant = 59;
constexpr int kOk = ScriptedDialogHost::kOkItem;
constexpr int kCancel = ScriptedDialogHost::kCancelItem;

// The active notebook's props, counted from its last.
Obj** line(int32_t fromEnd) { return Slot(MainTheory, (*MainTheory)->count - 1 - fromEnd); }
std::string lineText(int32_t fromEnd) { return PrintTree(line(fromEnd)); }
int32_t lineCount() { return (*MainTheory)->count; }
// The text without the marks of references and typed numbers, the same
// as typed and once the notebook has compiled it.
std::string plainText(int32_t fromEnd) {
  std::string text = lineText(fromEnd);
  std::erase_if(text, [](char ch) { return ch == '$' || ch == '#'; });
  return text;
}
Obj** equationOf(Obj** prop) { return Slot(prop, 0); }
double rightValue(Obj** prop) {
  Obj** value = Slot(equationOf(prop), 1);
  return (*value)->type == 'r' ? (*value)->data.realval : std::nan("");
}
// The prop after the first whose text is the line.
Obj** propAfter(const std::string& line) {
  for (int32_t i = FirstProp(MainTheory); i + 1 < lineCount(); ++i)
    if (PrintTree(Slot(MainTheory, i)) == line) return Slot(MainTheory, i + 1);
  return nullptr;
}
// The type codes of a graph's props.
std::string plotsOf(Obj** graph) {
  std::string kinds;
  if (!graph) return kinds;
  for (int32_t k = FirstProp(graph); k < (*graph)->count; ++k) kinds += static_cast<char>((*Slot(graph, k))->type);
  return kinds;
}

// The program as it starts with the template notebook of its resources in
// a fresh home, and no notebook open.
class GuidedExamples : public ProgramStartTest {
 protected:
  void SetUp() override {
    WriteFile(home.at("data/Zelkovar/NewNote.vsk"),
              ReadFile(oResourceFolder() + "/Zelkovar/NewNote.vsk"));
    ProgramStartTest::SetUp();
    oSetFakeTicks(60 * 1000, kPausesInstant);
    // A person runs an example from the menu: the program is in front.
    mWeAreInFront = 1;
  }
  void TearDown() override {
    oScriptInterruption(0);
    oClearInterruption();
    mUserAnxious = 0;
    mWeAreInFront = 0;
    ProgramStartTest::TearDown();
  }

  // The step dialogs first to last answered by the item; at, when given,
  // runs while the dialog of that number is up.
  void answer(int16_t first, int16_t last, int item = kOk, const std::function<void(int16_t)>& at = nullptr) {
    for (int16_t d = first; d <= last; ++d) {
      dialogs.script({d, at ? [at, d](oDialogItems&) { at(d); } : std::function<void(oDialogItems&)>(), item});
    }
  }
  std::vector<int16_t> shownDialogs() const {
    std::vector<int16_t> ids;
    for (const auto& [id, items] : dialogs.shown) ids.push_back(id);
    return ids;
  }
  static std::vector<int16_t> run(int16_t first, int16_t last) {
    std::vector<int16_t> ids;
    for (int16_t d = first; d <= last; ++d) ids.push_back(d);
    return ids;
  }
  // A notebook of the template, active, as the examples find it.
  static void openNotebook() {
    DoNewNotebook();
    static_cast<oWindow*>(NBViewList->parent)->activate();
  }

  TempHome home;
};

// The pause ----------------------------------------------------------------

class ExamplePause : public GuidedExamples {
 protected:
  // The reads of the clock a pause makes besides its own, at most.
  static constexpr int64_t kBreathReads = 4;
};

TEST_F(ExamplePause, LastsUntilTheClockPassesTwoWholeSecondsBeyondItsOwn) {
  const struct {
    int64_t start;  // a tick within a second
    int64_t lasts;
  } cases[] = {{60 * 500, 180}, {60 * 500 + 59, 121}, {60 * 500 + 30, 150}};
  for (const auto& c : cases) {
    oSetFakeTicks(c.start, 1);  // each read one tick later
    DoWait();
    // Breathing reads the clock too, so the pause ends within a few reads
    // of the tick it waits for.
    const int64_t lasted = oPlatformTicks() - c.start;
    EXPECT_GE(lasted, c.lasts) << "started at tick " << c.start;
    EXPECT_LE(lasted, c.lasts + kBreathReads) << "started at tick " << c.start;
  }
}

TEST_F(ExamplePause, APendingPressEndsItAtOnceAndEveryPauseAfterIt) {
  mWeAreInFront = 1;
  oSetFakeTicks(60 * 500, 1);
  oQueueEvent(oStampedEvent(kKeyDown, 'a', nullptr));
  for (int pause = 0; pause < 3; ++pause) {
    const int64_t start = oPlatformTicks();
    DoWait();
    EXPECT_LT(oPlatformTicks() - start, 60) << "pause " << pause << " ended at once";
  }
  oEventRecord left;
  EXPECT_TRUE(oFindQueuedEvent(kKeyDownMask, false, &left)) << "the press is left for whoever fetches events next";
}

TEST_F(ExamplePause, CtrlPeriodInAPauseInterrupts) {
  oSetFakeTicks(60 * 500, 1);
  oRequestInterruption();
  mBreathSoon();
  EXPECT_EQ(oPROTECT(DoWait()), kErrInterrupted);
  oDropError();
}

// The scripts ------------------------------------------------------------

// A dialog the run shows and the item the user closes it with: the step
// dialogs, and the questions the program asks of what they type.
struct Shown {
  int16_t dialog;
  int item = kOk;
};
std::vector<Shown> steps(int16_t first, int16_t last) {
  std::vector<Shown> all;
  for (int16_t d = first; d <= last; ++d) all.push_back({d});
  return all;
}
std::vector<Shown> operator+(std::vector<Shown> a, const std::vector<Shown>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
constexpr int16_t kDeclareName = 814, kDeclareSpecial = 815, kNameAFunction = 818;
constexpr int16_t kLargeResult = 820;
constexpr int16_t kGraphVariables2 = 852, kGraphVariables3 = 853, kGraphVariables4 = 854, kGraphVariables5 = 855;
constexpr int kUseThis = 1, kGoOn = 1;
const std::vector<Shown> kDeclare = {{kDeclareName}};

class ExampleScripts : public GuidedExamples {};

// What each example shows (its step dialogs in order, and the questions
// the program asks of what it types, answered as a user would) and what
// it leaves.
struct ScriptCase {
  const char* name;
  void (*example)();
  std::vector<Shown> shown;
  std::function<void()> left;
  int16_t atDialog = 0;
  std::function<void()> at = nullptr;
};
const std::vector<ScriptCase>& scriptCases() {
  static const std::string sinTwoZ = "(A (; $sin (* 2 $z)))";
  static const std::vector<ScriptCase> cases = {
      {"A1", DoExampleA1, steps(856, 861), [] { EXPECT_EQ(lineText(0), "(A (= y (^ x #2)))"); }},
      {"A2", DoExampleA2, steps(862, 870), [] { EXPECT_EQ(lineText(0), "(A (= (; sin (( (% (( (+ x (- #1)))))) (^ e #2)))"); }},
      {"A3", DoExampleA3, steps(871, 879), [] { EXPECT_EQ(lineText(0), "(A (= (/ (+ #5 (- x)) (( (+ #2 x))) (* ln (( #3))))"); }},
      {"A4", DoExampleA4, steps(880, 885), [] { EXPECT_EQ(lineText(0), "(A (+ \xB9 (- e) (* #30 \xA1)))"); }},
      {"B1", DoExampleB1, steps(886, 889), [] { EXPECT_NEAR(rightValue(line(0)), 168.2943999597, 1e-9); }},
      {"B2", DoExampleB2, steps(890, 896), [] { EXPECT_NEAR(rightValue(line(0)), 2.8099288189, 1e-8); }},
      {"B3", DoExampleB3, steps(897, 901) + std::vector<Shown>{{kDeclareSpecial, kUseThis}},
       [] { EXPECT_EQ(PrintTree(Slot(equationOf(line(0)), 1)), "(/ 1 2)"); }},
      {"C1", DoExampleC1, steps(902, 904) + std::vector<Shown>{{kNameAFunction}, {kLargeResult, kGoOn}} + steps(905, 905),
       [] { EXPECT_EQ((*line(0))->type, 'C') << "the factored form"; }},
      {"C2", DoExampleC2, steps(906, 909), [] { EXPECT_EQ(PrintTree(Slot(equationOf(line(0)), 1)), "(* (^ $x 2) (+ $x (- 1)))"); }},
      {"C3", DoExampleC3, steps(910, 915), [] { EXPECT_EQ(lineText(0), "(C (= (^ $x 2) 8))"); }},
      {"D1", DoExampleD1, steps(916, 921), [] { EXPECT_EQ(lineText(0), "(C (= $x (/ 4 3)))"); }},
      {"D2", DoExampleD2, steps(922, 925),
       [] {
         EXPECT_EQ(lineText(1), "(T (C (= $x (* (/ 1 2) (+ (% 13) 5)))))");
         EXPECT_EQ(lineText(0), "(T (C (= $x (* (/ 1 2) (+ (- (% 13)) 5)))))");
       }},
      {"D3", DoExampleD3, steps(926, 931), [] { EXPECT_EQ(lineText(0), "(C (= $x (^ 4 (/ 1 16))))"); }},
      {"E1", DoExampleE1, steps(932, 935),
       [] {
         Obj** graph = propAfter("(A (= $y (^ $x 2)))");
         ASSERT_NE(graph, nullptr);
         EXPECT_EQ((*graph)->type, 'G');
         EXPECT_EQ(plotsOf(graph).back(), 'L') << "a curve";
       }},
      {"E2", DoExampleE2, steps(936, 942) + std::vector<Shown>{{kGraphVariables2}} + steps(943, 943),
       [] { EXPECT_EQ(plotsOf(propAfter("(A (= $y (^ $x 2)))")).substr(9), "LL") << "both curves"; }},
      {"E3", DoExampleE3, steps(944, 945) + kDeclare + steps(946, 947) + std::vector<Shown>{{kGraphVariables3}, {kNameAFunction}},
       [] { EXPECT_EQ(plotsOf(line(0)).back(), 'S') << "the point"; }},
      {"F1", DoExampleF1, steps(948, 950) + std::vector<Shown>{{kGraphVariables3}} + steps(951, 951),
       [] {
         EXPECT_EQ((*line(0))->type, 'Z');
         EXPECT_EQ(plotsOf(line(0)).back(), 'D') << "a surface";
       }},
      {"F2", DoExampleF2,
       steps(952, 954) + std::vector<Shown>{{kGraphVariables3}} + steps(955, 958) + std::vector<Shown>{{kGraphVariables3}} +
           steps(959, 959),
       [] { EXPECT_EQ(plotsOf(propAfter("(A (= $z (+ (^ $x 2) (^ $y 2))))")).substr(12), "DD") << "both surfaces"; }},
      {"F3", DoExampleF3, steps(960, 961) + kDeclare + steps(962, 963) + std::vector<Shown>{{kGraphVariables4}, {kNameAFunction}},
       [] { EXPECT_EQ(plotsOf(line(0)).back(), 'S') << "the point in space"; }},
      {"F4", DoExampleF4, steps(964, 965) + kDeclare + kDeclare + steps(966, 967) + std::vector<Shown>{{kGraphVariables5}},
       [] { EXPECT_EQ(plotsOf(line(0)).back(), 'L') << "the curve in space"; }},
      {"G1", DoExampleG1, steps(968, 972), [] { EXPECT_EQ(lineText(0), "(C (= (+ $x 9) 12))"); }},
      {"G2", DoExampleG2, steps(973, 977), [] { EXPECT_EQ(lineText(0), "(C (= (+ $y 13) 20))"); }},
      {"G3", DoExampleG3, steps(978, 982),
       [] { EXPECT_EQ(lineText(0), "(C (= (; $sin (* 2 $z)) (* 2 (; $sin $z) (; $cos $z))))"); }, 981,
       [] { EXPECT_EQ(lineText(0), sinTwoZ) << "the rule without the wildcard leaves sin(2z) alone"; }},
      {"G4", DoExampleG4, steps(983, 984) + kDeclare + steps(985, 989),
       [] {
         Obj** value = propAfter("(A (; $g 3))");
         ASSERT_NE(value, nullptr);
         EXPECT_NEAR(rightValue(value), 3.1411200081, 1e-9);
       }},
      {"G5", DoExampleG5, steps(990, 990) + std::vector<Shown>{{kGraphVariables2}} + steps(991, 993),
       [] {
         ASSERT_NE(TheNewGraph, nullptr);
         Obj** plot = Slot(TheNewGraph, (*TheNewGraph)->count - 1);
         ASSERT_EQ((*plot)->type, 'L');
         const CurvePlot* c = CurvePlotOf(plot);
         EXPECT_EQ(c->colorpopup.value, 0xFF0000);
         EXPECT_EQ(c->color.red, 255);
         EXPECT_EQ(c->color.green, 0);
         EXPECT_EQ(c->color.blue, 0);
         EXPECT_EQ(c->color.alpha, 255);
       }},
  };
  return cases;
}

// A press during the replay, with the step dialogs on the dialog runtime:
// it ends every pause after the step it came in, and the next step
// dialog takes it, so that the pauses after it last again.
class ExamplePauseOnTheRuntime : public DialogTurnsTest<GuidedExamples> {};

TEST_F(ExamplePauseOnTheRuntime, APressEndsThePausesOfItsStepOnly) {
  openNotebook();
  mWeAreInFront = 1;
  oSetFakeTicks(60 * 1000, 1);
  std::vector<int64_t> ticksAt;
  const auto ok = [this, &ticksAt](bool pressAfter) {
    return [this, &ticksAt, pressAfter] {
      ticksAt.push_back(oPlatformTicks());
      oQueueEvent(clickOn(2));
      if (pressAfter) oQueueEvent(oStampedEvent(kKeyDown, 'a', nullptr));
    };
  };
  turns = {{856, ok(true)}, {857, ok(false)}, {858, ok(false)}, {859, ok(false)}, {860, ok(false)}, {861, ok(false)}};
  ASSERT_EQ(oPROTECT(DoExampleA1()), 0);
  EXPECT_EQ(shown, run(856, 861));
  ASSERT_EQ(ticksAt.size(), 6u);
  // A pause lasts at least 121 ticks; each step has two.
  EXPECT_LT(ticksAt[1] - ticksAt[0], 121) << "both pauses after the first step ended at once";
  EXPECT_GE(ticksAt[2] - ticksAt[1], 2 * 121) << "the second step's pauses lasted";
  EXPECT_EQ(plainText(0), "(A (= y (^ x 2)))");
}

// The run settings ------------------------------------------------------

struct Settings {
  int autoSimplify, autoCasing, fortranish, immediateRecalc;
  bool operator==(const Settings&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Settings& s) {
  return out << "{" << s.autoSimplify << ", " << s.autoCasing << ", " << s.fortranish << ", " << s.immediateRecalc
             << "}";
}

Settings settingsOf(const Notebook* notebook) {
  return {AutoSimplifyMode, notebook->prefs.autoCasing, Fortranish, notebook->prefs.immediateRecalc};
}
Settings settingsNow() { return settingsOf(ActiveNotebook); }

class ExampleSettings : public GuidedExamples {
 protected:
  // Puts in force the settings a run finds: the other value than the one
  // the example sets, 0 for those it leaves alone, and the notebook's own
  // auto-simplify too, so that PrefsChanged would bring back the wrong
  // one. The typing mode of those it leaves alone is the notebook's, which
  // typing takes again at every key.
  static Settings foundFor(const Settings& example) {
    const auto other = [](int mine) { return mine >= 0 ? 1 - mine : 0; };
    const Settings found = {other(example.autoSimplify), other(example.autoCasing),
                            example.fortranish >= 0 ? 1 - example.fortranish : ActiveNotebook->prefs.fortranish,
                            other(example.immediateRecalc)};
    ActiveNotebook->prefs.autoSimplify = static_cast<uint8_t>(found.autoSimplify);
    AutoSimplifyMode = static_cast<uint8_t>(found.autoSimplify);
    ActiveNotebook->prefs.autoCasing = static_cast<uint8_t>(found.autoCasing);
    Fortranish = static_cast<uint8_t>(found.fortranish);
    ActiveNotebook->prefs.immediateRecalc = static_cast<uint8_t>(found.immediateRecalc);
    return found;
  }
};

// One example of each group of settings and the values it runs with: -1
// where it leaves a setting as it finds it.
struct SettingsCase {
  const char* name;
  Settings during;
};
const SettingsCase kSettingsCases[] = {
    {"A1", {-1, -1, -1, -1}}, {"C1", {0, -1, 1, -1}}, {"C2", {0, -1, 1, 1}},
    {"D1", {0, -1, -1, -1}},  {"D2", {1, -1, -1, -1}}, {"D3", {1, 0, -1, -1}},
    {"F1", {-1, -1, 1, -1}},  {"G1", {0, -1, 1, 1}},   {"G2", {0, -1, 1, 1}},
};
const ScriptCase& scriptOf(const std::string& name) {
  for (const ScriptCase& c : scriptCases())
    if (c.name == name) return c;
  ADD_FAILURE() << name;
  return scriptCases().front();
}

// The values in force during the run: the example's, else those found.
Settings inForce(const Settings& example, const Settings& found) {
  const auto pick = [](int mine, int other) { return mine >= 0 ? mine : other; };
  return {pick(example.autoSimplify, found.autoSimplify), pick(example.autoCasing, found.autoCasing),
          pick(example.fortranish, found.fortranish), pick(example.immediateRecalc, found.immediateRecalc)};
}

enum class Ending { complete, cancelled, interruptedInAPause };

TEST_F(ExampleSettings, HoldDuringTheRunAndComeBackHoweverItEnds) {
  for (const Ending ending : {Ending::complete, Ending::cancelled, Ending::interruptedInAPause}) {
    for (const SettingsCase& c : kSettingsCases) {
      SCOPED_TRACE(std::string(c.name) + " ending " + std::to_string(static_cast<int>(ending)));
      const ScriptCase& script = scriptOf(c.name);
      openNotebook();
      Notebook* notebook = ActiveNotebook;
      const Settings example = c.during;
      const Settings found = foundFor(example);
      Settings during = {};
      const auto atFirst = [&](int16_t) {
        during = settingsNow();
        if (ending == Ending::interruptedInAPause) {
          oRequestInterruption();
          mBreathSoon();
        }
      };
      dialogs.answers.clear();
      const int16_t first = script.shown.front().dialog;
      answer(first, first, ending == Ending::cancelled ? kCancel : kOk, atFirst);
      if (ending == Ending::complete)
        for (size_t i = 1; i < script.shown.size(); ++i)
          dialogs.script({script.shown[i].dialog, nullptr, script.shown[i].item});
      const int16_t code = oPROTECT(script.example());
      oDropError();
      oClearInterruption();
      EXPECT_EQ(code, ending == Ending::interruptedInAPause ? kErrInterrupted : 0);
      EXPECT_EQ(during, inForce(example, found)) << "during the run";
      ASSERT_EQ(ActiveNotebook, notebook);
      EXPECT_EQ(settingsNow(), found) << "after it";
      EXPECT_TRUE(dialogs.answers.empty());
    }
  }
}

// The headless back end telling of each beep.
class BeepingBackend final : public oHeadlessBackend {
 public:
  explicit BeepingBackend(std::function<void()> heard) : onBeep(std::move(heard)) {}
  void beep() override {
    onBeep();
    oHeadlessBackend::beep();
  }

 private:
  std::function<void()> onBeep;
};

// Learn ▸ Algebra on an Expression ▸ Factoring chosen in the main loop,
// which finds no notebook in front: the example makes one from the
// template (auto-simplify on, the typing mode 1), runs with auto-simplify
// off, and Ctrl+period in the pause after its first step ends it; the
// loop only beeps, once the settings are back.
TEST_F(ExampleSettings, InterruptedFromTheMenuItBeepsWithItsSettingsBack) {
  Notebook* played = nullptr;
  Settings during = {};
  dialogs.script({902,
                  [&](oDialogItems&) {
                    played = ActiveNotebook;
                    during = settingsNow();
                    oRequestInterruption();
                    mBreathSoon();
                  },
                  kOk});
  oEventRecord choice;
  choice.what = kMouseDown;
  choice.message = 168u << 16 | 1;
  choice.modifiers = kButtonUp;
  choice.window = mMenuBarWindow;
  choice.part = kInMenuBar;
  oQueueEvent(choice);
  // The settings when the main loop beeps, before the loop goes on (here
  // to quit, its menu bar closed once the queue is empty).
  std::vector<Settings> atBeeps;
  BeepingBackend backend([&] { atBeeps.push_back(settingsOf(played)); });
  oSetBackend(&backend);
  KeepRunning = 1;
  oHeadlessCloseWhenIdle(mMenuBarWindow);
  mRunMainLoop();
  oInstallHeadlessBackend();
  oClearInterruption();
  EXPECT_EQ(shownDialogs(), std::vector<int16_t>{902});
  EXPECT_EQ(during, (Settings{0, 1, 1, 1}));
  EXPECT_EQ(atBeeps, std::vector<Settings>{(Settings{1, 1, 1, 1})}) << "one beep, the settings back";
  EXPECT_TRUE(dialogs.messages.empty()) << "no error shown";
}

TEST_F(ExampleSettings, WithNoActiveNotebookNoRecalcSettingIsTouched) {
  openNotebook();
  Notebook* notebook = ActiveNotebook;
  notebook->prefs.immediateRecalc = 0;
  ResetActiveNotebook();
  {
    RunSettingsScope scope({.autoSimplify = 0, .immediateRecalc = 1});
    EXPECT_EQ(AutoSimplifyMode, 0);
    EXPECT_EQ(notebook->prefs.immediateRecalc, 0);
  }
  EXPECT_EQ(notebook->prefs.immediateRecalc, 0);
}

// Each example played on a notebook of the template, every step dialog
// answered OK and every question the program asks of the typed lines
// answered as the user would; pauses end at once. What each leaves.
TEST_F(ExampleScripts, EachShowsItsStepsInOrderAndLeavesItsResult) {
  for (const ScriptCase& c : scriptCases()) {
    SCOPED_TRACE(c.name);
    if (c.example != DoExampleA1) openNotebook();  // the first finds none and makes its own
    dialogs.answers.clear();
    dialogs.shown.clear();
    dialogs.messages.clear();
    std::vector<int16_t> expected;
    for (const Shown& s : c.shown) {
      const std::function<void()> at = s.dialog == c.atDialog ? c.at : nullptr;
      dialogs.script({s.dialog, at ? [at](oDialogItems&) { at(); } : std::function<void(oDialogItems&)>(), s.item});
      expected.push_back(s.dialog);
    }
    EXPECT_EQ(oPROTECT(c.example()), 0);
    oDropError();
    EXPECT_EQ(shownDialogs(), expected);
    for (const auto& m : dialogs.messages) ADD_FAILURE() << "message " << m.dialogId << ": " << m.text;
    ASSERT_NE(ActiveNotebook, nullptr);
    c.left();
    EXPECT_EQ(DialogWidgetObj, nullptr);
  }
}

TEST_F(ExampleScripts, TheIndexedLinesAreGraphedWithoutAPause) {
  const std::span<const ExampleAction> g5 = ExampleScriptOf(ExampleName::G5).actions;
  auto at = g5.begin();
  while (at != g5.end() && !(at->act == ExampleAct::step && at->code == 990)) ++at;
  ASSERT_NE(at, g5.end());
  for (++at; at != g5.end() && at->act != ExampleAct::step; ++at) EXPECT_NE(at->act, ExampleAct::pause);
}

// The typing mode ---------------------------------------------------------

// The prop a person types "a^2+b" into, on a new line, once a run is over.
std::string typedByAPerson() {
  tUserCommand(kCmdNewAssumption, 1);
  for (const char* k = "a^2+b"; *k; ++k) tUserCommand(static_cast<uint8_t>(*k), 1);
  return PrintTree(GetObjProp(TheSelection[0].obj));
}
// "a^2+b" as each typing mode types it: the exponent guards the sum in
// mode 0 and guards nothing in mode 1.
const char* const kTypedInMode[] = {"(A (^ a (+ #2 b)))", "(A (+ (^ a #2) b))"};

class ExampleTypingMode : public GuidedExamples {};

// The examples that set typing mode 1, started in a notebook of mode 0 and
// of mode 1: a line the script types, read while the step dialog after it
// is up, comes out as mode 1 types it; the run is completed, cancelled at
// that dialog or interrupted in the pause after it; afterwards the
// notebook keeps its own mode and a person's typing follows it.
TEST_F(ExampleTypingMode, AnExampleTypesItsScriptInItsModeAndTheNotebookKeepsItsOwn) {
  const struct {
    const char* name;
    int16_t after;  // the step dialog up once the line is typed
    const char* typed;
  } cases[] = {
      {"C1", 903, "(A (+ (^ z #3) (- (* #4 z)) #1))"},
      {"C2", 907, "(A (+ (^ x #3) (- (^ x #2))))"},
      {"C3", 911, "(A (= (+ (^ x #2) (- #5)) #3))"},
      {"F1", 949, "(A (= z (+ (^ x #2) (- (^ y #2)))))"},
      {"F2", 953, "(A (= z (+ (^ x #2) (^ y #2))))"},
      {"F3", 961, "(A (= P (( (m 1 3 #1 #2 (- #3)))))"},
      {"F4", 965, "(A (= F (( (m 1 3 t (^ t #2) (^ t #3)))))"},
      {"G1", 969, "(A (+ x #9))"},
      {"G2", 974, "(A (+ y #13))"},
      {"G3", 981, "(A (; $sin (* 2 $z)))"},
      {"G4", 984, "(A (= (* g (( x)) (+ x (; sin (( x)))))"},
      {"G5", 991, "(A (= (_ $y 2) (+ (* 2 $x) 1)))"},
  };
  for (const Ending ending : {Ending::complete, Ending::cancelled, Ending::interruptedInAPause}) {
    for (const uint8_t mode : {0, 1}) {
      for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " in a notebook of mode " + std::to_string(mode) + ", ending " +
                     std::to_string(static_cast<int>(ending)));
        openNotebook();
        ActiveNotebook->prefs.fortranish = mode;
        PrefsChanged();
        dialogs.answers.clear();
        dialogs.messages.clear();
        std::string typed;
        const auto look = [&](oDialogItems&) {
          typed = lineText(0);
          if (ending == Ending::interruptedInAPause) {
            oRequestInterruption();
            mBreathSoon();
          }
        };
        for (const Shown& s : scriptOf(c.name).shown) {
          const bool there = s.dialog == c.after;
          dialogs.script({s.dialog, there ? look : std::function<void(oDialogItems&)>(),
                          there && ending == Ending::cancelled ? kCancel : s.item});
          if (there && ending != Ending::complete) break;
        }
        const int16_t code = oPROTECT(scriptOf(c.name).example());
        oDropError();
        oClearInterruption();
        EXPECT_EQ(code, ending == Ending::interruptedInAPause ? kErrInterrupted : 0);
        EXPECT_EQ(typed, c.typed);
        if (ending == Ending::complete) scriptOf(c.name).left();
        EXPECT_TRUE(dialogs.answers.empty()) << "the run showed every dialog of its script";
        for (const auto& m : dialogs.messages) ADD_FAILURE() << "message " << m.dialogId << ": " << m.text;
        EXPECT_EQ(ActiveNotebook->prefs.fortranish, mode) << "the notebook's own mode";
        EXPECT_EQ(typedByAPerson(), kTypedInMode[mode]) << "a person's typing after the run";
      }
    }
  }
}

// Stopped at a step ------------------------------------------------------

class ExampleStopped : public GuidedExamples {};

TEST_F(ExampleStopped, AtEachStepOfIsolatingAfterTheFirstTheTypedEquationStays) {
  for (int16_t stop = 923; stop <= 925; ++stop) {
    SCOPED_TRACE(stop);
    openNotebook();
    AutoSimplifyMode = 0;
    const int32_t lines = lineCount();
    answer(922, stop - 1);
    answer(stop, stop, kCancel);
    EXPECT_EQ(oPROTECT(DoExampleD2()), 0);
    EXPECT_EQ(shownDialogs(), run(922, stop));
    dialogs.shown.clear();
    ASSERT_GE(lineCount(), lines + 1);
    EXPECT_EQ(plainText(lineCount() - lines - 1), "(A (= (+ (^ x 2) (- (* 5 x)) 3) 0))") << "the typed equation";
    EXPECT_EQ(AutoSimplifyMode, 0);
  }
}

TEST_F(ExampleStopped, AtTheFirstStepOfCollectingNothingIsTypedOrLeftBehind) {
  openNotebook();
  ActiveNotebook->prefs.immediateRecalc = 0;
  const std::string lines = PrintTree(MainTheory);
  const int32_t blocks = ObjBlocksInUse();
  Obj** shown = nullptr;
  answer(906, 906, kCancel, [&](int16_t) { shown = DialogWidgetObj; });
  EXPECT_EQ(oPROTECT(DoExampleC2()), 0);
  EXPECT_NE(shown, nullptr) << "the illustration was shown";
  EXPECT_EQ(PrintTree(MainTheory), lines);
  EXPECT_EQ(ActiveNotebook->prefs.immediateRecalc, 0);
  EXPECT_EQ(DialogWidgetObj, nullptr);
  EXPECT_EQ(ObjBlocksInUse(), blocks) << "the illustration is freed";
}

// Remembered objects -------------------------------------------------------

class ExampleRemembered : public GuidedExamples {};

// A remembered line is selected again, whole, while the notebook holds it;
// once a later command has removed it, nothing is selected.
TEST_F(ExampleRemembered, AnObjectIsSelectedAgainOnlyWhileTheNotebookHoldsIt) {
  const std::vector<ExampleAction> typed = {
      {.act = ExampleAct::code, .code = kCmdNewAssumption, .arg = 1},
      {.act = ExampleAct::keys, .keys = "x=1"},
      {.act = ExampleAct::code, .code = kCmdSelAll},
      {.act = ExampleAct::code, .code = kCmdSelIn},
      {.act = ExampleAct::remember, .code = 1},
      {.act = ExampleAct::call, .call = ZeroTheSel},
  };
  const ExampleAction removeTheLine = {.act = ExampleAct::call,
                                       .call = [] { DeleteObj(MainTheory, lineCount() - 1, lineCount()); }};
  const ExampleAction reselect = {.act = ExampleAct::reselect, .code = 1};
  const struct {
    bool removed;
    const char* selected;
  } cases[] = {{false, "(= x #1) -1;"}, {true, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.removed ? "removed" : "still there");
    openNotebook();
    std::vector<ExampleAction> script = typed;
    if (c.removed) script.push_back(removeTheLine);
    script.push_back(reselect);
    EXPECT_EQ(oPROTECT(PlayExample({{}, script})), 0);
    std::string selected;
    for (Sel* sel = TheSelection; sel->obj; ++sel) selected += PrintTree(sel->obj) + " " + std::to_string(sel->whole) + ";";
    EXPECT_EQ(selected, c.selected);
  }
}

// Illustrations -----------------------------------------------------------

class ExampleIllustrations : public GuidedExamples {};

TEST_F(ExampleIllustrations, EachDisplayItemShowsItsTheory) {
  const struct {
    const char* name;
    std::vector<std::pair<int16_t, int16_t>> shown;  // dialog, display item
  } cases[] = {
      {"C2", {{906, 1}}},
      {"G2", {{973, 5}}},
      {"G3", {{978, 5}, {979, 10}, {980, 5}, {981, 7}}},
      {"G4", {{983, 5}, {985, 3}, {986, 2}, {987, 1}, {988, 2}}},
      {"G5", {{990, 4}, {991, 6}, {992, 4}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    openNotebook();
    std::vector<int16_t> inked;
    const auto look = [&](int16_t d) {
      for (const auto& [dialog, item] : c.shown) {
        oSurface* image = oDialogImage(d);
        if (dialog == d && image && inkIn(image, oDialogItemZone(d, item)).right >= 0) inked.push_back(d);
      }
    };
    const ScriptCase& script = scriptOf(c.name);
    for (const Shown& s : script.shown) answer(s.dialog, s.dialog, s.item, look);
    EXPECT_EQ(oPROTECT(script.example()), 0);
    std::vector<int16_t> expected;
    for (const auto& [dialog, item] : c.shown) expected.push_back(dialog);
    EXPECT_EQ(inked, expected) << "the dialogs whose display item has ink";
    EXPECT_EQ(DialogWidgetObj, nullptr) << "after the run";
  }
}

}  // namespace
