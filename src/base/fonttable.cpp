/*
 * Keeps one table entry for each distinct family, size and style and hands out its position as the
 * font index. oInitFontTable must run first, because growing doubles the allocation and 0 would
 * stay 0. Entries are added at the end and not moved among themselves, so an index holds until
 * oFreeFontTable, but growth moves the whole table and ends the life of pointers into it. Each
 * entry caches its PostScript name when made and its metrics when first asked for. The word wrap
 * uses those metrics for line spacing and the port for widths.
 */
#include "base/fonttable.h"

#include <strings.h>

#include <cstring>
#include <functional>
#include <string>

#include "base/assert.h"
#include "base/backend.h"
#include "base/memory.h"

int16_t oSymbolID = 0;
int16_t oQorbelID = 0;
uint8_t oUseQorbel = 0;
oFontTableEntry* oFontTable = nullptr;
int32_t FontTableAllocation = 0;
int32_t FontTableEnd = 0;
int32_t oDialogFont = 0;

namespace {
constexpr int32_t kInitialEntries = 8;
constexpr int kMaxWrappedLines = 100;

oFontTableEntry* allocEntries(int32_t count) {
  return static_cast<oFontTableEntry*>(oAllocMem(count * static_cast<int32_t>(sizeof(oFontTableEntry))));
}

// Doubles the table; the allocation comes first, so a failure leaves the
// table as it was.
void growTable() {
  oFontTableEntry* larger = allocEntries(2 * FontTableAllocation);
  std::memcpy(larger, oFontTable, FontTableEnd * sizeof(oFontTableEntry));
  oDisposeMem(oFontTable);
  oFontTable = larger;
  FontTableAllocation *= 2;
}

// The back end answers the face's name and whether bold and italic are still lacking from it. A
// style bit is cleared when the face supplies it: for style 3 and a face that is bold but not
// italic, psstyle becomes 2. The other style bits pass through unchanged.
void fillPostScriptName(oFontTableEntry* entry, const oFontID& requested) {
  char family[kFontFamilyNameSize];
  oGetBackend().fontFamilyName(requested, family);
  // Both names have six letters, so the overwrite leaves what follows in place: "SymbolMT" becomes
  // "QorbelMT".
  if (oUseQorbel && std::strncmp(family, "Symbol", 6) == 0) std::memcpy(family, "Qorbel", 6);
  const bool wantBold = requested.style & kStyleBold;
  const bool wantItalic = requested.style & kStyleItalic;
  bool stillBold = wantBold;
  bool stillItalic = wantItalic;
  // Two bytes shorter than psname, which also holds the length byte; the longest name, 252
  // characters, still fits that byte.
  char name[kPSNameSize - 2];
  oGetBackend().fontPostScriptName(family, wantBold, wantItalic, name, sizeof name, &stillBold, &stillItalic);
  const size_t length = std::strlen(name);
  entry->psname[0] = static_cast<unsigned char>(length);
  std::memcpy(entry->psname + 1, name, length + 1);
  uint8_t style = requested.style;
  if (wantBold && !stillBold) style &= ~kStyleBold;
  if (wantItalic && !stillItalic) style &= ~kStyleItalic;
  entry->psstyle = style;
}

// Design size 12 at sixteenPoints 16 gives r = 200 / 16 = 12, then 13 with its eighth added, and q
// = 15 / 4 = 3. That makes ascent 10, descent 3, leading 14, xheight 6 and math 3. The 64-bit
// product keeps large sizes from overflowing.
void computeMetrics(oFontTableEntry* entry, oCoord sixteenPoints) {
  oCoord r = static_cast<oCoord>((static_cast<int64_t>(entry->designSize) * sixteenPoints + 8) / 16);
  r = r + r / 8;
  const oCoord q = (r + 2) / 4;
  entry->metrics = {r, r - q, q, r + q / 2, r / 2, q};
  entry->sixteenPoints = sixteenPoints;
}

using LineDrawer = std::function<void(const char* line, oCoord x, oCoord y)>;

bool isLineEnd(char c) { return c == 13 || c == 10 || c == 0; }

// Where the line starting at start ends: at a line end or the end of the
// text, or, when the text up to a candidate end is too wide, at the last
// blank after start or else at an even byte count of the proportional cut.
const char* lineEnd(oGraphPort* port, const char* start, int fontix, oCoord maxwidth) {
  for (const char* p = start;; ++p) {
    while (*p != ' ' && !isLineEnd(*p)) ++p;
    const std::string piece(start, p);
    const oCoord w = port->stringWidth(piece.c_str(), fontix);
    if (w > maxwidth) {
      // Stops short of start, so a break at a blank always takes at least one byte.
      for (const char* back = p - 1; back > start; --back)
        if (*back == ' ') return back;
      // No blank to break at, so the cut is proportional: 10 bytes of width 280 in a zone of 200
      // give 7, made even as 6 so that two-byte characters counted from start stay whole. w
      // exceeds a positive maxwidth here, so it is not 0.
      const int64_t cut = static_cast<int64_t>(p - start) * maxwidth / w;
      return start + (cut & ~int64_t{1});
    }
    if (*p != ' ') return p;
  }
}

// Skips the blanks at the break and then at most one line end (CR, LF or CR LF), so a second line
// end in a row still gives an empty line.
const char* nextLineStart(const char* end) {
  while (*end == ' ') ++end;
  if (*end == 13) {
    ++end;
    if (*end == 10) ++end;
  } else if (*end == 10) {
    ++end;
  }
  return end;
}

void wordWrap(oGraphPort* port, const char* buf, int fontix, const oZone* where, const LineDrawer& draw) {
  const oCoord maxwidth = where->right - where->left;
  if (maxwidth <= 0) return;
  // A copy, since a pointer into the table would not survive its growth.
  const oFontMetrics m = *oGetMetrics(fontix, port->sixteenPoints);
  const char* start = buf;
  // The limit also ends the loop when the zone is so narrow that the cut is 0 bytes and start does
  // not advance.
  for (int n = 0; n < kMaxWrappedLines; ++n) {
    const char* end = lineEnd(port, start, fontix, maxwidth);
    const std::string line(start, end);
    // y is the baseline: with leading 14 and ascent 10 the third line lies 38 below the top. The
    // zone's bottom is not consulted.
    draw(line.c_str(), where->left, where->top + n * m.leading + m.ascent);
    if (*end == 0) return;
    start = nextLineStart(end);
  }
}
}  // namespace

