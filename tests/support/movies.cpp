/*
 * Writes raw frames into the home, has ffmpeg code them there and gives the movie's bytes; a
 * failed run adds a test failure with ffmpeg's log.
 */
#include "support/movies.h"

#include <gtest/gtest.h>

#include <string>

#include "support/ghostscript.h"
#include "support/tempfolder.h"

std::string ThreeFrameMovie(const TempHome& home, const std::string& colour, const std::string& coder,
                            const std::string& pixels) {
  std::string raw;
  for (int frame = 0; frame < 3; ++frame) {
    // Seven pixels and a grey one fill 4 × 2; the grey is 0, 64, then 128.
    for (int i = 0; i < 7; ++i) raw += colour;
    raw += std::string(3, static_cast<char>(64 * frame));
  }
  WriteFile(home.at("frames.rgb"), raw);
  const std::string path = home.at(coder + "-" + pixels + ".mov");
  std::string log;
  EXPECT_TRUE(RunTool({"ffmpeg", "-v", "error", "-f", "rawvideo", "-pixel_format", "rgb24", "-video_size", "4x2",
                       "-framerate", "10", "-i", home.at("frames.rgb"), "-c:v", coder, "-pix_fmt", pixels, "-f", "mov",
                       "-y", path},
                      home.at("ffmpeg.log"), &log))
      << log;
  return ReadFile(path);
}
