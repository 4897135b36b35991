// The PostScript port's document: creation, the header and prolog, the
// macro flags and the trailer.
#include "output/psport.h"

#include <cmath>

#include "base/error.h"
#include "base/outputport.h"
#include "base/reals.h"
#include "base/rotation.h"
#include "output/printstate.h"

uint8_t Gdef = 0, Cdef = 0, LSdef = 0, LWdef = 0, Ldef = 0, Rdef = 0, Tdef = 0, TSdef = 0, TUdef = 0, Hdef = 0;

namespace {
constexpr int16_t kProductNameText = 630;
constexpr int16_t kVersionText = 628;
constexpr int32_t kNoNativePort = -111;
constexpr int32_t kQuarterTurn = 9000;
constexpr size_t kTimeStampSize = 256;

const char* generalText(int16_t n) {
  // A missing text becomes an empty one, since a std::string can't be built from null.
  const char* text = oGetString(n);
  return text ? text : "";
}

// The path macros, whose shift runs down the page: added where y grows
// downward, subtracted on a port that flips y.
void defineShiftedMacro(oOStream* stream, const char* head, bool flipped, const char* tail) {
  stream->putString(head);
  stream->putString(flipped ? " sub " : " add ");
  stream->putLine(tail);
}

// The quarter turns of the rotation as the scaling matrix takes them (its
// two low bits, so 27000 turns as -9000 does), for the page's box to turn
// with the drawing.
int32_t boxTurn(int32_t rotation) {
  // Negative turns fold in too: -9000 gives -1, whose two low bits are 3, so the box turns by
  // -9000.
  constexpr int32_t kTurns[4] = {0, kQuarterTurn, 2 * kQuarterTurn, -kQuarterTurn};
  return kTurns[(rotation / kQuarterTurn) & 3];
}

oZone scaledToPoints(const oZone& bounds, int32_t sixteenPts) {
  const auto points = [&](int32_t v) {
    return static_cast<int32_t>(std::nearbyint(static_cast<double>(v) * 16 / sixteenPts));
  };
  return {points(bounds.left), points(bounds.top), points(bounds.right), points(bounds.bottom), 0, 0};
}
}  // namespace

void oPostScriptPort::defMacro(uint8_t* flag, const char* code) {
  if (*flag) return;
  // The flag is set after the write, so a line that raises leaves the macro marked undefined.
  stream->putLine(code);
  *flag = 1;
}

void undefMacros() { Gdef = Cdef = LSdef = LWdef = Ldef = Rdef = Tdef = TSdef = TUdef = Hdef = 0; }

void oPostScriptPort::setPort() { oMeasurePort::setPort(); }
void oPostScriptPort::unsetPort() { oMeasurePort::unsetPort(); }

void oPostScriptPort::defineMLS() {
  // Ldef stands for the whole group: only Sz goes through defMacro, so without this test the other
  // lines would be written again. bdef has to come before gs, which uses it.
  if (Ldef) return;
  stream->putLine("/bdef {bind def} bind def");
  stream->putLine("/gs {{glyphshow} forall} bdef");
  defMacro(&Ldef, "/Sz /stroke load def ");
  // Both macros move the point by half the line width right and down, so a line lies beside its
  // coordinates rather than astride them. At width 5, (10, 20) becomes (12.5, 22.5), or (12.5,
  // 17.5) on a flipped port.
  defineShiftedMacro(stream, "/Mz {currentlinewidth .5 mul ", upsidedown,
                     " exch currentlinewidth .5 mul add exch moveto} bind def ");
  defineShiftedMacro(stream, "/Lz {currentlinewidth .5 mul ", upsidedown,
                     " exch currentlinewidth .5 mul add exch lineto} bind def ");
}

oPostScriptPort* oNewPostScriptPort(oOStream* stream, const oZone* bounds, const oPoint* extoff,
                                    const oPoint* trans, int32_t sixteenPts, int32_t angle, uint8_t upsidedn,
                                    uint8_t qd, uint8_t eps, double qdUnitPoints) {
  auto* port = new oPostScriptPort;
  port->qdUnitPoints = qdUnitPoints;
  port->stream = stream;
  port->rotation = upsidedn ? -angle : angle;
  port->extbounds = scaledToPoints(*bounds, sixteenPts);
  oRotateZone(boxTurn(port->rotation), &port->extbounds);
  if (extoff) oOffsetZone(&port->extbounds, -extoff->x, -extoff->y);
  // The box is moved to start at (0, 0), since the BoundingBox comment writes just its width and
  // height; offset keeps the shift that did it.
  port->offset = {-port->extbounds.left, -port->extbounds.top};
  oOffsetZone(&port->extbounds, port->offset.x, port->offset.y);
  port->upsidedown = upsidedn;
  port->quickdrawheader = qd;
  port->epsheader = eps;
  port->internalport = reinterpret_cast<void*>(static_cast<intptr_t>(kNoNativePort));
  port->size = {bounds->right - bounds->left, bounds->bottom - bounds->top};
  port->portzone = port->clipzone = *bounds;
  port->foreground = oBlack;
  port->background = oWhite;
  port->sixteenPoints = sixteenPts;
  port->onePoint = oOnePointOf(sixteenPts);
  port->isPostScript = 1;
  port->usePSGRestore = 1;
  const std::string title = std::string(generalText(kProductNameText)) + " Printing";
  const int16_t code = oPROTECT(port->putHeader(title.c_str(), trans));
  if (code) {
    // Keeps the destructor from writing a trailer to the stream that has just failed.
    port->trailerWritten = true;
    delete port;
    oError(code);
  }
  return port;
}

