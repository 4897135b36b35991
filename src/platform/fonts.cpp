/*
 * Maps the program's family numbers and names to installed fonts, and measures and draws text with
 * them through FreeType and cairo. fontconfig finds a file for a family, faceOf opens it once per
 * family and bold or italic trait, and the text functions turn bytes into glyphs by the face's
 * encoding. Measuring and drawing both add up the same unhinted advances in font units before
 * scaling to pixels. The family list grows while the program runs, and its numbers key the open
 * faces.
 */
#include "platform/fonts.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <strings.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/assert.h"
#include "base/macroman.h"
#include "platform/fonts_cairo.h"

namespace {
// Shift-JIS text is read two bytes a character, each pair converted to
// Unicode to find its glyph.
enum class Encoding { MacRoman, Symbol, ShiftJIS };

struct Family {
  int16_t id;
  std::string name;
  std::string fcFamily;  // the installed family that stands for it
  Encoding encoding;
  bool ownFace;  // the family has faces of its own (not a stand-in)
};

// The program's own symbol font is not installed yet: its glyphs come from
// the Symbol face, while it keeps its own name.
std::vector<Family>& families() {
  static std::vector<Family> known = {
      {kInterfaceFontFamily, "DejaVu Sans", "DejaVu Sans", Encoding::MacRoman, true},
      {kTimesFamily, "Times", "Nimbus Roman", Encoding::MacRoman, true},
      {kHelveticaFamily, "Helvetica", "Nimbus Sans", Encoding::MacRoman, true},
      {kCourierFamily, "Courier", "Nimbus Mono PS", Encoding::MacRoman, true},
      {kSymbolFamily, "Symbol", "Standard Symbols PS", Encoding::Symbol, true},
      {kQorbelFamily, "Qorbel", "Standard Symbols PS", Encoding::Symbol, false},
      {kTwoByteFamily, kTwoByteFamilyName, kTwoByteFamilyName, Encoding::ShiftJIS, true},
  };
  return known;
}
// Families added at run time are numbered upward from here and never removed, so a number keeps
// its meaning for the whole run.
int16_t nextFamilyNumber = 1024;

// The pointer goes into a vector that mGetFontNum and oFakeInstalledFamilies append to, so it must
// not be kept across a call to either.
const Family* familyOf(int16_t id) {
  for (const Family& f : families())
    if (f.id == id) return &f;
  return nullptr;
}

// The installed font fontconfig prefers for a pattern (consumed), or null.
FcPattern* bestMatch(FcPattern* pattern) {
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  return match;
}

// The family fontconfig matches for a name, when it is that family.
bool installedFamily(const char* name, std::string* found) {
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(""));
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name));
  FcPattern* match = bestMatch(pattern);
  bool same = false;
  FcChar8* family = nullptr;
  if (match && FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch) {
    // fontconfig answers an unknown name with its nearest substitute, so a match proves nothing
    // until the names agree, letter case aside.
    same = strcasecmp(reinterpret_cast<const char*>(family), name) == 0;
    if (same) *found = reinterpret_cast<const char*>(family);
  }
  if (match) FcPatternDestroy(match);
  return same;
}

// fontconfig's families by the name the program gives each: a family
// that stands for one of the program's has that one's name.
std::vector<std::string> fontconfigFamilies() {
  FcPattern* all = FcPatternCreate();
  FcObjectSet* wanted = FcObjectSetBuild(FC_FAMILY, nullptr);
  FcFontSet* fonts = FcFontList(nullptr, all, wanted);
  std::vector<std::string> names;
  for (int i = 0; fonts && i < fonts->nfont; ++i) {
    FcChar8* family = nullptr;
    if (FcPatternGetString(fonts->fonts[i], FC_FAMILY, 0, &family) != FcResultMatch) continue;
    std::string name = reinterpret_cast<const char*>(family);
    for (const Family& f : families()) {
      if (f.ownFace && f.fcFamily == name) {
        name = f.name;
        break;
      }
    }
    std::string macRoman;
    if (oUtf8ToMacRoman(name, &macRoman)) names.push_back(macRoman);
  }
  if (fonts) FcFontSetDestroy(fonts);
  FcObjectSetDestroy(wanted);
  FcPatternDestroy(all);
  return names;
}

