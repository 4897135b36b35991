// The comment record "~Q": the comment's kind, then its top paragraph as
// one equation-encoding block whose background is the comment's colour.
// The prop writer follows it with the info record. Older documents hold a
// comment as text with a binary table of style runs instead of the block,
// and name the fonts of those runs in the font map record "~m".
#pragma once

#include <cstdint>

#include "expr/selection.h"

struct Obj;
class eDxString;

// An older comment's style table as read: a big-endian 16-bit run count,
// then 20 bytes for each run.
struct MacStScrpRec {
  const uint8_t* bytes;
  int32_t size;
};

// Writes "~Q", the kind's line and the block to putstream.
void txCommData(Obj** comment);

// The reader for the letter 'Q': reads the kind and the block, places the
// comment after the place's entry and selects it as a whole.
void rdComm(Sel* sel);

// The older form of the comment record: two widths, the counts of text
// characters and of style table bytes, the text and the table (its bytes
// as they are, a NUL or CR in it being no line end). The comment
// of kind 'c' is placed after the place's entry and selected as a whole.
void rdV1Comm(Sel* sel);

// An older comment's paragraph wrapped at width points: each style run's
// characters in its font, size, face and colour, a galley of one paragraph
// per line when the text has line ends. A table too short for its run
// count, or run starts that go back or leave the text, raise 13136; with
// the Option flag the runs before the first such one are used.
eDxString* FormDx(const char* textblock, int32_t textcnt, const MacStScrpRec* st, int32_t width);

// The reader for the letter 'm': pairs of a font number and a family name
// up to the number -1, replacing the font map of older comments.
void ReadCompatFontMap(Sel* sel);
// Empties the font map of older comments.
void ResetCompatFontMap();
