/*
 * Writes QuickDraw pictures, measures their opcodes and draws them on a port. oPictWriter appends
 * big-endian opcodes and data to one byte vector until finish() closes it. For reading,
 * oWalkPicture finds the length of an opcode's data with dataLength, checks it against the end of
 * the picture and hands it to a visitor. oPlayPicture walks once to check and once to draw, with
 * Player keeping the pen, colours, font and clip between opcodes. Player relies on the lengths
 * already checked, so its offsets have to stay in step with dataLength and its helpers.
 */
#include "platform/pictcodec.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>

#include "base/backend.h"
#include "base/fonttable.h"
#include "base/nativeport.h"
#include "base/pixmap.h"
#include "platform/fonts.h"

namespace {
// Pins a coordinate to the 16-bit range instead of letting it wrap: 40000 becomes 32767, not a
// negative number.
int16_t clamp16(int64_t v) { return static_cast<int16_t>(std::clamp<int64_t>(v, INT16_MIN, INT16_MAX)); }
// Signed, for coordinates and angles; sizes and byte counts go through readUWord, so that 0x8000
// and above do not turn negative.
int16_t readWord(const uint8_t* p) { return static_cast<int16_t>(p[0] << 8 | p[1]); }
uint16_t readUWord(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }
// The bytes are widened to unsigned before the shift, since a first byte of 0x80 or more shifted
// by 24 would overflow an int.
uint32_t readLong(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 |
         p[3];
}
// A rectangle as top, left, bottom, right.
oZone readRect(const uint8_t* p) {
  // The picture stores the vertical coordinate first, while oZone starts with left, so the words
  // are picked in crossed order.
  return {readWord(p + 2), readWord(p), readWord(p + 6), readWord(p + 4), 0, 0};
}
// Undoes the writer's multiplication by 257: 0x80 is stored as 0x8080 and comes back as 0x80.
uint8_t high(uint16_t component) { return static_cast<uint8_t>(component >> 8); }
}  // namespace

// --- Writing ---

oPictWriter::oPictWriter(const oZone& frame, int32_t resolution) {
  // Holds the place of the size word, which finish() fills in. The frame must follow at byte 2,
  // where oPictFrame reads it.
  word(0);
  rect(frame);
  // With 2 bytes of size and 8 of frame before it, this opcode falls at byte 10 and 0x02FF at byte
  // 12, where oWalkPicture insists on finding them.
  op(kOpVersion);
  word(0x02FF);
  op(kOpHeader);
  word(-2);
  word(0);
  // Resolutions are fixed point with 16 fraction bits, so 72 is written as 0x00480000.
  longWord(static_cast<uint32_t>(resolution) << 16);
  longWord(static_cast<uint32_t>(resolution) << 16);
  rect(frame);
  longWord(0);
  op(kOpDefHilite);
}

// Opcodes start at even offsets. Data of odd length, such as a text or a packed row, is therefore
// padded here by the next opcode, and oWalkPicture skips the same byte.
void oPictWriter::op(uint16_t opcode) {
  pad();
  word(static_cast<int16_t>(opcode));
}
// Keeps the low 16 bits, high byte first, so both negative values and unsigned ones up to 0xFFFF
// can be passed. Larger values lose their upper bits, so coordinates are clamped before they get
// here.
void oPictWriter::word(int32_t value) {
  bytes.push_back(static_cast<uint8_t>(value >> 8));
  bytes.push_back(static_cast<uint8_t>(value));
}
void oPictWriter::longWord(uint32_t value) {
  word(static_cast<int32_t>(value >> 16));
  word(static_cast<int32_t>(value & 0xFFFF));
}
void oPictWriter::rect(const oZone& z) {
  point(z.left, z.top);
  point(z.right, z.bottom);
}
// Takes x first but writes y first, the order in which Player::at reads a point back.
void oPictWriter::point(oCoord x, oCoord y) {
  word(clamp16(y));
  word(clamp16(x));
}
void oPictWriter::pad() {
  if (bytes.size() % 2) bytes.push_back(0);
}

void oPictWriter::clip(const oZone& zone) {
  op(kOpClip);
  // The length of a region that is a plain rectangle: 2 bytes for this word itself and 8 for the
  // box.
  word(10);
  rect(zone);
}

void oPictWriter::foreColor(const oColor& c) {
  op(kOpForeColor);
  // Multiplying by 257 repeats the byte in both halves of the word, so 255 becomes 0xFFFF and full
  // intensity stays full.
  for (uint8_t v : {c.red, c.green, c.blue}) word(v * 257);
}

void oPictWriter::backColor(const oColor& c) {
  op(kOpBackColor);
  for (uint8_t v : {c.red, c.green, c.blue}) word(v * 257);
}

void oPictWriter::penSize(oCoord width, oCoord height) {
  // Goes through point(), so the height is stored before the width; Player::play swaps them back.
  op(kOpPenSize);
  point(width, height);
}

void oPictWriter::penMode(int16_t mode) {
  op(kOpPenMode);
  word(mode);
}

void oPictWriter::line(oPoint from, oPoint to) {
  op(kOpLine);
  point(from.x, from.y);
  point(to.x, to.y);
}

void oPictWriter::shape(uint16_t opcode, const oZone& zone) {
  op(opcode);
  rect(zone);
}

void oPictWriter::arc(uint16_t opcode, const oZone& zone, int16_t startAngle, int16_t arcAngle) {
  op(opcode);
  rect(zone);
  word(startAngle);
  word(arcAngle);
}

void oPictWriter::polygon(uint16_t opcode, const oPoint* points, int npoints) {
  // The limit keeps the size word within 16 bits: 3000 points take 12010 bytes. Further points are
  // dropped, and a negative count is treated as none.
  npoints = std::clamp(npoints, 0, 3000);
  // Starts inside out, so that the first point sets all four sides.
  oZone box = {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN, 0, 0};
  for (int i = 0; i < npoints; ++i) {
    box = {std::min(box.left, points[i].x), std::min(box.top, points[i].y), std::max(box.right, points[i].x),
           std::max(box.bottom, points[i].y), 0, 0};
  }
  // Without points the box would stay inside out and be clamped to nonsense coordinates; an empty
  // one is written instead.
  if (npoints == 0) box = {};
  op(opcode);
  // The size counts itself and the box as well as 4 bytes a point, so a triangle has 22.
  word(10 + 4 * npoints);
  rect(box);
  for (int i = 0; i < npoints; ++i) point(points[i].x, points[i].y);
}

