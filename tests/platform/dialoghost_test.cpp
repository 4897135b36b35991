/*
 * Checks what the default dialog host writes for a message and how dialog items are filled from a
 * resource file. The item tests have the fixture resources open from SetUp to TearDown, because
 * oLoadDialogItems reads the dialog from them. It fills maps of zones, texts and disabled flags
 * keyed by item number, and a text set beforehand wins over the resource's.
 */
#include "platform/dialoghost.h"

#include <gtest/gtest.h>

#include <array>

#include "platform/resources.h"
#include "support/fixture_resources.h"

TEST(DefaultDialogHost, WritesMessagesToStandardErrorInUtf8) {
  testing::internal::CaptureStderr();
  // The last literal is split because a hex escape takes in all hex digits that follow, so the 2
  // would become part of \x90.
  oGetDialogHost().showMessage(803, "x \xB0", "\xB9\x90" "2", nullptr);
  oGetDialogHost().showMessage(804, "done", nullptr, nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "[error] x ∞ - πê2\n[info] done\n");
}

namespace {
std::array<int32_t, 4> edges(const oZone& z) { return {z.left, z.top, z.right, z.bottom}; }

class DialogItemsFromResources : public testing::Test {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(useFixtureResources()); }
  void TearDown() override { oCloseResourceFile(); }
};

TEST_F(DialogItemsFromResources, ZonesTextsAndDisablingComeFromTheDialogsResource) {
  oDialogItems items;
  items.text[2] = "set by the program";
  items.disabled[1] = true;
  oLoadDialogItems(803, &items);
  EXPECT_EQ(edges(items.zone.at(1)), (std::array<int32_t, 4>{200, 84, 280, 108}));
  EXPECT_EQ(edges(items.zone.at(4)), (std::array<int32_t, 4>{60, 50, 280, 74}));
  EXPECT_EQ(items.zone.size(), 4u);
  EXPECT_EQ(items.text, (std::map<int16_t, std::string>{{1, "OK"}, {2, "set by the program"}}))
      << "a user item has no text; a text already set stays";
  EXPECT_EQ(items.disabled, (std::map<int16_t, bool>{{1, true}, {2, true}, {3, false}, {4, false}}));

  oDialogItems* outer = oSetRunningDialogItems(&items);
  EXPECT_EQ(edges(oGetDItemZone(4)), edges(items.zone.at(4)));
  // The earlier items are put back before the local ones go out of scope.
  oSetRunningDialogItems(outer);
}

TEST_F(DialogItemsFromResources, ADialogTheFileLacksLeavesTheItemsAsTheyAre) {
  oDialogItems items;
  items.text[6] = "typed";
  oLoadDialogItems(819, &items);
  EXPECT_EQ(items.text, (std::map<int16_t, std::string>{{6, "typed"}}));
  EXPECT_TRUE(items.zone.empty());
  EXPECT_TRUE(items.disabled.empty());
}
}  // namespace