char oGetFontMapping(const char* family) { return strcasecmp(family, kTwoByteFamilyName) == 0 ? 'f' : 'm'; }

bool oFontSame(oFontID a, oFontID b) { return a.font == b.font && a.size == b.size && a.style == b.style; }

int oGetDefaultFont(char which) {
  const oFontID fid = oGetBackend().standardFont(which);
  return oGetFontIndex(&fid, fid.size);
}

void oInitFontTable() {
  oFontTable = allocEntries(kInitialEntries);
  FontTableAllocation = kInitialEntries;
  FontTableEnd = 0;
  // Needs the empty table set up above, in which this font becomes entry 0.
  oDialogFont = oGetDefaultFont('d');
}

void oFreeFontTable() {
  oDisposeMem(oFontTable);
  oFontTable = nullptr;
  FontTableAllocation = 0;
  FontTableEnd = 0;
}

int32_t oGetFontIndex(const oFontID* pfid, oCoord designSize) {
  oFontID t = *pfid;
  // The search and the stored id use the replaced family, so Symbol and Qorbel requests share an
  // entry while the setting is on.
  if (oUseQorbel && t.font == oSymbolID) t.font = oQorbelID;
  for (int32_t i = 0; i < FontTableEnd; ++i)
    if (oFontSame(oFontTable[i].fontid, t)) return i;
  if (FontTableEnd == FontTableAllocation) growTable();
  // Taken after growTable, which may have moved the table.
  oFontTableEntry* entry = &oFontTable[FontTableEnd];
  entry->fontid = t;
  entry->designSize = designSize;
  entry->sixteenPoints = -1;
  fillPostScriptName(entry, *pfid);
  return FontTableEnd++;
}

char oGetPostScriptName(int fontix, oPostScriptFont* font) {
  oASSERT(fontix >= 0 && fontix < FontTableEnd);
  const oFontTableEntry& entry = oFontTable[fontix];
  std::memcpy(font->name, entry.psname + 1, entry.psname[0]);
  font->name[entry.psname[0]] = 0;
  font->points = entry.fontid.size;
  font->bold = (entry.psstyle & kStyleBold) != 0;
  font->italic = (entry.psstyle & kStyleItalic) != 0;
  font->underline = (entry.psstyle & kStyleUnderline) != 0;
  char family[kFontFamilyNameSize];
  oGetBackend().fontFamilyName(entry.fontid, family);
  font->mapping = oGetFontMapping(family);
  return font->mapping;
}

oFontMetrics* oGetMetrics(int fontix, oCoord sixteenPoints) {
  oASSERT(fontix >= 0 && fontix < FontTableEnd);
  oFontTableEntry* entry = &oFontTable[fontix];
  // One resolution is cached per entry; asking for another overwrites the metrics that earlier
  // pointers show.
  if (entry->sixteenPoints != sixteenPoints) computeMetrics(entry, sixteenPoints);
  return &entry->metrics;
}

void oDrawWordWrap(oGraphPort* port, const char* buf, int fontix, const oZone* where) {
  wordWrap(port, buf, fontix, where,
           [&](const char* line, oCoord x, oCoord y) { port->drawString(line, fontix, x, y); });
}

void oDrawWordWrapDeluxe(oGraphPort* port, const char* buf, int fontix, const oZone* where, const oColor* color,
                         oMode mode) {
  wordWrap(port, buf, fontix, where, [&](const char* line, oCoord x, oCoord y) {
    port->drawDeluxeString(line, fontix, x, y, color, mode);
  });
}
