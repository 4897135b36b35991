// The menus' marks and enabling as the active notebook's settings say, and
// the settings commands with their dialogs answered as a user would.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "base/error.h"
#include "base/menus.h"
#include "dialogs/prefsdialogs.h"
#include "documentsupport/notebook_fixture.h"
#include "notebook/commands.h"
#include "notebook/menustate.h"
#include "notebook/nbwindow.h"
#include "notebook/notebook.h"
#include "notebook/prefs.h"
#include "shell/keys.h"

namespace {
constexpr int32_t code(int32_t menu, int32_t item) { return menu << 8 | item; }

class PrefCommands : public BlankTemplateTest {
 protected:
  void SetUp() override {
    BlankTemplateTest::SetUp();
    for (int i = 0; i < 4; ++i) keysAtStart[i] = KeystrokeCommands[kKeys[i]];
    view = newNotebook();
    ASSERT_NE(ThePrefs, nullptr);
  }
  void TearDown() override {
    for (int i = 0; i < 4; ++i) KeystrokeCommands[kKeys[i]] = keysAtStart[i];
    BlankTemplateTest::TearDown();
  }

  static bool checked(int32_t menu, int32_t item) { return oMenuItemOf(code(menu, item))->checked; }
  static bool enabled(int32_t menu, int32_t item) { return oMenuItemOf(code(menu, item))->enabled; }

