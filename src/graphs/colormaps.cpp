/*
 * Turns the value of a plot's colouring expression into the colour of one sample point. CalcColor
 * is the entry: it evaluates the expression as the colouring mode asks, scales the result if told
 * to, and passes it to a gradient, a fixed map, the complex map or a three-value colour space. The
 * result is kept in the point and guarded by colorOK, so it is not computed again until that flag
 * is cleared.
 */
#include "graphs/colormaps.h"

#include <cmath>
#include <numbers>

#include "graphs/projection.h"
#include "graphs/surfaces.h"
#include "numeric/calc.h"
#include "expr/errors.h"

namespace {
// Five stops a map, 0xRRGGBB00.
constexpr uint32_t kCustomMap[7][5] = {
    {0x00000000, 0x40400000, 0xFF000000, 0xFFFF0000, 0xFFFFFF00},
    {0x00000000, 0x0000FF00, 0x80008000, 0xFF000000, 0xFFFFFF00},
    {0x00000000, 0x0000FF00, 0x00FF0000, 0xFFFF0000, 0xFFFFFF00},
    {0x00000000, 0x00C00000, 0xF0F00000, 0xFF101000, 0xFFFFFF00},
    {0x00000000, 0xC0006000, 0xFF000000, 0xFF800000, 0xFFFFFF00},
    {0x00000000, 0x80400000, 0x60606000, 0x3000D000, 0xFFFFFF00},
    {0x40008000, 0x0000FF00, 0x00FF0000, 0xFFFF0000, 0xFF000000},
};

// The factor 255.99 gives 1 the full 255 without reaching 256; 0.5 gives 127. A NaN leaves Limit01
// as 1 and so gives 255.
uint8_t level(double v) { return static_cast<uint8_t>(Limit01(v) * 255.99); }

void setRGB(oColor* c, uint8_t r, uint8_t g, uint8_t b) {
  c->red = r;
  c->green = g;
  c->blue = b;
}

oColor grey(double v) {
  const uint8_t g = level(v);
  return {g, g, g, 255};
}

double scaledValue(double v, bool scaled, double mini, double maxi) { return scaled ? (v - mini) / (maxi - mini) : v; }

// The point's colour lives in the data union with the flags in its fourth
// byte: the maps write into a copy and only red, green and blue go back.
void storeRGB(Point3D* p, const oColor& c) {
  p->data.pdata.red = c.red;
  p->data.pdata.green = c.green;
  p->data.pdata.blue = c.blue;
}

oColor rgbOf(const Point3D* p) { return {p->data.pdata.red, p->data.pdata.green, p->data.pdata.blue, 255}; }
}  // namespace

double Limit01(double value) {
  if (value < 0) return 0;
  // NaN fails value <= 1, so the negated test sends it to 1 instead of letting it through.
  if (!(value <= 1)) return 1;
  return value;
}

void MapGradient(double value, const oColor* low, const oColor* high, oColor* out) {
  // The weights 255 - i and i add up to 255, so 0 and 1 return the end colours exactly.
  const int i = static_cast<int>(Limit01(value) * 255.99);
  out->red = static_cast<uint8_t>((low->red * (255 - i) + high->red * i) / 255);
  out->green = static_cast<uint8_t>((low->green * (255 - i) + high->green * i) / 255);
  out->blue = static_cast<uint8_t>((low->blue * (255 - i) + high->blue * i) / 255);
}

bool GetHueColor(double angle, oColor* result) {
  if (!std::isfinite(angle)) return false;
  const double turn = 2 * std::numbers::pi;
  // Brings a negative angle into the turn: -pi/2 becomes 3pi/2, so x is 4.5, s is 4, f is 127 and
  // the colour is (127, 0, 255).
  if (angle < 0) angle = std::fmod(angle, turn) + turn;
  float x = std::fmod(static_cast<float>(angle / (std::numbers::pi / 3)), 6.0f);
  if (x < 0 || x >= 6) x = 0;
  const int s = static_cast<int>(std::floor(x));
  const uint8_t f = static_cast<uint8_t>((x - static_cast<float>(s)) * 255.99f);
  const uint8_t g = static_cast<uint8_t>(255 - f);
  switch (s) {
    case 0: setRGB(result, 255, f, 0); break;
    case 1: setRGB(result, g, 255, 0); break;
    case 2: setRGB(result, 0, 255, f); break;
    case 3: setRGB(result, 0, g, 255); break;
    case 4: setRGB(result, f, 0, 255); break;
    default: setRGB(result, 255, 0, g); break;
  }
  return true;
}

