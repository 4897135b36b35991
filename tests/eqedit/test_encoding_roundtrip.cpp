// Trees of every box class written and read back: the same structure and
// text, each box with its colour and nudge and each character with its
// style, the rows in their rings, and the same block when written again.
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
#include "support/pictures.h"

namespace {
// Builds trees by hand, writes them with one set of options, reads the text back and compares the
// two trees box by box. A last writing must give the first text again, which also covers what the
// box comparison does not look at, such as rings, tab stops and matrix settings. Tests that need
// to look inside the tree read back, for ring links or pixels, do these steps themselves instead
// of calling expectRoundTrip.
class EncodingRoundTrip : public EncodingTest {
 protected:
  // The default style's family reads back as the unset family: words here
  // are in another.
  static eWord* word(const char* text, const tsts& ts = plain("Helvetica"), uint8_t colour = 0) {
    // The qualified name is needed: a bare word would find this function again and call itself
    // without end.
    return EncodingTest::word(text, ts, colour);
  }
  // Italic is a level, not a switch, and is kept twice: the style flags hold the level and
  // spec.italic only whether there is one. Level 3 gives 3 in the flags and 1 in spec.italic, and
  // the reader fills both.
  static tsts styled(const char* family, int32_t size, int bold, int italic, int underline) {
    tsts ts = plain(family, size);
    ts.spec.bold = static_cast<uint8_t>(bold);
    ts.spec.underline = static_cast<uint8_t>(underline);
    tsSetItalic(&ts, italic);
    ts.spec.italic = italic != 0;
    return ts;
  }
  static eExpr* nudged(eExpr* box, int32_t x, int32_t y) {
    box->tweak = {x, y};
    return box;
  }
  // A template of the code with a word row in each slot.
  static eTemplate* templateOf(int code) {
    eTemplate* t = eNewTemplate(code);
    EXPECT_TRUE(t) << code;
    int written = 0;
    t->getTCode(&written);
    EXPECT_EQ(written, code);
    // The size grows with the slot, 10, 11, 12 and so on, so slots 0 and 2 exchanged would still
    // show, although both hold "Slot".
    for (int i = 0; i < t->count; ++i) t->set(i, row({word(i % 2 ? "n" : "Slot", plain("Courier", 10 + i))}));
    return t;
  }

  // Joins the unpacked style into one string, so that a single comparison shows every differing
  // part; bold Helvetica of 18 points starts "Helvetica/18/100000/". The cast is unchecked, so the
  // box must be an eChar.
  static std::string styleText(eExpr* box) {
    tsts ts;
    UnpackTypeStyle(&ts, &static_cast<eChar*>(box)->abstractstyle);
    return std::string(ts.spec.family) + "/" + std::to_string(ts.spec.size) + "/" + std::to_string(ts.spec.bold) +
           std::to_string(ts.spec.underline) + std::to_string(ts.spec.outline) + std::to_string(ts.spec.shadow) +
           std::to_string(ts.spec.condense) + std::to_string(ts.spec.extend) + "/" + std::to_string(ts.styleflags);
  }
  // Class, colour, nudge and, for characters, style of every box.
  static void expectSameBoxes(eExpr* a, eExpr* b, const std::string& where) {
    // These two are assertions because the rest relies on them: equal classes make the cast in
    // styleText valid for b too, and equal counts keep b->get(i) within its children.
    ASSERT_EQ(a->debugclass, b->debugclass) << where;
    ASSERT_EQ(a->count, b->count) << where;
    EXPECT_EQ(a->colorbyte, b->colorbyte) << where;
    EXPECT_EQ(a->tweak.x, b->tweak.x) << where;
    EXPECT_EQ(a->tweak.y, b->tweak.y) << where;
    if (dynamic_cast<eChar*>(a)) {
      EXPECT_EQ(styleText(a), styleText(b)) << where;
    }
    // The path grows on the way down, so a failure at "root/1/0" names the first child of the
    // root's second child.
    for (int i = 0; i < a->count; ++i) expectSameBoxes(a->get(i), b->get(i), where + "/" + std::to_string(i));
  }

