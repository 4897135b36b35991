// Judging pasted text: tables of numbers, text that looks like
// mathematics, prose and addresses, and two-byte script text, which only an
// interface language written in a two-byte script recognises; comment text
// judged two-byte goes into two-byte words.
#include <gtest/gtest.h>

#include <string>

#include "boxes/asian.h"
#include "boxes/dxstring.h"
#include "boxes/string.h"
#include "boxes/word.h"
#include "eqedit/typestyle.h"
#include "base/helplinks.h"
#include "notebook/comment.h"
#include "notebook/textresemblance.h"
#include "platform/resources.h"
#include "support/runtime.h"
#include "support/tempfolder.h"

namespace {
// Two-byte characters in their two bytes, high byte first.
const std::string kA = "\x82\xA0", kI = "\x82\xA2", kU = "\x82\xA4";

class TextJudging : public ModelTest {
 protected:
  void TearDown() override {
    oCloseResourceFile();
    oForgetLanguageCategory();
    ModelTest::TearDown();
  }
  // The interface language is the one of the code.
  void speak(const std::string& language) {
    const std::string path = home.at("language.rsrc");
    WriteFile(path, "messages 256\n  592 \"" + language + "\"\nend\n");
    std::string error;
    ASSERT_TRUE(oOpenResourceFile(path, &error)) << error;
    oForgetLanguageCategory();
  }
  TempHome home;
};

TEST_F(TextJudging, NumbersInRowsMathematicsAndProseAreToldApart) {
  ASSERT_NO_FATAL_FAILURE(speak("en"));
  const struct {
    const char* text;
    char judgment;
  } cases[] = {
      {"12\n34\n56\n", 'n'},
      {"12\t34\n56\t78\n", 'n'},
      {"12e5\n34e6\n", 'n'},
      {"1\n2\n3\n", 0},
      {"x^2+1", 't'},
      {"?a+1", 't'},
      {"f(x)", 't'},
      {"f'x", 't'},
      {"f(x", 0},
      {"f''x", 0},
      {"Hello world", 0},
      {"(x^2)http://a.b", 0},
      {"", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(TextResemblance(c.text), c.judgment) << c.text;
}

TEST_F(TextJudging, TwoByteTextIsSeenOnlyInATwoByteLanguage) {
  const std::string japanese = kA + kI + kU;
  const struct {
    const char* language;
    std::string text;
    char judgment;
  } cases[] = {
      {"ja", japanese, 'j'},
      {"zh", japanese, 'j'},
      {"ja", "x^2+1", 't'},
      {"en", japanese, 0},
      {"de", japanese, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    ASSERT_NO_FATAL_FAILURE(speak(c.language));
    EXPECT_EQ(TextResemblance(c.text.c_str()), c.judgment);
    oCloseResourceFile();
  }
}

// The items of a row: each word's bytes with "2:" before a two-byte word,
// "_" for a space.
std::string itemsOf(eString* row) {
  std::string text;
  for (int i = 0; i < row->count; ++i) {
    eExpr* box = row->get(i);
    if (!text.empty()) text += '|';
    if (box->isSpace()) text += "_";
    else text += std::string(dynamic_cast<eAsian*>(box) ? "2:" : "") + static_cast<eWord*>(box)->text;
  }
  return text;
}

std::string appended(const std::string& text) {
  eString* dx = AppendText(eNewDxString(0, nullptr), text.c_str(), static_cast<int32_t>(text.size()),
                           &TheZeroTypeStyle, 0);
  std::string items = itemsOf(dx);
  delete dx;
  return items;
}

TEST_F(TextJudging, CommentTextJudgedTwoByteGoesIntoTwoByteWords) {
  std::string eighteen;
  for (int i = 0; i < 18; ++i) eighteen += kA;
  const struct {
    const char* language;
    std::string text;
    std::string items;
  } cases[] = {
      {"ja", kA + kI + " " + kU, "2:" + kA + kI + "|_|2:" + kU},
      {"ja", eighteen, "2:" + eighteen.substr(0, 34) + "|2:" + kA},
      {"ja", kA + kI + "\x82", "2:" + kA + kI + "|\x82"},
      // One-byte text: each character past ASCII is a word, as it reads back.
      {"en", kA + " " + kU, kA.substr(0, 1) + "|" + kA.substr(1) + "|_|" + kU.substr(0, 1) + "|" + kU.substr(1)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    ASSERT_NO_FATAL_FAILURE(speak(c.language));
    EXPECT_EQ(appended(c.text), c.items);
    oCloseResourceFile();
  }
}
}  // namespace