void oPictWriter::font(int16_t family, const std::string& name, int16_t size, uint8_t face) {
  // The length is stored in one byte, so a longer name is cut to 255.
  const std::string shortName = name.substr(0, 255);
  op(kOpFontName);
  // Counts the family word, the length byte and the name, but not this word itself: a name of 6
  // letters gives 9.
  word(static_cast<int32_t>(3 + shortName.size()));
  word(family);
  bytes.push_back(static_cast<uint8_t>(shortName.size()));
  bytes.insert(bytes.end(), shortName.begin(), shortName.end());
  op(kOpTextFont);
  // The same family number as beside the name above; Player::text uses it to look the name up.
  word(family);
  op(kOpTextSize);
  word(size);
  op(kOpTextFace);
  // A single byte, after which the next op() adds a pad byte.
  bytes.push_back(face);
}

void oPictWriter::textMode(int16_t mode) {
  op(kOpTextMode);
  word(mode);
}

void oPictWriter::text(oPoint baseline, const std::string& text) {
  // The at == 0 test lets an empty string through once, so it still writes an opcode with a length
  // byte of 0.
  for (size_t at = 0; at < text.size() || at == 0; at += 255) {
    const std::string piece = text.substr(at, 255);
    op(kOpLongText);
    point(baseline.x, baseline.y);
    bytes.push_back(static_cast<uint8_t>(piece.size()));
    bytes.insert(bytes.end(), piece.begin(), piece.end());
    if (text.empty()) break;
  }
}

// rowBytes is the row length declared in the picture, not the length given here, which is smaller
// for component planes. Readers choose between raw and packed rows, and between one and two count
// bytes, by the declared value, so the limits 8 and 250 must match those in rowsLength and
// Player::bits.
void oPictWriter::packedRow(const uint8_t* row, int32_t length, int32_t rowBytes) {
  if (rowBytes < 8) {
    bytes.insert(bytes.end(), row, row + length);
    return;
  }
  const std::vector<uint8_t> packed = oPackBits(row, length);
  if (rowBytes > 250) word(static_cast<int32_t>(packed.size()));
  else bytes.push_back(static_cast<uint8_t>(packed.size()));
  bytes.insert(bytes.end(), packed.begin(), packed.end());
}

void oPictWriter::bitmap(const uint8_t* rows, int32_t rowBytes, int32_t width, int32_t height, const oZone& dest,
                         int16_t mode) {
  // Rows are rounded up to whole 16-bit words: 17 pixels need 4 bytes.
  const int32_t pictRowBytes = (width + 15) / 16 * 2;
  const oZone bounds = {0, 0, width, height, 0, 0};
  op(kOpPackBitsRect);
  word(pictRowBytes);
  rect(bounds);
  rect(bounds);
  rect(dest);
  word(mode);
  std::vector<uint8_t> row(pictRowBytes);
  for (int32_t y = 0; y < height; ++y) {
    std::fill(row.begin(), row.end(), 0);
    // The caller's rows may be wider or narrower than the picture's. The shorter length is copied,
    // and the zeros set above fill what is left.
    std::memcpy(row.data(), rows + static_cast<size_t>(y) * rowBytes, std::min(rowBytes, pictRowBytes));
    packedRow(row.data(), pictRowBytes, pictRowBytes);
  }
}

void oPictWriter::directPixels(const uint8_t* rows, int32_t rowBytes, int32_t width, int32_t height,
                               const oZone& dest, int16_t mode) {
  const int32_t pictRowBytes = 4 * width;
  const oZone bounds = {0, 0, width, height, 0, 0};
  op(kOpDirectBitsRect);
  // Four bytes that a direct copy carries ahead of its row bytes; bitsLength and Player::bits step
  // over them.
  longWord(0xFF);
  // The top bit marks a pixel map. Readers keep the low 14 bits as the row length, which is enough
  // for 4095 pixels of 4 bytes.
  word(0x8000 | pictRowBytes);
  rect(bounds);
  word(0);                   // version
  word(4);                   // packed by components
  longWord(0);               // pack size
  longWord(72u << 16);       // resolution
  longWord(72u << 16);
  word(16);                  // direct pixels
  word(32);                  // bits a pixel
  word(3);                   // components
  word(8);                   // bits a component
  longWord(0);
  longWord(0);
  longWord(0);
  rect(bounds);
  rect(dest);
  word(mode);
  std::vector<uint8_t> planes(3 * static_cast<size_t>(width));
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* row = rows + static_cast<size_t>(y) * rowBytes;
    // A row one pixel wide is 4 bytes, below the packing limit, so it is stored as the raw pixel
    // with its unused first byte and without a count.
    if (pictRowBytes < 8) {
      bytes.insert(bytes.end(), row, row + pictRowBytes);
      continue;
    }
    // Regroups the pixels by component, leaving out the first byte of each: two pixels become R R
    // G G B B. Equal neighbours then lie side by side, where oPackBits can turn them into runs.
    for (int32_t x = 0; x < width; ++x)
      for (int c = 0; c < 3; ++c) planes[c * width + x] = row[4 * x + 1 + c];
    packedRow(planes.data(), static_cast<int32_t>(planes.size()), pictRowBytes);
  }
}

void oPictWriter::comment(int16_t kind, const void* data, int32_t size) {
  // The size word is read back as a 16-bit number; data beyond 32767 bytes is cut off. With no
  // data, the short form without a size is written and data is not touched, so it may be null.
  size = std::clamp(size, 0, 32767);
  if (size == 0) {
    op(kOpShortComment);
    word(kind);
    return;
  }
  op(kOpLongComment);
  word(kind);
  word(size);
  const auto* p = static_cast<const uint8_t*>(data);
  bytes.insert(bytes.end(), p, p + size);
}

