// TrueType to Type 42: the file's tables read with explicit big-endian
// reads, every offset and count checked against the file's size; the font
// dictionary written through a stream that replaces its target only when
// the whole font was written.
#include "platform/ttfps.h"

#include <fcntl.h>
#include <ft2build.h>
#include <unistd.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/breath.h"
#include "base/error.h"
#include "base/errordialog.h"
#include "base/filename.h"
#include "base/ostream.h"
#include "base/outputport.h"
#include "base/trace.h"
#include "platform/psfontfiles.h"

namespace {
constexpr int16_t kErrDamagedData = 13136;
constexpr uint32_t kTrueTypeVersion = 0x00010000;
constexpr uint32_t kAppleTrueType = 0x74727565;  // 'true'
constexpr size_t kOffsetTableSize = 12, kDirectoryEntrySize = 16;
constexpr size_t kMaxpSize = 6, kHeadSize = 54, kPostSize = 32, kNamingHeaderSize = 6, kNameRecordSize = 12;
// With the zero byte that printPSData adds, a string reaches 65535 bytes, the most a PostScript
// string can hold.
constexpr size_t kChunkBytes = 65534;
constexpr size_t kBytesPerLine = 36;
// Name indexes below this mean the standard Macintosh names; index 258 is the font's first own
// name.
constexpr int kStandardGlyphs = 258;
constexpr int kNamesKept = 8;
constexpr int kNoticeName = 0, kFamilyName = 1, kFullName = 4, kPostScriptName = 6;
constexpr uint16_t kWindowsPlatform = 3, kUnicodeBmp = 1, kUSEnglish = 1033;

// These readers work byte by byte, so neither alignment nor the machine's byte order matters. They
// check no bounds: the caller must have made sure that the bytes are there.
uint16_t be16(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }
int16_t be16s(const uint8_t* p) { return static_cast<int16_t>(be16(p)); }
uint32_t be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

// The input file: reads at an offset that must lie within it. The first
// check that fails stops the conversion with 13136 and the file's name.
class FontReader {
 public:
  // The path is kept as a pointer and must outlive the reader. A constructor that does not finish
  // gets no destructor call, so the descriptor is closed by hand before fail.
  explicit FontReader(const char* path) : path(path), fd(open(path, O_RDONLY)) {
    require(fd >= 0);
    const off_t end = lseek(fd, 0, SEEK_END);
    if (end < 0) {
      close(fd);
      fail();
    }
    size = static_cast<uint64_t>(end);
  }
  ~FontReader() { close(fd); }
  void require(bool ok) const {
    if (!ok) fail();
  }
  // The name has to be set first, as oError does not come back.
  [[noreturn]] void fail() const {
    oErrorAuxString(path);
    oError(kErrDamagedData);
  }
  // A copy would close the same descriptor a second time.
  FontReader(const FontReader&) = delete;
  FontReader& operator=(const FontReader&) = delete;

  std::vector<uint8_t> read(uint64_t offset, uint64_t count) const {
    // Written as a subtraction so that no sum can overflow; the first test keeps size - offset
    // from going below zero. With size 100 and offset 90, a count of 20 fails against 10.
    require(offset <= size && count <= size - offset);
    std::vector<uint8_t> bytes(count);
    size_t done = 0;
    // pread may deliver less than asked for, so it is repeated. An error or an early end of file
    // gives no positive count and fails; otherwise the loop would never finish.
    while (done < count) {
      const ssize_t n = pread(fd, bytes.data() + done, count - done, static_cast<off_t>(offset + done));
      require(n > 0);
      done += static_cast<size_t>(n);
    }
    return bytes;
  }
  uint64_t length() const { return size; }

