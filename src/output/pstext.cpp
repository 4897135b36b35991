// The PostScript port's text and mathematical signs: strings by font kind
// (symbol fonts and Mac Roman fonts as glyph names, others as strings),
// two-byte text as an image, integral signs with their contour ring, and
// horns.
#include <array>
#include <cstring>
#include <memory>
#include <string>

#include "base/fonttable.h"
#include "base/nativeport.h"
#include "base/outputport.h"
#include "base/pixmap.h"
#include "base/rotation.h"
#include "output/psport.h"
#include "platform/psfontfiles.h"

namespace {
// The glyph names of the standard Symbol font's built-in encoding, from
// code 32; codes without a glyph are null.
constexpr std::array<const char*, 95> kSymbolLow = {
    "space", "exclam", "universal", "numbersign", "existential", "percent", "ampersand", "suchthat",
    "parenleft", "parenright", "asteriskmath", "plus", "comma", "minus", "period", "slash", "zero", "one",
    "two", "three", "four", "five", "six", "seven", "eight", "nine", "colon", "semicolon", "less", "equal",
    "greater", "question", "congruent", "Alpha", "Beta", "Chi", "Delta", "Epsilon", "Phi", "Gamma", "Eta",
    "Iota", "theta1", "Kappa", "Lambda", "Mu", "Nu", "Omicron", "Pi", "Theta", "Rho", "Sigma", "Tau",
    "Upsilon", "sigma1", "Omega", "Xi", "Psi", "Zeta", "bracketleft", "therefore", "bracketright",
    "perpendicular", "underscore", "radicalex", "alpha", "beta", "chi", "delta", "epsilon", "phi", "gamma",
    "eta", "iota", "phi1", "kappa", "lambda", "mu", "nu", "omicron", "pi", "theta", "rho", "sigma", "tau",
    "upsilon", "omega1", "omega", "xi", "psi", "zeta", "braceleft", "bar", "braceright", "similar",
};
// From code 161.
constexpr std::array<const char*, 94> kSymbolHigh = {
    "Upsilon1", "minute", "lessequal", "fraction", "infinity", "florin", "club", "diamond", "heart", "spade",
    "arrowboth", "arrowleft", "arrowup", "arrowright", "arrowdown", "degree", "plusminus", "second",
    "greaterequal", "multiply", "proportional", "partialdiff", "bullet", "divide", "notequal", "equivalence",
    "approxequal", "ellipsis", "arrowvertex", "arrowhorizex", "carriagereturn", "aleph", "Ifraktur",
    "Rfraktur", "weierstrass", "circlemultiply", "circleplus", "emptyset", "intersection", "union",
    "propersuperset", "reflexsuperset", "notsubset", "propersubset", "reflexsubset", "element", "notelement",
    "angle", "gradient", "registerserif", "copyrightserif", "trademarkserif", "product", "radical", "dotmath",
    "logicalnot", "logicaland", "logicalor", "arrowdblboth", "arrowdblleft", "arrowdblup", "arrowdblright",
    "arrowdbldown", "lozenge", "angleleft", "registersans", "copyrightsans", "trademarksans", "summation",
    "parenlefttp", "parenleftex", "parenleftbt", "bracketlefttp", "bracketleftex", "bracketleftbt",
    "bracelefttp", "braceleftmid", "braceleftbt", "braceex", nullptr, "angleright", "integral", "integraltp",
    "integralex", "integralbt", "parenrighttp", "parenrightex", "parenrightbt", "bracketrighttp",
    "bracketrightex", "bracketrightbt", "bracerighttp", "bracerightmid", "bracerightbt",
};

// Codes 127 to 160 and 255 lie outside both tables, and 240 is a hole inside the second, so
// callers must expect null. Code 97 is entry 65, alpha; code 163 is entry 2 of the second table,
// lessequal.
const char* symbolGlyphName(unsigned char c) {
  if (c >= 32 && c < 32 + kSymbolLow.size()) return kSymbolLow[c - 32];
  if (c >= 161 && c < 161 + kSymbolHigh.size()) return kSymbolHigh[c - 161];
  return nullptr;
}

// The Macintosh glyph of a Mac Roman byte.
const char* macRomanGlyphName(unsigned char c) {
  // The glyph order has no separate place for code 127, so the distance grows by one after it: 65
  // gives 36, 126 gives 97 and 128 gives 98. Adding 256 first keeps the low control codes from
  // going negative.
  return oMacGlyphName(c >= 32 && c <= 126 ? c - 29 : (c + 256 - 30) % 256);
}

// Matching by prefix takes in styled names such as Symbol-Bold.
bool isSymbolFont(const std::string& name) { return name.starts_with("Symbol") || name.starts_with("Qorbel"); }

// A control point of the integral outline: x and y in 1/32 of the
// quadrant size, measured from the inner box's left or top (-1), right or
// bottom (+1) or, for y, its middle (0).
struct IntegralPoint {
  int32_t x, y;
  int8_t xquad, yquad;
};
constexpr std::array<IntegralPoint, 9> inttab = {{
    {16, -32, 1, -1},
    {52, -32, 1, -1},
    {16, 8, 1, -1},
    {16, -28, 1, -1},
    {-8, -28, 1, -1},
    {0, 0, 1, -1},
    {0, 0, 1, 0},
    {0, 0, 1, 1},
    {0, 32, -1, 1},
}};
// The nine table points and their nine mirror images; also six curves of three points, so index 18
// wraps to the starting point and closes the outline.
constexpr int kOutlinePoints = 18;

// The geometry of the integral sign being drawn.
oPoint intoffset = {};
// Set by oneIntegral before it asks for any point and read by putintpnt. The inner box is
// intthickness wide and intstretch high, its top left at intoffset, with intquadsize left around
// it on each side.
int32_t intquadsize = 0, intthickness = 0, intstretch = 0;

// The five points of a horn, in the order the H macro takes them.
struct HornPoints {
  oPoint outerCorner, outerBase, innerCorner, tip, innerBase;
};

// Quadrants 1 to 4 put the tip at the top left, bottom left, bottom right and top right. For a
// zone 20 wide and 40 high at (0, 0), thickness 4 and quadrant 3, the base runs from (0, 0) to (4,
// 0) and the tip is (20, 40).
HornPoints uprightHorn(const oZone& z, oCoord t, int quadrant) {
  const bool tipBelow = quadrant == 2 || quadrant == 3;
  const bool tipRight = quadrant == 3 || quadrant == 4;
  const oCoord tipY = tipBelow ? z.bottom : z.top, baseY = tipBelow ? z.top : z.bottom;
  const oCoord tipX = tipRight ? z.right : z.left, outerX = tipRight ? z.left : z.right;
  const oCoord innerX = tipRight ? z.left + t : z.right - t;
  return {{outerX, tipY}, {outerX, baseY}, {innerX, tipY}, {tipX, tipY}, {innerX, baseY}};
}

// The numbering runs the other way round here: quadrants 1 to 4 put the tip at the top left, top
// right, bottom right and bottom left. The base is an upright edge, thickness high, on the side
// opposite the tip.
HornPoints sidewaysHorn(const oZone& z, oCoord t, int quadrant) {
  const bool tipRight = quadrant == 2 || quadrant == 3;
  const bool tipBelow = quadrant == 3 || quadrant == 4;
  const oCoord tipX = tipRight ? z.right : z.left, baseX = tipRight ? z.left : z.right;
  const oCoord tipY = tipBelow ? z.bottom : z.top, outerY = tipBelow ? z.top : z.bottom;
  const oCoord innerY = tipBelow ? z.top + t : z.bottom - t;
  return {{tipX, outerY}, {baseX, outerY}, {tipX, innerY}, {tipX, tipY}, {baseX, innerY}};
}
}  // namespace