void oPostScriptPort::putDocumentFontsLine(const char* key) {
  stream->putString(key);
  for (const opsdf* p = opsDocFonts; p; p = p->next) {
    stream->putChar(' ');
    stream->putString(p->name.c_str());
  }
  stream->putLine("");
}

void oPostScriptPort::putScalingMatrix() {
  const int q = (rotation / kQuarterTurn) & 3;
  // The preamble's scale is already in force on such a page, so it is divided out: 16 / 64 is
  // 0.25, and with 0.25 points to the unit s becomes 1.
  const double s = 16.0 / sixteenPoints / (quickdrawheader ? qdUnitPoints : 1);
  double a = s, b = 0, c = 0, d = s, tx = 0, ty = 0;
  if (q & 2) {
    a = -a;
    d = -d;
  }
  if (q & 1) {
    c = a;
    b = -d;
    a = 0;
    d = 0;
  }
  // A quarter turn would throw the drawing off the page's box, so it is moved back by the side
  // that was turned. With s 0.25 and a width of 1000, q 1 gives ty 250: (0, 0) lands on (0, 250)
  // and (1000, 0) on (0, 0).
  if (q == 1) ty = size.x * c;
  if (q == 3) tx = size.y * b;
  stream->putFLine("[ %.12g %.12g %.12g %.12g %.12g %.12g ] concat", a, b, c, d, tx, ty);
}

void oPostScriptPort::putHeader(const char* title, const oPoint* trans) {
  epsheader = 1;
  stream->putLine("%!PS-Adobe-2.0 EPSF-1.2");
  stream->putF("%%%%Creator: %s (R) ", generalText(kProductNameText));
  stream->putFLine("version %s", generalText(kVersionText));
  stream->putFLine("%%%%Title:%s", title);
  char stamp[kTimeStampSize];
  oGetTimeStamp(stamp, sizeof stamp);
  stream->putFLine("%%%%CreationDate:%s", stamp);
  stream->putLine("%%Pages 0");
  putDocumentFontsLine("%%DocumentFonts: ");
  putDocumentFontsLine("%%DocumentNeededFonts: ");
  stream->putFLine("%%%%BoundingBox: 0 0 %ld %ld ", static_cast<long>(extbounds.right - extbounds.left),
                   static_cast<long>(extbounds.bottom - extbounds.top));
  stream->putLine("%%EndComments");
  // The saved state stays on the operand stack until the trailer's restore, so whatever is written
  // in between must leave the stack balanced.
  stream->putLine("save");
  if (quickdrawheader) mFinishQDStupidity(stream);
  stream->putLine("2 setlinecap 0 setlinejoin  2 setmiterlimit");
  // onepx is 2 divided by the sum of the absolute values of the matrix's four scale and turn
  // entries, which holds for quarter turns as well. It must be taken before the scaling matrix is
  // applied: a 300 dpi device has entries of 300 / 72, giving 0.24.
  stream->putLine(
      "6 array currentmatrix aload pop pop pop abs exch abs add exch abs add exch abs add 2 exch div /onepx "
      "exch def");
  putScalingMatrix();
  // The flags may still be set from the previous document; left so, this one would use macros it
  // doesn't define.
  undefMacros();
  stream->putLine("%%EndProlog");
  if (trans) {
    putCoord(trans->x);
    putCoord(trans->y);
    stream->putLine(" translate");
  }
  stream->putLine("gsave");
  defineMLS();
}

void oPostScriptPort::putTrailer() {
  // Set before the writing, so that a failure here isn't followed by a second trailer from the
  // destructor.
  trailerWritten = true;
  stream->putLine("grestore");
  stream->putLine("%%Trailer");
  if (usePSGRestore) stream->putLine("restore");
}

oPostScriptPort::~oPostScriptPort() {
  if (!trailerWritten && oPROTECT(putTrailer())) oDropError();
}

void oEndPostScriptPort(oPostScriptPort* port) {
  const int16_t code = oPROTECT(port->putTrailer());
  delete port;
  oCheck(code);
}

// The roll lifts the preamble's X Y above the saved state for translate. The current point, set
// one unit right and down of them, then reads as (s, -s) and serves as the scale, whose negative y
// turns the axis downward.
void mFinishQDStupidity(oOStream* stream) { stream->putLine("3 1 roll translate currentpoint scale "); }

EPSFileScope::EPSFileScope(uint8_t value) : was(makeEPSFile) { makeEPSFile = value; }
EPSFileScope::~EPSFileScope() { makeEPSFile = was; }
