// The platform's bodies of the measuring port: widths come from the fonts'
// own advances (platform/fonts.h), heights from the font table's metrics.
#include "base/fonttable.h"
#include "platform/fonts.h"
#include "platform/nativeport.h"

namespace {
// The shared measuring port of the platform: measuring needs no surface.
char sharedMeasuringPort;

bool isItalic(int fontix) { return (oFontTable[fontix].fontid.style & kStyleItalic) != 0; }
}  // namespace

oCoord oMeasurePort::stringWidth(const char* str, int fontix) { return oTextWidth(str, fontix, sixteenPoints); }

void oMeasurePort::stringZone(const char* str, int fontix, oZone* zp) {
  const oFontMetrics m = *oGetMetrics(fontix, sixteenPoints);
  zp->left = 0;
  zp->top = 0;
  zp->right = stringWidth(str, fontix);
  zp->base = m.ascent;
  zp->bottom = m.ascent + m.descent;
  zp->math = m.ascent - m.math;
  if (isItalic(fontix)) zp->right += isPostScript ? (zp->base + 4) / 8 : (zp->base + 2) / 4;
}

void oMeasurePort::getAccentLoc(const char* str, int fontix, int32_t* left, int32_t* right, int32_t* subincurs) {
  oZone zone;
  stringZone(str, fontix, &zone);
  *left = isItalic(fontix) ? (zone.base + 2) / 4 : zone.left;
  *right = zone.right;
  *subincurs = 0;
}

void oMeasurePort::setPort() {
  internalport = &sharedMeasuringPort;
  oSetCurrentPort(this);
}

void oMeasurePort::unsetPort() {
  if (oCurrentPort() == this) oSetCurrentPort(nullptr);
}

oMeasurePort::~oMeasurePort() { oMeasurePort::unsetPort(); }

void oInitMeasurePort(oMeasurePort*) {}
