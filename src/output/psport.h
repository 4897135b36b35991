// The PostScript port: a drawing port that turns the drawing calls of the
// layout code into PostScript text on an output stream. Coordinates are
// integer device units, scaled to points by one matrix in the prolog;
// the port's short macros are defined in the document just before their
// first use, and the current line width, line style and colour are cached
// so that a state command is written only when it changes. Fonts are named
// in the header's comments (the document-font list of base/outputport.h),
// never embedded.
//
// The macro flags and the drawing counters are process-wide: one document
// is written at a time.
#pragma once

#include <cstdint>

#include "base/color.h"
#include "base/ostream.h"
#include "base/port.h"

class oPixMap;

constexpr int32_t kIllustratorImages = 1;

class oPostScriptPort : public oGraphPort {
 public:
  oOStream* stream = nullptr;  // not owned
  int32_t rotation = 0;        // hundredths of a degree; only quarter turns count
  oZone extbounds = {};        // the page's box in points, from (0, 0)
  uint8_t upsidedown = 0;      // y is written as page height minus y
  uint8_t epsheader = 0;
  uint8_t quickdrawheader = 0;
  // With the page preamble's header: the points one unit of the preamble's
  // scale stands for (the scaling matrix divides by them).
  double qdUnitPoints = 1;
  int32_t lastlinestyle = oSolid;
  int32_t lastlinewidth = -1;  // -1: none written since the last clip
  oColor lastcolor = oBlack;
  oPoint lastloc = {};
  uint8_t usePSGRestore = 0;
  // The form of colour images: 0 this port's own, kIllustratorImages the
  // Illustrator-style objects (XG ... XH) an Illustrator-style EPS holds.
  int32_t PSOutputType = 0;

  // Writes the trailer unless oEndPostScriptPort did; a failure to write it
  // here is dropped, as disposal never raises.
  ~oPostScriptPort() override;

  void setPort() override;
  void unsetPort() override;

  // Drawing (psdraw.cpp).
  void startDeluxeLine(oCoord thickness, const oColor* color, oLineStyle linestyle, oMode mode) override;
  void moveTo(oCoord x, oCoord y) override;
  void move(oCoord x, oCoord y) override;
  void lineTo(oCoord x, oCoord y) override;
  void line(oCoord x, oCoord y) override;
  void arct(oCoord x1, oCoord y1, oCoord x2, oCoord y2, oCoord r) override;
  void endLine() override;
  void dotAt(oCoord x, oCoord y) override;
  void paintZone(const oZone* zp, const oColor* color) override;
  void eraseZone(const oZone* zp) override;
  void eraseArea(oEraseArea* r) override;
  void frameZone(const oZone* zp, oCoord thickness, const oColor* color, oLineStyle linestyle,
                 oMode mode) override;
  void paintCircle(const oZone* zp) override;
  void paintPolygon(int npoints, const oPoint* vertices, const oColor* color, oMode mode, oCoord borthickness,
                    int flags) override;
  void clipToZone(const oZone* zp) override;
  void setColors(const oColor* fore, const oColor* back) override;
  void savePix(oCoord x, oCoord y, oPixMap* to) override;
  void restorePix(oCoord x, oCoord y, oPixMap* from) override;
  void restoreStretch(const oZone* zp, oPixMap* from, oStretchMode mode) override;
  void restoreColorize(oCoord x, oCoord y, oPixMap* from, const oColor* fore, const oColor* back) override;
  void drawImage(int32_t imageno, const oZone* zp, const oColor* fore, const oColor* back, oMode mode) override;
  void stretchImage(int32_t imageno, const oZone* zp) override;

  // Text and signs (pstext.cpp).
  void drawDeluxeString(const char* str, int fontix, oCoord x, oCoord y, const oColor* color,
                        oMode mode) override;
  void drawAsianString(const UniChar* str, int fontix, oCoord x, oCoord y, const oColor* color, oMode mode,
                       int angle) override;
  void integralSign(const oZone* pzone, oCoord spacing, int multiplicity, int flags, oCoord thickness,
                    int rot) override;
  void paintHorn(const oZone* pzone, oCoord thickness, int quadrant, unsigned char sideways) override;

