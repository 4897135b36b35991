// The native drawing port: it draws through the back end (base/backend.h)
// on the surface its internalport names, at local coordinates plus offset,
// clipped to clipzone. The widget is a native port bound to an area of a
// window or dialog.
#pragma once

#include <functional>
#include <string>

#include "base/port.h"

// The port drawn or measured through at the moment, or null.
oMeasurePort* oCurrentPort();
void oSetCurrentPort(oMeasurePort* port);
// Releases the current port (its unsetPort); afterwards none is current.
void mResetThePort();
// Makes the port current: nothing when it is current already and the
// platform still draws on its internalport; else the current port's
// unsetPort, then this one's setPort.
void mSetThePort(oMeasurePort* port);
// Makes sure the platform has a port to measure in (the shared measuring
// port when the current port's is not the platform's); the current port
// stays as it is.
void mSetAnyPort();
// mSetAnyPort for a PostScript port, else mSetThePort.
void mSetAPortLikeThis(oMeasurePort* port);
// The platform's current port: the internalport it draws on or measures in.
extern void* oPlatformPort;
// The shared port text is measured in when no drawing port is current.
extern char mMiscGrafPort;

// The background and highlight colours the platform port uses: the
// highlight is the theme's selection colour (oBackend::highlightColor) on
// white, black on a background whose red and green add up to more than
// 200, else white.
extern oColor mBackColor;
extern oColor mHiliteColor;
// The selection colour of a back end without a theme.
extern const oColor kSystemHilite;
void mSetBack(const oColor* pback);

class oNativePort : public oGraphPort {
 public:
  void unsetPort() override;
  void setPort() override;
  ~oNativePort() override;
  // Text mode 1 overlays; any other mode copies.
  void drawDeluxeString(const char* s, int fontix, oCoord x, oCoord y, const oColor* c, oMode m) override;
  // Turned text: drawn upright into a monochrome map, turned, and put
  // on the port in the colour over the port's background; the mode counts
  // only without a turn.
  void drawRotatedString(const char* s, int fontix, oCoord x, oCoord y, const oColor* c, oMode m,
                         int rotation) override;
  // Two-byte codes are drawn as their byte pairs in the font's text,
  // turned as drawRotatedString turns.
  void drawAsianString(const UniChar* a, int fontix, oCoord x, oCoord y, const oColor* c, oMode m,
                       int rotation) override;
  // A pen of the thickness hangs right of and below the path; modes 0 to 3
  // are copy, overlay, subtract and blend.
  void startDeluxeLine(oCoord size, const oColor* color, oLineStyle linestyle, oMode mode) override;
  void moveTo(oCoord x, oCoord y) override;
  void move(oCoord x, oCoord y) override;
  void lineTo(oCoord x, oCoord y) override;
  // The run of lines handed to the platform at once.
  void polyLineTo(const oPoint* points, int32_t n) override;
  void line(oCoord x, oCoord y) override;
  void dotAt(oCoord x, oCoord y) override;
  void endLine() override;
  void paintZone(const oZone* z, const oColor* c) override;
  void eraseZone(const oZone* z) override;
  // The frame lies inside the zone.
  void frameZone(const oZone* zp, oCoord thickness, const oColor* color, oLineStyle linestyle,
                 oMode mode) override;
  // Filled in the colour with the mode (2 subtracts the colour's
  // complement, 3 blends), then framed in the foreground when borthickness
  // is not 0.
  void paintPolygon(int npoints, const oPoint* vertices, const oColor* color, oMode mode, oCoord borthickness,
                    int flags) override;
  // The inscribed oval in the foreground.
  void paintCircle(const oZone* z) override;
  // A quarter oval in the zone (quadrant 1 upper right, 2 lower right, 3
  // lower left, 4 upper left; sideways: lower left, lower right, upper
  // right, upper left), thick where it runs vertically (horizontally when
  // sideways).
  void paintHorn(const oZone* z, oCoord thickness, int quadrant, unsigned char sideways) override;
  // Upright integral signs, multiplicity of them spacing apart; flags 1 or
  // 2 add the contour circle, 2 its arrowhead (on the right with 1 too), 16
  // straight middle strokes.
  // A rotation turns the signs drawn upright into a monochrome map, put
  // on the port in the foreground over what is there.
  void integralSign(const oZone* z, oCoord spacing, int multiplicity, int flags, oCoord thickness,
                    int rotation) override;
  // The port's pixels at (x, y), of to's size, into to from its top left.
  void savePix(oCoord x, oCoord y, oPixMap* to) override;
  // The pixel map whole at (x, y), scaled by the ratio of the resolutions.
  void restorePix(oCoord x, oCoord y, oPixMap* from) override;
  // The same with the map's dark pixels in fore and its light ones in back
  // (left out without back).
  void restoreColorize(oCoord x, oCoord y, oPixMap* from, const oColor* fore, const oColor* back) override;
  // The pixel map whole, scaled to fill the zone.
  void restoreStretch(const oZone* z, oPixMap* from, oStretchMode mode) override;
  // The image at its own size in the zone (base/images.h): mode 1 draws
  // over what is there, any other mode gives an icon's clear pixels back or
  // the port's background, and erases a picture's zone first.
  void drawImage(int32_t imageno, const oZone* zp, const oColor* fore, const oColor* back, oMode mode) override;
  // The whole image scaled to fill the zone, in the port's colours.
  void stretchImage(int32_t imageno, const oZone* z) override;
  // clipzone becomes z cut to portzone, or portzone for null.
  void clipToZone(const oZone* z) override;
  // Null stands for black (foreground) and white (background).
  void setColors(const oColor* fore, const oColor* back) override;
};