std::vector<std::string> sortedUnique(std::vector<std::string> names) {
  // Ties in a comparison without case are broken by the bytes. That puts identical names side by
  // side, as std::unique needs, while names that differ in case both stay.
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    const int order = strcasecmp(a.c_str(), b.c_str());
    return order != 0 ? order < 0 : a < b;
  });
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

std::vector<std::string> installedNames;
bool namesFound = false;

struct Face {
  FT_Face ft = nullptr;
  cairo_font_face_t* cairo = nullptr;
  Encoding encoding = Encoding::MacRoman;
  std::array<int32_t, 256> advance{};  // in font units, -1 until loaded
  std::map<uint16_t, int32_t> wideAdvance;  // of two-byte characters
};

// Calls f(code) for each character of the text: a byte, or in Shift-JIS
// text a byte pair high byte first (a lone last byte alone).
template <class F>
void eachChar(const Face& face, const char* str, F f) {
  for (const char* p = str; *p; ++p) {
    const auto byte = static_cast<unsigned char>(*p);
    // The bytes 0x82 0xA0 give one code, 0x82A0. Testing p[1] keeps a lone last byte from
    // swallowing the terminator and running the loop past the end.
    if (face.encoding == Encoding::ShiftJIS && byte >= 0x80 && p[1]) {
      f(static_cast<uint16_t>(byte << 8 | static_cast<unsigned char>(*++p)));
    } else {
      f(static_cast<uint16_t>(byte));
    }
  }
}

FT_Library freetype() {
  static FT_Library library = [] {
    FT_Library l = nullptr;
    oASSERT(FT_Init_FreeType(&l) == 0);
    return l;
  }();
  return library;
}

// The file and face index fontconfig gives for the family with the
// traits; false when it gives none.
bool faceFile(const std::string& fcFamily, bool bold, bool italic, std::string* file, int* index) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(fcFamily.c_str()));
  FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPattern* match = bestMatch(pattern);
  FcChar8* name = nullptr;
  const bool found = match && FcPatternGetString(match, FC_FILE, 0, &name) == FcResultMatch;
  if (found) {
    *file = reinterpret_cast<const char*>(name);
    *index = 0;
    // A collection file holds several faces, so the index matters; without one the first face is
    // meant.
    FcPatternGetInteger(match, FC_INDEX, 0, index);
  }
  if (match) FcPatternDestroy(match);
  return found;
}

// Opens the face fontconfig gives for the family with the traits.
FT_Face openFace(const std::string& fcFamily, bool bold, bool italic) {
  std::string file;
  int index = 0;
  if (!faceFile(fcFamily, bold, italic, &file, &index)) return nullptr;
  FT_Face face = nullptr;
  if (FT_New_Face(freetype(), file.c_str(), index, &face) != 0) return nullptr;
  return face;
}

// Faces stay open for the whole run.
Face* faceOf(int16_t familyId, uint8_t style) {
  static std::map<std::pair<int16_t, int>, std::unique_ptr<Face>> faces;
  const Family* family = familyOf(familyId);
  // An unknown number is shown in the interface font, and shares its cached faces because the key
  // uses the family found.
  if (!family) family = familyOf(kInterfaceFontFamily);
  // Only bold and italic choose a file, so an underlined bold text uses the same face as a plain
  // bold one.
  const int traits = style & (kStyleBold | kStyleItalic);
  auto& slot = faces[{family->id, traits}];
  if (!slot) {
    slot = std::make_unique<Face>();
    slot->ft = openFace(family->fcFamily, traits & kStyleBold, traits & kStyleItalic);
    oASSERT(slot->ft != nullptr);
    // cairo draws from this same FT_Face, which must therefore stay open as long as the cairo face
    // is in use. No hinting here matches the advances, which are loaded unhinted too.
    slot->cairo = cairo_ft_font_face_create_for_ft_face(slot->ft, FT_LOAD_NO_HINTING);
    slot->encoding = family->encoding;
    slot->advance.fill(-1);
  }
  return slot.get();
}

