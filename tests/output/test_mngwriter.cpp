// The MNG writer: the chunks of the datastream read back byte by byte,
// pngcheck's verdict, the frames decoded back to their pixels, its calls,
// and what it does to an existing target when it is not finished or fails.
#include "output/mngwriter.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cerrno>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/color.h"
#include "base/error.h"
#include "base/filename.h"
#include "base/memory.h"
#include "base/pixmap.h"
#include "output/png.h"
#include "support/filesizelimit.h"
#include "support/ghostscript.h"

#include "animationfiles.h"

namespace {
const std::string kPNGSignature = "\x89PNG\r\n\x1a\n";
const std::string kMNGSignature = "\x8aMNG\r\n\x1a\n";

struct Chunk {
  std::string type;
  std::string data;
  bool crcFresh;
};

uint32_t bigEndian(const std::string& bytes, size_t at) {
  return uint32_t{static_cast<uint8_t>(bytes[at])} << 24 | uint32_t{static_cast<uint8_t>(bytes[at + 1])} << 16 |
         uint32_t{static_cast<uint8_t>(bytes[at + 2])} << 8 | static_cast<uint8_t>(bytes[at + 3]);
}

std::string be32(uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}

// The chunks after the signature, each with whether its CRC matches.
std::vector<Chunk> chunksOf(const std::string& stream) {
  std::vector<Chunk> chunks;
  for (size_t at = 8; at + 12 <= stream.size();) {
    const uint32_t n = bigEndian(stream, at);
    const std::string typeAndData = stream.substr(at + 4, 4 + n);
    const uint32_t crc = crc32(0, reinterpret_cast<const Bytef*>(typeAndData.data()), typeAndData.size());
    chunks.push_back({typeAndData.substr(0, 4), typeAndData.substr(4), crc == bigEndian(stream, at + 8 + n)});
    at += 12 + n;
  }
  return chunks;
}

std::string typesOf(const std::vector<Chunk>& chunks) {
  std::string types;
  for (const Chunk& c : chunks) types += (types.empty() ? "" : " ") + c.type;
  return types;
}

class MNGWriter : public AnimationFilesTest {
 protected:
  // Frame k: every pixel a colour of its own.
  std::unique_ptr<oPixMap> frame(int32_t k) {
    return paintedFrame(zone, [k](int32_t x, int32_t y) {
      return oColor{static_cast<uint8_t>(9 * x + 40 * k), static_cast<uint8_t>(11 * y),
                    static_cast<uint8_t>(3 * (x + y) + k), 255};
    });
  }
  // The writer given the file and the size.
  void open(oMNGManager* writer, const std::string& name) {
    const oFilename file = fileNamed(name);
    writer->SetFilename(&file);
    writer->SetSize(kWidth, kHeight);
  }
  // The datastream of the frames at the rate, finished without a file.
  std::string streamOf(float rate, int32_t frames, bool withPauses = false) {
    oMNGManager writer;
    writer.SetSize(kWidth, kHeight);
    writer.SetFramerate(rate);
    writer.Begin();
    for (int32_t k = 0; k < frames; ++k) {
      if (withPauses) writer.AddPause(500);
      writer.AddFrame(frame(k).get());
    }
    EXPECT_EQ(writer.Finish(), 1);
    return collected(&writer);
  }
  static std::string collected(oMNGManager* writer) {
    uint8_t* bytes = writer->GetStream();
    std::string stream(reinterpret_cast<char*>(bytes), writer->getStreamLength());
    oDisposeMem(bytes);
    return stream;
  }

