// The native drawing port: it draws through the back end (base/backend.h)
// on the surface its internalport names, at local coordinates plus offset,
// clipped to clipzone. The widget is a native port bound to an area of a
// window or dialog.
#pragma once

#include "base/port.h"

// The port drawn or measured through at the moment, or null.
oMeasurePort* oCurrentPort();
void oSetCurrentPort(oMeasurePort* port);
// Releases the current port (its unsetPort); afterwards none is current.
void mResetThePort();

class oNativePort : public oGraphPort {
 public:
  void unsetPort() override;
  void setPort() override;
  ~oNativePort() override;
  // Text mode 1 overlays; any other mode copies.
  void drawDeluxeString(const char* s, int fontix, oCoord x, oCoord y, const oColor* c, oMode m) override;
  // A pen of the thickness hangs right of and below the path; modes 0 to 3
  // are copy, overlay, subtract and blend.
  void startDeluxeLine(oCoord size, const oColor* color, oLineStyle linestyle, oMode mode) override;
  void moveTo(oCoord x, oCoord y) override;
  void move(oCoord x, oCoord y) override;
  void lineTo(oCoord x, oCoord y) override;
  void line(oCoord x, oCoord y) override;
  void dotAt(oCoord x, oCoord y) override;
  void endLine() override;
  void paintZone(const oZone* z, const oColor* c) override;
  void eraseZone(const oZone* z) override;
  // The frame lies inside the zone.
  void frameZone(const oZone* zp, oCoord thickness, const oColor* color, oLineStyle linestyle,
                 oMode mode) override;
  // clipzone becomes z cut to portzone, or portzone for null.
  void clipToZone(const oZone* z) override;
  // Null stands for black (foreground) and white (background).
  void setColors(const oColor* fore, const oColor* back) override;
};

class oWidget : public oNativePort {
 public:
  // Sets the drawing state over a zone: black on white at screen
  // resolution, clipped to the zone.
  void initWidget(const oZone* bounds);
};