// Ends the picture and gives its bytes away, so it must be the last call on a writer.
std::vector<uint8_t> oPictWriter::finish() {
  op(kOpEndPicture);
  // The size word holds just the low 16 bits: a picture of 70000 bytes stores 4464. oWalkPicture
  // goes by the size its caller passes and does not read this word.
  bytes[0] = static_cast<uint8_t>(bytes.size() >> 8);
  bytes[1] = static_cast<uint8_t>(bytes.size());
  return std::move(bytes);
}

// Packs bytes into runs and literals. A A A B C becomes 254 A, a run of three, then 1 B C, a
// literal of two. Empty input gives an empty result.
std::vector<uint8_t> oPackBits(const uint8_t* data, size_t length) {
  std::vector<uint8_t> out;
  size_t i = 0;
  while (i < length) {
    size_t run = 1;
    while (i + run < length && run < 128 && data[i + run] == data[i]) ++run;
    if (run >= 2) {
      // Runs of 2 to 128 give the codes 255 down to 129. Code 128 is thus never written, and
      // oUnpackBits skips it.
      out.push_back(static_cast<uint8_t>(257 - run));
      out.push_back(data[i]);
      i += run;
      continue;
    }
    size_t literal = 1;
    // A literal ends just before a pair of equal bytes, so that the pair can start a run of its
    // own.
    while (i + literal < length && literal < 128 &&
           !(i + literal + 1 < length && data[i + literal] == data[i + literal + 1]))
      ++literal;
    out.push_back(static_cast<uint8_t>(literal - 1));
    out.insert(out.end(), data + i, data + i + literal);
    i += literal;
  }
  return out;
}

// Unpacks until length bytes are written and leaves further input unread. It returns false when
// the input ends too early; what was unpacked by then stays in out.
bool oUnpackBits(const uint8_t* packed, size_t packedLength, uint8_t* out, size_t length) {
  size_t in = 0, at = 0;
  while (at < length) {
    if (in >= packedLength) return false;
    // The code is signed: 0 to 127 introduce literals, negative values runs.
    const int8_t n = static_cast<int8_t>(packed[in++]);
    if (n == -128) continue;
    if (n >= 0) {
      const size_t count = static_cast<size_t>(n) + 1;
      if (in + count > packedLength) return false;
      // A literal reaching past the end of the output is cut to the room that is left, as is a run
      // below.
      const size_t take = std::min(count, length - at);
      std::memcpy(out + at, packed + in, take);
      in += count;
      at += take;
    } else {
      if (in >= packedLength) return false;
      // Code 254 reads as -2 and gives 1 + 2 = 3 copies, the reverse of 257 - run.
      const size_t count = std::min<size_t>(1 - n, length - at);
      std::memset(out + at, packed[in++], count);
      at += count;
    }
  }
  return true;
}

// --- Walking ---

