// The embedded-object stream: its groups, marks and components as
// written, and the pictures read back from streams of every kind.
#include "eqedit/ufostream.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/error.h"
#include "base/istream.h"
#include "base/memory.h"
#include "base/ostream.h"
#include "base/pixmap.h"
#include "output/png.h"
#include "support/pictures.h"
#include "support/runtime.h"

namespace {
class ObjectStream : public ModelTest {
 protected:
  // The two switches are global, so they go back to 1 even when a failed ASSERT leaves a test
  // before it has restored them.
  void TearDown() override {
    oufoWritePNG = oufoWriteNative = 1;
    ModelTest::TearDown();
  }
  static std::string written(const std::function<void(oOStream*)>& write) {
    oOMemoryStream* s = oNewOMemoryStream(64);
    write(s);
    char* text = nullptr;
    int32_t length = 0;
    // finish() hands over a block that the caller frees. The string is built with the length
    // because the bytes may include zeros.
    s->finish(&text, &length);
    std::string result(text, static_cast<size_t>(length));
    oDisposeMem(text);
    return result;
  }
  // A null handle and an empty one both give "", so a test that must tell them apart looks at the
  // pointer itself.
  static std::string bytesOf(mHandle h) { return h ? std::string(*h, static_cast<size_t>(mGetHandleSize(h))) : ""; }
  // A 2 × 1 picture: one red pixel, one blue.
  static mUFO* newPicture(const std::string& movie = "") {
    mUFO* ufo = PixelPicture(2, 1, [](int32_t x, int32_t) { return x == 0 ? 0xFF0000u : 0x0000FFu; });
    if (!movie.empty()) mAttachQuickTime(ufo, movie.data(), static_cast<int32_t>(movie.size()));
    return ufo;
  }
  // The picture drawn on white at a pixel a point, its pixels as 0xRRGGBB
  // row by row.
  static std::vector<uint32_t> drawn(const mUFO* ufo) {
    int32_t w = 0, h = 0, points = 16;
    oGetUFOInfo(ufo, &w, &h, nullptr, &points, nullptr);
    oZone zone = {0, 0, w, h, 0, 0};
    oPixMap* map = oNewPixMap(&zone, 16, occXRGB);
    // The map is cleared first; whatever the picture leaves untouched then reads as white instead
    // of leftover memory.
    map->eraseZone(&map->portzone);
    oDrawUFO(ufo, map, 0, 0);
    uint8_t* brick = nullptr;
    int32_t rowBytes = 0;
    map->get24Data(&brick, &rowBytes);
    std::vector<uint32_t> pixels;
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) {
        oColor c;
        get24Pixel(&c, brick, rowBytes, x, y);
        pixels.push_back(uint32_t{c.red} << 16 | uint32_t{c.green} << 8 | c.blue);
      }
    // The pixel data obtained from get24Data() goes back to the map before the map is deleted.
    map->set24Data(brick, false);
    delete map;
    return pixels;
  }
  // A PNG of w × h pixels of one colour.
  static std::string solidPNG(int32_t w, int32_t h, uint32_t colour) {
    std::vector<uint8_t> pixels;
    // A pixel takes four bytes, an unused one and then red, green and blue, which is why the row
    // length passed to the encoder is 4 * w.
    for (int32_t i = 0; i < w * h; ++i)
      pixels.insert(pixels.end(), {0, static_cast<uint8_t>(colour >> 16), static_cast<uint8_t>(colour >> 8),
                                   static_cast<uint8_t>(colour)});
    uint8_t* png = nullptr;
    int32_t length = 0;
    opngEncode(&png, &length, pixels.data(), w, h, 4 * w, "", false);
    std::string bytes(reinterpret_cast<char*>(png), static_cast<size_t>(length));
    oDisposeMem(png);
    return bytes;
  }
  static std::string streamOf(const mUFO* ufo, const char* breaker = nullptr) {
    return written([&](oOStream* s) { oWriteUFO(s, breaker, ufo); });
  }
  // The stream of the 2 × 1 picture with "1" and "3" only.
  static std::string bitmapStream() {
    // With native parts off, the picture is written as its size and its PNG; the switch goes back
    // on so that later writes in the same test include native parts.
    oufoWriteNative = 0;
    mUFO* ufo = newPicture();
    const std::string text = streamOf(ufo);
    oDisposeUFO(ufo);
    oufoWriteNative = 1;
    return text;
  }
  // The object read from the text, or null with the error raised.
  static mUFO* read(const std::string& text, int16_t* code) {
    // The assignment sits inside the protected call, so an error skips it and the result stays
    // null. The stream is closed in both cases, and a raised error is dropped so that it does not
    // linger into the next read.
    mUFO* ufo = nullptr;
    oIMemoryStream* in = oNewIMemoryStream(text.data(), static_cast<int32_t>(text.size()));
    *code = oPROTECT(ufo = oReadUFO(in));
    in->close();
    if (*code) oDropError();
    return ufo;
  }
  static int16_t errorOf(const std::string& text) {
    int16_t code = 0;
    // Frees an object that was read after all; a failed read passes null here.
    oDisposeUFO(read(text, &code));
    return code;
  }
};

