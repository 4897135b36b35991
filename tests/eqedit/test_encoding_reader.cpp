// Reading encoding blocks: words, styles, colours and nudges as records
// set them, the old form without a version, every container's record, the
// links between rows, and the refusals of malformed or oversized input.
#include <string>
#include <vector>

#include "boxes/asian.h"
#include "boxes/char.h"
#include "boxes/dxstring.h"
#include "boxes/matrix.h"
#include "boxes/picture.h"
#include "boxes/template.h"
#include "boxes/templates.h"
#include "encoding_fixture.h"
#include "support/fixture_resources.h"

namespace {
class EncodingReader : public EncodingTest {
 protected:
  static std::string block(const std::string& body) { return std::string(kOpen) + body + kClose; }
  static std::vector<std::string> words(eExpr* r) {
    std::vector<std::string> texts;
    for (int i = 0; i < r->count; ++i) {
      auto* w = dynamic_cast<eWord*>(r->get(i));
      texts.push_back(w ? std::string(w->text, static_cast<size_t>(w->charcount)) : "<box>");
    }
    return texts;
  }
  static tsts styleOf(eExpr* box) {
    tsts ts;
    return *UnpackTypeStyle(&ts, &static_cast<eChar*>(box)->abstractstyle);
  }
  using Words = std::vector<std::string>;
};

TEST_F(EncodingReader, WordsAreGatheredByClass) {
  struct Case {
    std::string text;
    Words words;
  };
  const std::string capitals(40, 'Q');
  const std::string letters(100, 'q');
  const std::string digits(96, '7');
  const Case cases[] = {
      {block("(\"x2}"), {"x", "2"}},
      {block("(!abcdefghij}"), {"abcdefghij"}},
      {block("(!aBcD12}"), {"aBcD", "12"}},
      {block("(!" + capitals + "}"), {std::string(32, 'Q'), std::string(8, 'Q')}},
      {block("(!" + letters + "}"), {std::string(99, 'q'), "q"}},
      {block("(!" + digits + "}"), {std::string(95, '7'), "7"}},
      {block("(!a,Kb/!}"), {"a", "+", "b", "\xC1"}},
      // Without a version every letter or digit is a word, and a row has
      // its stated number of children and no end.
      {"]|Expr|[(\"ab]|[", {"a", "b"}},
  };
  for (const Case& c : cases) {
    BoxTree tree = decoded(c.text);
    ASSERT_TRUE(tree) << c.text;
    EXPECT_EQ(words(tree.get()), c.words) << c.text;
  }
}

TEST_F(EncodingReader, RowsReadEveryChildTheyHold) {
  // The stated count is 2, five children follow.
  BoxTree tree = decoded(block("(\"a1b2c}"));
  ASSERT_TRUE(tree);
  EXPECT_EQ(words(tree.get()), (Words{"a", "1", "b", "2", "c"}));
  // More children than any count in old readers: all of them.
  std::string many;
  for (int i = 0; i < 16500; ++i) many += "a1";
  tree = decoded(block("( " + many + "}"));
  ASSERT_TRUE(tree);
  EXPECT_EQ(tree->count, 33000);
}

TEST_F(EncodingReader, StylesFollowTheRecords) {
  BoxTree tree = decoded(block("(#\" Times~\"!Courier~: ;,& a:!;2&c0 %b:\"c}"));
  ASSERT_TRUE(tree);
  // The reader's own default family comes back unset.
  EXPECT_STREQ(styleOf(tree->get(0)).spec.family, "*");
  EXPECT_EQ(styleOf(tree->get(0)).spec.size, 12);
  EXPECT_EQ(styleOf(tree->get(0)).spec.bold, 0);
  const tsts courier = styleOf(tree->get(1));
  EXPECT_STREQ(courier.spec.family, "Courier");
  EXPECT_EQ(courier.spec.size, 18);
  EXPECT_EQ(courier.spec.bold, 1);
  EXPECT_EQ(tsItalic(courier.styleflags), 1);
  EXPECT_EQ(courier.spec.italic, 1);
  EXPECT_EQ(tsVertSqueeze(courier.styleflags), 2);
  EXPECT_EQ(courier.spec.underline, 0);
  // A family id never defined: no family.
  EXPECT_STREQ(styleOf(tree->get(2)).spec.family, "");
}

TEST_F(EncodingReader, FamilyNamesAreUnescapedAndCut) {
  BoxTree tree = decoded(block("\" A{b!>b{b!\\c{b!^d{b![{b_!~: a"));
  ASSERT_TRUE(tree);
  EXPECT_STREQ(styleOf(tree.get()).spec.family, "A^b|c~d{\xC1");
  tree = decoded(block("\" " + std::string(200, 'F') + "~: a"));
  ASSERT_TRUE(tree);
  EXPECT_EQ(std::string(styleOf(tree.get()).spec.family), std::string(127, 'F'));
}

TEST_F(EncodingReader, TheBackgroundIsKeptForTheCaller) {
  ASSERT_TRUE(decoded("]|Expr|[#b @`bb#_b#_ }_]|["));
  EXPECT_EQ(DecodedBackTransparent, 0);
  EXPECT_EQ(DecodedBackColor.red, 255);
  EXPECT_EQ(DecodedBackColor.green, 255);
  EXPECT_EQ(DecodedBackColor.blue, 0);
  // A negative red: white and transparent, the two values after it read.
  ASSERT_TRUE(decoded("]|Expr|[#b @`b_b#_ }_]|["));
  EXPECT_EQ(DecodedBackTransparent, 1);
  EXPECT_EQ(DecodedBackColor.red, 255);
  EXPECT_EQ(DecodedBackColor.green, 255);
  EXPECT_EQ(DecodedBackColor.blue, 255);
}

TEST_F(EncodingReader, NudgesBelongToOneBoxAndColoursLast) {
  BoxTree tree = decoded(block("@!^`fb#@}(\"a1}"));
  ASSERT_TRUE(tree);
  EXPECT_EQ(tree->tweak.x, 1);
  EXPECT_EQ(tree->tweak.y, -2);
  EXPECT_EQ(tree->colorbyte, 224);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(tree->get(i)->tweak.x, 0);
    EXPECT_EQ(tree->get(i)->tweak.y, 0);
    EXPECT_EQ(tree->get(i)->colorbyte, 224);
  }
  // The scripts take what stands before their "$", whatever the slots hold.
  tree = decoded(block("@\"\"`f#}$@!!_^a_"));
  ASSERT_TRUE(tree);
  EXPECT_EQ(tree->tweak.x, 2);
  EXPECT_EQ(tree->tweak.y, 2);
  EXPECT_EQ(tree->colorbyte, 3);
  EXPECT_EQ(tree->get(0)->tweak.x, 1);
}

