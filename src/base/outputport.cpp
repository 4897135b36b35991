/*
 * Keeps the global list of fonts that a PostScript document names and cleans font names for use
 * there. Names are cleaned before they are compared, so two entries whose cleaned names agree are
 * listed once.
 */
#include "base/outputport.h"

#include <cstring>

#include "base/fonttable.h"

opsdf* opsDocFonts = nullptr;

namespace {
template <class Same>
bool listed(Same same) {
  for (const opsdf* p = opsDocFonts; p; p = p->next)
    if (same(*p)) return true;
  return false;
}
}  // namespace

void opsResetDocFonts() {
  while (opsDocFonts) {
    opsdf* next = opsDocFonts->next;
    delete opsDocFonts;
    opsDocFonts = next;
  }
}

void opsIncludeDocFont(int fontix) {
  if (listed([&](const opsdf& p) { return p.fontix == fontix; })) return;
  oPostScriptFont font;
  oGetPostScriptName(fontix, &font);
  const std::string name = oSafePSName(font.name, "Unknown");
  if (listed([&](const opsdf& p) { return p.name == name; })) return;
  opsDocFonts = new opsdf{opsDocFonts, fontix, font.mapping, name, -1, -1, 0};
}

std::string oSafePSName(std::string_view name, std::string_view fallback) {
  std::string safe;
  for (const char c : name) {
    // Only kept characters count toward the limit; dropped ones do not use it up.
    if (safe.size() == kMaxPSNameLength) break;
    if (c > ' ' && c < 127 && !std::strchr("()<>[]{}/%", c)) safe.push_back(c);
  }
  return safe.empty() ? std::string(fallback) : safe;
}
