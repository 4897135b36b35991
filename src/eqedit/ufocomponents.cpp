/*
 * Writes a picture object's handles as binary components, with the marked breaker around each
 * header and between data lines; pict must be set, since it is dereferenced unconditionally, while
 * movieflat may be null.
 */
#include "eqedit/ufocomponents.h"

#include <string>

#include "base/memory.h"
#include "eqedit/ufostream.h"

void oWriteUFOComponents(oOStream* stream, const char* breaker, const mUFO* ufo) {
  const std::string mark = std::string("|") + (breaker ? breaker : "") + "|";
  oWriteUFOBinary(stream, mark.c_str(), 'p', reinterpret_cast<const unsigned char*>(*ufo->pict),
                  mGetHandleSize(ufo->pict), 1);
  if (ufo->movieflat)
    oWriteUFOBinary(stream, mark.c_str(), 'q', reinterpret_cast<const unsigned char*>(*ufo->movieflat),
                    mGetHandleSize(ufo->movieflat), 1);
}
