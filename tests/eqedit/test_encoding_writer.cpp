// The equation encoding as written, byte for byte: the block frame, the
// records a box writes only when its style, colour or nudge changes, the
// bodies of the box classes, the cohort links and the line breaks.
#include "boxes/dxstring.h"
#include "boxes/matrix.h"
#include "boxes/picture.h"
#include "boxes/templates.h"
#include "encoding_fixture.h"
#include "support/pictures.h"

namespace {
using EncodingWriter = EncodingTest;

TEST_F(EncodingWriter, AnEmptyRowGivesTheFrameAndTheBackground) {
  // A number from -32 to 31 is one character, its low six bits plus 32; "b" and "c" announce two
  // and three digits of base 64, the first one signed. "b @" is therefore version 32, "_" is -1,
  // and three of those mean a transparent background. "b#_" is 3 * 64 + 63, 255.
  EXPECT_EQ(encodedOnce(eNewBlank()), "]|Expr|[#b @`b___}_]|[");
  Writing opaque;
  opaque.transparent = false;
  EXPECT_EQ(encodedOnce(eNewBlank(), opaque), "]|Expr|[#b @`bb#_b#_b#_}_]|[");
  opaque.background = {255, 255, 0, 255};
  EXPECT_EQ(encodedOnce(eNewBlank(), opaque), "]|Expr|[#b @`bb#_b#_ }_]|[");
}

TEST_F(EncodingWriter, AFirstWordDefinesItsFamilyAndGivesSizeAndStyle) {
  EXPECT_EQ(encodedOnce(word("x2")), std::string(kOpen) + "\" Times~: ;,& x2" + kClose);
  tsts bold = plain("Helvetica", 18);
  bold.spec.bold = 1;
  bold.styleflags = tsStyleFlags(1, 2);
  // Bold 1, italic 1 << 2, vertical squeeze 2 << 15: 65541.
  EXPECT_EQ(encodedOnce(word("a", bold)), std::string(kOpen) + "\" Helvetica~: ;2&c0 %a" + kClose);
}

TEST_F(EncodingWriter, OtherBytesOfAWordAreTwoCharacters) {
  struct Case {
    const char* text;
    const char* body;
  };
  // The first character, "," to "/", gives the top two bits and the second the low six plus 32.
  // "+" is 43: top bits 0, then 43 + 32 is "K". 0xC1 is 3 * 64 + 1, so "/" and "!".
  const Case cases[] = {
      {"\xC1", "/!"},
      {"a+b", "a,Kb"},
      {"\x80\x7F", ". -_"},
      {"Zz09", "Zz09"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(encodedOnce(word(c.text)), std::string(kOpen) + kTimes12 + c.body + kClose) << c.body;
  }
}

TEST_F(EncodingWriter, RecordsComeOnlyWhenTheyChange) {
  // A second word of one style has no records of its own.
  EXPECT_EQ(encodedOnce(row({word("ab"), word("cd")})), std::string(kOpen) + "(\"" + kTimes12 + "abcd}" + kClose);
  // A family met again is only named by its id.
  EXPECT_EQ(encodedOnce(row({word("a"), word("b", plain("Courier")), word("c")})),
            std::string(kOpen) + "(#" + kTimes12 + "a\"!Courier~:!b: c}" + kClose);
  // A size or the style bits alone.
  tsts italic = plain();
  italic.styleflags = tsStyleFlags(1, 0);
  // Records are compared with the last ones written, not with the row's first word: after the 14
  // points of "b" the third word has to state 12 again.
  EXPECT_EQ(encodedOnce(row({word("a"), word("b", plain("Times", 14)), word("c", italic)})),
            std::string(kOpen) + "(#" + kTimes12 + "a;.b;,&$c}" + kClose);
}

TEST_F(EncodingWriter, EachNudgedBoxHasItsNudgeAndColoursChangeOnce) {
  eString* r = row({word("a"), word("b"), word("c")});
  for (int i = 0; i < 3; ++i) r->get(i)->tweak = {1, -2};
  // "^" is -2 here, as 62 in six bits is negative. A nudge holds for one box, so the same one is
  // written three times.
  EXPECT_EQ(encodedOnce(r), std::string(kOpen) + "(#@!^" + kTimes12 + "a@!^b@!^c}" + kClose);
  eString* coloured = row({word("a", plain(), 224), word("b", plain(), 224), word("c")});
  // "b#@" is 3 * 64 + 32, 224. A colour stays in force until changed, so "c" needs a record that
  // goes back to 0.
  EXPECT_EQ(encodedOnce(coloured), std::string(kOpen) + "(#`fb#@}" + kTimes12 + "ab`f }c}" + kClose);
}

TEST_F(EncodingWriter, RowsAreWrittenInTheirShortestForm) {
  EXPECT_EQ(encodedOnce(row({word("ab")})), std::string(kOpen) + "(!" + kTimes12 + "ab}" + kClose);
  // "^" stands for a row holding just one word of one character; it has no count and no closing
  // "}".
  EXPECT_EQ(encodedOnce(row({word("a")})), std::string(kOpen) + "^" + kTimes12 + "a" + kClose);
}

TEST_F(EncodingWriter, RowsOfARingAreLinked) {
  eString* top = eNewBlank();
  eString* bottom = row({word("a")});
  top->coAttach(bottom);
  // The fraction's rows lie two levels below the root.
  eExpr* tree = row({eNewFraction(top, bottom)});
  // Rows in a ring keep the long form, "( }" and "(!a}", where unlinked ones would be "_" and
  // "^a". The links follow the whole tree: "  W" is the path 0, 0 to the top row, " !W" the path
  // 0, 1 to the bottom one, and each row names its successor.
  EXPECT_EQ(encodedOnce(tree),
            std::string(kOpen) + "^<2( }(!" + kTimes12 + "a}}`c  W !W}`c !W  W}" + kClose);
}

TEST_F(EncodingWriter, TemplatesWriteTheirCodeAndSlots) {
  // The sub- and superscript template of three slots has no code and no end.
  eExpr* scripts = eNewSSScript(row({word("x")}), eNewBlank(), row({word("2")}), 3);
  EXPECT_EQ(encodedOnce(scripts), std::string(kOpen) + "$^" + kTimes12 + "x_^2" + kClose);
  eExpr* root = eNewRoot(row({word("x")}), eNewBlank());
  EXPECT_EQ(encodedOnce(root), std::string(kOpen) + "<b R^" + kTimes12 + "x_}" + kClose);
}

TEST_F(EncodingWriter, ParagraphsWriteSettingsChildrenAndRuler) {
  eDxString* p = eNewDxString(1, nullptr);
  p->set(0, word("ab"));
  p->tabstops[0].bits = 1 << 13 | 100;
  // The first stop not in use ends the ruler. One stop is counted, then come its kind 1, its
  // position "b!D", 64 + 36, and the lockstep setting.
  p->tabstops[1].bits = 0x1FFF;
  p->lockstepruler = 1;
  EXPECT_EQ(encodedOnce(p), std::string(kOpen) + ")!# b$L" + kTimes12 + "ab}!!b!D!WW}" + kClose);
  eDxString* vacant = eNewDxString(0, nullptr);
  vacant->tabstops[0].bits = 0x1FFF;
  EXPECT_EQ(encodedOnce(vacant), std::string(kOpen) + ") # b$L}  WW}" + kClose);
}

TEST_F(EncodingWriter, MatricesWriteTheirCells) {
  eMatrix* m = eNewMatrix(1, 2);
  m->set(0, eNewBlank());
  m->set(1, row({word("a")}));
  EXPECT_EQ(encodedOnce(m), std::string(kOpen) + "[!\" _^" + kTimes12 + "a}" + kClose);
  eDxMatrix* grid = eNewDxMatrix(1, 1, nullptr);
  grid->set(0, eNewBlank());
  grid->rowpartitions[0] = 1;
  grid->colpartitions[7] = 2;
  // The last sixteen numbers are the partitions, those of the rows before those of the columns:
  // rowpartitions[0] comes first, colpartitions[7] last, with 14 zeros between.
  EXPECT_EQ(encodedOnce(grid), std::string(kOpen) + "[!!!_!!" + std::string(6, ' ') + "!" + std::string(14, ' ') + "\"}" + kClose);
}

TEST_F(EncodingWriter, AFiftyFirstFamilyFails) {
  eString* r = eNewString(51);
  for (int i = 0; i < 51; ++i) r->set(i, word("a", plain(("Family" + std::to_string(i)).c_str())));
  EXPECT_EQ(encodedOnce(r), "error 13161");
  eString* fifty = eNewString(50);
  for (int i = 0; i < 50; ++i) fifty->set(i, word("a", plain(("Family" + std::to_string(i)).c_str())));
  EXPECT_EQ(encodedOnce(fifty).substr(0, 5), "]|Exp");
}

TEST_F(EncodingWriter, FamilyNamesEscapeWhatTheReaderWouldEndOn) {
  // An escape is "{" and the byte as a signed number: "^" is 94, 64 + 30, so "b!>", and 0xC1 is
  // -63, -1 * 64 + 1, so "b_!". Unescaped, the "~" would end the name early.
  EXPECT_EQ(encodedOnce(word("a", plain("A^b|c~d{\xC1"))),
            std::string(kOpen) + "\" A{b!>b{b!\\c{b!^d{b![{b_!~: ;,& a" + kClose);
}

TEST_F(EncodingWriter, ExplicitDefaultsWriteTheDefaultStyle) {
  tsts unset = TheZeroTypeStyle;
  Writing how;
  how.explicitDefaults = true;
  EXPECT_EQ(encodedOnce(word("a", unset), how), std::string(kOpen) + kTimes12 + "a" + kClose);
  // Not explicit: the unset family, size and switches themselves.
  EXPECT_EQ(encodedOnce(word("a", unset)), std::string(kOpen) + "\" *~: ;bP8&c55*a" + kClose);
}

TEST_F(EncodingWriter, LinesBreakPastSixtyCharacters) {
  eString* r = eNewString(40);
  for (int i = 0; i < 40; ++i) r->set(i, word("ab"));
  std::string words13, words27;
  for (int i = 0; i < 13; ++i) words13 += "ab";
  for (int i = 0; i < 27; ++i) words27 += "ab";
  Writing broken;
  broken.breaker = "\n  ";
  BoxTree tree(r);
  // The frame takes 18 characters, the row's head 4 and the style records 14. Twelve words make
  // exactly 60, which is not yet past the limit; the thirteenth makes 62 and brings the break. The
  // "\n" of the breaker is written as "\r".
  EXPECT_EQ(encoded(r, broken), std::string(kOpen) + "(b H" + kTimes12 + words13 + "|\r  |" + words27 + "}" + kClose);
  EXPECT_EQ(encoded(r, Writing{}), std::string(kOpen) + "(b H" + kTimes12 + words13 + words27 + "}" + kClose);
}

TEST_F(EncodingWriter, AParagraphEndBreaksPastThirtySeven) {
  auto paragraph = [&](int words) {
    eDxString* p = eNewDxString(words, nullptr);
    for (int i = 0; i < words; ++i) p->set(i, word("ab"));
    p->tabstops[0].bits = 0x1FFF;
    return p;
  };
  Writing broken;
  broken.breaker = "\n  ";
  // The first word's records end at 39 characters, each word adds 2.
  EXPECT_EQ(encodedOnce(paragraph(1), broken),
            std::string(kOpen) + ")!# b$L" + kTimes12 + "ab|\r  |}  WW}" + kClose);
  eDxString* none = eNewDxString(0, nullptr);
  none->tabstops[0].bits = 0x1FFF;
  // Frame and head are only 25 characters, so the "}" stays on the line; with one word the
  // paragraph above reaches 41.
  EXPECT_EQ(encodedOnce(none, broken), std::string(kOpen) + ") # b$L}  WW}" + kClose);
}

TEST_F(EncodingWriter, TheBreakerReachesEmbeddedObjects) {
  mUFO* ufo = SolidPicture(1, 1, 0x000000);
  oufoWritePNG = 0;
  eExpr* picture = eNewUFO(ufo, nullptr, 0);
  oOMemoryStream* out = oNewOMemoryStream(64);
  WriteEncoding(out, picture, nullptr, nullptr, 1, 0, 0, 0);
  char* text = nullptr;
  int32_t length = 0;
  out->finish(&text, &length);
  const std::string block(text, static_cast<size_t>(length));
  oDisposeMem(text);
  delete picture;
  EXPECT_EQ(block, std::string(kOpen) + "\" *~: ;bP8&c55*`g||1%%||!!___||9}" + kClose);
  // The switch is shared by the whole program, so writing a block must leave it as it was set.
  EXPECT_EQ(oufoWritePNG, 0);
}
}  // namespace
