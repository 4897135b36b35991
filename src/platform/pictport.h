// The picture port: a drawing port whose drawing is recorded into a
// picture (platform/pictcodec.h) instead of being shown. Lines, zones,
// ovals, polygons, text and pixel maps are recorded as themselves;
// integral signs, horns and images as one-bit or colour pixels.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "base/memory.h"
#include "base/outputport.h"
#include "platform/pictcodec.h"

struct mUFO;

class oPictPort : public oOutputPort {
 public:
  ~oPictPort() override;
  // Ends the recording and gives the picture (a handle the caller owns);
  // the port is deleted.
  virtual mHandle finish();
  // finish, wrapped in a new picture object without a movie.
  virtual mUFO* finishUFO();
  // A picture comment of kind 0x5745 ("WE") with at most 30 bytes.
  virtual void comment(int16_t datasize, const void* data);

  void setPort() override;
  void drawDeluxeString(const char* s, int fontix, oCoord x, oCoord y, const oColor* c, oMode m) override;
  void startDeluxeLine(oCoord size, const oColor* color, oLineStyle linestyle, oMode mode) override;
  void moveTo(oCoord x, oCoord y) override;
  void move(oCoord x, oCoord y) override;
  void lineTo(oCoord x, oCoord y) override;
  // Records each line of the run as lineTo does.
  void polyLineTo(const oPoint* points, int32_t n) override { oGraphPort::polyLineTo(points, n); }
  void line(oCoord x, oCoord y) override;
  void dotAt(oCoord x, oCoord y) override;
  void endLine() override;
  void paintZone(const oZone* z, const oColor* c) override;
  void eraseZone(const oZone* z) override;
  void frameZone(const oZone* zp, oCoord thickness, const oColor* color, oLineStyle linestyle,
                 oMode mode) override;
  void paintPolygon(int npoints, const oPoint* vertices, const oColor* color, oMode mode, oCoord borthickness,
                    int flags) override;
  void paintCircle(const oZone* z) override;
  void integralSign(const oZone* z, oCoord spacing, int multiplicity, int flags, oCoord thickness,
                    int rotation) override;
  void paintHorn(const oZone* z, oCoord thickness, int quadrant, unsigned char sideways) override;
  void restorePix(oCoord x, oCoord y, oPixMap* from) override;
  void restoreColorize(oCoord x, oCoord y, oPixMap* from, const oColor* fore, const oColor* back) override;
  void restoreStretch(const oZone* z, oPixMap* from, oStretchMode mode) override;
  void drawImage(int32_t imageno, const oZone* z, const oColor* fore, const oColor* back, oMode mode) override;
  void stretchImage(int32_t imageno, const oZone* z) override;
  void clipToZone(const oZone* z) override;
  void setColors(const oColor* fore, const oColor* back) override;

  std::unique_ptr<oPictWriter> internalpict;  // the picture being recorded

 private:
  friend oPictPort* oNewPictPort(const oZone&, oColorConf, uint8_t, int32_t, int32_t);
  // Records colours only when they change.
  void useFore(const oColor& c);
  void useBack(const oColor& c);
  void usePen(oCoord thickness);
  // Records a drawing the port cannot express, made on a pixel map over
  // the zone: one-bit ink in the colour over what is there, or colour
  // pixels.
  void recordInk(const oZone& zone, const oColor& color, const std::function<void(oNativePort*)>& draw);
  void recordPixels(oPixMap* map, const oZone& dest, const oColor* fore, const oColor* back);
  oColor recordedFore = oBlack;
  oColor recordedBack = oWhite;
  oCoord recordedPen = 1;
  oCoord pen = 1;
  oColor penColor = oBlack;
  oPoint location = {0, 0};
  int recordedFont = -1;
  int16_t recordedTextMode = -1;
  std::vector<uint8_t> commentBuffer;
};

// A new picture port over bounds, recording and current: resolution
// resArg dots per inch (72 for 0), clipped to bounds grown by a quarter
// of its size plus 5 on each side. signature and descent are kept for
// the external editing of the program's own pictures, which carry no
// signature block.
oPictPort* oNewPictPort(const oZone& bounds, oColorConf colorCap, uint8_t signature, int32_t descent,
                        int32_t resArg);
