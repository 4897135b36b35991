// The quick-reference card: which keys it lists and in what order, the
// layout of its pages, a page as drawn, the card printed to a PDF file
// through the print dialog, and what printing it changes put back however
// it ends.
#include "output/quickref.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "base/backend.h"
#include "base/dialoghost.h"
#include "base/error.h"
#include "base/fonttable.h"
#include "base/memory.h"
#include "base/reals.h"
#include "dialogs/palettefaces.h"
#include "platform/events.h"
#include "platform/recordport.h"
#include "printing_fixture.h"
#include "shell/keys.h"
#include "support/ghostscript.h"

namespace {
// The interruption that strikes on a page is expected under this dialog id.
constexpr int16_t kErrorDialog = 803;
// Pictures of the command table: Simplify's, Clear's and Power's.
constexpr int32_t kSimplifyPicture = 16128, kClearPicture = 12896, kPowerPicture = 12400;

// A dialog host that notes the palette's button size whenever the print
// dialog or the printing status shows, and hands everything on to the
// scripted host; in force for its lifetime.
class WatchingHost final : public oDialogHost {
 public:
  // The destructor puts the scripted host back in force rather than asking which host was there
  // before, so the one passed in must be the host in force at the time and must outlive this
  // object.
  explicit WatchingHost(ScriptedDialogHost* scripted) : to(scripted) { oSetDialogHost(this); }
  ~WatchingHost() override { oSetDialogHost(to); }
  WatchingHost(const WatchingHost&) = delete;
  WatchingHost& operator=(const WatchingHost&) = delete;
  int showMessage(int16_t dialogId, const char* text, const char* extra,
                  const oDialogItemPainter& paintExtra) override {
    return to->showMessage(dialogId, text, extra, paintExtra);
  }
  int runDialog(int16_t dialogId, oDialogItems& items) override { return to->runDialog(dialogId, items); }
  bool choosePrint(const oPageSetup& setup, oPrintChoice* choice) override {
    // Noted before the call is handed on, so a print dialog that is refused still leaves its
    // entry.
    sizes.push_back(bPALSIZE);
    return to->choosePrint(setup, choice);
  }
  // With interruptAtStatus the user asks to stop as the status shows.
  void showStatus(int16_t dialogId, oPoint* dialogpos) override {
    sizes.push_back(bPALSIZE);
    // This only raises the request. The printing code notices it later, by which time the status
    // has already been passed on and shown.
    if (interruptAtStatus) oRequestInterruption();
    to->showStatus(dialogId, dialogpos);
  }
  void hideStatus() override { to->hideStatus(); }

  // One entry for each showing of the print dialog or the status, in the order they came. A test
  // running several printings clears it between them.
  std::vector<int32_t> sizes;
  bool interruptAtStatus = false;

