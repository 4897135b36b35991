// The tips of the Learn menu and the boxes of the Help menu in a program
// as it starts with a new notebook: the settings a tip puts in force while
// it shows and back afterwards, the legends' chains of dialogs, the single
// boxes, and the question before the quick-reference card prints.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "dialogs/commands.h"
#include "documentsupport/notebook_fixture.h"
#include "expr/obj.h"
#include "expr/settings.h"
#include "expr/theory.h"
#include "layout/typing.h"
#include "layout/usercommand.h"
#include "notebook/commands.h"
#include "notebook/prefs.h"
#include "notebook/undo.h"
#include "output/quickref.h"
#include "platform/ticks.h"
#include "shell/keys.h"

namespace {
class HelpItems : public BlankTemplateTest {
 protected:
  void SetUp() override {
    BlankTemplateTest::SetUp();
    view = newNotebook();
  }

  // The ids of the dialogs shown so far.
  std::vector<int16_t> shownIds() const {
    std::vector<int16_t> ids;
    for (const auto& [id, items] : dialogs.shown) ids.push_back(id);
    return ids;
  }
  static int32_t lines() { return (*MainTheory)->count; }

  FileView* view = nullptr;
};

struct Settings {
  uint8_t autoSimplify, fortranish, immediateRecalc;
  bool operator==(const Settings&) const = default;
};
void PrintTo(const Settings& s, std::ostream* os) {
  *os << "autoSimplify " << +s.autoSimplify << ", fortranish " << +s.fortranish << ", immediateRecalc "
      << +s.immediateRecalc;
}
Settings current() { return {AutoSimplifyMode, Fortranish, ThePrefs->immediateRecalc}; }

// Whichever button closes a tip, the settings it found are back and the
// notebook is shown afresh, which leaves nothing to undo.
TEST_F(HelpItems, TipsShowWithTheirSettingsAndPutThemBack) {
  const struct {
    void (*tip)();
    int16_t dialog, closing;
  } cases[] = {
      {DoCustomizeNewNotebook, 994, 8}, {DoCustomizeNewNotebook, 994, 9}, {DoCustomizeStarterLibrary, 995, 5},
      {DoSecretKeystrokes, 996, 8},     {DoTypingFunctionNames, 997, 3},  {DoContextualMenus, 998, 5},
  };
  for (const Settings found : {Settings{1, 0, 0}, Settings{0, 1, 1}}) {
    for (const auto& c : cases) {
      ThePrefs->autoSimplify = found.autoSimplify;
      ThePrefs->fortranish = found.fortranish;
      ThePrefs->immediateRecalc = found.immediateRecalc;
      PrefsChanged();
      ASSERT_EQ(current(), found);
      tUserCommand(0x6641, 1);  // a new line, which Undo would take back
      const int32_t typed = lines();
      std::optional<Settings> during;
      dialogs.script({c.dialog, [&during](oDialogItems&) { during = current(); }, c.closing});
      c.tip();
      EXPECT_EQ(during, (Settings{0, 1, 1})) << c.dialog << " item " << c.closing;
      EXPECT_EQ(current(), found) << c.dialog << " item " << c.closing;
      DoUndo();
      EXPECT_EQ(lines(), typed) << c.dialog << " item " << c.closing << ": the notebook was shown afresh";
    }
  }
}

TEST_F(HelpItems, LegendsGoOnUntilADialogIsCancelled) {
  const struct {
    int32_t (*legend)();
    std::vector<std::pair<int16_t, int16_t>> answers;  // dialog, closing item
    int32_t status;
  } cases[] = {
      {DoBuildPaletteLegend, {{1001, 17}, {1002, 15}, {1003, 21}, {1004, 15}}, 1},
      {DoBuildPaletteLegend, {{1001, 17}, {1002, 48}}, 0},
      {DoBuildPaletteLegend, {{1001, 48}}, 0},
      {DoBuildPaletteLegend, {{1001, 17}, {1002, 15}, {1003, 59}}, 0},
      {DoComputePaletteLegend, {{1005, 18}, {1006, 18}, {1007, 11}}, 1},
      {DoComputePaletteLegend, {{1005, 18}, {1006, 38}}, 0},
      {DoComputePaletteLegend, {{1005, 18}, {1006, 18}, {1007, 17}}, 0},
      {DoGraphPaletteLegend, {{1008, 21}, {1009, 22}}, 1},
      {DoGraphPaletteLegend, {{1008, 51}}, 0},
      {DoOtherPaletteLegend, {{1010, 17}, {1011, 7}}, 1},
      {DoOtherPaletteLegend, {{1010, 37}}, 0},
      {DoOtherPaletteLegend, {{1010, 17}, {1011, 14}}, 0},
  };
  for (const auto& c : cases) {
    dialogs.shown.clear();
    std::vector<int16_t> expected;
    for (const auto& [dialog, closing] : c.answers) {
      dialogs.script({dialog, nullptr, closing});
      expected.push_back(dialog);
    }
    EXPECT_EQ(c.legend(), c.status) << c.answers.back().first << " item " << c.answers.back().second;
    EXPECT_EQ(shownIds(), expected) << c.answers.back().first << " item " << c.answers.back().second;
  }
}

TEST_F(HelpItems, SingleBoxesGiveTheStatusOfTheirDialog) {
  const struct {
    int32_t (*box)();
    int16_t dialog, closing;
    int32_t status;
  } cases[] = {
      {DoGoGetFromCDYourself, 1000, 7, 1}, {DoGoGetFromCDYourself, 1000, 8, 0}, {DoAboutZKP, 1012, 8, 1},
      {DoAboutZKP, 1012, 22, 0},           {DoAboutScribolex, 1013, 10, 1},     {DoAboutScribolex, 1013, 14, 0},
      {DoShowZKPUsage, 1014, 10, 1},       {DoShowZKPUsage, 1014, 23, 0},
  };
  for (const auto& c : cases) {
    dialogs.shown.clear();
    dialogs.script({c.dialog, nullptr, c.closing});
    EXPECT_EQ(c.box(), c.status) << c.dialog << " item " << c.closing;
    EXPECT_EQ(shownIds(), std::vector<int16_t>{c.dialog}) << c.dialog << " item " << c.closing;
  }
}

// Each read of the clock one tick later: a pause reads it until more than
// two whole seconds have passed beyond the one it began in, so it lasts
// from 121 to 180 ticks, and a few reads more.
TEST_F(HelpItems, TheCardPrintsAfterOnePauseOnlyWhenTheQuestionIsAnswered) {
  oSetFakeTicks(60 * 100, 1);
  // The reads of the card's own printing, once its fonts are at hand.
  dialogs.scriptPrint(std::nullopt);
  dialogs.scriptPrint(std::nullopt);
  PrintQuickRefCard(KeystrokeCommands);
  int64_t start = oPlatformTicks();
  PrintQuickRefCard(KeystrokeCommands);
  const int64_t printing = oPlatformTicks() - start;
  const oPrintChoice card = dialogs.printRequests.at(0).second;
  dialogs.printRequests.clear();

  dialogs.script({999, nullptr, 3});
  start = oPlatformTicks();
  DoPrintQuickRefCard();
  EXPECT_LT(oPlatformTicks() - start, 60) << "no pause after Cancel";
  EXPECT_TRUE(dialogs.printRequests.empty()) << "nothing printed after Cancel";

  dialogs.script({999, nullptr, 2});
  dialogs.scriptPrint(std::nullopt);
  start = oPlatformTicks();
  DoPrintQuickRefCard();
  const int64_t paused = oPlatformTicks() - start - printing;
  EXPECT_GE(paused, 121) << "a pause";
  EXPECT_LT(paused, 200) << "one pause";
  ASSERT_EQ(dialogs.printRequests.size(), 1u);
  EXPECT_EQ(dialogs.printRequests[0].second.proposedFile, card.proposedFile) << "the card";
}
}  // namespace
