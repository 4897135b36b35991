// The PNG codec: what it writes, what it reads back, and the images and
// data it refuses.
#include "output/png.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "base/error.h"
#include "base/errordialog.h"
#include "base/breath.h"
#include "base/memory.h"
#include "platform/events.h"
#include "platform/ticks.h"
#include "support/runtime.h"

namespace {
// Encodes tiny images with opngEncode, reads them back with opngDecodeOLD and compares the bytes,
// then feeds the decoder images and data it must refuse. The encode helper supplies good files,
// and otherKind uses libpng's own writer for kinds of image the decoder turns down. Failures are
// caught by oPROTECT and leave an error and an extra text behind, so each check clears both before
// the next one. Buffers are filled with 0xAB beforehand, which shows any byte the decoder writes
// where it shouldn't.
class PngCodec : public ModelTest {
 protected:
  // A 3 × 2 opaque image in rows of 16 bytes: filler, red, green, blue.
  std::vector<uint8_t> pixels = {
      0xEE, 255, 0, 0, 0xEE, 0, 255, 0, 0xEE, 0, 0, 255, 1, 2, 3, 4,
      0xEE, 10, 20, 30, 0xEE, 40, 50, 60, 0xEE, 70, 80, 90, 5, 6, 7, 8,
  };

  // The encoder allocates the data; it is copied into a vector and released here, so callers own
  // no raw memory. There is no oPROTECT, so this is for images expected to encode.
  std::vector<uint8_t> encode(const std::vector<uint8_t>& image, int32_t width, int32_t height, int32_t rowBytes,
                              bool alpha) {
    uint8_t* data = nullptr;
    int32_t length = 0;
    opngEncode(&data, &length, image.data(), width, height, rowBytes, "", alpha);
    std::vector<uint8_t> bytes(data, data + length);
    oDisposeMem(data);
    return bytes;
  }
  // The error and extra text of decoding the bytes into a 3 × 2 buffer.
  std::pair<int16_t, std::string> decodeFailure(const std::vector<uint8_t>& png, int32_t width = 3,
                                                int32_t height = 2, int32_t rowBytes = 16) {
    // Room for two rows whatever height is passed, plus 64 spare bytes: 96 in all at 16 bytes a
    // row.
    std::vector<uint8_t> out(static_cast<size_t>(rowBytes) * 2 + 64, 0xAB);
    const int16_t code = oPROTECT(opngDecodeOLD(out.data(), width, height, rowBytes, png.data(),
                                                static_cast<int32_t>(png.size())));
    const char* aux = oGetErrorAuxString();
    // The text is copied before the error state is cleared below, and a missing text becomes an
    // empty string.
    std::string text = aux ? aux : "";
    if (code) oDropError();
    oErrorAuxString(nullptr);
    return {code, text};
  }
  // An image of another kind, made by the library's simple writer.
  static std::vector<uint8_t> otherKind(png_uint_32 format) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = 3;
    image.height = 2;
    image.format = format;
    // Matters only for the palette format; the other formats ignore the colour map.
    image.colormap_entries = 256;
    std::vector<uint8_t> samples(PNG_IMAGE_SIZE(image), 0x40);
    std::vector<uint8_t> colormap(256 * 3, 0x80);
    png_alloc_size_t size = 0;
    // With no memory given, libpng only reports the size needed. The second call writes the file
    // and sets the size to what it used.
    png_image_write_to_memory(&image, nullptr, &size, 0, samples.data(), 0, colormap.data());
    std::vector<uint8_t> bytes(size);
    EXPECT_TRUE(png_image_write_to_memory(&image, bytes.data(), &size, 0, samples.data(), 0, colormap.data()));
    bytes.resize(size);
    return bytes;
  }
};

