#include "base/nativeport.h"

#include "base/assert.h"
#include "base/backend.h"

namespace {
oMeasurePort* currentPort = nullptr;

// The one line path being drawn: its port, pen and position.
struct LinePath {
  oNativePort* port = nullptr;
  oPen pen = {1, {0, 0, 0, 255}, oSolid, 1};
  oCoord x = 0;
  oCoord y = 0;
};
LinePath path;

void checkPath(const oNativePort* port) { oASSERT(path.port == port && "a line path was started on this port"); }
}  // namespace

oMeasurePort* oCurrentPort() { return currentPort; }
void oSetCurrentPort(oMeasurePort* port) { currentPort = port; }

void mResetThePort() {
  if (currentPort) currentPort->unsetPort();
  currentPort = nullptr;
}

void* oPlatformPort = nullptr;
char mMiscGrafPort;
oColor mBackColor = {255, 255, 255, 255};
oColor mHiliteColor = {};
const oColor kSystemHilite = {164, 205, 255, 255};

void mSetThePort(oMeasurePort* port) {
  if (port->internalport == oPlatformPort && currentPort == port) return;
  if (currentPort) currentPort->unsetPort();
  port->setPort();
  currentPort = port;
}

void mSetAnyPort() {
  if (currentPort && currentPort->internalport == oPlatformPort) return;
  oPlatformPort = &mMiscGrafPort;
}

void mSetAPortLikeThis(oMeasurePort* port) {
  if (port->isPostScript) mSetAnyPort();
  else mSetThePort(port);
}

void mSetBack(const oColor* pback) {
  mBackColor = {pback->red, pback->green, pback->blue, 255};
  if (pback->red == 255 && pback->green == 255 && pback->blue == 255) mHiliteColor = kSystemHilite;
  else if (pback->red + pback->green > 200) mHiliteColor = oBlack;
  else mHiliteColor = oWhite;
}

void oNativePort::setPort() {
  oPlatformPort = internalport;
  mSetBack(&background);
}

void oNativePort::unsetPort() {
  if (oCurrentPort() == this) oSetCurrentPort(nullptr);
}

oNativePort::~oNativePort() {
  oNativePort::unsetPort();
  if (path.port == this) path.port = nullptr;
}

void oNativePort::drawDeluxeString(const char* s, int fontix, oCoord x, oCoord y, const oColor* c, oMode) {
  oGetBackend().drawText(*this, s, fontix, x, y, *c);
}

void oNativePort::startDeluxeLine(oCoord size, const oColor* color, oLineStyle linestyle, oMode mode) {
  path = {this, {size, *color, linestyle, mode}, 0, 0};
}

void oNativePort::moveTo(oCoord x, oCoord y) {
  checkPath(this);
  path.x = x;
  path.y = y;
}

void oNativePort::move(oCoord x, oCoord y) { moveTo(path.x + x, path.y + y); }

void oNativePort::lineTo(oCoord x, oCoord y) {
  checkPath(this);
  oGetBackend().strokeSegment(*this, path.pen, {path.x, path.y}, {x, y});
  path.x = x;
  path.y = y;
}

void oNativePort::line(oCoord x, oCoord y) { lineTo(path.x + x, path.y + y); }

void oNativePort::dotAt(oCoord x, oCoord y) {
  checkPath(this);
  const oCoord t = path.pen.thickness;
  oGetBackend().fillZone(*this, {x, y, x + t, y + t, 0, 0}, path.pen.color, path.pen.mode);
}

void oNativePort::endLine() {
  checkPath(this);
  path.port = nullptr;
}

void oNativePort::paintZone(const oZone* z, const oColor* c) { oGetBackend().fillZone(*this, *z, *c, 0); }

void oNativePort::eraseZone(const oZone* z) { paintZone(z, &background); }

void oNativePort::frameZone(const oZone* zp, oCoord thickness, const oColor* color, oLineStyle linestyle,
                            oMode mode) {
  oGetBackend().strokeFrame(*this, {thickness, *color, linestyle, mode}, *zp);
}

void oNativePort::clipToZone(const oZone* z) {
  if (!z) {
    clipzone = portzone;
    return;
  }
  oSectZone(z, &portzone, &clipzone);
}

void oNativePort::setColors(const oColor* fore, const oColor* back) {
  foreground = fore ? *fore : oBlack;
  background = back ? *back : oWhite;
}
