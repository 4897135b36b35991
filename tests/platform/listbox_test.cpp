/*
 * Drives a dialog's list box from creation to mouse tracking and checks its state and its pixels.
 * A list is made for an item of the running dialog, draws its visible rows through a callback into
 * an image of its own, and shows that image in the dialog's. The fixtures build on one another:
 * the first supplies the dialog items, the next adds a dialog image and single presses, and the
 * last a back end that moves the mouse during a held press. They share global state, such as the
 * running items, the event and the mouse, so every SetUp has a TearDown that puts it back. The
 * last tests cover the list of font families, comparing whole rows with rows drawn directly.
 */
#include "platform/listbox.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/breath.h"
#include "base/fonttable.h"
#include "base/window.h"
#include "platform/dialoghost.h"
#include "platform/eventqueue.h"
#include "platform/fonts.h"
#include "platform/surface.h"
#include "support/runtime.h"
#include "support/watchingbackend.h"

namespace {
// The number picks the item's zone in oDialogItems and comes back as the list's resid.
constexpr int16_t kItem = 5;

// Each drawn row as "row top width height selected".
std::vector<std::string> drawnRows;

// The callback is handed the row number, while the row's place is read from the list: offset.y is
// its top within the view, so row 3 in a list scrolled to row 3 is recorded at 0.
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
    // The list finds its zone through the running dialog's items, so they must be set before one
    // is made. The previous ones are kept for TearDown to put back.
    outer = oSetRunningDialogItems(&items);
  }
  void TearDown() override {
    oSetRunningDialogItems(outer);
    ModelTest::TearDown();
  }
  oDialogItems items;
  oDialogItems* outer = nullptr;
};

// A selected row below the view becomes the first row shown, unless that would leave empty space
// at the end. Row 4 of 9 moves to the top, but with 6 rows the list can start no later than 6 - 3
// = 3, so row 4 stands second. A selection already in view, such as row 1 of 5, scrolls nothing.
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
    // Creating the list draws it at once, so the rows are recorded without a call to repaint.
    oListBox* lb = oNewListBox(kItem, c.ncells, c.selected, 20, recordRow);
    EXPECT_EQ(drawnRows, c.rows) << c.ncells << " rows, " << c.selected << " selected";
    EXPECT_EQ(lb->resid, kItem);
    EXPECT_EQ(lb->selected, c.selected);
    delete lb;
    EXPECT_EQ(TheListBox, nullptr);
  }
}

// The pixels of a rectangle of a surface, row by row, 0xRRGGBB.
std::vector<uint32_t> pixelsOf(oSurface* surface, const oZone& z) {
  const oSurfacePixels p = oGetSurfacePixels(surface);
  std::vector<uint32_t> out;
  for (int32_t y = z.top; y < z.bottom; ++y) {
    for (int32_t x = z.left; x < z.right; ++x) {
      uint32_t word;
      // Copying the four bytes avoids reading them through a pointer of another type; the mask
      // then drops the byte that holds no colour.
      std::memcpy(&word, p.data + y * p.stride + 4 * x, 4);
      out.push_back(word & 0xFFFFFF);
    }
  }
  return out;
}

uint32_t pixelAt(oSurface* surface, int32_t x, int32_t y) { return pixelsOf(surface, {x, y, x + 1, y + 1, 0, 0})[0]; }

// A row drawn with a mark in the foreground at its left.
void markRow(oListBox* lb, int) {
  // The mark keeps a row from being one flat colour, so that comparing rows shows whether
  // highlighting and its removal restore both the mark and the ground.
  const oZone mark = {2, 2, 8, lb->portzone.bottom - 2, 0, 0};
  lb->paintZone(&mark, &oBlack);
}

