/*
 * Tests the loading of a resource file and the contents of the program's own one. Lookups go to
 * the one file open at the time, state that all tests share, so ResourceFile closes it after each
 * test and each test or fixture opens what it needs first. The first group uses small files with
 * known contents to check lookup, replacement and failed loads. The second opens Zelkovar.rsrc and
 * checks that the texts, menus and dialogs the program relies on are there. Two scans read the
 * source files for error codes and dialog numbers, so a newly written number is checked without
 * being listed here.
 */
#include "platform/resources.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>

#include "base/error.h"
#include "support/fixture_resources.h"

namespace {
// Text n of the family with lists from base, as the program looks it up
// (its list and entry are tested with the lookup, tests/base).
std::string messageText(int16_t n, int16_t base) {
  const char* text = GetOneString(n, base);
  return text ? text : "<none>";
}

// A resource file in the temporary folder, removed at the end of the test.
class TempResourceFile {
 public:
  // The process id in the name keeps test programs running side by side apart. Two objects in the
  // same process would share one path, so a test may hold only one at a time.
  explicit TempResourceFile(const std::string& text)
      : path_(testing::TempDir() + "zelkovar-" + std::to_string(getpid()) + ".rsrc") {
    // The stream is a temporary that closes at the end of the statement, so the whole text is on
    // disk before anyone opens the path.
    std::ofstream(path_, std::ios::binary) << text;
  }
  ~TempResourceFile() { std::remove(path_.c_str()); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

class ResourceFile : public testing::Test {
 protected:
  // Runs after a failed test too, so a file left open cannot supply texts to the next one.
  void TearDown() override { oCloseResourceFile(); }
};

TEST_F(ResourceFile, FixtureHoldsWhatTestsRelyOn) {
  // A fatal failure inside a helper ends only the helper; this wrapper ends the test as well,
  // before it looks into a file that was not loaded.
  ASSERT_NO_FATAL_FAILURE(useFixtureResources());
  const std::vector<std::string>* list = oGetStringList(300);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->size(), 5u);
  EXPECT_EQ(messageText(31, 256), "fixture general 31");
  EXPECT_EQ(messageText(32, 256), "fixture general 32");
  EXPECT_EQ(messageText(-1, 10000), "fixture error -1");
  EXPECT_EQ(messageText(-108, 10000), "fixture error -108");
  EXPECT_EQ(messageText(13092, 10000), "fixture error code %d");
  // The same texts by list and entry: n of a family based at b is entry
  // n - 32 floor(n / 32) of list b + floor(n / 32).
  const struct {
    int16_t list;
    size_t entry;
    const char* text;
  } placed[] = {{256, 31, "fixture general 31"},
                {257, 0, "fixture general 32"},
                {9999, 31, "fixture error -1"},
                {9996, 20, "fixture error -108"},
                {10409, 4, "fixture error code %d"}};
  for (const auto& p : placed) {
    const std::vector<std::string>* strings = oGetStringList(p.list);
    // Checks for a missing list and for one that is too short before the entry is read below.
    ASSERT_TRUE(strings && p.entry < strings->size()) << p.list;
    EXPECT_EQ((*strings)[p.entry], p.text) << p.list;
  }
  EXPECT_EQ(oGetStringList(301), nullptr);
}

// A load takes effect as a whole or not at all. The first block of the bad file is sound, yet list
// 1 must not appear and the fixture's texts must still be found. The error names the path and the
// line, here 3, the one with 'snd'.
TEST_F(ResourceFile, FailedLoadKeepsThePreviousFile) {
  ASSERT_NO_FATAL_FAILURE(useFixtureResources());
  const TempResourceFile bad("STR# 1\n  \"fine\"\nsnd 400\n");
  std::string error;
  EXPECT_FALSE(oOpenResourceFile(bad.path(), &error));
  EXPECT_EQ(error, bad.path() + ":3: unknown resource type 'snd'; the blocks are 'STR# <id>', "
                                "'messages <base>', 'MENU <id> \"<title>\"' and "
                                "'DLOG <id> \"<title>\" <left> <top> <width> <height>', and the lines "
                                "'CURS', 'crsr', 'ICON', 'SICN' and 'PICT'");
  const std::string missing = testing::TempDir() + "no-such-file.rsrc";
  EXPECT_FALSE(oOpenResourceFile(missing, &error));
  EXPECT_EQ(error, missing + ": cannot be read (No such file or directory)");
  EXPECT_FALSE(oOpenResourceFile(testing::TempDir(), &error)) << "a folder is no resource file";
  EXPECT_EQ(oGetStringList(1), nullptr);
  EXPECT_EQ(messageText(-108, 10000), "fixture error -108");
}

// Opening a file replaces the earlier one entirely and adds nothing to it: list 300 is gone
// although the new file does not mention it. After closing, lookups give null.
TEST_F(ResourceFile, NewFileReplacesTheOldAndCloseForgetsIt) {
  ASSERT_NO_FATAL_FAILURE(useFixtureResources());
  const TempResourceFile other("STR# 1\n  \"other\"\n");
  std::string error;
  ASSERT_TRUE(oOpenResourceFile(other.path(), &error)) << error;
  EXPECT_EQ(oGetStringList(300), nullptr);
  EXPECT_EQ(*oGetStringList(1), std::vector<std::string>{"other"});
  oCloseResourceFile();
  EXPECT_EQ(oGetStringList(1), nullptr);
}

TEST(ResourceFolder, IsTheOverrideElseTheFolderBesideTheProgram) {
  const char* saved = std::getenv("ZELKOVAR_RESOURCES");
  // Copied before the variable is changed, because the pointer from getenv need not stay valid
  // after setenv or unsetenv.
  const std::string restore = saved ? saved : "";
  setenv("ZELKOVAR_RESOURCES", "/some/where", 1);
  EXPECT_EQ(oResourceFolder(), "/some/where");
  unsetenv("ZELKOVAR_RESOURCES");
  // On Linux this link leads to the running program, so the expected folder is worked out without
  // knowing where the tests were built.
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe");
  EXPECT_EQ(oResourceFolder(), (program.parent_path() / "resources").string());
  // If the variable was not set at the start, it stays unset, as the call above left it.
  if (saved) setenv("ZELKOVAR_RESOURCES", restore.c_str(), 1);
}

// Opens the program's own resource file before each test and inherits the closing afterwards. A
// failed load stops the test in SetUp, with the loader's message.
class ApplicationResources : public ResourceFile {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(oOpenResourceFile(oResourceFolder() + "/Zelkovar.rsrc", &error)) << error;
  }
};

TEST_F(ApplicationResources, HoldsTheTextsTheProgramAsksFor) {
  // Each text is named by its number and the base of its family, 10000 or 256, because the same
  // number can occur in more than one family.
  const struct {
    int16_t number;
    int16_t base;
  } needed[] = {
      {13091, 10000}, {13092, 10000}, {13097, 10000}, {13129, 10000}, {13134, 10000},
      {13136, 10000}, {13140, 10000}, {13172, 10000}, {13175, 10000}, {13176, 10000},
      {-34, 10000},   {-36, 10000},   {-39, 10000},   {-43, 10000},   {-48, 10000},
      {-49, 10000},   {-108, 10000},  {-120, 10000},  {-128, 10000},  {592, 256},
      {628, 256},     {630, 256},     {631, 256},     {13210, 10000}, {13211, 10000},
      {13230, 10000}, {600, 256},     {602, 256},
  };
  for (const auto& n : needed) {
    const std::string text = messageText(n.number, n.base);
    EXPECT_NE(text, "<none>") << n.number;
    EXPECT_NE(text, "") << n.number;
  }
}

TEST_F(ApplicationResources, HoldsTheShortNamesOfThePredefinedFunctions) {
  // With base 256 the range runs from list 263, entry 15 (239 = 7 * 32 + 15) to list 265, entry 8
  // (296 = 9 * 32 + 8), so a gap in any of three lists is found.
  for (int16_t n = 239; n <= 296; ++n) {
    if (n == 245) continue;  // no predefined function has it
    EXPECT_NE(messageText(n, 256), "<none>") << n;
    EXPECT_NE(messageText(n, 256), "") << n;
  }
}

// Only the presence of each menu and of its title is checked, not its items.
TEST_F(ApplicationResources, HoldsThePopupMenus) {
  for (const int16_t id : {180, 182, 183, 213, 214, 215, 216, 217, 218, 219, 220, 221, 222}) {
    const oMenuResource* menu = oGetMenu(id);
    ASSERT_NE(menu, nullptr) << id;
    EXPECT_NE(menu->title, "") << id;
  }
}

TEST_F(ApplicationResources, HoldsTheDialogsWithTheItemsTheirRunnersUse) {
  // By item number from 1: b an enabled button, s a static text, f a static
  // text with one "%s" for a long name, u a user item, e an edit field, c a
  // check box, and . an item the runner does not use.
  const struct {
    // Position i of kinds stands for item i + 1. In "bbf..e", items 1 and 2 are buttons, item 3
    // takes a name, 4 and 5 are ignored and 6 is the edit field.
    int16_t id;
    const char* kinds;
  } dialogs[] = {
      {803, "bs.u"},
      {804, "bs.u"},
      {814, "bbuu......bb..b"},
      {815, "bbbuuf....bb..b"},
      {816, "bbbbuuff..bb..b"},
      {817, "bbbbbuufffbb..b"},
      {818, "bbbfu"},
      {819, "bbf..e"},
      {820, "bbbusc"},
      {821, "..ubuuuubb"},
      {822, "..ubuu"},
  };
  for (const auto& d : dialogs) {
    const oDialogResource* dialog = oGetDialog(d.id);
    ASSERT_NE(dialog, nullptr) << d.id;
    EXPECT_NE(dialog->title, "") << d.id;
    // A dialog may have more items than kinds describes but not fewer. This ends the test, because
    // the loop below reads items up to the length of kinds.
    ASSERT_GE(dialog->items.size(), std::strlen(d.kinds)) << d.id;
    for (size_t i = 0; d.kinds[i]; ++i) {
      const oDialogItemResource& item = dialog->items[i];
      const std::string where = "dialog " + std::to_string(d.id) + " item " + std::to_string(i + 1);
      // A '.' matches no case, so such an item passes whatever it is.
      switch (d.kinds[i]) {
        case 'b':
          EXPECT_EQ(item.kind, oDialogItemKind::button) << where;
          EXPECT_FALSE(item.disabled) << where << " must close the dialog";
          EXPECT_NE(item.text, "") << where;
          break;
        case 's': EXPECT_EQ(item.kind, oDialogItemKind::statictext) << where; break;
        case 'f':
          EXPECT_EQ(item.kind, oDialogItemKind::statictext) << where;
          EXPECT_NE(item.text.find("%s"), std::string::npos) << where << ": " << item.text;
          // The first and the last '%' being the same means that "%s" is the only one, so filling
          // in the name needs exactly one argument.
          EXPECT_EQ(item.text.find('%'), item.text.rfind('%')) << where << ": " << item.text;
          break;
        case 'u': EXPECT_EQ(item.kind, oDialogItemKind::user) << where; break;
        case 'e': EXPECT_EQ(item.kind, oDialogItemKind::edit) << where; break;
        case 'c': EXPECT_EQ(item.kind, oDialogItemKind::check) << where; break;
      }
    }
  }
}

// The error codes the sources name: the program's own (13001 to 13999,
// wherever they are written) and the negative system codes they raise by
// name or by number.
std::set<int> errorCodesInTheSources() {
  // The word boundaries keep longer numbers out, so 130910 is not read as a code. The group holds
  // the last three digits; 000 is dropped below, which leaves 13001 to 13999.
  const std::regex own(R"(\b13(\d\d\d)\b)");
  // Finds a negative number set as the value of a name starting with kErr and a capital letter, or
  // written first in a call to oError or oCheck. The group includes the minus sign, so the number
  // can be converted directly.
  const std::regex system(R"((?:\bkErr[A-Z]\w*\s*=|\bo(?:Error|Check)\()\s*(-\d+))");
  std::set<int> codes;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(ZELKOVAR_SOURCE_FOLDER)) {
    const std::string ext = entry.path().extension().string();
    if (ext != ".cpp" && ext != ".h") continue;
    std::ifstream in(entry.path());
    // The file is read whole, not line by line, because blanks allowed by the patterns may include
    // a line break. The extra parentheses keep this from being read as a function declaration.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (std::sregex_iterator m(text.begin(), text.end(), own), end; m != end; ++m) {
      if ((*m)[1] != "000") codes.insert(13000 + std::stoi((*m)[1]));
    }
    for (std::sregex_iterator m(text.begin(), text.end(), system), end; m != end; ++m) codes.insert(std::stoi((*m)[1]));
  }
  return codes;
}