  // Written, read back and written again.
  void expectRoundTrip(eExpr* tree, const char* breaker = nullptr) {
    // Takes the tree over and frees it even when an assertion returns early, so a caller must not
    // use the tree afterwards.
    BoxTree owner(tree);
    Writing how;
    how.breaker = breaker;
    const std::string text = encoded(tree, how);
    int16_t code = 0;
    BoxTree back = decoded(text, &code);
    ASSERT_EQ(code, 0) << text;
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->equal(tree, 0)) << text;
    expectSameBoxes(tree, back.get(), "root");
    EXPECT_EQ(encoded(back.get(), how), text);
  }
};

TEST_F(EncodingRoundTrip, WordsInStylesColoursAndNudges) {
  // The values sit at the edges of the number format: -40 does not fit one character and becomes
  // "b_8", -1 * 64 + 24, and -999 lies next to the unset size -1000.
  expectRoundTrip(row({
      word("Styled", styled("Helvetica", 18, 1, 1, 0)),
      word("x", styled("Courier", -999, 0, 3, 1), 224),
      nudged(word("42", plain("Courier", 9), 3), 5, -40),
      word("+", TheZeroTypeStyle),
      word("\xC1", plain("Helvetica")),
      eNewPseudo('s', nullptr, 0),
      eNewPseudo('t', nullptr, 28),
      nudged(eNewPseudo('T', nullptr, 0), -1, 1),
      eNewAsian("\x82\xA0\x82\xA2", 0, &TheZeroTypeStyle, 0),
      word("End", plain("Courier", -1000)),
  }));
}

TEST_F(EncodingRoundTrip, EveryTemplateKind) {
  const int codes[] = {0x0012, 0x0022, 0x0032, 0x0042, 0x0084, 0x1121, 0x9121, 0x2003, 0x3013,
                       0x4011, 0x5003, 0x6003, 0x7011};
  // Each code is tried alone first, so a failure points at one kind. The row of all of them
  // afterwards carries style records from one template into the next and lets line breaks fall
  // among them.
  for (int code : codes) expectRoundTrip(row({nudged(templateOf(code), 1, 1)}));
  eString* r = eNewString(std::size(codes));
  for (size_t i = 0; i < std::size(codes); ++i) r->set(static_cast<int>(i), templateOf(codes[i]));
  expectRoundTrip(r, "\n  ");
}

TEST_F(EncodingRoundTrip, MatricesGridsAndParagraphs) {
  eMatrix* m = eNewMatrix(2, 2);
  // The third cell stays blank between styled ones, so an empty cell must keep its place.
  for (int i = 0; i < 4; ++i) m->set(i, i == 2 ? eNewBlank() : row({word("c", plain("Courier", 10 + i))}));
  eDxMatrix* grid = eNewDxMatrix(2, 1, nullptr);
  grid->set(0, row({word("g")}));
  grid->set(1, eNewBlank());
  grid->hjust = 2;
  grid->rowuneven = 1;
  grid->nooverhang = 1;
  // The two partitions are set at different indexes with different values, so rows and columns
  // taken for each other would show.
  grid->rowpartitions[1] = 3;
  grid->colpartitions[0] = 1;
  grid->colorbyte = 31;
  expectRoundTrip(row({m, grid}));

  eDxString* p = eNewDxString(3, nullptr);
  p->set(0, word("Some", plain("Helvetica")));
  p->set(1, eNewPseudo('s', nullptr, 0));
  p->set(2, eNewFraction(row({word("a")}), row({word("b")})));
  p->vjust = 1;
  p->linejust = 2;
  p->colwidth = 420;
  p->lockstepruler = 1;
  // The kind lies above bit 13 and the position below it: stop 3 is 3 << 13 | 128. Position 8191
  // would mark a stop not in use, and these stay far below it.
  for (int i = 0; i < kTabStops; ++i) p->tabstops[i].bits = static_cast<uint16_t>((i % 5) << 13 | (36 * i + 20));
  expectRoundTrip(p, "\n  ");
}