// Zero still fills all five places, with no short form, and the largest group is exactly 2^32 - 1:
// its digits 82, 23, 54, 12 and 0 are the characters' distances from "!".
TEST_F(ObjectStream, GroupsAreFiveDigitsOfBase85) {
  EXPECT_EQ(written([](oOStream* s) { WriteOneLong(s, 0); }), "!!!!!");
  EXPECT_EQ(written([](oOStream* s) { WriteOneLong(s, 0xFFFFFFFF); }), "s8W-!");
}

TEST_F(ObjectStream, BinaryComponentsCountGroupsAndBreakAfterEachTwelfth) {
  const unsigned char five[] = {1, 2, 3, 4, 5};
  // Five bytes make two groups, so ten characters follow the counts: the last group has its full
  // five digits even though it carries a single byte.
  EXPECT_EQ(written([&](oOStream* s) { oWriteUFOBinary(s, "||", 'p', five, 5, 1); }), "||p*%||!<N?+\"TSN&");
  const std::vector<unsigned char> bytes(52, 'A');
  const std::string twelve = written([&](oOStream* s) { oWriteUFOBinary(s, "|x|", 'q', bytes.data(), 48, 1); });
  std::string groups;
  for (int i = 0; i < 12; ++i) groups += "5s[e&";
  // 48 bytes fill exactly twelve groups, and the break is written after the twelfth although
  // nothing follows.
  EXPECT_EQ(twelve, "|x|qb \\b P|x|" + groups + "|x|");
  const std::string thirteen = written([&](oOStream* s) { oWriteUFOBinary(s, "|x|", 'q', bytes.data(), 52, 1); });
  // The thirteenth group comes after that break and ends the component without another. The tail
  // is 3 + 60 + 3 + 5 = 71 characters, which leaves the header and its counts out of the
  // comparison.
  EXPECT_EQ(thirteen.substr(thirteen.size() - 71), "|x|" + groups + "|x|5s[e&");
}

TEST_F(ObjectStream, TextComponentsBreakOnlyBetweenPiecesOf60) {
  const std::string sixty(60, 'a');
  // Unlike the binary form, a text of exactly 60 characters has no break at its end; the 61st
  // character is what brings one in.
  EXPECT_EQ(written([&](oOStream* s) { oWriteUFOTextual(s, "||", '1', sixty.data(), 60); }),
            "||1b \\b \\||" + sixty);
  const std::string more = sixty + "b";
  EXPECT_EQ(written([&](oOStream* s) { oWriteUFOTextual(s, "||", '1', more.data(), 61); }),
            "||1b ]b ]||" + sixty + "||b");
}