  // Writing primitives.
  void putCoord(int32_t num);
  // The point, y flipped on an upside-down port.
  void putPoint(int32_t xx, int32_t yy);
  void putShade(int32_t num);
  void putColor(const oColor* color);
  void putLineWidth(int32_t linewidth);
  void putLineStyle(int32_t linestyle);
  // When the flag is clear, writes the code as one line and sets the flag.
  void defMacro(uint8_t* flag, const char* code);
  // The path macros Sz, Mz and Lz, once per document.
  void defineMLS();
  // Draws the pixel map into the zone: the zone filled with back, then the
  // map as an image (a one-bit map as a mask in fore).
  void blit(const oZone* dest, oPixMap* from, const oColor* fore, const oColor* back);

 private:
  friend oPostScriptPort* oNewPostScriptPort(oOStream*, const oZone*, const oPoint*, const oPoint*, int32_t,
                                             int32_t, uint8_t, uint8_t, uint8_t, double);
  friend void oEndPostScriptPort(oPostScriptPort*);
  oPostScriptPort() = default;
  void putHeader(const char* title, const oPoint* trans);
  void putScalingMatrix();
  void putTrailer();
  void putDocumentFontsLine(const char* key);
  void putPSString(const char* input);
  void putPSChar(int pthechar);
  void putSymbolString(const char* str, const char* name, int32_t points, int32_t units, int fontix,
                       char mapping);
  void underline(const char* str, int fontix, oCoord x, oCoord y, const oColor* color);
  void oneIntegral(const oZone* pzone, oCoord thickness);
  void putintpnt(int i);
  void contourRing(const oZone* pzone, oCoord spacing, int multiplicity, int flags, oCoord thickness);
  void blitHeader(const oZone* dest, oPixMap* from);
  void pumpData(const char* data, int32_t rowchars, int32_t height);
  bool trailerWritten = false;
};

// Writes the header and prolog for the bounds (device units) at
// sixteenPts units per 16 points: extoff (may be null) shifts the port's
// drawing offset, trans (may be null) is a translation written into the
// prolog, angle a rotation in hundredths of a degree (negated for an
// upside-down port), qd the page preamble's header with qdUnitPoints
// points to its unit. Every document carries the structured comments.
oPostScriptPort* oNewPostScriptPort(oOStream* stream, const oZone* bounds, const oPoint* extoff,
                                    const oPoint* trans, int32_t sixteenPts, int32_t angle, uint8_t upsidedn,
                                    uint8_t qd, uint8_t eps, double qdUnitPoints = 1);
// Writes the trailer ("grestore", "%%Trailer", "restore"; no showpage),
// raising a failure of the stream, and deletes the port.
void oEndPostScriptPort(oPostScriptPort* port);

// The header's line after "save" on a page with the preamble of
// GenerateQDStupidity (output/psembed.h): the origin moved to the point the
// preamble left on the stack, one unit the step it moved by, y down.
void mFinishQDStupidity(oOStream* stream);

// Whether each macro is defined in the document being written.
extern uint8_t Gdef, Cdef, LSdef, LWdef, Ldef, Rdef, Tdef, TSdef, TUdef, Hdef;
// Clears every macro-defined flag: the next document defines each again.
void undefMacros();

// Sets makeEPSFile (output/printstate.h) for its lifetime, then puts the
// value it found back: an export's choice never outlives the export.
class EPSFileScope {
 public:
  explicit EPSFileScope(uint8_t value);
  ~EPSFileScope();
  EPSFileScope(const EPSFileScope&) = delete;
  EPSFileScope& operator=(const EPSFileScope&) = delete;

 private:
  uint8_t was;
};
