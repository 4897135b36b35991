// A person saves a graph's animation as an animated GIF and as an animated
// PNG: Graph ▸ Save Animation ▸ As an Animated GIF… on the animated graph
// of sin(x + t), Spiral.gif typed into the save chooser, then As an
// Animated PNG (MNG)… and Spiral.mng. The GIF holds the 5 frames, 10
// hundredths apart, looping 65535 times, its first frame showing the curve
// sin(x) as the window does; the MNG passes pngcheck, plays 10 ticks a
// second and holds 5 frames whose first shows sin(x) too. Each time the
// page beside the file, named after it (Spiral.gif.html, Spiral.mng.html),
// names it.
#include <cairo.h>
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "gui/animatedgraph.h"
#include "support/ghostscript.h"
#include "support/programs.h"
#include "support/tempfolder.h"

namespace {
uint32_t bigEndian(const std::string& bytes, size_t at) {
  return uint32_t{static_cast<uint8_t>(bytes[at])} << 24 | uint32_t{static_cast<uint8_t>(bytes[at + 1])} << 16 |
         uint32_t{static_cast<uint8_t>(bytes[at + 2])} << 8 | static_cast<uint8_t>(bytes[at + 3]);
}

struct Chunk {
  std::string type;
  std::string whole;  // length, type, data and CRC as in the file
};

// The chunks of an MNG or PNG file after its 8-byte signature.
std::vector<Chunk> chunksOf(const std::string& file) {
  std::vector<Chunk> chunks;
  for (size_t at = 8; at + 12 <= file.size();) {
    const size_t length = bigEndian(file, at);
    chunks.push_back({file.substr(at + 4, 4), file.substr(at, 12 + length)});
    at += 12 + length;
  }
  return chunks;
}

class AnimatedFilesInTheProgram : public AnimatedGraphTest {
 protected:
  AnimatedFilesInTheProgram() : AnimatedGraphTest("spiral") {}

