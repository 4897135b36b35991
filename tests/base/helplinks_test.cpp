// Help links: the server address, the local help pages, and the language
// category.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/helplinks.h"
#include "base/surf.h"
#include "platform/resources.h"
#include "support/runtime.h"
#include "support/tempfolder.h"

namespace {
class HelpLinks : public ModelTest {
protected:
  TempHome home;
  std::vector<std::string> launched;

  void SetUp() override {
    ModelTest::SetUp();
    // The recorder keeps each address instead of opening it. It holds a pointer to this fixture,
    // so TearDown has to remove it before the fixture goes away.
    oSetLaunchRecorder([this](const std::string &uri) {
      launched.push_back(uri);
      return true;
    });
  }
  void TearDown() override {
    oSetLaunchRecorder(nullptr);
    oCloseResourceFile();
    ModelTest::TearDown();
  }

  // Makes a resource file with the version, language and server texts.
  void useTexts(const std::string &version, const std::string &language) {
    const std::string path = home.at("texts.rsrc");
    // Message 592 is the language, 628 the version and 640 the server address. The file is
    // rewritten on each call, so one test can go through several languages.
    WriteFile(path, "messages 256\n  592 \"" + language + "\"\n  628 \"" +
                        version + "\"\n  640 \"https://help.example/\"\nend\n");
    std::string error;
    ASSERT_TRUE(oOpenResourceFile(path, &error)) << error;
  }
};

TEST_F(HelpLinks, TheServerAddressCarriesTopicLanguageAndVersion) {
  ASSERT_NO_FATAL_FAILURE(useTexts("4.5 [b20]", "en"));
  EXPECT_FALSE(oSurfZelkovar("faq"));
  // The path uses the version up to its first blank, 4.5. The ver value keeps the whole text but
  // turns the blank and both brackets into underscores, so "4.5 [b20]" becomes 4.5__b20_.
  EXPECT_EQ(launched,
            std::vector<std::string>{
                "https://help.example/4.5/?type=faq&lang=en&ver=4.5__b20_"});
}

TEST_F(HelpLinks, QueryValuesArePercentEncoded) {
  ASSERT_NO_FATAL_FAILURE(useTexts("1.0", "de"));
  // Unencoded, the & and = of the topic would start a new query value and the server would see a
  // shorter topic.
  oSurfZelkovar("a&b=c d");
  EXPECT_EQ(
      launched,
      std::vector<std::string>{
          "https://help.example/1.0/?type=a%26b%3Dc%20d&lang=de&ver=1.0"});
}

TEST_F(HelpLinks, ALocalHelpFolderServesThePageWhetherOrNotItExists) {
  ASSERT_NO_FATAL_FAILURE(useTexts("1.0", "en"));
  // Only the folder is made, without index.html. The folder is enough for the local address to be
  // chosen.
  std::filesystem::create_directories(home.at("data/Zelkovar/trovisk/faq"));
  oSurfZelkovar("faq");
  EXPECT_EQ(launched,
            std::vector<std::string>{
                "file://" + home.at("data/Zelkovar/trovisk/faq/index.html")});
}

// A topic's page lies inside the help folder by its real path, or the
// topic goes to the server.
TEST_F(HelpLinks, ATopicLeadingOutsideTheHelpFolderGoesToTheServer) {
  ASSERT_NO_FATAL_FAILURE(useTexts("1.0", "en"));
  const std::string help = home.at("data/Zelkovar/trovisk");
  std::filesystem::create_directories(help + "/inside");
  WriteFile(help + "/inside/index.html", "");
  WriteFile(home.at("outside/index.html"), "");
  // Four ways into the help folder are prepared: a real folder, a link to a folder outside, a real
  // folder whose page links outside, and a link that stays inside.
  std::filesystem::create_directory_symlink(home.at("outside"),
                                            help + "/folderlink");
  std::filesystem::create_directories(help + "/pagelink");
  std::filesystem::create_symlink(home.at("outside/index.html"),
                                  help + "/pagelink/index.html");
  std::filesystem::create_directory_symlink(help + "/inside",
                                            help + "/innerlink");
  // What counts is where a link ends. innerlink is opened under its real path, inside/index.html,
  // while folderlink and pagelink end outside and go to the server. A topic with no folder falls
  // back to the top index page, although that page does not exist here.
  const struct {
    const char *topic;
    std::string opened;
  } cases[] = {
      {"inside", "file://" + help + "/inside/index.html"},
      {"innerlink", "file://" + help + "/inside/index.html"},
      {"folderlink",
       "https://help.example/1.0/?type=folderlink&lang=en&ver=1.0"},
      {"pagelink", "https://help.example/1.0/?type=pagelink&lang=en&ver=1.0"},
      {"missing", "file://" + help + "/index.html"},
  };
  for (const auto &c : cases) {
    launched.clear();
    oSurfZelkovar(c.topic);
    EXPECT_EQ(launched, std::vector<std::string>{c.opened}) << c.topic;
  }
}

TEST_F(HelpLinks, TheLanguageCodeGivesTheCategory) {
  const struct {
    const char *code;
    char category;
  } cases[] = {{"en", 'r'}, {"de", 'w'}, {"ja", 'j'}, {"zh", 'a'},
               {"ru", 'x'}, {"nl", 'w'}, {"", 'w'}};
  for (const auto &c : cases) {
    // oglc works the category out anew on each call, so changing the resource file is enough to
    // change its answer.
    ASSERT_NO_FATAL_FAILURE(useTexts("1.0", c.code));
    EXPECT_EQ(oglc(), c.category) << c.code;
  }
  // The list is read in pairs, cn, en, gb, and only the first two letters of "engl" count. "ng"
  // does occur in the list, but across two pairs, at place 3.
  EXPECT_TRUE(izin("engl", "cnengb"));
  EXPECT_FALSE(izin("ng", "cnengb"))
      << "pairs are compared at even places only";
}

TEST_F(HelpLinks, TheCategoryIsComputedOnce) {
  const char first = oGetLanguageCategory();
  // The new language is chosen to belong to another category than the first answer: "ru" gives
  // 'x', and if the first was 'x' already, "en" gives 'r'. A category worked out again would
  // therefore differ, whatever was remembered before this test.
  ASSERT_NO_FATAL_FAILURE(useTexts("1.0", first == 'x' ? "en" : "ru"));
  EXPECT_EQ(oGetLanguageCategory(), first);
}
} // namespace