 private:
  const char* path;
  int fd;
  uint64_t size = 0;
};

// The found flag tells a table missing from the directory from one that is there with length 0.
struct Table {
  uint32_t offset = 0, length = 0;
  bool found = false;
};

struct Tables {
  Table maxp, head, post, name;
};

// The array of five takes exactly four letters and the closing zero, so a tag of another length
// does not compile. Being constexpr, the result can serve as a case label.
constexpr uint32_t tag(const char (&t)[5]) {
  return uint32_t(uint8_t(t[0])) << 24 | uint32_t(uint8_t(t[1])) << 16 | uint32_t(uint8_t(t[2])) << 8 | uint8_t(t[3]);
}

// The offset table and directory: only TrueType outlines convert, not
// CFF fonts ('OTTO') nor collections ('ttcf').
Tables readDirectory(const FontReader& in) {
  const std::vector<uint8_t> ot = in.read(0, kOffsetTableSize);
  const uint32_t version = be32(ot.data());
  in.require(version == kTrueTypeVersion || version == kAppleTrueType);
  const uint16_t numTables = be16(ot.data() + 4);
  const std::vector<uint8_t> dir = in.read(kOffsetTableSize, uint64_t(numTables) * kDirectoryEntrySize);
  Tables t;
  for (size_t i = 0; i < numTables; ++i) {
    const uint8_t* e = dir.data() + i * kDirectoryEntrySize;
    const Table table = {be32(e + 8), be32(e + 12), true};
    // Added in 64 bits, since two 32-bit values could wrap round to a small sum. Every entry is
    // checked, even for tables that are not used; of two entries with the same tag the later one
    // counts.
    in.require(uint64_t(table.offset) + table.length <= in.length());
    switch (be32(e)) {
      case tag("maxp"): t.maxp = table; break;
      case tag("head"): t.head = table; break;
      case tag("post"): t.post = table; break;
      case tag("name"): t.name = table; break;
      default: break;
    }
  }
  for (const Table* table : {&t.maxp, &t.head, &t.post, &t.name}) in.require(table->found);
  return t;
}

// The first bytes of a table, which must hold at least that many.
std::vector<uint8_t> tableStart(const FontReader& in, const Table& table, size_t count) {
  in.require(table.length >= count);
  return in.read(table.offset, count);
}

// The box is in font units, as are the underline values in Post; perEm scales both when they are
// printed.
struct Head {
  uint32_t fontRevision;
  uint16_t unitsPerEm;
  int16_t xMin, yMin, xMax, yMax;
};

Head readHead(const FontReader& in, const Table& table) {
  const std::vector<uint8_t> h = tableStart(in, table, kHeadSize);
  return {be32(h.data() + 4), be16(h.data() + 18), be16s(h.data() + 36), be16s(h.data() + 38), be16s(h.data() + 40),
          be16s(h.data() + 42)};
}

struct Post {
  int format = 0;  // 1, 2 or 3; 0 for any other
  int16_t underlinePosition = 0, underlineThickness = 0;
  uint32_t isFixedPitch = 0, minMemType42 = 0, maxMemType42 = 0;
  // Format 2: each glyph's standard index (below 258) or its own name.
  std::vector<uint16_t> nameIndex;
  std::vector<std::string> ownNames;
};

// The font's own names of a format 2 table: as many length-prefixed
// strings as the largest own index asks for, all within the table.
std::vector<std::string> readOwnNames(const FontReader& in, const std::vector<uint8_t>& post, size_t at,
                                      size_t wanted) {
  std::vector<std::string> names;
  while (names.size() < wanted) {
    // The first test must come before the second, which reads the length byte at that place. For
    // the bytes 2 "ab" 1 "c", at moves on by 3 and then by 2.
    in.require(at < post.size() && at + 1 + post[at] <= post.size());
    names.emplace_back(reinterpret_cast<const char*>(post.data() + at + 1), post[at]);
    at += 1 + post[at];
  }
  return names;
}

// Every table needs the 32-byte header, but only format 2 is read further. For the others
// nameIndex and ownNames stay empty, and printPSTrailer goes by the format to leave them alone.
Post readPost(const FontReader& in, const Table& table, uint16_t nglyphs) {
  const std::vector<uint8_t> head = tableStart(in, table, kPostSize);
  Post p;
  const uint32_t formatType = be32(head.data());
  p.underlinePosition = be16s(head.data() + 8);
  p.underlineThickness = be16s(head.data() + 10);
  p.isFixedPitch = be32(head.data() + 12);
  p.minMemType42 = be32(head.data() + 16);
  p.maxMemType42 = be32(head.data() + 20);
  const uint32_t major = formatType >> 16;
  if (major == 1 || major == 3) p.format = static_cast<int>(major);
  if (major != 2) return p;
  // The format is a 16.16 number: 0x00020000 goes on, while 0x00025000 has the same upper half and
  // is refused.
  in.require((formatType & 0xFFFF) == 0);
  const std::vector<uint8_t> post = in.read(table.offset, table.length);
  // The size is tested before the glyph count is read. The count must agree with maxp, because
  // later loops use nglyphs to index nameIndex.
  in.require(post.size() >= kPostSize + 2 && be16(post.data() + kPostSize) == nglyphs);
  in.require(post.size() >= kPostSize + 2 + size_t(nglyphs) * 2);
  size_t wanted = 0;
  for (size_t i = 0; i < nglyphs; ++i) {
    const uint16_t index = be16(post.data() + kPostSize + 2 + i * 2);
    p.nameIndex.push_back(index);
    // The highest index decides how many names must be present: 260 asks for three, for 258, 259
    // and 260, even if no glyph uses the first two.
    if (index >= kStandardGlyphs) wanted = std::max<size_t>(wanted, index - kStandardGlyphs + 1);
  }
  p.ownNames = readOwnNames(in, post, kPostSize + 2 + size_t(nglyphs) * 2, wanted);
  // From here on nameIndex has an entry for each glyph and each own index has its name;
  // printPSTrailer relies on this without checking again.
  p.format = 2;
  return p;
}

// The Latin-1 characters of a UTF-16 name; the others are dropped.
std::string unistrncpy(const uint8_t* text, size_t length) {
  std::string s;
  // An odd last byte is ignored and zero characters are dropped too. The bytes 00 41 20 19 00 42
  // give "AB".
  for (size_t i = 0; i + 1 < length; i += 2)
    if (text[i] == 0 && text[i + 1] != 0) s.push_back(static_cast<char>(text[i + 1]));
  return s;
}

using Names = std::array<std::string, kNamesKept>;

// Names 0 to 7 of the Windows Unicode records in US English; a later
// record of an ID replaces an earlier one.
Names readNamingTable(const FontReader& in, const Table& table) {
  const std::vector<uint8_t> name = in.read(table.offset, table.length);
  in.require(name.size() >= kNamingHeaderSize);
  const uint16_t count = be16(name.data() + 2), storage = be16(name.data() + 4);
  in.require(name.size() >= kNamingHeaderSize + size_t(count) * kNameRecordSize);
  Names names;
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* r = name.data() + kNamingHeaderSize + i * kNameRecordSize;
    const uint16_t length = be16(r + 8), offset = be16(r + 10);
    // Checked for every record, including those skipped below, so one bad record of another
    // platform or language stops the conversion as well.
    in.require(size_t(storage) + offset + length <= name.size());
    const uint16_t id = be16(r + 6);
    if (be16(r) != kWindowsPlatform || be16(r + 2) != kUnicodeBmp || be16(r + 4) != kUSEnglish || id >= kNamesKept)
      continue;
    // A text without Latin-1 characters leaves the name empty, which the later code treats like a
    // name that is missing.
    names[id] = unistrncpy(name.data() + storage + offset, length);
  }
  return names;
}

