// Blocks found in other text: among words, entity-escaped in a web page's
// exprcode attribute, wrapped in Base64 once or twice; what is not a whole
// readable block gives no tree.
#include <string>

#include "encoding_fixture.h"

namespace {
class EncodingFind : public EncodingTest {
 protected:
  // The tree of the first block in the text; *code receives an error that
  // reached the caller.
  static BoxTree found(const std::string& text, int16_t* code = nullptr) {
    return protectedTree([&] { return TextToTree(text.data(), static_cast<int32_t>(text.size())); }, code);
  }
  static std::string firstWord(const BoxTree& tree) {
    eExpr* box = tree.get();
    while (box->count) box = box->get(0);
    auto* w = dynamic_cast<eWord*>(box);
    return w ? std::string(w->text, static_cast<size_t>(w->charcount)) : "";
  }

  static constexpr const char* kPlain = "]|Expr|[#b @`b___}(#\" Helvetica~: ;,& a<2^b^c}}]|[";
  static constexpr const char* kEscaped =
      "]|Expr|[#b @`b___}(#&quot; Helvetica~: ;,&amp; a&lt;2^b\r\n^c}}]|[";
};

TEST_F(EncodingFind, APlainBlockAmongWords) {
  BoxTree tree = found(std::string("Here it is: ") + kPlain + " and more words.");
  ASSERT_TRUE(tree);
  EXPECT_EQ(tree->count, 2);
  EXPECT_EQ(firstWord(tree), "a");
  // Only the first of two blocks.
  tree = found("]|Expr|[#b @`b___}^x]|[ then ]|Expr|[#b @`b___}^y]|[");
  ASSERT_TRUE(tree);
  EXPECT_EQ(firstWord(tree), "x");
}

TEST_F(EncodingFind, NothingWithoutBothMarkersOrAReadableBlock) {
  int16_t code = 0;
  const std::string texts[] = {
      "no block here",
      "]|Expr|[#b @`b___}^x and no end",
      "]|[ ]|Expr|[#b @`b___}^x",
      "words ]|Expr|[#b @`b___}(a}]|[ words",  // malformed
      "]|Expr|[B64!!!!]|[",                    // no block inside
  };
  for (const std::string& text : texts) {
    EXPECT_FALSE(found(text, &code)) << text;
    EXPECT_EQ(code, 0) << text;
  }
}

TEST_F(EncodingFind, AnEscapedBlockInAnExprcodeAttribute) {
  BoxTree plain = decoded(kPlain);
  ASSERT_TRUE(plain);
  const std::string page = std::string("<p>An equation: <img exprcode=\"") + kEscaped + "\" src=\"eq.png\"></p>";
  BoxTree tree = found(page);
  ASSERT_TRUE(tree);
  EXPECT_TRUE(tree->equal(plain.get(), 0));
  // Any other entity ends the decoding, and the reader's error reaches the
  // caller.
  std::string cut = page;
  cut.insert(cut.find("a&lt;"), "&nbsp;");
  int16_t code = 0;
  EXPECT_FALSE(found(cut, &code));
  EXPECT_EQ(code, 13136);
  // The word anywhere selects this path: a malformed plain block raises.
  EXPECT_FALSE(found("]|Expr|[#b @`b___}(a}]|[ exprcode", &code));
  EXPECT_EQ(code, 13136);
}

TEST_F(EncodingFind, EntitiesDecode) {
  struct Case {
    std::string in, out;
  };
  const Case cases[] = {
      {"a&amp;b&quot;c&lt;d&gt;e", "a&b\"c<d>e"},
      {"line\r\nfeed\\s", "linefeeds"},
      {"stop&nbsp;here", "stop"},
      {"bad&amx;after", "bad&"},
  };
  for (const Case& c : cases) {
    char* text = nullptr;
    int32_t length = 0;
    entityDecode(c.in.data(), static_cast<int32_t>(c.in.size()), &text, &length);
    EXPECT_EQ(std::string(text, static_cast<size_t>(length)), c.out) << c.in;
    oDisposeMem(text);
  }
}

TEST_F(EncodingFind, Base64WrappedOnceOrTwice) {
  // "]|Expr|[#b @`b___}^a]|[" in the program's Base64.
  BoxTree tree = found("pasted picture text ]|Expr|[B64XXxFeHByfFsjYiBAYGJfX199XmFdfFs=]|[");
  ASSERT_TRUE(tree);
  EXPECT_EQ(firstWord(tree), "a");
  // "pasted ]|Expr|[B64" + the above + "]|[ end", wrapped again.
  tree = found(
      "]|Expr|[B64cGFzdGVkIF18RXhwcnxbQjY0WFh4RmVIQnlmRnNqWWlCQVlHSmZYMTk5WG1GZGZGcz1dfFsgZW5k]|[");
  ASSERT_TRUE(tree);
  EXPECT_EQ(firstWord(tree), "a");
}
}  // namespace
