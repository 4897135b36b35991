// Foreign picture objects: their frame, baseline and format from the
// picture's bytes, drawing at a port's resolution, copies, the stream's
// picture and movie components, picture files, the clipboard, and the
// movie answers of a system without movies.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/backend.h"
#include "base/clipboard.h"
#include "base/error.h"
#include "base/filename.h"
#include "base/ostream.h"
#include "base/pixmap.h"
#include "platform/mufo.h"
#include "platform/pictcodec.h"
#include "platform/pictport.h"
#include "base/nativeport.h"
#include "base/window.h"
#include "platform/surface.h"
#include "support/ink.h"
#include "support/movies.h"
#include "support/runtime.h"
#include "support/tempfolder.h"

namespace {
// A version 2 picture of a black rectangle over the frame's left half.
mUFO* halfBlack(const oZone& frame, const std::vector<uint8_t>& extraComment = {}) {
  // The zone's fields run left, top, right, bottom. The black part ends at the middle of the
  // frame, so a frame from 0 to 100 is black in columns 0 to 49, and the tests below expect the
  // last inked column at half the drawn width less one.
  oPictPort* port = oNewPictPort(frame, occXRGB, 0, 0, 0);
  const oZone left = {frame.left, frame.top, (frame.left + frame.right) / 2, frame.bottom, 0, 0};
  port->paintZone(&left, &oBlack);
  // The extra bytes go in as a comment of kind 100, after the rectangle and before the picture is
  // finished, so they lie inside the picture's own data where the descent and signature tests need
  // them.
  if (!extraComment.empty()) port->internalpict->comment(100, extraComment.data(), static_cast<int32_t>(extraComment.size()));
  return port->finishUFO();
}

// The handle is a pointer to a pointer, hence the double step to the bytes. The result is a copy
// of its own, so a test can keep it past oDisposeUFO and compare a picture before and after an
// operation.
std::vector<uint8_t> bytesOf(const mUFO* ufo) {
  const auto* p = reinterpret_cast<const uint8_t*>(*ufo->pict);
  return {p, p + mGetHandleSize(ufo->pict)};
}

class ForeignPictures : public ModelTest {};

// With no descent given the baseline equals the height, 40. The 16 in points is the picture's own
// scale, one unit a point, in the same sixteenths that oNewPixMap takes.
TEST_F(ForeignPictures, APictureWithoutADescentCommentSitsOnItsBottom) {
  mUFO* ufo = halfBlack({0, 0, 100, 40, 0, 0});
  int32_t w, h, base, points;
  oColorConf format;
  oGetUFOInfo(ufo, &w, &h, &base, &points, &format);
  EXPECT_EQ(w, 100);
  EXPECT_EQ(h, 40);
  EXPECT_EQ(base, 40);
  EXPECT_EQ(points, 16);
  EXPECT_EQ(format, occColorScreen);
  oDisposeUFO(ufo);
}

TEST_F(ForeignPictures, TheDescentCommentSetsTheBaseline) {
  // The comment's data is the four bytes B7 x p r followed by the descent as a big-endian 32-bit
  // number, here 7. The baseline is then 40 - 7 = 33 from the top.
  mUFO* ufo = halfBlack({0, 0, 100, 40, 0, 0}, {0xB7, 'x', 'p', 'r', 0, 0, 0, 7});
  EXPECT_EQ(ufo->descent, 7);
  int32_t h, base, points;
  // Results that are not wanted may be passed as null; the width and the format are left out here.
  oGetUFOInfo(ufo, nullptr, &h, &base, &points, nullptr);
  EXPECT_EQ(base, 33);
  oDisposeUFO(ufo);
}

TEST_F(ForeignPictures, ADescentPatternCutOffByTheEndIsNotRead) {
  // The comment's head at the very end: the descent bytes are missing.
  const std::vector<uint8_t> bytes = {0, 24, 0, 0, 0, 0, 0, 10, 0, 10, 0x11, 0x01, 0xA1, 0x00,
                                      0x64, 0, 8, 0xB7, 'x', 'p', 'r', 0, 0, 0x7F};
  mUFO* ufo = mGetUFOFromBin(bytes.data(), static_cast<int32_t>(bytes.size()));
  EXPECT_EQ(ufo->descent, 0);
  oDisposeUFO(ufo);
}

// Both pictures hold nothing but a frame, a version mark and an end mark. Version 1 has one-byte
// opcodes, so 11 01 and FF make 14 bytes in all; version 2 has two-byte ones, so 0011 02FF and
// 00FF make 16. The frame is stored as top, left, bottom, right, which is why the width is 30 and
// not 20.
TEST_F(ForeignPictures, AVersionOnePictureIsMonochromeAndAVersionTwoOneColour) {
  const struct {
    std::vector<uint8_t> bytes;
    oColorConf format;
  } cases[] = {
      {{0, 14, 0, 0, 0, 0, 0, 20, 0, 30, 0x11, 0x01, 0xFF, 0}, occMono},
      {{0, 16, 0, 0, 0, 0, 0, 20, 0, 30, 0x00, 0x11, 0x02, 0xFF, 0x00, 0xFF}, occColorScreen},
  };
  for (const auto& c : cases) {
    mUFO* ufo = mGetUFOFromBin(c.bytes.data(), static_cast<int32_t>(c.bytes.size()));
    int32_t w, points;
    oColorConf format;
    oGetUFOInfo(ufo, &w, nullptr, nullptr, &points, &format);
    EXPECT_EQ(w, 30);
    EXPECT_EQ(points, 16);
    EXPECT_EQ(format, c.format);
    oDisposeUFO(ufo);
  }
}

// A port's scale is in sixteenths against the picture's 16, so at 64 the 100 by 40 picture grows
// by 64 / 16 = 4 to 400 by 160. The ink bounds are inclusive: the black half ends in column 400 /
// 2 - 1 = 199 and row 159. At 16 the size is unchanged, with ink up to 49 and 39.
TEST_F(ForeignPictures, PicturesAreDrawnAtThePortsResolution) {
  mUFO* ufo = halfBlack({0, 0, 100, 40, 0, 0});
  const struct {
    oCoord sixteenPoints;
    int right, bottom;
  } cases[] = {{64, 400, 160}, {16, 100, 40}};
  for (const auto& c : cases) {
    oZone zone = {0, 0, 500, 200, 0, 0};
    std::unique_ptr<oPixMap> map(oNewPixMap(&zone, c.sixteenPoints, occXRGB));
    map->eraseZone(&zone);
    const oZone dest = oUFODestination(ufo, map.get(), 0, 0);
    EXPECT_EQ(dest.right, c.right);
    EXPECT_EQ(dest.bottom, c.bottom);
    oDrawUFO(ufo, map.get(), 0, 0);
    mResetThePort();
    const Ink ink = inkOf(static_cast<oSurface*>(map->internalport));
    EXPECT_EQ(ink.right, c.right / 2 - 1) << c.sixteenPoints;
    EXPECT_EQ(ink.bottom, c.bottom - 1) << c.sixteenPoints;
  }
  oDisposeUFO(ufo);
}

// At four times the size the far corner is 30000 * 4 + 100 = 120100 and 20000 * 4 = 80000, both
// beyond 16 bits even unsigned. Only the rectangle is asked for and nothing is drawn, so a map of
// 10 by 10 is enough.
TEST_F(ForeignPictures, LargeRectanglesAreComputedInThirtyTwoBits) {
  mUFO* ufo = halfBlack({0, 0, 30000, 20000, 0, 0});
  oZone zone = {0, 0, 10, 10, 0, 0};
  std::unique_ptr<oPixMap> map(oNewPixMap(&zone, 64, occXRGB));
  const oZone dest = oUFODestination(ufo, map.get(), 100, 0);
  EXPECT_EQ(dest.right, 120100);
  EXPECT_EQ(dest.bottom, 80000);
  oDisposeUFO(ufo);
}

TEST_F(ForeignPictures, AnUnplayablePictureShowsAGreyFrame) {
  // This is the version 2 picture of the format test without its closing 00FF, with the length
  // word matching the 14 bytes that are left. It loads, and the failure shows only when it is
  // drawn.
  const std::vector<uint8_t> bytes = {0, 14, 0, 0, 0, 0, 0, 20, 0, 30, 0x00, 0x11, 0x02, 0xFF};
  mUFO* ufo = mGetUFOFromBin(bytes.data(), static_cast<int32_t>(bytes.size()));
  oZone zone = {0, 0, 40, 40, 0, 0};
  std::unique_ptr<oPixMap> map(oNewPixMap(&zone, 16, occXRGB));
  map->eraseZone(&zone);
  oDrawUFO(ufo, map.get(), 0, 0);
  mResetThePort();
  const oSurfacePixels px = oGetSurfacePixels(static_cast<oSurface*>(map->internalport));
  // The first pixel lies on the frame at the picture's top left corner. The mask drops the unused
  // high byte of an XRGB pixel, whose value the test does not depend on.
  EXPECT_EQ(*reinterpret_cast<const uint32_t*>(px.data) & 0xFFFFFF, 0x808080u);
  EXPECT_EQ(bytesOf(ufo), bytes) << "its bytes stay as they were";
  oDisposeUFO(ufo);
}

// The original is disposed of before the copy is looked at, so a copy that shared either the
// picture's or the movie's handle would fail here. Its bytes are saved first for the same reason.
// The copy must also still draw: 20 units wide, it is black up to column 9.
TEST_F(ForeignPictures, ACopyOutlivesItsOriginal) {
  mUFO* ufo = halfBlack({0, 0, 20, 10, 0, 0});
  const char movie[] = "moov";
  // The length is given as 4 because the array also holds a closing zero, which is not part of the
  // movie.
  mAttachQuickTime(ufo, movie, 4);
  mUFO* copy = oDuplicateUFO(ufo);
  const std::vector<uint8_t> before = bytesOf(ufo);
  oDisposeUFO(ufo);
  EXPECT_EQ(bytesOf(copy), before);
  EXPECT_EQ(std::string(*copy->movieflat, 4), "moov");
  oZone zone = {0, 0, 20, 10, 0, 0};
  std::unique_ptr<oPixMap> map(oNewPixMap(&zone, 16, occXRGB));
  map->eraseZone(&zone);
  oDrawUFO(copy, map.get(), 0, 0);
  mResetThePort();
  EXPECT_EQ(inkOf(static_cast<oSurface*>(map->internalport)).right, 9);
  oDisposeUFO(copy);
}

// The slot starts out null and the picture component creates the object in it; the movie component
// can only add to an object already there. A refused component leaves the slot null, so there is
// nothing to dispose of after an error.
TEST_F(ForeignPictures, StreamComponentsAreCheckedAgainstThePicture) {
  mUFO* source = halfBlack({0, 0, 20, 10, 0, 0});
  const std::vector<uint8_t> pict = bytesOf(source);
  oDisposeUFO(source);
  const uint8_t movie[] = {1, 2, 3};
  mUFO* slot = nullptr;
  EXPECT_EQ(oPROTECT(MovieHandle(&slot, movie, 3)), kErrBadStreamData) << "a movie before the picture";
  // The size is one byte less than the recorded picture, which is enough for it to be refused.
  EXPECT_EQ(oPROTECT(PictHandle(&slot, pict.data(), static_cast<int32_t>(pict.size()) - 1)), kErrBadStreamData);
  EXPECT_EQ(slot, nullptr);
  PictHandle(&slot, pict.data(), static_cast<int32_t>(pict.size()));
  ASSERT_NE(slot, nullptr);
  mUFO* first = slot;
  PictHandle(&slot, pict.data(), static_cast<int32_t>(pict.size()));
  // The slot must still hold the very same object, as a replacement would lose the first one. It
  // also means that the single oDisposeUFO at the end is right for both names.
  EXPECT_EQ(slot, first) << "a second picture is ignored";
  MovieHandle(&slot, movie, 3);
  ASSERT_NE(slot->movieflat, nullptr);
  EXPECT_EQ(std::vector<uint8_t>(*slot->movieflat, *slot->movieflat + 3), (std::vector<uint8_t>{1, 2, 3}));
  oDisposeUFO(slot);
}

class PictureFiles : public ModelTest {
 protected:
  TempHome home;
  // Turns a leaf or relative path under the temporary folder into the form oMakeUFOFile takes. The
  // file need not exist, and neither need its folder.
  oFilename named(const std::string& leaf) {
    oFilename f;
    oFilenameFromPath(home.at(leaf), &f);
    return f;
  }
};

TEST_F(PictureFiles, APictureFileIsFiveHundredTwelveZerosThenThePicture) {
  mUFO* ufo = halfBlack({0, 0, 20, 10, 0, 0});
  const std::vector<uint8_t> pict = bytesOf(ufo);
  // A file with other contents is already there, so the size check below also shows that it is
  // replaced and not added to.
  WriteFile(home.at("old.pict"), "old");
  oMakeUFOFile(named("old.pict"), ufo);
  const std::string file = ReadFile(home.at("old.pict"));
  ASSERT_EQ(file.size(), 512 + pict.size());
  EXPECT_EQ(file.substr(0, 512), std::string(512, '\0'));
  EXPECT_EQ(std::vector<uint8_t>(file.begin() + 512, file.end()), pict);
}

// The size is checked before the file is made: 24 bytes are too few, the call raises -108, and no
// empty file is left behind.
TEST_F(PictureFiles, ATinyPictureIsRefusedBeforeAnyFile) {
  const std::vector<uint8_t> bytes(24, 0);
  mUFO* ufo = mGetUFOFromBin(bytes.data(), 24);
  EXPECT_EQ(oPROTECT(oMakeUFOFile(named("tiny.pict"), ufo)), -108);
  EXPECT_FALSE(std::filesystem::exists(home.at("tiny.pict")));
  oDisposeUFO(ufo);
}

// The parent folder does not exist. Writing a picture does not create it, so the call has to raise
// an error and the folder must still be missing afterwards.
TEST_F(PictureFiles, AFileThatCannotBeMadeIsReported) {
  mUFO* ufo = halfBlack({0, 0, 20, 10, 0, 0});
  EXPECT_NE(oPROTECT(oMakeUFOFile(named("missing/new.pict"), ufo)), 0);
  EXPECT_FALSE(std::filesystem::exists(home.at("missing")));
  oDisposeUFO(ufo);
}

TEST_F(ForeignPictures, TheClipboardTakesThePictureAndItsPNG) {
  mUFO* ufo = halfBlack({0, 0, 20, 10, 0, 0});
  oSetClipboardUFO(ufo, false, 0);
  const std::vector<std::string> types = oGetBackend().clipboardTypes();
  EXPECT_NE(std::find(types.begin(), types.end(), "image/x-pict"), types.end());
  EXPECT_NE(std::find(types.begin(), types.end(), "image/png"), types.end());
  std::string png;
  ASSERT_TRUE(oGetBackend().readClipboard("image/png", &png));
  // A PNG starts with the byte 89 and then the letters, so the name is looked for from the second
  // byte.
  EXPECT_EQ(png.substr(1, 3), "PNG");
  mUFO* pasted = oGetClipboardUFO();
  ASSERT_NE(pasted, nullptr);
  // Equal bytes show that the picture itself came back, not one rebuilt from the PNG beside it.
  EXPECT_EQ(bytesOf(pasted), bytesOf(ufo));
  EXPECT_EQ(pasted->movieflat, nullptr) << "no movie on a system without movies";
  oDisposeUFO(pasted);
  oDisposeUFO(ufo);
}

// PNG bytes of a block, black over its left half and white over the rest.
std::string halfBlackPNG(int width, int height) {
  mUFO* ufo = halfBlack({0, 0, static_cast<oCoord>(width), static_cast<oCoord>(height), 0, 0});
  const std::string png = oUFOToPNG(ufo);
  oDisposeUFO(ufo);
  return png;
}

// A flavour is set between oStartToCopy and oFlushCopy. ASSERT_TRUE needs a function returning
// void, and when it fails it leaves only this helper, so the calling test still goes on.
void putPNG(const std::string& png) {
  ASSERT_TRUE(oStartToCopy());
  oSetClipboardFlavour("image/png", png);
  oFlushCopy();
}

TEST_F(ForeignPictures, APNGAnotherProgramPutIsThePicturePasted) {
  putPNG(halfBlackPNG(30, 12));
  int32_t kinds = 0;
  oGetClipboardInfo(&kinds);
  // Only the picture bit is tested, since the clipboard may report other kinds as well.
  EXPECT_EQ(kinds & kClipPicture, kClipPicture);
  mUFO* pasted = oGetClipboardUFO();
  ASSERT_NE(pasted, nullptr);
  int32_t w = 0, h = 0, points = 0;
  oGetUFOInfo(pasted, &w, &h, nullptr, &points, nullptr);
  EXPECT_EQ(w, 30);
  EXPECT_EQ(h, 12);
  // The map is larger than the 30 by 12 picture, so one drawn too large or out of place would
  // leave ink outside the expected columns 0 to 14 and rows 0 to 11.
  oZone zone = {0, 0, 60, 40, 0, 0};
  std::unique_ptr<oPixMap> map(oNewPixMap(&zone, 16, occXRGB));
  map->eraseZone(&zone);
  oDrawUFO(pasted, map.get(), 0, 0);
  mResetThePort();
  const Ink ink = inkOf(static_cast<oSurface*>(map->internalport));
  EXPECT_EQ(ink.left, 0);
  EXPECT_EQ(ink.top, 0);
  EXPECT_EQ(ink.right, 14) << "the black half, drawn as the picture";
  EXPECT_EQ(ink.bottom, 11);
  oDisposeUFO(pasted);
}

TEST_F(ForeignPictures, APNGThatCannotBeDecodedIsReported) {
  // The eight signature bytes are right, so the data is taken for a PNG, but the 40 letters after
  // them are no valid chunk and decoding fails.
  putPNG(std::string("\x89PNG\r\n\x1a\n") + std::string(40, 'x'));
  mUFO* pasted = nullptr;
  EXPECT_EQ(oPROTECT(pasted = oGetClipboardUFO()), 13155);
  oDropError();
  EXPECT_EQ(pasted, nullptr);
}

// A movie alone on the clipboard comes in as the picture of its first
// frame, carrying the movie.
TEST_F(ForeignPictures, AMovieOnTheClipboardIsThePictureOfItsFirstFrameWithTheMovie) {
  TempHome home;
  // The three bytes FF 00 00 are one red pixel in rgb24. They are built from two strings because a
  // literal would end at its first zero byte.
  const std::string movie = ThreeFrameMovie(home, std::string(1, '\xFF') + std::string(2, '\0'), "qtrle", "rgb24");
  ASSERT_TRUE(oStartToCopy());
  oSetClipboardFlavour("video/quicktime", movie);
  oFlushCopy();
  mUFO* pasted = oGetClipboardUFO();
  ASSERT_NE(pasted, nullptr);
  int32_t width = 0, height = 0, base = 0, points = 0;
  oGetUFOInfo(pasted, &width, &height, &base, &points, nullptr);
  EXPECT_EQ(width, 4);
  EXPECT_EQ(height, 2);
  ASSERT_NE(pasted->movieflat, nullptr);
  // A movie's bytes contain zeros, so the comparison goes by the handle's size and not by a
  // terminator.
  EXPECT_EQ(std::string(*pasted->movieflat, static_cast<size_t>(mGetHandleSize(pasted->movieflat))), movie);
  oZone zone = {0, 0, 4, 2, 0, 0};
  std::unique_ptr<oPixMap> map(oNewPixMap(&zone, 16, occXRGB));
  map->eraseZone(&zone);
  oDrawUFO(pasted, map.get(), 0, 0);
  mResetThePort();
  const oSurfacePixels px = oGetSurfacePixels(static_cast<oSurface*>(map->internalport));
  EXPECT_EQ(*reinterpret_cast<const uint32_t*>(px.data) & 0xFFFFFF, 0xFF0000u) << "red, as the first frame";
  // One row down and 12 bytes in is column 3 of row 1 at 4 bytes a pixel, the bottom right corner
  // of the 4 by 2 frame.
  EXPECT_EQ(*reinterpret_cast<const uint32_t*>(px.data + px.stride + 12) & 0xFFFFFF, 0u) << "its last pixel black";
  oDisposeUFO(pasted);
}

// A click on a picture: a single one is not used; a double one plays the
// picture's movie in place (its last frame is left on the widget at the
// picture's corner) and is used, or is not used without a movie; a movie
// that cannot be read raises 13407. The picture stays as it was.
TEST_F(ForeignPictures, ADoubleClickPlaysThePicturesMovieInPlace) {
  TempHome home;
  EXPECT_TRUE(mQuickTimeCapable());
  const std::string movie = ThreeFrameMovie(home, std::string(1, '\xFF') + std::string(2, '\0'), "qtrle", "rgb24");
  const uint32_t kRed = 0xFF0000, kLastGrey = 0x808080, kWhite = 0xFFFFFF;
  const struct {
    const char* name;
    bool doubleClick;
    std::string movie;
    bool used;
    int16_t code;
    // The click does not draw the picture itself, so wherever no movie plays the widget stays
    // white as erased.
    uint32_t corner, last;  // the widget's pixels at (5, 3) and (8, 4) after
  } cases[] = {
      {"single click", false, movie, false, 0, kWhite, kWhite},
      {"without a movie", true, "", false, 0, kWhite, kWhite},
      {"with a movie", true, movie, true, 0, kRed, kLastGrey},
      {"with a damaged movie", true, std::string("\x09\x08\x07", 3), false, 13407, kWhite, kWhite},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    mUFO* ufo = halfBlack({0, 0, 20, 10, 0, 0});
    if (!c.movie.empty()) mAttachQuickTime(ufo, c.movie.data(), static_cast<int32_t>(c.movie.size()));
    const std::vector<uint8_t> before = bytesOf(ufo);
    oSurface* surface = oNewSurface(30, 20);
    oWidget widget;
    widget.internalport = surface;
    const oZone zone = {0, 0, 30, 20, 0, 0};
    widget.initWidget(&zone);
    widget.eraseZone(&zone);
    oDoubleClick = c.doubleClick;
    // The picture is placed at (5, 3), so this point is inside it. The movie, 4 by 2 from the same
    // corner, covers columns 5 to 8 and rows 3 to 4; (8, 4) is its last pixel and (9, 5) the first
    // one diagonally beyond it.
    oPoint where = {6, 4};
    bool used = false;
    const int16_t code = oPROTECT(used = oClickUFO(ufo, &widget, 5, 3, &where, nullptr, nullptr));
    if (code) oDropError();
    // oDoubleClick is global, so it is put back before the next case or test can see it.
    oDoubleClick = 0;
    mResetThePort();
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(used, c.used);
    const oSurfacePixels px = oGetSurfacePixels(surface);
    const auto pixel = [&px](int x, int y) {
      return *reinterpret_cast<const uint32_t*>(px.data + y * px.stride + 4 * x) & 0xFFFFFF;
    };
    EXPECT_EQ(pixel(5, 3), c.corner);
    EXPECT_EQ(pixel(8, 4), c.last) << "the last pixel of the last frame";
    EXPECT_EQ(pixel(9, 5), kWhite) << "nothing beyond the movie's 4 x 2 pixels";
    EXPECT_EQ(bytesOf(ufo), before);
    // The widget outlives the surface until the end of the pass, so its pointer is cleared first
    // and never points at a surface already disposed of.
    widget.internalport = nullptr;
    oDisposeSurface(surface);
    oDisposeUFO(ufo);
  }
}

// The colour image PostScript output writes of a pixel map.
std::string colourImage(int32_t kind, int width, int height, const oColor& colour) {
  oZone zone = {0, 0, width, height, 0, 0};
  std::unique_ptr<oPixMap> map(oNewPixMap(&zone, 16, occXRGB));
  map->paintZone(&zone, &colour);
  oOMemoryStream* out = oNewOMemoryStream(256);
  RestoreColorPix2({out, kind, "10 20 ", false, 16, 300}, 10, 20, map.get());
  char* text = nullptr;
  int32_t length = 0;
  out->finish(&text, &length);
  // The text is copied by its length into the result before its memory is given back.
  std::string result(text, static_cast<size_t>(length));
  oDisposeMem(text);
  return result;
}

// Memory streams end lines as the program's text does, with CR.
TEST_F(ForeignPictures, ColourImagesAreSixHexDigitsAPixelInRowsOfLines) {
  // The colour's fourth component, 255, does not appear in the output: a pixel is written as
  // 12ABF0 only. The 33 pixels make two groups of 16 and one of 1. The blanks between groups do no
  // harm, because readhexstring skips characters that are not hex digits.
  const std::string plain = colourImage(0, 33, 1, {0x12, 0xAB, 0xF0, 255});
  const std::string pixels16 = [] {
    std::string s;
    for (int i = 0; i < 16; ++i) s += "12ABF0";
    return s;
  }();
  EXPECT_EQ(plain, "gsave /mUFOpicstr 50 string def 10 20 translate\r33 1 8 [1 0 0 1 0 0]"
                   "{currentfile mUFOpicstr readhexstring pop } false 3 colorimage\r" +
                       pixels16 + " " + pixels16 + " 12ABF0\rgrestore\r");
  // The count of 60000 for 200 by 200 pixels is above 32767, the most a signed 16-bit number
  // holds. This kind puts XI before the data and XH after it, where the plain kind writes out its
  // own setup and grestore.
  const std::string procedures = colourImage(1, 200, 200, oBlack);
  EXPECT_NE(procedures.find("%%BeginData: 60000\rXI\r%000000"), std::string::npos) << "counts in 32 bits";
  EXPECT_EQ(procedures.substr(procedures.size() - 14), "\r%%EndData\rXH\r");
}

TEST_F(ForeignPictures, TheSignatureNamesItsCreatorFourteenBytesBefore) {
  // As listed, the signature starts 16 bytes in; taking out two bytes puts it at 14, exactly 14
  // after the creator code 45 78 B9 72.
  std::vector<uint8_t> block = {'E', 'x', 0xB9, 'r', 0, 0, 0, 7, 0, 0, 0, 0, 0, 10, 0, 20,
                                'G', 'r', 0x89, 'p', 'h', 0xAF, 'b', 'j'};
  block.erase(block.begin() + 14, block.begin() + 16);  // 14 bytes from the code to the signature
  mUFO* ufo = halfBlack({0, 0, 20, 10, 0, 0}, block);
  EXPECT_EQ(GetPictSignature(ufo), 0x4578B972u);
  oDisposeUFO(ufo);
}

// The signature's first byte must lie within the first 1024 bytes and at
// least 14 from the start; the creator code is the 4 bytes 14 before it.
TEST_F(ForeignPictures, TheSignatureStartsWithinTheFirst1024BytesAndAtLeast14In) {
  const struct {
    const char* name;
    size_t size;
    std::vector<size_t> starts;
    uint32_t creator;
  } cases[] = {
      {"at 1023", 1040, {1023}, 0x41626364u},
      {"at 1023, ending the picture", 1031, {1023}, 0x41626364u},
      {"at 1023, cut off by the picture's end", 1030, {1023}, 0},
      {"at 1024", 1040, {1024}, 0},
      {"at 14", 40, {14}, 0x41626364u},
      {"at 13", 40, {13}, 0},
      {"at 0", 40, {0}, 0},
      {"at 13, then at 100", 200, {13, 100}, 0x41626364u},
  };
  for (const auto& c : cases) {
    std::vector<uint8_t> bytes(c.size, 0);
    for (size_t start : c.starts) {
      const uint8_t signature[] = {'G', 'r', 0x89, 'p', 'h', 0xAF, 'b', 'j'};
      // The copy is cut to what fits, so the picture of 1030 bytes gets 7 of the 8 and the vector
      // is not overrun.
      std::copy(signature, signature + std::min<size_t>(8, c.size - start), bytes.begin() + start);
      // The code is written for the start at 1024 too, so the 0 expected there comes from the
      // limit and not from a missing code. For a start at 14 it fills bytes 0 to 3.
      if (start >= 14) std::copy_n("Abcd", 4, bytes.begin() + (start - 14));
    }
    mUFO* ufo = mGetUFOFromBin(bytes.data(), static_cast<int32_t>(bytes.size()));
    EXPECT_EQ(GetPictSignature(ufo), c.creator) << c.name;
    oDisposeUFO(ufo);
  }
}
}  // namespace