// The standard Macintosh glyph names as this converter names ten of them.
const char* macGlyphEncoding(int index) {
  switch (index) {
    case 1: return ".NULL";
    case 2: return "CR";
    case 151: return "mu1";
    case 159: return "Ohm";
    case 168: return "increment";
    case 172: return "nbspace";
    case 210: return "applelogo";
    case 218: return "overscore";
    case 250: return "Idot";
    case 257: return "dmacron";
    default: return oMacGlyphName(index);
  }
}

// A string of the font dictionary: printable ASCII as itself, the rest
// and the three string delimiters as octal escapes.
void fputpss(const std::string& s, oOFileStream* out) {
  std::string escaped;
  for (const char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    char octal[8];
    if (c >= 32 && c <= 127 && c != '(' && c != ')' && c != '\\') {
      escaped.push_back(static_cast<char>(c));
    } else {
      // Always three digits, so that a digit following in the text is not taken into the escape:
      // byte 233 becomes \351. The unsigned value keeps upper-half characters from being printed
      // as negative numbers.
      std::snprintf(octal, sizeof octal, "\\%03o", c);
      escaped += octal;
    }
  }
  out->putBytes(escaped.data(), static_cast<int32_t>(escaped.size()));
}

struct Font {
  Head head;
  Post post;
  Names names;
  uint16_t nglyphs;
};