 private:
  ScriptedDialogHost* to;
};

// One text drawn on a page, with the place it was drawn at, read back from a recorded call.
struct Drawn {
  std::string text;
  int x = 0, y = 0;
};

// The card is the global TheQuickRefCard, which the helpers fill and the tests lay out, draw and
// inspect directly. The usual order is to build the list, sort it, lay it out and then draw a
// page, because drawing relies on the places the layout worked out.
class QuickRef : public PrintingTest {
 protected:
  void SetUp() override {
    PrintingTest::SetUp();
    // Most tests lay out and draw without going through PrintQuickRefCard, so the fonts are set
    // here. The expected positions are also computed from the metrics of MiscFont.
    TheQuickRefCard.MiscFont = oGetDefaultFont('t');
    TheQuickRefCard.SymFont = oGetDefaultFont('s');
  }
  void TearDown() override {
    // The list, the button size and a pending interruption are all global and would otherwise leak
    // into the next test. They are reset before the base fixture is taken down.
    DisposeQuickRefTable();
    bPALSIZE = 0;
    oClearInterruption();
    PrintingTest::TearDown();
  }
  // The list of a table holding only these entries (key, entry).
  static void buildFrom(const std::vector<std::pair<int32_t, int32_t>>& entries) {
    // The table is indexed by key code and zero means no command, so a key not given stays
    // unlisted. Each key must be below kQuickRefTableSize.
    std::vector<int32_t> table(kQuickRefTableSize, 0);
    for (const auto& [key, entry] : entries) table[key] = entry;
    BuildTable(table.data());
  }
  // A table in which every key types its own character.
  static std::vector<int32_t> plainTable() {
    std::vector<int32_t> table(kQuickRefTableSize, 0);
    // An entry of 3840 plus a character code types that character. The other offsets come to the
    // same thing: key 288 gives 3872, which is 3840 + 32, while keys 1088 and 1120 both give 3840,
    // character 0.
    for (int32_t k = 0; k < 256; ++k) table[k] = k + 3840;
    for (int32_t k = 288; k <= 318; ++k) table[k] = k + 3584;
    for (int32_t k = 1088; k <= 1119; ++k) table[k] = k + 2752;
    for (int32_t k = 1120; k <= 1151; ++k) table[k] = k + 2720;
    return table;
  }
  static std::vector<std::string> names() {
    std::vector<std::string> all;
    for (int32_t i = 0; i < TheQuickRefCard.nused; ++i) all.emplace_back(TheQuickRefCard.info[i].keystroke);
    return all;
  }
  // The pointer goes into the card's own list, so it holds only until that list is disposed of or
  // built anew. A name that is not listed gives null.
  static const KeyTabInfo* listed(const std::string& name) {
    for (int32_t i = 0; i < TheQuickRefCard.nused; ++i)
      if (name == TheQuickRefCard.info[i].keystroke) return &TheQuickRefCard.info[i];
    return nullptr;
  }
  // The list made of these names, as the card's own.
  static void listOf(const std::vector<std::string>& keyNames) {
    // An empty table gives a list with no entries, and the names are then appended by hand. This
    // counts on BuildTable leaving room in info even when it lists nothing.
    buildFrom({});
    for (const std::string& name : keyNames) {
      // One byte more than the name, for the closing zero that snprintf writes.
      char* copy = static_cast<char*>(oAllocMem(static_cast<int32_t>(name.size() + 1)));
      std::snprintf(copy, name.size() + 1, "%s", name.c_str());
      TheQuickRefCard.info[TheQuickRefCard.nused++].keystroke = copy;
    }
  }
  // The texts a recording port was given, with their places.
  static std::vector<Drawn> texts(const oRecordingPort& port) {
    std::vector<Drawn> drawn;
    for (const std::string& call : port.calls) {
      // Searching backwards from position 0 can match only at the start, so this keeps just the
      // calls that begin with these 18 characters. The same 18 is where the text starts below.
      if (call.rfind("drawDeluxeString \"", 0) != 0) continue;
      const size_t end = call.find("\" font ");
      Drawn d;
      d.text = call.substr(18, end - 18);
      if (d.text.find_first_not_of(' ') == std::string::npos) continue;  // an empty button's face
      // The place is looked for after the end of the text, so a drawn text that itself contains \"
      // at \" cannot be taken for it. The 4 steps over \" at \".
      std::sscanf(call.c_str() + call.find(" at ", end) + 4, "%d,%d", &d.x, &d.y);
      drawn.push_back(d);
    }
    return drawn;
  }
  // Only the whole text matches, and the first match wins. The pointer goes into the vector passed
  // in, which must therefore outlive it.
  static const Drawn* find(const std::vector<Drawn>& drawn, const std::string& text) {
    for (const Drawn& d : drawn)
      if (d.text == text) return &d;
    return nullptr;
  }
  // The header's other text on its line: the time stamp.
  static const Drawn* timeStamp(const std::vector<Drawn>& drawn, int y) {
    // The stamp's text changes with the clock, so it is known by its place: on the header's line
    // but not at x 30, where the header itself starts.
    for (const Drawn& d : drawn)
      if (d.y == y && d.x != 30) return &d;
    return nullptr;
  }
  // A number without a text gives an empty string, since a std::string must not be made from a
  // null pointer.
  static std::string message(int32_t n) { return oGetString(n) ? oGetString(n) : ""; }
  static std::string userName() {
    char name[256];
    oGetUserName(name, sizeof name);
    return name;
  }
  std::string tool(const std::vector<std::string>& arguments) {
    std::string out;
    // A tool that fails marks the test as failed without stopping it, and its output is both shown
    // and returned.
    EXPECT_TRUE(RunTool(arguments, home.at("tool.log"), &out)) << out;
    return out;
  }
  oPrintChoice atResolution(const std::string& leaf, int32_t resolution) {
    oPrintChoice choice = toFile(leaf);
    choice.resolution = resolution;
    return choice;
  }
};

// A table with a single entry and what the list should then hold.
struct ListingCase {
  const char* what;
  int32_t key, entry;
  const char* name;  // null: left out
  int32_t icon;
};

// Worked examples: 'a' is 97 and 97 + 3840 types it, so it is left out. Key 300 with 3884 types
// character 44 and is left out too, but key 299 with 'x' + 3840 types something other than its own
// '+' and is listed by name.
TEST_F(QuickRef, KeysWithoutACommandOrTypingTheirCharacterOrANameAreLeftOut) {
  for (const ListingCase& c : {
           ListingCase{"no command", 'a', 0, nullptr, 0},
           {"a character typing itself", 'a', 'a' + 3840, nullptr, 0},
           {"a keypad key typing itself", 300, 300 + 3584, nullptr, 0},
           {"Control with Shift typing a control character", 1090, 1090 + 2752, nullptr, 0},
           {"Control typing a control character", 1130, 1130 + 2720, nullptr, 0},
           {"Ctrl with a key below 32", 0x205, 0x7001, nullptr, 0},
           {"Super with a key below 32", 0x41F, 0x7001, nullptr, 0},
           {"a character bound to a command", '1', 0x7001, "1", kSimplifyPicture},
           {"a keypad key without a name", 300, 0x7001, nullptr, 0},
           {"a keypad key bound to another character", 299, 'x' + 3840, "+ on the keypad", 0},
           {"a flagged entry", 0x25E, 0xC202, "Ctrl-Shift-6", kPowerPicture},
       }) {
    buildFrom({{c.key, c.entry}});
    // With nothing listed there is no first entry to look at, so these cases stop after the count.
    if (!c.name) {
      EXPECT_EQ(TheQuickRefCard.nused, 0) << c.what;
      continue;
    }
    // This must stop the test when it fails, because the first entry is read next.
    ASSERT_EQ(TheQuickRefCard.nused, 1) << c.what;
    const KeyTabInfo& entry = TheQuickRefCard.info[0];
    EXPECT_STREQ(entry.keystroke, c.name) << c.what;
    EXPECT_EQ(entry.button.command, c.entry) << c.what << ": the whole entry, flag included";
    EXPECT_EQ(entry.button.icon, c.icon) << c.what;
  }
}

TEST_F(QuickRef, TodaysTableListsTheEditingKeysTheArrowsAndTheTemplateKeys) {
  BuildTable(KeystrokeCommands);
  struct Expected {
    const char* name;
    int32_t command;
  };
  // Tab is listed because its entry is the bare 9. An entry of 9 + 3840 would be the key typing
  // its own character, which is left out.
  for (const Expected& e : {Expected{"Backspace", 0x6602}, {"Tab", 9}, {"Delete", 0x6116}, {"Left Arrow", 0x6310},
                            {"Right Arrow", 0x6311}, {"Up Arrow", 0x6312}, {"Down Arrow", 0x6313},
                            {"Ctrl-/", 0x4301}, {"Ctrl-Shift-6", 0xC202}, {"Ctrl-Shift--", 0xC203}}) {
    const KeyTabInfo* entry = listed(e.name);
    ASSERT_NE(entry, nullptr) << e.name;
    EXPECT_EQ(entry->button.command, e.command) << e.name;
  }
  EXPECT_EQ(listed("a"), nullptr) << "typing keys are not listed";
  for (const std::string& name : names()) EXPECT_FALSE(name.empty());
}

struct ModifierCase {
  const char* name;
  int32_t length;
};

// The length counts the hyphens: \"Ctrl-\" is 5 and \"Shift-\" 6, so \"Ctrl-Shift-Tab\" gives 11.
// \"Alt-Super-Caps Lock-\" is 4 + 6 + 10 = 20, blank included. \"Left Arrow\" gives 0 as it starts
// with no modifier, and a name may end right after its modifiers.
TEST_F(QuickRef, TheModifierPartIsTheRunOfModifierNamesAtTheStart) {
  for (const ModifierCase& c : {ModifierCase{"K", 0}, {"Left Arrow", 0}, {"Ctrl-K", 5}, {"Ctrl-Shift-Tab", 11},
                                {"Shift-Left Arrow", 6}, {"Alt-Super-Caps Lock-X", 20}, {"Ctrl-Alt-", 9},
                                {"Shift-+ on the keypad", 6}})
    EXPECT_EQ(getmodifierlen(c.name), c.length) << c.name;
}

struct OrderCase {
  const char* what;
  std::vector<std::string> given, sorted;
};

// Comparing whole names would not give this order: \"Ctrl-K\" would come before \"K\" and
// \"Alt-A\" before \"Tab\". A name without modifiers has an empty modifier part, which goes ahead
// of the others.
TEST_F(QuickRef, NamesSortByTheirModifierPartsThenByTheRest) {
  for (const OrderCase& c : {
           OrderCase{"the issue's four",
                     {"Ctrl-Shift-Tab", "Ctrl-K", "K", "Left Arrow"},
                     {"K", "Left Arrow", "Ctrl-K", "Ctrl-Shift-Tab"}},
           {"equal modifier parts by the rest", {"Ctrl-Z", "Ctrl-A", "Ctrl-M"}, {"Ctrl-A", "Ctrl-M", "Ctrl-Z"}},
           {"no modifier before every modifier", {"Alt-A", "Z", "Tab", "Super-0"}, {"Tab", "Z", "Alt-A", "Super-0"}},
           {"a shorter modifier part first", {"Alt-Shift-A", "Alt-B"}, {"Alt-B", "Alt-Shift-A"}},
           {"by the modifier parts' text", {"Super-A", "Ctrl-B", "Alt-C"}, {"Alt-C", "Ctrl-B", "Super-A"}},
       }) {
    listOf(c.given);
    SortTable(0, TheQuickRefCard.nused);
    EXPECT_EQ(names(), c.sorted) << c.what;
  }
}

TEST_F(QuickRef, ARangeSortsAlone) {
  listOf({"Z", "Y", "X", "B", "A"});
  // The end of the range is exclusive. Places 1 to 3 hold Y, X, B and become B, X, Y, while Z at 0
  // and A at 4 stay where they were.
  SortTable(1, 4);
  EXPECT_EQ(names(), (std::vector<std::string>{"Z", "B", "X", "Y", "A"}));
}

// A page size in dots at a resolution, a number of keys, and the spacings and columns that should
// result.
struct LayoutCase {
  int32_t resolution;
  oPoint page;
  int32_t nused;
  oCoord rowspacing, colspacing;
  int32_t ncols;
};

// The first two cases are the same area of 6.5 by 9 inches at two resolutions, so the spacings
// grow from 18 to 75 and from 126 to 525 dots while the columns stay at 3.
TEST_F(QuickRef, RowsAreAQuarterInchApartAndColumnsAnInchAndThreeQuarters) {
  for (const LayoutCase& c : {LayoutCase{72, {468, 648}, 10, 18, 126, 3}, {300, {1950, 2700}, 10, 75, 525, 3},
                              {72, {612, 792}, 0, 18, 126, 4}}) {
    buildFrom({});
    // Only the count is set, with no names behind it, because the layout needs just the number of
    // keys.
    TheQuickRefCard.nused = c.nused;
    LayOutQuickRefCard(c.page, c.resolution);
    const QuickRefCard& card = TheQuickRefCard;
    // 16 points is 2/9 of an inch. The division drops the fraction: 72 dots per inch gives 16 and
    // 300 gives 66.
    const oFontMetrics m = *oGetMetrics(card.MiscFont, 2 * c.resolution / 9);
    EXPECT_EQ(card.HeadFootLineHeight, m.leading) << "the line of Times at 16 points";
    EXPECT_EQ(card.rowoffset, 3 * m.leading);
    EXPECT_EQ(card.rowspacing, c.rowspacing) << c.resolution;
    EXPECT_EQ(card.colspacing, c.colspacing) << c.resolution;
    EXPECT_EQ(card.coloffset, 30);
    EXPECT_EQ(card.ncols, c.ncols) << c.resolution;
    // Three header lines are kept free at the top, which is rowoffset, and as many at the bottom.
    // Whole rows fill what remains.
    EXPECT_EQ(card.nrows, (c.page.y - 6 * m.leading) / c.rowspacing) << c.resolution;
    EXPECT_EQ(card.nperpage, card.nrows * card.ncols);
    EXPECT_EQ(card.npages, 1) << c.nused << " keys fit on a page";
    // The text is centred in its row: half of the height left over by ascent and descent goes
    // above it, and the ascent leads down to the baseline.
    EXPECT_EQ(card.textoffset, m.ascent + (c.rowspacing - m.ascent - m.descent) / 2);
    // Back to the true count of this empty list before it is built again or disposed of, since no
    // names stand behind the number set above.
    TheQuickRefCard.nused = 0;
  }
}

TEST_F(QuickRef, APageTooSmallForOneRowOrColumnStillHoldsOneKey) {
  listOf({"A", "B", "C"});
  // Ten dots are less than the six lines kept free and 100 less than one column of 126, so both
  // counts would fall below one. They are held at 1, and three keys then take three pages.
  LayOutQuickRefCard({100, 10}, 72);
  EXPECT_EQ(TheQuickRefCard.nrows, 1);
  EXPECT_EQ(TheQuickRefCard.ncols, 1);
  EXPECT_EQ(TheQuickRefCard.npages, 3);
  DisposeQuickRefTable();
  buildFrom({});
  LayOutQuickRefCard({100, 10}, 72);
  // Dividing no keys among pages would give none, yet one page is kept, so the header and footer
  // still print.
  EXPECT_EQ(TheQuickRefCard.npages, 1) << "no key: one page";
}

TEST_F(QuickRef, EntriesRunDownTheColumnsPageAfterPage) {
  listOf({"0", "1", "2", "3", "4", "5", "6"});
  // This first layout serves only to learn rowoffset, which depends on the font and the resolution
  // and not on the page size. The page that matters is then built from it.
  LayOutQuickRefCard({300, 300}, 72);
  const oCoord rowoffset = TheQuickRefCard.rowoffset;
  // Two rows and two columns a page.
  LayOutQuickRefCard({2 * 126 + 100, 2 * rowoffset + 2 * 18 + 10}, 72);
  // The height leaves 2 * 18 + 10 = 46 dots for rows of 18, so two fit, and the width of 352 holds
  // two columns of 126. Seven keys at four a page make two pages.
  ASSERT_EQ(TheQuickRefCard.nrows, 2);
  ASSERT_EQ(TheQuickRefCard.ncols, 2);
  ASSERT_EQ(TheQuickRefCard.npages, 2);
  // A text starts 20 dots right of its column: 16 for the picture and a quarter of that as the
  // gap.
  const oCoord textX = 30 + 5 * 16 / 4, textY = rowoffset + TheQuickRefCard.textoffset;
  struct Place {
    const char* name;
    int32_t page, col, row;
  };
  for (int32_t page = 1; page <= 2; ++page) {
    oRecordingPort port({0, 0, 352, 200, 0, 0}, 16);
    DrawQuickRefPage(&port, page);
    const std::vector<Drawn> drawn = texts(port);
    // A column is filled before the next begins, so \"2\" heads the second column and \"4\" opens
    // page 2. Pages count from 1, columns and rows from 0.
    for (const Place& p : {Place{"0", 1, 0, 0}, {"1", 1, 0, 1}, {"2", 1, 1, 0}, {"3", 1, 1, 1}, {"4", 2, 0, 0},
                           {"5", 2, 0, 1}, {"6", 2, 1, 0}}) {
      const Drawn* d = find(drawn, p.name);
      if (p.page != page) {
        EXPECT_EQ(d, nullptr) << p.name << " is not on page " << page;
        continue;
      }
      ASSERT_NE(d, nullptr) << p.name << " on page " << page;
      EXPECT_EQ(d->x, textX + 126 * p.col) << p.name;
      EXPECT_EQ(d->y, textY + 18 * p.row) << p.name;
    }
    // Four keys and then three, each time with the four texts of header and footer. Buttons
    // without a picture add nothing, as texts() drops faces that are all blanks.
    EXPECT_EQ(drawn.size(), page == 1 ? 4u + 4u : 3u + 4u) << "the keys with the header and footer";
  }
}

TEST_F(QuickRef, APageHasItsHeaderFooterAndEachKeyWithItsPicture) {
  buildFrom({{'1', 0x7001}, {0x25E, 0xC202}, {0x11A, 0x6116}});
  SortTable(0, TheQuickRefCard.nused);
  // The rows checked below follow this order: the two keys without modifiers come first.
  ASSERT_EQ(names(), (std::vector<std::string>{"1", "Delete", "Ctrl-Shift-6"}));
  LayOutQuickRefCard({468, 648}, 72);
  const QuickRefCard& card = TheQuickRefCard;
  oRecordingPort port({0, 0, 468, 648, 0, 0}, 16);
  DrawQuickRefPage(&port, 1);
  const std::vector<Drawn> drawn = texts(port);
  const oCoord top = card.HeadFootLineHeight + 24;

  const Drawn* header = find(drawn, message(80) + "    " + userName());
  ASSERT_NE(header, nullptr) << "text 80, four blanks and the user's name";
  EXPECT_EQ(header->x, 30);
  EXPECT_EQ(header->y, top);
  // The stamp cannot be compared with a fixed text, so its leading blank and its place between the
  // header's end and the page's edge are checked instead.
  const Drawn* stamp = timeStamp(drawn, top);
  ASSERT_NE(stamp, nullptr);
  EXPECT_EQ(stamp->text.rfind(" ", 0), 0u) << "the time stamp begins with a blank: " << stamp->text;
  EXPECT_LE(stamp->x, 300);
  EXPECT_LE(stamp->x + port.stringWidth(stamp->text.c_str(), card.MiscFont), 468) << "it ends on the page";
  EXPECT_GT(stamp->x, header->x + port.stringWidth(header->text.c_str(), card.MiscFont)) << "after the header";
  const Drawn* first = find(drawn, message(81));
  const Drawn* second = find(drawn, message(82));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->x, 30);
  // The two footer lines sit two and one line heights above the bottom edge.
  EXPECT_EQ(first->y, 648 - 2 * card.HeadFootLineHeight);
  EXPECT_EQ(second->y, 648 - card.HeadFootLineHeight);

