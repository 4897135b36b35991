// The GIF writer: its bytes, its delays and loops read back with giflib's
// DGifSlurp, the quantiser's indexes as the frames' pixels, and what it
// does to an existing target when it is not finished or fails.
#include "output/gifwriter.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/color.h"
#include "base/error.h"
#include "base/filename.h"
#include "base/errordialog.h"
#include "base/pixmap.h"
#include "output/quantizer.h"
#include "support/filesizelimit.h"

#include "animationfiles.h"

namespace {
class GIFWriter : public AnimationFilesTest {
 protected:
  // Frame k: a few colours of its own.
  std::unique_ptr<oPixMap> frame(int32_t k) {
    return paintedFrame(zone, [k](int32_t x, int32_t y) {
      return oColor{static_cast<uint8_t>(x < 6 ? 255 : 40 * k), static_cast<uint8_t>(y < 4 ? 0 : 200),
                    static_cast<uint8_t>(30 * k), 255};
    });
  }
  // The quantiser's indexes of frame k, as the writer quantises it.
  std::vector<uint8_t> indexesOf(int32_t k) {
    std::unique_ptr<oPixMap> map = frame(k);
    uint8_t* pixels = nullptr;
    int32_t rowBytes = 0;
    map->get24Data(&pixels, &rowBytes);
    CQuantizer quantizer(256, 8);
    quantizer.ProcessImage(kWidth, kHeight, 32, rowBytes, pixels, nullptr);
    std::vector<uint8_t> out(quantizer.GetOutputBuffer(), quantizer.GetOutputBuffer() + kWidth * kHeight);
    map->set24Data(pixels, false);
    return out;
  }
  // The writer given the file, the size and 6 frames a second.
  void open(oGifEncoder* writer, const std::string& name, int32_t width = kWidth, int32_t height = kHeight) {
    const oFilename file = fileNamed(name);
    writer->SetFilename(&file);
    writer->SetSize(width, height);
    writer->SetFramerate(6);
  }
  // Frames at the rate, with a pause of pauseMs before frame pauseAt.
  void write(const std::string& name, float rate, int32_t frames, const char* comment = "Made by Zelkovar",
             int32_t pauseAt = -1, int32_t pauseMs = 0) {
    oGifEncoder writer;
    open(&writer, name);
    writer.SetFramerate(rate);
    writer.SetCopyrt(comment);
    ASSERT_EQ(writer.Begin(), 1);
    for (int32_t k = 0; k < frames; ++k) {
      if (k == pauseAt) writer.AddPause(pauseMs);
      ASSERT_EQ(writer.AddFrame(frame(k % 3).get()), 1);
    }
    ASSERT_EQ(writer.Finish(), 1);
  }
  // The delays of the graphic control extensions, in file order.
  std::vector<int32_t> delaysOf(const std::string& name) {
    int error = 0;
    GifFileType* gif = DGifOpenFileName(home.at(name).c_str(), &error);
    EXPECT_NE(gif, nullptr) << error;
    if (!gif) return {};
    EXPECT_EQ(DGifSlurp(gif), GIF_OK);
    std::vector<int32_t> delays;
    for (int i = 0; i < gif->ImageCount; ++i) {
      GraphicsControlBlock block;
      if (DGifSavedExtensionToGCB(gif, i, &block) == GIF_OK && hasGCB(gif->SavedImages[i]))
        delays.push_back(block.DelayTime);
    }
    DGifCloseFile(gif, &error);
    return delays;
  }
  static bool hasGCB(const SavedImage& image) {
    for (int e = 0; e < image.ExtensionBlockCount; ++e)
      if (image.ExtensionBlocks[e].Function == GRAPHICS_EXT_FUNC_CODE) return true;
    return false;
  }

