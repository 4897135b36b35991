// File kinds from extensions, type attributes and the folder test, and the
// stamping of type and creator.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/filekinds.h"
#include "base/filename.h"
#include "platform/fsys.h"
#include "support/runtime.h"
#include "support/tempfolder.h"

namespace {
class FileKinds : public ModelTest {
 protected:
  TempHome home;

  // Goes through the folder, because a name without one is classified as '?' whatever its ending.
  oFilename entry(const char* name) {
    oFilename fn;
    mConvertNSPathToFilename(home.path(), &fn, name);
    return fn;
  }
  // True when the file system keeps the attributes that hold Mac codes.
  bool attributesKept() {
    // Stamps a real file, since support depends on the file system that holds the temporary
    // folder; a result of 0 means the stamp was accepted.
    WriteFile(home.at("probe"), "");
    return oSetFileCode(home.at("probe"), oFileCode::type, kTextType) == 0;
  }
};

TEST_F(FileKinds, TheExtensionDecidesFirstThenTheMacType) {
  for (const char* file : {"a.VSK", "b.vsk", "c.Vsk", "d.vkp", "e.txt", "f.TXT", "g.htmlx", "h.eps", "i.mml"}) {
    WriteFile(home.at(file), "");
  }
  std::filesystem::create_directories(home.at("folder"));
  // The ending is looked at before the folder test, so this folder counts as 'n' while "folder"
  // gives 'd'. The same order lets "missing.vsk" be 'n' without any file behind it.
  std::filesystem::create_directories(home.at("notes.vsk"));
  const struct {
    const char* name;
    char kind;
  } cases[] = {
      {"a.VSK", 'n'}, {"b.vsk", 'n'}, {"c.Vsk", 'n'}, {"d.vkp", 'n'},
      {"e.txt", 't'},  // no type attribute: 'TEXT' from the ending
      {"f.TXT", 't'}, {"g.htmlx", '?'}, {"h.eps", 'p'}, {"i.mml", 'l'},
      {"folder", 'd'}, {"notes.vsk", 'n'},  // a folder with a notebook ending
      {"missing", '?'}, {"missing.vsk", 'n'},
  };
  for (const auto& c : cases) EXPECT_EQ(oGetFileType(entry(c.name)), c.kind) << c.name;
  EXPECT_EQ(oGetFileType(oFilename(0, 0, home.at("b.vsk"))), '?') << "a file name without a folder";
}

TEST_F(FileKinds, AnEndingOutsideTheTableClassifiesByTheTypeAttribute) {
  if (!attributesKept()) GTEST_SKIP() << "the temporary folder keeps no extended attributes";
  WriteFile(home.at("x.txt"), "");
  WriteFile(home.at("y.dat"), "");
  // The stamp contradicts the ending on purpose. Here .txt gives way to the attribute, so 'n'
  // wins; the ending counts as 't' only when no attribute is there.
  oSetFileType(entry("x.txt"), 'n', 't');
  oSetFileType(entry("y.dat"), 't', 't');
  EXPECT_EQ(oGetFileType(entry("x.txt")), 'n');
  EXPECT_EQ(oGetFileType(entry("y.dat")), 't');
}

TEST_F(FileKinds, StampingChoosesTheCreatorByTheKindsRow) {
  if (!attributesKept()) GTEST_SKIP() << "the temporary folder keeps no extended attributes";
  // The creator letter alone does not fix the code: 't' gives one creator with kind 'n' and
  // another with kind 't'. The literals are split after \x91 because a hex escape takes in every
  // hex digit that follows, and would swallow the 2.
  const struct {
    char kind, creator;
    const char* type;
    const char* creatorCode;
  } cases[] = {
      {'n', 't', "Vs\x91" "2", "Vs\x91" "2"},
      {'t', 't', "TEXT", "VS\x91" "2"},
      {'P', 'p', "Vs\x91" "2", "Vs\x91" "2"},
      {'e', 'e', "Ex\xB9r", "Ex\xB9r"},
      {'p', 'e', "EPSF", "EX\xB9r"},
      {'g', 'x', "PNGf", "????"},
  };
  WriteFile(home.at("f"), "");
  for (const auto& c : cases) {
    oSetFileType(entry("f"), c.kind, c.creator);
    // Both start at 0 in each round, so a look-up that fails cannot pass with the codes of the
    // case before. The one file is stamped again and again, which also shows that a new stamp
    // replaces the old.
    oMacType type = 0, creator = 0;
    EXPECT_TRUE(oGetFileCode(home.at("f"), oFileCode::type, &type));
    EXPECT_TRUE(oGetFileCode(home.at("f"), oFileCode::creator, &creator));
    EXPECT_EQ(type, oFourCC(c.type)) << c.kind;
    EXPECT_EQ(creator, oFourCC(c.creatorCode)) << c.kind << c.creator;
  }
}

TEST_F(FileKinds, TableLookUps) {
  EXPECT_EQ(mGetMacType('*'), oFourCC("****"));
  EXPECT_EQ(mGetMacType('d'), oFourCC("\xC4ldr"));
  EXPECT_STREQ(getEndingForType('*'), ".");
  EXPECT_STREQ(getEndingForType('N'), ".vsk");
  // One Mac type serves both 'n' and 'N'; the flag chooses between them.
  EXPECT_EQ(GetVellType(oFourCC("Vs\x91" "2"), false), 'n');
  EXPECT_EQ(GetVellType(oFourCC("Vs\x91" "2"), true), 'N');
  EXPECT_EQ(GetVellType(0, false), '?');
  EXPECT_EQ(oEndingsOfKind('n'), (std::vector<std::string>{".vsk", ".vkp"}));
  EXPECT_EQ(oEndingsOfKind('t'), (std::vector<std::string>{".txt"}));
  EXPECT_TRUE(oEndingsOfKind('d').empty());
}

TEST_F(FileKinds, TheMacTypeOfAMissingEntryIsZero) {
  // Both outputs start with values other than the expected ones, to prove that a failed look-up
  // clears them and does not merely leave them alone.
  oMacType type = 1;
  bool stationery = true;
  EXPECT_FALSE(mGetMacFileType(kFileSystemVolume, entry("").parID, "missing", &type, &stationery));
  EXPECT_EQ(type, 0u);
  EXPECT_FALSE(stationery);
}
}  // namespace
