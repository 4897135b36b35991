// The MathType importer on small records written after the published
// format: LINE 1, CHAR 2 (with 16 math mode, 32 embellished), TMPL 3,
// PILE 4, MATRIX 5, FONT 8, SIZE 9, END 0; typefaces 129 to 139 and 151,
// 152. Trees are described as boxdescription.h has them.
#include <gtest/gtest.h>

#include <vector>

#include "eqedit/boxdescription.h"
#include "eqedit/encoding_fixture.h"
#include "eqedit/mathtype.h"
#include "support/fixture_resources.h"

namespace {
using Bytes = std::vector<uint8_t>;

// Turns record bytes into a tree and compares its description as a string. Messages raised by the
// importer are collected in dialogs.messages, which tells a failed import from a merely empty
// result.
class MathTypeTest : public EncodingTest {
 protected:
  void SetUp() override {
    EncodingTest::SetUp();
    // A fatal failure in a helper returns from that helper alone; the wrapper makes it end SetUp
    // as well.
    ASSERT_NO_FATAL_FAILURE(useApplicationResources());
  }
  // The tree of exactly these bytes, read from a block of their size.
  static std::string imported(const Bytes& bytes) {
    // BoxTree holds the imported tree until its description has been made.
    BoxTree tree(MathTypeToTree(bytes.data(), static_cast<int32_t>(bytes.size())));
    return described(tree.get());
  }
  // How many of the dialogs shown were the message of the code.
  int shown(const char* words) const {
    int n = 0;
    // Counts by part of the text, as a comparison adds 1 or 0; messages add up over a test until
    // it clears them.
    for (const auto& m : dialogs.messages) n += m.text.find(words) != std::string::npos;
    return n;
  }
};

// Pieces of the message texts, matched as substrings; if the wording of the messages changes,
// these must follow.
constexpr const char* kInfo = "made with MathType";
constexpr const char* kFailed = "could not be read";

TEST_F(MathTypeTest, RecordsBecomeTheirBoxes) {
  struct Case {
    const char* name;
    Bytes data;
    const char* tree;
  };
  // In the superscript case, 1 opens the line, 2 131 'x' is a character, and 3 15 0 0 starts a
  // template whose own line holds the 2. The three zeros then end that line, the template and the
  // outer line. The x standing before the template becomes its base, hence S(x||2). A tag of 18 is
  // 2 + 16, and 34 is 2 + 32.
  const Case cases[] = {
      {"one word", {1, 2, 131, 'a', 2, 131, 'b', 0}, "ab"},
      {"a change of typeface in math mode", {1, 2, 131, 'a', 18, 130, 'b', 0}, "a _s b"},
      {"a change of typeface in text", {1, 2, 131, 'a', 2, 130, 'b', 0}, "a b"},
      {"thin spaces", {1, 2, 152, 8, 2, 152, 8, 0}, "_t _t"},
      {"spacing characters", {1, 2, 152, 4, 2, 152, 2, 2, 152, 1, 2, 151, 9, 0}, "_s _t _t _T"},
      {"symbols", {1, 2, 132, 'p', 0}, "p"},
      {"MT Extra capital pi", {1, 2, 139, 'C', 0}, "P"},
      {"MT Extra ellipsis", {1, 2, 139, 'K', 0}, "..."},
      {"MT Extra rule", {1, 2, 139, 'L', 0}, "_-"},
      {"MT Extra h-bar", {1, 2, 139, 'h', 0}, "_h"},
      {"MT Extra other", {1, 2, 139, 'z', 0}, "?"},
      {"a word goes on in its typeface", {1, 2, 139, 'C', 2, 139, 'K', 0}, "PK"},
      {"a tilde", {1, 34, 131, 'a', 6, 8, 0, 0}, "M19(a)"},
      {"two primes", {1, 34, 131, 'f', 6, 6, 0, 0}, "f \xA2\xA2"},
      {"an overstrike", {1, 34, 131, 'a', 6, 10, 0, 0}, "O(a|/)"},
      {"a superscript after x", {1, 2, 131, 'x', 3, 15, 0, 0, 1, 2, 131, '2', 0, 0, 0}, "S(x||2)"},
      {"a subscript after x", {1, 2, 131, 'x', 3, 15, 1, 0, 1, 2, 131, 'i', 0, 0, 0}, "S(x|i|)"},
      {"a size of five bytes", {1, 9, 100, 0, 0, 0, 2, 131, 'a', 9, 100, 1, 2, 3, 2, 131, 'b', 0}, "ab"},
      {"a font before a line", {1, 3, 14, 0, 0, 8, 1, 2, 'T', 0, 1, 2, 131, 'a', 0, 1, 2, 131, 'b', 0, 0, 0},
       "F(a|b)"},
      {"a root with index", {1, 3, 13, 1, 0, 1, 2, 131, 'x', 0, 1, 2, 131, '3', 0, 0, 0}, "R(x|3)"},
      {"parentheses", {1, 3, 1, 0, 0, 1, 2, 131, 'x', 0, 2, 131, '(', 2, 131, ')', 0, 0}, "B17(x)"},
      {"an integral", {1, 3, 21, 2, 0, 1, 2, 131, 'f', 0, 1, 2, 131, '0', 0, 1, 2, 131, '1', 0, 2, 134, 'i', 0, 0},
       "I0(f|0|1)"},
      {"a sum", {1, 3, 29, 1, 0, 1, 2, 131, 'k', 0, 1, 2, 131, 'i', 0, 1, 2, 131, 'n', 0, 2, 134, 0xE5, 0, 0},
       "U14(k|\xE5|i|n)"},
      {"a simple matrix", {1, 5, 0, 1, 1, 1, 2, 0, 0, 1, 2, 131, 'a', 0, 1, 2, 131, 'b', 0, 0, 0}, "X1x2(a|b)"},
      {"a matrix with rules", {1, 5, 0, 2, 1, 1, 1, 1, 0, 1, 2, 131, 'a', 0, 0, 0}, "D1x1(a)"},
      {"a pile", {4, 4, 0, 1, 2, 131, 'a', 0, 1, 2, 131, 'b', 0, 0}, "D2x1(a|b)"},
  };
  for (const Case& c : cases) EXPECT_EQ(imported(c.data), c.tree) << c.name;
}

TEST_F(MathTypeTest, PilesAndMatricesTakeTheirSettings) {
  // The two bytes after the tag, 4 and 0, are the pile's settings and are expected as hjust 61 and
  // vjust 1, so they are translated and not copied.
  const Bytes pile = {4, 4, 0, 1, 2, 131, 'a', 0, 0};
  BoxTree tree(MathTypeToTree(pile.data(), static_cast<int32_t>(pile.size())));
  auto* m = static_cast<eDxMatrix*>(tree->get(0));
  EXPECT_EQ(m->hjust, 61);
  EXPECT_EQ(m->vjust, 1);
  // After the tag and a 0 come 2 and 0x83, then one row and one column, then the bytes 1 and 2 for
  // the rules. The 2 arrives as hjust, and 0x83 without its high bit is the vjust of 3.
  const Bytes ruled = {1, 5, 0, 2, 0x83, 1, 1, 1, 2, 1, 2, 131, 'a', 0, 0, 0};
  BoxTree matrix(MathTypeToTree(ruled.data(), static_cast<int32_t>(ruled.size())));
  auto* r = static_cast<eDxMatrix*>(matrix->get(0));
  EXPECT_EQ(r->hjust, 2);
  EXPECT_EQ(r->vjust, 3);
  EXPECT_EQ(r->coluneven, 1);
  EXPECT_EQ(r->rowuneven, 0);
  // 21845 is 0x5555, the bits 01 eight times over: the row rule 1 is repeated in two-bit steps.
  // The column rule 2 is likewise expected at index 7, although the matrix has a single row.
  EXPECT_EQ(r->rowpartitions[0], 21845);
  EXPECT_EQ(r->colpartitions[7], 2);
}

TEST_F(MathTypeTest, EveryImportIsAnnounced) {
  imported({1, 2, 131, 'a', 0});
  // A second import announces itself again; the message is not limited to the first one.
  imported({1, 2, 131, 'b', 0});
  EXPECT_EQ(shown(kInfo), 2);
  EXPECT_EQ(shown(kFailed), 0);
}

TEST_F(MathTypeTest, UnreadableDataGivesAnEmptyRow) {
  struct Case {
    const char* name;
    Bytes data;
  };
  // One bad record spoils the whole import: the last case has a readable 'a' after the misplaced
  // font, and the result is still empty. The same kind of record is accepted inside a template
  // ahead of a line, as in the fraction case above.
  const Case cases[] = {
      {"no line first", {2, 131, 'a'}},
      {"a character without conversion", {1, 2, 152, 3, 0}},
      {"a typeface unknown", {1, 2, 200, 'a', 0}},
      {"a template unknown", {1, 3, 18, 0, 0, 0, 0}},
      {"a line inside a line", {1, 1, 0, 0}},
      {"a font between objects", {1, 8, 1, 2, 'T', 0, 2, 131, 'a', 0}},
  };
  for (const Case& c : cases) {
    // Cleared for each case, so that exactly one failure message belongs to it.
    dialogs.messages.clear();
    EXPECT_EQ(imported(c.data), "") << c.name;
    EXPECT_EQ(shown(kFailed), 1) << c.name;
  }
}

TEST_F(MathTypeTest, DataCutAtAnyByteIsUnreadable) {
  const Bytes whole = {1, 2, 131, 'x', 3, 15, 0, 0, 1, 2, 131, '2', 0, 0, 3, 14, 0, 0, 1, 2, 131, 'a', 0,
                       1, 34, 131, 'b', 6, 8, 0, 0, 0, 4, 1, 0, 1, 2, 131, 'c', 0, 0, 0};
  // The full data must import first; otherwise the cuts below could fail for some other reason and
  // prove nothing.
  ASSERT_EQ(imported(whole), "S(x||2) F(a|M19(b)) D1x1(c)");
  // The loop stops one short of the full length. A cut of 14 bytes keeps x and its complete
  // superscript but lacks the end of the outer line, and even then no part of the tree may come
  // back.
  for (size_t n = 0; n < whole.size(); ++n) {
    dialogs.messages.clear();
    const Bytes cut(whole.begin(), whole.begin() + static_cast<long>(n));
    EXPECT_EQ(imported(cut), "") << n;
    EXPECT_EQ(shown(kFailed), 1) << n;
  }
}

TEST_F(MathTypeTest, DeepNestingIsUnreadable) {
  Bytes deep = {1};
  // Each round adds five bytes, a root template and the line inside it, so the records nest 100000
  // templates deep. A reader that calls itself for each level has to give up at some depth, before
  // the stack runs out.
  for (int i = 0; i < 100000; ++i) deep.insert(deep.end(), {3, 13, 0, 0, 1});
  EXPECT_EQ(imported(deep), "");
  EXPECT_EQ(shown(kFailed), 1);
}
}  // namespace
