#include <gtest/gtest.h>

#include <string>

#include "platform/resources.h"
#include "expr/popup.h"
#include "support/fixture_resources.h"

namespace {
class PopupMenus : public testing::Test {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(useApplicationResources()); }
  void TearDown() override { oCloseResourceFile(); }
};

TEST_F(PopupMenus, LookingAValueUp) {
  const struct {
    int32_t menu, value, item;
  } cases[] = {
      {212, 0x00FF00, MenuItemCode(212, 9)}, {212, -1, MenuItemCode(212, 20)}, {210, 5, MenuItemCode(210, 1)},
      {183, 3, MenuItemCode(183, 3)},        {204, 0, MenuItemCode(204, 7)},   {213, 0, MenuItemCode(213, 1)},
      {213, 1, MenuItemCode(214, 2)},        {213, 307, MenuItemCode(216, 2)}, {213, 72, MenuItemCode(222, 9)},
      {213, 7, 0},                           {180, 6, 0},                      {129, 1, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(oLookupPopupValue(c.menu, c.value), c.item) << c.menu << " " << c.value;
}

TEST_F(PopupMenus, SettingAPopupUp) {
  popm p{};
  p.zone = {3, 4, 5, 6, 7, 8};
  oInitPopup(&p, 183, MenuItemCode(183, 2));
  EXPECT_EQ(p.value, 2);
  EXPECT_EQ(p.rootmenu, 183);
  EXPECT_EQ(p.item, MenuItemCode(183, 2));
  EXPECT_EQ(p.zone.left + p.zone.top + p.zone.right + p.zone.bottom, 0);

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
  oGetMenuTitle(MenuItemCode(176, 1), title);
  EXPECT_STREQ(title, "") << "a menu the file does not hold";
}

// Every menu of the file that has values has an item for each value, a
// separator where the values have one and a submenu where they have one.
TEST_F(PopupMenus, ResourceMenusMatchTheirValues) {
  int checked = 0;
  for (int32_t menu = kFirstMenuId; menu <= kLastMenuId; ++menu) {
    const oMenuResource* resource = oGetMenu(static_cast<int16_t>(menu));
    const int32_t* values = mMenuTables[menu - kFirstMenuId];
    if (!resource || !values) continue;
    ++checked;
    size_t n = 0;
    while (values[n + 1] != kPopupEnd) ++n;
    ASSERT_EQ(resource->items.size(), n) << "menu " << menu;
    for (size_t i = 0; i < n; ++i) {
      const oMenuItem& item = resource->items[i];
      EXPECT_EQ(item.separator, values[i + 1] == kPopupSeparator) << "menu " << menu << " item " << i + 1;
      EXPECT_EQ(item.submenu != 0, values[i + 1] == kPopupSubmenu) << "menu " << menu << " item " << i + 1;
      if (!item.separator) EXPECT_NE(item.text, "") << "menu " << menu << " item " << i + 1;
    }
  }
  EXPECT_GE(checked, 13) << "menus 180, 182, 183 and 213 to 222";
}
}  // namespace