// The colours the copies of pixel maps draw in: dark pixels in forec
// (which must be given), light ones in backc, or left out without it.
// Black on white copies the pixels as they are.
void SetBlitColors(const oColor* forec, const oColor* backc);

// A drag's step: a point in the widget's coordinates.
using oTrackProc = void (*)(oPoint*);
// Asked at each poll of a scroll pane's drag: whether the press opened a
// context menu since (the answer clears it), which ends the drag as if
// released. The notebook installs it at start-up; the default says no.
// Null puts the default back.
using oContextMenuOpenedHook = bool (*)();
void oSetContextMenuOpenedHook(oContextMenuOpenedHook hook);

// A native port bound to an area of a window. Its feedback is drawn
// straight into the window's backing store and is its own inverse: the
// same call at the same place a second time gives the pixels back. On a
// white background feedback inverts; on any other it exchanges the
// background and the highlight colour, so that it stays visible.
class oWidget : public oNativePort {
 public:
  // Sets the drawing state over a zone: black on white at screen
  // resolution, clipped to the zone.
  void initWidget(const oZone* bounds);

  // Whether the pixels of the rectangle at (x, y) of vto's size are the
  // widget's own on the screen: the program in front, the rectangle inside
  // portzone and the screen, and no window of ours in front over it
  // (touching along an edge is not over).
  uint8_t saveIsOK(oCoord x, oCoord y, oPoint* vto) override;
  // Follows a drag until the button is released, polling the mouse every
  // 3 ticks: dragproc at each poll while the button is down, releaseproc
  // once at the release point (the mouse-up's when it waits). ghostproc
  // and smear serve the scroll pane's automatic scrolling.
  virtual void track(oTrackProc dragproc, oTrackProc releaseproc, oTrackProc ghostproc, unsigned char smear);
  // Starts a line path drawn as feedback (moveTo, lineTo, endLine).
  virtual void startGhostLine(oCoord thickness);
  // The text as feedback, baseline from (x, y).
  virtual void drawGhostString(const char* str, int fontix, oCoord x, oCoord y);
  // Inverts the pixels inside the polygon (flags are not used).
  virtual void invertPolygon(int npoints, oPoint* vertices, int flags);

  // saveptr is not used by these two.
  void invertZone(const oZone* zp, unsigned char** saveptr);
  // Always exchanges the background and the highlight colour, on white too.
  void highlightZone(const oZone* zp, unsigned char** saveptr);
  void invertRegion(const oEraseArea* rgn);
  // A grey frame of the thickness inside the zone.
  void outlineZone(const oZone* zp, oCoord thickness);
  // Grey frames around the region's zones.
  void outlineRegion(const oEraseArea* rgn, oCoord thickness);
  // Moves the zone's pixels by (dx, dy); the part left behind keeps its
  // old pixels for the caller to paint.
  void scrollZone(const oZone* zp, oCoord dx, oCoord dy);

 protected:
  // The drag loop of track; afterWait runs after each poll's wait with
  // that poll's point. With untilContextMenu a context menu opened by the
  // press ends it too.
  void followDrag(oTrackProc dragproc, oTrackProc releaseproc, const std::function<void(oPoint*)>& afterWait,
                  bool untilContextMenu = false);
  // Makes the widget current for feedback; the mode for its background.
  oMode feedbackMode();
};

// Upright integral signs on a port (oNativePort::integralSign without turn).
void mUprightIntegral(oNativePort* port, const oZone* pzone, oCoord spacing, int multiplicity, int flags,
                      oCoord thickness);

// Two-byte text as the bytes the fonts draw: each code above 255 as its
// high byte then its low byte, the others as one byte.
std::string oAsianBytes(const UniChar* a);
