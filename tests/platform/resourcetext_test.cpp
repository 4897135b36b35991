/*
 * Feeds short resource texts to oParseResourceText and compares the table it fills, or the message
 * it leaves, with literal expectations. Tests of valid text mostly go through parsed(), which
 * reports a load error as a failure and hands the table back by value. Tests of bad text call the
 * parser directly, because they need its false result and the error in the form "file:line:
 * reason". Sources are written in UTF-8, while the expected strings are Mac Roman bytes, so the
 * two spellings of one character differ. Each test builds its own table, so the tests can run in
 * any order.
 */
#include "platform/resourcetext.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <iterator>
#include <string>

namespace {
// An unexpected load error is recorded with its message, but the test goes on, since an ASSERT
// cannot be used in a function that returns a value. The caller's at() then throws if the entry it
// wants is missing.
oResourceTable parsed(const std::string& text) {
  oResourceTable table;
  std::string error;
  EXPECT_TRUE(oParseResourceText(text, "test.rsrc", &table, &error)) << error;
  return table;
}

// Leaves out math and base, so two zones compare equal when their four edges do. An array also
// brings its own == and can be printed by the test macros.
std::array<int32_t, 4> edges(const oZone& z) { return {z.left, z.top, z.right, z.bottom}; }

// Entry `entry` of list `id`, or "<none>" when the table has no such entry.
std::string entryOf(const oResourceTable& table, int16_t id, size_t entry) {
  // Looking the list up with find, and checking the size, keeps a missing entry from throwing, so
  // a loop over cases goes on and reports each mismatch.
  const auto it = table.stringLists.find(id);
  if (it == table.stringLists.end() || entry >= it->second.size()) return "<none>";
  return it->second[entry];
}

TEST(ResourceText, StringListHoldsItsStringsInOrder) {
  // The three blocks end in three ways: 300 at its "end", -5 at the next header and 301 at the end
  // of the text. The blank line between "zero" and "one" adds no entry, and the carriage returns
  // of 301 become no part of its string.
  const oResourceTable table = parsed(
      "# a comment line\n"
      "STR# 300\n"
      "  \"zero\"\n"
      "\n"
      "  \"one\"   # a comment after a string\n"
      "  \"two # not a comment\"\n"
      "end\n"
      "STR# -5\n"
      "STR# 301\r\n"
      "  \"crlf\"\r\n");
  EXPECT_EQ(table.stringLists.at(300), (std::vector<std::string>{"zero", "one", "two # not a comment"}));
  EXPECT_TRUE(table.stringLists.at(-5).empty()) << "a block with no strings is an empty list";
  EXPECT_EQ(table.stringLists.at(301), std::vector<std::string>{"crlf"});
}

TEST(ResourceText, MessagesGoIntoListAndEntryOfTheirNumber) {
  // A list takes 32 messages: the list is base + number / 32 rounded down, and the entry is what
  // remains, from 0 to 31. Number -108 of base 10000 gives -4 and 20, so list 9996, entry 20. C++
  // division rounds toward zero and would put -1 into list 10000 with remainder -1, which is why
  // negative numbers on both sides of a boundary are here.
  const struct {
    int16_t base;
    int16_t number;
    int16_t list;
    size_t entry;
  } cases[] = {
      {10000, -1, 9999, 31},    {10000, -32, 9999, 0},     {10000, -33, 9998, 31},
      {10000, -108, 9996, 20},  {10000, 0, 10000, 0},      {10000, 13091, 10409, 3},
      {256, 31, 256, 31},       {256, 32, 257, 0},         {256, 630, 275, 22},
  };
  std::string text;
  // Every case opens a block of its own, so bases 10000 and 256 are opened several times in one
  // text. Repeated messages blocks add to the same lists, whereas a second STR# of one id is an
  // error.
  for (const auto& c : cases)
    text += "messages " + std::to_string(c.base) + "\n  " + std::to_string(c.number) + " \"text " +
            std::to_string(c.number) + "\"\n";
  const oResourceTable table = parsed(text);
  for (const auto& c : cases)
    EXPECT_EQ(entryOf(table, c.list, c.entry), "text " + std::to_string(c.number))
        << "message " << c.number << " of base " << c.base;
}

TEST(ResourceText, MessageListCountsToItsHighestEntryWithEmptyGaps) {
  // Each number lies 32 above its entry, so 33, 36 and 38 of base 256 become entries 1, 4 and 6 of
  // list 257. They come out of order, and the second block lengthens the list the first one made
  // from five entries to seven.
  const oResourceTable table = parsed(
      "messages 256\n"
      "  36 \"four\"\n"
      "  33 \"one\"\n"
      "messages 256\n"
      "  38 \"six\"\n");
  EXPECT_EQ(table.stringLists.at(257), (std::vector<std::string>{"", "one", "", "", "four", "", "six"}));
}

TEST(ResourceText, StringsAreConvertedToMacRoman) {
  const struct {
    const char* source;  // between the quotes
    // A std::string, because the last case holds a zero byte and needs its length of 3 given. The
    // expectation "1\x90" "2" is written in two pieces, as C++ would take \x902 for one escape;
    // the parser takes exactly two digits and reads the 2 as a character.
    std::string bytes;
  } cases[] = {
      {R"(say \"hi\")", "say \"hi\""},
      {R"(a\\b)", "a\\b"},
      {R"(\n\r\t)", "\n\r\t"},
      {R"(\x90\xb0\xB9)", "\x90\xB0\xB9"},
      {R"(1\x902)", "1\x90" "2"},
      {"∞ π ê €", "\xB0 \xB9 \x90 \xDB"},
      {R"(∞\x00π)", std::string("\xB0\0\xB9", 3)},
  };
  for (const auto& c : cases)
    EXPECT_EQ(entryOf(parsed(std::string("STR# 1\n\"") + c.source + "\"\n"), 1, 0), c.bytes) << c.source;
}

TEST(ResourceText, StringsHoldAtMost255MacRomanBytes) {
  std::string infinities;
  // The infinity sign is three bytes in UTF-8 and one in Mac Roman, so this source is 765 bytes
  // long and still fits.
  for (int i = 0; i < 255; ++i) infinities += "∞";
  EXPECT_EQ(entryOf(parsed("STR# 1\n\"" + std::string(255, 'a') + "\"\n"), 1, 0).size(), 255u);
  EXPECT_EQ(entryOf(parsed("STR# 1\n\"" + infinities + "\"\n"), 1, 0).size(), 255u)
      << "the limit counts bytes after conversion";

  oResourceTable table;
  std::string error;
  EXPECT_FALSE(oParseResourceText("STR# 1\n\"" + infinities + "\\x90\"\n", "test.rsrc", &table, &error));
  EXPECT_EQ(error, "test.rsrc:2: the string is 256 bytes long in Mac Roman; at most 255 fit");
}

TEST(ResourceText, MenuHoldsItsTitleAndItemsNumberedWithSeparators) {
  // Menu 129 refers to 150 before that menu is defined, so whether a submenu exists can be judged
  // only once the whole text is read. Like string lists, menus end at "end", at the next header or
  // at the end of the text.
  const oResourceTable table = parsed(
      "MENU 129 \"File\"\n"
      "  \"New\" key N\n"
      "  \"Open…\"\n"
      "  -\n"
      "  \"Export\" sub 150   # a submenu defined further down\n"
      "  \"Print…\" disabled key P\n"
      "end\n"
      "MENU 150 \"Export\"\n"
      "  \"PNG\"\n"
      "MENU 151 \"Empty\"\n");
  const oMenuResource& file = table.menus.at(129);
  EXPECT_EQ(file.title, "File");
  // Must stop the test on a mismatch, because the loop below uses the item's index in expected,
  // which has five rows.
  ASSERT_EQ(file.items.size(), 5u);
  // Zero means no shortcut in key and no submenu in submenu. A separator has empty text and is
  // told apart by its flag alone; it does not count as disabled.
  const struct {
    std::string text;
    char key;
    int16_t submenu;
    bool disabled, separator;
  } expected[] = {
      {"New", 'N', 0, false, false},      {"Open\xC9", 0, 0, false, false}, {"", 0, 0, false, true},
      {"Export", 0, 150, false, false}, {"Print\xC9", 'P', 0, true, false},
  };
  for (size_t i = 0; i < file.items.size(); ++i) {
    const oMenuItem& item = file.items[i];
    EXPECT_EQ(item.text, expected[i].text) << "item " << i + 1;
    EXPECT_EQ(item.key, expected[i].key) << "item " << i + 1;
    EXPECT_EQ(item.submenu, expected[i].submenu) << "item " << i + 1;
    EXPECT_EQ(item.disabled, expected[i].disabled) << "item " << i + 1;
    EXPECT_EQ(item.separator, expected[i].separator) << "item " << i + 1;
  }
  EXPECT_EQ(table.menus.at(150).items.size(), 1u);
  EXPECT_TRUE(table.menus.at(151).items.empty());
  // Titles and item texts stay with their menus and create no string list.
  EXPECT_TRUE(table.stringLists.empty());
}

TEST(ResourceText, MenuHoldsAtMost255Items) {
  std::string text = "MENU 128 \"Long\"\n";
  // Texts and separators alternate to show that a separator uses up one of the 255 places like any
  // other item.
  for (int i = 0; i < 255; ++i) text += i % 2 ? "-\n" : "\"item\"\n";
  EXPECT_EQ(parsed(text).menus.at(128).items.size(), 255u);

  oResourceTable table;
  std::string error;
  EXPECT_FALSE(oParseResourceText(text + "\"one too many\"\n", "test.rsrc", &table, &error));
  EXPECT_EQ(error, "test.rsrc:257: MENU 128 already has 255 items, the most a menu can have");
}

TEST(ResourceText, LoadErrorsGiveFileLineAndReason) {
  const struct {
    // Many texts sit just past a limit: hot spot 16 where 0 to 15 are inside, pictures 799 and
    // 1312 around 800 to 1311, and message 32 of base 32767, which would need list 32768. Others
    // overflow only in a sum, such as a window at 32000 that is 800 wide, or an item at 90 that is
    // 20 wide in a window of 99.
    std::string text;
    int line;
    const char* reason;  // part of the message
  } cases[] = {
      {"snd 400\n", 1, "unknown resource type 'snd'"},
      {"CURS 800 12 34 0 0\n", 1, "the image of CURS 800 must be 64 hexadecimal digits"},
      {"crsr 776 " + std::string(64, '0') + " " + std::string(63, '0') + "g 0 0\n", 1,
       "the mask of crsr 776 must be 64 hexadecimal digits"},
      {"CURS 800 " + std::string(64, '0') + " " + std::string(64, '0') + " 16 0\n", 1,
       "the hot spot of CURS 800 lies outside its 16 by 16 pixels"},
      {"ICON 800 00\n", 1, "the bytes of ICON 800 must be 128 for each icon"},
      {"SICN 545 0\n", 1, "the bytes of SICN 545 must be pairs of hexadecimal digits"},
      {"SICN 545 " + std::string(64, '0') + "\nSICN 545 " + std::string(64, '0') + "\n", 2,
       "SICN 545 is defined twice"},
      {"PICT 801 red.png\n", 1, "the id of a PICT must be followed by its file in quotes"},
      {"STR# 1\n\"a\"\nend\nDITL 800\n", 4, "unknown resource type 'DITL'"},
      {"STR#\n", 1, "the id of a STR# list must be a whole number"},
      {"STR# abc\n", 1, "the id of a STR# list must be a whole number"},
      {"STR# 32768\n", 1, "from -32768 to 32767"},
      {"STR# 1 2\n", 1, "unexpected text after the id"},
      {"messages\n", 1, "the base of a messages block must be"},
      {"\"a\"\n", 1, "a string outside any block"},
      {"STR# 1\n\"a\"\nend\n\"b\"\n", 4, "a string outside any block"},
      {"STR# 1\n5 \"a\"\n", 2, "a numbered message outside a messages block"},
      {"messages 256\n\"a\"\n", 2, "starts with the message number"},
      {"messages 256\n5\n", 2, "followed by its text in quotes"},
      {"messages 256\n-40000 \"a\"\n", 2, "the message number must be a whole number"},
      {"messages 256\n5x \"a\"\n", 2, "the message number must be a whole number"},
      {"end\n", 1, "'end' without a block to end"},
      {"STR# 1\nend now\n", 2, "unexpected text after 'end'"},
      {"STR# 1\n\"a\" \"b\"\n", 2, "unexpected text after the string"},
      {"STR# 1\n\"abc\n", 2, "no closing quote"},
      {"STR# 1\n\"a\\qb\"\n", 2, "unknown escape"},
      {"STR# 1\n\"\\x4\"\n", 2, "\\x must be followed by two hexadecimal digits"},
      {"STR# 1\n\"\\xZZ\"\n", 2, "\\x must be followed by two hexadecimal digits"},
      {"STR# 1\n\"\xC5\x82\"\n", 2, "not valid UTF-8 or holds a character Mac Roman lacks"},
      {"STR# 1\n\"\xC3(\"\n", 2, "not valid UTF-8 or holds a character Mac Roman lacks"},
      {"STR# 7\nend\nSTR# 7\n", 3, "STR# 7 is already defined at line 1"},
      {"messages 256\n0 \"a\"\nSTR# 256\n", 3, "STR# 256 is already filled by messages at line 2"},
      {"STR# 256\nmessages 256\n3 \"a\"\n", 3, "but line 1 defines that list whole"},
      {"messages 256\n3 \"a\"\n\n3 \"b\"\n", 4, "message 3 goes into STR# 256 entry 3, which line 2 already fills"},
      {"messages 256\n32 \"a\"\nmessages 257\n0 \"b\"\n", 4, "which line 2 already fills"},
      {"messages 32767\n32 \"a\"\n", 2, "beyond the ids a list can have"},
      {"MENU\n", 1, "the id of a MENU must be a whole number"},
      {"MENU 128\n", 1, "the id of a MENU must be followed by its title in quotes"},
      {"MENU 128 \"File\" x\n", 1, "unexpected text after the title of the MENU"},
      {"MENU 128 \"A\"\nend\nMENU 128 \"B\"\n", 3, "MENU 128 is already defined at line 1"},
      {"MENU 128 \"A\"\n\"New\" key\n", 2, "key must be followed by one character"},
      {"MENU 128 \"A\"\n\"New\" key NM\n", 2, "key must be followed by one character"},
      {"MENU 128 \"A\"\n\"New\" key N key M\n", 2, "unexpected text 'key' after the item"},
      {"MENU 128 \"A\"\n\"New\" disabled disabled\n", 2, "unexpected text 'disabled' after the item"},
      {"MENU 128 \"A\"\n\"New\" bold\n", 2, "unexpected text 'bold' after the item"},
      {"MENU 128 \"A\"\n\"Sub\" sub\n", 2, "the menu id after sub must be a whole number"},
      {"MENU 128 \"A\"\n\"Sub\" sub 129 sub 130\n", 2, "unexpected text 'sub' after the item"},
      {"MENU 128 \"A\"\n\"Me\" sub 128\n", 2, "a menu cannot be its own submenu"},
      {"MENU 128 \"A\"\n- x\n", 2, "unexpected text after the separator"},
      {"MENU 128 \"A\"\n-x\n", 2, "a separator line holds only '-'"},
      {"MENU 128 \"A\"\n5 \"a\"\n", 2, "a numbered message outside a messages block"},
      {"MENU 128 \"A\"\n\"a\"\n\"X\" sub 129\nend\n", 3, "submenu 129 is no MENU of this file"},
      {"MENU 128 \"A\"\n\"X\" sub 129\nMENU 129 \"B\"\n\"Y\" sub 130\nMENU 130 \"C\"\n\"Z\" sub 128\n", 6,
       "the submenus form a loop: MENU 128 opens again below itself"},
      {"DLOG\n", 1, "the id of a DLOG must be a whole number"},
      {"DLOG 803 0 0 99 99\n", 1, "the id of a DLOG must be followed by its title in quotes"},
      {"DLOG 803 \"E\" 0 0 99\n", 1, "the height of the window of the DLOG must be a whole number"},
      {"DLOG 803 \"E\" 0 0 0 99\n", 1, "the window of the DLOG must have a positive width and height"},
      {"DLOG 803 \"E\" 32000 0 800 99\n", 1, "the window of the DLOG reaches beyond 32767"},
      {"DLOG 803 \"E\" 0 0 99 99 5\n", 1, "unexpected text after the bounds of the DLOG"},
      {"DLOG 803 \"E\" 0 0 99 99\nend\nDLOG 803 \"F\" 0 0 99 99\n", 3, "DLOG 803 is already defined at line 1"},
      {"DLOG 803 \"E\" 0 0 99 99\n2 user 0 0 5 5\n", 2,
       "item 2 is out of order; the next item of DLOG 803 is number 1"},
      {"DLOG 803 \"E\" 0 0 99 99\n1 user 0 0 5 5\n1 user 0 0 5 5\n", 3,
       "item 1 is out of order; the next item of DLOG 803 is number 2"},
      {"DLOG 803 \"E\" 0 0 99 99\n-1 user 0 0 5 5\n", 2, "item -1 is out of order"},
      {"DLOG 803 \"E\" 0 0 99 99\n\"OK\"\n", 2, "the item number at the start of a DLOG item line must be"},
      {"DLOG 803 \"E\" 0 0 99 99\n1 icon 0 0 5 5\n", 2, "unknown item kind 'icon'"},
      {"DLOG 803 \"E\" 0 0 99 99\n1 disabled\n", 2, "unknown item kind ''"},
      {"DLOG 803 \"E\" 0 0 99 99\n1 static 0 0 5\n", 2, "the height of item 1 must be a whole number"},
      {"DLOG 803 \"E\" 0 0 99 99\n1 static 0 0 5 -1\n", 2, "item 1 must have a positive width and height"},
      {"DLOG 803 \"E\" 0 0 99 99\n1 static 90 0 20 5\n", 2, "item 1 lies outside the window of DLOG 803"},
      {"DLOG 803 \"E\" 0 0 99 99\n1 static -1 0 20 5\n", 2, "item 1 lies outside the window of DLOG 803"},
      {"DLOG 803 \"E\" 0 0 99 99\n1 user 0 0 5 5 \"x\"\n", 2, "a user item has no text"},
      {"DLOG 803 \"E\" 0 0 99 99\n1 static 0 0 5 5 x\n", 2, "its text goes in quotes"},
      {"DLOG 803 \"E\" 0 0 99 99\n1 static 0 0 5 5 \"a\" \"b\"\n", 2, "unexpected text after the text of item 1"},
      {"DLOG 803 \"E\" 0 0 99 99\n1 picture 0 0 5 5\n", 2, "the PICT of item 1 must be a whole number"},
      {"DLOG 803 \"E\" 0 0 99 99\n1 picture 0 0 5 5 \"a.png\"\n", 2, "the PICT of item 1 must be a whole number"},
      {"DLOG 803 \"E\" 0 0 99 99\n1 picture 0 0 5 5 799\nPICT 799 \"a.png\"\n", 2,
       "the PICT of item 1 is not one of 800 to 1311"},
      {"DLOG 803 \"E\" 0 0 99 99\n1 picture 0 0 5 5 1312\n", 2, "the PICT of item 1 is not one of 800 to 1311"},
      {"DLOG 803 \"E\" 0 0 99 99\n1 picture 0 0 5 5 900 1\nPICT 900 \"a.png\"\n", 2,
       "unexpected text after the PICT of item 1"},
      {"DLOG 803 \"E\" 0 0 99 99\n  1 static 0 0 5 5\n  2 picture 0 0 5 5 900\nend\nPICT 901 \"a.png\"\n", 3,
       "PICT 900 is no PICT of this file"},
  };
  for (const auto& c : cases) {
    oResourceTable table;
    // No case defines id 42, so the entries put in beforehand can neither clash with the text nor
    // be mistaken for something it loaded.
    table.stringLists[42] = {"kept"};
    table.menus[42].title = "kept";
    std::string error;
    EXPECT_FALSE(oParseResourceText(c.text, "test.rsrc", &table, &error)) << c.text;
    const std::string where = "test.rsrc:" + std::to_string(c.line) + ": ";
    EXPECT_EQ(error.substr(0, where.size()), where) << c.text << "\n" << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << "\n" << error;
    EXPECT_EQ(table.stringLists, (std::map<int16_t, std::vector<std::string>>{{42, {"kept"}}}))
        << "a failed load leaves the table as it was: " << c.text;
    EXPECT_EQ(table.menus.size(), 1u) << c.text;
    EXPECT_TRUE(table.dialogs.empty()) << c.text;
  }
}

// MENU first..last, each with `items` items opening the next menu; the
// last one's items open `lastOpens` (0: none).
std::string menuChain(int first, int last, int items, int lastOpens) {
  std::string text;
  for (int id = first; id <= last; ++id) {
    text += "MENU " + std::to_string(id) + " \"M\"\n";
    // Zero means no submenu here, so a range must not cross id 0: menu -1 would get 0 as its next
    // and plain items. The caller joins two ranges instead and lets -1 open 1.
    const int next = id < last ? id + 1 : lastOpens;
    for (int i = 0; i < items; ++i) text += next ? "\"I\" sub " + std::to_string(next) + "\n" : "\"I\"\n";
  }
  return text;
}

// Menus that share submenus, and chains as long as the ids allow, load;
// a chain back to its first menu is a loop (how fast the check is, is
// measured by bench_resources).
TEST(ResourceText, DeepAndSharedSubmenusLoadAndAChainBackIsALoop) {
  const struct {
    std::string text;
    const char* error;  // the start of the message; "" when the file loads
    const char* what;
  } cases[] = {
      {menuChain(1, 28, 2, 0), "", "28 levels, each item of a level opening the next"},
      {menuChain(-32768, -1, 1, 1) + menuChain(1, 32767, 1, 0), "", "a chain through every id but 0"},
      {menuChain(1, 5000, 1, 1), "test.rsrc:10000: the submenus form a loop: MENU 1 opens again below itself",
       "a chain of 5000 menus back to the first"},
  };
  for (const auto& c : cases) {
    oResourceTable table;
    std::string error;
    // An empty expected message means the load must succeed, so the result is compared with
    // whether the message is empty.
    EXPECT_EQ(oParseResourceText(c.text, "test.rsrc", &table, &error), !*c.error) << c.what;
    // For a file that should load this compares two empty strings and holds whatever error says;
    // there the line above decides, and the message is only printed if the check fails.
    EXPECT_EQ(error.substr(0, std::strlen(c.error)), c.error) << c.what << "\n" << error;
  }
}

TEST(ResourceText, DialogHoldsItsTitleBoundsAndNumberedItems) {
  const oResourceTable table = parsed(
      "DLOG 803 \"Error…\" 10 20 400 140   # left, top, width, height\n"
      "  1 button 310 100 70 24 \"OK\"\n"
      "  2 disabled static 70 16 310 70 \"\\x90 %s\"\n"
      "  3 user 16 16 32 32\n"
      "  4 check 0 0 400 140 \"∞\"\n"
      "  5 disabled radio 1 2 3 4\n"
      "  6 edit 100 100 300 40 \"\"\n"
      "  7 picture 5 6 24 24 1001   # shows PICT 1001, takes no clicks\n"
      "end\n"
      "PICT 1001 \"palette/pseudo-2.png\"\n"
      "DLOG 804 \"Empty\" 0 0 1 1\n");
  const oDialogResource& dialog = table.dialogs.at(803);
  EXPECT_EQ(dialog.title, "Error\xC9");
  // The text gives width and height but the table keeps edges: 10 + 400 = 410 and 20 + 140 = 160.
  EXPECT_EQ(edges(dialog.bounds), (std::array<int32_t, 4>{10, 20, 410, 160}));
  const struct {
    oDialogItemKind kind;
    // A picture comes out disabled although its line does not say so; for the other kinds the word
    // has to be written.
    bool disabled;
    // Item bounds count from the window's own corner, so the window's 10, 20 is not added: item 1
    // is 310 + 70 = 380 and 100 + 24 = 124. Item 4 covers the whole 400 by 140 window, which still
    // counts as inside.
    oZone bounds;
    // The text may be left out, as for the radio item, and then reads the same as the empty quotes
    // of the edit item.
    std::string text;
    // The default lets the rows of the other kinds leave the number out; their items must hold 0.
    int16_t picture = 0;
  } expected[] = {
      {oDialogItemKind::button, false, {310, 100, 380, 124, 0, 0}, "OK"},
      {oDialogItemKind::statictext, true, {70, 16, 380, 86, 0, 0}, "\x90 %s"},
      {oDialogItemKind::user, false, {16, 16, 48, 48, 0, 0}, ""},
      {oDialogItemKind::check, false, {0, 0, 400, 140, 0, 0}, "\xB0"},
      {oDialogItemKind::radio, true, {1, 2, 4, 6, 0, 0}, ""},
      {oDialogItemKind::edit, false, {100, 100, 400, 140, 0, 0}, ""},
      {oDialogItemKind::picture, true, {5, 6, 29, 30, 0, 0}, "", 1001},
  };
  // Guards the index into expected in the loop below.
  ASSERT_EQ(dialog.items.size(), std::size(expected));
  for (size_t i = 0; i < dialog.items.size(); ++i) {
    const oDialogItemResource& item = dialog.items[i];
    EXPECT_EQ(item.kind, expected[i].kind) << "item " << i + 1;
    EXPECT_EQ(item.disabled, expected[i].disabled) << "item " << i + 1;
    EXPECT_EQ(edges(item.bounds), edges(expected[i].bounds)) << "item " << i + 1;
    EXPECT_EQ(item.text, expected[i].text) << "item " << i + 1;
    EXPECT_EQ(item.picture, expected[i].picture) << "item " << i + 1;
  }
  EXPECT_TRUE(table.dialogs.at(804).items.empty());
  EXPECT_TRUE(table.stringLists.empty());
}
}  // namespace

