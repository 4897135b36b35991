// Pictures recorded through the picture port: the port's geometry, what
// is recorded, walking the bytes back to the operations, playing them as
// the direct drawing draws, and refusing damaged pictures.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/fonttable.h"
#include "base/nativeport.h"
#include "base/outputport.h"
#include "base/pixmap.h"
#include "platform/fonts.h"
#include "platform/mufo.h"
#include "platform/pictcodec.h"
#include "platform/pictport.h"
#include "support/ink.h"
#include "support/runtime.h"

namespace {
// Copies the bytes out, so the vector stays usable after the handle is disposed of. The handle
// must not be null, since it is dereferenced here, and it remains the caller's to dispose of.
std::vector<uint8_t> bytesOf(mHandle h) {
  const auto* p = reinterpret_cast<const uint8_t*>(*h);
  return {p, p + mGetHandleSize(h)};
}

// Ends the recording and takes charge of the handle that finish gives: its bytes are copied first,
// then it is disposed of.
std::vector<uint8_t> finished(oPictPort* port) {
  mHandle pict = port->finish();
  std::vector<uint8_t> bytes = bytesOf(pict);
  mDisposeHandle(pict);
  return bytes;
}

// Gathers the operations by copying each one, but their data pointers still lead into pict, so the
// caller must keep that vector alive and unchanged while it reads them. The callback returns true
// to let the walk go on. A refused picture fails the test without stopping it, and whatever was
// gathered up to then is returned.
std::vector<oPictOp> walked(const std::vector<uint8_t>& pict) {
  std::vector<oPictOp> ops;
  EXPECT_TRUE(oWalkPicture(pict.data(), pict.size(), [&](const oPictOp& op) {
    ops.push_back(op);
    return true;
  }));
  return ops;
}

// The codes are plain numbers, so unlike the operations they can outlive the picture's bytes.
std::vector<uint16_t> opcodesOf(const std::vector<oPictOp>& ops) {
  std::vector<uint16_t> codes;
  for (const oPictOp& op : ops) codes.push_back(op.opcode);
  return codes;
}

// Reads a signed word, high byte first, whatever the machine's own order: the bytes 0xFF 0xF1 give
// -15. An unsigned word, such as a size, has to be cast back by the caller.
int16_t wordAt(const uint8_t* p) { return static_cast<int16_t>(p[0] << 8 | p[1]); }

class PictPort : public ModelTest {
 protected:
  // Document fonts are kept outside the port, so they are reset here. Left in place, the fonts one
  // test includes could add their spaces to the pictures of the next.
  void TearDown() override {
    opsResetDocFonts();
    ModelTest::TearDown();
  }
};

TEST_F(PictPort, TheResolutionGivesTheUnitsOfSixteenPoints) {
  // The units follow the resolution over 72: 288 / 72 = 4 units to a point, hence 64 for sixteen
  // points. A resolution of 0 gives the same units as 72.
  const struct {
    int32_t resArg;
    oCoord sixteenPoints, onePoint;
  } cases[] = {{0, 16, 1}, {288, 64, 4}, {72, 16, 1}};
  for (const auto& c : cases) {
    oPictPort* port = oNewPictPort({0, 0, 100, 40, 0, 0}, occXRGB, 0, 0, c.resArg);
    EXPECT_EQ(port->sixteenPoints, c.sixteenPoints) << c.resArg;
    EXPECT_EQ(port->onePoint, c.onePoint) << c.resArg;
    // A new port makes itself the current one, so each is finished before the next round makes
    // another.
    EXPECT_EQ(oCurrentPort(), port);
    finished(port);
  }
}

// The clip reaches past the frame by a quarter of its size and 5 more on each side. For a height
// of 40 that is 10 + 5 = 15, so top -15 and bottom 55; for a width of 100 it is 25 + 5 = 30, so
// left -30 and right 130.
TEST_F(PictPort, TheFrameIsClippedAQuarterAndFiveAroundIt) {
  const std::vector<uint8_t> pict = finished(oNewPictPort({0, 0, 100, 40, 0, 0}, occXRGB, 0, 0, 0));
  // The picture's first word holds the low 16 bits of its size. The cast to unsigned matters from
  // 32768 on: a size of 40000 would read as -25536 from wordAt.
  EXPECT_EQ(pict.size() & 0xFFFF, static_cast<size_t>(static_cast<uint16_t>(wordAt(pict.data()))));
  // The frame follows the size word as top, left, bottom, right, so bottom lies at byte 6 and
  // right at byte 8. An oZone is written in another order: left, top, right, bottom.
  EXPECT_EQ(wordAt(pict.data() + 6), 40) << "frame bottom";
  EXPECT_EQ(wordAt(pict.data() + 8), 100) << "frame right";
  const std::vector<oPictOp> ops = walked(pict);
  ASSERT_GE(ops.size(), 3u);
  EXPECT_EQ(ops[0].opcode, kOpVersion);
  EXPECT_EQ(ops[1].opcode, kOpHeader);
  EXPECT_EQ(wordAt(ops[1].data), -2) << "version";
  EXPECT_EQ(wordAt(ops[1].data + 4), 72) << "resolution";
  // Points into ops, which must not change from here on. If several clips were recorded, the last
  // one would be checked.
  const oPictOp* clip = nullptr;
  for (const oPictOp& op : ops)
    if (op.opcode == kOpClip) clip = &op;
  ASSERT_TRUE(clip);
  // The region's own length word comes first in the data, so its top, left, bottom and right start
  // at byte 2.
  EXPECT_EQ(wordAt(clip->data + 2), -15);
  EXPECT_EQ(wordAt(clip->data + 4), -30);
  EXPECT_EQ(wordAt(clip->data + 6), 55);
  EXPECT_EQ(wordAt(clip->data + 8), 130);
}

TEST_F(PictPort, EveryDocumentFontIsDeclaredByASpaceBeforeAnyDrawing) {
  const oFontID times = oStandardFont('t');
  const oFontID helvetica = oStandardFont('h');
  const oFontID timesBold = {times.font, 18, kStyleBold};
  // Times appears twice, plain and as 18 point bold. Each combination of font, size and style
  // counts as a font of its own, which makes three spaces.
  for (const oFontID& font : {timesBold, helvetica, times}) opsIncludeDocFont(oGetFontIndex(&font, font.size));
  oPictPort* port = oNewPictPort({0, 0, 100, 40, 0, 0}, occXRGB, 0, 0, 0);
  const oZone z = {1, 1, 5, 5, 0, 0};
  port->paintZone(&z, &oBlack);
  const std::vector<uint8_t> pict = finished(port);  // the ops point into it
  const std::vector<oPictOp> ops = walked(pict);
  std::vector<std::string> texts;
  std::vector<int16_t> sizes;
  bool drewFirst = false;
  for (const oPictOp& op : ops) {
    // Counts the texts met before the rectangle. Had the drawing come ahead of any of the three
    // spaces, the size would be below 3 here and the flag would stay false.
    if (op.opcode == kOpPaintRect) drewFirst = texts.size() == 3;
    if (op.opcode == kOpTextSize) sizes.push_back(wordAt(op.data));
    // The text's data starts with four bytes of position, then a count byte, then the characters,
    // which have no terminating zero. The count must therefore be passed to the string.
    if (op.opcode == kOpLongText) texts.emplace_back(reinterpret_cast<const char*>(op.data + 5), op.data[4]);
  }
  EXPECT_EQ(texts, (std::vector<std::string>{" ", " ", " "}));
  EXPECT_EQ(sizes.size(), 3u) << "a font for each space";
  EXPECT_TRUE(drewFirst);
}

TEST_F(PictPort, FinishingAsAnObjectGivesThePictureWithoutAMovie) {
  oPictPort* port = oNewPictPort({0, 0, 100, 40, 0, 0}, occXRGB, 0, 0, 0);
  const oZone z = {10, 10, 20, 20, 0, 0};
  port->paintZone(&z, &oBlack);
  // The picture stays with the object here, so its bytes are copied with bytesOf, which leaves the
  // handle alone, and the object is disposed of as a whole at the end.
  mUFO* ufo = port->finishUFO();
  EXPECT_EQ(ufo->movieflat, nullptr);
  EXPECT_EQ(ufo->tactile.bottom, 40);
  EXPECT_EQ(ufo->tactile.right, 100);
  const std::vector<uint8_t> pict = bytesOf(ufo->pict);
  const std::vector<uint16_t> codes = opcodesOf(walked(pict));
  EXPECT_NE(std::find(codes.begin(), codes.end(), kOpPaintRect), codes.end());
  oDisposeUFO(ufo);
}

TEST_F(PictPort, CommentsCarryTheirBytesAsKindWE) {
  oPictPort* port = oNewPictPort({0, 0, 10, 10, 0, 0}, occXRGB, 0, 0, 0);
  port->comment(3, "abc");
  const std::vector<uint8_t> pict = finished(port);  // the ops point into it
  const std::vector<oPictOp> ops = walked(pict);
  // The comment is the last operation the walk hands over; the opcode that ends the picture is not
  // passed to the callback.
  const oPictOp& last = ops.back();
  ASSERT_EQ(last.opcode, kOpLongComment);
  // 0x57 and 0x45 are the letters W and E. The kind word is followed by a length word and then by
  // the bytes themselves, from byte 4.
  EXPECT_EQ(wordAt(last.data), 0x5745);
  EXPECT_EQ(wordAt(last.data + 2), 3);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(last.data + 4), 3), "abc");
}

