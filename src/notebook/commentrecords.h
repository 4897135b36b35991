// The comment record "~Q": the comment's kind, then its top paragraph as
// one equation-encoding block whose background is the comment's colour.
// The prop writer follows it with the info record. Older documents hold a
// comment as text with a binary table of style runs instead of the block,
// and name the fonts of those runs in the font map record "~m"; their
// picture comments are the raw bytes of a picture ("~P"), to which a movie
// record ("~`") may attach raw movie bytes. Those two are read, never
// written: such a comment is written as a block like any other.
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

// A comment of kind 'c' whose paragraph holds a picture made of a copy of
// the bytes, wrapped at the picture's width on the screen and 10 more;
// bytes whose size word is not their length raise 13136, as the block's
// reader would refuse them.
Obj** NewPictCommentV1(const uint8_t* data, int32_t len);
// A copy of the bytes becomes the movie of the picture that is a picture
// comment's whole content; 13136 for a comment holding anything else.
void AttachQuickTimeV1(Obj** comment, const uint8_t* data, int32_t len);

// The readers for the letters 'P' and '`': a byte count from 10 to
// 16,000,000, its blank, then that many bytes as they are; fewer bytes
// than counted raise 13136. 'P' places a picture comment after the
// place's entry, '`' attaches a movie to the comment selected there;
// either then selects the comment as a whole.
void rdPict(Sel* sel);
void rdQuickTime(Sel* sel);
