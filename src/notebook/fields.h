// The field readers of documents, on getstream. Fields are separated by
// runs of blanks, LF and CR; a numeric field is a decimal number and "?"
// reads as its lowest allowed value. Malformed fields raise 13136, except
// that with the Option flag ranges clamp and long fields are cut, so that a
// damaged document can be read as far as it goes.
#pragma once

#include <cstdint>

class oIStream;

// The stream the reader reads from.
extern oIStream* getstream;
// The Option key was held when reading began.
extern bool ReadingWithOption;

// Reads n fields into buf, each ended by its delimiter, the whole by a
// zero byte.
void LayoutFields(char* buf, int32_t n, int32_t maxalloc);
int16_t GetShort(int32_t mini, int32_t maxi);
int32_t GetLong(int32_t mini, int32_t maxi);
// A number field of which only the leading digits count (the version of a
// document may have letters after them).
int16_t GetLeadingShort(int32_t mini, int32_t maxi);
// A string field: quoted up to the next double quote (the blank after it
// dropped), else up to the next blank; leading blanks are not skipped.
void LayoutString(char* buf, int32_t maxalloc);