// A dialog 200 by 150 with a list item 100 pixels high at (20, 10) to
// (135, 110), shown from an image, its top left at (300, 200) on the screen.
class DialogListBoxes : public ListBoxes {
 protected:
  // The base class has already registered items by address, so changing the zone, image and origin
  // here reaches any list made later.
  void SetUp() override {
    ListBoxes::SetUp();
    items.zone[kItem] = {20, 10, 135, 110, 0, 0};
    items.image = oNewSurface(200, 150);
    items.origin = {300, 200};
  }
  // The faked families and the Qorbel switch are global, so they are cleared here for every test,
  // including those that never set them.
  void TearDown() override {
    oDisposeSurface(items.image);
    oFakeInstalledFamilies(nullptr);
    oUseQorbel = 0;
    ListBoxes::TearDown();
  }
  // A press at the dialog point, the given ticks after the clock's start.
  bool pressAt(oListBox* lb, int32_t x, int32_t y, uint32_t when) {
    // Events carry screen coordinates, so the dialog's origin of (300, 200) is added. The time
    // matters because click compares it with earlier presses to tell a double click.
    mTheEvent->what = kMouseDown;
    mTheEvent->where = {300 + x, 200 + y};
    mTheEvent->when = when;
    return lb->click();
  }
  // The zone is in the list's own image, not the dialog's, and holds row k as long as the list
  // isn't scrolled.
  oZone rowOf(int k) const { return {0, 16 * k, 100, 16 * k + 16, 0, 0}; }
};

// 100 / 16 gives 6 whole rows with 4 pixels over, so the view is 96 high and covers y 10 to 105.
// The frame lies one pixel outside it, at y 9 and 106 and at x 19 and 135, the right side also
// taking in the 15 pixels of the scroll bar.
TEST_F(DialogListBoxes, AHundredPixelItemOfSixteenPixelRowsShowsSixRowsFramedAboveTheRest) {
  oListBox* lb = oNewListBox(kItem, 10, -1, 16, recordRow);
  EXPECT_EQ(drawnRows.size(), 6u);
  EXPECT_EQ(oGetSurfacePixels(lb->internallb).height, 96);
  lb->repaint();
  EXPECT_EQ(pixelAt(items.image, 19, 50), 0x000000u) << "the frame's left edge";
  EXPECT_EQ(pixelAt(items.image, 135, 50), 0x000000u) << "its right edge, beyond the scroll bar";
  EXPECT_EQ(pixelAt(items.image, 60, 9), 0x000000u) << "its top";
  EXPECT_EQ(pixelAt(items.image, 60, 106), 0x000000u) << "its bottom, below the sixth row";
  EXPECT_EQ(pixelAt(items.image, 60, 107), 0xFFFFFFu) << "the 4 pixels below stay outside";
  EXPECT_EQ(pixelAt(items.image, 60, 105), 0xFFFFFFu) << "the sixth row";
  delete lb;
}

TEST_F(DialogListBoxes, SettingMinusOneLeavesNoRowSelected) {
  oListBox* lb = oNewListBox(kItem, 10, 2, 16, recordRow);
  lb->setValue(-1);
  EXPECT_EQ(lb->getValue(), -1);
  // Row 2 covers y 32 to 47 of the list's image, so y = 40 is inside it, and recordRow draws
  // nothing that could hide the highlight.
  EXPECT_EQ(pixelAt(lb->internallb, 50, 40), 0xFFFFFFu) << "row 2 is white again";
  lb->setValue(8);
  EXPECT_EQ(lb->getValue(), 8);
  // With ten rows and six in view the list can start at row 4 at the latest, which shows rows 4 to
  // 9.
  EXPECT_EQ(lb->top, 4) << "row 8 scrolled into view as far as the rows below fill it";
  delete lb;
}

// A press picks row (y - 10) / 16: y = 30 gives row 1, and y = 80 gives row 4, which a list of
// three lacks. Click answers true for a new selection or a double click, so pressing the selected
// row again after 190 ticks answers false. The last press comes 10 ticks after the one at 400 but
// still isn't a double click, because the press at 405 hit no row.
TEST_F(DialogListBoxes, APressAnswersWhetherTheSelectionChangedOrItWasADoubleClick) {
  oListBox* lb = oNewListBox(kItem, 3, 0, 16, markRow);
  EXPECT_FALSE(pressAt(lb, 50, 80, 100)) << "below the three rows";
  EXPECT_EQ(lb->getValue(), 0);
  EXPECT_FALSE(pressAt(lb, 150, 20, 110)) << "outside the list";
  EXPECT_TRUE(pressAt(lb, 50, 30, 200)) << "row 1";
  EXPECT_EQ(lb->getValue(), 1);
  EXPECT_FALSE(oDoubleClick);
  EXPECT_TRUE(pressAt(lb, 50, 35, 210)) << "row 1 again at once: a double click";
  EXPECT_TRUE(oDoubleClick);
  EXPECT_FALSE(pressAt(lb, 50, 35, 400)) << "row 1 again much later";
  EXPECT_FALSE(oDoubleClick);
  EXPECT_FALSE(pressAt(lb, 50, 80, 405));
  EXPECT_FALSE(pressAt(lb, 50, 35, 410)) << "a press off the rows between ends the double click";
  delete lb;
}

