// Equations as pictures: the zones of a picture from the measured
// equation, the resolutions brought into range, the background fill, and
// the equation read back from a picture's comments, the first one winning.
#include "eqedit/exprpicture.h"

#include <string>
#include <vector>

#include "base/pixmap.h"
#include "encoding_fixture.h"
#include "platform/pictcodec.h"
#include "platform/pictport.h"
#include "platform/pictures.h"

namespace {
// Builds pictures with chosen comments, or draws them from a tree, and reads the equation back as
// a list of words. Handles made by pictureWith or mTreeToPict pass to readBack, which disposes of
// them. The two resolutions are globals, so they are set back after each test.
class ExprPictures : public EncodingTest {
 protected:
  void TearDown() override {
    PictureResolution = 72;
    PostScriptResolution = 300;
    EncodingTest::TearDown();
  }
  static mHandle handleOf(const std::vector<uint8_t>& bytes) {
    mHandle h = mNewHandle(static_cast<int32_t>(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), *h);
    return h;
  }
  static std::vector<uint8_t> bytesOf(mHandle h) {
    const auto* p = reinterpret_cast<const uint8_t*>(*h);
    // A copy, so the bytes stay usable after the handle is disposed of.
    return {p, p + mGetHandleSize(h)};
  }
  // A picture with the comments given, each of kind 100 unless the kind
  // is given before its bytes.
  static mHandle pictureWith(const std::vector<std::pair<int16_t, std::string>>& comments) {
    oPictPort* port = oNewPictPort({0, 0, 40, 20, 0, 0}, occXRGB, 0, 0, 0);
    for (const auto& [kind, bytes] : comments)
      port->internalpict->comment(kind, bytes.data(), static_cast<int32_t>(bytes.size()));
    return port->finish();
  }
  // The length 6 is given because the header holds a zero byte; without it the string would end
  // after four bytes and the block would follow a broken header.
  static std::string encodingComment(const std::string& block) { return std::string("Ex\xB9r\0\1", 6) + block; }
  static std::vector<std::string> wordsOf(eExpr* tree) {
    std::vector<std::string> texts;
    auto* r = dynamic_cast<eString*>(tree);
    // A missing tree or a root that is not a row gives an empty list, the same as an empty row.
    for (int i = 0; r && i < r->count; ++i) {
      auto* w = dynamic_cast<eWord*>(r->get(i));
      texts.push_back(w ? std::string(w->text, static_cast<size_t>(w->charcount)) : "<box>");
    }
    return texts;
  }
  static std::vector<std::string> readBack(mHandle pict) {
    // The picture is disposed of before the words are read, so the tree has to stand on its own.
    BoxTree tree(mPictToTree(pict));
    mDisposeHandle(pict);
    return wordsOf(tree.get());
  }
};

TEST_F(ExprPictures, AnEquationGetsItsBorderAndDescent) {
  const oZone upright = {0, 0, 100, 20, 12, 15};
  oZone tactile, padded, dest;
  int32_t fontsize = 12;
  // The frame grows by 4 in each direction, 100 to 104 and 20 to 24, while the tactile zone keeps
  // the size of the equation. The font size goes in by address and has to come back as 12, since
  // PictureDescent uses it next.
  SetupZones(&upright, &tactile, &padded, &dest, &fontsize);
  EXPECT_EQ(padded.right - padded.left, 104) << "the picture's frame";
  EXPECT_EQ(padded.bottom - padded.top, 24);
  EXPECT_EQ(tactile.right - tactile.left, 100);
  EXPECT_EQ(tactile.bottom - tactile.top, 20);
  EXPECT_EQ(padded.math, 14);
  EXPECT_EQ(fontsize, 12);
  EXPECT_EQ(PictureDescent(padded, fontsize), 7);
}

TEST_F(ExprPictures, ResolutionsOutOfRangeAreTheDefaults) {
  const struct {
    int32_t picture, postscript, pictureAfter, postscriptAfter;
  } cases[] = {{20, 250, 72, 300}, {2000, 2401, 72, 300}, {288, 1200, 288, 1200}};
  // A value out of range is replaced, not cut to the nearest limit: 2000 becomes 72 and 2401
  // becomes 300, the same as for values too low.
  for (const auto& c : cases) {
    PictureResolution = c.picture;
    PostScriptResolution = c.postscript;
    BringPictureResolutionsIntoRange();
    EXPECT_EQ(PictureResolution, c.pictureAfter) << c.picture;
    EXPECT_EQ(PostScriptResolution, c.postscriptAfter) << c.postscript;
  }
}

TEST_F(ExprPictures, TheBackgroundIsPaintedUnlessTransparent) {
  for (const uint8_t transparent : {0, 1}) {
    BoxTree tree(row({word("x"), word("2")}));
    const oColor back = {255, 255, 200, 255};
    int16_t descent = 0;
    mRect tactile = {};
    mHandle pict = mTreeToPict(tree.get(), tree.get(), &back, transparent, &descent, &tactile);
    const std::vector<uint8_t> bytes = bytesOf(pict);
    int erased = 0;
    EXPECT_TRUE(oWalkPicture(bytes.data(), bytes.size(), [&](const oPictOp& op) {
      // Adds one for each erase operation; returning true lets the walk go on to the end of the
      // picture.
      erased += op.opcode == kOpEraseRect;
      return true;
    }));
    EXPECT_EQ(erased, transparent ? 0 : 1) << int{transparent};
    EXPECT_GT(tactile.right, tactile.left);
    EXPECT_GT(descent, 0);
    // Has to come last, as readBack disposes of the picture.
    EXPECT_EQ(readBack(pict), (std::vector<std::string>{"x", "2"})) << "the picture carries its equation";
  }
}

TEST_F(ExprPictures, TheFirstEquationOfAPictureWins) {
  const std::string first = kOpen + std::string("(\"x2}") + kClose;
  const std::string second = kOpen + std::string("(!ab}") + kClose;
  // The order in the picture decides, not the kind of comment: here kind 100 comes first, below
  // kind 192 does, with "% " before its block.
  EXPECT_EQ(readBack(pictureWith({{100, encodingComment(first)}, {192, second}})),
            (std::vector<std::string>{"x", "2"}));
  EXPECT_EQ(readBack(pictureWith({{192, "% " + second}, {100, encodingComment(first)}})),
            (std::vector<std::string>{"ab"}));
  EXPECT_EQ(readBack(pictureWith({{100, std::string("MATH\0\0", 6) + "..mathtype"}, {100, encodingComment(first)}})),
            (std::vector<std::string>{})) << "MathType data counts as taken though nothing reads it";
}

TEST_F(ExprPictures, ShortProgramCommentsAreSkipped) {
  const std::string block = kOpen + std::string("(\"x2}") + kClose;
  // This literal has no length given, so the string ends at its zero byte and the comment holds
  // only four bytes. A skipped comment does not count as the first equation, so the next one is
  // still read.
  EXPECT_EQ(readBack(pictureWith({{100, "Ex\xB9r\0"}, {100, encodingComment(block)}})),
            (std::vector<std::string>{"x", "2"}));
  EXPECT_EQ(readBack(pictureWith({{100, std::string("MATH\0\1", 6) + "short"}, {100, encodingComment(block)}})),
            (std::vector<std::string>{"x", "2"})) << "no MathType data at its offset";
}

TEST_F(ExprPictures, PicturesWithoutAnEquationGiveAnEmptyRowAndTinyOnesAreRefused) {
  oZone zone = {0, 0, 30, 20, 0, 0};
  std::unique_ptr<oPixMap> photo(oNewPixMap(&zone, 16, occXRGB));
  const oColor sky = {90, 140, 220, 255};
  photo->paintZone(&zone, &sky);
  mUFO* ufo = oMakePixmapUFO(photo.get(), occXRGB);
  // A picture without an equation still gives a tree, an empty row, so the class is checked as
  // well as the count.
  BoxTree tree(UFOToExpr(ufo));
  oDisposeUFO(ufo);
  ASSERT_TRUE(dynamic_cast<eString*>(tree.get()));
  EXPECT_EQ(tree->count, 0);
  mHandle tiny = mNewHandle(29);
  std::fill(*tiny, *tiny + 29, 0);
  // Input this short raises an error instead of giving an empty row; oPROTECT turns the error into
  // its code, and the handle is still the test's to dispose of.
  EXPECT_EQ(oPROTECT(mPictToTree(tiny)), kErrBadStreamData);
  mDisposeHandle(tiny);
}
}  // namespace
