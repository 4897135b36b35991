// Comments as tests build them with the box factories: words of one style
// and colour, spaces, fractions and pictures of a checked pattern in a
// paragraph, and the comparison of box trees with every style, colour and
// picture.
#pragma once

#include <cstring>
#include <string>

#include "base/color.h"
#include "base/memory.h"
#include "boxes/char.h"
#include "boxes/dxstring.h"
#include "boxes/picture.h"
#include "boxes/string.h"
#include "boxes/templates.h"
#include "boxes/word.h"
#include "eqedit/compactstyle.h"
#include "eqedit/encodedtext.h"
#include "eqedit/typestyle.h"
#include "notebook/comment.h"
#include "support/pictures.h"

// The neutral style at a size in points (0: the size in force).
inline tsts StyleAtSize(int32_t points) {
  tsts style;
  ZeroTypeStyle(&style);
  if (points) style.spec.size = points;
  return style;
}

inline eWord* StyledWord(const char* text, int32_t points, uint8_t colorbyte) {
  const tsts style = StyleAtSize(points);
  return eNewWord(text, 0, &style, colorbyte);
}

inline eString* RowOfWord(const char* text) {
  eString* row = eNewString(1);
  row->set(0, StyledWord(text, 0, 0));
  return row;
}

// A picture as a document's comment holds it when read from its bitmap
// form: w by h pixels checked pixel by pixel in two colours (0xRRGGBB),
// the first at the top left.
inline eUFO* CheckedPicture(int w, int h, uint32_t first, uint32_t second) {
  mUFO* ufo = PixelPicture(w, h, [=](int32_t x, int32_t y) { return (x + y) % 2 ? second : first; });
  ufo->fromBitmap = 1;
  return eNewUFO(ufo, nullptr, 0);
}

// A paragraph of the boxes in order.
inline eDxString* Paragraph(std::initializer_list<eExpr*> boxes) {
  eDxString* dx = eNewDxString(static_cast<int>(boxes.size()), nullptr);
  int i = 0;
  for (eExpr* box : boxes) dx->set(i++, box);
  return dx;
}

inline eExpr* Space() { return eNewPseudo('s', nullptr, 0); }

// A pixel (0xRRGGBB) mostly blue: blue above 150, red and green below 100.
inline bool Bluish(uint32_t p) { return (p & 255) > 150 && (p >> 16 & 255) < 100 && (p >> 8 & 255) < 100; }

// The encoding block of the fraction 1/2 on white.
inline std::string EncodedHalf() {
  eExpr* half = eNewFraction(RowOfWord("1"), RowOfWord("2"));
  std::string encoded = EncodedText(half, nullptr, &oWhite, true, false);
  delete half;
  return encoded;
}

// The colours of the fixture's words and picture.
constexpr uint8_t kRedByte = 0xE0, kBlueByte = 0x03;
constexpr uint32_t kPictureFirst = 0x00FF00, kPictureSecond = 0x800080;
constexpr int kPictureWidth = 12, kPictureHeight = 8;

// The fixture comment's text: a large red word, a small blue one, the
// fraction 1/2 and a picture of 12 by 8 checked pixels.
inline eDxString* FixtureParagraph() {
  return Paragraph({StyledWord("Large", 24, kRedByte), Space(), StyledWord("small", 10, kBlueByte), Space(),
                    eNewFraction(RowOfWord("1"), RowOfWord("2")), Space(),
                    CheckedPicture(kPictureWidth, kPictureHeight, kPictureFirst, kPictureSecond)});
}

// The text of a row of words and spaces, "?" for any other box.
inline std::string TextOf(eString* row) {
  std::string text;
  for (int i = 0; i < row->count; ++i) {
    eExpr* box = row->get(i);
    text += box->isWord() ? static_cast<eWord*>(box)->text : box->isSpace() ? " " : "?";
  }
  return text;
}

// Two handles both null or of the same bytes.
inline bool SameBytes(mHandle a, mHandle b) {
  if (!a || !b) return a == b;
  const int32_t n = mGetHandleSize(a);
  return n == mGetHandleSize(b) && std::memcmp(*a, *b, n) == 0;
}

// Two box trees of the same kinds and counts, words of the same text, every
// character of the same family, size, switches and colour, every box of
// the same nudge, pictures of the same bytes.
inline bool SameBoxes(eExpr* a, eExpr* b) {
  if (a->debugclass != b->debugclass || a->count != b->count || a->colorbyte != b->colorbyte ||
      a->tweak.x != b->tweak.x || a->tweak.y != b->tweak.y)
    return false;
  if (a->isWord() && std::strcmp(static_cast<eWord*>(a)->text, static_cast<eWord*>(b)->text) != 0) return false;
  if (auto* ca = dynamic_cast<eChar*>(a)) {
    const eStyle& sa = ca->abstractstyle;
    const eStyle& sb = static_cast<eChar*>(b)->abstractstyle;
    if (std::strcmp(familytab + sa.family, familytab + sb.family) != 0 || sa.size != sb.size || sa.bold != sb.bold ||
        sa.underline != sb.underline || sa.styleflags != sb.styleflags)
      return false;
  }
  if (a->isUFO()) {
    const mUFO* ua = static_cast<eUFO*>(a)->ufo;
    const mUFO* ub = static_cast<eUFO*>(b)->ufo;
    if (!SameBytes(ua->pict, ub->pict) || !SameBytes(ua->movieflat, ub->movieflat)) return false;
  }
  for (int i = 0; i < a->count; ++i)
    if (!SameBoxes(a->get(i), b->get(i))) return false;
  return true;
}