TEST_F(PngCodec, AnOpaqueImageIsTruecolourAndDecodesWithZeroFillers) {
  const std::vector<uint8_t> png = encode(pixels, 3, 2, 16, false);
  // Guards the two reads below. The signature takes 8 bytes, the header chunk's length and type 8,
  // width and height 8, so the bit depth is byte 24 and the colour type byte 25.
  ASSERT_GT(png.size(), 26u);
  EXPECT_EQ(png[24], 8);  // bit depth
  EXPECT_EQ(png[25], 2);  // colour type
  std::vector<uint8_t> out(32, 0xAB);
  opngDecodeOLD(out.data(), 3, 2, 16, png.data(), static_cast<int32_t>(png.size()));
  // The filler 0xEE is not stored and comes back as 0. Three pixels use 12 of a row's 16 bytes;
  // the other 4 must stay untouched.
  const std::vector<uint8_t> expected = {
      0, 255, 0, 0, 0, 0, 255, 0, 0, 0, 0, 255, 0xAB, 0xAB, 0xAB, 0xAB,
      0, 10, 20, 30, 0, 40, 50, 60, 0, 70, 80, 90, 0xAB, 0xAB, 0xAB, 0xAB,
  };
  EXPECT_EQ(out, expected);
}

TEST_F(PngCodec, AnImageWithAlphaKeepsItsFourSamples) {
  const std::vector<uint8_t> rgba = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24};
  const std::vector<uint8_t> png = encode(rgba, 3, 2, 12, true);
  // Colour type 6 is truecolour with alpha. Here the fourth sample is data, so it must survive,
  // unlike the filler of an opaque image.
  EXPECT_EQ(png[25], 6);
  std::vector<uint8_t> out(24);
  opngDecodeOLD(out.data(), 3, 2, 12, png.data(), static_cast<int32_t>(png.size()));
  EXPECT_EQ(out, rgba);
}

TEST_F(PngCodec, AnEmptyTextIsAnUncompressedChunkBeforeTheImageData) {
  const std::vector<uint8_t> png = encode(pixels, 3, 2, 16, false);
  const std::string path = testing::TempDir() + "/zelkovar-png-text.png";
  // The temporary stream is destroyed at the end of this statement, which closes the file before
  // pngcheck opens it.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
  FILE* check = popen(("pngcheck -v '" + path + "'").c_str(), "r");
  ASSERT_NE(check, nullptr);
  std::string report;
  char buf[256];
  while (fgets(buf, sizeof buf, check)) report += buf;
  EXPECT_EQ(pclose(check), 0) << report;
  std::remove(path.c_str());
  const size_t text = report.find("chunk tEXt");
  ASSERT_NE(text, std::string::npos) << report;
  // The search starts at the text chunk, so an earlier mention of the keyword doesn't count.
  EXPECT_NE(report.find("ExprEncoding", text), std::string::npos) << report;
  EXPECT_LT(text, report.find("chunk IDAT")) << report;
  EXPECT_EQ(report.find("zTXt"), std::string::npos) << report;
}

TEST_F(PngCodec, UnusableImagesFailWithTheirReasonAndTouchNoPixel) {
  const std::string unusable = "bit depth or color type unusable";
  const std::string mismatch = "height or width don't conform to other clues";
  const std::vector<uint8_t> good = encode(pixels, 3, 2, 16, false);
  // An empty text means that only the error code is checked. In the last case three pixels need 12
  // bytes and the row has 11.
  struct Case {
    const char* what;
    std::vector<uint8_t> png;
    int32_t width, height, rowBytes;
    std::string text;
  } cases[] = {
      {"16-bit", otherKind(PNG_FORMAT_LINEAR_RGB), 3, 2, 16, unusable},
      {"palette", otherKind(PNG_FORMAT_RGB_COLORMAP), 3, 2, 16, unusable},
      {"grey", otherKind(PNG_FORMAT_GRAY), 3, 2, 16, unusable},
      {"wider", good, 4, 2, 16, mismatch},
      {"taller", good, 3, 1, 16, mismatch},
      {"rows short of 4 bytes a pixel", good, 3, 2, 11, ""},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> out(64, 0xAB);
    const int16_t code = oPROTECT(opngDecodeOLD(out.data(), c.width, c.height, c.rowBytes, c.png.data(),
                                                static_cast<int32_t>(c.png.size())));
    EXPECT_EQ(code, 13155) << c.what;
    if (!c.text.empty()) {
      EXPECT_STREQ(oGetErrorAuxString(), c.text.c_str()) << c.what;
    }
    if (code) oDropError();
    oErrorAuxString(nullptr);
    // Refusal has to come before the first row is written, so the whole buffer still holds its
    // fill.
    EXPECT_EQ(out, std::vector<uint8_t>(64, 0xAB)) << c.what;
  }
}