// The maxp table comes first because readPost needs the glyph count. writeType42 calls this before
// it opens its output, so a table that fails here stops the work before the target is involved.
Font readFont(const FontReader& in) {
  const Tables t = readDirectory(in);
  oTrace("Processing `maxp' table");
  // The vector is a temporary that lives until the end of the statement, long enough for be16 to
  // read from it.
  const uint16_t nglyphs = be16(tableStart(in, t.maxp, kMaxpSize).data() + 4);
  oTrace("  %d glyphs", nglyphs);
  oTakeABreath();
  oTrace("Processing `head' table");
  const Head head = readHead(in, t.head);
  oTakeABreath();
  oTrace("Processing `post' table");
  Post post = readPost(in, t.post, nglyphs);
  oTakeABreath();
  oTrace("Processing `name' table");
  Names names = readNamingTable(in, t.name);
  oTakeABreath();
  return {head, std::move(post), std::move(names), nglyphs};
}

// Multiplies first to keep precision, and division drops the fraction: -200 at 2048 units gives
// -97. The divisor must not be 0, which the callers test.
long perEm(long value, uint16_t unitsPerEm) { return value * 1000 / unitsPerEm; }

void printFontInfo(oOFileStream* out, const Font& f) {
  // The upper half is printed as a signed number and the lower as an unsigned one: 0x00010005
  // gives (1.5).
  out->putF("/version (%d.%u) def\n", static_cast<int16_t>(f.head.fontRevision >> 16), f.head.fontRevision & 0xFFFF);
  const struct {
    const char* key;
    int id;
  } entries[] = {{"/Notice (", kNoticeName}, {"/FullName (", kFullName}, {"/FamilyName (", kFamilyName}};
  for (const auto& e : entries) {
    if (f.names[e.id].empty()) continue;
    out->putBytes(e.key, static_cast<int32_t>(std::strlen(e.key)));
    fputpss(f.names[e.id], out);
    out->putF(") def\n");
  }
  out->putF("/isFixedPitch %s def\n", f.post.isFixedPitch ? "true" : "false");
  // Without units per em there is no scale, so both underline entries are left out rather than
  // divided by zero.
  if (f.head.unitsPerEm == 0) return;
  out->putF("/UnderlinePosition %ld def\n", perEm(f.post.underlinePosition, f.head.unitsPerEm));
  out->putF("/UnderlineThickness %ld def\n", perEm(f.post.underlineThickness, f.head.unitsPerEm));
}

// FontInfo is closed here, but the font dictionary stays open: printPSData and then printPSTrailer
// add their entries to it, and the trailer closes it.
void printPSHeader(oOFileStream* out, const Font& f, const std::string& name) {
  oTrace("Generating PS file");
  out->putF("%%!PS-TrueTypeFont\n");
  if (f.post.maxMemType42 != 0) out->putF("%%%%VMUsage: %ld %ld\n", long(f.post.minMemType42), long(f.post.maxMemType42));
  out->putF("%d dict begin\n", 11);
  out->putF("/FontName /%s def\n", name.c_str());
  out->putF("/Encoding StandardEncoding def\n");
  out->putF("/PaintType 0 def\n/FontMatrix [1 0 0 1 0 0] def\n");
  const uint16_t em = f.head.unitsPerEm;
  if (em != 0)
    out->putF("/FontBBox [%ld %ld %ld %ld] def\n", perEm(f.head.xMin, em), perEm(f.head.yMin, em),
              perEm(f.head.xMax, em), perEm(f.head.yMax, em));
  out->putF("/FontType 42 def\n");
  out->putF("/FontInfo 8 dict dup begin\n");
  printFontInfo(out, f);
  out->putF("end readonly def\n");
}

// The whole file as hexadecimal strings of at most 65534 bytes, each
// ended by a zero byte.
void printPSData(oOFileStream* out, const FontReader& in) {
  static const char digits[] = "0123456789ABCDEF";
  out->putF("/sfnts [");
  std::string text;
  // Only one chunk is held at a time. A file of 70000 bytes gives strings of 65534 and 4466 bytes,
  // each with its zero byte added.
  for (uint64_t at = 0; at < in.length(); at += kChunkBytes) {
    const std::vector<uint8_t> chunk = in.read(at, std::min<uint64_t>(kChunkBytes, in.length() - at));
    text = "\n<";
    for (size_t i = 0; i < chunk.size(); ++i) {
      // 36 bytes make lines of 72 digits; PostScript ignores white space inside a hexadecimal
      // string.
      if (i != 0 && i % kBytesPerLine == 0) text.push_back('\n');
      text.push_back(digits[chunk[i] >> 4]);
      text.push_back(digits[chunk[i] & 15]);
    }
    text += "00>";
    out->putBytes(text.data(), static_cast<int32_t>(text.size()));
    oTakeABreath();
  }
  out->putF("\n] def\n");
}