// A drawing made twice: directly on a pixel map, and recorded, walked and
// played on another.
class PictRoundTrip : public ModelTest {
 protected:
  static constexpr oZone kFrame = {0, 0, 160, 120, 0, 0};
  // Both maps are erased alike, so pixels that no drawing touches compare as equal. The frame is
  // copied because oNewPixMap takes a zone it may write to.
  void SetUp() override {
    ModelTest::SetUp();
    oZone a = kFrame, b = kFrame;
    direct.reset(oNewPixMap(&a, 16, occXRGB));
    played.reset(oNewPixMap(&b, 16, occXRGB));
    direct->eraseZone(&direct->portzone);
    played->eraseZone(&played->portzone);
  }
  // Calls drawing twice, first on the direct map and then on a recording port, so the function
  // must draw the same thing each time. The picture is played into the very frame it was recorded
  // with, which leaves no scaling to blur the comparison. The bytes are returned for tests that
  // also look at the operations.
  std::vector<uint8_t> record(const std::function<void(oGraphPort*)>& drawing) {
    drawing(direct.get());
    oPictPort* port = oNewPictPort(kFrame, occXRGB, 0, 0, 0);
    drawing(port);
    std::vector<uint8_t> pict = finished(port);
    EXPECT_TRUE(oPlayPicture(pict.data(), pict.size(), played.get(), kFrame));
    return pict;
  }
  // The count of pixels that differ by more than a little in any colour.
  int differing() const {
    const oSurfacePixels a = oGetSurfacePixels(static_cast<oSurface*>(direct->internalport));
    const oSurfacePixels b = oGetSurfacePixels(static_cast<oSurface*>(played->internalport));
    int n = 0;
    for (int y = 0; y < a.height; ++y)
      for (int x = 0; x < a.width; ++x) {
        // Rows are found through each surface's own stride, which may be larger than four bytes
        // times the width.
        const uint8_t* p = a.data + y * a.stride + 4 * x;
        const uint8_t* q = b.data + y * b.stride + 4 * x;
        // Three of the four bytes are compared. A difference of 8 passes and one of 9 counts.
        for (int c = 0; c < 3; ++c)
          if (std::abs(p[c] - q[c]) > 8) {
            ++n;
            // Leaves the loop over the colours, so a pixel that differs in several of them is
            // counted once.
            break;
          }
      }
    return n;
  }
  std::unique_ptr<oPixMap> direct, played;
};