void oPostScriptPort::putPSChar(int pthechar) {
  // A plain char may be negative, so it is brought into 0 to 255 first: -23 becomes 233 and is
  // written as \351.
  const auto c = static_cast<unsigned char>(pthechar);
  if (c >= 32 && c <= 126) {
    if (c == '(' || c == ')' || c == '\\') stream->putChar('\\');
    stream->putChar(static_cast<char>(c));
  } else {
    // The octal code is padded to three digits so that a digit following in the text isn't read as
    // part of it.
    stream->putF("\\%03o", c);
  }
}

// Writes the string as an array of glyph names, which gs shows one by one from the current point:
// "ab" becomes [/a/b] gs.
void oPostScriptPort::putPSString(const char* input) {
  if (!*input) return;
  stream->putString("[");
  for (const char* p = input; *p; ++p) {
    stream->putString("/");
    stream->putString(macRomanGlyphName(static_cast<unsigned char>(*p)));
  }
  stream->putLine("] gs");
}

void oPostScriptPort::putSymbolString(const char* str, const char* name, int32_t points, int32_t units, int fontix,
                                      char mapping) {
  stream->putString("[");
  for (const char* p = str; *p; ++p) {
    const char* glyph = symbolGlyphName(static_cast<unsigned char>(*p));
    if (glyph) {
      stream->putString("/");
      stream->putString(glyph);
    } else {
      // A code without a glyph ends the array and starts another, so the text goes on at the
      // current point with nothing shown for it. The bytes 97, 240, 98 give [/alpha] gs and then
      // [/beta] gs.
      stream->putLine("] gs");
      stream->putString("[");
    }
  }
  stream->putLine("] gs");
  // PostScript skips this line as a comment; it records the font's name, sizes, index and mapping
  // beside the text.
  stream->putString("%%");
  stream->putFLine("US: %s %d %d %d %c", name, points, units, fontix, mapping);
}