FT_UInt glyphOf(const Face& face, uint16_t code) {
  if (face.encoding == Encoding::ShiftJIS) return FT_Get_Char_Index(face.ft, oShiftJISToUnicode(code));
  const auto byte = static_cast<unsigned char>(code);
  if (face.encoding == Encoding::MacRoman) return FT_Get_Char_Index(face.ft, oMacRomanToUnicode(byte));
  // Symbol fonts may keep their glyphs at 0xF000 and up instead of at the bare byte, so byte 0x61
  // is tried as 0x61 and then as 0xF061. Glyph 0 means there is none.
  const FT_UInt glyph = FT_Get_Char_Index(face.ft, byte);
  return glyph ? glyph : FT_Get_Char_Index(face.ft, 0xF000 + byte);
}

int32_t advanceOf(Face& face, uint16_t code) {
  // Codes below 256 have a slot in the array; two-byte codes get a map entry on first use, and a
  // reference to it stays valid as the map grows.
  int32_t& advance = code < 256 ? face.advance[code] : face.wideAdvance.try_emplace(code, -1).first->second;
  if (advance < 0) {
    // Zero goes in before the load, so a glyph that fails to load counts as no width and is not
    // tried again.
    advance = 0;
    if (FT_Load_Glyph(face.ft, glyphOf(face, code), FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) == 0)
      advance = static_cast<int32_t>(face.ft->glyph->advance.x);
  }
  return advance;
}

const oFontTableEntry& entryOf(int fontix) {
  oASSERT(fontix >= 0 && fontix < FontTableEnd);
  return oFontTable[fontix];
}

// Font units to device units at a pixel size, rounded to nearest.
int64_t scaled(int64_t units, int32_t pixelSize, int upem) {
  // Adding half the divisor rounds: 1500 units at 12 pixels and 2048 units to the em make 38048 /
  // 4096, which is 9 where the exact value is 8.79.
  return (2 * units * pixelSize + upem) / (2 * static_cast<int64_t>(upem));
}
}  // namespace

void mInitFonts() {
  FcInit();
  oQorbelID = mGetFontNum("Qorbel");
  oSymbolID = mGetFontNum("Symbol");
  oInitFontTable();
}

// Looks at the two fixed aliases first, then the known families, then fontconfig. A name found
// there joins the list under fontconfig's spelling, so the next request for it in any letter case
// ends in the list with the same number.
int16_t mGetFontNum(const char* name) {
  if (strcasecmp(name, "Times New Roman") == 0) return kTimesFamily;
  if (strcasecmp(name, "Arial") == 0) return kHelveticaFamily;
  for (const Family& f : families())
    if (strcasecmp(f.name.c_str(), name) == 0) return f.id;
  std::string installed;
  if (!installedFamily(name, &installed)) return kUnknownFontFamily;
  families().push_back({nextFamilyNumber, installed, installed, Encoding::MacRoman, true});
  return nextFamilyNumber++;
}

const std::vector<std::string>& oInstalledFamilyNames() {
  // The list is built once; fonts installed later show up only after
  // oFakeInstalledFamilies(nullptr) has dropped it.
  if (!namesFound) {
    installedNames = sortedUnique(fontconfigFamilies());
    namesFound = true;
  }
  return installedNames;
}

void oFakeInstalledFamilies(const std::vector<std::string>* names) {
  // Null drops the faked list so that the next question goes to fontconfig, but families added for
  // it stay known.
  namesFound = names != nullptr;
  if (!names) return;
  for (const std::string& name : *names) {
    if (mGetFontNum(name.c_str()) == kUnknownFontFamily) {
      families().push_back({nextFamilyNumber++, name, "DejaVu Sans", Encoding::MacRoman, false});
    }
  }
  installedNames = sortedUnique(*names);
}

