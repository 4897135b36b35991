// The embedded-object stream: its groups, marks and components as
// written, and the pictures read back from streams of every kind.
#include "eqedit/ufostream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "base/error.h"
#include "base/istream.h"
#include "base/memory.h"
#include "base/ostream.h"
#include "support/runtime.h"

namespace {
class ObjectStream : public ModelTest {
 protected:
  void TearDown() override {
    oufoWritePNG = oufoWriteNative = 1;
    ModelTest::TearDown();
  }
  static std::string written(const std::function<void(oOStream*)>& write) {
    oOMemoryStream* s = oNewOMemoryStream(64);
    write(s);
    char* text = nullptr;
    int32_t length = 0;
    s->finish(&text, &length);
    std::string result(text, static_cast<size_t>(length));
    oDisposeMem(text);
    return result;
  }
  static mHandle handleOf(const std::string& bytes) {
    mHandle h = mNewHandle(static_cast<int32_t>(bytes.size()));
    std::memcpy(*h, bytes.data(), bytes.size());
    return h;
  }
  static std::string bytesOf(mHandle h) { return h ? std::string(*h, static_cast<size_t>(mGetHandleSize(h))) : ""; }
  // A 2 × 1 picture: one red pixel, one blue.
  static oUFO* newPicture(const std::string& native = "", const std::string& movie = "") {
    oUFO* ufo = oNewUFO();
    ufo->width = 2;
    ufo->height = 1;
    ufo->pixels = handleOf(std::string("\0\xFF\0\0\0\0\0\xFF", 8));
    if (!native.empty()) ufo->picture = handleOf(native);
    if (!movie.empty()) ufo->data = handleOf(movie);
    return ufo;
  }
  static std::string streamOf(const oUFO* ufo, const char* breaker = nullptr) {
    return written([&](oOStream* s) { oWriteUFO(s, breaker, ufo); });
  }
  // The stream of the 2 × 1 picture with "1" and "3" only.
  static std::string bitmapStream() {
    oufoWriteNative = 0;
    oUFO* ufo = newPicture("PICT");
    const std::string text = streamOf(ufo);
    oDisposeUFO(ufo);
    oufoWriteNative = 1;
    return text;
  }
  // The object read from the text, or null with the error raised.
  static oUFO* read(const std::string& text, int16_t* code) {
    oUFO* ufo = nullptr;
    oIMemoryStream* in = oNewIMemoryStream(text.data(), static_cast<int32_t>(text.size()));
    *code = oPROTECT(ufo = oReadUFO(in));
    in->close();
    if (*code) oDropError();
    return ufo;
  }
  static int16_t errorOf(const std::string& text) {
    int16_t code = 0;
    oDisposeUFO(read(text, &code));
    return code;
  }
};

TEST_F(ObjectStream, GroupsAreFiveDigitsOfBase85) {
  EXPECT_EQ(written([](oOStream* s) { WriteOneLong(s, 0); }), "!!!!!");
  EXPECT_EQ(written([](oOStream* s) { WriteOneLong(s, 0xFFFFFFFF); }), "s8W-!");
}

TEST_F(ObjectStream, BinaryComponentsCountGroupsAndBreakAfterEachTwelfth) {
  const unsigned char five[] = {1, 2, 3, 4, 5};
  EXPECT_EQ(written([&](oOStream* s) { oWriteUFOBinary(s, "||", 'p', five, 5, 1); }), "||p*%||!<N?+\"TSN&");
  const std::vector<unsigned char> bytes(52, 'A');
  const std::string twelve = written([&](oOStream* s) { oWriteUFOBinary(s, "|x|", 'q', bytes.data(), 48, 1); });
  std::string groups;
  for (int i = 0; i < 12; ++i) groups += "5s[e&";
  EXPECT_EQ(twelve, "|x|qb \\b P|x|" + groups + "|x|");
  const std::string thirteen = written([&](oOStream* s) { oWriteUFOBinary(s, "|x|", 'q', bytes.data(), 52, 1); });
  EXPECT_EQ(thirteen.substr(thirteen.size() - 71), "|x|" + groups + "|x|5s[e&");
}

TEST_F(ObjectStream, TextComponentsBreakOnlyBetweenPiecesOf60) {
  const std::string sixty(60, 'a');
  EXPECT_EQ(written([&](oOStream* s) { oWriteUFOTextual(s, "||", '1', sixty.data(), 60); }),
            "||1b \\b \\||" + sixty);
  const std::string more = sixty + "b";
  EXPECT_EQ(written([&](oOStream* s) { oWriteUFOTextual(s, "||", '1', more.data(), 61); }),
            "||1b ]b ]||" + sixty + "||b");
}

TEST_F(ObjectStream, AStreamWithoutNativePartsIsSizeThenPNGThenTheEnd) {
  oufoWriteNative = 0;
  oUFO* ufo = newPicture("PICT");
  const std::string text = streamOf(ufo, "\r");
  oDisposeUFO(ufo);
  EXPECT_EQ(text.substr(0, 14), "|\r|1%%|\r|\"!___");
  EXPECT_EQ(text.substr(14, 4), "|\r|3");
  EXPECT_EQ(text.substr(text.size() - 4), "|\r|9");
  int16_t code = 0;
  oUFO* back = read(text, &code);
  ASSERT_EQ(code, 0);
  EXPECT_EQ(back->width, 2);
  EXPECT_EQ(back->height, 1);
  EXPECT_EQ(bytesOf(back->pixels), std::string("\0\xFF\0\0\0\0\0\xFF", 8));
  EXPECT_EQ(back->picture, nullptr);
  oDisposeUFO(back);
}

TEST_F(ObjectStream, NativePartsComeBackAsBytesAndAreWrittenAgainUnchanged) {
  oUFO* ufo = newPicture("native picture", "movie");
  const std::string text = streamOf(ufo);
  oDisposeUFO(ufo);
  EXPECT_EQ(text.substr(0, 3), "||p");
  int16_t code = 0;
  oUFO* back = read(text, &code);
  ASSERT_EQ(code, 0);
  EXPECT_EQ(bytesOf(back->picture), "native picture");
  EXPECT_EQ(bytesOf(back->data), "movie");
  EXPECT_EQ(bytesOf(back->pixels), std::string("\0\xFF\0\0\0\0\0\xFF", 8));
  EXPECT_EQ(streamOf(back), text);
  oDisposeUFO(back);
}

TEST_F(ObjectStream, UnlistedComponentsAreSkippedByTheirCount) {
  const std::string text = bitmapStream();
  // Ten characters from "!" to "~"; the mark and the blanks do not count.
  int16_t code = 0;
  oUFO* back = read("||z**||ab c|not counted|defg h ij" + text, &code);
  ASSERT_EQ(code, 0);
  EXPECT_EQ(back->width, 2);
  oDisposeUFO(back);
  EXPECT_EQ(errorOf("||z**||ab c|"), 13136);  // the input ends: no picture
}

TEST_F(ObjectStream, AMonochromeComponentIsReadOnlyAsFarAsItsText) {
  const std::string text = bitmapStream();
  // 2 × 1, the row rounded to 8 pixels in two characters: "!" has the
  // left pixel dark.
  int16_t code = 0;
  oUFO* back = read("||1%%||\"!___||2\"\"||! " + text, &code);
  ASSERT_EQ(code, 0);
  EXPECT_EQ(back->width, 2);
  EXPECT_EQ(bytesOf(back->pixels), std::string("\0\0\0\0\0\xFF\xFF\xFF", 8));
  oDisposeUFO(back);
  EXPECT_EQ(errorOf("||1%%||\"!___||2!!||!" + text), 13136);  // half a row
}

TEST_F(ObjectStream, MalformedStreamsRaise) {
  const std::string good = bitmapStream();
  const std::string png = good.substr(good.find("||3"));
  struct Case {
    const char* what;
    std::string text;
    int16_t code;
  } cases[] = {
      {"only the end", "||9", 13136},
      {"nothing", "", 13136},
      {"a native picture only", "||p%$||!<N?+||9", 13136},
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