// The arrows move the list by one row and the bar on either side of the thumb by a view of six: 1,
// 7, 13. The next step stops at 14, since 20 - 6 is the last possible first row. Scrolling answers
// false because the selection doesn't change.
TEST_F(DialogListBoxes, TheScrollBarMovesTheRows) {
  oListBox* lb = oNewListBox(kItem, 20, -1, 16, recordRow);
  const struct {
    int32_t y;
    int top;
  } presses[] = {{100, 1}, {100, 2}, {15, 1}, {90, 7}, {90, 13}, {90, 14}, {30, 8}};
  for (const auto& p : presses) {
    EXPECT_FALSE(pressAt(lb, 128, p.y, 0));
    EXPECT_EQ(lb->top, p.top) << "press at " << p.y;
  }
  // Five rows fit a view of six, so the list goes back from row 8 to row 0, and the arrow then has
  // nowhere to go.
  lb->setNCells(5);
  EXPECT_EQ(lb->top, 0) << "every row fits";
  EXPECT_FALSE(pressAt(lb, 128, 100, 0));
  EXPECT_EQ(lb->top, 0);
  delete lb;
}

// Presses held while the mouse moves, one point a tick, then released.
class HeldListBoxes : public DialogListBoxes {
 protected:
  void SetUp() override {
    DialogListBoxes::SetUp();
    oSetBackend(&watching);
  }
  void TearDown() override {
    // The mouse is released and the headless back end put in place before the fixture goes,
    // because watching is a member and its address mustn't stay in use after it.
    oMouse() = {};
    oInstallHeadlessBackend();
    DialogListBoxes::TearDown();
  }
  // Presses at the dialog point and holds the button while the mouse
  // goes through the path; true as click answers.
  bool holdThrough(oListBox* lb, oPoint from, std::vector<oPoint> path, uint32_t when = 1000) {
    oMouse().down = true;
    oMouse().where = {300 + from.x, 200 + from.y};
    // Each delay takes the mouse one point further, and the delay after the last point releases
    // the button, which is what ends the tracking. A path of n points thus takes n + 1 delays. The
    // hook has its own copy of the path and counts its place in i.
    watching.onDelay = [path, i = size_t{0}]() mutable {
      if (i < path.size()) oMouse().where = {300 + path[i].x, 200 + path[i].y};
      else oMouse().down = false;
      ++i;
    };
    const bool answer = pressAt(lb, from.x, from.y, when);
    watching.onDelay = nullptr;
    return answer;
  }
  WatchingBackend watching;
};

// Ten rows of 16 in a view of six at (20, 10); rows start at y = 10 + 16 k.
TEST_F(HeldListBoxes, TheSelectionFollowsAHeldPressAndTheRowsScrollWhenItLeavesTheView) {
  // The answer compares the selection before the press with the one at release, so dragging to row
  // 4 and back to row 1 answers false. Below the view, every tick scrolls one row and selects the
  // last one shown: three ticks give top 3 and row 3 + 5 = 8. Above it, the first row shown is
  // selected: two ticks down and one up end at top 1 and row 1.
  const struct {
    const char* what;
    int selectedBefore;
    oPoint from;
    std::vector<oPoint> path;
    bool answer;
    int selected, top;
  } cases[] = {
      {"dragged from row 1 to row 4", 0, {50, 30}, {{50, 45}, {50, 60}, {50, 75}}, true, 4, 0},
      {"dragged out and back to where it began", 1, {50, 30}, {{50, 75}, {50, 30}}, false, 1, 0},
      {"held below the view for three ticks", -1, {50, 50}, {{50, 120}, {50, 120}, {50, 120}}, true, 8, 3},
      {"held above it after scrolling", -1, {50, 50}, {{50, 120}, {50, 120}, {50, 0}}, true, 1, 1},
      {"dragged right of the rows", 2, {50, 30}, {{110, 62}}, true, 3, 0},
  };
  for (const auto& c : cases) {
    oListBox* lb = oNewListBox(kItem, 10, c.selectedBefore, 16, markRow);
    EXPECT_EQ(holdThrough(lb, c.from, c.path), c.answer) << c.what;
    EXPECT_EQ(lb->getValue(), c.selected) << c.what;
    EXPECT_EQ(lb->top, c.top) << c.what;
    EXPECT_FALSE(oDoubleClick) << c.what;
    delete lb;
  }
}