TEST_F(PictRoundTrip, ShapesWalkBackAndPlayAsDrawn) {
  const oColor red = {200, 20, 20, 255};
  const oColor blue = {20, 20, 200, 255};
  const std::vector<uint8_t> pict = record([&](oGraphPort* port) {
    const oZone rect = {10, 10, 50, 40, 0, 0};
    port->paintZone(&rect, &red);
    const oZone frame = {60, 10, 100, 40, 0, 0};
    port->frameZone(&frame, 2, &blue, oSolid, 0);
    // The line is drawn between startDeluxeLine and endLine: moveTo places its start and the
    // single lineTo gives the one kOpLine expected below.
    port->startDeluxeLine(3, &oBlack, oSolid, 0);
    port->moveTo(10, 60);
    port->lineTo(150, 70);
    port->endLine();
    const oPoint triangle[] = {{110, 10}, {150, 40}, {110, 40}};
    port->paintPolygon(3, triangle, &blue, 0, 0, 0);
    const oZone oval = {20, 80, 60, 110, 0, 0};
    port->paintCircle(&oval);
  });
  // Keeps the five drawing opcodes and drops the others the walk gives, such as the version,
  // header and clip, so that the order of the shapes can be compared exactly.
  const std::vector<uint16_t> drawing = [&] {
    std::vector<uint16_t> codes;
    for (uint16_t c : opcodesOf(walked(pict)))
      if (c == kOpPaintRect || c == kOpFrameRect || c == kOpLine || c == kOpPaintPoly || c == kOpPaintOval)
        codes.push_back(c);
    return codes;
  }();
  EXPECT_EQ(drawing, (std::vector<uint16_t>{kOpPaintRect, kOpFrameRect, kOpLine, kOpPaintPoly, kOpPaintOval}));
  EXPECT_EQ(differing(), 0);
}