char GetFontMapping(int16_t family) {
  if (family == oSymbolID || family == oQorbelID) return 's';
  const Family* known = familyOf(family);
  if (!known) return '?';
  if (known->encoding == Encoding::ShiftJIS) return 'f';
  return known->encoding == Encoding::Symbol ? 's' : 'm';
}

void oGetFontFamilyName(oFontID fid, char* name) {
  const Family* family = familyOf(fid.font);
  std::snprintf(name, kFontFamilyNameSize, "%s", family ? family->name.c_str() : "");
}

oFontID oStandardFont(char which) {
  oFontID fid = {0, kApplicationFontSize, 0};
  switch (which) {
    case 'c': fid.font = kCourierFamily; break;
    case 'd': fid.font = kInterfaceFontFamily; fid.size = kSystemFontSize; break;
    case 'h': fid.font = kHelveticaFamily; break;
    case 'p': fid.font = kInterfaceFontFamily; break;
    case 's': fid.font = oUseQorbel ? oQorbelID : oSymbolID; break;
    case 't': fid.font = kTimesFamily; break;
    default: oASSERT(!"oGetDefaultFont: a letter without a standard font");
  }
  return fid;
}

void oGetFontSpec(int fontix, oFontSpec* spec) {
  const oFontID fid = entryOf(fontix).fontid;
  oGetFontFamilyName(fid, spec->family);
  spec->size = fid.size;
  spec->bold = (fid.style & kStyleBold) != 0;
  spec->italic = (fid.style & kStyleItalic) != 0;
  spec->underline = (fid.style & kStyleUnderline) != 0;
  spec->outline = (fid.style & kStyleOutline) != 0;
  spec->shadow = (fid.style & kStyleShadow) != 0;
  spec->condense = (fid.style & kStyleCondense) != 0;
  spec->extend = (fid.style & kStyleExtend) != 0;
}

int oCreateFont(const oFontSpec* spec) {
  // The size has to fit 16 bits: 0 becomes 2 and 40000 becomes 32767.
  const int16_t size = static_cast<int16_t>(std::clamp<int32_t>(spec->size, 2, INT16_MAX));
  const uint8_t style = (spec->bold ? kStyleBold : 0) | (spec->italic ? kStyleItalic : 0) |
                        (spec->underline ? kStyleUnderline : 0) | (spec->outline ? kStyleOutline : 0) |
                        (spec->shadow ? kStyleShadow : 0) | (spec->condense ? kStyleCondense : 0) |
                        (spec->extend ? kStyleExtend : 0);
  const oFontID fid = {mGetFontNum(spec->family), size, style};
  return oGetFontIndex(&fid, size);
}

namespace {
// The names every PostScript printer knows its resident base-35 faces by:
// plain, bold, italic, bold italic.
struct StandardNames {
  int16_t family;
  std::array<const char*, 4> faces;
};
constexpr StandardNames kStandardNames[] = {
    {kTimesFamily, {"Times-Roman", "Times-Bold", "Times-Italic", "Times-BoldItalic"}},
    {kHelveticaFamily, {"Helvetica", "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique"}},
    {kCourierFamily, {"Courier", "Courier-Bold", "Courier-Oblique", "Courier-BoldOblique"}},
    {kSymbolFamily, {"Symbol", "Symbol", "Symbol", "Symbol"}},
};

// The resident name of a base-35 face, or null for any other family.
const char* standardPostScriptName(int16_t family, bool bold, bool italic) {
  // Bold adds 1 and italic 2, so bold italic picks entry 3, the order the name table is written
  // in.
  for (const StandardNames& names : kStandardNames)
    if (names.family == family) return names.faces[(bold ? 1 : 0) + (italic ? 2 : 0)];
  return nullptr;
}
}  // namespace