  static constexpr int32_t kKeys[4] = {269, 259, 333, 323};
  int32_t keysAtStart[4] = {};
  FileView* view = nullptr;
};

// Items 1 to 8 of the Displayed Digits menu stand for 1 to 8 digits, 9 for
// 10 and 10 for 15; exactly the item of the digits is marked.
TEST_F(PrefCommands, TheDigitsMarkTheirItem) {
  const struct {
    int32_t digits;
    int32_t item;
  } cases[] = {{7, 7}, {15, 10}, {10, 9}, {1, 1}};
  for (const auto& c : cases) {
    DoSetPrecision(c.digits);
    for (int32_t item = 1; item <= 10; ++item)
      EXPECT_EQ(checked(140, item), item == c.item) << c.digits << " digits, item " << item;
  }
}

// Set Password, Change Password and Unlock follow the notebook's lock.
TEST_F(PrefCommands, TheLockMenuFollowsTheLock) {
  const struct {
    int32_t key;
    uint8_t locked;
    bool set, change, unlock;
  } cases[] = {{0, 0, true, false, false}, {1234, 0, false, true, false}, {1234, 1, false, false, true}};
  for (const auto& c : cases) {
    view->notebook->encryptKey = c.key;
    view->notebook->encryptLock = c.locked;
    ActualizePrefs();
    EXPECT_EQ(enabled(144, 2), c.set) << c.key << " " << int{c.locked};
    EXPECT_EQ(enabled(144, 3), c.change) << c.key << " " << int{c.locked};
    EXPECT_EQ(enabled(144, 4), c.unlock) << c.key << " " << int{c.locked};
  }
  view->notebook->encryptKey = 0;
  view->notebook->encryptLock = 0;
}

// Return, Enter, Shift-Return and Shift-Enter send the commands the
// settings bind them to.
TEST_F(PrefCommands, TheKeyTableFollowsTheSettings) {
  ThePrefs->ReturnKey = 0x6642;
  ThePrefs->EnterKey = 0x6603;
  ThePrefs->ShReturnKey = 0x6641;
  ThePrefs->ShEnterKey = 0x6603;
  ActualizePrefs();
  EXPECT_EQ(KeystrokeCommands[269], 0x6642);
  EXPECT_EQ(KeystrokeCommands[259], 0x6603);
  EXPECT_EQ(KeystrokeCommands[333], 0x6641);
  EXPECT_EQ(KeystrokeCommands[323], 0x6603);
}

// Without a notebook in front its menus and the items of File and Edit
// that need one are disabled, and its Window item is unmarked.
TEST_F(PrefCommands, TheNotebookMenusGoWithTheNotebook) {
  const int32_t wholeMenus[] = {137, 145, 158};
  const int32_t fileItems[] = {5, 7, 8, 9, 10, 11, 14, 15};
  const int32_t editItems[] = {1, 3, 4, 5, 7, 8, 10, 12, 14, 15, 16, 19};
  for (const uint8_t on : {0, 1}) {
    NBMenuEnable(on, WindowMenuItemHandler, view);
    for (const int32_t menu : wholeMenus) EXPECT_EQ(oFindMenu(static_cast<int16_t>(menu))->enabled, on) << menu;
    for (const int32_t item : fileItems) EXPECT_EQ(enabled(129, item), on) << "File " << item;
    for (const int32_t item : editItems) EXPECT_EQ(enabled(130, item), on) << "Edit " << item;
    EXPECT_TRUE(enabled(129, 3)) << "New needs no notebook";
    EXPECT_TRUE(enabled(130, 20)) << "nor do the starter notebooks";
  }
}

// Each toggle flips its setting and the menu item shows it.
TEST_F(PrefCommands, TheTogglesFlipTheirSettingAndMark) {
  const struct {
    void (*toggle)();
    uint8_t Prefs::*field;
    int32_t menu, item;
  } cases[] = {
      {DoShowSteps, &Prefs::showManipSteps, 137, 9},
      {FlipRulerMode, &Prefs::rulers, 137, 10},
      {DoShowPageBreaks, &Prefs::printShowPageBreaks, 129, 16},
  };
  for (const auto& c : cases) {
    const uint8_t before = ThePrefs->*c.field;
    c.toggle();
    EXPECT_EQ(ThePrefs->*c.field, !before) << c.menu << "/" << c.item;
    EXPECT_EQ(checked(c.menu, c.item), !before) << c.menu << "/" << c.item;
    c.toggle();
    EXPECT_EQ(checked(c.menu, c.item), before != 0) << c.menu << "/" << c.item;
  }
  DoShowIcons(4);
  EXPECT_TRUE(checked(143, 2));
  EXPECT_FALSE(checked(143, 1));
}

// The other colour of the new-graph dialog closes it with status 9 for the
// colour picker; a cancelled picker changes nothing, a colour picked there
// shows the dialog again and is stored by its OK.
TEST_F(PrefCommands, TheOtherAxisColourComesFromThePicker) {
  const oColor before = ThePrefs->axisColor;
  const auto chooseOther = [](oDialogItems& items) { items.value[kNewGraphColor] = -1; };
  dialogs.script({835, chooseOther, kNewGraphColor});
  dialogs.scriptColor(std::nullopt);
  DoNewGraphPrefs();
  EXPECT_EQ(dialogs.colorRequests.size(), 1u) << "status 9 runs the picker";
  EXPECT_EQ(ThePrefs->axisColor.red, before.red);
  EXPECT_EQ(ThePrefs->axisColor.green, before.green);
  EXPECT_EQ(ThePrefs->axisColor.blue, before.blue);
  EXPECT_EQ(ThePrefs->centerAxes, 0);
  EXPECT_TRUE(dialogs.answers.empty());

  dialogs.script({835, chooseOther, kNewGraphColor});
  dialogs.scriptColor(oColor{10, 20, 30, 0});
  dialogs.script({835, [](oDialogItems& items) { items.value[6] = 1; }, 1});
  DoNewGraphPrefs();
  EXPECT_EQ(ThePrefs->axisColor.red, 10);
  EXPECT_EQ(ThePrefs->axisColor.green, 20);
  EXPECT_EQ(ThePrefs->axisColor.blue, 30);
  EXPECT_EQ(ThePrefs->centerAxes, 1);
  EXPECT_EQ(dialogs.shown.back().second.value[kNewGraphColor], -1) << "shown again on the other colour";
}

// A colour of the menu is shown as its entry and stored as chosen; the
// notebook's plum is the menu's.
TEST_F(PrefCommands, AMenuColourIsStoredAsChosen) {
  dialogs.script({835, [](oDialogItems& items) { items.value[kNewGraphColor] = 0x0000FF; }, 1});
  DoNewGraphPrefs();
  EXPECT_EQ(dialogs.shown.back().second.value[kNewGraphColor], 0x804080);
  EXPECT_EQ(ThePrefs->axisColor.red, 0);
  EXPECT_EQ(ThePrefs->axisColor.green, 0);
  EXPECT_EQ(ThePrefs->axisColor.blue, 255);
}

// The key dialog's OK keeps bit 0 of the key options alone, as its box
// says; Cancel keeps everything.
TEST_F(PrefCommands, TheKeyDialogKeepsOnlyTheHyphenBit) {
  const struct {
    uint8_t before;
    int hyphen;
    int closing;
    uint8_t after;
  } cases[] = {{0xFF, 1, 2, 1}, {0xFE, 0, 2, 0}, {0xFE, 1, 2, 1}, {0xFF, 0, 1, 0xFF}};
  for (const auto& c : cases) {
    ThePrefs->keyOptions = c.before;
    dialogs.script({843,
                    [&](oDialogItems& items) {
                      items.value[12] = c.hyphen;
                      items.value[5] = 0x6642;
                    },
                    c.closing});
    DoEnterKeyPrefs();
    EXPECT_EQ(ThePrefs->keyOptions, c.after) << int{c.before} << " " << c.hyphen << " " << c.closing;
  }
  EXPECT_EQ(dialogs.shown.front().second.value[12], 1) << "bit 0 shown";
  EXPECT_EQ(ThePrefs->ReturnKey, 0x6642);
  EXPECT_EQ(KeystrokeCommands[269], 0x6642);
}

// A header of more than 99 characters is refused with 13334 and shown
// again cut to 99.
TEST_F(PrefCommands, ALongHeaderIsCutTo99) {
  const std::string typed(120, 'h');
  dialogs.script({840, [&](oDialogItems& items) { items.text[3] = typed; }, 1});
  dialogs.script({840, nullptr, 1});
  DoPrintPrefsDialog();
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, oErrorString(13334));
  EXPECT_EQ(dialogs.shown.back().second.text[3], std::string(99, 'h'));
  EXPECT_EQ(std::string(ThePrefs->printoutHeader), std::string(99, 'h'));

