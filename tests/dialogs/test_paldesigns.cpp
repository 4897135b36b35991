// The palettes' data: the tables, the designs and the popup list, the
// blocks of cells that make buttons, the hit test and the help numbers.
#include <gtest/gtest.h>

#include <vector>

#include "base/backend.h"
#include "base/images.h"
#include "dialogs/namepalette.h"
#include "dialogs/paldesigns.h"
#include "dialogs/palettegrid.h"
#include "support/fixture_resources.h"
#include "support/runtime.h"

namespace {
// The designs and the popup list are globals that the tests share, so they are prepared anew
// before each test instead of being taken as the last one left them.
class PaletteData : public testing::Test {
 protected:
  void SetUp() override {
    ReadPrefs();
    ResetPopupList();
  }
};

// Works for both row types, since it reads only the command. The closing row with command 0 is not
// counted; a table without one would be read past its end.
template <class Row>
int rowsBeforeTheEnd(const Row* rows) {
  int n = 0;
  while (rows[n].command) ++n;
  return n;
}

// Cursor rules end at a zero mask, not at a zero command, so they need a counter of their own.
int rulesBeforeTheEnd(const PalCursorRule* rules) {
  int n = 0;
  while (rules[n].mask) ++n;
  return n;
}

TEST_F(PaletteData, TablesHoldTheirRows) {
  EXPECT_EQ(rowsBeforeTheEnd(kPaletteCommandInfo), 113);
  EXPECT_EQ(rowsBeforeTheEnd(kPaletteCompositeInfo), 70);
  EXPECT_EQ(rulesBeforeTheEnd(PalCursorRules1), 47);
  EXPECT_EQ(rulesBeforeTheEnd(PalCursorRules2), 52);
  // 60 entries make 0x3B the highest index, the last one the null entry check further down looks
  // at.
  EXPECT_EQ(kPopupListLength, 60);
}

TEST_F(PaletteData, TheCompositeTablesRepeatsAgreeWithTheCommandTable) {
  for (const PaletteButton* row = kPaletteCompositeInfo; row->command; ++row) {
    // Commands found only in the composite table have no counterpart and are passed over; only
    // shared ones must name the same picture.
    if (const PaletteCommand* first = FindPaletteCommand(row->command)) {
      EXPECT_EQ(row->icon, first->icon) << std::hex << row->command;
    }
  }
}

struct IconCase {
  int32_t command;
  int32_t icon;
};

TEST_F(PaletteData, DefaultPicturesComeFromTheCommandTableThenTheCompositeOne) {
  const IconCase cases[] = {{0x7001, 16128}, {0x5222, 12592}, {0x6A02, 12592}, {0x4900, 16400},
                            {0x6808, 15280}, {0x1261, 0},     {0x6401, 0},     {0, 0}};
  for (const IconCase& c : cases) {
    // The icon starts at 777, a value none of the cases expects, so a command without a picture
    // passes only if the call really writes 0 over it.
    PaletteButton button = {c.command, 777, ""};
    SetDefaultIcon(&button);
    EXPECT_EQ(button.icon, c.icon) << std::hex << c.command;
  }
}

// The low byte of a 0x68xx code picks the popup, and the face is the command in its root cell:
// 0x6804 goes to entry 4, whose root is row 0, column 1, and gives 0x6A03. A code outside that
// range, such as 0x7001, comes back unchanged.
TEST_F(PaletteData, APopupButtonShowsItsRootCellsFace) {
  EXPECT_EQ(GetFacialLook(0x6800), 0x127A);
  EXPECT_EQ(GetFacialLook(0x6804), 0x6A03);
  EXPECT_EQ(GetFacialLook(0x6805), 0x6A02);
  EXPECT_EQ(GetFacialLook(0x6808), 0);  // the placeholder's root lies outside it
  EXPECT_EQ(GetFacialLook(0x681B), 0);  // a null entry
  EXPECT_EQ(GetFacialLook(0x7001), 0x7001);
}

struct PopupCase {
  int32_t entry;
  int32_t nrows, ncols, rootrow, rootcol;
};

TEST_F(PaletteData, ThePopupListHoldsTheDesignsOfItsCodes) {
  // Entries 0x08 and 0x0C have two rows, 0 and 1, but a root row of 2, so no cell of theirs is the
  // root. That is why GetFacialLook gives 0 for 0x6808.
  const PopupCase cases[] = {
      {0x00, 12, 6, 0, 2},  {0x01, 9, 4, 0, 1},   {0x02, 9, 8, 0, 7},   {0x03, 12, 7, 0, 6},
      {0x04, 9, 4, 0, 1},   {0x05, 12, 4, 9, 3},  {0x06, 12, 7, 0, 4},  {0x07, 9, 10, 3, 4},
      {0x08, 2, 2, 2, 1},   {0x0C, 2, 2, 2, 1},   {0x0D, 3, 3, 0, 1},   {0x0E, 3, 4, 0, 1},
      {0x0F, 3, 3, 0, 1},   {0x10, 3, 3, 0, 1},   {0x11, 3, 3, 0, 1},   {0x12, 3, 3, 0, 1},
      {0x13, 6, 12, 0, 9},  {0x14, 6, 6, 0, 4},   {0x15, 6, 12, 0, 10}, {0x16, 6, 14, 0, 13},
      {0x17, 6, 6, 0, 2},   {0x18, 12, 4, 9, 3},  {0x19, 6, 14, 0, 10}, {0x1A, 9, 10, 3, 4},
      {0x20, 3, 3, 0, 1},   {0x21, 3, 4, 0, 1},   {0x24, 6, 3, 0, 1},   {0x29, 6, 4, 0, 1},
      {0x2D, 6, 8, 0, 7},   {0x2E, 6, 5, 0, 2},   {0x30, 6, 4, 3, 1},   {0x31, 6, 4, 3, 3},
      {0x32, 6, 3, 3, 1},   {0x33, 6, 15, 3, 10}, {0x34, 6, 4, 3, 3},
  };
  for (const PopupCase& c : cases) {
    const paldes* d = PalettePopups[c.entry];
    // The next line reads through the pointer, so a missing entry must end the test here.
    ASSERT_NE(d, nullptr) << std::hex << c.entry;
    EXPECT_EQ(std::vector<int32_t>({d->nrows, d->ncols, d->rootrow, d->rootcol}),
              std::vector<int32_t>({c.nrows, c.ncols, c.rootrow, c.rootcol}))
        << std::hex << c.entry;
  }
  // The list has gaps: code that walks it has to test an entry for null before using it, as the
  // next test does.
  for (int32_t entry : {0x1B, 0x1F, 0x35, 0x3B}) EXPECT_EQ(PalettePopups[entry], nullptr) << std::hex << entry;
}

// Every popup code of a palette or a popup opens a popup of the list.
TEST_F(PaletteData, EveryPopupCodeOfTheDesignsOpensAPopupOfTheList) {
  // Popups are searched along with the two main designs, because a popup's own cells may hold
  // popup codes too.
  std::vector<paldes*> designs = {ThePaletteDesign1, ThePaletteDesign2};
  for (int32_t entry = 0; entry < kPopupListLength; ++entry)
    if (PalettePopups[entry]) designs.push_back(PalettePopups[entry]);
  for (paldes* d : designs) {
    for (int32_t n = 0; n < d->nrows * d->ncols; ++n) {
      const int32_t cmd = d->buttons[n].command;
      // Keeps only popup codes: 0x6804 masked is 0x6800, and its low byte, 4, is the index into
      // the list.
      if ((cmd & 0xFF00) != 0x6800) continue;
      EXPECT_LT(cmd & 0xFF, kPopupListLength) << std::hex << cmd;
      EXPECT_NE(PalettePopups[cmd & 0xFF], nullptr) << std::hex << cmd;
    }
  }
}

// Spot checks of single cells. CellOf takes the row first, then the column, both from 0, so (13,
// 20) is the last cell of the 14 by 21 design.
TEST_F(PaletteData, DesignsHoldTheirCodes) {
  EXPECT_EQ(ThePaletteDesign1->nrows, 14);
  EXPECT_EQ(ThePaletteDesign1->ncols, 21);
  EXPECT_EQ(ThePaletteDesign2->nrows, 8);
  EXPECT_EQ(CellOf(ThePaletteDesign1, 0, 8)->command, 0x6900);
  EXPECT_EQ(CellOf(ThePaletteDesign1, 0, 9)->command, 0x6901);
  EXPECT_EQ(CellOf(ThePaletteDesign1, 3, 15)->command, 0x6804);
  EXPECT_EQ(CellOf(ThePaletteDesign1, 6, 20)->command, 0x6904);
  EXPECT_EQ(CellOf(ThePaletteDesign1, 13, 20)->command, 0x6116);
  EXPECT_EQ(CellOf(ThePaletteDesign2, 7, 20)->command, 0x6831);
  EXPECT_EQ(CellOf(PalettePopups[2], 6, 1)->command, 0);  // "0x2"
  EXPECT_EQ(CellOf(PalettePopups[2], 6, 2)->command, 0x1223);
  // The working design is the main one with its pictures.
  EXPECT_EQ(CellOf(ThePaletteDesign, 2, 0)->command, 0x7400);
  EXPECT_EQ(CellOf(ThePaletteDesign, 2, 0)->icon, 16512);
}

TEST_F(PaletteData, CopyingToALargerSizeKeepsEveryCellInPlace) {
  // Entry 4 is 9 by 4, so (8, 3) is its last corner cell and must keep its code. (8, 4) lies in an
  // added column and (11, 0) in an added row, and both must be empty.
  paldes* copy = CopyPalette(PalettePopups[4], 12, 6);
  EXPECT_EQ(copy->rootrow, 0);
  EXPECT_EQ(copy->rootcol, 1);
  EXPECT_EQ(CellOf(copy, 8, 3)->command, 0x4802);
  EXPECT_EQ(CellOf(copy, 8, 4)->command, 0);
  EXPECT_EQ(CellOf(copy, 11, 0)->command, 0);
  // The copy belongs to the caller, as do the designs that filled makes below, and each is
  // disposed of after its checks.
  DisposePaletteDesign(copy);
}

// A design of one column or row of a repeated code.
paldes* filled(int32_t rows, int32_t cols, int32_t command) {
  paldes* d = NewPaletteDesign(rows, cols);
  for (int32_t n = 0; n < rows * cols; ++n) d->buttons[n].command = command;
  return d;
}

// The design is rows by cols of one command, and row and col name the cell asked about. The block
// lists the answer in the order of PaletteButtonExtent's output arguments.
struct ExtentCase {
  const char* name;
  int32_t rows, cols, command;
  int32_t row, col;
  std::vector<int32_t> block;  // top, rows, left, columns
};

TEST_F(PaletteData, CellsOfOneCodeMakeButtonsOfTheirFamilysSize) {
  // A long run is cut into buttons from its top. Among six 0x7400 cells, row 4 belongs to the
  // second group of three, so the top is 3; among seven, row 6 starts a third group that has only
  // one row left. Names take two rows: row 3 of four gives top 2. An empty cell at row 1 runs up
  // to row 0 but not down to row 2.
  const ExtentCase cases[] = {
      {"ThreeStackedCellsOneButton", 3, 1, 0x7400, 1, 0, {0, 3, 0, 1}},
      {"SixStackedCellsTwoButtons", 6, 1, 0x7400, 4, 0, {3, 3, 0, 1}},
      {"SevenStackedTheLastCut", 7, 1, 0x7400, 6, 0, {6, 1, 0, 1}},
      {"ATitleBarAcrossARow", 1, 9, 0x6900, 0, 5, {0, 1, 0, 9}},
      {"TheCellBesideTheDigits", 3, 2, 0x5330, 2, 1, {2, 1, 1, 1}},
      {"ASplitDigitButton", 3, 2, 0x4904, 1, 1, {1, 1, 1, 1}},
      {"ANameTwoRowsTheWholeRun", 4, 3, 0x5601, 3, 2, {2, 2, 0, 3}},
      {"TheFontBox", 3, 6, 0x6400, 0, 4, {0, 3, 0, 6}},
      {"EmptyCellsRunOnlyUpAndLeft", 3, 3, 0, 1, 1, {0, 2, 1, 1}},
  };
  for (const ExtentCase& c : cases) {
    paldes* d = filled(c.rows, c.cols, c.command);
    int32_t top, rows, left, cols;
    PaletteButtonExtent(d, c.row, c.col, &top, &rows, &left, &cols);
    EXPECT_EQ(std::vector<int32_t>({top, rows, left, cols}), c.block) << c.name;
    DisposePaletteDesign(d);
  }
}

// The two flags answer different questions: setzone tells whether a cell's zone was found under
// the point, result whether that is a button. The title bar has the first without the second.
struct HitCase {
  const char* name;
  oPoint point;
  int32_t result;
  int32_t setzone;
  int32_t cmd;
  std::vector<int32_t> zone;  // left, top, right, bottom when a cell is hit
};

TEST_F(PaletteData, APointOnTheMainPaletteHitsItsButton) {
  // Cells are 24 wide and 8 high. The point (30, 20) is in column 1, row 2; its three-row button
  // starts at row 1, which gives the zone 24 to 48 across and 8 to 32 down. Digit cells split
  // after 12 pixels: x = 9 * 24 + 12 = 228 is the first pixel of the right half. The zones leave
  // out their right and bottom edges, so y = 14 * 8 = 112 is already below the palette.
  const HitCase cases[] = {
      {"AButton", {30, 20}, 1, 1, 0x7402, {24, 8, 48, 32}},
      {"OnACellBoundaryTheRightAndLowerCell", {24, 8}, 1, 1, 0x7402, {24, 8, 48, 32}},
      {"ATitleBar", {50, 3}, 0, 1, 0x6900, {0, 0, 216, 8}},
      {"DigitLeftHalf", {9 * 24 + 3, 13 * 8 + 2}, 1, 1, 0x0F30, {216, 104, 228, 112}},
      {"DigitRightHalfFromTheMiddle", {9 * 24 + 12, 13 * 8 + 2}, 1, 1, 0x0F31, {228, 104, 240, 112}},
      {"InfinityLeftOfTheLastDigitButton", {14 * 24 + 1, 13 * 8}, 1, 1, 0x12A5, {336, 104, 348, 112}},
      {"DecimalPointRightOfIt", {14 * 24 + 20, 13 * 8}, 1, 1, 0x0F2E, {348, 104, 360, 112}},
      {"ThreeRowPopupButton", {15 * 24 + 5, 3 * 8 + 7}, 1, 1, 0x6804, {360, 8, 384, 32}},
      {"LeftOfThePalette", {-1, 10}, 0, 0, 0, {}},
      {"BelowThePalette", {10, 14 * 8}, 0, 0, 0, {}},
  };
  for (const HitCase& c : cases) {
    oZone zone = {};
    // Starting at 9, neither 0 nor 1, shows up a call that leaves the flag unwritten.
    unsigned char setzone = 9;
    int32_t row, col, cmd = 0;
    EXPECT_EQ(QualifyLocation(&c.point, ThePaletteDesign, &zone, &setzone, &row, &col, &cmd), c.result) << c.name;
    EXPECT_EQ(setzone, c.setzone) << c.name;
    // The command and the zone are compared only where a cell was found.
    if (!c.setzone) continue;
    EXPECT_EQ(cmd, c.cmd) << c.name;
    EXPECT_EQ(std::vector<int32_t>({zone.left, zone.top, zone.right, zone.bottom}), c.zone) << c.name;
  }
}

TEST_F(PaletteData, InAPopupItsRootAndEmptyCellsAreNoButtons) {
  paldes* romans = PalettePopups[6];
  oZone zone;
  unsigned char setzone;
  int32_t row, col, cmd;
  // The romans' root is at row 0, column 4, and this point lies in it: x = 99 is between 96 and
  // 120. The root counts as no cell at all, so setzone is 0, whereas the empty cell at (0, 0)
  // below still sets it and only the result is 0.
  const oPoint root = {4 * 24 + 3, 5};
  EXPECT_EQ(QualifyLocation(&root, romans, &zone, &setzone, &row, &col, &cmd), 0);
  EXPECT_EQ(setzone, 0);
  const oPoint empty = {3, 3};
  EXPECT_EQ(QualifyLocation(&empty, romans, &zone, &setzone, &row, &col, &cmd), 0);
  EXPECT_EQ(setzone, 1);
  const oPoint letter = {24 + 3, 3};
  EXPECT_EQ(QualifyLocation(&letter, romans, &zone, &setzone, &row, &col, &cmd), 1);
  EXPECT_EQ(cmd, 0x0F61);
}

TEST_F(PaletteData, AnOpenPopupIsHitWhereItLiesOnThePane) {
  clickdesign = PalettePopups[4];
  // The bounds fit entry 4: 4 columns of 24 make 96 across, 9 rows of 8 make 72 down.
  popupbounds = {100, 50, 196, 122, 0, 0};
  const oPoint plus = {100 + 3, 50 + 3 * 8 + 1};
  // QualifyClick works through globals: clickdesign and popupbounds must be set before it, and it
  // leaves the command in clickcmd and the zone in clickzone. The point is (3, 25) from the
  // popup's corner, so column 0, row 3. That button's zone, 0 to 24 by 24 to 48, becomes 100 to
  // 124 by 74 to 98 on the pane, and 2 pixels come off each side.
  EXPECT_EQ(QualifyClick(&plus, clickdesign), 1);
  // Cleared before the checks, so that no later test finds this popup still set as the clicked
  // design.
  clickdesign = nullptr;
  EXPECT_EQ(clickcmd, 0x472B);
  // The block's zone moved onto the pane, then shrunk inside the bevel.
  EXPECT_EQ(std::vector<int32_t>({clickzone.left, clickzone.top, clickzone.right, clickzone.bottom}),
            std::vector<int32_t>({102, 76, 122, 96}));
}

struct HelpCase {
  int32_t palnum;
  int32_t command;
  int32_t message;  // the help box's
  int32_t number;   // the cursor query's
};

TEST_F(PaletteData, HelpTextsComeFromTheCommandTableThenTheRules) {
  // The palette number matters for popup codes: 0x6804 gives 117 on palette 1 and 499 on palette
  // 2. For 0x6811, number 0 answers like palette 1, and number 3 has no text. 0x6641 is the one
  // row where the two calls differ: the help box has 111, the cursor query 0.
  const HelpCase cases[] = {
      {1, 0, 118, 118},         {1, 0x0F61, 111, 111},    {2, 0x1261, 111, 111},    {1, 0x6000, 113, 113},
      {1, 0x6005, 112, 112},    {1, 0x67E0, 115, 115},    {1, 0x5222, 116, 116},    {1, 0x5568, 506, 506},
      {1, 0x5561, 506, 506},    {1, 0x5569, 507, 507},    {1, 0x556F, 508, 508},    {1, 0x5571, 508, 508},
      {1, 0x5572, 509, 509},    {1, 0x4608, 494, 494},    {1, 0x4203, 562, 562},    {1, 0x4100, 505, 505},
      {1, 0x6400, 114, 114},    {1, 0x5603, 510, 510},    {1, 0x6804, 117, 117},    {2, 0x6804, 499, 499},
      {1, 0x6811, 553, 553},    {2, 0x6811, 569, 569},    {1, 0x6813, 117, 117},    {2, 0x6816, 574, 574},
      {1, 0x7001, 461, 461},    {1, 0x6641, 111, 0},      {1, 0x6900, 0, 0},        {0, 0x6811, 553, 553},
      {3, 0x6811, 0, 0},
  };
  for (const HelpCase& c : cases) {
    EXPECT_EQ(PaletteHelpMessage(c.palnum, c.command), c.message) << c.palnum << " " << std::hex << c.command;
    EXPECT_EQ(PaletteHelpNumber(c.palnum, c.command), c.number) << c.palnum << " " << std::hex << c.command;
  }
}
// The pictures the palettes name, in the program's resource file.
class PalettePictures : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(useApplicationResources());
  }
};