void oPostScriptPort::underline(const char* str, int fontix, oCoord x, oCoord y, const oColor* color) {
  oZone zone;
  stringZone(str, fontix, &zone);
  // Drawn with the port's own line calls, one point thick and two points below the baseline, so
  // the width and style cache stays in step.
  startDeluxeLine(onePoint, color, oSolid, 1);
  moveTo(x, y + 2 * onePoint);
  lineTo(x + zone.right - zone.left, y + 2 * onePoint);
  endLine();
}

void oPostScriptPort::drawDeluxeString(const char* str, int fontix, oCoord x, oCoord y, const oColor* color,
                                       oMode) {
  putColor(color);
  // The two macros span several lines, so the flag is tested and set here by hand instead of
  // through defMacro.
  if (!Tdef) {
    stream->putLine("/Tz {/fsize exch def /funder exch 0 ne def /fital exch fsize mul 4 div def /fbold exch 0 ne def");
    stream->putString("/fmat [ fsize 0 fital fsize ");
    // Where y grows downward the glyphs would stand on their heads, so the font's height is
    // negated; a flipped port already has y upward.
    if (!upsidedown) stream->putString("neg ");
    stream->putLine("0 0 ] def findfont fmat makefont setfont moveto} bind def");
    stream->putLine(
        "/tz {funder {currentpoint 0 fsize 12 div rmoveto 2 index stringwidth rlineto fsize 24 div setlinewidth "
        "stroke moveto} if");
    stream->putLine("fbold {currentpoint fsize 24 div 0 rmoveto 2 index show moveto} if show} bind def");
    Tdef = 1;
  }
  oPostScriptFont font;
  oGetPostScriptName(fontix, &font);
  const std::string name = oSafePSName(font.name, "Unknown");
  // Rounds to the nearest device unit, in 64 bits so that the product can't overflow: 12 points at
  // 67 units per 16 points give (804 + 8) / 16 = 50.
  const int32_t units = static_cast<int32_t>((static_cast<int64_t>(sixteenPoints) * font.points + 8) / 16);
  // The point goes on the stack ahead of Tz's own operands, because Tz ends with the moveto that
  // takes it.
  putPoint(x, y);
  // The third number is Tz's underline switch. It stays 0, which keeps tz's own underline off,
  // since underline() draws the line for each kind of string.
  stream->putFLine("/%s %d %d %d %ld Tz", name.c_str(), font.bold, font.italic, 0, static_cast<long>(units));
  // Symbol and Mac Roman text is shown by glyph name, which doesn't depend on the encoding of the
  // font that findfont returns; other text is sent as bytes and relies on it.
  if (isSymbolFont(name)) {
    putSymbolString(str, name.c_str(), font.points, units, fontix, font.mapping);
  } else if (font.mapping == 'm') {
    putPSString(str);
  } else {
    stream->putString("(");
    for (const char* p = str; *p; ++p) putPSChar(*p);
    stream->putLine(") tz ");
    stream->putString("%%");
    stream->putFLine("CF: %s %d %d %d %c", name.c_str(), font.points, units, fontix, font.mapping);
  }
  if (font.underline) underline(str, fontix, x, y, color);
}

