// The animation export: the frame rates of the speeds, the web page beside
// an animated PNG or GIF, the chooser cancelled and writers that refuse,
// cancelled and failed exports over an existing file; and the movies it
// writes through FFmpeg, read back with ffprobe and ffmpeg.
#include "output/animationfile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/backend.h"
#include "base/clipboard.h"
#include "base/color.h"
#include "base/error.h"
#include "base/errordialog.h"
#include "base/pixmap.h"
#include "base/port.h"
#include "documentsupport/recordinganimator.h"
#include "support/filesizelimit.h"
#include "support/ghostscript.h"
#include "support/tempfolder.h"

#include "animationfiles.h"

namespace {
class AnimationExport : public AnimationFilesTest {
 protected:
  void TearDown() override {
    oScreenDepth = savedDepth;
    BlankTemplateTest::TearDown();
  }
  // The export opened on the file the person chooses (nullopt cancels).
  bool open(int32_t kind, float speed, std::optional<std::string> chosen, int32_t frames = 5) {
    dialogs.scriptFile(std::move(chosen));
    return oOpenAnimationFile(kind, frames, &zone, speed);
  }
  int16_t openCode(int32_t kind, float speed, const std::string& name) {
    const int16_t code = oPROTECT(open(kind, speed, home.at(name)));
    if (code) oDropError();
    return code;
  }
  // The export of the frames to the file, finished.
  void exportFrames(int32_t kind, float speed, const std::string& name, int32_t count) {
    ASSERT_TRUE(open(kind, speed, home.at(name), count));
    for (int32_t k = 0; k < count; ++k) ASSERT_GT(oSaveAnimationFrame(frame(k).get()), 0);
    oCloseAnimationFile(false);
  }
  // Frame k: every pixel a colour of its own, different in each frame.
  std::unique_ptr<oPixMap> frame(int32_t k) {
    return paintedFrame(zone, [k](int32_t x, int32_t y) {
      return oColor{static_cast<uint8_t>(4 * x + 40 * k), static_cast<uint8_t>(5 * y),
                    static_cast<uint8_t>(3 * (x + y) + k), 255};
    });
  }
  std::string tool(const std::vector<std::string>& arguments) {
    std::string out;
    EXPECT_TRUE(RunTool(arguments, home.path() + ".tool.log", &out)) << out;
    return out;
  }
  // ffprobe's entries of the file's streams and container, one
  // "key=value" a line.
  std::string probe(const std::string& name) {
    return tool({"ffprobe", "-v", "error", "-count_frames", "-show_entries",
                 "format=nb_streams:stream=codec_name,codec_tag_string,pix_fmt,nb_read_frames,time_base,width,height",
                 "-of", "default=noprint_wrappers=1", home.at(name)});
  }
  static std::string clipboard(const char* type) {
    std::string bytes;
    return oGetBackend().readClipboard(type, &bytes) ? bytes : "<none>";
  }
  static void putTextOnClipboard(const std::string& text) {
    ASSERT_TRUE(oStartToCopy());
    oSetClipboardFlavour("text/plain;charset=utf-8", text);
    oFlushCopy();
  }