// Twenty rows, six shown: the arrow boxes are the bar's top and bottom 15
// pixels (y 10 to 25 and 91 to 106).
TEST_F(HeldListBoxes, AHeldScrollBarArrowRepeatsAndTheThumbFollowsTheMouse) {
  // The press itself scrolls once, and 12 ticks at one row per four add 3, which makes 4. The
  // thumb goes by its share of the track: 33 of 66 pixels is half of 20 rows, so the list starts
  // at row 10. Dragging further is held at 20 - 6 = 14.
  const struct {
    const char* what;
    oPoint from;
    std::vector<oPoint> path;
    int top;
  } cases[] = {
      {"the down arrow held 12 ticks: once, then every fourth tick", {128, 100}, std::vector<oPoint>(12, {128, 100}), 4},
      {"moved off the arrow, it stops", {128, 100}, std::vector<oPoint>(12, {128, 60}), 1},
      {"the thumb dragged 33 pixels: half the track's 66", {128, 30}, {{128, 45}, {128, 63}}, 10},
      {"the thumb dragged past the end", {128, 30}, {{128, 200}}, 14},
  };
  for (const auto& c : cases) {
    oListBox* lb = oNewListBox(kItem, 20, -1, 16, markRow);
    EXPECT_FALSE(holdThrough(lb, c.from, c.path)) << c.what;
    EXPECT_EQ(lb->top, c.top) << c.what;
    // Scrolling by any of these ways must leave the selection as it was, here none.
    EXPECT_EQ(lb->getValue(), -1) << c.what;
    delete lb;
  }
}

TEST_F(DialogListBoxes, ARowThatLosesItsSelectionLooksAsOneNeverSelected) {
  oListBox* never = oNewListBox(kItem, 4, -1, 16, markRow);
  // Row 1 of a list without a selection serves as the reference, and the second list has the same
  // item, row height and callback, so just the highlight can make a difference.
  const std::vector<uint32_t> plain = pixelsOf(never->internallb, rowOf(1));
  delete never;
  oListBox* lb = oNewListBox(kItem, 4, 1, 16, markRow);
  EXPECT_TRUE(pixelsOf(lb->internallb, rowOf(1)) != plain) << "highlighted while selected";
  lb->setValue(3);
  EXPECT_TRUE(pixelsOf(lb->internallb, rowOf(1)) == plain);
  // The selection is on row 3 by now. The first press takes it to row 1 and the second, at (60 -
  // 10) / 16 = 3, takes it away again, so the mouse's way of deselecting is compared as well as
  // setValue's.
  EXPECT_TRUE(pressAt(lb, 50, 30, 0));
  EXPECT_TRUE(pressAt(lb, 50, 60, 100));
  EXPECT_TRUE(pixelsOf(lb->internallb, rowOf(1)) == plain) << "after a press elsewhere";
  delete lb;
}

// Row 8 is the last of nine and stays selected. With four rows the selection is dropped to -1, not
// moved to the new last row.
TEST_F(DialogListBoxes, SettingFewerRowsDropsASelectionPastTheEnd) {
  oListBox* lb = oNewListBox(kItem, 10, 8, 16, recordRow);
  lb->setNCells(9);
  EXPECT_EQ(lb->getValue(), 8);
  lb->setNCells(4);
  EXPECT_EQ(lb->getValue(), -1);
  EXPECT_EQ(lb->ncells, 4);
  delete lb;
}

