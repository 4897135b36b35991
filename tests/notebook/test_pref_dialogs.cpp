// The settings dialogs as the program runs them, answered by a user's
// clicks and keys: what they propose and keep in range while they are
// typed into, and what their OK stores.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "base/errordialog.h"
#include "notebook/commands.h"
#include "platform/dialogdraw.h"
#include "notebook/prefs.h"
#include "table_dialogs_fixture.h"

namespace {
// The turns of the table dialogs' tests serve every dialog of the program.
class PrefDialogs : public TableDialogsTest {
 protected:
  static bool disabled(int16_t item) { return mDialogItemOf(item).hilite == kItemInactive; }
  static double numberIn(const std::string& text) { return std::strtod(text.c_str(), nullptr); }
};

// A width of 468 points shows as 6.5 in inches and turns into 16.51 when
// the unit becomes centimetres; OK stores the width in points and the unit.
TEST_F(PrefDialogs, TheCommentWidthFollowsItsUnit) {
  ThePrefs->comWidth = 468;
  ThePrefs->metric = 0;
  std::string inInches, inCentimetres;
  turns = {{838,
            [&] {
              inInches = textOf(3);
              oQueueEvent(clickOn(6));
            }},
           {838,
            [&] {
              inCentimetres = textOf(3);
              oQueueEvent(clickOn(13));
            }}};
  DoCommentsDialog();
  EXPECT_EQ(inInches, "6.5");
  EXPECT_EQ(inCentimetres, "16.51");
  EXPECT_EQ(ThePrefs->metric, 1);
  EXPECT_EQ(ThePrefs->comWidth, 468);
  EXPECT_TRUE(turns.empty());
}

// A width typed beyond 20 to 2000 points is kept within them, whether the
// unit changes after it or OK takes it as it is.
TEST_F(PrefDialogs, ACommentWidthTypedOutOfRangeIsKeptInRange) {
  const struct {
    const char* typed;
    bool thenPoints;
    const char* shown;
    int32_t stored;
  } cases[] = {
      {"100", true, "2000", 2000}, {"0.1", true, "20", 20}, {"100", false, "100", 2000}, {"0.1", false, "0.1", 20},
  };
  for (const auto& c : cases) {
    ThePrefs->metric = 0;
    std::string shown;
    turns = {{838, [&] { typeInto(3, c.typed); if (c.thenPoints) oQueueEvent(clickOn(7)); }},
             {838,
              [&] {
                shown = textOf(3);
                oQueueEvent(clickOn(13));
              }}};
    DoCommentsDialog();
    EXPECT_EQ(shown, c.shown) << c.typed;
    EXPECT_EQ(ThePrefs->comWidth, c.stored) << c.typed;
  }
}

// The first tolerance typed proposes the second and the last; one outside
// 1e-13 to 0.5 disables OK until it is back within them.
TEST_F(PrefDialogs, TheFirstToleranceProposesTheOthers) {
  std::string second, last;
  bool okAfterOne = true, okAfterBack = false;
  turns = {{842, [] { typeInto(6, "1"); }},
           {842,
            [&] {
              okAfterOne = !disabled(1);
              typeInto(6, "1e-10");
            }},
           {842,
            [&] {
              okAfterBack = !disabled(1);
              second = textOf(8);
              last = textOf(10);
              oQueueEvent(clickOn(1));
            }}};
  DoNumIntPrefs();
  EXPECT_FALSE(okAfterOne);
  EXPECT_TRUE(okAfterBack);
  EXPECT_EQ(numberIn(second), 1e-5);
  EXPECT_EQ(numberIn(last), 0.003);
  EXPECT_EQ(ThePrefs->cIntEpsilon1, 1e-10);
  EXPECT_EQ(ThePrefs->cIntEpsilon2, 1e-5);
  EXPECT_EQ(ThePrefs->cIntEpsilonN, 0.003);
}

// The second tolerance proposes the last; the last only checks itself.
TEST_F(PrefDialogs, TheLaterTolerancesCheckThemselves) {
  std::string lastFromSecond, secondAfterLast;
  bool okAfterLast = true;
  turns = {{842, [] { typeInto(8, "0.04"); }},
           {842,
            [&] {
              lastFromSecond = textOf(10);
              typeInto(10, "0.9");
            }},
           {842,
            [&] {
              okAfterLast = !disabled(1);
              secondAfterLast = textOf(8);
              oQueueEvent(clickOn(2));
            }}};
  DoNumIntPrefs();
  EXPECT_EQ(numberIn(lastFromSecond), 0.2);
  EXPECT_FALSE(okAfterLast);
  EXPECT_EQ(secondAfterLast, "0.04");
  EXPECT_EQ(ThePrefs->cIntEpsilon2, 1e-4) << "Cancel keeps the settings";
}

// Typing 24 over the main size makes the others 19 and 14, and OK stores
// them; sizes typed beyond 2 to 127 points are kept within them.
TEST_F(PrefDialogs, TheExpressionSizesAreStoredInRange) {
  const struct {
    int16_t item;
    const char* typed;
    oCoord main, small, tiny;
  } cases[] = {
      {7, "24", 24, 19, 14},
      {7, "200", 127, 87, 60},
      {11, "1", 14, 12, 2},
      {9, "0", 14, 6, 6},
  };
  for (const auto& c : cases) {
    ThePrefs->exprSize[0] = 14;
    ThePrefs->exprSize[1] = 12;
    ThePrefs->exprSize[2] = 10;
    turns = {{830, [&] { oQueueEvent(clickOn(c.item)); }},
             {830,
              [&] {
                oSelectDText(c.item, 0, 32000);
                for (const char k : std::string(c.typed)) oQueueEvent(key(static_cast<uint8_t>(k)));
              }},
             {830, [] { oQueueEvent(clickOn(1)); }}};
    DoNotebookFontPrefs();
    EXPECT_EQ(ThePrefs->exprSize[0], c.main) << c.typed << " into " << c.item;
    EXPECT_EQ(ThePrefs->exprSize[1], c.small) << c.typed << " into " << c.item;
    EXPECT_EQ(ThePrefs->exprSize[2], c.tiny) << c.typed << " into " << c.item;
  }
}
}  // namespace
