#include "platform/psnames.h"

#include <algorithm>

#include "base/breath.h"
#include "base/fonttable.h"
#include "platform/fonts.h"
#include "platform/psfontfiles.h"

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

namespace {
// A name one source gives, with the faces still to imitate beside it.
struct Candidate {
  std::string name;
  bool bold, italic;
  bool found() const { return name.size() >= kShortestKnownName; }
};

// The font manager's name of the entry's family and faces (fontconfig's
// face: the resident name of a base-35 face, FreeType's of any other).
Candidate fontManagerCandidate(int fontix, const std::string& family, bool nbold, bool nitalic) {
  const oFontID fid = oFontTable[fontix].fontid;
  char name[kPSNameSize] = "";
  Candidate c = {"", nbold, nitalic};
  bool bold = (fid.style & kStyleBold) != 0, italic = (fid.style & kStyleItalic) != 0;
  oGetFontPostScriptName(family.c_str(), bold, italic, name, sizeof name, &bold, &italic);
  if (std::string(name).size() >= kShortestKnownName) c = {name, bold, italic};
  return c;
}

// The name in the file of the family's plain face (a TrueType or OpenType
// file), else the font manager's, else the fallback when it comes out of 1
// character or none.
Candidate fontFileCandidate(const opsdf& p, const Candidate& fontManager, bool nbold, bool nitalic) {
  std::string path, name;
  bool status = false;
  mGetFontFilePath(p.fontix, &path);
  oTakeABreath();
  if (!path.empty()) oGetPSNameViaTTF(path, false, "", &name, &status, false, nullptr, nullptr);
  if (name.empty()) name = fontManager.name;
  if (name.size() <= 1) name = oGetPSNameViaFilename(p.fontix);
  return {name, nbold, nitalic};
}
}  // namespace

void oGetPSName(opsdf* p, bool* nbold, bool* nitalic) {
  const oFontID fid = oFontTable[p->fontix].fontid;
  p->mapping = GetFontMapping(fid.font);
  if (p->name.size() > 2) return;
  oGetFontType(p);
  const std::string family = familyNameOf(p->fontix);
  const Candidate fontManager = fontManagerCandidate(p->fontix, family, *nbold, *nitalic);
  Candidate fontFile = {"", *nbold, *nitalic};
  if (p->fscreen == kOutlineFontFile) fontFile = fontFileCandidate(*p, fontManager, *nbold, *nitalic);
  Candidate chosen = {oGetPSNameViaFilename(p->fontix), *nbold, *nitalic};
  if (fontManager.found()) chosen = fontManager;
  else if (fontFile.found()) chosen = fontFile;
  if (chosen.name.size() >= 2) p->name = chosen.name;
  *nbold = chosen.bold;
  *nitalic = chosen.italic;
}
