// The menus as start-up sets them up from the application resource file,
// the Help items, the key equivalents and the dispatch of menu choices.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "base/breath.h"
#include "base/crashreport.h"
#include "base/cursors.h"
#include "base/error.h"
#include "base/errordialog.h"
#include "base/macroman.h"
#include "base/menus.h"
#include "base/surf.h"
#include "documentsupport/notebook_fixture.h"
#include "expr/popup.h"
#include "notebook/commands.h"
#include "platform/eventqueue.h"
#include "platform/headlessmenus.h"
#include "platform/resources.h"
#include "rewrite/commands.h"
#include "shell/dialogs.h"
#include "shell/genmenu.h"
#include "shell/menubar.h"
#include "shell/modalhost.h"
#include "shell/startup.h"
#include "support/fixture_resources.h"
#include "support/watchingbackend.h"

namespace {
// Starts each test with the menus built from the application resource file and the Help menu
// filled, with launched addresses recorded in a list.
class Menus : public NotebookTest {
protected:
  void SetUp() override {
    NotebookTest::SetUp();
    // The resource file has to be open before genInitRes, which reads the menus from it.
    ASSERT_NO_FATAL_FAILURE(useApplicationResources());
    mInitErrors();
    genInitRes();
    mInitHelpMenu();
    // The recorder captures this fixture, so TearDown removes it before the fixture goes away.
    oSetLaunchRecorder([this](const std::string &uri) {
      launched.push_back(uri);
      return true;
    });
    KeepRunning = 1;
    mWeAreInFront = 1;
  }
  void TearDown() override {
    oSetLaunchRecorder(nullptr);
    // The bar goes before the resource file its menus were read from is closed.
    mDisposeMenuBar();
    oCloseResourceFile();
    // Choosing Quit in a test clears this flag; it is set again so that later tests do not start
    // with it cleared.
    KeepRunning = 1;
    NotebookTest::TearDown();
  }

  // The menus reachable from the bar, through their submenus.
  static void reach(int16_t id, std::set<int16_t> *seen) {
    // The insertion fails for a menu already seen, which ends the walk there even if submenus
    // share a menu or form a loop.
    if (!seen->insert(id).second)
      return;
    for (const oMenuEntry &item : oFindMenu(id)->items)
      if (item.submenu)
        reach(item.submenu, seen);
  }