TEST_F(EncodingReader, VersionsAboveFortyNineAreAnnouncedAndRead) {
  ASSERT_NO_FATAL_FAILURE(useApplicationResources());
  ASSERT_TRUE(decoded("]|Expr|[#b Q_]|["));
  EXPECT_TRUE(dialogs.messages.empty());
  ASSERT_TRUE(decoded("]|Expr|[#b R_]|["));
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].dialogId, 804);
  EXPECT_NE(dialogs.messages[0].text.find("newer version"), std::string::npos);
}

TEST_F(EncodingReader, TemplateCodesMakeTheirKind) {
  // Code 0x8003 names no template: a matrix of one row and three cells.
  BoxTree tree = decoded(block("<c( #___}"));
  ASSERT_TRUE(tree);
  ASSERT_TRUE(tree->isMatrix());
  EXPECT_EQ(static_cast<eMatrix*>(tree.get())->nrows, 1);
  EXPECT_EQ(static_cast<eMatrix*>(tree.get())->ncols, 3);
  // Long division, four slots: a word in slot 1 is wrapped in a row.
  tree = decoded(block("<b\"$_a__}"));
  ASSERT_TRUE(tree);
  ASSERT_TRUE(dynamic_cast<eLongDivision*>(tree.get()));
  ASSERT_TRUE(tree->get(1)->isString());
  EXPECT_EQ(words(tree->get(1)), Words{"a"});
  // So is a box of any kind other than a row in any slot or cell, which
  // the writer would write back to back with its neighbours.
  tree = decoded(block("$ab!-S"));
  ASSERT_TRUE(tree);
  EXPECT_EQ(words(tree->get(0)), Words{"ab"});
  EXPECT_EQ(words(tree->get(1)), Words{"<box>"});
  EXPECT_EQ(words(tree->get(2)), Words{"s"});
  tree = decoded(block("[!\" ab_}"));
  ASSERT_TRUE(tree);
  EXPECT_EQ(words(tree->get(0)), Words{"ab"});
  EXPECT_TRUE(tree->get(1)->isString());
  // Records a later writer adds before the "}" are passed over.
  tree = decoded(block("<b R__ab`q}"));
  ASSERT_TRUE(dynamic_cast<eRoot*>(tree.get()));
}