TEST_F(PngCodec, TruncatedDataFailsWithinItsEndAndTheNextCallIsClean) {
  const std::vector<uint8_t> good = encode(pixels, 3, 2, 16, false);
  // 0 and 7 end within the 8-byte signature and 30 within the header chunk's checksum, which
  // covers bytes 29 to 32. The closing chunk is 12 bytes long, so dropping 13 also damages the
  // chunk before it, and dropping 1 spoils only the last checksum.
  for (size_t keep : {size_t{0}, size_t{7}, size_t{30}, good.size() - 13, good.size() - 1}) {
    // Exactly the kept bytes, so that any read beyond them is caught.
    std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<long>(keep));
    cut.shrink_to_fit();
    EXPECT_EQ(decodeFailure(cut).first, 13155) << keep;
  }
  EXPECT_EQ(decodeFailure(good).first, 0);
  // Identical bytes show that the failed calls left no state that changes a later encoding.
  EXPECT_EQ(encode(pixels, 3, 2, 16, false), good);
}

TEST_F(PngCodec, AnInterruptionInARowEndsTheWorkAndTheNextCallIsClean) {
  const std::vector<uint8_t> good = encode(pixels, 3, 2, 16, false);
  oSetFakeTicks(1000, 6);
  mResetBreathClock();
  oScriptInterruption(1);
  uint8_t* data = nullptr;
  int32_t length = 0;
  const int16_t encoding = oPROTECT(opngEncode(&data, &length, pixels.data(), 3, 2, 16, "", false));
  // The error is dropped before the decoder runs, so that its own failure is the one seen next.
  if (encoding) oDropError();
  EXPECT_EQ(encoding, 13091);
  // The clock is reset and the interruption scripted afresh, so the decoder is interrupted on its
  // own account and not by what the encoder left.
  mResetBreathClock();
  oScriptInterruption(1);
  EXPECT_EQ(decodeFailure(good).first, 13091);
  // Without this the whole decode and encode below could be interrupted as well.
  oScriptInterruption(0);
  EXPECT_EQ(decodeFailure(good).first, 0);
  EXPECT_EQ(encode(pixels, 3, 2, 16, false), good);
}

TEST_F(PngCodec, TheHeaderGivesTheSizeWithoutDecoding) {
  const std::vector<uint8_t> good = encode(pixels, 3, 2, 16, false);
  int32_t width = 0, height = 0;
  ASSERT_TRUE(opngImageSize(good.data(), static_cast<int32_t>(good.size()), &width, &height));
  EXPECT_EQ(width, 3);
  EXPECT_EQ(height, 2);
  // The height ends with byte 23, counted from 0, so 24 bytes are the fewest that hold the size
  // and 23 must be refused.
  EXPECT_FALSE(opngImageSize(good.data(), 23, &width, &height));
  // Long enough at 24 bytes, so it is the missing signature and not the length that gets it
  // refused.
  const std::vector<uint8_t> text = {'n', 'o', 't', ' ', 'a', ' ', 'P', 'N', 'G', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_FALSE(opngImageSize(text.data(), 24, &width, &height));
}
}  // namespace
