#include "platform/psnames.h"

#include <algorithm>

#include "base/fonttable.h"
#include "platform/fonts.h"

namespace {
constexpr size_t kShortestKnownName = 3;

bool isOutlineFormat(const std::string& format) { return format == "TrueType" || format == "CFF"; }

std::string familyNameOf(int fontix) {
  char family[kFontFamilyNameSize];
  oGetFontFamilyName(oFontTable[fontix].fontid, family);
  return family;
}
}  // namespace

void oGetFontType(opsdf* p) {
  const std::vector<std::string> formats = oFontFormatsOfFamily(oFontTable[p->fontix].fontid.font);
  const bool outline = std::any_of(formats.begin(), formats.end(), isOutlineFormat);
  const bool typeOne = std::find(formats.begin(), formats.end(), "Type 1") != formats.end();
  p->fscreen = outline ? kOutlineFontFile : kNoOutlineData;
  p->fprint = typeOne ? kTypeOnePrinterFont : p->fscreen;
}

std::string oFallbackPostScriptName(const std::string& family, char mapping, int index) {
  if (mapping == 'f') return "Unknown" + std::to_string(index);
  if (family.size() < 2) return "Unknown";
  std::string name = family;
  std::replace(name.begin(), name.end(), ' ', '-');
  return name;
}

std::string oGetPSNameViaFilename(int index) {
  return oFallbackPostScriptName(familyNameOf(index), GetFontMapping(oFontTable[index].fontid.font), index);
}

void oGetPSName(opsdf* p, bool* nbold, bool* nitalic) {
  const oFontID fid = oFontTable[p->fontix].fontid;
  p->mapping = GetFontMapping(fid.font);
  if (p->name.size() > 2) return;
  oGetFontType(p);
  const std::string family = familyNameOf(p->fontix);
  char name[kPSNameSize] = "";
  bool bold = (fid.style & kStyleBold) != 0, italic = (fid.style & kStyleItalic) != 0;
  oGetFontPostScriptName(family.c_str(), bold, italic, name, sizeof name, &bold, &italic);
  if (std::string(name).size() >= kShortestKnownName) {
    p->name = name;
    *nbold = bold;
    *nitalic = italic;
  } else {
    p->name = oGetPSNameViaFilename(p->fontix);
  }
}