  dialogs.script({840,
                  [](oDialogItems& items) {
                    items.text[3] = "Notes";
                    items.value[19] = 1;
                    items.value[18] = 0;
                  },
                  1});
  DoPrintPrefsDialog();
  EXPECT_STREQ(ThePrefs->printoutHeader, "Notes");
  EXPECT_EQ(ThePrefs->printHoriz, 1);
  dialogs.script({840, [](oDialogItems& items) { items.text[3] = "Gone"; }, 2});
  DoPrintPrefsDialog();
  EXPECT_STREQ(ThePrefs->printoutHeader, "Notes") << "Cancel keeps it";
}

// The graph dialogs store their boxes and popup back.
TEST_F(PrefCommands, TheGraphDialogsStoreTheirChoices) {
  dialogs.script({837,
                  [](oDialogItems& items) {
                    for (int16_t item : {4, 5, 6, 8}) items.value[item] = 0;
                    for (int16_t item : {9, 10}) items.value[item] = 1;
                  },
                  1});
  DoGraphDialog();
  const Prefs& p = *ThePrefs;
  EXPECT_EQ(p.animationBorder + p.animationFrameNo + p.animationParamValue + p.postscriptPict, 0);
  EXPECT_EQ(p.MSWPICTPS, 1);
  EXPECT_EQ(p.bitmapPict, 1);
  dialogs.script({836, [](oDialogItems& items) { items.value[8] = 3; }, 1});
  DoGraphSavingPrefs();
  EXPECT_EQ(ThePrefs->saveGraphDataCache, 3);
}

// The comment pictures' forms: bit 0 the native form, bit 1 PNG.
TEST_F(PrefCommands, TheCommentPictureFormsAreTwoBits) {
  const struct {
    int native, png;
    uint8_t saved;
  } cases[] = {{1, 0, 1}, {0, 1, 2}, {1, 1, 3}, {0, 0, 0}};
  for (const auto& c : cases) {
    dialogs.script({838,
                    [&](oDialogItems& items) {
                      items.value[12] = c.native;
                      items.value[11] = c.png;
                    },
                    13});
    DoCommentsDialog();
    EXPECT_EQ(ThePrefs->comImSave, c.saved) << c.native << " " << c.png;
  }
  EXPECT_EQ(dialogs.shown.front().second.value[11], 1) << "the notebook's PNG bit shown";
  EXPECT_EQ(dialogs.shown.front().second.value[12], 0);
  EXPECT_EQ(dialogs.shown.front().second.value[10], 1) << "black and white always";
}

// The tolerances and levels of numeric integration are stored as typed.
TEST_F(PrefCommands, TheIntegrationSettingsAreStored) {
  dialogs.script({842,
                  [](oDialogItems& items) {
                    items.text[6] = "1e-10";
                    items.text[8] = "1e-5";
                    items.text[10] = "0.003";
                    items.value[12] = 4;
                    items.value[14] = 20;
                  },
                  1});
  DoNumIntPrefs();
  EXPECT_EQ(dialogs.shown.front().second.text[6], "1e-08");
  EXPECT_EQ(ThePrefs->cIntEpsilon1, 1e-10);
  EXPECT_EQ(ThePrefs->cIntEpsilon2, 1e-5);
  EXPECT_EQ(ThePrefs->cIntEpsilonN, 0.003);
  EXPECT_EQ(ThePrefs->cIntMinRecurse, 4);
  EXPECT_EQ(ThePrefs->cIntMaxRecurse, 20);
}
}  // namespace
