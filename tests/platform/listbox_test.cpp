#include "platform/listbox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dialoghost.h"
#include "support/runtime.h"

namespace {
constexpr int16_t kItem = 5;

// Each drawn row as "row top width height selected".
std::vector<std::string> drawnRows;

void recordRow(oListBox* lb, int row) {
  EXPECT_EQ(TheListBox, lb);
  drawnRows.push_back(std::to_string(row) + " " + std::to_string(lb->offset.y) + " " +
                      std::to_string(lb->portzone.right - lb->portzone.left) + " " +
                      std::to_string(lb->portzone.bottom - lb->portzone.top) + (row == lb->selected ? " sel" : ""));
}

class ListBoxes : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    drawnRows.clear();
    // 115 wide less 15 for the scroll bar; 65 high holds 3 rows of 20.
    items.zone[kItem] = {30, 40, 145, 105, 0, 0};
    outer = oSetRunningDialogItems(&items);
  }
  void TearDown() override {
    oSetRunningDialogItems(outer);
    ModelTest::TearDown();
  }
  oDialogItems items;
  oDialogItems* outer = nullptr;
};

TEST_F(ListBoxes, TheRowsThatFitAreDrawnAndTheSelectedRowIsScrolledIntoView) {
  const struct {
    int ncells;
    int selected;
    std::vector<std::string> rows;
  } cases[] = {
      {2, -1, {"0 0 100 20", "1 20 100 20"}},
      {5, 1, {"0 0 100 20", "1 20 100 20 sel", "2 40 100 20"}},
      {6, 4, {"3 0 100 20", "4 20 100 20 sel", "5 40 100 20"}},
      {9, 4, {"4 0 100 20 sel", "5 20 100 20", "6 40 100 20"}},
      {0, -1, {}},
  };
  for (const auto& c : cases) {
    drawnRows.clear();
    oListBox* lb = oNewListBox(kItem, c.ncells, c.selected, 20, recordRow);
    EXPECT_EQ(drawnRows, c.rows) << c.ncells << " rows, " << c.selected << " selected";
    EXPECT_EQ(lb->resid, kItem);
    EXPECT_EQ(lb->selected, c.selected);
    delete lb;
    EXPECT_EQ(TheListBox, nullptr);
  }
}
}  // namespace