  struct Key {
    const char* text;
    int32_t row, picture;
  };
  // The mark after the flagged key exists only in the drawn text. The keystroke in the list, as
  // checked above, is without it.
  for (const Key& k : {Key{"1", 0, kSimplifyPicture}, {"Delete", 1, kClearPicture},
                       {"Ctrl-Shift-6 *", 2, kPowerPicture}}) {
    const Drawn* d = find(drawn, k.text);
    ASSERT_NE(d, nullptr) << k.text << ": text 78 after a flagged key";
    const oCoord y = card.rowoffset + 18 * k.row;
    EXPECT_EQ(d->x, 30 + 20) << k.text;
    EXPECT_EQ(d->y, y + card.textoffset) << k.text;
    // The picture fills a square of 16 from the row's top left corner, so row 2 has it from
    // rowoffset + 36 to rowoffset + 52.
    const std::string picture =
        "stretchImage " + std::to_string(k.picture) + " 30," + std::to_string(y) + ",46," + std::to_string(y + 16);
    EXPECT_NE(std::find(port.calls.begin(), port.calls.end(), picture), port.calls.end()) << picture;
  }
  EXPECT_EQ(port.background.red, eBackColor->red) << "the palette's colours for printing";
  EXPECT_EQ(port.background.blue, eBackColor->blue);
}