  oZone zone = {0, 0, 64, 48, 0, 0};
  const int32_t savedDepth = oScreenDepth;
};

struct RateCase {
  int32_t kind;
  float speed;  // ticks a frame
  float rate;   // what the writer is given: frames a second, a movie's units a second
};

// An animation's speed is its interval in ticks of 1/60 second: rounded,
// 60 over it frames a second (10 when it rounds to 0); beyond 60 ticks a
// GIF gets the fraction. A movie's track counts 60 over the whole ticks.
TEST_F(AnimationExport, EachSpeedGivesTheWriterItsFrameRate) {
  for (const RateCase& c : {RateCase{3, 0.4f, 10}, {3, 0.5f, 60}, {3, 4, 15}, {3, 6, 10}, {3, 7, 8}, {3, 60, 1},
                            {3, 120, 0.5f}, {1, 0.4f, 10}, {1, 7, 8}, {1, 60, 1}, {1, 60.4f, 1}, {2, 7.5f, 8},
                            {2, 0.5f, 60}, {2, 0.99f, 60}, {2, 6, 10}, {2, 60, 1}, {2, 120, 0.5f}}) {
    RecordingAnimators writers;
    ASSERT_TRUE(open(c.kind, c.speed, home.at("Rate.any"))) << c.kind << " at " << c.speed;
    oCloseAnimationFile(true);
    ASSERT_EQ(writers.made.size(), 1u);
    EXPECT_EQ(writers.made[0].kind, c.kind);
    EXPECT_FLOAT_EQ(writers.made[0].rate, c.rate) << c.kind << " at " << c.speed;
  }
}

TEST_F(AnimationExport, AGIFAt120TicksAFrameWaits200HundredthsBetweenFrames) {
  RecordingAnimators writers;
  ASSERT_TRUE(open(kAnimationGIF, 120, home.at("Slow.gif")));
  oCloseAnimationFile(true);
  EXPECT_FLOAT_EQ(100 / writers.made[0].rate, 200);
}

TEST_F(AnimationExport, AnMNGSlowerThanAFrameASecondIsRefusedBeforeAnyFile) {
  for (const float speed : {60.5f, 61.0f, 600.0f}) {
    RecordingAnimators writers;
    const int16_t code = oPROTECT(oOpenAnimationFile(kAnimationMNG, 5, &zone, speed));
    if (code) oDropError();
    EXPECT_EQ(code, kErrMNGTooSlow) << speed;
    EXPECT_TRUE(writers.made.empty()) << speed;
  }
  EXPECT_TRUE(dialogs.fileRequests.empty());
  EXPECT_TRUE(entries().empty());
}

struct PageCase {
  int32_t kind;
  const char* chosen;  // the file's name (UTF-8)
  const char* page;    // the page's name
  const char* element;
};

// The page beside a finished file is named after its whole name, so that
// an animated PNG and a GIF of one name keep a page each, and shows it at
// the frame's size; its name goes into the address percent-encoded from
// UTF-8.
TEST_F(AnimationExport, AFinishedFileGetsAPageBesideIt) {
  zone = {10, 20, 610, 420, 0, 0};
  for (const PageCase& c :
       {PageCase{3, "Spiral.gif", "Spiral.gif.html", "<img src=\"Spiral.gif\" width=\"600\" height=\"400\">"},
        {1, "Spiral.mng", "Spiral.mng.html", "<embed type=\"video/x-mng\" src=\"Spiral.mng\" width=\"600\" height=\"400\">"},
        {3, "Spiral", "Spiral.html", "<img src=\"Spiral\" width=\"600\" height=\"400\">"},
        {3, "a.b.gif", "a.b.gif.html", "<img src=\"a.b.gif\" width=\"600\" height=\"400\">"},
        {3, "a b\"c<d&e\xC3\xA9.gif", "a b\"c<d&e\xC3\xA9.gif.html",
         "<img src=\"a%20b%22c%3cd%26e%c3%a9.gif\" width=\"600\" height=\"400\">"}}) {
    RecordingAnimators writers;
    ASSERT_TRUE(open(c.kind, 6, home.at(c.chosen))) << c.chosen;
    EXPECT_FALSE(std::filesystem::exists(home.at(c.page))) << "no page before the file is finished";
    oCloseAnimationFile(false);
    EXPECT_TRUE(writers.made[0].finished);
    EXPECT_EQ(writers.made[0].width, 600);
    EXPECT_EQ(writers.made[0].height, 400);
    EXPECT_EQ(ReadFile(home.at(c.page)), std::string("<html>\n<title>Zelkovar Maker graphic animation file</title>\n"
                                                     "<body>\n") +
                                             c.element + "\n</body></html>")
        << c.chosen;
    std::filesystem::remove(home.at(c.page));
  }
}

TEST_F(AnimationExport, TheChooserProposesTheKindsNameAndCancellingWritesNothing) {
  RecordingAnimators writers;
  EXPECT_FALSE(open(kAnimationGIF, 6, std::nullopt));
  EXPECT_FALSE(open(kAnimationMNG, 6, std::nullopt));
  EXPECT_FALSE(open(kAnimationMovie, 6, std::nullopt));
  ASSERT_EQ(dialogs.fileRequests.size(), 3u);
  EXPECT_EQ(dialogs.fileRequests[0].prompt, "Save Animation");
  EXPECT_EQ(oPathLeaf(dialogs.fileRequests[0].proposed), "Animation.gif");
  EXPECT_EQ(oPathLeaf(dialogs.fileRequests[1].proposed), "Animation.mng");
  EXPECT_EQ(dialogs.fileRequests[2].prompt, "Save Movie");
  EXPECT_EQ(oPathLeaf(dialogs.fileRequests[2].proposed), "Movie.mov");
  EXPECT_TRUE(writers.made.empty());
  EXPECT_TRUE(entries().empty());
}

struct BeginCase {
  int32_t result, error;
  int16_t raised;  // 0: the open answers false
};

TEST_F(AnimationExport, AWriterThatFailsToBeginIsDroppedWithNoPage) {
  for (const BeginCase& c : {BeginCase{0, 0, 0}, {-5, 0, 0}, {0, kErrUnimplemented, kErrUnimplemented}}) {
    RecordingAnimators writers;
    writers.beginResult = c.result;
    writers.beginError = c.error;
    bool opened = true;
    const int16_t code = oPROTECT(opened = open(kAnimationGIF, 6, home.at("Spiral.gif")));
    if (code) oDropError();
    EXPECT_EQ(code, c.raised) << c.result;
    if (!code) {
      EXPECT_FALSE(opened) << c.result;
    }
    ASSERT_EQ(writers.made.size(), 1u);
    EXPECT_TRUE(writers.made[0].begun);
    EXPECT_TRUE(writers.made[0].destroyed);
    EXPECT_FALSE(writers.made[0].finished);
  }
  EXPECT_TRUE(entries().empty());
}

// The program's own writers: an animated PNG and a GIF of every frame,
// each with its own page beside it, naming it.
TEST_F(AnimationExport, TheAnimatedPNGAndGIFWritersWriteTheFileAndItsPage) {
  for (const char* name : {"Spiral.mng", "Spiral.gif"}) {
    const bool mng = std::string(name).ends_with(".mng");
    exportFrames(mng ? kAnimationMNG : kAnimationGIF, 6, name, 3);
    const std::string bytes = ReadFile(home.at(name));
    EXPECT_EQ(bytes.substr(0, 8), mng ? std::string("\x8aMNG\r\n\x1a\n") : std::string("GIF89a\x40\0", 8)) << name;
  }
  EXPECT_EQ(entries(), (std::vector<std::string>{"Spiral.gif", "Spiral.gif.html", "Spiral.mng", "Spiral.mng.html"}));
  EXPECT_NE(ReadFile(home.at("Spiral.gif.html")).find("<img src=\"Spiral.gif\""), std::string::npos);
  EXPECT_NE(ReadFile(home.at("Spiral.mng.html")).find("src=\"Spiral.mng\""), std::string::npos);
}

// A disk that fills while a GIF's frames are written: the frame that met
// it raises the file's error; cancelled, the export keeps the old file and
// writes no page.
TEST_F(AnimationExport, AGIFFrameMeetingAFullDiskRaisesTheFilesError) {
  putOldFile("Spiral.gif");
  ASSERT_TRUE(open(kAnimationGIF, 6, home.at("Spiral.gif")));
  int16_t code = 0;
  {
    FileSizeLimit full(0);
    for (int32_t k = 0; k < 5 && code == 0; ++k) code = raisedBy([&] { oSaveAnimationFrame(frame(k).get()); });
  }
  EXPECT_EQ(code, EFBIG);
  oCloseAnimationFile(true);
  expectOnlyTheOldFile("Spiral.gif");
}

TEST_F(AnimationExport, ACancelledExportDropsTheWriterUnfinishedWithNoPage) {
  RecordingAnimators writers;
  ASSERT_TRUE(open(kAnimationGIF, 6, home.at("Spiral.gif")));
  for (int32_t k = 0; k < 2; ++k) oSaveAnimationFrame(frame(k).get());
  oCloseAnimationFile(true);
  EXPECT_EQ(writers.made[0].frames, 2);
  EXPECT_FALSE(writers.made[0].finished);
  EXPECT_TRUE(writers.made[0].destroyed);
  EXPECT_TRUE(entries().empty());
}

// The movie: one qtrle stream ("rle ") of 24-bit frames, one unit of the
// track's time base a frame, decoded pixel for pixel as drawn.
TEST_F(AnimationExport, AMovieHoldsEveryFrameAsDrawn) {
  exportFrames(kAnimationMovie, 7.5f, "Spin.mov", 3);
  EXPECT_EQ(probe("Spin.mov"),
            "codec_name=qtrle\ncodec_tag_string=rle \nwidth=64\nheight=48\npix_fmt=rgb24\ntime_base=1/8\n"
            "nb_read_frames=3\nnb_streams=1\n");
  const std::string decoded = home.at("decoded.rgb");
  tool({"ffmpeg", "-v", "error", "-i", home.at("Spin.mov"), "-f", "rawvideo", "-pix_fmt", "rgb24", decoded});
  std::string drawn;
  for (int32_t k = 0; k < 3; ++k) drawn += rgbOf(frame(k).get());
  EXPECT_TRUE(ReadFile(decoded) == drawn) << "the decoded frames differ from the drawn ones";
}

struct TrackCase {
  float speed;
  const char* timeBase;
  const char* durations;  // of the two frames' samples
};

// Below a tick a frame the track counts 60 units a second; beyond 60
// ticks, where 60 over them is no whole number, a frame lasts its ticks.
TEST_F(AnimationExport, AMoviesTrackCountsItsFramesInUnitsOfItsSpeed) {
  for (const TrackCase& c : {TrackCase{0.5f, "1/60", "1\n1\n"}, {1.9f, "1/60", "1\n1\n"}, {7.5f, "1/8", "1\n1\n"},
                             {120, "1/60", "120\n120\n"}}) {
    exportFrames(kAnimationMovie, c.speed, "Track.mov", 2);
    EXPECT_NE(probe("Track.mov").find(std::string("time_base=") + c.timeBase + "\nnb_read_frames=2\n"),
              std::string::npos)
        << c.speed;
    EXPECT_EQ(tool({"ffprobe", "-v", "error", "-show_entries", "packet=duration", "-of", "csv=p=0",
                    home.at("Track.mov")}),
              c.durations)
        << c.speed;
  }
}

TEST_F(AnimationExport, OnAScreenOf8BitsTheMovieUsesTheGraphicsCodec) {
  oScreenDepth = 8;
  exportFrames(kAnimationMovie, 6, "Spin.mov", 2);
  const std::string probed = probe("Spin.mov");
  EXPECT_NE(probed.find("codec_name=smc\ncodec_tag_string=smc \n"), std::string::npos) << probed;
  EXPECT_NE(probed.find("time_base=1/10\nnb_read_frames=2\n"), std::string::npos) << probed;
}

TEST_F(AnimationExport, AFinishedMovieIsOnTheClipboardAsWellAsInItsFile) {
  putTextOnClipboard("before");
  exportFrames(kAnimationMovie, 6, "Spin.mov", 2);
  EXPECT_EQ(clipboard("video/quicktime"), ReadFile(home.at("Spin.mov")));
  EXPECT_EQ(entries(), std::vector<std::string>{"Spin.mov"});
}

// An error at frame 3 of 5: the caller closes the export cancelled; the
// file that was there keeps its bytes, no other file stays, the clipboard
// keeps what it held.
TEST_F(AnimationExport, ACancelledMovieLeavesTheOldFileAndTheClipboard) {
  WriteFile(home.at("Spin.mov"), "the old movie");
  putTextOnClipboard("before");
  ASSERT_TRUE(open(kAnimationMovie, 6, home.at("Spin.mov")));
  for (int32_t k = 0; k < 2; ++k) ASSERT_GT(oSaveAnimationFrame(frame(k).get()), 0);
  oCloseAnimationFile(true);
  EXPECT_EQ(ReadFile(home.at("Spin.mov")), "the old movie");
  EXPECT_EQ(entries(), std::vector<std::string>{"Spin.mov"});
  EXPECT_EQ(clipboard("text/plain;charset=utf-8"), "before");
  EXPECT_EQ(clipboard("video/quicktime"), "<none>");
}

// A movie that cannot take the place of what the chosen name holds (here a
// folder) fails with the error of the file system, naming the file; the
// folder stays and no temporary file is left.
TEST_F(AnimationExport, AMovieThatCannotBePutInPlaceReportsTheFile) {
  std::filesystem::create_directory(home.at("Spin.mov"));
  ASSERT_TRUE(open(kAnimationMovie, 6, home.at("Spin.mov"), 1));
  oSaveAnimationFrame(frame(0).get());
  const int16_t code = oPROTECT(oCloseAnimationFile(false));
  EXPECT_NE(code, 0);
  const std::string extra = oGetErrorAuxString() ? oGetErrorAuxString() : "";
  if (code) oDropError();
  EXPECT_NE(extra.find("Spin.mov"), std::string::npos) << extra;
  EXPECT_TRUE(std::filesystem::is_directory(home.at("Spin.mov")));
  EXPECT_EQ(entries(), std::vector<std::string>{"Spin.mov"});
}
}  // namespace