TEST_F(EncodingReader, ParagraphRulersFillTheStops) {
  std::string pairs;
  for (int i = 0; i < 9; ++i) pairs += " b!(";
  BoxTree tree = decoded(block(") # b$L}*" + pairs + " c!Z !WW}"));
  ASSERT_TRUE(tree);
  auto* p = dynamic_cast<eDxString*>(tree.get());
  ASSERT_TRUE(p);
  EXPECT_EQ(p->vjust, 3);
  EXPECT_EQ(p->colwidth, 300);
  EXPECT_EQ(p->lockstepruler, 1);
  EXPECT_EQ(p->tabstops[8].location(), 72);
  // The tenth stop at 7808 is a stop not in use.
  EXPECT_EQ(p->tabstops[9].location(), 8191);
  // A shorter ruler: one stop of kind 1, the others not in use.
  tree = decoded(block(") # b$L}!!b!D}"));
  p = dynamic_cast<eDxString*>(tree.get());
  ASSERT_TRUE(p);
  EXPECT_EQ(p->tabstops[0].kind(), 1);
  EXPECT_EQ(p->tabstops[0].location(), 100);
  EXPECT_EQ(p->tabstops[1].location(), 8191);
}

TEST_F(EncodingReader, MatricesAndPiles) {
  BoxTree tree = decoded(block("[!\"!__!\"      \"" + std::string(15, ' ') + "}"));
  auto* grid = dynamic_cast<eDxMatrix*>(tree.get());
  ASSERT_TRUE(grid);
  EXPECT_EQ(grid->ncols, 2);
  EXPECT_EQ(grid->vjust, 1);
  EXPECT_EQ(grid->hjust, 2);
  EXPECT_EQ(grid->rowpartitions[0], 2);
  tree = decoded(block("{\"!__}"));
  ASSERT_TRUE(tree && tree->isMatrix() && !tree->isDxMatrix());
  EXPECT_EQ(static_cast<eMatrix*>(tree.get())->nrows, 2);
  tree = decoded(block("{\"#__}"));
  grid = dynamic_cast<eDxMatrix*>(tree.get());
  ASSERT_TRUE(grid);
  EXPECT_EQ(grid->hjust, 3);
}

TEST_F(EncodingReader, TwoByteWords) {
  BoxTree tree = decoded(block("~\"c(%!c(%\"L}"));
  auto* w = dynamic_cast<eAsian*>(tree.get());
  ASSERT_TRUE(w);
  // 0x8141 and 0x8142 written on a machine that stores the low byte first.
  EXPECT_EQ(std::string(w->text, 4), "\x41\x81\x42\x81");
  std::string codes;
  for (int i = 0; i < 200; ++i) codes += "c(%!";
  tree = decoded(block("(!~b#(" + codes + "B}}"));
  ASSERT_TRUE(tree);
  ASSERT_EQ(tree->count, 2);
  EXPECT_EQ(static_cast<eWord*>(tree->get(0))->charcount, 252);
  EXPECT_EQ(static_cast<eWord*>(tree->get(1))->charcount, 148);
}