TEST_F(EncodingRoundTrip, RingsKeepTheirOrder) {
  // Three cells of a matrix in a ring other than their order.
  eMatrix* m = eNewMatrix(1, 3);
  eString* cells[3];
  for (int i = 0; i < 3; ++i) m->set(i, cells[i] = eNewBlank());
  // Each call puts its argument in right after the caller: first 0, 2, then 0, 2, 1 and back to 0.
  // A reader that linked the cells in plain order would give 0, 1, 2.
  cells[0]->coAttach(cells[2]);
  cells[2]->coAttach(cells[1]);
  ASSERT_EQ(cells[0]->cohort, cells[2]);
  eString* top = eNewBlank();
  eString* bottom = row({word("d")});
  top->coAttach(bottom);
  eExpr* tree = row({m, eNewFraction(top, bottom)});
  const std::string text = encoded(tree);
  BoxTree owner(tree);
  BoxTree back = decoded(text);
  ASSERT_TRUE(back);
  auto cell = [&](int i) { return static_cast<eString*>(back->get(0)->get(i)); };
  EXPECT_EQ(cell(0)->cohort, cell(2));
  EXPECT_EQ(cell(2)->cohort, cell(1));
  EXPECT_EQ(cell(1)->cohort, cell(0));
  EXPECT_EQ(static_cast<eString*>(back->get(1)->get(0))->cohort, back->get(1)->get(1));
  EXPECT_EQ(encoded(back.get()), text);
}

TEST_F(EncodingRoundTrip, RingsBelowATemplateRoot) {
  eString* top = eNewBlank();
  eString* bottom = row({word("d")});
  top->coAttach(bottom);
  eExpr* fraction = eNewFraction(top, bottom);
  const std::string text = encoded(fraction);
  // Each record holds two paths of child indexes, the row and its successor, each ended by "W",
  // which is -9. Below a template root a path is one index: " W!W" reads 0, end, 1, end.
  EXPECT_NE(text.find("`c W!W}`c!W W}"), std::string::npos) << text;
  expectRoundTrip(fraction);
}

TEST_F(EncodingRoundTrip, FiftyFamiliesAndLongRows) {
  // Fifty is the limit, as a further family raises 13161. Ids from 32 on need the longer number
  // form, and the changing sizes add a size record to each word.
  eString* r = eNewString(50);
  for (int i = 0; i < 50; ++i) r->set(i, word("w", plain(("Family " + std::to_string(i)).c_str(), 8 + i % 5)));
  expectRoundTrip(r, "\n  ");
}

TEST_F(EncodingRoundTrip, PicturesKeepTheirPixelsAndNativeBytes) {
  mUFO* ufo = PixelPicture(2, 1, [](int32_t x, int32_t) { return x == 0 ? 0xFF0000u : 0x0000FFu; });
  // Copied before the picture goes into its box. The length comes from the handle, so zero bytes
  // in the data count too.
  const std::string native(*ufo->pict, mGetHandleSize(ufo->pict));
  eExpr* picture = nudged(eNewUFO(ufo, nullptr, 224), 2, 3);
  BoxTree tree(row({word("a"), picture, word("b")}));
  Writing how;
  how.breaker = "\n  ";
  const std::string text = encoded(tree.get(), how);
  BoxTree back = decoded(text);
  ASSERT_TRUE(back);
  expectSameBoxes(tree.get(), back.get(), "root");
  auto* read = dynamic_cast<eUFO*>(back->get(1));
  ASSERT_TRUE(read);
  int32_t width = 0, height = 0, points = 16;
  oGetUFOInfo(read->ufo, &width, &height, nullptr, &points, nullptr);
  EXPECT_EQ(width, 2);
  EXPECT_EQ(height, 1);
  EXPECT_EQ(std::string(*read->ufo->pict, mGetHandleSize(read->ufo->pict)), native);
  EXPECT_TRUE(read->ufo->png) << "the stream's PNG kept with the picture";
  EXPECT_EQ(encoded(back.get(), how), text);
}
}  // namespace
