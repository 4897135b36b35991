/*
 * Turns plain text into a comment by way of the older document form: a style table of one run is
 * built in memory, FormDx reads it as if it came from a document, and the paragraph it returns
 * becomes a comment of kind 'c'. Both entry points share styledParagraph, and the second appends
 * another text before the comment is made.
 */
#include "notebook/commentstyled.h"

#include <cstdint>
#include <cstring>

#include "base/color.h"
#include "base/fonttable.h"
#include "boxes/dxstring.h"
#include "eqedit/typestyle.h"
#include "notebook/comment.h"
#include "notebook/commentrecords.h"

namespace {
constexpr int32_t kStyledWidth = 468;
constexpr int16_t kRunLineHeight = 12;
constexpr int16_t kSecondFormSize = 12;
constexpr int kBoldBit = 1;

// A style table of one run from the text's start, in the older form's
// byte layout: the count, then start, height, ascent, font, face, size and
// the red, green and blue fields, all big-endian.
struct OneRunTable {
  // Two bytes of count and 20 for the run make 22. Bytes 2 to 5 are never written and stay zero,
  // so the run starts at character 0.
  uint8_t bytes[22] = {};
  void put16(int at, int32_t value) {
    bytes[at] = static_cast<uint8_t>(value >> 8 & 0xFF);
    bytes[at + 1] = static_cast<uint8_t>(value & 0xFF);
  }
  OneRunTable(int16_t font, uint8_t face, int16_t size, const oColor* color) {
    put16(0, 1);
    put16(6, kRunLineHeight);
    put16(8, kRunLineHeight);
    put16(10, font);
    bytes[12] = face;
    put16(14, size);
    put16(16, color->red);
    put16(18, color->green);
    put16(20, color->blue);
  }
};

eDxString* styledParagraph(const char* text, int fontix, int style, int16_t size, const oColor* color) {
  // Other style bits are masked off, so style 3 gives face 1.
  OneRunTable table(oFontTable[fontix].fontid.font, static_cast<uint8_t>(style & kBoldBit), size, color);
  // st only points into table, which must therefore outlive the FormDx call.
  const MacStScrpRec st = {table.bytes, static_cast<int32_t>(sizeof table.bytes)};
  return FormDx(text, static_cast<int32_t>(std::strlen(text)), &st, kStyledWidth);
}
}  // namespace

Obj** CreateCommentWithStyle(const char* text, int fontix, int style, const oColor* color) {
  return NewCommentFromExpr(styledParagraph(text, fontix, style, oFontTable[fontix].fontid.size, color), 'c');
}

Obj** CreateCommentWithStyle2(const char* text, const char* textb, int fontix, int style, const oColor* color) {
  eDxString* dx = styledParagraph(text, fontix, style, kSecondFormSize, color);
  dx = static_cast<eDxString*>(
      AppendText(dx, textb, static_cast<int32_t>(std::strlen(textb)), &TheZeroTypeStyle, 0));
  return NewCommentFromExpr(dx, 'c');
}
