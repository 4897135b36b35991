// The picture of a picture prop: a record owning the picture's native data
// and, for a movie, a second data handle, both kept as bytes, and the
// picture as drawn: width × height pixels of 4 bytes (filler, red, green,
// blue) in rows of 4 × width bytes.
#pragma once

#include <cstdint>

#include "base/color.h"
#include "base/memory.h"
#include "base/port.h"
#include "base/zone.h"

class oWidget;

struct oUFO {
  mHandle picture;
  mHandle data;  // null for a plain picture
  int32_t width = 0;
  int32_t height = 0;
  mHandle pixels = nullptr;  // null when the drawn form is unknown
};

// The picture's size in device units at its resolution (device units
// per 16 points), and its baseline (its height: a picture has no descent).
// The drawn form is measured, a pixel a point (16 units per 16 points); a
// record whose drawn form is unknown measures 0 by 0. colour may be null.
void oGetUFOInfo(const oUFO* ufo, int32_t* width, int32_t* height, int32_t* baseline, int32_t* resolution,
                 oColor* colour);
// Draws the drawn form with its top left at (x, y), scaled to the port's
// resolution; nothing when it is unknown.
void oDrawUFO(const oUFO* ufo, oGraphPort* port, oCoord x, oCoord y);
// Pictures take no clicks of their own (no movie plays in place, no
// outside editor is offered), so this answers false.
bool oClickUFO(oUFO* ufo, oWidget* widget, oCoord x, oCoord y, oPoint* where, void (*proc)(void*, void*),
               void* refcon);
// The scale from a picture's resolution to a port's: a resolution of 0 or
// less (damaged data) counts as 16 units per 16 points.
double oUFOScale(int32_t resolution, oCoord sixteenPoints);

// A new record holding nothing, of size 0.
oUFO* oNewUFO();
// A new record with the same size, whose handles are byte copies of the
// source's; null for null.
oUFO* oDuplicateUFO(const oUFO* ufo);
// Releases the picture, its second data handle, the pixels and the record; null is
// accepted.
void oDisposeUFO(oUFO* ufo);
