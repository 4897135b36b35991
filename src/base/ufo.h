// The picture of a picture prop: a record owning the picture's data and,
// for a movie, a second data handle.
#pragma once

#include "base/memory.h"

struct oUFO {
  mHandle picture;
  mHandle data;  // null for a plain picture
};

// A new record whose handles are byte copies of the source's; null for null.
oUFO* oDuplicateUFO(const oUFO* ufo);
// Releases the picture, its second data handle and the record; null is
// accepted.
void oDisposeUFO(oUFO* ufo);