namespace {
TEST(ResourceText, CursorsIconsAndPicturesAreOneLineEach) {
  // A cursor gives its image, its mask and then the hot spot's x and y. Image and mask are 64
  // digits each, sixteen rows of four digits, so the leading 8000 and c000 are the first rows. A
  // SICN line may hold several icons of 64 digits, 32 bytes, each.
  const oResourceTable table =
      parsed("CURS 800 8000" + std::string(60, '0') + " c000" + std::string(60, '0') + " 3 4\n" +
             "SICN 545 " + std::string(62, '0') + "ff " + std::string(64, '1') + "\n" + "PICT 801 \"red.png\"\n");
  const oCursorResource& cursor = table.cursors.at(800);
  EXPECT_EQ(cursor.image[0], 0x8000);
  EXPECT_EQ(cursor.mask[0], 0xC000);
  EXPECT_EQ(cursor.image[1], 0);
  EXPECT_EQ(cursor.hotSpot.x, 3);
  EXPECT_EQ(cursor.hotSpot.y, 4);
  const std::vector<uint8_t>& icons = table.smallIcons.at(545);
  ASSERT_EQ(icons.size(), 64u);
  // Byte 31 is the last of the first icon and byte 32 the first of the second, so the pair shows
  // that the icons follow each other without a gap.
  EXPECT_EQ(icons[31], 0xFF);
  EXPECT_EQ(icons[32], 0x11);
  EXPECT_EQ(table.pictures.at(801), "red.png");
}
}  // namespace