TEST_F(PalettePictures, EveryPictureNumberHasItsPicture) {
  // The numbers are gathered from all these tables first, so that one loop can look each of them
  // up. Duplicates do no harm; they are just checked again.
  std::vector<int32_t> pictures = {12992};  // the buttons' background
  for (const PaletteCommand* row = kPaletteCommandInfo; row->command; ++row) pictures.push_back(row->icon);
  for (const PaletteButton* row = kPaletteCompositeInfo; row->command; ++row) pictures.push_back(row->icon);
  for (const ToggleModeImage& row : ToggleModeImages) pictures.insert(pictures.end(), {row.offImage, row.onImage});
  // Takes entries 1 to 5; the end pointer is one past the last, and entry 0 is left out.
  pictures.insert(pictures.end(), varRefIcons + 1, varRefIcons + 6);
  for (const int32_t picture : pictures) {
    // 0 stands for no picture, as SetDefaultIcon gives it, so there is nothing to look up.
    if (!picture) continue;
    // The sizes start at 0, so a lookup that fails without writing them also fails the width
    // check.
    int32_t width = 0, height = 0;
    EXPECT_TRUE(oGetBackend().pictureSize(mImageResourceID(picture), &width, &height)) << picture;
    EXPECT_GT(width, 0) << picture;
  }
}
}  // namespace
