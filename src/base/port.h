// The drawing ports. Every measuring and drawing call of the program goes
// through this class chain, so that one piece of layout and drawing code
// serves the screen, offscreen pixel maps, printing and PostScript:
// oMeasurePort measures text at a resolution; oGraphPort adds the abstract
// drawing vocabulary; oNativePort and oWidget (base/nativeport.h) draw
// for real through the back end. Coordinates are 32-bit device
// units local to the port; local plus offset gives the coordinates of the
// platform port underneath. Fonts are named by their index in the font
// table (base/fonttable.h).
#pragma once

#include <algorithm>
#include <cstdint>

#include "base/color.h"
#include "base/objmem.h"
#include "base/zone.h"

using oCoord = int32_t;
// Transfer mode: 0 copy, 1 overlay; lines also 2 subtract and 3 blend.
// Native ports also draw feedback that is its own inverse: the pixels
// under the shape inverted, or the port's background and the colour
// exchanged there (the highlight of coloured backgrounds).
using oMode = uint8_t;
constexpr oMode kInvertMode = 4;
constexpr oMode kExchangeMode = 5;
enum oLineStyle { oSolid = 0, oDotted = 1, oDashed = 2, oSparseDotted = 3 };
enum oStretchMode { oStretchInclusive = 0, oStretchExclusive = 1, oStretchSkipping = 2, oStretchSmooth = 3 };
struct oEraseArea;  // a region of disjoint zones (base/region.h)
using UniChar = uint16_t;

// Measures text at a resolution of sixteenPoints device units per 16
// points, with the back end's widths.
class oMeasurePort : public oObject {
 public:
  void* internalport = nullptr;  // the platform port behind this one
  oCoord sixteenPoints = 0;
  oCoord onePoint = 0;  // always (sixteenPoints + 8) / 16
  uint8_t isPostScript = 0;

  virtual oCoord stringWidth(const char* str, int fontix);
  // left 0, top 0, right the width, bottom ascent plus descent; math and
  // base the distances of the maths axis and the baseline from the top.
  virtual void stringZone(const char* str, int fontix, oZone* zp);
  // The span an accent is centred over, and how far a subscript may move in
  // under the last character: an eighth of the baseline right of the
  // string's end after an overhanging letter such as "f", an eighth left of
  // it after one whose foot juts out such as "b". Italic moves the span
  // right by a quarter of the baseline and the subscript by a sixteenth.
  virtual void getAccentLoc(const char* str, int fontix, int32_t* left, int32_t* right, int32_t* subincurs);
  virtual void unsetPort();
  virtual void setPort();
  ~oMeasurePort() override;
};

class oPixMap;

// The abstract drawing surface. Operations a concrete port must provide
// fail a consistency check here when a port lacks them.
class oGraphPort : public oMeasurePort {
 public:
  oPoint offset = {};
  oPoint size = {};  // width and height of portzone
  oZone portzone = {};
  oZone clipzone = {};
  oColor foreground = {};
  oColor background = {};

  void unsetPort() override;
  void setPort() override;
  // The text in the foreground colour, overlaid, baseline from (x, y).
  virtual void drawString(const char* str, int fontix, oCoord x, oCoord y);
  virtual void drawDeluxeString(const char* s, int fontix, oCoord x, oCoord y, const oColor* c, oMode m);
  virtual void drawRotatedString(const char* s, int fontix, oCoord x, oCoord y, const oColor* c, oMode m,
                                 int rotation);
  virtual void drawAsianString(const UniChar* a, int fontix, oCoord x, oCoord y, const oColor* c, oMode m,
                               int rotation);
  virtual void startDeluxeLine(oCoord size, const oColor* color, oLineStyle linestyle, oMode mode);
  // A solid overlaid line path in the foreground colour.
  virtual void startLine(oCoord width);
  virtual void moveTo(oCoord x, oCoord y);
  virtual void move(oCoord x, oCoord y);
  virtual void lineTo(oCoord x, oCoord y);
  // Lines from the pen through each of the n points in turn: the pixels of
  // lineTo to each.
  virtual void polyLineTo(const oPoint* points, int32_t n);
  virtual void line(oCoord x, oCoord y);
  virtual void dotAt(oCoord x, oCoord y);
  virtual void arct(oCoord x1, oCoord y1, oCoord x2, oCoord y2, oCoord amt);
  virtual void endLine();
  virtual void paintZone(const oZone* z, const oColor* c);
  virtual void eraseZone(const oZone* z);
  virtual void eraseArea(oEraseArea* r);
  virtual void paintPolygon(int npoints, const oPoint* vertices, const oColor* color, oMode mode,
                            oCoord borthickness, int flags);
  virtual void frameZone(const oZone* zp, oCoord thickness, const oColor* color, oLineStyle linestyle,
                         oMode mode);
  virtual void paintCircle(const oZone* z);
  virtual void integralSign(const oZone* z, oCoord spacing, int multiplicity, int loop, oCoord thickness,
                            int rotation);
  virtual void paintHorn(const oZone* z, oCoord thickness, int quadrant, unsigned char sideways);
  // False: this port cannot save its pixels.
  virtual uint8_t saveIsOK(oCoord x, oCoord y, oPoint* tosize);
  virtual void savePix(oCoord x, oCoord y, oPixMap* to);
  virtual void restorePix(oCoord x, oCoord y, oPixMap* from);
  virtual void restoreStretch(const oZone* z, oPixMap* from, oStretchMode mode);
  virtual void restoreColorize(oCoord x, oCoord y, oPixMap* from, const oColor* fore, const oColor* back);
  virtual void drawImage(int32_t imageno, const oZone* z, const oColor* fore, const oColor* back, oMode mode);
  virtual void stretchImage(int32_t imageno, const oZone* z);
  virtual void clipToZone(const oZone* z);
  virtual void setColors(const oColor* fore, const oColor* back);
  // A ruler on both edges of portzone, a mark every 25 units, for checking
  // layouts by eye.
  virtual void drawGradations();
};

// Set by the platform's graphics set-up.
extern oCoord oScreenSixteenPoints;
extern oCoord oScreenOnePoint;
extern oCoord oScreenResolution;  // dots per inch, 72
extern int32_t EPSRESOLUTION;     // sixteenPoints of EPS output
extern int32_t oScreenDepth;
extern int32_t oScreenGrays;

inline oCoord oOnePointOf(oCoord sixteenPoints) { return (sixteenPoints + 8) / 16; }

// A measuring port at a resolution; the caller deletes it.
oMeasurePort* oNewMeasurePort(oCoord sixteenPoints, uint8_t isPostScript);

// Device units per 16 points at x dots per inch, never below 16.
template <class T>
T _DPI216PT(T x) {
  return std::max<T>(16, (2 * x + 4) / 9);
}
