/*
 * Checks popups from the value tables up to the click: looking up the item for a value, setting up
 * a popup, reading titles, then sizing, drawing and clicking the box. Tests that need the resource
 * file open it in SetUp and close it in TearDown. Clicks show no real menu: a test scripts a
 * choice, calls mClickPopup and reads back from the headless back end where and at which item the
 * menu opened. Since oInitPopup clears the zone, the click and drawing tests place the box only
 * after it.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/fonttable.h"
#include "base/pixmap.h"
#include "base/port.h"
#include "expr/popup.h"
#include "platform/headlessmenus.h"
#include "platform/resources.h"
#include "support/fixture_resources.h"
#include "support/ink.h"
#include "support/runtime.h"

namespace {
class PopupMenus : public testing::Test {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(useApplicationResources()); }
  void TearDown() override { oCloseResourceFile(); }
};

TEST_F(PopupMenus, LookingAValueUp) {
  // The menu passed is the root, yet the answer may name a submenu: 1 under 213 is found as item 2
  // of 214. A value without an item, or a menu without values such as 129, gives 0.
  const struct {
    int32_t menu, value, item;
  } cases[] = {
      {212, 0x00FF00, MenuItemCode(212, 9)}, {212, -1, MenuItemCode(212, 20)}, {210, 5, MenuItemCode(210, 1)},
      {183, 3, MenuItemCode(183, 3)},        {204, 0, MenuItemCode(204, 7)},   {213, 0, MenuItemCode(213, 1)},
      {213, 1, MenuItemCode(214, 2)},        {213, 307, MenuItemCode(216, 2)}, {213, 72, MenuItemCode(222, 9)},
      {213, 7, 0},                           {180, 6, 0},                      {129, 1, 0},
      {176, 0, MenuItemCode(176, 2)},        {177, 2, MenuItemCode(177, 6)},   {178, 0, MenuItemCode(178, 1)},
  };
  for (const auto& c : cases) EXPECT_EQ(oLookupPopupValue(c.menu, c.value), c.item) << c.menu << " " << c.value;
}

TEST_F(PopupMenus, SettingAPopupUp) {
  popm p{};
  // The zone starts out nonzero so that the sum checked below proves that oInitPopup cleared its
  // four sides.
  p.zone = {3, 4, 5, 6, 7, 8};
  oInitPopup(&p, 183, MenuItemCode(183, 2));
  EXPECT_EQ(p.value, 2);
  EXPECT_EQ(p.rootmenu, 183);
  EXPECT_EQ(p.item, MenuItemCode(183, 2));
  EXPECT_EQ(p.zone.left + p.zone.top + p.zone.right + p.zone.bottom, 0);

  // Value 256 sits in submenu 217, so item names that submenu while rootmenu stays 213, the menu
  // to open on a click.
  oInitPopupValue(&p, 213, 256);
  EXPECT_EQ(p.item, MenuItemCode(217, 1)) << "an item of a submenu";
  EXPECT_EQ(p.value, 256);
  EXPECT_EQ(p.rootmenu, 213);

  oInitPopupValue(&p, 180, 9);
  EXPECT_EQ(p.item, MenuItemCode(180, 1)) << "a value no item has shows the first item";
  EXPECT_EQ(p.value, 9) << "and keeps the value until the user chooses";
}

TEST_F(PopupMenus, TitlesComeFromTheResourceFile) {
  char title[kMenuTitleSize] = "untouched";
  oGetMenuTitle(MenuItemCode(217, 1), title);
  EXPECT_STREQ(title, "Sine");
  oGetMenuTitle(MenuItemCode(183, 3), title);
  EXPECT_STREQ(title, "Transform");
  oGetMenuTitle(MenuItemCode(217, 7), title);
  EXPECT_STREQ(title, "") << "a separator";
  oGetMenuTitle(MenuItemCode(217, 14), title);
  EXPECT_STREQ(title, "") << "beyond the last item";
  oGetMenuTitle(MenuItemCode(181, 1), title);
  EXPECT_STREQ(title, "") << "a menu the file does not hold";
}

// Every menu of the file that has values has an item for each value, a
// separator where the values have one and a submenu where they have one.
TEST_F(PopupMenus, ResourceMenusMatchTheirValues) {
  // Counts the menus really compared, as the loop skips those without a resource or a table and
  // could otherwise pass having checked nothing. The 17 are 5 (176 to 180), 2 (182 and 183) and 10
  // (213 to 222).
  int checked = 0;
  for (int32_t menu = kFirstMenuId; menu <= kLastMenuId; ++menu) {
    const oMenuResource* resource = oGetMenu(static_cast<int16_t>(menu));
    const int32_t* values = mMenuTables[menu - kFirstMenuId];
    if (!resource || !values) continue;
    ++checked;
    // Entry 0 of a table belongs to no item, so counting starts at entry 1 and item i of the
    // resource pairs with values[i + 1].
    size_t n = 0;
    while (values[n + 1] != kPopupEnd) ++n;
    // Must stop the test on a mismatch, because the loop below indexes both arrays with the same
    // i.
    ASSERT_EQ(resource->items.size(), n) << "menu " << menu;
    for (size_t i = 0; i < n; ++i) {
      const oMenuItem& item = resource->items[i];
      EXPECT_EQ(item.separator, values[i + 1] == kPopupSeparator) << "menu " << menu << " item " << i + 1;
      EXPECT_EQ(item.submenu != 0, values[i + 1] == kPopupSubmenu) << "menu " << menu << " item " << i + 1;
      if (!item.separator) {
        EXPECT_NE(item.text, "") << "menu " << menu << " item " << i + 1;
      }
    }
  }
  EXPECT_GE(checked, 17) << "menus 176 to 180, 182, 183 and 213 to 222";
}

// The menus of commands have no values; every popup and context menu has
// its own table.
TEST(PopupValueTables, EveryPopupMenuHasItsTable) {
  for (int32_t menu = kFirstMenuId; menu <= kLastMenuId; ++menu)
    EXPECT_EQ(mMenuTables[menu - kFirstMenuId] != nullptr, menu >= 176) << "menu " << menu;
  EXPECT_NE(mMenuTables[184 - kFirstMenuId], mMenuTables[185 - kFirstMenuId]) << "one table a menu";
}

// Popups as the user clicks them; the headless back end answers with the
// choice scripted for it.
class PopupClicks : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(useApplicationResources());
  }
  void TearDown() override {
    // Withdraws the scripted choice, so that the next test does not inherit it.
    oScriptPopupChoice(0);
    oCloseResourceFile();
    ModelTest::TearDown();
  }
  // Packs a choice as the menu in the high 16 bits and the item in the low ones: choice(183, 3) is
  // 183 * 65536 + 3 = 11993091.
  static int32_t choice(int32_t menu, int32_t item) { return menu << 16 | item; }
};

TEST_F(PopupClicks, AClickAnswersWhetherAnotherItemWasChosen) {
  popm p{};
  oInitPopup(&p, 183, MenuItemCode(183, 2));
  p.zone = {10, 20, 110, 40, 0, 0};
  // Unmoved, the box spans x 10 to 110, so x = 112 misses it. Moved by (5, 6) it spans 15 to 115
  // and 26 to 46, and (112, 30) hits. The click answers 0 for a miss, 1 for a hit that changes
  // nothing and 2 for a new item.
  const oPoint outside = {112, 25}, inside = {112, 30};  // the box moved by (5, 6)
  EXPECT_EQ(mClickPopup(&p, &outside, 0, 0), 0);

  oScriptPopupChoice(0);  // released outside the menu
  EXPECT_EQ(mClickPopup(&p, &inside, 5, 6), 1);
  EXPECT_EQ(oLastHeadlessPopup().menu, 183);
  EXPECT_EQ(oLastHeadlessPopup().item, 2) << "the current item under the mouse";
  // One unit inside the moved corner: 10 + 5 + 1 = 16 and 20 + 6 + 1 = 27.
  EXPECT_EQ(oLastHeadlessPopup().where.x, 16);
  EXPECT_EQ(oLastHeadlessPopup().where.y, 27);

  oScriptPopupChoice(choice(183, 2));
  EXPECT_EQ(mClickPopup(&p, &inside, 5, 6), 1) << "the current item again";
  EXPECT_EQ(p.item, MenuItemCode(183, 2));

  oScriptPopupChoice(choice(183, 3));
  EXPECT_EQ(mClickPopup(&p, &inside, 5, 6), 2);
  EXPECT_EQ(p.item, MenuItemCode(183, 3));
  EXPECT_EQ(p.value, 3);
}

TEST_F(PopupClicks, ACurrentItemInASubmenuOpensAtItsParent) {
  popm p{};
  oInitPopupValue(&p, 213, 256);  // sine, item 1 of 217
  p.zone = {0, 0, 100, 20, 0, 0};
  const oPoint inside = {50, 10};
  // The choice comes from 218, a different submenu than the current item's, and is still accepted
  // under root 213.
  oScriptPopupChoice(choice(218, 2));
  EXPECT_EQ(mClickPopup(&p, &inside, 0, 0), 2);
  EXPECT_EQ(oLastHeadlessPopup().menu, 213);
  EXPECT_EQ(oLastHeadlessPopup().item, 6) << "Trigonometric Functions";
  EXPECT_EQ(p.item, MenuItemCode(218, 2));
  EXPECT_EQ(p.value, 289);
  EXPECT_EQ(p.rootmenu, 213);
}

TEST_F(PopupClicks, AValueNoItemHasStaysUntilTheUserChooses) {
  popm p{};
  oInitPopupValue(&p, 204, 77);  // values 1 to 6, then 0
  EXPECT_EQ(p.item, MenuItemCode(204, 1));
  EXPECT_EQ(p.value, 77);
  oInitPopupValue(&p, 212, 0x123456);  // a colour no item has
  EXPECT_EQ(p.item, MenuItemCode(212, 1));
  p.zone = {0, 0, 100, 20, 0, 0};
  const oPoint inside = {50, 10};
  oScriptPopupChoice(0);
  // Item 1 is only displayed as a stand-by; closing the menu without a choice must not write that
  // item's value over 0x123456.
  EXPECT_EQ(mClickPopup(&p, &inside, 0, 0), 1);
  EXPECT_EQ(p.value, 0x123456);
  oScriptPopupChoice(choice(212, 9));
  EXPECT_EQ(mClickPopup(&p, &inside, 0, 0), 2);
  EXPECT_EQ(p.value, 0x00FF00);
}

TEST_F(PopupClicks, TheBoxFitsTheItemTextFrameAndArrow) {
  const int font = oGetDefaultFont('d');
  for (const oCoord sixteenPoints : {16, 64}) {
    oMeasurePort* port = oNewMeasurePort(sixteenPoints, 0);
    popm p{};
    oInitPopup(&p, 183, MenuItemCode(183, 2));
    p.zone.left = 7;
    p.zone.top = 9;
    oSizePopup(&p, port, font);
    const oFontMetrics m = *oGetMetrics(font, sixteenPoints);
    // q is a quarter of the text height and u the frame unit, at least one point. With ascent 12,
    // descent 4 and onePoint 1, q is 4 and u is 1, which gives base 15, math 11 and bottom 9 + 12
    // + 3 + 4 + 4 = 32. base and math count from the top of the box, bottom includes it.
    const oCoord q = (m.ascent + m.descent) / 4, u = std::max(port->onePoint, q / 4);
    EXPECT_EQ(p.zone.right, 7 + 7 * u + 5 * q + port->stringWidth("Expand", font)) << sixteenPoints;
    EXPECT_EQ(p.zone.base, m.ascent + 3 * u);
    EXPECT_EQ(p.zone.math, m.ascent + 3 * u - q);
    EXPECT_EQ(p.zone.bottom, 9 + m.ascent + 3 * u + m.descent + 4 * u);
    EXPECT_EQ(p.fontix, font);
    delete port;
  }
}

TEST_F(PopupClicks, TheBoxIsDrawnInsideItsZone) {
  oZone bounds = {0, 0, 200, 60, 0, 0};
  oPixMap* map = oNewPixMap(&bounds, oScreenSixteenPoints, occColor);
  ASSERT_NE(map, nullptr);
  popm p{};
  oInitPopup(&p, 183, MenuItemCode(183, 3));
  p.zone.left = 10;
  p.zone.top = 5;
  const int font = oGetDefaultFont('d');
  oSizePopup(&p, map, font);
  oDrawPopup(&p, map, font, 20, 10);
  const Ink ink = inkOf(static_cast<oSurface*>(map->internalport));
  const oCoord u = map->onePoint;  // the fonts of the screen are too small for a thicker frame
  EXPECT_EQ(ink.left, 30 + u) << "the frame inside the zone moved by (20, 10)";
  EXPECT_EQ(ink.top, 15 + u);
  // zone.right already contains the left edge of 10, so only the drawing offset of 20 is added.
  // The extra 1 is there because ink.right is the last inked column, while the zone ends just
  // after its last one.
  EXPECT_EQ(ink.right, p.zone.right + 20 - u - 1);
  EXPECT_EQ(ink.bottom, p.zone.bottom + 10 - u - 1);
  delete map;
}
}  // namespace

