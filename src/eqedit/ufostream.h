// The embedded-object stream: the printable form of a picture inside an
// equation encoding. Tagged components, each text or binary, in lines
// separated by breaker marks ("|", the caller's breaker string, "|"; "||"
// for none), closed by a mark and the end tag "9":
//   "p" binary: the native picture data, kept as bytes;
//   "q" binary: the movie data, kept as bytes;
//   "1" text:   INT width, INT height, INT -1 three times;
//   "2" text:   a monochrome image in its stored text form, of the size of
//               the "1" before it (read, never written);
//   "3" binary: PNG of the drawn picture, 24-bit RGB without alpha.
// A binary component is its mark, tag, INT character count (5 per group),
// INT byte count, a mark, then groups of 4 bytes (first byte most
// significant) as 5 base-85 digits "!" to "u", a mark after every 12th
// group. A text component has one INT length twice, a mark, then the text
// with a mark between pieces of 60 characters. Malformed data raises 13136.
#pragma once

#include <cstdint>

#include "platform/mufo.h"

class oIStream;
class oOStream;

// Whether the writer adds the PNG and the native components; both 1 at
// start. The equation writer sets them on every block.
extern uint8_t oufoWritePNG;
extern uint8_t oufoWriteNative;

// Writes the stream of one object: "p" and "q" (the movie only when the
// object has one) when native components are written and the picture is
// not only a recording of a bitmap form read before, then "1", then "3"
// when PNG is written, then the end tag.
void oWriteUFO(oOStream* s, const char* breaker, const mUFO* ufo);
// One binary or text component; breaker is the whole mark here. A null
// data writes only the header of a text component.
void oWriteUFOBinary(oOStream* s, const char* breaker, char type, const unsigned char* dp, int32_t dlen,
                     unsigned char bigendian);
void oWriteUFOTextual(oOStream* s, const char* breaker, char type, const char* data, int32_t len);
// The "1" component and, unless PNG fails or the object's size is none a
// bitmap form may have (which the reader would not use), the "3"
// component: the PNG the object was read with when it is of the object's
// size, else the object drawn on white.
void WriteAlsoBitmap(oOStream* s, const char* breaker, const mUFO* ufo);
// One group of five digits.
void WriteOneLong(oOStream* s, uint32_t word);

// Reads one stream through its end tag (or the end of the input) into a
// new object; 13136 when it held no usable picture, 13155 when its PNG
// cannot be decoded or is not of the stated size. The object is the "p"
// picture when there is one, else the bitmap form recorded as a picture
// (fromBitmap); it keeps the stream's PNG either way.
mUFO* oReadUFO(oIStream* s);
// Reads one component into the object *pufo (null until one is built);
// false at the end tag or the end of the input.
bool ReadOne(oIStream* s, mUFO** pufo);
// The next character outside breaker marks; -1 at the end of the input.
int GetNonBreaker(oIStream* s);
uint32_t ReadOneLong(oIStream* s);