TEST_F(QuickRef, TheTimeStampStandsAt300UnlessItWouldRunOffThePage) {
  buildFrom({});
  for (const oCoord width : {800, 468, 400}) {
    LayOutQuickRefCard({width, 648}, 72);
    oRecordingPort port({0, 0, width, 648, 0, 0}, 16);
    DrawQuickRefPage(&port, 1);
    const std::vector<Drawn> drawn = texts(port);
    const Drawn* stamp = timeStamp(drawn, TheQuickRefCard.HeadFootLineHeight + 24);
    ASSERT_NE(stamp, nullptr) << width;
    const oCoord end = stamp->x + port.stringWidth(stamp->text.c_str(), TheQuickRefCard.MiscFont);
    // The stamp's width varies with the time, so the case is chosen from the measured width and
    // not from the page's. When it does not fit from 300, it moves left just far enough to end at
    // the edge.
    if (300 + port.stringWidth(stamp->text.c_str(), TheQuickRefCard.MiscFont) <= width) EXPECT_EQ(stamp->x, 300);
    else EXPECT_EQ(end, width) << "its end at the page's right edge";
  }
}

TEST_F(QuickRef, TodaysCardPrintsToAPDFFileWithItsTextsAndPictures) {
  // The card is drawn at 72 dots per inch whatever resolution the print
  // dialog gives.
  for (const int32_t resolution : {72, 300}) {
    const std::string leaf = "Card" + std::to_string(resolution) + ".pdf";
    // The answer is scripted before the command runs, since the print dialog is asked from within
    // it.
    dialogs.scriptPrint(atResolution(leaf, resolution));
    ASSERT_EQ(oPROTECT(PrintQuickRefCard(KeystrokeCommands)), 0);
    const std::string pdf = home.at(leaf);
    ASSERT_TRUE(std::filesystem::exists(pdf)) << resolution;
    EXPECT_EQ(dialogs.printRequests.back().second.proposedFile,
              oGetBackend().desktopFolder() + "/Zelkovar Quick Reference Card.pdf")
        << "the card's title on the desktop";
    EXPECT_NE(tool({"pdfinfo", pdf}).find("Pages:           1"), std::string::npos);
    const std::string text = tool({"pdftotext", "-layout", pdf, "-"});
    for (const std::string& expected :
         {message(80) + "    " + userName(), message(81), message(82), std::string("Backspace"),
          std::string("Left Arrow"), std::string("Ctrl-/"), std::string("Ctrl-Shift-6 *")})
      EXPECT_NE(text.find(expected), std::string::npos) << expected << " with " << resolution << " dpi:\n" << text;

    // Ink in the squares of the keys with pictures, at 30 + 126 x column
    // and the row's offset + 18 x row from the printable page's top left
    // (an inch from the paper's), once the list is sorted as the card
    // sorts it.
    BuildTable(KeystrokeCommands);
    // Printing frees its list when it ends, so the list is built again here to learn which place
    // each key took.
    SortTable(0, TheQuickRefCard.nused);
    LayOutQuickRefCard({468, 648}, 72);
    // At 72 dots per inch one pixel is one point, so the card's own coordinates can be used on the
    // picture whatever resolution was printed. The paper is then 612 pixels wide, 8.5 inches.
    tool({"pdftoppm", "-r", "72", "-singlefile", pdf, home.at("card")});
    const RenderedPage page = ReadPixmapFile(home.at("card.ppm"));
    ASSERT_EQ(page.width, 612);
    for (const char* name : {"Delete", "Ctrl-Shift-6", "Ctrl-Shift--"}) {
      int32_t index = 0;
      while (index < TheQuickRefCard.nused && std::string(TheQuickRefCard.info[index].keystroke) != name) ++index;
      ASSERT_LT(index, TheQuickRefCard.nused) << name;
      // Entries run down the columns, so with nrows rows the entry at nrows + 2 is in column 1,
      // row 2.
      const int32_t col = index / TheQuickRefCard.nrows, row = index % TheQuickRefCard.nrows;
      const int left = 72 + 30 + 126 * col, top = 72 + TheQuickRefCard.rowoffset + 18 * row;
      EXPECT_GT(MarkedPixels(page, left, top, 16), 16) << name << " with " << resolution << " dpi";
      EXPECT_EQ(MarkedPixels(page, left + 126 * 2, top, 16), 0) << "the third column is empty";
    }
    DisposeQuickRefTable();
  }
}