TEST_F(ObjectStream, AStreamWithoutNativePartsIsSizeThenPNGThenTheEnd) {
  oufoWriteNative = 0;
  mUFO* ufo = newPicture();
  const std::string text = streamOf(ufo, "\r");
  oDisposeUFO(ufo);
  // The breaker stands between two bars at every mark; without one, as in most tests here, a mark
  // is "||".
  EXPECT_EQ(text.substr(0, 14), "|\r|1%%|\r|\"!___");
  EXPECT_EQ(text.substr(14, 4), "|\r|3");
  EXPECT_EQ(text.substr(text.size() - 4), "|\r|9");
  int16_t code = 0;
  mUFO* back = read(text, &code);
  ASSERT_EQ(code, 0);
  EXPECT_EQ(drawn(back), (std::vector<uint32_t>{0xFF0000, 0x0000FF})) << "the bitmap recorded as a picture";
  EXPECT_NE(back->png, nullptr);
  EXPECT_EQ(back->movieflat, nullptr);
  oufoWriteNative = 1;
  // Native parts are on again, yet the text is the same: a picture that was itself recorded from a
  // bitmap gets no "p" component.
  EXPECT_EQ(streamOf(back, "\r"), text) << "no native picture added to a bitmap";
  oDisposeUFO(back);
}

TEST_F(ObjectStream, NativePartsComeBackAsBytesAndAreWrittenAgainUnchanged) {
  mUFO* ufo = newPicture("movie");
  const std::string picture = bytesOf(ufo->pict);
  const std::string text = streamOf(ufo);
  oDisposeUFO(ufo);
  // The native picture comes first in the stream, ahead of the size and the PNG.
  EXPECT_EQ(text.substr(0, 3), "||p");
  int16_t code = 0;
  mUFO* back = read(text, &code);
  ASSERT_EQ(code, 0);
  EXPECT_EQ(bytesOf(back->pict), picture);
  EXPECT_EQ(bytesOf(back->movieflat), "movie");
  EXPECT_EQ(drawn(back), (std::vector<uint32_t>{0xFF0000, 0x0000FF}));
  EXPECT_EQ(streamOf(back), text);
  oDisposeUFO(back);
}

// A picture whose frame no bitmap form may have (none wide, wider than
// 32,000, or of more than 2^24 pixels) is written with its size but no PNG,
// which the reader would not use; it reads back and is written again as it
// was.
TEST_F(ObjectStream, APictureOfASizeNoBitmapHasIsWrittenWithoutAPNG) {
  const struct {
    int16_t width, height;
  } frames[] = {{0, 10}, {32001, 1}, {20000, 1000}};
  // The third frame has sides that are each allowed but 20000 * 1000 = 20,000,000 pixels, more
  // than 2^24 = 16,777,216.
  for (const auto& f : frames) {
    SCOPED_TRACE(f.width);
    mUFO* made = newPicture();
    std::string picture = bytesOf(made->pict);
    oDisposeUFO(made);
    // The frame is top, left, bottom and right, each two bytes with the high one first, so the
    // height comes before the width: 20000 is 0x4E20, written as 0x4E and 0x20.
    const char frame[8] = {0, 0, 0, 0, static_cast<char>(f.height >> 8), static_cast<char>(f.height & 255),
                           static_cast<char>(f.width >> 8), static_cast<char>(f.width & 255)};
    // The frame follows the two-byte size word. Eight bytes replace eight, so the length and the
    // size word still agree.
    picture.replace(2, 8, frame, 8);
    mUFO* ufo = mGetUFOFromBin(picture.data(), static_cast<int32_t>(picture.size()));
    const std::string text = streamOf(ufo);
    oDisposeUFO(ufo);
    EXPECT_NE(text.find("||1"), std::string::npos) << text;
    EXPECT_EQ(text.find("||3"), std::string::npos) << text;
    int16_t code = 0;
    mUFO* back = read(text, &code);
    ASSERT_EQ(code, 0);
    EXPECT_EQ(bytesOf(back->pict), picture);
    EXPECT_EQ(streamOf(back), text);
    oDisposeUFO(back);
  }
}

