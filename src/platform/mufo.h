// Foreign picture objects: a picture in the platform format (a handle of
// its bytes, platform/pictcodec.h), optionally with flattened movie data,
// which the program keeps and draws without understanding it. Made from
// bytes, from a finished picture port, from a pixel map, from the
// clipboard or from the embedded-object stream's components. They are
// the pictures of picture props and of picture characters in equations.
#pragma once

#include <cstdint>
#include <string>

#include "base/color.h"
#include "base/memory.h"
#include "base/port.h"

class oFilename;
class oOStream;
class oPixMap;
class oWidget;

// A rectangle of the platform picture format.
struct mRect {
  int16_t top, left, bottom, right;
};

struct mUFO {
  mHandle pict;       // owned
  mHandle movieflat;  // owned, or null
  mRect tactile;      // the picture's frame when the object was made
  int16_t descent;    // below the baseline, from the descent comment; 0 without one
  mHandle png;        // owned, or null: the PNG the object was read with, drawn
                      // where the picture cannot be played and written back as it came
  uint8_t fromBitmap;  // the picture was recorded from a stream's bitmap form, which
                       // alone is written again
};

// A new object owning both handles (moviedata may be null), without a PNG.
mUFO* mCreateUFO(mHandle pict, mHandle moviedata);
// A copy of len bytes of movie data becomes the object's movie.
void mAttachQuickTime(mUFO* ufo, const void* data, int32_t len);
// An object without a movie of a copy of len picture bytes.
mUFO* mGetUFOFromBin(const void* data, int32_t len);
// A deep copy, its frame and descent read again from the copy; null for
// null.
mUFO* oDuplicateUFO(const mUFO* ufo);
// Null is accepted.
void oDisposeUFO(mUFO* ufo);
// A copy of len PNG bytes becomes the object's PNG.
void mAttachPNG(mUFO* ufo, const void* data, int32_t len);
// Any output but sixteenPoints may be null; baseline needs height. Width
// and height in points, baseline height less the descent, sixteenPoints
// 16, colorCap occMono for a version 1 picture, else occColorScreen. A
// null object measures 0 by 0.
void oGetUFOInfo(const mUFO* ufo, int32_t* width, int32_t* height, int32_t* baseline, int32_t* sixteenPoints,
                 oColorConf* colorCap);
// How many device units a point of a picture takes on a port of the
// resolution: (sixteenPoints + 8) / 16.
int32_t oUFOFactor(oCoord sixteenPoints);
// The rectangle the picture fills at (x, y) on a port: its frame's size
// times the factor, in 32 bits.
oZone oUFODestination(const mUFO* ufo, const oGraphPort* port, oCoord x, oCoord y);
// Draws the picture there; one that cannot be played shows its PNG when
// it has one, else a grey frame. Nothing for a null object.
void oDrawUFO(const mUFO* ufo, oGraphPort* port, oCoord x, oCoord y);
// The pixel map recorded into a new picture in the format.
mUFO* oMakePixmapUFO(oPixMap* pixmap, oColorConf colorCap);
// The clipboard's picture (image/x-pict), else a picture of its PNG image
// (13155 when the PNG cannot be decoded); null without either.
mUFO* oGetClipboardUFO();
// Puts the picture on the clipboard as image/x-pict and, played on white,
// as image/png; cut and clipType are not used.
void oSetClipboardUFO(const mUFO* ufo, bool cut, int32_t clipType);
// The played picture as PNG bytes, white under it.
std::string oUFOToPNG(const mUFO* ufo);

// Where PostScript output puts a colour image: its stream, its kind (0
// plain PostScript, 1 Illustrator-style procedures, others the pixel rows
// only), the image's corner as the port writes points, and the port's
// orientation, resolution and height.
struct oPSImageTarget {
  oOStream* out;
  int32_t kind;
  std::string point;
  bool upsidedown;
  oCoord sixteenPoints;
  oCoord portHeight;
};
// Writes the pixel map at (x, y) as a colour image: six upper-case
// hexadecimal digits a pixel, a row a line, plain PostScript breaking a
// row with a space after every 16 pixels; counts are 32-bit. Takes a
// breath every 16 pixels and after each row.
void RestoreColorPix2(const oPSImageTarget& target, oCoord x, oCoord y, oPixMap* pixmap);

// The stream reader's handlers of the components 'p' (the picture) and
// 'q' (the movie) of one object slot: 13136 for a picture whose length
// differs from its size word, or a movie before any picture; a second
// picture is ignored.
void PictHandle(mUFO** slot, const uint8_t* data, int32_t len);
void MovieHandle(mUFO** slot, const uint8_t* data, int32_t len);

// Writes the picture as a picture file (512 zero bytes, then the picture)
// by a safe save, and disposes the object once written (on an error the
// caller keeps it); -108 before any file for a
// picture of fewer than 25 bytes; a failed write is raised, the target
// untouched. The file gets the picture kind only when written.
void oMakeUFOFile(const oFilename& filename, mUFO* ufo);

// The creator code of a picture's editing signature (the bytes
// "Gr\x89ph\xAFbj", the first match whose first byte lies within the
// picture's first 1024 bytes and at least 14 from its start; the code is
// the 4 bytes 14 before it); 0 without one.
uint32_t GetPictSignature(const mUFO* ufo);
// No picture is sent to another program for editing (no editor reads
// these pictures, and none could be trusted to send one back): false.
bool mSendPictForEditing(const mUFO* ufo, const mRect& where, void (*modifyproc)(mUFO*, void*), void* modifyarg);

// Whether movies can be played and taken from the clipboard: FFmpeg's
// QuickTime demuxer and decoders are there (asked once).
bool mQuickTimeCapable();
// The clipboard's movie (video/quicktime) as movie data in a new handle;
// null without one, or when movies cannot be played.
mHandle mGetAnyQuickTimeData();
// Plays the movie data with its top-left corner at (x, y) of the widget,
// each frame at its own time, once the button of the press that started it
// is up, until its end or until the user presses a key or the mouse; what
// it covered is then painted again. An unreadable movie raises 13407.
void PlayQuickTime(mHandle moviedata, oWidget* widget, oCoord x, oCoord y);
// A click on a picture drawn at (x, y) of the widget: a double click offers
// it for editing (never sent, mSendPictForEditing), else plays its movie
// (true); a single click, or a picture without a movie, is not used.
bool oClickUFO(mUFO* ufo, oWidget* widget, oCoord x, oCoord y, oPoint* where, void (*modifyproc)(mUFO*, void*),
               void* modifyarg);