// The dialog numbers the sources open: the first argument of a call to a
// dialog function written as a number, the numbers of the constants that
// name dialogs and the dialogs of the descriptions, among the dialog
// resource ids 800 to 1048.
std::set<int> dialogNumbersInTheSources() {
  // Takes any function whose name contains Dialog or runBox, but only if its first argument begins
  // with a number. A call that passes a constant is covered by the next pattern, through the
  // constant's own definition.
  const std::regex call(R"(\b\w*(?:Dialog|runBox)\w*\(\s*(\d+)\b)");
  const std::regex named(R"(\bk\w*(?:Dialog\w*|ID|Id)\s*=\s*(\d+)\b)");
  // Matches at the start of the text or after a newline, so that only a line beginning with
  // "dialog", a number and a blank counts.
  const std::regex described(R"((?:^|\n)dialog (\d+) )");
  std::set<int> numbers;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(ZELKOVAR_SOURCE_FOLDER)) {
    const std::string ext = entry.path().extension().string();
    if (ext != ".cpp" && ext != ".h" && ext != ".desc") continue;
    std::ifstream in(entry.path());
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const std::regex* pattern : {&call, &named, &described}) {
      for (std::sregex_iterator m(text.begin(), text.end(), *pattern), end; m != end; ++m) {
        const int number = std::stoi((*m)[1]);
        // The patterns are broad and also catch constants such as an ID of another kind; the range
        // sorts out those that cannot be dialogs.
        if (number >= 800 && number <= 1048) numbers.insert(number);
      }
    }
  }
  return numbers;
}