  static constexpr int32_t kWidth = 24, kHeight = 16;
  // Away from the origin, as a graph's zone in its window.
  oZone zone = {40, 30, 40 + kWidth, 30 + kHeight, 0, 0};
};

TEST_F(MNGWriter, OneFrameIsSignatureHeaderTermTheFramesPNGChunksAndEnd) {
  const std::string stream = streamOf(10, 1);
  ASSERT_EQ(stream.substr(0, 8), kMNGSignature);
  const std::vector<Chunk> chunks = chunksOf(stream);
  ASSERT_EQ(typesOf(chunks), "MHDR TERM IHDR tEXt IDAT IEND MEND");
  for (const Chunk& c : chunks) EXPECT_TRUE(c.crcFresh) << c.type;
  EXPECT_EQ(chunks[0].data, be32(24) + be32(16) + be32(10) + be32(0) + be32(0) + be32(0) + be32(1));
  EXPECT_EQ(chunks[1].data, std::string("\x03\x00", 2) + be32(0) + be32(1000));
  EXPECT_EQ(chunks[3].data, std::string("ExprEncoding\0", 13));
  EXPECT_TRUE(chunks[6].data.empty());
}

// Every frame's chunks behind a PNG signature are a PNG of its pixels, and
// pngcheck accepts the file.
TEST_F(MNGWriter, AFileOfThreeFramesPassesPngcheckAndEachFrameDecodesToItsPixels) {
  oMNGManager writer;
  open(&writer, "Spin.mng");
  writer.SetFramerate(6);
  writer.Begin();
  for (int32_t k = 0; k < 3; ++k) writer.AddFrame(frame(k).get());
  EXPECT_EQ(writer.getFilename()->get_name(), "Spin.mng");
  EXPECT_EQ(writer.Finish(), 1);
  EXPECT_EQ(writer.getFilename(), nullptr);

  std::string out;
  EXPECT_TRUE(RunTool({"pngcheck", "-v", home.at("Spin.mng")}, home.path() + ".tool.log", &out)) << out;
  EXPECT_NE(out.find("No errors detected"), std::string::npos) << out;

  const std::string stream = contents("Spin.mng");
  const std::vector<Chunk> chunks = chunksOf(stream);
  ASSERT_EQ(typesOf(chunks), "MHDR TERM IHDR tEXt IDAT IEND IHDR tEXt IDAT IEND IHDR tEXt IDAT IEND MEND");
  for (int32_t k = 0; k < 3; ++k) {
    std::string png = kPNGSignature;
    for (size_t c = 2 + 4 * k; c < 6 + 4 * static_cast<size_t>(k); ++c) {
      const std::string typeAndData = chunks[c].type + chunks[c].data;
      png += be32(chunks[c].data.size()) + typeAndData +
             be32(crc32(0, reinterpret_cast<const Bytef*>(typeAndData.data()), typeAndData.size()));
    }
    std::vector<uint8_t> pixels(4 * kWidth * kHeight);
    opngDecodeOLD(pixels.data(), kWidth, kHeight, 4 * kWidth, reinterpret_cast<const uint8_t*>(png.data()),
                  static_cast<int32_t>(png.size()));
    EXPECT_EQ(rgbOf(pixels.data(), 4 * kWidth, kWidth, kHeight), rgbOf(frame(k).get())) << "frame " << k;
  }
}

struct TicksCase {
  float rate;
  uint32_t ticks;
};

TEST_F(MNGWriter, TheHeadersTicksAreTheRateTruncated) {
  for (const TicksCase& c : {TicksCase{7.5f, 7}, {1.0f, 1}, {30.0f, 30}}) {
    const std::vector<Chunk> chunks = chunksOf(streamOf(c.rate, 1));
    EXPECT_EQ(bigEndian(chunks[0].data, 8), c.ticks) << c.rate;
  }
}

TEST_F(MNGWriter, ARateOfZeroOrLessIsRefusedAndTheOldRateKept) {
  oMNGManager writer;
  EXPECT_EQ(writer.getFramerate(), 1.0f);
  EXPECT_EQ(writer.SetFramerate(0), 0);
  EXPECT_EQ(writer.getFramerate(), 1.0f);
  EXPECT_EQ(writer.SetFramerate(12), 1);
  EXPECT_EQ(writer.SetFramerate(-3), 0);
  EXPECT_EQ(writer.getFramerate(), 12.0f);
}

TEST_F(MNGWriter, PausesChangeNoByte) { EXPECT_EQ(streamOf(6, 2, true), streamOf(6, 2)); }

TEST_F(MNGWriter, ASecondFilenameIsAConsistencyFailure) {
  EXPECT_DEATH(
      {
        oMNGManager writer;
        const oFilename file = fileNamed("Spin.mng");
        writer.SetFilename(&file);
        writer.SetFilename(&file);
      },
      "failed assertion");
}

struct Collector {
  std::vector<int32_t> lengths;
  size_t stopAfter;
};

bool collect(const uint8_t*, int32_t length, void* context) {
  auto* collector = static_cast<Collector*>(context);
  collector->lengths.push_back(length);
  return collector->lengths.size() < collector->stopAfter;
}

// Without a file the stream stays for GetStream; handed out block by block
// it stops at the first writer that answers false.
TEST_F(MNGWriter, TheBlocksGoToTheWriterUntilItAnswersFalse) {
  oMNGManager writer;
  writer.SetSize(kWidth, kHeight);
  writer.Begin();
  writer.AddFrame(frame(0).get());
  EXPECT_EQ(writer.Finish(), 1);
  Collector all{{}, 1000};
  EXPECT_TRUE(writer.GetStream(collect, &all));
  ASSERT_GT(all.lengths.size(), 2u);
  int32_t total = 0;
  for (int32_t length : all.lengths) total += length;
  EXPECT_EQ(total, writer.getStreamLength());
  EXPECT_EQ(collected(&writer).substr(0, 8), kMNGSignature);
  Collector two{{}, 2};
  EXPECT_FALSE(writer.GetStream(collect, &two));
  EXPECT_EQ(two.lengths.size(), 2u);
}

// Until Finish the old file stays as it was; a writer destroyed unfinished
// leaves it byte for byte and no temporary file beside it.
TEST_F(MNGWriter, AnUnfinishedWriterLeavesTheTargetAndNoTemporaryFile) {
  putOldFile("Spin.mng");
  {
    oMNGManager writer;
    open(&writer, "Spin.mng");
    writer.Begin();
    writer.AddFrame(frame(0).get());
    EXPECT_EQ(contents("Spin.mng"), "old bytes");
  }
  expectOnlyTheOldFile("Spin.mng");
}

// A library call that fails (a frame before the datastream is begun) and a
// chunk running past its image raise 13155 with the reason; the program
// goes on and the target is kept.
TEST_F(MNGWriter, FailuresRaiseTheFrameErrorInsteadOfStopping) {
  putOldFile("Spin.mng");
  {
    oMNGManager writer;
    open(&writer, "Spin.mng");
    EXPECT_EQ(raisedBy([&] { writer.AddFrame(frame(0).get()); }), kErrAnimationFrame);
  }
  oMNGManager writer;
  writer.Begin();
  const std::string overrun = be32(13) + "IHDR" + std::string(8, '\0');
  EXPECT_EQ(raisedBy([&] {
              writer.AddChunkedBuffer(reinterpret_cast<const uint8_t*>(overrun.data()),
                                      static_cast<int32_t>(overrun.size()), 0, "IEND");
            }),
            kErrAnimationFrame);
  expectOnlyTheOldFile("Spin.mng");
}

// A disk that is full when the file is written: the file stream's error,
// the old file kept and nothing beside it.
TEST_F(MNGWriter, AFullDiskAtFinishRaisesTheFilesErrorAndKeepsTheTarget) {
  putOldFile("Spin.mng");
  {
    oMNGManager writer;
    open(&writer, "Spin.mng");
    writer.Begin();
    writer.AddFrame(frame(0).get());
    FileSizeLimit full(0);
    EXPECT_EQ(raisedBy([&] { writer.Finish(); }), EFBIG);
  }
  expectOnlyTheOldFile("Spin.mng");
}

// Memory refused while a frame is added, or inside the library while it
// writes the datastream out: the memory error, and no file.
TEST_F(MNGWriter, RefusedMemoryRaisesTheMemoryErrorAndWritesNothing) {
  putOldFile("Spin.mng");
  for (const bool atFinish : {false, true}) {
    oMNGManager writer;
    open(&writer, atFinish ? "Spin.mng" : "Other.mng");
    writer.Begin();
    std::unique_ptr<oPixMap> map = frame(0);
    if (atFinish) writer.AddFrame(map.get());
    AllocationsRefused refused;
    EXPECT_EQ(raisedBy([&] { atFinish ? writer.Finish() : writer.AddFrame(map.get()); }), -108)
        << (atFinish ? "Finish" : "AddFrame");
  }
  expectOnlyTheOldFile("Spin.mng");
}
}  // namespace
