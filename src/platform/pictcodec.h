// Pictures in the platform picture format (version 2 written, versions 1
// and 2 read): a 16-bit size word, the frame, then opcodes with their data.
// The writer records what the picture port draws; the walker steps over
// any opcode by the published lengths, checking each against the end;
// the player draws the subset the writer writes, and bit copies, on a
// native port.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/color.h"
#include "base/port.h"
#include "base/zone.h"

class oNativePort;
class oPixMap;

// Pictures larger than this are refused.
constexpr size_t kLargestPicture = 2000000;

// Opcodes the writer uses.
enum : uint16_t {
  kOpClip = 0x0001,
  kOpTextFont = 0x0003,
  kOpTextFace = 0x0004,
  kOpTextMode = 0x0005,
  kOpPenSize = 0x0007,
  kOpPenMode = 0x0008,
  kOpTextSize = 0x000D,
  kOpVersion = 0x0011,
  kOpForeColor = 0x001A,
  kOpBackColor = 0x001B,
  kOpDefHilite = 0x001E,
  kOpLine = 0x0020,
  kOpLongText = 0x0028,
  kOpFontName = 0x002C,
  kOpFrameRect = 0x0030,
  kOpPaintRect = 0x0031,
  kOpEraseRect = 0x0032,
  kOpFrameOval = 0x0050,
  kOpPaintOval = 0x0051,
  kOpFrameArc = 0x0060,
  kOpPaintArc = 0x0061,
  kOpFramePoly = 0x0070,
  kOpPaintPoly = 0x0071,
  kOpBitsRect = 0x0090,
  kOpPackBitsRect = 0x0098,
  kOpDirectBitsRect = 0x009A,
  kOpShortComment = 0x00A0,
  kOpLongComment = 0x00A1,
  kOpEndPicture = 0x00FF,
  kOpHeader = 0x0C00,
};

// Transfer modes of bit copies and text.
enum : int16_t { kSrcCopy = 0, kSrcOr = 1 };

// Writes a version 2 picture.
class oPictWriter {
 public:
  // The picture's frame and resolution (dots per inch) in its header.
  oPictWriter(const oZone& frame, int32_t resolution);

  void clip(const oZone& zone);
  void foreColor(const oColor& c);
  void backColor(const oColor& c);
  void penSize(oCoord width, oCoord height);
  void penMode(int16_t mode);
  void line(oPoint from, oPoint to);
  // kOpFrameRect, kOpPaintRect, kOpEraseRect, kOpFrameOval, kOpPaintOval.
  void shape(uint16_t opcode, const oZone& zone);
  // kOpFrameArc or kOpPaintArc: degrees clockwise from twelve o'clock.
  void arc(uint16_t opcode, const oZone& zone, int16_t startAngle, int16_t arcAngle);
  // kOpFramePoly or kOpPaintPoly.
  void polygon(uint16_t opcode, const oPoint* points, int npoints);
  // The font's family number and name, then its size and face.
  void font(int16_t family, const std::string& name, int16_t size, uint8_t face);
  void textMode(int16_t mode);
  // Text of any length, in pieces of 255 bytes from the one point.
  void text(oPoint baseline, const std::string& bytes);
  // One-bit rows (a set bit dark, the leftmost pixel the highest bit).
  void bitmap(const uint8_t* rows, int32_t rowBytes, int32_t width, int32_t height, const oZone& dest, int16_t mode);
  // 32-bit pixels pad, red, green, blue.
  void directPixels(const uint8_t* rows, int32_t rowBytes, int32_t width, int32_t height, const oZone& dest,
                    int16_t mode);
  void comment(int16_t kind, const void* data, int32_t size);

  // Ends the picture and gives its bytes; the writer is spent.
  std::vector<uint8_t> finish();

 private:
  void op(uint16_t opcode);
  void word(int32_t value);
  void longWord(uint32_t value);
  void rect(const oZone& zone);
  void point(oCoord x, oCoord y);
  void packedRow(const uint8_t* row, int32_t length, int32_t rowBytes);
  void pad();
  std::vector<uint8_t> bytes;
};

// One opcode as the walker meets it: its data follow it in the picture.
struct oPictOp {
  uint16_t opcode;
  const uint8_t* data;
  size_t length;
};

// The frame and version of a picture (2 unless its version word says 1);
// false when it is too short for a frame.
bool oPictFrame(const uint8_t* pict, size_t size, oZone* frame, int* version);
// Steps over every opcode until the end opcode, calling visit for each;
// false, having read nothing past the end, when the picture is shorter
// than an opcode's length says, larger than kLargestPicture, has no end
// opcode, or visit answers false.
bool oWalkPicture(const uint8_t* pict, size_t size, const std::function<bool(const oPictOp&)>& visit);

// Called with each comment the player meets: its kind, data and size.
using oPictCommentProc = std::function<void(int16_t kind, const uint8_t* data, int32_t size)>;
// Draws the picture scaled from its frame into the zone of the port;
// false when it cannot be walked (nothing drawn then is taken back).
bool oPlayPicture(const uint8_t* pict, size_t size, oNativePort* port, const oZone& dest,
                  const oPictCommentProc& comments = nullptr);

// PackBits: runs of up to 128 equal bytes as a count byte 257 - n and the
// byte, other bytes as a count n - 1 and the n bytes.
std::vector<uint8_t> oPackBits(const uint8_t* data, size_t length);
// Unpacks into exactly length bytes; false when the data end first.
bool oUnpackBits(const uint8_t* packed, size_t packedLength, uint8_t* out, size_t length);