TEST_F(QuickRef, AnAllPlainTableGivesOnePageWithHeaderAndFooterOnly) {
  std::vector<int32_t> table = plainTable();
  buildFrom({});
  BuildTable(table.data());
  EXPECT_EQ(TheQuickRefCard.nused, 0);
  LayOutQuickRefCard({468, 648}, 72);
  oRecordingPort port({0, 0, 468, 648, 0, 0}, 16);
  DrawQuickRefPage(&port, 1);
  // The four texts are counted on a recording port first. The PDF made below from the same table
  // can show only that the header is there and a key name is not.
  EXPECT_EQ(texts(port).size(), 4u) << "the header's two texts and the footer's two";

  dialogs.scriptPrint(atResolution("Plain.pdf", 72));
  ASSERT_EQ(oPROTECT(PrintQuickRefCard(table.data())), 0);
  EXPECT_NE(tool({"pdfinfo", home.at("Plain.pdf")}).find("Pages:           1"), std::string::npos);
  const std::string text = tool({"pdftotext", home.at("Plain.pdf"), "-"});
  EXPECT_NE(text.find(message(80)), std::string::npos) << text;
  // Tab stands for the keys the program's own table would list, so finding it would mean the table
  // passed in was not the one used.
  EXPECT_EQ(text.find("Tab"), std::string::npos) << text;
}