  static constexpr int32_t kWidth = 12, kHeight = 8;
  // Away from the origin, as a graph's zone in its window.
  oZone zone = {40, 30, 40 + kWidth, 30 + kHeight, 0, 0};
};

const std::string kNetscape = std::string("\x21\xFF\x0BNETSCAPE2.0\x03\x01\xFF\xFF\x00", 19);

TEST_F(GIFWriter, TheHeaderScreenLoopTablesAndComment) {
  write("Spin.gif", 6, 2);
  const std::string bytes = contents("Spin.gif");
  ASSERT_GT(bytes.size(), 13u + 768u + 19u);
  EXPECT_EQ(bytes.substr(0, 6), "GIF89a");
  EXPECT_EQ(static_cast<uint8_t>(bytes[10]), 0xF7);
  EXPECT_EQ(bytes[11], 0);
  EXPECT_EQ(bytes[12], 0);
  // The global table is the first frame's palette, black beyond it.
  const std::string global = bytes.substr(13, 768);
  EXPECT_EQ(bytes.substr(13 + 768, 19), kNetscape);
  // The first image follows its graphic control extension: 16 hundredths
  // at 6 frames a second, as every later frame.
  EXPECT_EQ(bytes.substr(13 + 768 + 19, 8), std::string("\x21\xF9\x04\x00\x10\x00\x00\x00", 8));
  const size_t image = 13 + 768 + 19 + 8;
  EXPECT_EQ(bytes[image], ',');
  const std::string firstLocal = bytes.substr(image + 10, 768);
  EXPECT_EQ(static_cast<uint8_t>(bytes[image + 9]), 0x87);
  EXPECT_EQ(firstLocal, global);
  EXPECT_EQ(global.substr(3 * 8), std::string(768 - 3 * 8, '\0'));
  const std::string tail = "Made by Zelkovar";
  EXPECT_NE(bytes.find(std::string("\x21\xFE\x10", 3) + tail + std::string(1, '\0') + ";"), std::string::npos);
  EXPECT_EQ(bytes.back(), ';');
}

TEST_F(GIFWriter, AnEmptyCommentWritesNone) {
  write("Spin.gif", 6, 1, "");
  EXPECT_EQ(contents("Spin.gif").find("\x21\xFE"), std::string::npos);
}

struct DelayCase {
  float rate;
  int32_t frames;
  int32_t pauseAt, pauseMs;
  std::vector<int32_t> delays;
};

// Every frame, the first one too, carries its delay; the sequences are
// worked out in single precision outside the program.
TEST_F(GIFWriter, DelaysCarryTheirFractionFromFrameToFrame) {
  const std::vector<DelayCase> cases = {
      {6, 12, -1, 0, {16, 16, 17, 16, 17, 17, 16, 17, 17, 16, 17, 17}},
      {15, 10, -1, 0, {6, 6, 7, 6, 7, 7, 6, 7, 7, 6}},
      {10, 5, -1, 0, {10, 10, 10, 10, 10}},
      {0, 4, -1, 0, {}},
      {6, 5, 2, 4, {16, 16}},
      {6, 5, 2, 0, {16, 16}},
      {6, 4, 2, 255, {16, 16, 26, 16}},
  };
  for (const DelayCase& c : cases) {
    write("Spin.gif", c.rate, c.frames, "x", c.pauseAt, c.pauseMs);
    EXPECT_EQ(delaysOf("Spin.gif"), c.delays) << c.rate << " pause " << c.pauseMs;
  }
}

TEST_F(GIFWriter, EveryFrameReadsBackAsTheQuantisersIndexesAndTheLoopCount) {
  write("Spin.gif", 6, 3);
  int error = 0;
  GifFileType* gif = DGifOpenFileName(home.at("Spin.gif").c_str(), &error);
  ASSERT_NE(gif, nullptr);
  ASSERT_EQ(DGifSlurp(gif), GIF_OK);
  ASSERT_EQ(gif->ImageCount, 3);
  for (int32_t k = 0; k < 3; ++k) {
    const SavedImage& image = gif->SavedImages[k];
    ASSERT_NE(image.ImageDesc.ColorMap, nullptr);
    EXPECT_EQ(image.ImageDesc.ColorMap->ColorCount, 256);
    EXPECT_EQ(std::vector<uint8_t>(image.RasterBits, image.RasterBits + kWidth * kHeight), indexesOf(k)) << k;
  }
  const ExtensionBlock& loop = gif->SavedImages[0].ExtensionBlocks[1];
  EXPECT_EQ(std::string(reinterpret_cast<char*>(loop.Bytes), loop.ByteCount), std::string("\x01\xFF\xFF", 3));
  DGifCloseFile(gif, &error);
}

// Until Finish the old file stays; a writer destroyed unfinished leaves it
// byte for byte and no temporary file beside it.
TEST_F(GIFWriter, AnUnfinishedWriterLeavesTheTargetAndNoTemporaryFile) {
  putOldFile("Spin.gif");
  {
    oGifEncoder writer;
    open(&writer, "Spin.gif");
    ASSERT_EQ(writer.Begin(), 1);
    writer.AddFrame(frame(0).get());
    EXPECT_EQ(contents("Spin.gif"), "old bytes");
  }
  expectOnlyTheOldFile("Spin.gif");
}

// A folder that cannot be written (gone since the name was chosen): the
// file stream's error, raised before anything is written.
TEST_F(GIFWriter, AFolderThatCannotBeWrittenRaisesTheStreamsError) {
  std::filesystem::create_directory(home.at("gone"));
  oGifEncoder writer;
  open(&writer, "gone/Spin.gif");
  std::filesystem::remove(home.at("gone"));
  EXPECT_NE(raisedBy([&] { writer.Begin(); }), 0);
  EXPECT_EQ(entries(), std::vector<std::string>{});
}

// A disk that fills while an image is written: AddImage answers giflib's
// write failure negated, with its code as the next error's extra text and
// the file's error in errorCode; the old file stays, nothing beside it.
TEST_F(GIFWriter, AWriteFailingInsideAnImageAnswersGiflibsCodeNegated) {
  putOldFile("Spin.gif");
  {
    // Scattered colours in many pixels, frame after frame until the file's
    // buffer goes to the disk.
    const oZone large = {0, 0, 96, 96, 0, 0};
    std::unique_ptr<oPixMap> map = paintedFrame(large, [](int32_t x, int32_t y) {
      return oColor{static_cast<uint8_t>((37 * x ^ 11 * y) & 0xC0), static_cast<uint8_t>((91 * y ^ 5 * x) & 0xC0),
                    static_cast<uint8_t>((13 * (x + y)) & 0xC0), 255};
    });
    oGifEncoder writer;
    open(&writer, "Spin.gif", 96, 96);
    ASSERT_EQ(writer.Begin(), 1);
    FileSizeLimit full(0);
    int32_t result = 1;
    for (int32_t k = 0; k < 100 && result > 0; ++k) result = writer.AddFrame(map.get());
    EXPECT_EQ(result, -E_GIF_ERR_DISK_IS_FULL);
    EXPECT_STREQ(oGetErrorAuxString(), "giflib error 8");
    EXPECT_EQ(writer.errorCode, EFBIG);
  }
  expectOnlyTheOldFile("Spin.gif");
}

// A disk that is full when the file is put in place: the file stream's
// error, the old file kept and nothing beside it.
TEST_F(GIFWriter, AFullDiskAtFinishRaisesTheFilesErrorAndKeepsTheTarget) {
  putOldFile("Spin.gif");
  {
    oGifEncoder writer;
    open(&writer, "Spin.gif");
    writer.SetCopyrt("Made by Zelkovar");
    ASSERT_EQ(writer.Begin(), 1);
    ASSERT_EQ(writer.AddFrame(frame(0).get()), 1);
    FileSizeLimit full(0);
    EXPECT_EQ(raisedBy([&] { writer.Finish(); }), EFBIG);
  }
  expectOnlyTheOldFile("Spin.gif");
}

// Memory refused while a frame is quantised: the memory error, no file.
TEST_F(GIFWriter, RefusedMemoryRaisesTheMemoryErrorAndWritesNothing) {
  putOldFile("Spin.gif");
  {
    std::unique_ptr<oPixMap> map = frame(0);
    oGifEncoder writer;
    open(&writer, "Spin.gif");
    ASSERT_EQ(writer.Begin(), 1);
    AllocationsRefused refused;
    EXPECT_EQ(raisedBy([&] { writer.AddFrame(map.get()); }), -108);
  }
  expectOnlyTheOldFile("Spin.gif");
}
}  // namespace