namespace {
// Stands for a length that cannot be determined, or data that does not fit; callers test for it
// before adding it to an offset.
constexpr size_t kBad = SIZE_MAX;

// The data of one walk: a position in the picture that never passes its
// end.
struct Cursor {
  const uint8_t* p;
  size_t size;
  // Compares by subtraction, because at + n could wrap around for a huge n. Testing at first keeps
  // size - at from going below zero.
  bool has(size_t at, size_t n) const { return at <= size && n <= size - at; }
};

// The length of a region or polygon that starts at `at`: its own size word.
size_t sizedByWord(const Cursor& c, size_t at, size_t least) {
  // Only the size word is checked against the end here. The region or polygon itself may still
  // reach past it, which later checks, at the latest the one in oWalkPicture, catch.
  if (!c.has(at, 2)) return kBad;
  const size_t n = readUWord(c.p + at);
  return n < least ? kBad : n;
}

// The length of the pixel rows of a bit copy: row by row with byte
// counts, or unpacked when rows are shorter than 8 bytes.
size_t rowsLength(const Cursor& c, size_t at, int32_t rowBytes, int32_t height, size_t unpackedRow) {
  // A box with its bottom above its top gives a negative height, which would become enormous once
  // cast to size_t.
  if (height < 0 || rowBytes < 0) return kBad;
  if (rowBytes < 8 || unpackedRow) {
    // Raw rows have no counts, so the length is a plain product: 10 rows of 6 bytes are 60.
    const size_t n = static_cast<size_t>(height) * (unpackedRow ? unpackedRow : static_cast<size_t>(rowBytes));
    return c.has(at, n) ? n : kBad;
  }
  size_t n = 0;
  const size_t countBytes = rowBytes > 250 ? 2 : 1;
  for (int32_t y = 0; y < height; ++y) {
    // Packed rows can only be measured by hopping from count to count. Checking before and after
    // each hop keeps the reads inside the picture and ends a false height early.
    if (!c.has(at + n, countBytes)) return kBad;
    const size_t count = countBytes == 2 ? readUWord(c.p + at + n) : c.p[at + n];
    n += countBytes + count;
    if (!c.has(at, n)) return kBad;
  }
  return n;
}

constexpr size_t kPixMapLength = 46;  // from row bytes through the reserved word

// The colour table at `at`: seed, flags, count less one, the entries.
size_t colorTableLength(const Cursor& c, size_t at) {
  if (!c.has(at, 8)) return kBad;
  // The table stores its count less one: 255 means 256 entries, and -1 an empty table.
  const int32_t entries = readWord(c.p + at + 6) + 1;
  if (entries < 0 || entries > 256) return kBad;
  const size_t n = 8 + 8 * static_cast<size_t>(entries);
  return c.has(at, n) ? n : kBad;
}

// The data length of a bit copy (BitsRect, PackBitsRect and their region
// forms; DirectBits forms with direct).
size_t bitsLength(const Cursor& c, size_t at, bool region, bool direct) {
  // A direct copy has 4 more bytes in front. The offsets below count from the row bytes, so they
  // hold for both forms.
  size_t n = direct ? 4 : 0;
  if (!c.has(at + n, 10)) return kBad;
  const uint16_t rowWord = readUWord(c.p + at + n);
  // The top bit tells a pixel map from a one-bit map, whose data is only row bytes and bounds, 10
  // bytes in all.
  const bool pixmap = direct || (rowWord & 0x8000);
  const int32_t rowBytes = rowWord & 0x3FFF;
  const oZone bounds = readRect(c.p + at + n + 2);
  size_t unpackedRow = 0;
  if (pixmap) {
    if (!c.has(at + n, kPixMapLength)) return kBad;
    const uint16_t packType = readUWord(c.p + at + n + 12);
    // Type 1 stores rows unpacked, and type 2 stores them without the spare byte of each pixel, so
    // 400 row bytes take 300. Neither has row counts, which a nonzero unpackedRow tells
    // rowsLength.
    if (direct && packType == 1) unpackedRow = rowBytes;
    if (direct && packType == 2) unpackedRow = static_cast<size_t>(rowBytes) / 4 * 3;
    n += kPixMapLength;
    if (!direct) {
      const size_t table = colorTableLength(c, at + n);
      if (table == kBad) return kBad;
      n += table;
    }
  } else {
    n += 10;
  }
  n += 18;  // source, destination, mode
  if (!c.has(at, n)) return kBad;
  if (region) {
    // The mask region lies between the transfer mode and the rows and brings its own size word.
    const size_t r = sizedByWord(c, at + n, 10);
    if (r == kBad) return kBad;
    n += r;
  }
  const size_t rows = rowsLength(c, at + n, rowBytes, bounds.bottom - bounds.top, unpackedRow);
  return rows == kBad ? kBad : n + rows;
}

// A pixel pattern: its type, the one-bit pattern, then a pixel map with
// its table and rows, or an RGB colour.
size_t pixPatLength(const Cursor& c, size_t at) {
  if (!c.has(at, 10)) return kBad;
  const int16_t type = readWord(c.p + at);
  size_t n = 10;
  // Type 2 has 6 bytes of colour after the head; types other than 1 and 2 end with the 10 bytes.
  if (type == 2) return c.has(at, n + 6) ? n + 6 : kBad;
  if (type != 1) return n;
  if (!c.has(at + n, kPixMapLength)) return kBad;
  const int32_t rowBytes = readUWord(c.p + at + n) & 0x3FFF;
  const oZone bounds = readRect(c.p + at + n + 2);
  n += kPixMapLength;
  const size_t table = colorTableLength(c, at + n);
  if (table == kBad) return kBad;
  n += table;
  // Unlike in a bit copy, the rows follow the colour table directly, with no rectangles or mode
  // between.
  const size_t rows = rowsLength(c, at + n, rowBytes, bounds.bottom - bounds.top, 0);
  return rows == kBad ? kBad : n + rows;
}

// Text ops: a fixed head, then a Pascal string.
size_t textLength(const Cursor& c, size_t at, size_t head) {
  // The length byte sits at offset head, after whatever the opcode puts before its string: 4 bytes
  // for a full point, 1 or 2 for short offsets.
  if (!c.has(at, head + 1)) return kBad;
  const size_t n = head + 1 + c.p[at + head];
  return c.has(at, n) ? n : kBad;
}

// The result includes the count word, which does not count itself; lengthByLong works the same way
// with 4 bytes.
size_t lengthByWord(const Cursor& c, size_t at) {
  if (!c.has(at, 2)) return kBad;
  const size_t n = 2 + static_cast<size_t>(readUWord(c.p + at));
  return c.has(at, n) ? n : kBad;
}

size_t lengthByLong(const Cursor& c, size_t at) {
  if (!c.has(at, 4)) return kBad;
  const size_t n = 4 + static_cast<size_t>(readLong(c.p + at));
  // Where size_t has 32 bits, adding 4 to a huge count can wrap to a small number; n >= 4 catches
  // that.
  return c.has(at, n) && n >= 4 ? n : kBad;
}

// The length of an opcode's data at `at`.
size_t dataLength(const Cursor& c, uint16_t opcode, size_t at, int version) {
  // The ranges are tested from the top down, and the early tests rely on that order: 0x8100 and
  // above has to be taken out before the 0x8000 test. Fixed lengths are returned without a check
  // against the end, which oWalkPicture makes.
  if (opcode >= 0x8100) return lengthByLong(c, at);
  if (opcode >= 0x8000) return 0;
  // The high byte counts words of data, so 0x0C00 has 24 bytes.
  if (opcode >= 0x0100) return static_cast<size_t>(opcode >> 8) * 2;
  if (opcode >= 0xD0 && opcode <= 0xFE) return lengthByLong(c, at);
  if (opcode >= 0xB0 && opcode <= 0xCF) return 0;
  if (opcode >= 0xA2 && opcode <= 0xAF) return lengthByWord(c, at);
  if ((opcode >= 0x92 && opcode <= 0x97) || (opcode >= 0x9C && opcode <= 0x9F)) return lengthByWord(c, at);
  if ((opcode >= 0x24 && opcode <= 0x27) || (opcode >= 0x2C && opcode <= 0x2F)) return lengthByWord(c, at);
  if (opcode >= 0x30 && opcode <= 0x8F) {
    const int shape = (opcode - 0x30) / 16;  // rect, round rect, oval, arc, polygon, region
    // Opcodes with this bit reuse the previous shape and carry no rectangle; an arc still brings
    // its two angles, 4 bytes.
    const bool same = (opcode & 0x08) != 0;
    if (shape == 3) return same ? 4 : 12;
    if (shape == 4 || shape == 5) return same ? 0 : sizedByWord(c, at, 10);
    return same ? 0 : 8;
  }
  switch (opcode) {
    case 0x00: case 0x17: case 0x18: case 0x19: case 0x1C: case 0x1E:
      return 0;
    case 0x01:
      return sizedByWord(c, at, 10);
    case 0x04:
      return 1;
    case 0x03: case 0x05: case 0x08: case 0x0D: case 0x15: case 0x16: case 0x23: case 0xA0:
      return 2;
    case 0x06: case 0x07: case 0x0B: case 0x0C: case 0x0E: case 0x0F: case 0x21:
      return 4;
    case 0x1A: case 0x1B: case 0x1D: case 0x1F: case 0x22:
      return 6;
    case 0x02: case 0x09: case 0x0A: case 0x10: case 0x20:
      return 8;
    case 0x11:
      return version == 1 ? 1 : 2;
    case 0x12: case 0x13: case 0x14:
      return pixPatLength(c, at);
    case 0x28:
      return textLength(c, at, 4);
    case 0x29: case 0x2A:
      return textLength(c, at, 1);
    case 0x2B:
      return textLength(c, at, 2);
    case 0x90: case 0x98:
      return bitsLength(c, at, false, false);
    case 0x91: case 0x99:
      return bitsLength(c, at, true, false);
    case 0x9A:
      return bitsLength(c, at, false, true);
    case 0x9B:
      return bitsLength(c, at, true, true);
    case 0xA1:
      if (!c.has(at, 4)) return kBad;
      // The comment's size word counts only the data; the kind and the size word add 4.
      return c.has(at, 4 + static_cast<size_t>(readUWord(c.p + at + 2))) ? 4 + readUWord(c.p + at + 2) : kBad;
    default:
      // An opcode of unknown length leaves no way to find the next one, so the walk has to fail.
      return kBad;
  }
}
}  // namespace