  std::vector<std::string> launched;
};

TEST_F(Menus, TheBarHoldsItsMenusInOrderAndEverySubmenuIsAttached) {
  EXPECT_EQ(oMenuBarIds(),
            (std::vector<int16_t>{129, 130, 137, 145, 158, 165, kHelpMenuId}));
  // The highest menu number loaded, submenus included, not the last title shown in the bar.
  EXPECT_EQ(mLastMenuInBar, 175);
  std::set<int16_t> reached;
  for (const int16_t id : oMenuBarIds())
    reach(id, &reached);
  for (int16_t id = 129; id <= 175; ++id)
    EXPECT_TRUE(reached.count(id)) << "menu " << id;
  EXPECT_FALSE(reached.count(128)) << "the Apple menu is not shown";
  // 129 to 175 are 47 menus and Help makes 48; the exact size also catches a menu reached by
  // mistake.
  EXPECT_EQ(reached.size(), 48u) << "129 to 175 and Help";
}

TEST_F(Menus, EveryItemTheDispatchNamesIsAnItemOfItsMenu) {
  for (const oMenuAction &action : mMenuActions()) {
    const oMenu *menu = oFindMenu(action.menu);
    ASSERT_NE(menu, nullptr) << action.menu;
    // Item numbers count from 1, so the last valid one equals the size, and the index below is one
    // less. The assertion keeps that index inside the list.
    ASSERT_LE(static_cast<size_t>(action.item), menu->items.size())
        << action.menu << "/" << action.item;
    const oMenuEntry &item = menu->items[action.item - 1];
    EXPECT_FALSE(item.separator) << action.menu << "/" << action.item;
    EXPECT_EQ(item.submenu, 0) << action.menu << "/" << action.item;
    EXPECT_NE(item.text, "") << action.menu << "/" << action.item;
  }
  // The named constants are checked against the item texts, so reordering the menu resource
  // without changing them fails here.
  EXPECT_EQ(oMenuItemOf(MenuItemCode(mEditMenuID, mEditMenuCut))->text, "Cut");
  EXPECT_EQ(oMenuItemOf(MenuItemCode(mEditMenuID, mEditMenuCopy))->text,
            "Copy");
  EXPECT_EQ(oMenuItemOf(MenuItemCode(mEditMenuID, mEditMenuPaste))->text,
            "Paste");
}

TEST_F(Menus, TheKeysAndModifiersHaveTheirNames) {
  const struct {
    int32_t message;
    const char *text;
  } names[] = {{40, "Space"},          {44, "Return"}, {50, "Delete"},
               {55, "Shift-"},         {57, "Alt-"},   {60, "Ctrl-"},
               {61, " on the keypad"}, {62, "Clear"}};
  for (const auto &n : names)
    EXPECT_STREQ(oGetString(n.message), n.text) << n.message;
  for (int32_t message = 40; message <= 62; ++message)
    EXPECT_STRNE(oGetString(message), "") << message;
}

TEST_F(Menus, AMenuTheFileLacksStopsStartUpNamingIt) {
  // SetUp has already built a bar, so it is removed before start-up is tried again with the
  // resources that lack the menus.
  mDisposeMenuBar();
  ASSERT_NO_FATAL_FAILURE(useFixtureResources());
  const int16_t code = oPROTECT(genInitRes());
  EXPECT_EQ(code, kErrMenuMissing);
  ASSERT_NE(oGetErrorAuxString(), nullptr);
  // The auxiliary string names the resource type and number, and is read before the error is
  // dropped.
  EXPECT_STREQ(oGetErrorAuxString(), "MENU 129");
  oDropError();
  EXPECT_EQ(mMenuBarWindow, nullptr);
}

TEST_F(Menus, TheHelpItemsAreTheStringsThenAboutAfterASeparator) {
  const std::vector<std::string> &strings = *oGetStringList(4000);
  const oMenu &help = *oFindMenu(kHelpMenuId);
  EXPECT_EQ(mHelpMenuBareItems, 0);
  // The two extra items are the closing separator and About.
  ASSERT_EQ(help.items.size(), strings.size() + 2);
  EXPECT_TRUE(help.items[2].separator) << "a lone \"-\"";
  EXPECT_EQ(help.items[2].text, "");
  EXPECT_EQ(help.items[11].text, "Using Zelkovar Player; Licence")
      << "shown as written";
  EXPECT_EQ(help.items[13].text, "Check for Updates (Online)")
      << "shown as written";
  EXPECT_TRUE(help.items[14].separator);
  EXPECT_EQ(help.items[15].text, "About Zelkovar\xC9");

  // The high half of the message is the menu and the low half the item: 0x00810012 is menu 129,
  // item 18. Item 16 of Help is About, which is turned into item 1 of menu 128, while other Help
  // items keep their own numbers.
  const struct {
    uint32_t message;
    int16_t menu, item;
  } choices[] = {
      {0xBF960001u, kHelpMenuId, 1},
      {0xBF96000Eu, kHelpMenuId, 14},
      {0xBF960010u, 128, 1},
      {0x00810012u, 129, 18},
  };
  for (const auto &c : choices) {
    const mMenuChoice choice = mMenuBarChoice(c.message);
    EXPECT_EQ(choice.menu, c.menu) << std::hex << c.message;
    EXPECT_EQ(choice.item, c.item) << std::hex << c.message;
  }
  genMenu(kHelpMenuId, 14);
  ASSERT_EQ(launched.size(), 1u);
  EXPECT_NE(launched[0].find("checkupdate"), std::string::npos) << launched[0];

  WatchingBackend watching;
  oSetBackend(&watching);
  mInitCursorRegion();
  int16_t shown = 0;
  // The about box runs its own event loop inside genMenu, so the key that closes it must come from
  // the idle callback. It waits until a dialog is up, notes its id, and queues one Return:
  // character 13 with key number 0x24 in the next byte. A nonzero shown prevents a second Return.
  watching.onIdle = [&shown]() {
    if (!mTheDialog || shown)
      return;
    shown = mTheDialog->id;
    oQueueEvent(oStampedEvent(kKeyDown, 13 | 0x24 << 8, nullptr));
  };
  oRuntimeDialogHost host;
  oSetDialogHost(&host);
  genMenu(128, 1);
  // Both host and watching are locals, so the former dialog host and a headless back end are put
  // back before they go out of scope.
  oSetDialogHost(&dialogs);
  oInstallHeadlessBackend();
  EXPECT_EQ(shown, 1047) << "the about box";
  EXPECT_EQ(mTheDialog, nullptr) << "closed by Return";
}

// A menu shows its texts as Mac Roman; the angles of the polar, spherical
// and cylindrical graphs have no letter there and are named in words.
TEST_F(Menus, TheAnglesOfTheGraphItemsReadAsWords) {
  const struct {
    int16_t menu, item;
    const char *shown;
  } items[] = {
      {159, 8, "Polar Curve r = f(theta)"},
      {160, 3, "Spherical Surface r = f(theta, phi)"},
      {160, 4, "Cylindrical Surface r = f(theta, z)"},
  };
  for (const auto &i : items) {
    const oMenu *menu = oFindMenu(i.menu);
    ASSERT_NE(menu, nullptr) << i.menu;
    ASSERT_GE(menu->items.size(), static_cast<size_t>(i.item)) << i.menu;
    EXPECT_EQ(oMacRomanToUtf8(menu->items[i.item - 1].text), i.shown) << i.menu << "/" << i.item;
  }
}

TEST_F(Menus, KeyEquivalentsAreFoundInTheBarAndItsSubmenus) {
  const struct {
    uint8_t key;
    // Case makes no difference, 'a' is found in a submenu, and a key that belongs to no item gives
    // menu 0, item 0.
    int16_t menu, item;
  } keys[] = {
      {'q', 129, 18}, {'Q', 129, 18}, {'n', 129, 3}, {'v', 130, 8},
      {'a', 132, 7},  {'=', 145, 1},  {'j', 0, 0},
  };
  for (const auto &k : keys) {
    const mMenuChoice choice = mMenuKey(k.key);
    EXPECT_EQ(choice.menu, k.menu) << k.key;
    EXPECT_EQ(choice.item, k.item) << k.key;
  }
  oEnableMenu(MenuItemCode(129, 18), false);
  EXPECT_EQ(mMenuKey('q').menu, 0) << "a disabled item";
  oEnableMenu(MenuItemCode(129, 18), true);
  // A bare menu number disables the whole menu, whereas MenuItemCode above addresses one item.
  oEnableMenu(132, false);
  EXPECT_EQ(mMenuKey('a').menu, 0) << "a disabled submenu";
}

// The dispatch's entries, looked up as genMenu finds them.
TEST_F(Menus, ItemsMapOntoTheirCommands) {
  // An entry holds either a function to call, a function called with a value, or a code; kind
  // tells which applies.
  const oMenuAction *simplify = mMenuActionOf(145, 2);
  ASSERT_NE(simplify, nullptr);
  EXPECT_EQ(simplify->kind, oMenuActionKind::call);
  EXPECT_EQ(simplify->call, &DoSimplify);
  const oMenuAction *quit = mMenuActionOf(129, 18);
  ASSERT_NE(quit, nullptr);
  EXPECT_EQ(quit->kind, oMenuActionKind::code);
  EXPECT_EQ(quit->value, 0x7565);
  const oMenuAction *digits = mMenuActionOf(140, 9);
  ASSERT_NE(digits, nullptr);
  EXPECT_EQ(digits->callWith, &DoSetPrecision);
  EXPECT_EQ(digits->value, 10);
  // Items without an entry are valid: the lookup gives null and a choice of them does nothing.
  for (int16_t item = 1; item <= 4; ++item)
    EXPECT_EQ(mMenuActionOf(138, item), nullptr);
  EXPECT_EQ(mMenuActionOf(129, 2), nullptr) << "a separator";
}

TEST_F(Menus, ChoicesCarryTheirCommandsOut) {
  // The entry's value is what gets set, not the item number: item 9 stands for 10 digits.
  genMenu(140, 9);
  EXPECT_EQ(ThePrefs->digits, 10);
  genMenu(143, 3);
  EXPECT_EQ(ThePrefs->showIcons, 2);
  genMenu(129, 18);
  EXPECT_EQ(KeepRunning, 0) << "Quit";
}

TEST_F(Menus, AToggleFlipsItsSwitch) {
  // Any nonzero value counts as on, so 2 goes to 0 and the next choice gives 1, not 2 again.
  ThePrefs->useQorbelFont = 2;
  genMenu(136, 5);
  EXPECT_EQ(ThePrefs->useQorbelFont, 0) << "2 becomes 0";
  EXPECT_FALSE(oMenuItemOf(MenuItemCode(136, 5))->checked);
  genMenu(136, 5);
  EXPECT_EQ(ThePrefs->useQorbelFont, 1);
  EXPECT_TRUE(oMenuItemOf(MenuItemCode(136, 5))->checked)
      << "the item shows the switch";
  ThePrefs->blankSlots = 0;
  // The switch is flipped through menu 159 and its check mark read from menu 160, so marks must be
  // refreshed wherever the switch appears.
  genMenu(159, 29);
  EXPECT_TRUE(oMenuItemOf(MenuItemCode(160, 23))->checked)
      << "the same switch in another menu";
  genMenu(136, 5);
  EXPECT_EQ(ThePrefs->useQorbelFont, 0);
  ResetActiveNotebook();
  genMenu(136, 5) /* without a notebook: nothing */;
}

int remanipulations = 0;
// A plain function with a global counter, because the action holds a function pointer and that
// cannot carry captured state.
void countRemanipulation() { ++remanipulations; }

TEST_F(Menus, DerivingAutomaticallyTurnedOnDerivesEverythingOnce) {
  // A copy of the entry, so replacing its function leaves the dispatch table as it was for other
  // tests.
  oMenuAction action = *mMenuActionOf(155, 2);
  EXPECT_EQ(action.call, &DoReManipulateAll);
  action.call = countRemanipulation;
  remanipulations = 0;
  ThePrefs->autoReManipulate = 0;
  mCarryOutMenuChoice(155, 2, &action);
  EXPECT_EQ(ThePrefs->autoReManipulate, 1);
  EXPECT_EQ(remanipulations, 1);
  mCarryOutMenuChoice(155, 2, &action);
  EXPECT_EQ(ThePrefs->autoReManipulate, 0);
  EXPECT_EQ(remanipulations, 1) << "turning it off derives nothing";
}

constexpr int16_t kFakeError = 13242;
int16_t hiliteWhenRaised = -1;
// Notes the highlighted menu at the moment of the error, which shows that the title stays
// highlighted while the action runs.
void failingCommand() {
  hiliteWhenRaised = mHilitedMenu;
  oError(kFakeError);
}

TEST_F(Menus, AnActionsErrorUnhighlightsTheTitleThenGoesOn) {
  mHiliteMenu(145);
  oMenuAction action = *mMenuActionOf(145, 2);
  action.call = failingCommand;
  // The error must still reach the caller after the title is cleared, so its code is caught here
  // and compared.
  const int16_t code = oPROTECT(mCarryOutMenuChoice(145, 2, &action));
  EXPECT_EQ(code, kFakeError);
  oDropError();
  EXPECT_EQ(hiliteWhenRaised, 145);
  EXPECT_EQ(mHilitedMenu, 0);
  // The program's own record and the back end's state are checked separately, since one could be
  // cleared without the other.
  EXPECT_EQ(oHeadlessHilitedMenu(), 0);

  mHiliteMenu(137);
  EXPECT_EQ(oPROTECT(genMenu(138, 1)), 0) << "menu 138 has nothing to do";
  EXPECT_EQ(mHilitedMenu, 0);
}

int adHocRuns = 0;
// Adds the number its argument points to, so the total tells which item ran: 1 for the first, 10
// for the second.
void adHocHandler(void *arg) { adHocRuns += *static_cast<int *>(arg); }

TEST_F(Menus, RunTimeItemsRunOnlyTheirHandlers) {
  int one = 1, ten = 10;
  const size_t generated = oFindMenu(137)->items.size();
  oNewMenuItemUnicode(137, 0, "First", adHocHandler, &one);
  oNewMenuItemUnicode(137, 0, "Second", adHocHandler, &ten);
  adHocRuns = 0;
  genMenu(137, static_cast<int16_t>(generated + 2));
  EXPECT_EQ(adHocRuns, 10);
  // An item is found by its handler's argument, not by its position, which shifts when an earlier
  // item goes.
  oDeleteMenuItem(137, &one);
  EXPECT_EQ(oFindMenu(137)->items.size(), generated + 1);
  EXPECT_EQ(oFindMenu(137)->items.back().text, "Second");
  genMenu(137, static_cast<int16_t>(generated + 1));
  EXPECT_EQ(adHocRuns, 20) << "the later item moved up and keeps its handler";
  oSetCheckMenuItem(137, adHocHandler, &ten, true);
  EXPECT_TRUE(oFindMenu(137)->items.back().checked);
  // The items point at locals of this test, so both are deleted before it ends.
  oDeleteMenuItem(137, &ten);
  // The death test runs the statement in a child process, so the failed assertion does not end
  // this one.
  EXPECT_DEATH(oDeleteMenuItem(137, &ten), "failed assertion")
      << "an item that is not there";
}
} // namespace
