// The picture of a picture prop: a record owning the picture's native data
// and, for a movie, a second data handle, both kept as bytes, and the
// picture as drawn: width × height pixels of 4 bytes (filler, red, green,
// blue) in rows of 4 × width bytes.
#pragma once

#include "base/memory.h"

struct oUFO {
  mHandle picture;
  mHandle data;  // null for a plain picture
  int32_t width = 0;
  int32_t height = 0;
  mHandle pixels = nullptr;  // null when the drawn form is unknown
};

// A new record holding nothing, of size 0.
oUFO* oNewUFO();
// A new record with the same size, whose handles are byte copies of the
// source's; null for null.
oUFO* oDuplicateUFO(const oUFO* ufo);
// Releases the picture, its second data handle, the pixels and the record; null is
// accepted.
void oDisposeUFO(oUFO* ufo);