// Reads the frame and guesses the version without judging the rest. Anything lacking the version 1
// bytes at offset 10 is reported as 2, which oWalkPicture then verifies. On failure frame and
// version stay unset.
bool oPictFrame(const uint8_t* pict, size_t size, oZone* frame, int* version) {
  if (!pict || size < 10) return false;
  *frame = readRect(pict + 2);
  *version = size >= 12 && pict[10] == 0x11 && pict[11] == 0x01 ? 1 : 2;
  return true;
}

// Visits the opcodes in order and returns true only on reaching the end opcode, which is not
// passed on. An empty visit makes it a mere check; a visitor returning false stops the walk and
// makes the result false. The data pointer handed over points into pict and is not a copy.
bool oWalkPicture(const uint8_t* pict, size_t size, const std::function<bool(const oPictOp&)>& visit) {
  oZone frame;
  int version;
  if (size > kLargestPicture || !oPictFrame(pict, size, &frame, &version)) return false;
  const Cursor c = {pict, size};
  if (version == 2 && !(c.has(10, 4) && readUWord(pict + 10) == 0x0011 && readUWord(pict + 12) == 0x02FF))
    return false;
  size_t at = 10;
  for (;;) {
    // Skips the pad byte after data of odd length; version 1 has opcodes of one byte and no
    // padding.
    if (version == 2 && at % 2) ++at;
    const size_t opLength = version == 1 ? 1 : 2;
    if (!c.has(at, opLength)) return false;
    const uint16_t opcode = version == 1 ? pict[at] : readUWord(pict + at);
    at += opLength;
    if (opcode == kOpEndPicture) return true;
    if (version == 1 && opcode > 0xFF) return false;
    const size_t n = dataLength(c, opcode, at, version);
    // This check covers the fixed lengths too, so a visitor can read all n bytes at its data
    // pointer.
    if (n == kBad || !c.has(at, n)) return false;
    if (visit && !visit({opcode, pict + at, n})) return false;
    at += n;
  }
}

// --- Playing ---

namespace {
// The state of one playing: the scale from the frame to the destination,
// the pen, colours, font and clip as the picture sets them.
class Player {
 public:
  // Takes over the port's clip until destruction. The comments callback is held by reference, so
  // it must outlive the player.
  Player(oNativePort* port, const oZone& frame, const oZone& dest, const oPictCommentProc& comments)
      : port(port), frame(frame), dest(dest), comments(comments), savedClip(port->clipzone) {
    // At least 1, because x(), y() and the pen scaling divide by these; a picture with an empty
    // frame would otherwise divide by zero.
    fw = std::max(1, frame.right - frame.left);
    fh = std::max(1, frame.bottom - frame.top);
    clipTo(frame);
  }
  // Puts the port's clip back however playing ends.
  ~Player() { port->clipzone = savedClip; }

  void play(const oPictOp& op);

 private:
  // Maps a picture coordinate to the destination: with a frame from 0 to 100 and a destination
  // from 200 to 400, 50 becomes 300. The product is taken in 64 bits, since a wide destination
  // could overflow 32.
  oCoord x(int32_t h) const { return dest.left + static_cast<oCoord>(int64_t{h - frame.left} * width() / fw); }
  oCoord y(int32_t v) const { return dest.top + static_cast<oCoord>(int64_t{v - frame.top} * height() / fh); }
  int32_t width() const { return dest.right - dest.left; }
  int32_t height() const { return dest.bottom - dest.top; }
  // Points far outside what can be seen are brought nearer, so that no
  // shape of a damaged picture takes long to draw.
  oCoord nearX(oCoord v) const { return std::clamp(v, savedClip.left - reach(), savedClip.right + reach()); }
  oCoord nearY(oCoord v) const { return std::clamp(v, savedClip.top - reach(), savedClip.bottom + reach()); }
  // The margin allowed around the clip is its longer side plus 64: 664 for a clip of 600 by 400.
  oCoord reach() const {
    return std::max(savedClip.right - savedClip.left, savedClip.bottom - savedClip.top) + 64;
  }
  oPoint at(const uint8_t* p) const { return {nearX(x(readWord(p + 2))), nearY(y(readWord(p)))}; }
  oZone zone(const uint8_t* p) const {
    const oZone r = readRect(p);
    return {nearX(x(r.left)), nearY(y(r.top)), nearX(x(r.right)), nearY(y(r.bottom)), 0, 0};
  }
  // A pen side of 0 or less stays 0 and draws nothing, while a positive one never shrinks below 1,
  // so thin lines survive a reduction. The reach caps the other end.
  oPoint scaledPen() const {
    auto scale = [](int32_t v, int32_t to, int32_t from) {
      return v <= 0 ? 0 : std::max<int32_t>(1, static_cast<int32_t>(int64_t{v} * to / from));
    };
    return {std::min(scale(pen.x, width(), fw), reach()), std::min(scale(pen.y, height(), fh), reach())};
  }
  // Intersects with the destination and the clip saved at the start, not with the current one. A
  // later clip opcode therefore replaces the earlier one and may widen it again, but cannot leave
  // the area the caller allowed.
  void clipTo(const oZone& r) {
    oZone mapped = {x(r.left), y(r.top), x(r.right), y(r.bottom), 0, 0};
    oZone within = {std::max(mapped.left, std::max(dest.left, savedClip.left)),
                    std::max(mapped.top, std::max(dest.top, savedClip.top)),
                    std::min(mapped.right, std::min(dest.right, savedClip.right)),
                    std::min(mapped.bottom, std::min(dest.bottom, savedClip.bottom)), 0, 0};
    port->clipzone = within;
  }
  void lineTo(oPoint to) {
    const oPoint p = scaledPen();
    if (p.x > 0 && p.y > 0) {
      // A line has a single width here, so the longer side of the pen is used.
      port->startDeluxeLine(std::max(p.x, p.y), &fore, oSolid, 0);
      port->moveTo(location.x, location.y);
      port->lineTo(to.x, to.y);
      port->endLine();
    }
    // The position moves even when the pen is empty, because the next line starts from it.
    location = to;
  }
  void shape(uint16_t opcode, const oZone& z);
  void arc(uint16_t opcode, const oZone& z, int16_t start, int16_t angle);
  void polygon(uint16_t opcode, const uint8_t* data, size_t length);
  void text(oPoint where, const uint8_t* pstring);
  void bits(const oPictOp& op);