void oPostScriptPort::drawAsianString(const UniChar* str, int fontix, oCoord x, oCoord y, const oColor* color,
                                      oMode, int angle) {
  oZone zone;
  stringZone(oAsianBytes(str).c_str(), fontix, &zone);
  // Taken before any rotation, which changes the zone; both the drawing in the map and the final
  // placement need the unturned value.
  const oCoord baseline = zone.base;
  std::unique_ptr<oPixMap> map(oNewPixMap(&zone, sixteenPoints, occColorScreen));
  // Black serves only to mark the glyphs in the map; the text's colour is given to blit.
  map->drawAsianString(str, fontix, 0, baseline, &oBlack, 0, 0);
  if (angle != 0) {
    // reset frees the old map after the turned one has been made, so oRotatePixMap has to return a
    // separate map.
    map.reset(oRotatePixMap(map.get(), angle));
    oRotateZone(angle, &zone);
    oRotateCoords(angle, &x, &y);
  }
  // Puts the baseline row on y: with a baseline of 30 and y 100, an unturned zone moves down by
  // 70.
  oOffsetZone(&zone, x, y - baseline);
  blit(&zone, map.get(), color, &background);
}

// Points 9 to 17 are points 0 to 8 turned half round the sign's centre, by negating offsets and
// sides. With quadrant size 32, thickness 4 and stretch 100, point 0 is (20, -32) and point 9 is
// (-16, 132), before the offset.
void oPostScriptPort::putintpnt(int i) {
  const int j = i % kOutlinePoints;
  IntegralPoint p = inttab[j % 9];
  if (j >= 9) p = {-p.x, -p.y, static_cast<int8_t>(-p.xquad), static_cast<int8_t>(-p.yquad)};
  const int32_t q = intquadsize;
  // The rounding term takes its sign from the side, and division truncates toward zero, so
  // mirrored points round to exact mirror images.
  const int32_t x = p.xquad < 0 ? (p.x * q - 16) / 32 : (p.x * q + 16) / 32 + intthickness;
  int32_t y = intstretch / 2;
  if (p.yquad < 0) y = (p.y * q - 16) / 32;
  if (p.yquad > 0) y = (p.y * q + 16) / 32 + intstretch;
  putPoint(x + intoffset.x, y + intoffset.y);
}