TEST_F(QuickRef, TheButtonSizeIsTwelveWhilePrintingAndPutBackHoweverItEnds) {
  // Declared after the fixture's host and gone before it, so the scripted host is back in force
  // when the test ends.
  WatchingHost watching(&dialogs);
  // When the user asks to stop: never, before the pages (the print
  // loop's first look), or once the status shows (the first page's).
  enum class Stop { never, beforePages, onAPage };
  struct Ending {
    const char* what;
    int32_t sizeBefore;
    bool refused;
    Stop stop;
    int16_t code;
    size_t sizesSeen;
  };
  // The dialog notes one size and the status another, so an ending that never reaches the status
  // sees 1. An interruption before the pages comes out as an error code, while one on a page is
  // shown to the user and the command returns 0.
  for (const Ending& e : {Ending{"printed", 0, false, Stop::never, 0, 2},
                          {"printed over a size set", 7, false, Stop::never, 0, 2},
                          {"a refused dialog", 0, true, Stop::never, 0, 1},
                          {"an error before the pages", 3, false, Stop::beforePages, kErrInterrupted, 1},
                          {"an interrupted page", 5, false, Stop::onAPage, 0, 2}}) {
    // The sizes other than 0 show that the former value is put back and not merely cleared.
    bPALSIZE = e.sizeBefore;
    watching.sizes.clear();
    dialogs.messages.clear();
    if (e.refused) dialogs.scriptPrint(std::nullopt);
    else dialogs.scriptPrint(atResolution("Sizes.pdf", 72));
    watching.interruptAtStatus = e.stop == Stop::onAPage;
    // Although raised before the command starts, the request does not keep the dialog from
    // showing: one size is still noted.
    if (e.stop == Stop::beforePages) oRequestInterruption();
    EXPECT_EQ(oPROTECT(PrintQuickRefCard(KeystrokeCommands)), e.code) << e.what;
    EXPECT_EQ(bPALSIZE, e.sizeBefore) << e.what;
    EXPECT_EQ(TheQuickRefCard.info, nullptr) << e.what << ": the list is freed";
    EXPECT_EQ(TheQuickRefCard.nused, 0) << e.what;
    // Built with parentheses, the vector holds sizesSeen elements of value 12, so this checks the
    // number of showings and the size at each.
    EXPECT_EQ(watching.sizes, std::vector<int32_t>(e.sizesSeen, 12)) << e.what << ": the dialog, then the printing";
    if (e.stop == Stop::onAPage) {
      ASSERT_EQ(dialogs.messages.size(), 1u);
      EXPECT_EQ(dialogs.messages[0].dialogId, kErrorDialog) << "the interruption is shown";
    }
    // A file is left only by the endings that print to the end. Neither a refusal nor an
    // interruption leaves one.
    EXPECT_EQ(std::filesystem::exists(home.at("Sizes.pdf")), e.stop == Stop::never && !e.refused) << e.what;
    // A leftover request would stop the next ending, and a leftover file would make its check for
    // one meaningless.
    oClearInterruption();
    std::filesystem::remove(home.at("Sizes.pdf"));
  }
}
}  // namespace