  oNativePort* port;
  oZone frame, dest;
  const oPictCommentProc& comments;
  oZone savedClip;
  int32_t fw = 1, fh = 1;
  oPoint location = {0, 0};
  oPoint textLocation = {0, 0};
  oPoint pen = {1, 1};
  oColor fore = oBlack;
  oColor back = oWhite;
  int16_t fontFamily = 0;
  int16_t textSize = 12;
  uint8_t textFace = 0;
  // Names by the family number the picture uses, collected from its font name opcodes.
  std::map<int16_t, std::string> fontNames;
  // Already in destination coordinates; the opcodes that repeat a shape use it without mapping it
  // again.
  oZone lastShape = {};
  int16_t lastStart = 0, lastAngle = 0;
};

// Draws rectangles, round rectangles and ovals, of which only ovals take a path of their own; a
// round rectangle is drawn with square corners. The bit for a repeated shape does not disturb the
// division or the verb.
void Player::shape(uint16_t opcode, const oZone& z) {
  const int kind = (opcode - 0x30) / 16;  // rect, round rect, oval
  const int verb = opcode & 7;            // frame, paint, erase, invert, fill
  // Stored before the verb is looked at, so a shape that draws nothing can still be repeated by
  // the next opcode.
  lastShape = z;
  const oColor& color = verb == 2 ? back : fore;
  if (verb == 3) return;
  if (verb == 0) {
    const oPoint p = scaledPen();
    if (kind == 2) oGetBackend().frameArc(*port, z, 0, 360, p, fore);
    else port->frameZone(&z, std::max(1, std::min(p.x, p.y)), &fore, oSolid, 0);
    return;
  }
  if (kind == 2) oGetBackend().fillOval(*port, z, color);
  else port->paintZone(&z, &color);
}

void Player::arc(uint16_t opcode, const oZone& z, int16_t start, int16_t angle) {
  // One full turn is the most that makes sense, and it bounds the number of wedge points below.
  angle = std::clamp<int16_t>(angle, -360, 360);
  lastShape = z;
  lastStart = start;
  lastAngle = angle;
  const int verb = opcode & 7;
  if (verb == 3) return;
  if (verb == 0) {
    oGetBackend().frameArc(*port, z, start, angle, scaledPen(), fore);
    return;
  }
  // A wedge from the centre: the arc's points at every few degrees.
  std::vector<oPoint> points;
  const double cx = (z.left + z.right) / 2.0, cy = (z.top + z.bottom) / 2.0;
  const double rx = (z.right - z.left) / 2.0, ry = (z.bottom - z.top) / 2.0;
  points.push_back({static_cast<oCoord>(std::lround(cx)), static_cast<oCoord>(std::lround(cy))});
  // Steps are under 5 degrees: 90 degrees gives 19. The minimum of 2 keeps a narrow wedge from
  // losing its middle point.
  const int steps = std::max(2, std::abs(angle) / 5 + 1);
  for (int i = 0; i <= steps; ++i) {
    // Angles start at the top and run clockwise, hence sine for x and minus cosine for y: 90
    // degrees is the rightmost point.
    const double a = (start + static_cast<double>(angle) * i / steps) * M_PI / 180;
    points.push_back({static_cast<oCoord>(std::lround(cx + rx * std::sin(a))),
                      static_cast<oCoord>(std::lround(cy - ry * std::cos(a)))});
  }
  oGetBackend().fillPolygon(*port, points.data(), static_cast<int>(points.size()), verb == 2 ? back : fore, 0);
}

void Player::polygon(uint16_t opcode, const uint8_t* data, size_t length) {
  std::vector<oPoint> points;
  // The points start after the size word and the box, 10 bytes. Fewer than 4 bytes left at the end
  // are ignored.
  for (size_t i = 10; i + 4 <= length; i += 4) points.push_back(at(data + i));
  if (points.empty()) return;
  const int verb = opcode & 7;
  if (verb == 0) {
    // The outline is drawn with lineTo, which moves the pen position, so that is put back
    // afterwards. The lines run from the first point to the last; no closing line is added.
    const oPoint saved = location;
    location = points[0];
    for (size_t i = 1; i < points.size(); ++i) lineTo(points[i]);
    location = saved;
  } else if (verb == 1 || verb == 2 || verb == 4) {
    oGetBackend().fillPolygon(*port, points.data(), static_cast<int>(points.size()), verb == 2 ? back : fore, 0);
  }
}

void Player::text(oPoint where, const uint8_t* pstring) {
  const std::string bytes(reinterpret_cast<const char*>(pstring + 1), pstring[0]);
  textLocation = where;
  // The size follows the vertical scale: 12 in a picture drawn at twice its height, with
  // sixteenPoints at 16, becomes 24. A size that comes out as 0 draws nothing.
  const int64_t points = int64_t{textSize} * height() * 16 / fh / std::max(1, port->sixteenPoints);
  if (bytes.empty() || points <= 0) return;
  // The family by its name, else by its number when that is one of ours,
  // else the text font: a picture names no font the program lacks.
  int16_t family = GetFontMapping(fontFamily) == '?' ? oStandardFont('t').font : fontFamily;
  if (auto named = fontNames.find(fontFamily); named != fontNames.end()) {
    const int16_t found = mGetFontNum(named->second.c_str());
    // An unknown name leaves the family chosen above in place.
    if (found != kUnknownFontFamily) family = found;
  }
  // Capped by the reach, so that a damaged size does not ask for a gigantic font.
  const oFontID fid = {family, static_cast<int16_t>(std::min<int64_t>(points, reach())), textFace};
  const int fontix = oGetFontIndex(&fid, fid.size);
  port->drawDeluxeString(bytes.c_str(), fontix, where.x, where.y, &fore, 1);
}

// The pixels of a bit copy into a colour map, copied onto the
// destination: one-bit pixels in the foreground over the background (or
// over what is there in mode srcOr).
void Player::bits(const oPictOp& op) {
  // The header, colour table and region were measured by bitsLength before this is called, so they
  // are read without checks up to the rows. The steps of q must follow the same layout.
  const uint8_t* p = op.data;
  const bool direct = op.opcode == kOpDirectBitsRect || op.opcode == 0x9B;
  const bool region = op.opcode == 0x91 || op.opcode == 0x99 || op.opcode == 0x9B;
  if (direct) p += 4;
  const uint16_t rowWord = readUWord(p);
  const bool pixmap = direct || (rowWord & 0x8000);
  const int32_t rowBytes = rowWord & 0x3FFF;
  const oZone bounds = readRect(p + 2);
  int pixelSize = 1, packType = 0, components = 3;
  std::vector<oColor> table;
  const uint8_t* q = p + 10;
  if (pixmap) {
    packType = readUWord(p + 12);
    pixelSize = readUWord(p + 28);
    components = readUWord(p + 30);
    q = p + kPixMapLength;
    if (!direct) {
      const int entries = readWord(q + 6) + 1;
      for (int i = 0; i < entries; ++i) {
        const uint8_t* e = q + 8 + 8 * i;
        // Each entry is a word of its own followed by three 16-bit components. The first word is
        // passed over: the position in the table serves as the pixel value.
        table.push_back({high(readUWord(e + 2)), high(readUWord(e + 4)), high(readUWord(e + 6)), 255});
      }
      q += 8 + 8 * entries;
    }
  }
  const oZone source = readRect(q);
  const oZone target = zone(q + 8);
  const int16_t mode = readWord(q + 16);
  q += 18;
  // The region is stepped over by its own size word; the copy goes by the rectangles and the
  // port's clip.
  if (region) q += readUWord(q);
  const int32_t w = bounds.right - bounds.left, h = bounds.bottom - bounds.top;
  const bool knownDepth = direct ? (pixelSize == 32 && (components == 3 || components == 4)) || pixelSize == 16
                                 : pixelSize == 1 || pixelSize == 2 || pixelSize == 4 || pixelSize == 8;
  // A depth that cannot be decoded skips this copy alone, and the picture plays on.
  if (!knownDepth) return;
  const int32_t widest = direct ? (pixelSize == 16 ? rowBytes / 2 : rowBytes / 4 + 1) : rowBytes * 8 / pixelSize;
  // A pixel map's side is at most 32000 pixels (a longer one is cut).
  const bool playable = w > 0 && h > 0 && w <= std::max(widest, 1) && w <= 32000 && h <= 32000 &&
                        int64_t{w} * h <= 4000000;
  // The width must fit the declared row bytes, or the pixel loop would index beyond the row, and
  // the area limit bounds the memory a damaged box can claim: 2000 by 2000 just passes.
  if (!playable) return;
  oZone mapZone = {0, 0, w, h, 0, 0};
  std::unique_ptr<oPixMap> map(oNewPixMap(&mapZone, port->sixteenPoints, occXRGB));
  if (!map) return;
  uint8_t* brick;
  int32_t brickRow;
  map->get24Data(&brick, &brickRow);
  const uint8_t* end = op.data + op.length;
  // Holds at least 4 bytes a pixel, so the 32-bit reads below stay inside even when the row bytes
  // are too small for the width.
  std::vector<uint8_t> row(std::max<size_t>(rowBytes, static_cast<size_t>(w) * 4));
  // The bytes one row yields once unpacked. For rows packed by components that is the width times
  // the components: 300 for 100 pixels of 3, though the row bytes may say 400.
  const size_t unpacked = direct && packType == 2 ? static_cast<size_t>(w) * 3
                          : direct && pixelSize == 32 && packType != 1 && rowBytes >= 8
                              ? static_cast<size_t>(w) * components
                              : static_cast<size_t>(rowBytes);
  row.resize(std::max(row.size(), unpacked));
  for (int32_t yy = 0; yy < h && q < end; ++yy) {
    // Cleared for each row, so a row cut short ends in zeros and not in pixels of the row above.
    std::fill(row.begin(), row.end(), 0);
    if (rowBytes < 8 || (direct && (packType == 1 || packType == 2))) {
      const size_t n = std::min<size_t>(unpacked, static_cast<size_t>(end - q));
      std::memcpy(row.data(), q, n);
      q += n;
    } else {
      const size_t countBytes = rowBytes > 250 ? 2 : 1;
      if (static_cast<size_t>(end - q) < countBytes) break;
      const size_t count = countBytes == 2 ? readUWord(q) : q[0];
      q += countBytes;
      const size_t take = std::min<size_t>(count, static_cast<size_t>(end - q));
      if (direct && pixelSize == 16) {
        for (size_t i = 0; i < unpacked / 2; ++i) row[2 * i] = row[2 * i + 1] = 0;
        oUnpackBits(q, take, row.data(), unpacked);
      } else {
        oUnpackBits(q, take, row.data(), unpacked);
      }
      // Advances by the stored count and not by what the unpacking used, so a damaged row does not
      // shift the ones after it.
      q += take;
    }
    for (int32_t xx = 0; xx < w; ++xx) {
      oColor c = oWhite;
      if (direct && pixelSize == 32) {
        const bool planes = packType != 1 && packType != 2 && rowBytes >= 8;
        // With 4 components the first plane is not a colour and is skipped; with 3, as
        // directPixels writes them, red comes first.
        const int skip = components == 4 ? 1 : 0;
        if (planes) c = {row[(skip + 0) * w + xx], row[(skip + 1) * w + xx], row[(skip + 2) * w + xx], 255};
        else if (packType == 2) c = {row[3 * xx], row[3 * xx + 1], row[3 * xx + 2], 255};
        else c = {row[4 * xx + 1], row[4 * xx + 2], row[4 * xx + 3], 255};
      } else if (direct) {
        const uint16_t v = readUWord(row.data() + 2 * xx);
        // Widens 5 bits to 8 by repeating the top bits at the bottom, so 31 becomes 255 and 16
        // becomes 132.
        auto five = [](int bits) { return static_cast<uint8_t>(bits << 3 | bits >> 2); };
        c = {five(v >> 10 & 31), five(v >> 5 & 31), five(v & 31), 255};
      } else {
        const int perByte = 8 / pixelSize;
        // The leftmost pixel is in the highest bits: with 2 bits a pixel, pixel 1 is shifted down
        // by 8 - 2 * 2 = 4.
        const int shift = 8 - pixelSize * (xx % perByte + 1);
        const int index = row[xx / perByte] >> shift & ((1 << pixelSize) - 1);
        // An index beyond the table turns black instead of reading past its end.
        if (pixmap) c = index < static_cast<int>(table.size()) ? table[index] : oBlack;
        else c = index ? oBlack : oWhite;
      }
      set24Pixel(brick, brickRow, xx, yy, &c);
    }
  }
  map->set24Data(brick, true);
  // The map starts at 0, 0, so the source is made relative to the bounds: with bounds from 10, a
  // source from 15 starts at column 5.
  const oZone from = {source.left - bounds.left, source.top - bounds.top, source.right - bounds.left,
                      source.bottom - bounds.top, 0, 0};
  oSurface* surface = mSetupBitmap(map.get());
  const bool oneBit = !pixmap;
  if (oneBit) oGetBackend().copyPixels(surface, from, *port, target, &fore, (mode & 7) == kSrcOr ? nullptr : &back);
  else oGetBackend().copyPixels(surface, from, *port, target, nullptr, nullptr);
  // Paired with mSetupBitmap, and done before the unique_ptr destroys the map on return.
  mReleaseBitmap(map.get());
}

// Applies one opcode: it changes the state kept for later ones, draws, or passes on a comment.
// Opcodes without a case or range here have no effect. The fixed offsets into d rely on the length
// oWalkPicture has checked.
void Player::play(const oPictOp& op) {
  const uint8_t* d = op.data;
  switch (op.opcode) {
    case 0x01:
      // Only the region's bounding box, after its size word, is used for the clip.
      if (op.length >= 10) clipTo(readRect(d + 2));
      return;
    case 0x03:
      fontFamily = readWord(d);
      return;
    case 0x04:
      textFace = d[0];
      return;
    case 0x07:
      pen = {readWord(d + 2), readWord(d)};
      return;
    case 0x0D:
      textSize = readWord(d);
      return;
    case 0x1A:
      fore = {high(readUWord(d)), high(readUWord(d + 2)), high(readUWord(d + 4)), 255};
      return;
    case 0x1B:
      back = {high(readUWord(d)), high(readUWord(d + 2)), high(readUWord(d + 4)), 255};
      return;
    case 0x20:
      // The start must be set first, since lineTo draws from the current position and leaves it at
      // the end of the line.
      location = at(d);
      lineTo(at(d + 4));
      return;
    case 0x21:
      lineTo(at(d));
      return;
    case 0x22:
      location = at(d);
      // The end is given as signed bytes from the start, horizontal first. They are added in
      // picture units before scaling, so the end is rounded just as any other point.
      lineTo({x(readWord(d + 2) + static_cast<int8_t>(d[4])), y(readWord(d) + static_cast<int8_t>(d[5]))});
      return;
    case 0x28:
      text(at(d), d + 4);
      return;
    case 0x2C:
      // The opcode's own length only guarantees its count word, so the 5 bytes of head and the
      // name are checked here before they are read. A name given again for a family replaces the
      // first.
      if (op.length >= 5 && d[4] <= op.length - 5) fontNames[readWord(d + 2)] = std::string(
          reinterpret_cast<const char*>(d + 5), d[4]);
      return;
    case 0xA0:
      if (comments) comments(readWord(d), nullptr, 0);
      return;
    case 0xA1:
      if (comments) comments(readWord(d), d + 4, readUWord(d + 2));
      // The data points into the picture itself, after the kind and size words.
      return;
    case 0x90: case 0x91: case 0x98: case 0x99: case 0x9A: case 0x9B:
      bits(op);
      return;
    default:
      break;
  }
  if (op.opcode >= 0x30 && op.opcode <= 0x5F) {
    // A repeated shape has no data, so d must not be read for it.
    shape(op.opcode, (op.opcode & 8) ? lastShape : zone(d));
  } else if (op.opcode >= 0x60 && op.opcode <= 0x6F) {
    // A repeated arc takes its rectangle from the last shape, so its angles come first in the data
    // instead of after 8 bytes.
    if (op.opcode & 8) arc(op.opcode, lastShape, readWord(d), readWord(d + 2));
    else arc(op.opcode, zone(d), readWord(d + 8), readWord(d + 10));
  } else if (op.opcode >= 0x70 && op.opcode <= 0x77) {
    polygon(op.opcode, d, op.length);
  }
}
}  // namespace

bool oPlayPicture(const uint8_t* pict, size_t size, oNativePort* port, const oZone& dest,
                  const oPictCommentProc& comments) {
  oZone frame;
  int version;
  // Walks the whole picture without drawing first, so a damaged one is refused before anything
  // reaches the port.
  if (!oWalkPicture(pict, size, nullptr) || !oPictFrame(pict, size, &frame, &version)) return false;
  // Lives until this function returns, when its destructor restores the port's clip.
  Player player(port, frame, dest, comments);
  return oWalkPicture(pict, size, [&](const oPictOp& op) {
    player.play(op);
    return true;
  });
}