TEST_F(DialogListBoxes, TheInstalledFamiliesAreFontconfigsByTheProgramsNamesSortedAndUnique) {
  const std::vector<std::string>& names = oInstalledFamilyNames();
  for (const char* name : {"Courier", "DejaVu Sans", "Helvetica", "Symbol", "Times"}) {
    EXPECT_EQ(std::count(names.begin(), names.end(), name), 1) << name;
  }
  // A family listed by the program's name for it must not turn up a second time under
  // fontconfig's.
  EXPECT_EQ(std::count(names.begin(), names.end(), "Nimbus Roman"), 0);
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end(),
                             [](const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) < 0; }));
  oListBox* lb = oListFamilies(kItem, "Symbol");
  // The value is used as an index into the families just below, so the test stops here if Symbol
  // wasn't found.
  ASSERT_GE(lb->getValue(), 0);
  char name[256];
  oGetFamily(lb->getValue(), name);
  EXPECT_STREQ(name, "Symbol");
  EXPECT_EQ(lb->size.y, 16) << "rows of the system font's height";
  delete lb;
  // An unknown name still gives a usable list, with no row selected.
  lb = oListFamilies(kItem, "No Such Family");
  EXPECT_EQ(lb->getValue(), -1);
  delete lb;
}

// The pixels of the first row of a family list of the names.
std::vector<uint32_t> firstFamilyRow(const std::vector<std::string>& names, uint8_t useQorbel) {
  // The faked names and the switch must be in place before the list is made, since its rows are
  // drawn during creation. The pixels are copied out before the list, which holds the image, is
  // deleted.
  oFakeInstalledFamilies(&names);
  oUseQorbel = useQorbel;
  oListBox* lb = oListFamilies(kItem, "");
  std::vector<uint32_t> row = pixelsOf(lb->internallb, {0, 0, 100, 16, 0, 0});
  delete lb;
  oUseQorbel = 0;
  return row;
}

// The pixels of a 100 by 16 row showing the text in the family at 12
// points, 3 pixels in, its baseline at 12.
std::vector<uint32_t> rowDrawnAs(const char* text, int16_t family) {
  // A bare widget draws into a surface of its own, giving the reference picture that a family row
  // has to match pixel for pixel.
  oWidget row;
  const oZone zone = {0, 0, 100, 16, 0, 0};
  row.initWidget(&zone);
  oSurface* image = oNewSurface(100, 16);
  row.internalport = image;
  const oFontID fid = {family, 12, 0};
  row.drawString(text, oGetFontIndex(&fid, 12), 3, 12);
  std::vector<uint32_t> pixels = pixelsOf(image, zone);
  // The surface is taken from the widget before it is disposed of, so the widget isn't left
  // pointing at it when it is destroyed.
  row.internalport = nullptr;
  oDisposeSurface(image);
  return pixels;
}

// Both the text and the font are proved by comparing pictures. The cases sit at the edges of the
// rules: Abc is one character short of the four needed and is replaced, whereas abcd is long
// enough and keeps its text but changes font for its small first letter. Symbol is tried with the
// switch on and off, and the switch changes its text, not its font.
TEST_F(DialogListBoxes, FamilyNamesThatWouldNotReadAreShownOtherwise) {
  constexpr int16_t kTimes = 20, kSystem = 3;
  EXPECT_TRUE(firstFamilyRow({"Abcd"}, 0) == rowDrawnAs("Abcd", kSystem)) << "a name in the system font";
  EXPECT_TRUE(firstFamilyRow({"Symbol"}, 1) == rowDrawnAs("Qorbel", kTimes)) << "Symbol shows as Qorbel";
  EXPECT_TRUE(firstFamilyRow({"Symbol"}, 0) == rowDrawnAs("Symbol", kTimes)) << "a symbol family in Times";
  EXPECT_TRUE(firstFamilyRow({"Abc"}, 0) == rowDrawnAs("[Unknown Fontname]", kTimes)) << "a name under 4 characters";
  EXPECT_TRUE(firstFamilyRow({"abcd"}, 0) == rowDrawnAs("abcd", kTimes)) << "a small first letter";
}
}  // namespace
