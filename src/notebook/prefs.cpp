/*
 * Fills a settings record with its defaults and derives its font-table indexes. DefaultPrefs saves
 * the old record, resets everything, puts back the fields that defaults must not touch, then sets
 * family and sizes. PrecalcFonts comes last because it reads those; it must run again whenever
 * family, sizes or style change, or the indexes go stale.
 */
#include "notebook/prefs.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "base/error.h"
#include "base/fonttable.h"
#include "layout/typestyles.h"
#include "platform/fonts.h"

namespace {
void fontsAtSizes(oFontSpec* spec, const Prefs* prefs, int* fonts) {
  for (int i = 0; i < 3; ++i) {
    spec->size = prefs->exprSize[i];
    fonts[i] = oCreateFont(spec);
  }
}

bool digitsDescend(int fontix) {
  const std::unique_ptr<oMeasurePort> port(oNewMeasurePort(oScreenSixteenPoints, 0));
  oZone zone = {};
  port->stringZone("0123456789", fontix, &zone);
  // The baseline lies at top + base, so a bottom beyond it means that some digit hangs below the
  // line.
  return zone.bottom > zone.top + zone.base;
}

// The fields the defaults leave as the record held them.
void keepWhatDefaultsLeave(Prefs* p, const Prefs& old) {
  std::memcpy(p->comFamily, old.comFamily, sizeof p->comFamily);
  p->comSize = old.comSize;
  p->comColor = old.comColor;
  p->ZKEmbedFonts = old.ZKEmbedFonts;
  p->ZKPSNameMethod = old.ZKPSNameMethod;
  p->ZKLockFonts = old.ZKLockFonts;
  p->MSWPICTPS = old.MSWPICTPS;
  p->axisColor.alpha = old.axisColor.alpha;
  p->pageBorders.math = old.pageBorders.math;
  p->pageBorders.base = old.pageBorders.base;
}

constexpr int32_t kPrintoutHeaderText = 597;

void defaultPrintoutHeader(Prefs* prefs) {
  const char* header = oGetString(kPrintoutHeaderText);
  std::snprintf(prefs->printoutHeader, sizeof prefs->printoutHeader, "%s", header ? header : "");
}
}  // namespace

void DefaultPrefs(Prefs* prefs) {
  CopyDefaultTypeStyles();
  // Must be copied before the reset, which wipes the fields restored afterwards.
  const Prefs old = *prefs;
  *prefs = Prefs{};
  keepWhatDefaultsLeave(prefs, old);
  defaultPrintoutHeader(prefs);
  oFontSpec times = {};
  oGetFontSpec(oGetDefaultFont('t'), &times);
  std::strcpy(prefs->exprFamily, times.family);
  const oCoord s = times.size;
  // Integer arithmetic: a Times size of 12 gives 29 / 2 = 14, then 12, then 8 + 2 = 10, the same
  // sizes a fresh record holds.
  prefs->exprSize[0] = (3 * s - 7) / 2;
  prefs->exprSize[1] = s;
  prefs->exprSize[2] = 2 * s / 3 + 2;
  prefs->exprStyle = 0;
  PrecalcFonts(prefs);
}

void PrecalcFonts(Prefs* prefs) {
  oFontSpec spec = {};
  std::strcpy(spec.family, prefs->exprFamily);
  fontsAtSizes(&spec, prefs, prefs->plainFont);
  spec.italic = prefs->exprStyle;
  fontsAtSizes(&spec, prefs, prefs->italicFont);
  // The italic setting is still in force, so wildcards are bold and also italic when names are.
  // The reset below clears both for Symbol.
  spec.bold = 1;
  fontsAtSizes(&spec, prefs, prefs->wildFont);
  spec = {};
  std::strcpy(spec.family, "Symbol");
  fontsAtSizes(&spec, prefs, prefs->symbolFont);
  prefs->exprDigitsDescend = digitsDescend(prefs->plainFont[0]);
}
