// The equation encoding: the printable text form of a box tree, one block
// from "]|Expr|[" to "]|[":
//   "#" INT 32                       the version (missing in old blocks)
//   "`b" INT r INT g INT b "}"       the background; -1 three times when
//                                    transparent
//   the root box                     depth first, one opcode a record
//   "`c" path INT -9 path INT -9 "}" zero or more links between rows of
//                                    one ring, a path being the child
//                                    indices from the root
// Every box is its prefix records (a line break "|" breaker "|", the
// nudge "@", the colour "`f", and for characters the family definition
// '"', the family ":", the size ";" and the style bits "&", each written
// only when it changes) followed by its body (see each class's
// encodeText). Numbers are the compact integer code of the streams.
// Malformed input raises 13136; a 51st family in one block raises 13161.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/color.h"

class eExpr;
class oIStream;
class oOStream;
struct tsts;

// Writes one block for the tree at node; a null out writes to textstr.
// breaker goes between "|" marks where a line is broken (null or empty:
// none). makeDefExpl writes the default family, size and switches of
// named style 0 in place of unset ones.
void WriteEncoding(oOStream* out, eExpr* node, const char* breaker, const oColor* backcolor,
                   unsigned char transparent, unsigned char writePNG, unsigned char writeNative,
                   unsigned char makeDefExpl);

// Reads one block from the stream's position; the tree is the caller's.
eExpr* ReadEncoding(oIStream* stream);
// The block at datain, which starts with the opening marker.
eExpr* EncodingToTree(const char* datain, int32_t len);
// The background of the last block read: white and transparent unless
// the block gave a colour.
extern oColor DecodedBackColor;
extern unsigned char DecodedBackTransparent;

// The first block in the text, plain, entity-escaped (the text holds the
// word "exprcode") or wrapped in Base64 ("B64" after the opening marker);
// null when there is none or, outside the entity form, when it cannot be
// read. The entity form's reading errors reach the caller.
eExpr* TextToTree(const char* text, int32_t len);
// The text with its HTML entities decoded, in a new block the caller frees
// with oDisposeMem; the decoding stops at an entity it does not know.
void entityDecode(const char* otext, int32_t olength, char** nt, int32_t* nl);

// What the boxes' encodeText write with.
extern oOStream* textstr;
// Breaks the line when it runs past 72 - endspace characters.
void tryBreaker(int endspace);
// The prefix every box starts with: a line break, its nudge, its colour.
void EncBoxPrefix(eExpr* box);
// The family, size and style-bits records of a character's style.
void EncCharStyle(const tsts* ts);
// Bits 0-1 bold, 2-4 the italic nibble, 5-6 underline, 7-8 outline, 9-10
// shadow, 11-12 condense, 13-14 extend, 15-17 the vertical squeeze.
int32_t PackStyleBits(const tsts* ts);
// Letters and digits, which a word's body writes as themselves.
inline bool IsEncodingWordChar(int c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}
// Whether the reader joins the character to the word of length characters
// it is reading, which began with first: digits join a run of digits,
// letters a run of letters (capitals up to 32); any other character stands
// alone.
inline bool EncodingWordJoins(int first, size_t length, int c) {
  constexpr size_t kMaxDigits = 95, kMaxLetters = 99, kMaxCapitalRun = 31;
  if (!IsEncodingWordChar(first)) return false;
  if (first >= '0' && first <= '9') return c >= '0' && c <= '9' && length < kMaxDigits;
  return (c >= 'a' && c <= 'z' && length < kMaxLetters) || (c >= 'A' && c <= 'Z' && length <= kMaxCapitalRun);
}
// The breaker string of the block being written, null for none.
const char* EncBreaker();