TEST_F(ApplicationResources, EveryDialogTheSourcesOpenHasItsLayout) {
  const std::set<int> numbers = dialogNumbersInTheSources();
  // Guards against a scan that finds too little: with a wrong folder or a broken pattern the set
  // would be empty and the loop below would pass without checking anything.
  for (const int known : {802, 803, 814, 820, 821, 829, 844, 846, 1046, 1047})
    EXPECT_TRUE(numbers.count(known)) << "the scan finds dialog " << known;
  for (const int number : numbers) {
    const oDialogResource* dialog = oGetDialog(static_cast<int16_t>(number));
    // Ends the test at the first missing dialog, since the next lines use the pointer.
    ASSERT_NE(dialog, nullptr) << "DLOG " << number;
    EXPECT_NE(dialog->title, "") << "DLOG " << number;
    EXPECT_FALSE(dialog->items.empty()) << "DLOG " << number;
  }
}

TEST_F(ApplicationResources, EveryErrorCodeOfTheSourcesHasItsOwnText) {
  const std::set<int> codes = errorCodesInTheSources();
  // As with the dialogs, an empty result would pass unnoticed. One positive and one negative code
  // show that both patterns work.
  EXPECT_TRUE(codes.count(13091) && codes.count(-108)) << "the scan finds the codes of the base layer";
  for (const int code : codes) {
    // The program's own codes reach 13999 at most, so the cast to 16 bits keeps their value.
    const std::string text = messageText(static_cast<int16_t>(code), 10000);
    EXPECT_NE(text, "<none>") << code;
    EXPECT_NE(text, "") << code;
  }
}