  // Image n (from 0) of the GIF read back: its pixels through its own
  // colour table.
  static XPixels gifFrame(GifFileType* gif, int n) {
    const SavedImage& image = gif->SavedImages[n];
    const ColorMapObject* map = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
    std::vector<uint8_t> rgb;
    for (int k = 0; k < image.ImageDesc.Width * image.ImageDesc.Height; ++k) {
      const GifColorType& c = map->Colors[image.RasterBits[k]];
      rgb.insert(rgb.end(), {c.Red, c.Green, c.Blue});
    }
    return keptPixels(image.ImageDesc.Width, image.ImageDesc.Height, rgb, "spiral-gif-frame" + std::to_string(n + 1));
  }
  // The first frame of the MNG: its PNG chunks behind a PNG signature,
  // decoded by cairo.
  XPixels firstMNGFrame(const std::vector<Chunk>& chunks) {
    std::string png = "\x89PNG\r\n\x1a\n";
    bool inFrame = false;
    for (const Chunk& c : chunks) {
      inFrame = inFrame || c.type == "IHDR";
      if (inFrame) png += c.whole;
      if (inFrame && c.type == "IEND") break;
    }
    const std::string path = home.at("frame1.png");
    WriteFile(path, png);
    cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
    EXPECT_EQ(cairo_surface_status(surface), CAIRO_STATUS_SUCCESS);
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    std::vector<uint8_t> rgb;
    for (int y = 0; data && y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const uint32_t pixel = *reinterpret_cast<const uint32_t*>(data + y * stride + 4 * x);
        rgb.insert(rgb.end(), {static_cast<uint8_t>(pixel >> 16), static_cast<uint8_t>(pixel >> 8),
                               static_cast<uint8_t>(pixel)});
      }
    cairo_surface_destroy(surface);
    return keptPixels(width, height, rgb, "spiral-mng-frame1");
  }
  void expectTheCurveOf(const XPixels& frame, int n, const char* what) {
    ASSERT_GT(frame.width, 460) << what;
    ASSERT_GT(frame.height, 295) << what;
    const CurveFit fit = fitOfFrame(frame, n);
    EXPECT_LE(fit.worst, 1.0) << what << ": every red pixel within a pixel of the curve";
    EXPECT_LE(fit.emptyColumns, 2) << what << ": red in the columns of the box";
  }
  void expectThePageNaming(const std::string& name) {
    const std::string page = ReadFile(home.at(name + ".html"));
    EXPECT_NE(page.find("src=\"" + name + "\""), std::string::npos) << page;
  }
};

TEST_F(AnimatedFilesInTheProgram, TheAnimationSavedAsGIFAndMNGHoldsItsFramesBesideTheirPage) {
  ASSERT_TRUE(startWithTheGraphSelected());
  ASSERT_TRUE(saveAnimation(kAsAnAnimatedGIFItem, home.at("Spiral.gif"), "spiral-gif-chooser"))
      << "Graph ▸ Save Animation ▸ As an Animated GIF…, Spiral.gif typed into the chooser";
  shot("gif-saved");
  int error = 0;
  GifFileType* gif = DGifOpenFileName(home.at("Spiral.gif").c_str(), &error);
  ASSERT_NE(gif, nullptr) << "Spiral.gif: giflib error " << error;
  ASSERT_EQ(DGifSlurp(gif), GIF_OK) << gif->Error;
  EXPECT_EQ(gif->ImageCount, 5);
  for (int n = 0; n < gif->ImageCount; ++n) {
    GraphicsControlBlock control;
    ASSERT_EQ(DGifSavedExtensionToGCB(gif, n, &control), GIF_OK);
    EXPECT_EQ(control.DelayTime, 10) << "frame " << n + 1 << ", the first too";
  }
  const SavedImage& first = gif->SavedImages[0];
  ASSERT_GE(first.ExtensionBlockCount, 2);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(first.ExtensionBlocks[0].Bytes), first.ExtensionBlocks[0].ByteCount),
            "NETSCAPE2.0");
  const ExtensionBlock& loop = first.ExtensionBlocks[1];
  ASSERT_EQ(loop.ByteCount, 3);
  EXPECT_EQ(loop.Bytes[1] | loop.Bytes[2] << 8, 65535) << "the loop count";
  expectTheCurveOf(gifFrame(gif, 0), 0, "GIF frame 1");
  expectTheCurveOf(gifFrame(gif, 1), 1, "GIF frame 2");
  DGifCloseFile(gif, &error);
  expectThePageNaming("Spiral.gif");

  ASSERT_TRUE(saveAnimation(kAsAnAnimatedPNGItem, home.at("Spiral.mng"), "spiral-mng-chooser"))
      << "Graph ▸ Save Animation ▸ As an Animated PNG (MNG)…, Spiral.mng typed into the chooser";
  shot("mng-saved");
  std::string checked;
  EXPECT_TRUE(RunTool({"pngcheck", "-v", home.at("Spiral.mng")}, home.at("pngcheck.log"), &checked)) << checked;
  EXPECT_NE(checked.find("No errors detected"), std::string::npos) << checked;
  const std::vector<Chunk> chunks = chunksOf(ReadFile(home.at("Spiral.mng")));
  ASSERT_FALSE(chunks.empty());
  ASSERT_EQ(chunks[0].type, "MHDR");
  EXPECT_EQ(bigEndian(chunks[0].whole, 16), 10u) << "ticks a second";
  int frames = 0;
  for (const Chunk& c : chunks) frames += c.type == "IHDR";
  EXPECT_EQ(frames, 5);
  expectTheCurveOf(firstMNGFrame(chunks), 0, "MNG frame 1");
  expectThePageNaming("Spiral.mng");

  RunCommand("xdotool key ctrl+q");
  EXPECT_EQ(ExitStatus(pid), 0);
}
}  // namespace