void oPostScriptPort::oneIntegral(const oZone* pzone, oCoord thickness) {
  putColor(&foreground);
  const int32_t w = pzone->right - pzone->left, h = pzone->bottom - pzone->top;
  intquadsize = (w - thickness) / 2;
  // The thickness takes up the odd unit lost in halving, so the parts add up to the width: 21 wide
  // with thickness 4 gives quadrants of 8 and a stem of 5.
  intthickness = w - 2 * intquadsize;
  intstretch = h - 2 * intquadsize;
  intoffset = {pzone->left + intquadsize, pzone->top + intquadsize};
  putintpnt(0);
  stream->putLine("moveto");
  for (int k = 1; k <= 6; ++k) {
    putintpnt(3 * k - 2);
    putintpnt(3 * k - 1);
    putintpnt(3 * k);
    stream->putLine("curveto");
  }
  stream->putLine("fill");
}

void oPostScriptPort::contourRing(const oZone* pzone, oCoord spacing, int multiplicity, int flags,
                                  oCoord thickness) {
  putCoord(thickness);
  stream->putLine("6 div setlinewidth");
  // The width was set in PostScript directly, past the cache, so the cache is voided and the next
  // line writes its width again.
  lastlinewidth = -1;
  putPoint(pzone->left, pzone->top);
  putPoint(pzone->right + (multiplicity - 1) * spacing, pzone->bottom);
  // Leaves left, right and the middle height on the stack. The ring spans the whole row of signs
  // but is only as high as one sign is wide: for a zone from (0, 0) to (20, 100), two signs and
  // spacing 15, LE is 0, RI 35, TO 40 and BO 60.
  stream->putLine("3 2 roll add .5 mul");
  putCoord(pzone->right - pzone->left);
  stream->putLine("2 div 2 copy sub /TO exch def add /BO exch def /RI exch def /LE exch def");
  stream->putLine("newpath LE TO BO add 2 div moveto LE TO LE RI add 2 div TO 2 copy curveto");
  stream->putLine("RI TO RI TO BO add 2 div 2 copy curveto");
  stream->putLine("RI BO RI LE add 2 div BO 2 copy curveto");
  stream->putLine("LE BO LE BO TO add 2 div 2 copy curveto stroke");
  if (!(flags & 2)) return;
  putCoord(spacing);
  // Negated so that the arrowhead points up the page whichever way y runs.
  if (upsidedown) stream->putString(" neg ");
  stream->putLine("6 div /HE exch def");
  stream->putString(flags & 1 ? "RI " : "LE ");
  stream->putLine("TO BO add 2 div moveto HE neg HE rmoveto HE HE neg rlineto HE HE rlineto stroke");
}

void oPostScriptPort::integralSign(const oZone* pzone, oCoord spacing, int multiplicity, int flags,
                                   oCoord thickness, int) {
  // The copy moves along the row while pzone stays on the first sign, from which contourRing works
  // out the full width itself.
  oZone zone = *pzone;
  for (int i = 0; i < multiplicity; ++i) {
    oneIntegral(&zone, thickness);
    oOffsetZone(&zone, spacing, 0);
  }
  // Either bit draws the ring; the arrowhead needs bit 2, and bit 1 then puts it on the right side
  // instead of the left.
  if (flags & 3) contourRing(pzone, spacing, multiplicity, flags, thickness);
}

void oPostScriptPort::paintHorn(const oZone* pzone, oCoord thickness, int quadrant, unsigned char sideways) {
  putColor(&foreground);
  defMacro(&Hdef, "/H {newpath moveto 2 copy curveto 2 copy curveto fill} bind def");
  const HornPoints h = sideways ? sidewaysHorn(*pzone, thickness, quadrant) : uprightHorn(*pzone, thickness, quadrant);
  // The points are pushed in reverse of the path, as H takes them from the top of the stack: it
  // starts at innerBase, curves by innerCorner to the tip, and returns by outerCorner to
  // outerBase. The fill closes the base.
  for (const oPoint& p : {h.outerCorner, h.outerBase, h.innerCorner, h.tip, h.innerBase}) putPoint(p.x, p.y);
  stream->putLine("H");
}
