// The PostScript port's drawing: coordinates, colours, line widths and
// styles, paths, filled shapes, clipping and pixel images.
#include <memory>
#include <string>

#include "base/assert.h"
#include "base/breath.h"
#include "base/images.h"
#include "base/pixmap.h"
#include "output/printstate.h"
#include "output/psport.h"
#include "platform/mufo.h"

namespace {
// Segments of the open line; 0 while none is open.
int32_t totalsegs = 0;
// A long polyline is stroked in pieces of this many segments.
constexpr int32_t kSegmentsPerStroke = 300;
// Numbered images above this are colour pictures, the others one-bit.
constexpr int32_t kLastOneBitImage = 8191;

bool sameShade(const oColor& a, const oColor& b) {
  return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

bool isOneBit(const oPixMap* map) { return map->colorCap == occMono; }
}  // namespace

void oPostScriptPort::putCoord(int32_t num) {
  stream->putF("%ld ", static_cast<long>(num));
  oTakeABreath();
}

// PostScript's y grows upward, so with upsidedown set y is counted from the page's height: at
// size.y 1000, a y of 30 is written as 970.
void oPostScriptPort::putPoint(int32_t xx, int32_t yy) {
  putCoord(xx);
  putCoord(upsidedown ? size.y - yy : yy);
}

void oPostScriptPort::putShade(int32_t num) {
  stream->putF("%d ", static_cast<int>(num));
  oTakeABreath();
}

// Writes a colour only when it differs from lastcolor, so lastcolor must match the colour in force
// in the output. Code that writes a grestore has to put the cached value back as well. Equal
// components go out as one grey value.
void oPostScriptPort::putColor(const oColor* color) {
  if (sameShade(*color, lastcolor)) return;
  if (color->red != color->green || color->green != color->blue) {
    // The rolls bring each component to the top in turn, divide it by 255 and leave red, green,
    // blue in order for setrgbcolor.
    defMacro(&Cdef, "\n/Cz { 3 2 roll 255 div 3 1 roll 255 div exch 255 div exch setrgbcolor} bind def");
    putShade(color->red);
    putShade(color->green);
    putShade(color->blue);
    stream->putString("Cz ");
  } else {
    defMacro(&Gdef, "\n/Gz {255 div setgray} bind def");
    putShade(color->green);
    stream->putString("Gz ");
  }
  lastcolor = *color;
}

void oPostScriptPort::putLineWidth(int32_t linewidth) {
  if (linewidth == lastlinewidth) return;
  defMacro(&LWdef, "/Lw {onepx sub setlinewidth} bind def");
  putCoord(linewidth);
  stream->putString("Lw ");
  lastlinewidth = linewidth;
}

void oPostScriptPort::putLineStyle(int32_t linestyle) {
  if (linestyle == lastlinestyle) return;
  if (!LSdef) {
    // At sixteenPoints 66 the unit is 2: dots are 2 on and 6 off, dashes 12 on and 12 off, since a
    // single-element array serves for both. The minimum of 1 avoids an all-zero dash array, which
    // setdash rejects.
    const int u = std::max(sixteenPoints / 32, 1);
    stream->putLine("/Ls { [] 0 setdash} bind def");
    stream->putFLine("/Ldt { [%d %d] 0 setdash} bind def /Lds { [%d] 0 setdash} bind def", u, 3 * u, 6 * u);
    LSdef = 1;
  }
  if (linestyle == oDotted) stream->putString(" Ldt ");
  if (linestyle == oDashed) stream->putString(" Lds ");
  if (linestyle == oSolid) stream->putString(" Ls ");
  lastlinestyle = linestyle;
}

void oPostScriptPort::startDeluxeLine(oCoord thickness, const oColor* color, oLineStyle linestyle, oMode) {
  putLineWidth(thickness);
  putColor(color);
  putLineStyle(linestyle);
  // The count starts at 1 because 0 means that no line is open, which moveTo and lineTo assert
  // against.
  totalsegs = 1;
}

void oPostScriptPort::moveTo(oCoord x, oCoord y) {
  oASSERT(totalsegs != 0);
  defineMLS();
  putPoint(x, y);
  stream->putLine("Mz");
  // The position is kept in the caller's coordinates, before any flip, so that move and line can
  // add their offsets to it.
  lastloc = {x, y};
}

void oPostScriptPort::move(oCoord x, oCoord y) { moveTo(lastloc.x + x, lastloc.y + y); }

void oPostScriptPort::lineTo(oCoord x, oCoord y) {
  oASSERT(totalsegs != 0);
  putPoint(x, y);
  stream->putLine("Lz");
  ++totalsegs;
  lastloc = {x, y};
  // The 300th segment brings the count to 301 and the piece is stroked. Stroking leaves no current
  // point, so the path is begun again where the last segment ended.
  if (totalsegs <= kSegmentsPerStroke) return;
  stream->putLine("Sz");
  putPoint(x, y);
  stream->putLine("Mz");
  totalsegs = 1;
}

void oPostScriptPort::line(oCoord x, oCoord y) { lineTo(lastloc.x + x, lastloc.y + y); }

void oPostScriptPort::arct(oCoord x1, oCoord y1, oCoord x2, oCoord y2, oCoord r) {
  putPoint(x1, y1);
  putPoint(x2, y2);
  putCoord(r);
  stream->putLine("arct");
}

void oPostScriptPort::endLine() {
  stream->putLine(" Sz ");
  totalsegs = 0;
}

void oPostScriptPort::dotAt(oCoord x, oCoord y) {
  // The dot is one point across, with x at its left edge and y at its middle: at sixteenPoints 66,
  // h is 4 and the zone runs from x to x + 4 and from y - 2 to y + 2.
  const oCoord h = sixteenPoints / 16;
  const oZone dot = {x, y - h / 2, x + h, y + h / 2, 0, 0};
  // The grestore takes the circle's colour back: the cache keeps the one
  // in force again.
  const oColor kept = lastcolor;
  stream->putLine("gsave");
  paintCircle(&dot);
  stream->putLine("grestore ");
  lastcolor = kept;
}

void oPostScriptPort::paintZone(const oZone* zp, const oColor* color) {
  putColor(color);
  putPoint(zp->left, zp->top);
  stream->putLine("moveto");
  putPoint(zp->right, zp->top);
  stream->putLine("lineto");
  putPoint(zp->right, zp->bottom);
  stream->putLine("lineto");
  putPoint(zp->left, zp->bottom);
  stream->putLine("lineto closepath fill");
}

void oPostScriptPort::eraseZone(const oZone* zp) { paintZone(zp, &background); }

void oPostScriptPort::eraseArea(oEraseArea*) {}

void oPostScriptPort::frameZone(const oZone* zp, oCoord thickness, const oColor* color, oLineStyle linestyle,
                                oMode mode) {
  // The right and bottom sides are drawn in by the thickness: a zone from 0 to 100 framed at
  // thickness 4 is traced from 0 to 96.
  startDeluxeLine(thickness, color, linestyle, mode);
  moveTo(zp->left, zp->top);
  lineTo(zp->right - thickness, zp->top);
  lineTo(zp->right - thickness, zp->bottom - thickness);
  lineTo(zp->left, zp->bottom - thickness);
  lineTo(zp->left, zp->top);
  endLine();
}

void oPostScriptPort::paintCircle(const oZone* zp) {
  putColor(&foreground);
  // Rz takes the left, the bottom and the diameter. The radius is half the diameter less onepx,
  // and the centre lies one radius right of and above that corner: a diameter of 9 with onepx 1
  // gives radius 4. Only the zone's width counts, not its height.
  defMacro(&Rdef,
           "/Rz {newpath onepx sub .5 mul exch 1 index add 3 1 roll exch 1 index add 3 1 roll 0 360 arc fill} "
           "bind def");
  putPoint(zp->left, zp->bottom);
  putCoord(zp->right - zp->left);
  stream->putLine("Rz");
}

void oPostScriptPort::paintPolygon(int npoints, const oPoint* vertices, const oColor* color, oMode,
                                   oCoord borthickness, int) {
  if (npoints <= 0) return;
  // Starting at the last vertex closes the outline without a closepath: for A, B, C the path is C,
  // A, B, C.
  putPoint(vertices[npoints - 1].x, vertices[npoints - 1].y);
  stream->putString("Mz ");
  for (int i = 0; i < npoints; ++i) {
    putPoint(vertices[i].x, vertices[i].y);
    stream->putString("Lz ");
  }
  // A fill uses up the path, so when a border follows the fill is done inside gsave and grestore,
  // which leaves the path for the stroke.
  const bool keepPath = borthickness != 0 && color;
  const oColor kept = lastcolor;
  if (keepPath) stream->putString("gsave ");
  if (color) {
    putColor(color);
    stream->putLine("fill");
  }
  if (keepPath) {
    stream->putString("grestore ");
    lastcolor = kept;  // the fill's colour went with the grestore
  }
  if (borthickness == 0) return;
  putLineWidth(borthickness);
  putColor(&foreground);
  stream->putLine("Sz ");
}

// Clips to the part of the zone inside portzone, or to all of portzone when zp is null. A
// PostScript clip can only shrink, so the grestore first returns to the state before the previous
// clip and the gsave keeps that state for the next call. This needs a gsave already open in the
// stream at the first call.
void oPostScriptPort::clipToZone(const oZone* zp) {
  if (makeEPSFile) return;
  clipzone = portzone;
  if (zp) {
    clipzone.left = std::max(zp->left, portzone.left);
    clipzone.top = std::max(zp->top, portzone.top);
    clipzone.right = std::min(zp->right, portzone.right);
    clipzone.bottom = std::min(zp->bottom, portzone.bottom);
  }
  stream->putString(" grestore gsave ");
  putPoint(clipzone.left, clipzone.top);
  stream->putString(" moveto ");
  putPoint(clipzone.right, clipzone.top);
  stream->putString(" lineto ");
  putPoint(clipzone.right, clipzone.bottom);
  stream->putString(" lineto ");
  putPoint(clipzone.left, clipzone.bottom);
  stream->putLine(" lineto clip newpath ");
  // The grestore also undid line style, width and colour, so the caches are reset with it. No real
  // width equals -1, so the next putLineWidth is certain to write.
  lastlinestyle = oSolid;
  lastlinewidth = -1;
  lastcolor = oBlack;
}

// The colours are only stored here; they reach the stream when a later drawing call passes them to
// putColor.
void oPostScriptPort::setColors(const oColor* fore, const oColor* back) {
  foreground = fore ? *fore : oBlack;
  background = back ? *back : oWhite;
}

void oPostScriptPort::savePix(oCoord, oCoord, oPixMap*) {
  oAssertionFailed(__FILE__, __LINE__, "pixels are never saved from a PostScript port");
}

void oPostScriptPort::restorePix(oCoord x, oCoord y, oPixMap* from) {
  // Here one pixel of the map covers one device unit, whereas restoreColorize makes a pixel
  // onePoint units wide.
  oZone dest = from->portzone;
  oOffsetZone(&dest, x, y);
  blit(&dest, from, &foreground, &background);
}

void oPostScriptPort::restoreStretch(const oZone* zp, oPixMap* from, oStretchMode) {
  blit(zp, from, &foreground, &background);
}

void oPostScriptPort::restoreColorize(oCoord x, oCoord y, oPixMap* from, const oColor* fore, const oColor* back) {
  const oZone dest = {x, y, x + from->size.x * onePoint, y + from->size.y * onePoint, 0, 0};
  blit(&dest, from, fore, back);
}

void oPostScriptPort::drawImage(int32_t imageno, const oZone* zp, const oColor* fore, const oColor* back, oMode) {
  oASSERT(imageno != 0);
  int32_t width = 0, height = 0;
  oGetImageSize(imageno, &width, &height);
  // The image is drawn at its own pixel size in black on white; blit then scales it to zp and
  // applies fore and back.
  oZone zone = {0, 0, width, height, 0, 0};
  const std::unique_ptr<oPixMap> map(
      oNewPixMap(&zone, sixteenPoints, imageno > kLastOneBitImage ? occXRGB : occMono));
  map->drawImage(imageno, &zone, &oBlack, &oWhite, 0);
  blit(zp, map.get(), fore, back);
}

void oPostScriptPort::stretchImage(int32_t imageno, const oZone* zp) {
  drawImage(imageno, zp, &foreground, &background, 0);
}

// Writes the operands ahead of the pixel data: size, then "true" (1 bits are painted) or 8 bits
// per component, then the matrix. The bracketed matrix maps pixels to the page and is inverted
// because the image operators want page to pixels. For 100 pixels across 400 units it holds "400
// 100 div", so PostScript does the division and no fraction is lost. When upsidedown is set, the
// negative height puts the first row at the top.
void oPostScriptPort::blitHeader(const oZone* dest, oPixMap* from) {
  const long width = from->size.x, height = from->size.y;
  stream->putFLine("%ld %ld", width, height);
  stream->putString(isOneBit(from) ? "true " : "8 ");
  stream->putFLine("[%ld %ld div 0 0 %ld %ld div %ld %ld] 6 array invertmatrix",
                   static_cast<long>(dest->right - dest->left), width,
                   static_cast<long>(dest->bottom - dest->top), upsidedown ? -height : height,
                   static_cast<long>(dest->left), static_cast<long>(upsidedown ? size.y - dest->top : dest->top));
}

// Writes the data as a procedure holding one hexadecimal string, which the image operator runs to
// get its samples. The line breaks after the rows do no harm, as PostScript skips white space in
// such strings.
void oPostScriptPort::pumpData(const char* data, int32_t rowchars, int32_t height) {
  stream->putLine("{<");
  for (int32_t row = 0; row < height; ++row) {
    stream->putText(data + static_cast<size_t>(row) * rowchars, rowchars);
    stream->putLine("");
    oTakeABreath();
  }
  stream->putString(">} ");
}

void oPostScriptPort::blit(const oZone* dest, oPixMap* from, const oColor* fore, const oColor* back) {
  // An imagemask paints only the 1 bits, so the background has to be laid down first to show
  // through the others.
  paintZone(dest, back);
  const bool oneBit = isOneBit(from);
  if (!oneBit && PSOutputType == kIllustratorImages) {
    RestoreColorPix2({stream, kIllustratorImages, "", upsidedown != 0, sixteenPoints, size.y}, dest->left, dest->top,
                     from);
    return;
  }
  if (oneBit) putColor(fore);
  const int32_t width = from->size.x, height = from->size.y;
  // Two hexadecimal digits per byte: a one-bit row of 10 pixels fills 2 bytes, so 4 characters,
  // and a colour row of 10 pixels takes 60.
  const int32_t rowchars = oneBit ? (width + 7) / 8 * 2 : width * 6;
  const std::string blitdata = from->savePSData(false);
  // pumpData reads rowchars × height characters without a check of its own, so the length is
  // checked here.
  oASSERT(blitdata.size() >= static_cast<size_t>(rowchars) * height);
  blitHeader(dest, from);
  pumpData(blitdata.data(), rowchars, height);
  // The operator comes last, after its operands. "false 3" tells colorimage that one data source
  // carries all three components.
  stream->putLine(oneBit ? " imagemask" : " false 3 colorimage");
}