// One CharStrings entry; a new line before every fourth after the first
// line's. Names the font carries itself are kept only as PostScript
// names may stand.
void charString(oOFileStream* out, const std::string& name, int glyph, int* written) {
  // Goes by the entries written and not by the glyph number, since printPSTrailer may skip glyphs.
  if (*written != 0 && *written % 4 == 0) out->putF("\n");
  // The second argument, such as g37, differs for every glyph, so that fallback names do not
  // collide with each other.
  out->putF("/%s %d def ", oSafePSName(name, "g" + std::to_string(glyph)).c_str(), glyph);
  ++*written;
}

void printPSTrailer(oOFileStream* out, const Font& f) {
  // The glyph count is an upper limit for the entries: both branches write at most one for each
  // glyph.
  out->putF("/CharStrings %d dict dup begin\n", f.nglyphs);
  int written = 0;
  if (f.post.format == 2) {
    for (int i = 0; i < f.nglyphs; ++i) {
      const uint16_t index = f.post.nameIndex[i];
      // Glyph 0 is .notdef whatever its index says. Any later glyph with index 0 is skipped, as it
      // would otherwise define .notdef again with another glyph number.
      if (i == 0) charString(out, ".notdef", 0, &written);
      else if (index >= kStandardGlyphs) charString(out, f.post.ownNames[index - kStandardGlyphs], i, &written);
      else if (index != 0) charString(out, macGlyphEncoding(index), i, &written);
    }
  } else {
    // Without a name table of its own, glyph i takes standard name i, and glyphs from 258 on get
    // no entry. Lines break after glyphs 4, 8 and so on, so the first holds five entries.
    for (int i = 0; i < kStandardGlyphs && i < f.nglyphs; ++i) {
      out->putF("/%s %d def ", macGlyphEncoding(i), i);
      if (i != 0 && i % 4 == 0) out->putF("\n");
    }
  }
  out->putF("end readonly def\n");
  // FontName is looked up and currentdict pushed while the dictionary is still open; end then
  // closes it, and pop drops the font that definefont returns.
  out->putF("FontName currentdict end definefont pop\n");
  oTrace("Done.");
}

// The Type 42 font of the file under the name; false when no name was
// given and the file has none.
bool writeType42(const char* dfont, const char* psfont, const char* psName) {
  // The reader stays open for the whole function, because printPSData goes through the file again
  // after the tables were read.
  const FontReader in(dfont);
  const Font font = readFont(in);
  const std::string wanted = psName && *psName ? psName : font.names[kPostScriptName];
  // An empty result means that no usable name came from the caller or the font. It is kept apart
  // from name because it also decides the return value.
  const std::string safe = oSafePSName(wanted, "");
  const std::string name = safe.empty() ? "Unknown" : safe;
  oFilename target;
  if (!oFilenameFromPath(psfont, &target)) oError(kErrFolderNotFound);
  oOFileStream* out = oNewOFileStream(&target, false);
  // Errors while writing are caught here, so that the stream can be abandoned before the same code
  // is raised again. Only the path without an error reaches close.
  const int16_t code = oPROTECT({
    printPSHeader(out, font, name);
    printPSData(out, in);
    printPSTrailer(out, font);
  });
  if (code) {
    out->abandon();
    oError(code);
  }
  out->close();
  return !safe.empty();
}

bool readPostScriptName(const char* dfont, char* psName, size_t size) {
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) return false;
  FT_Face face = nullptr;
  bool found = false;
  // Face 0 is the first font of the file, so a collection can answer here although readDirectory
  // refuses it.
  if (FT_New_Face(library, dfont, 0, &face) == 0) {
    // The name belongs to the face, so it is copied before FT_Done_Face. The face in turn must go
    // before the library.
    const char* name = FT_Get_Postscript_Name(face);
    found = name && *name;
    // The precision limits the characters taken, and snprintf cuts to the buffer's size and ends
    // the string.
    if (found) std::snprintf(psName, size, "%.*s", static_cast<int>(kMaxPSNameLength), name);
    FT_Done_Face(face);
  }
  FT_Done_FreeType(library);
  return found;
}
}  // namespace

// The path psfont is used only when a font is written. In that case psName is just read and size
// plays no part.
bool oConvertTTtoPS(const char* dfont, const char* psfont, char* psName, size_t size, bool justName) {
  if (justName) return readPostScriptName(dfont, psName, size);
  return writeType42(dfont, psfont, psName);
}
