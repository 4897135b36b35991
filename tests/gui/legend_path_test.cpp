// A person opens Help ▸ Palette Legend: Building: its first dialog shows
// the pictures of the palette's buttons, each drawn in its picture item,
// and Escape closes it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/programrun.h"
#include "gui/xscreen.h"
#include "platform/resources.h"

namespace {
// Help in a notebook window's own menu bar, from its top left, and its
// Palette Legend: Building, counted over the rows without separators.
constexpr int kHelpTitleX = 353, kTitleY = 11;
constexpr int kBuildingLegendItem = 3;
constexpr int16_t kBuildingLegendDialog = 1001;

class LegendPath : public NewNotebookTest {
 protected:
  LegendPath() : NewNotebookTest("legend-", 400) {}

  // The picture items of the dialog as its layout places them.
  static std::vector<ScreenBox> pictureItems(int16_t dialog) {
    std::string error;
    EXPECT_TRUE(oOpenResourceFile(oResourceFolder() + "/Zelkovar.rsrc", &error)) << error;
    std::vector<ScreenBox> boxes;
    if (const oDialogResource* d = oGetDialog(dialog))
      for (const oDialogItemResource& item : d->items)
        if (item.kind == oDialogItemKind::picture)
          boxes.push_back({item.bounds.left, item.bounds.top, item.bounds.right, item.bounds.bottom});
    oCloseResourceFile();
    return boxes;
  }
};

TEST_F(LegendPath, TheBuildingLegendShowsThePicturesOfTheButtons) {
  const std::vector<ScreenBox> pictures = pictureItems(kBuildingLegendDialog);
  ASSERT_FALSE(pictures.empty());
  const ScreenBox window = WindowBox(display, notebook);
  ASSERT_TRUE(ChooseFromMenu(display, window.left + kHelpTitleX, window.top + kTitleY, {kBuildingLegendItem}))
      << "Help ▸ Palette Legend: Building";
  const Window legend = WindowNamed("Palette Legend: Building (1 of 4)");
  ASSERT_NE(legend, 0u);
  Settle();
  const XPixels shown = KeptShot(display, "legend-building");
  const ScreenBox dialog = WindowBox(display, legend);
  for (const ScreenBox& picture : pictures) {
    EXPECT_GT(DarkPixels(shown, InWindow(dialog, picture)), 10)
        << "the picture at " << picture.left << "," << picture.top;
  }
  KeysTo(legend, "Escape");
  EXPECT_TRUE(WindowGone("Palette Legend: Building (1 of 4)"));
}
}  // namespace