bool oGetFontPostScriptName(const char* familyName, bool isBold, bool isItalic, char* psname, size_t size,
                            bool* cBold, bool* cItalic) {
  const Family* family = familyOf(mGetFontNum(familyName));
  // Here psname gets the requested name and the two flags are left alone.
  if (!family || !family->ownFace) {
    std::snprintf(psname, size, "%s", familyName);
    return false;
  }
  const Face* face = faceOf(family->id, (isBold ? kStyleBold : 0) | (isItalic ? kStyleItalic : 0));
  // The flags come from the opened face, not the request, because fontconfig may answer a bold
  // request with a regular face. The name then has to be the regular one.
  const bool carriesBold = (face->ft->style_flags & FT_STYLE_FLAG_BOLD) != 0;
  const bool carriesItalic = (face->ft->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
  const char* name = standardPostScriptName(family->id, carriesBold, carriesItalic);
  if (!name) name = FT_Get_Postscript_Name(face->ft);
  std::snprintf(psname, size, "%s", name ? name : familyName);
  // A trait the face already has is cleared; one it lacks keeps the caller's value, so the caller
  // can tell what the face does not supply.
  if (carriesBold) *cBold = false;
  if (carriesItalic) *cItalic = false;
  return true;
}

std::vector<std::string> oFontFormatsOfFamily(int16_t id) {
  std::vector<std::string> formats;
  const Family* family = familyOf(id);
  if (!family || !family->ownFace) return formats;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family->fcFamily.c_str()));
  FcObjectSet* wanted = FcObjectSetBuild(FC_FONTFORMAT, nullptr);
  FcFontSet* fonts = FcFontList(nullptr, pattern, wanted);
  for (int i = 0; fonts && i < fonts->nfont; ++i) {
    FcChar8* format = nullptr;
    if (FcPatternGetString(fonts->fonts[i], FC_FONTFORMAT, 0, &format) != FcResultMatch) continue;
    const std::string name = reinterpret_cast<const char*>(format);
    if (std::find(formats.begin(), formats.end(), name) == formats.end()) formats.push_back(name);
  }
  if (fonts) FcFontSetDestroy(fonts);
  FcObjectSetDestroy(wanted);
  FcPatternDestroy(pattern);
  return formats;
}

void mGetFontFilePath(int index, std::string* path) {
  const Family* family = familyOf(entryOf(index).fontid.font);
  std::string installed, file;
  int face = 0;
  // Without the installed test faceFile could return some substitute's file. In each failing case
  // path keeps what the caller put there.
  if (!family || !family->ownFace || !installedFamily(family->fcFamily.c_str(), &installed)) return;
  if (faceFile(family->fcFamily, false, false, &file, &face)) *path = file;
}

int32_t oFontPixelSize(int fontix, oCoord sixteenPoints) {
  const int32_t size = entryOf(fontix).fontid.size;
  if (sixteenPoints == 16) return size;
  // sixteenPoints is a scale in sixteenths, with 16 for actual size. Size 10 at 20 gives 208 / 16
  // = 13, the exact 12.5 rounded up.
  const int64_t pixels = (static_cast<int64_t>(size) * sixteenPoints + 8) / 16;
  return static_cast<int32_t>(std::clamp<int64_t>(pixels, 0, kMaximumFontPixelSize));
}

void oGetFontMetrics(int fontix, oCoord sixteenPoints, oFontMetrics* info) {
  const oFontID fid = entryOf(fontix).fontid;
  const FT_Face ft = faceOf(fid.font, fid.style)->ft;
  const int32_t pixelSize = oFontPixelSize(fontix, sixteenPoints);
  const auto pixels = [&](int64_t units) { return static_cast<oCoord>(scaled(units, pixelSize, ft->units_per_EM)); };
  info->ascent = pixels(ft->ascender);
  // FreeType counts the descender negative below the baseline, so the sign is turned for a
  // positive descent.
  info->descent = pixels(-int64_t{ft->descender});
  info->size = info->ascent + info->descent;
  // A font may state a line height smaller than its own extent; with ascender 900, descender -300
  // and height 1000 the leading comes from 1200.
  info->leading = pixels(std::max<int64_t>(ft->height, int64_t{ft->ascender} - ft->descender));
  // These two are rough shares of the size, not read from the font: a size of 14 gives 7 and 4.
  info->xheight = info->size / 2;
  info->math = (info->size + 2) / 4;
}