TEST_F(ApplicationResources, CodeWithoutTextFormatFitsItsBuffer) {
  const std::string format = messageText(13092, 10000);
  // The text serves as a format below with a single number, so exactly one conversion is required,
  // and the next check requires it to be "%d".
  ASSERT_EQ(format.find('%'), format.rfind('%')) << "one conversion only: " << format;
  ASSERT_NE(format.find("%d"), std::string::npos) << format;
  char formatted[80];
  // -32768 is the longest a 16-bit code can get, six characters. snprintf returns the full length
  // without the closing zero, even when it cuts the text, so a result below 80 means that text and
  // zero both fit.
  EXPECT_LT(std::snprintf(formatted, sizeof formatted, format.c_str(), -32768), 80)
      << "the text of a code without its own text lives in an 80-character buffer";
}

TEST_F(ApplicationResources, VersionHasDigitsWhereTheProgramReadsThem) {
  const std::string version = messageText(628, 256);
  // Must hold before the loop, which reads the characters at 0, 2 and 4, as in a text like
  // "1.2.3".
  ASSERT_GE(version.size(), 5u) << version;
  // The cast is needed because isdigit takes values of unsigned char, and a plain char beyond
  // ASCII may be negative.
  for (const size_t i : {0u, 2u, 4u}) EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(version[i]))) << version;
}
}  // namespace