TEST_F(PictRoundTrip, TimesAndSymbolTextPlayWithinAPixel) {
  const int times = oGetDefaultFont('t');
  const oFontID sym = {oSymbolID, 14, 0};
  const int symbol = oGetFontIndex(&sym, 14);
  const std::vector<uint8_t> pict = record([&](oGraphPort* port) {
    port->drawDeluxeString("Typed x", times, 10, 40, &oBlack, 1);
    port->drawDeluxeString("abp", symbol, 10, 90, &oBlack, 1);
  });
  std::vector<std::string> names;
  // A font name is laid out like a text: its length at byte 4 and its characters from byte 5. Each
  // name is expected once, in the order the fonts are first used.
  for (const oPictOp& op : walked(pict))
    if (op.opcode == kOpFontName) names.emplace_back(reinterpret_cast<const char*>(op.data + 5), op.data[4]);
  EXPECT_EQ(names, (std::vector<std::string>{"Times", "Symbol"}));
  // The baselines at 40 and 90 put one string in each band, so the two fonts are measured
  // separately. Only the bounds of the ink are compared, each within one pixel, not the shapes of
  // the letters.
  for (const oZone band : {oZone{0, 0, 160, 60, 0, 0}, oZone{0, 60, 160, 120, 0, 0}}) {
    const Ink a = inkIn(static_cast<oSurface*>(direct->internalport), band);
    const Ink b = inkIn(static_cast<oSurface*>(played->internalport), band);
    // Makes sure the direct drawing left ink in the band, since two blank bands would prove
    // nothing.
    ASSERT_GE(a.right, a.left);
    EXPECT_NEAR(b.left, a.left, 1);
    EXPECT_NEAR(b.top, a.top, 1);
    EXPECT_NEAR(b.right, a.right, 1);
    EXPECT_NEAR(b.bottom, a.bottom, 1);
  }
}

TEST_F(PictRoundTrip, ColourAndMonochromePixelMapsPlayAsCopied) {
  oZone colourZone = {0, 0, 40, 30, 0, 0};
  std::unique_ptr<oPixMap> colour(oNewPixMap(&colourZone, 16, occXRGB));
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) {
      const oZone px = {x, y, x + 1, y + 1, 0, 0};
      // Red grows with x and green with y, so no two pixels share a colour and a shifted row or
      // swapped channel shows. The largest values, 39 * 6 = 234 and 29 * 8 = 232, still fit a
      // byte.
      const oColor c = {static_cast<uint8_t>(x * 6), static_cast<uint8_t>(y * 8), static_cast<uint8_t>(x ^ y), 255};
      colour->paintZone(&px, &c);
    }
  // A width of 37 leaves five pixels over after four whole bytes, so the rows end in a partly used
  // byte. The pixel set at 36 lies in that last byte.
  oZone monoZone = {0, 0, 37, 21, 0, 0};
  std::unique_ptr<oPixMap> mono(oNewPixMap(&monoZone, 16, occMono));
  mono->eraseZone(&monoZone);
  for (int i = 0; i < 21; ++i) mono->setPixel(i, i, 1);
  mono->setPixel(36, 0, 1);
  const std::vector<uint8_t> pict = record([&](oGraphPort* port) {
    // The two copies lie apart and inside the frame: the first covers 10 to 50 across, the second
    // 80 to 117. Colour is recorded as direct bits and monochrome as packed bits.
    port->restorePix(10, 10, colour.get());
    port->restorePix(80, 60, mono.get());
  });
  const std::vector<uint16_t> codes = opcodesOf(walked(pict));
  EXPECT_NE(std::find(codes.begin(), codes.end(), kOpDirectBitsRect), codes.end());
  EXPECT_NE(std::find(codes.begin(), codes.end(), kOpPackBitsRect), codes.end());
  EXPECT_EQ(differing(), 0);
}