void CustomColorMap(double value, int mapid, uint8_t* red, uint8_t* green, uint8_t* blue) {
  const int c = static_cast<int>(Limit01(value) * 1023.99);
  const int k = c / 256;
  // Remainders from 128 up gain 1, so that w can reach 256 and meet the stop above exactly: value
  // 0.5 gives c = 511, k = 1 and w = 256, which is stop 2. As c ends at 1023, k ends at 3.
  const int w = c % 256 + (c % 256 >= 128 ? 1 : 0);
  const uint32_t below = kCustomMap[mapid][k], above = kCustomMap[mapid][k < 4 ? k + 1 : 4];
  auto channel = [&](int shift) {
    const uint32_t b = below >> shift & 0xFF, a = above >> shift & 0xFF;
    return static_cast<uint8_t>((a * w + b * (256 - w)) >> 8);
  };
  *red = channel(24);
  *green = channel(16);
  *blue = channel(8);
}

void ComplexColorMap(cx value, oColor* out) {
  oColor cc = *out;
  SetComplexColoring(value, &cc, 0);
  // Modulus 1 shows the pure direction colour. Below it the weight is m, reaching black at 0;
  // above it the weight is 1 / m, so modulus 4 keeps about a quarter of the colour and an infinite
  // one is white.
  const double m = std::sqrt(value.re * value.re + value.im * value.im);
  if (m < 1) MapGradient(m, &oBlack, &cc, out);
  else MapGradient(1 / m, &oWhite, &cc, out);
}

bool MapDirect(int id, double a, double b, double c, oColor* color) {
  switch (id) {
    case 1: setRGB(color, level(a), level(b), level(c)); return true;
    case 2: setRGB(color, level(1 - a), level(1 - b), level(1 - c)); return true;
    case 3: {
      oColor hue = *color;
      if (!GetHueColor(a, &hue)) return false;
      const oColor g = grey(b);
      // The hue's weight equals c at b = 0.5 and falls to 0 at b = 0 and b = 1, leaving black or
      // white. b = 0.25 with c = 1 mixes grey 63 and the hue about half and half.
      MapGradient(b >= 0.5 ? 2 * (1 - b) * c : 2 * b * c, &g, &hue, color);
      return true;
    }
    case 4: {
      oColor hue = *color;
      if (!GetHueColor(a, &hue)) return false;
      const oColor g = grey(c);
      MapGradient(c * b, &g, &hue, color);
      return true;
    }
    case 5:
      setRGB(color, level(a + 0.95 * b + 0.62 * c), level(a - 0.28 * b - 0.64 * c), level(a - 1.1 * b + 1.72 * c));
      return true;
    default: return true;
  }
}

void CalcColor(Obj** plot, Obj** shade, Point3D* pnt, bool scaled, double mini, double maxi) {
  if (pnt->data.pdata.colorOK) return;
  pnt->data.pdata.transparent = 0;
  const SurfacePlot* s = SurfacePlotOf(plot);
  oColor c = rgbOf(pnt);
  bool transparent = false;
  switch (s->interppopup.value) {
    case 1: c = s->lowcolor; break;
    case 2: {
      const double v = scaledValue(CalcToReal(shade), scaled, mini, maxi);
      const SurfacePlot* r = SurfacePlotOf(plot);
      if (std::isnan(v)) transparent = true;
      else MapGradient(v, &r->lowcolor, &r->highcolor, &c);
      break;
    }
    case 3: {
      const double v = scaledValue(CalcToReal(shade), scaled, mini, maxi);
      // The menu counts its items from 1, the maps from 0; an item outside the maps leaves the
      // point's colour as it was.
      const int map = SurfacePlotOf(plot)->lowpopup.value - 1;
      if (std::isnan(v) || map < 0 || map > 6) transparent = std::isnan(v);
      else CustomColorMap(v, map, &c.red, &c.green, &c.blue);
      break;
    }
    case 5: {
      const cx z = CalcToComplex(shade);
      if (std::isnan(z.re) || std::isnan(z.im)) transparent = true;
      else ComplexColorMap(z, &c);
      break;
    }
    case 6: {
      double a, b, d;
      CalcTo3Vector(shade, &a, &b, &d);
      a = scaledValue(a, scaled, mini, maxi);
      b = scaledValue(b, scaled, mini, maxi);
      d = scaledValue(d, scaled, mini, maxi);
      if (std::isnan(a) || std::isnan(b) || std::isnan(d)) transparent = true;
      else transparent = !MapDirect(SurfacePlotOf(plot)->lowpopup.value, a, b, d, &c);
      break;
    }
    default: break;
  }
  storeRGB(pnt, c);
  if (transparent) pnt->data.pdata.transparent = 1;
  // Set for transparent points too, so that an undefined value is not evaluated again.
  pnt->data.pdata.colorOK = 1;
}