TEST_F(EncodingReader, CohortRecordsLinkRows) {
  BoxTree tree = decoded(block("^<2( }(!a}}`c  W !W}`c !W  W}"));
  ASSERT_TRUE(tree);
  auto* top = static_cast<eString*>(tree->get(0)->get(0));
  auto* bottom = static_cast<eString*>(tree->get(0)->get(1));
  EXPECT_EQ(top->cohort, bottom);
  EXPECT_EQ(bottom->cohort, top);
  // An index beyond a box's children links nothing; the next record reads.
  tree = decoded(block("^<2( }( }}`c %W !W}`c !W  W}"));
  ASSERT_TRUE(tree);
  top = static_cast<eString*>(tree->get(0)->get(0));
  bottom = static_cast<eString*>(tree->get(0)->get(1));
  EXPECT_EQ(bottom->cohort, top);
}

TEST_F(EncodingReader, OldRecordsStillRead) {
  // A hyperlink: a bracket box around the box after the link target.
  BoxTree tree = decoded(block("`h!http~^a}"));
  auto* fence = dynamic_cast<eFence*>(tree.get());
  ASSERT_TRUE(fence);
  EXPECT_EQ(fence->info, 0x11);
  // Old style bits: bold.
  tree = decoded(block("\" Courier~: ;,=!a"));
  ASSERT_TRUE(tree);
  EXPECT_EQ(styleOf(tree.get()).spec.bold, 1);
  EXPECT_EQ(styleOf(tree.get()).spec.underline, 0);
  // Reserved records are passed over through their "}".
  tree = decoded(block("%abc}_"));
  ASSERT_TRUE(tree && tree->isString());
}

TEST_F(EncodingReader, MalformedBlocksRaise13136) {
  const std::string nested(600, '$');
  const std::string cases[] = {
      "]|Expr|]#b @_]|[",            // the opening marker differs
      block("}"),                    // a "}" where no list ends
      block("\x01"),                 // a control character
      block("\x7F"),                 // 127
      block("\xC1"),                 // a byte above 127
      block("(!_}"),                 // a row inside a row
      block("\"!Times~: a"),         // a family id out of order
      "]|Expr|[#b @_`d}]|[",         // a grave record after the tree but "c"
      "]|Expr|[<b R__}]|[",          // an old template without its ">"
      block("(a}"),                  // no integer starts with "a"
      "]|Expr|[#b @#",               // the input ends inside a skip
      block("`g||9}"),               // an embedded object without a picture
      block("(_}"),                  // a negative count
      block("[  _}"),                // a matrix of no rows
      block("[f!!!!!!f!!!!!! _}"),   // cells the input cannot hold
      block("~f!!!!!!}"),            // codes the input cannot hold
      block(") # b$L}f!!!!!!}"),      // a ruler the input cannot hold
      block("~!! }"),                // a two-byte code with a zero byte
      block(",  "),                  // a zero byte
      block(nested),                 // nesting past 500 boxes
      "]|Expr|[#b @_]|",             // the closing marker cut short
  };
  for (const std::string& text : cases) EXPECT_EQ(readError(text), 13136) << text;
}

TEST_F(EncodingReader, DeepButBoundedNestingReads) {
  const std::string text = block(std::string(400, '$') + std::string(801, '_'));
  BoxTree tree = decoded(text);
  ASSERT_TRUE(tree);
  // Written again, every slot holds a row: the text still reads.
  EXPECT_TRUE(decoded(encoded(tree.get())));
}

TEST_F(EncodingReader, AFiftyFirstFamilyRaises13161) {
  std::string defs;
  for (int id = 0; id < 51; ++id) defs += "\"" + (id < 32 ? std::string(1, static_cast<char>(id + 32)) : "b " + std::string(1, static_cast<char>(id + 32))) + "F" + std::to_string(id) + "~";
  EXPECT_EQ(readError(block(defs + "_")), 13161);
}
}  // namespace