TEST_F(PictRoundTrip, IntegralSignsAndHornsPlayAsDrawn) {
  record([&](oGraphPort* port) {
    const oZone sign = {10, 10, 30, 70, 0, 0};
    port->integralSign(&sign, 0, 1, 0, 3, 0);
    const oZone horn = {60, 10, 80, 50, 0, 0};
    port->paintHorn(&horn, 3, 1, 0);
  });
  EXPECT_LE(differing(), 4) << "antialiased edges become one-bit ink";
}

class DamagedPictures : public ModelTest {
 protected:
  // The comment is drawn last on purpose: the test below finds its bytes by counting back from the
  // end of the picture.
  std::vector<uint8_t> small() {
    oPictPort* port = oNewPictPort({0, 0, 20, 20, 0, 0}, occXRGB, 0, 0, 0);
    const oZone z = {1, 1, 5, 5, 0, 0};
    port->paintZone(&z, &oBlack);
    port->comment(4, "abcd");
    return finished(port);
  }
};

TEST_F(DamagedPictures, TruncatedOverlongAndHugePicturesAreRefused) {
  std::vector<uint8_t> pict = small();
  // Without a callback the walk just checks the picture. This one must pass, or the refusals below
  // would mean nothing.
  ASSERT_TRUE(oWalkPicture(pict.data(), pict.size(), nullptr));
  // Every cut leaves at least 11 bytes, one more than the size word and the frame take up.
  for (size_t cut = 1; cut < pict.size() - 10; ++cut) {
    const std::vector<uint8_t> truncated(pict.begin(), pict.end() - cut);
    EXPECT_FALSE(oWalkPicture(truncated.data(), truncated.size(), nullptr)) << "cut " << cut;
  }
  // The comment's length word made longer than what follows it.
  std::vector<uint8_t> overlong = pict;
  // Counts back over the end opcode (2), the four letters (4) and the kind and length words (4),
  // which gives the start of the comment's data. Its opcode is the word just before.
  const size_t comment = overlong.size() - 2 - 4 - 4;
  ASSERT_EQ(wordAt(overlong.data() + comment - 2), kOpLongComment);
  // Changes the high byte of the length, so 4 becomes 0x7F04, or 32516, far more than the bytes
  // left.
  overlong[comment + 2] = 0x7F;
  EXPECT_FALSE(oWalkPicture(overlong.data(), overlong.size(), nullptr));
  // Padded with no-operation opcodes to 2,000,000 bytes, then one more.
  std::vector<uint8_t> huge(pict.begin(), pict.end() - 2);
  // The end opcode was dropped above and is put back after the zeros, so the picture stays well
  // formed and its size alone decides.
  huge.resize(2000000 - 2, 0);
  huge.push_back(0x00);
  huge.push_back(0xFF);
  EXPECT_TRUE(oWalkPicture(huge.data(), huge.size(), nullptr)) << "2,000,000 bytes";
  huge.push_back(0);
  EXPECT_FALSE(oWalkPicture(huge.data(), huge.size(), nullptr)) << "2,000,001 bytes";
  oZone zone = {0, 0, 20, 20, 0, 0};
  std::unique_ptr<oPixMap> map(oNewPixMap(&zone, 16, occXRGB));
  // Playing refuses the damaged comment as well, although the rectangle before it is sound.
  EXPECT_FALSE(oPlayPicture(overlong.data(), overlong.size(), map.get(), zone));
}

TEST_F(DamagedPictures, PackBitsRunsAndLiteralsComeBackWhole) {
  const std::vector<uint8_t> data = {1, 1, 1, 1, 2, 3, 4, 5, 5, 6};
  const std::vector<uint8_t> packed = oPackBits(data.data(), data.size());
  // A count byte above 0x80 is negative and starts a run: 0xFD is -3, so the 1 comes 1 + 3 = 4
  // times, and 0xFF is -1, so the 5 comes twice. A small count starts literals, one more than it
  // says: 2 is followed by 2, 3, 4 and 0 by the lone 6.
  EXPECT_EQ(packed, (std::vector<uint8_t>{0xFD, 1, 2, 2, 3, 4, 0xFF, 5, 0, 6}));
  std::vector<uint8_t> out(data.size());
  EXPECT_TRUE(oUnpackBits(packed.data(), packed.size(), out.data(), out.size()));
  EXPECT_EQ(out, data);
  // Without its last byte the data ends on the count 0, whose one literal is missing, so unpacking
  // fails.
  EXPECT_FALSE(oUnpackBits(packed.data(), packed.size() - 1, out.data(), out.size()));
}
}  // namespace