int oCharBytes(int fontix) {
  const oFontID fid = entryOf(fontix).fontid;
  return faceOf(fid.font, fid.style)->encoding == Encoding::ShiftJIS ? 2 : 1;
}

oCoord oTextWidth(const char* str, int fontix, oCoord sixteenPoints) {
  const oFontID fid = entryOf(fontix).fontid;
  Face* face = faceOf(fid.font, fid.style);
  int64_t units = 0;
  eachChar(*face, str, [&](uint16_t code) { units += advanceOf(*face, code); });
  // Rounding once, after the sum, keeps a long string from gathering an error at each character.
  return static_cast<oCoord>(scaled(units, oFontPixelSize(fontix, sixteenPoints), face->ft->units_per_EM));
}

namespace {
cairo_font_options_t* newTextOptions(bool smooth) {
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  if (!smooth) cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_NONE);
  return options;
}

// The options text is drawn with, made once: unhinted, smoothed or not.
const cairo_font_options_t* textOptions(bool smooth) {
  static cairo_font_options_t* const options[2] = {newTextOptions(false), newTextOptions(true)};
  return options[smooth ? 1 : 0];
}

// Whether the context's font options are these.
bool hasFontOptions(cairo_t* cr, const cairo_font_options_t* options) {
  static cairo_font_options_t* const now = cairo_font_options_create();
  cairo_get_font_options(cr, now);
  return cairo_font_options_equal(now, options);
}
}  // namespace

void oSetTextFont(cairo_t* cr, int fontix, oCoord sixteenPoints, bool smooth) {
  const oFontID fid = entryOf(fontix).fontid;
  cairo_font_face_t* face = faceOf(fid.font, fid.style)->cairo;
  const double size = oFontPixelSize(fontix, sixteenPoints);
  cairo_matrix_t matrix;
  cairo_get_font_matrix(cr, &matrix);
  cairo_set_font_face(cr, face);
  // The whole matrix is compared because a context may carry a skew or offset from elsewhere;
  // setting the size replaces it with a plain scale.
  if (matrix.xx != size || matrix.yy != size || matrix.xy != 0 || matrix.yx != 0 || matrix.x0 != 0 || matrix.y0 != 0)
    cairo_set_font_size(cr, size);
  if (!hasFontOptions(cr, textOptions(smooth))) cairo_set_font_options(cr, textOptions(smooth));
  // The scaled font is made now, outside any state the caller saves, so
  // that restoring that state keeps it for the next text.
  cairo_get_scaled_font(cr);
}

// Expects oSetTextFont to have set the same font and size on the context, since glyph numbers mean
// something only in their own face.
void oShowGlyphs(cairo_t* cr, const char* str, int fontix, oCoord sixteenPoints, double x, double y, oPoint shift) {
  const oFontID fid = entryOf(fontix).fontid;
  Face* face = faceOf(fid.font, fid.style);
  const int32_t pixelSize = oFontPixelSize(fontix, sixteenPoints);
  static std::vector<cairo_glyph_t> glyphs;
  glyphs.clear();
  int64_t units = 0;
  eachChar(*face, str, [&](uint16_t code) {
    // Each pen position comes from the running total in font units, unrounded. Three characters of
    // 1229 units at 12 pixels and 2048 to the em start at 0, 7.20 and 14.40 from x.
    const double pen = x + static_cast<double>(units) * pixelSize / face->ft->units_per_EM;
    glyphs.push_back({glyphOf(*face, code), pen + shift.x, y + shift.y});
    units += advanceOf(*face, code);
  });
  cairo_show_glyphs(cr, glyphs.data(), static_cast<int>(glyphs.size()));
}

void oShowText(cairo_t* cr, const char* str, int fontix, oCoord sixteenPoints, double x, double y, bool smooth) {
  oSetTextFont(cr, fontix, sixteenPoints, smooth);
  oShowGlyphs(cr, str, fontix, sixteenPoints, x, y, {0, 0});
}
