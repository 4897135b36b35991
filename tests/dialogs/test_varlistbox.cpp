/*
 * Tests the variable list box of a compiled theory: which names are collected, in what order, and
 * how the box shows and selects them. Tests that show a box compile props written in tree
 * notation, collect with PrepVarListBox, and then build it with NewVarListBox or read single cells
 * with GetVarListBox. The collected list is state shared by these calls, so a collection has to
 * come first and a later one replaces it. Raised errors are caught by oPROTECT and compared as
 * codes, 0 meaning that none was raised.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/error.h"
#include "dialogs/varlistbox.h"
#include "documentsupport/notebook_fixture.h"
#include "expr/knowledge.h"
#include "expr/lookup.h"
#include "expr/obj.h"
#include "expr/theory.h"
#include "layout/ports.h"
#include "platform/dialoghost.h"
#include "platform/listbox.h"
#include "platform/recordport.h"
#include "platform/surface.h"
#include "support/trees.h"

namespace {
constexpr int16_t kListItem = 11;
// 190 units wide once the scroll bar's room is taken, 4 rows of 23 units
// (the main size 14 and three times its descent 3 at screen resolution).
constexpr oZone kListZone = {10, 20, 215, 120, 0, 0};
constexpr oCoord kRowWidth = 190;
// The zone is 100 units high, so 4 whole rows of 23 fit and take 92.
constexpr oCoord kRowHeight = 23;

uint32_t pixelAt(oSurface* surface, int32_t x, int32_t y) {
  const oSurfacePixels p = oGetSurfacePixels(surface);
  // The stride counts bytes, so the row's offset is added before the cast to 32-bit pixels. The
  // mask drops the top byte, which lets white compare equal to 0xFFFFFF.
  return reinterpret_cast<const uint32_t*>(p.data + y * p.stride)[x] & 0xFFFFFF;
}

// The columns of a row of the image that are not white.
std::vector<int32_t> inkedColumns(oSurface* surface, int32_t y) {
  std::vector<int32_t> columns;
  for (int32_t x = 0; x < oGetSurfacePixels(surface).width; ++x) {
    if (pixelAt(surface, x, y) != 0xFFFFFF) columns.push_back(x);
  }
  return columns;
}

// A compiled notebook with the list box's dialog item running and a
// screen-resolution drawing port current.
class VarListBoxes : public NotebookCompilingTest {
 protected:
  void SetUp() override {
    NotebookCompilingTest::SetUp();
    items.zone[kListItem] = kListZone;
    outer = oSetRunningDialogItems(&items);
    SetDrawPort(&screen);
  }
  void TearDown() override {
    // Runs before the port and the dialog items are taken away. A test that deletes its own box
    // must set the pointer to null, or it would be deleted twice.
    delete listbox;
    SetDrawPort(nullptr);
    oSetRunningDialogItems(outer);
    NotebookCompilingTest::TearDown();
  }

  void compileProps(const char* props) {
    AddProps(theory(), props);
    ReCompile = 1;
    ASSERT_EQ(compile(), 0);
    SetTheory(theory());
  }

  // The names of the collected list, one cell after another.
  std::vector<std::string> listed() {
    std::vector<std::string> names;
    // Stops at the first null cell, so it suits only lists collected without a label: with one,
    // cell 0 is null and the result would be empty.
    for (int32_t cell = 0;; ++cell) {
      Obj** name = GetVarListBox(cell);
      if (!name) return names;
      names.push_back(printed(name));
    }
  }

  oDialogItems items;
  oDialogItems* outer = nullptr;
  oRecordingPort screen{{0, 0, 400, 400, 0, 0}, 16};
  oListBox* listbox = nullptr;
};

// The error depends on there being no variable at all: with f declared the collection succeeds,
// though f is not listed and cell 0 is already null.
TEST_F(VarListBoxes, ATheoryWithoutVariablesRaisesAndOneOfFunctionsOnlyGivesAnEmptyList) {
  compileProps("(A (= 1 1))");
  EXPECT_EQ(oPROTECT(PrepVarListBox(1, 1, 1, 0)), 13208);

  compileProps("(V f 5)");
  ASSERT_EQ(oPROTECT(PrepVarListBox(1, 1, 1, 0)), 0);
  EXPECT_TRUE(listed().empty());
}

TEST_F(VarListBoxes, TheFlagsChooseTheClassesListed) {
  compileProps("(V a 1) (V x) (V m 3) (V f 5)");
  // Here a needs the consts flag and m the mlinears flag, x is listed in every case and f in none.
  // The names keep the order of declaration.
  const struct {
    uint8_t consts, mlinears;
    std::vector<std::string> names;
  } cases[] = {
      {0, 0, {"x"}},
      {1, 0, {"a", "x"}},
      {0, 1, {"x", "m"}},
      {1, 1, {"a", "x", "m"}},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(oPROTECT(PrepVarListBox(0, c.consts, c.mlinears, 0)), 0);
    EXPECT_EQ(listed(), c.names) << "consts " << int(c.consts) << " mlinears " << int(c.mlinears);
  }
}

TEST_F(VarListBoxes, ElementsFollowTheirVariableWithTheirSubscripts) {
  compileProps("(V x) (V k) (A (= (_ x 3) 1)) (A (= (_ x k) 2)) (A (= (_ (_ x 3) 4) 5))");
  // The first added prop is in slot 2, so the two declarations take 2 and 3 and the three
  // assumptions 4 to 6.
  for (int32_t slot : {4, 5, 6}) {
    ASSERT_EQ(oPROTECT(GetVarKnowledge(Slot(equation(prop(slot)), 0))), 0) << "slot " << slot;
  }
  ASSERT_EQ(oPROTECT(PrepVarListBox(1, 0, 0, 0)), 0);
  // The nested element follows its parent (_ x 3) and precedes (_ x k), although its equation
  // comes last in the theory.
  EXPECT_EQ(listed(), (std::vector<std::string>{"x", "(_ x 3)", "(_ (_ x 3) 4)", "(_ x k)", "k"}));

  ASSERT_EQ(oPROTECT(PrepVarListBox(0, 0, 0, 0)), 0);
  EXPECT_EQ(listed(), (std::vector<std::string>{"x", "k"})) << "without elements";
}

TEST_F(VarListBoxes, MoreThanTwentyNamesAreAllKeptInOrder) {
  std::string props;
  std::vector<std::string> names;
  // The letters a to y make 25 names.
  for (char c = 'a'; c <= 'y'; ++c) {
    props += std::string("(V ") + c + ") ";
    names.push_back(std::string(1, c));
  }
  compileProps(props.c_str());
  ASSERT_EQ(oPROTECT(PrepVarListBox(0, 0, 0, 0)), 0);
  EXPECT_EQ(listed(), names);
  ASSERT_EQ(oPROTECT(PrepVarListBox(0, 0, 0, 0)), 0);
  EXPECT_EQ(listed(), names) << "a new collection replaces the old one";
}

TEST_F(VarListBoxes, ALabelTakesCellZeroWhichReturnsNull) {
  compileProps("(V x) (V y) (A (= x y)) (A (= 5 5))");
  ASSERT_EQ(oPROTECT(PrepVarListBox(0, 0, 0, 1)), 0);
  // The left side of 5 = 5, a number and so never among the listed names.
  Obj** notListed = Slot(equation(prop(5)), 0);
  ASSERT_EQ(oPROTECT(listbox = NewVarListBox(kListItem, notListed, "none")), 0);
  // The label's cell and the two names: valid cells run from 0 to 2, and cells outside that range
  // answer null just as the label does.
  EXPECT_EQ(listbox->ncells, 3);
  EXPECT_EQ(listbox->selected, 0) << "a proposed variable that is not listed selects the label cell";
  EXPECT_EQ(GetVarListBox(0), nullptr);
  EXPECT_EQ(printed(GetVarListBox(1)), "x");
  EXPECT_EQ(printed(GetVarListBox(2)), "y");
  EXPECT_EQ(GetVarListBox(3), nullptr);
  EXPECT_EQ(GetVarListBox(-1), nullptr);
}

TEST_F(VarListBoxes, TheProposedVariableIsSelected) {
  compileProps("(V x) (V y) (A (= x y))");
  Obj** y = Slot(equation(prop(4)), 1);
  // y is the second name, so it is cell 1 without a label and cell 2 behind one. With no variable
  // proposed, nothing is selected (-1) unless a label is there to take the selection (0).
  const struct {
    uint8_t labels;
    Obj** selvar;
    int selected;
  } cases[] = {{0, y, 1}, {1, y, 2}, {0, nullptr, -1}, {1, nullptr, 0}};
  for (const auto& c : cases) {
    ASSERT_EQ(oPROTECT(PrepVarListBox(0, 0, 0, c.labels)), 0);
    ASSERT_EQ(oPROTECT(listbox = NewVarListBox(kListItem, c.selvar, c.labels ? "none" : nullptr)), 0);
    EXPECT_EQ(listbox->selected, c.selected) << "labels " << int(c.labels) << (c.selvar ? " y" : " none");
    EXPECT_EQ(listbox->resid, kListItem);
    delete listbox;
    listbox = nullptr;
  }
}

TEST_F(VarListBoxes, AnUnknowableOrUncompiledVariableRaisesItsKnowledgeError) {
  compileProps("(V x) (A (= x 1))");
  Obj** number = Tree("5");
  EXPECT_EQ(oPROTECT(PreflightVarListBox(number)), 13180);
  DispObj(number);

  // Declared after the compile, so z is in the theory but has not been compiled. The preflight and
  // the box's construction must both raise the same code for it.
  declare("z", 2);
  ASSERT_EQ(oPROTECT(PrepVarListBox(0, 0, 0, 0)), 0);
  Obj** z = Tree("z");
  EXPECT_EQ(oPROTECT(PreflightVarListBox(z)), 13181);
  EXPECT_EQ(oPROTECT(NewVarListBox(kListItem, z, nullptr)), 13181);
  DispObj(z);
}

TEST_F(VarListBoxes, TheLabelCellShowsItsTextAboveALineAndTheSelectedRowIsHighlighted) {
  compileProps("(V x) (V y) (A (= x y))");
  ASSERT_EQ(oPROTECT(PrepVarListBox(0, 0, 0, 1)), 0);
  ASSERT_EQ(oPROTECT(listbox = NewVarListBox(kListItem, Slot(equation(prop(4)), 1), "none")), 0);
  oSurface* image = listbox->internallb;
  ASSERT_NE(image, nullptr);
  // The image has room for the 4 rows of the zone, one more than the three cells in the list.
  ASSERT_EQ(oGetSurfacePixels(image).width, kRowWidth);
  ASSERT_EQ(oGetSurfacePixels(image).height, 4 * kRowHeight);

  // Row 22, the last pixel row of the label cell, has ink in all 190 columns. The scan for the
  // text below therefore covers rows 0 to 21 only, or the line's ink at column 0 would spoil the
  // minimum.
  EXPECT_EQ(inkedColumns(image, kRowHeight - 1).size(), size_t(kRowWidth)) << "the line along the label cell";
  std::vector<int32_t> text;
  for (int32_t y = 0; y < kRowHeight - 1; ++y) {
    for (int32_t x : inkedColumns(image, y)) text.push_back(x);
  }
  ASSERT_FALSE(text.empty()) << "the label was not drawn";
  EXPECT_GE(*std::min_element(text.begin(), text.end()), 2) << "the label starts two points in";

  // Read beside the centred names, at the rows' left ends.
  const uint32_t selectedRow = pixelAt(image, 1, 2 * kRowHeight + kRowHeight / 2);
  // With the label in cell 0, x is cell 1 and y cell 2, so the samples are taken at heights 23 +
  // 11 = 34 and 46 + 11 = 57.
  EXPECT_NE(selectedRow, 0xFFFFFFu) << "y's row is highlighted";
  EXPECT_EQ(pixelAt(image, 1, kRowHeight + kRowHeight / 2), 0xFFFFFFu) << "x's row is white";
}

TEST_F(VarListBoxes, ANameIsCentredInItsCellOnTheListBoxsPort) {
  compileProps("(V x) (A (= x 1))");
  ASSERT_EQ(oPROTECT(PrepVarListBox(0, 0, 0, 0)), 0);
  ASSERT_EQ(oPROTECT(listbox = NewVarListBox(kListItem, nullptr, nullptr)), 0);
  EXPECT_EQ(DrawPort, &screen) << "the drawing port comes back after the cells were drawn";
  // A copy carries the laid-out zone: the name's box has its centre at the
  // cell's centre (to the unit).
  Obj** shown = GetVarListBox(0);
  ASSERT_NE(shown, nullptr);
  // Copied out first, because the object is disposed of before the zone is checked.
  const oZone where = (*shown)->where;
  DispObj(shown);
  EXPECT_GT(where.right, where.left) << "the name was measured";
  // The centre should lie near 95 across and 11.5 down; the tolerance of one unit allows for
  // rounding to whole units.
  EXPECT_NEAR((where.left + where.right) / 2.0, kRowWidth / 2.0, 1.0);
  EXPECT_NEAR((where.top + where.bottom) / 2.0, kRowHeight / 2.0, 1.0);
}
}  // namespace
