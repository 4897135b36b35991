#include "base/outputport.h"

#include <algorithm>

std::vector<oFontID> opsDocFonts;

void opsIncludeDocFont(int fontix) {
  const oFontID font = oFontTable[fontix].fontid;
  if (std::any_of(opsDocFonts.begin(), opsDocFonts.end(), [&](const oFontID& f) { return oFontSame(f, font); })) return;
  opsDocFonts.insert(opsDocFonts.begin(), font);
}