// A stream's picture "p" with its PNG "3" of another colour: the picture
// is drawn while it can be played, the PNG where it cannot, a grey frame
// without a PNG; the object is written back as it was read.
TEST_F(ObjectStream, APictureWithAPNGIsDrawnFromThePictureElseFromThePNG) {
  mUFO* blue = SolidPicture(3, 3, 0x0000FF);
  std::string playable = bytesOf(blue->pict);
  oDisposeUFO(blue);
  ASSERT_EQ(playable.substr(playable.size() - 2), std::string("\0\xFF", 2)) << "the end opcode";
  // Without its end opcode the picture cannot be walked.
  std::string unplayable = playable.substr(0, playable.size() - 2);
  // The size word has to match the shortened length, as the reader refuses a picture where it does
  // not; the missing end opcode is then the only thing wrong with it.
  unplayable[0] = static_cast<char>(unplayable.size() >> 8);
  unplayable[1] = static_cast<char>(unplayable.size() & 0xFF);
  const std::string red = solidPNG(3, 3, 0xFF0000);
  const struct Case {
    const char* what;
    // A reference to one of the strings above, which outlive the table.
    const std::string& picture;
    bool withPNG;
    uint32_t corner, centre;
  } cases[] = {
      {"playable, with a PNG", playable, true, 0x0000FF, 0x0000FF},
      {"playable, without", playable, false, 0x0000FF, 0x0000FF},
      {"unplayable, with a PNG", unplayable, true, 0xFF0000, 0xFF0000},
      {"unplayable, without", unplayable, false, 0x808080, 0xFFFFFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    mUFO* ufo = mGetUFOFromBin(c.picture.data(), static_cast<int32_t>(c.picture.size()));
    if (c.withPNG) mAttachPNG(ufo, red.data(), static_cast<int32_t>(red.size()));
    // Without this a PNG would be made for the playable picture, and the case "without" would not
    // be one.
    oufoWritePNG = c.withPNG;
    const std::string text = streamOf(ufo);
    oDisposeUFO(ufo);
    oufoWritePNG = 1;
    EXPECT_EQ(text.find("||3") != std::string::npos, c.withPNG);
    int16_t code = 0;
    mUFO* back = read(text, &code);
    ASSERT_EQ(code, 0);
    EXPECT_EQ(bytesOf(back->pict), c.picture);
    EXPECT_EQ(bytesOf(back->png), c.withPNG ? red : "");
    const std::vector<uint32_t> pixels = drawn(back);
    ASSERT_EQ(pixels.size(), 9u);
    // Pixel 4 is row 1, column 1 of the 3 × 3 picture. The grey frame is one pixel wide, so only
    // this centre stays white.
    EXPECT_EQ(pixels[0], c.corner);
    EXPECT_EQ(pixels[4], c.centre);
    // The second write needs the same switch as the first, or the two streams could not be equal.
    oufoWritePNG = c.withPNG;
    EXPECT_EQ(streamOf(back), text) << "written back byte for byte";
    oufoWritePNG = 1;
    oDisposeUFO(back);
  }
}

TEST_F(ObjectStream, ADuplicateOutlivesItsOriginal) {
  const std::string red = solidPNG(2, 1, 0xFF0000);
  mUFO* original = newPicture("movie");
  mAttachPNG(original, red.data(), static_cast<int32_t>(red.size()));
  const std::string picture = bytesOf(original->pict);
  // Taken while the original still exists; the copy has to produce the same stream after the
  // original is gone.
  const std::string text = streamOf(original);
  mUFO* copy = oDuplicateUFO(original);
  EXPECT_NE(copy->pict, original->pict);
  oDisposeUFO(original);
  EXPECT_EQ(bytesOf(copy->pict), picture);
  EXPECT_EQ(bytesOf(copy->movieflat), "movie");
  EXPECT_EQ(bytesOf(copy->png), red);
  // The attached PNG is red all over, so the blue second pixel proves that the copy is drawn from
  // its picture.
  EXPECT_EQ(drawn(copy), (std::vector<uint32_t>{0xFF0000, 0x0000FF}));
  EXPECT_EQ(streamOf(copy), text);
  oDisposeUFO(copy);
  EXPECT_EQ(oDuplicateUFO(nullptr), nullptr);
}

// A movie after the bitmap form: written again, the movie follows the
// bitmap recorded as a picture, and both read back.
TEST_F(ObjectStream, AMovieAfterTheBitmapFormIsWrittenAfterItsPicture) {
  const std::string bitmap = bitmapStream();
  const std::string movie = "||q%$||D/X?9||9";  // the 4 bytes "moov"
  int16_t code = 0;
  // The last three characters are the end mark "||9"; they are cut off so that the movie comes
  // before the end, and the movie text brings its own.
  mUFO* ufo = read(bitmap.substr(0, bitmap.size() - 3) + movie, &code);
  ASSERT_EQ(code, 0);
  EXPECT_EQ(bytesOf(ufo->movieflat), "moov");
  const std::string text = streamOf(ufo);
  // A movie may not come before a picture, so the picture recorded from the bitmap is now written
  // natively, which does not happen without a movie.
  EXPECT_EQ(text.substr(0, 3), "||p");
  mUFO* back = read(text, &code);
  ASSERT_EQ(code, 0);
  EXPECT_EQ(bytesOf(back->movieflat), "moov");
  EXPECT_EQ(bytesOf(back->pict), bytesOf(ufo->pict));
  EXPECT_EQ(drawn(back), (std::vector<uint32_t>{0xFF0000, 0x0000FF}));
  oDisposeUFO(back);
  oDisposeUFO(ufo);
}

TEST_F(ObjectStream, UnlistedComponentsAreSkippedByTheirCount) {
  const std::string text = bitmapStream();
  // Ten characters from "!" to "~"; the mark and the blanks do not count.
  int16_t code = 0;
  // The letters a to j make up the ten; if the blanks or the text between the bars were counted,
  // the skip would end too early and the stream behind it would be misread.
  mUFO* back = read("||z**||ab c|not counted|defg h ij" + text, &code);
  ASSERT_EQ(code, 0);
  EXPECT_EQ(drawn(back).size(), 2u);
  oDisposeUFO(back);
  // Only three of the ten characters are there before the input runs out.
  EXPECT_EQ(errorOf("||z**||ab c|"), 13136);  // the input ends: no picture
}

TEST_F(ObjectStream, AMonochromeComponentIsReadOnlyAsFarAsItsText) {
  const std::string text = bitmapStream();
  // 2 × 1, the row rounded to 8 pixels in two characters: "!" has the
  // left pixel dark.
  int16_t code = 0;
  // A complete colour stream follows the monochrome one, but the drawing is black and white: the
  // object was finished by its first bitmap.
  mUFO* back = read("||1%%||\"!___||2\"\"||! " + text, &code);
  ASSERT_EQ(code, 0);
  EXPECT_EQ(drawn(back), (std::vector<uint32_t>{0x000000, 0xFFFFFF}));
  oDisposeUFO(back);
  // One character is half of what the row needs, and the reader raises instead of taking the rest
  // from the text behind it.
  EXPECT_EQ(errorOf("||1%%||\"!___||2!!||!" + text), 13136);  // half a row
}

TEST_F(ObjectStream, MalformedStreamsRaise) {
  const std::string good = bitmapStream();
  // The PNG component with the end mark behind it, so that a case can put a size of its own in
  // front.
  const std::string png = good.substr(good.find("||3"));
  // Faults in the form of the stream or in the limits of the size raise 13136. The last case has a
  // well-formed size that merely disagrees with its PNG, and raises 13155.
  struct Case {
    const char* what;
    std::string text;
    int16_t code;
  } cases[] = {
      {"only the end", "||9", 13136},
      {"nothing", "", 13136},
      {"a native picture whose size word is not its length", "||p%$||!<N?+||9", 13136},
      {"a movie before any picture", "||q%$||!<N?+||9", 13136},
      {"text counts differ", "||1%$||%%_||9", 13136},
      {"character count not 5 a group", "||p$%||!<N?+\"TSN&||9", 13136},
      {"a negative byte count", "||p?_||9", 13136},
      {"a digit past u", "||p%$||!<N?v||9", 13136},
      {"a group past 2^32 - 1", "||p%$||s8W-\"||9", 13136},
      {"the input ends in a group", "||p%$||!<N", 13136},
      {"the input ends in a text", "||1%%||%", 13136},
      {"a width of 0", "||1%%|| !___" + png, 13136},
      {"a width past the limit", "||1((||c)Q !___" + png, 13136},
      {"too many pixels", "||1++||c$X@c$X@___" + png, 13136},
      {"a size other than the PNG's", "||1%%||#!___" + png, 13155},
  };
  for (const Case& c : cases) EXPECT_EQ(errorOf(c.text), c.code) << c.what;
}
}  // namespace
