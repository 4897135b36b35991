#include "layout/updateprefs.h"

#include <cstdio>
#include <cstring>

#include "base/fonttable.h"
#include "layout/typestyles.h"
#include "notebook/prefs.h"
#include "platform/fonts.h"

Prefs* UpdatePrefs = nullptr;
const oCoord* UpdateSize = nullptr;
const int* dPlain = nullptr;
const int* dItalic = nullptr;
const int* dWild = nullptr;
const int* dSymbol = nullptr;
int dMainFont = 0, dSmallFont = 0, dTinyFont = 0;
uint8_t dShowIcons = 0, gShowIcons = 0;
int32_t MetricSystem = 0;

namespace {
int qorbelFont[3] = {};

// The program's own symbol font at the three sizes, in the layout's table
// and in the settings record.
void useQorbelFonts(Prefs* prefs) {
  oFontSpec spec = {};
  std::strcpy(spec.family, "Qorbel");
  for (int i = 0; i < 3; ++i) {
    spec.size = prefs->exprSize[i];
    qorbelFont[i] = prefs->symbolFont[i] = oCreateFont(&spec);
  }
  dSymbol = qorbelFont;
}

constexpr int kDefaultTextStyle = 0;
constexpr int kExpressionStyle = 11;

// The editor's default text style and the expression style follow the
// expression font; the expression style's palette letter is the family's
// initial when that is a capital.
void followExpressionFont(const Prefs* prefs) {
  tsts& text = TheTypeStyles[kDefaultTextStyle];
  std::snprintf(text.spec.family, sizeof text.spec.family, "%s", prefs->exprFamily);
  text.spec.size = prefs->exprSize[0];
  tsts& expr = TheTypeStyles[kExpressionStyle];
  std::snprintf(expr.spec.family, sizeof expr.spec.family, "%s", prefs->exprFamily);
  const char initial = prefs->exprFamily[0];
  expr.logo = initial >= 'A' && initial <= 'Z' ? initial : 'F';
}
}  // namespace

void SetUpdatePrefs(Prefs* prefs) {
  if (!prefs) return;
  UpdatePrefs = prefs;
  dPlain = prefs->plainFont;
  dItalic = prefs->italicFont;
  dWild = prefs->wildFont;
  dMainFont = prefs->plainFont[0];
  dSmallFont = prefs->plainFont[1];
  dTinyFont = prefs->plainFont[2];
  UpdateSize = prefs->exprSize;
  if (oUseQorbel) useQorbelFonts(prefs); else dSymbol = prefs->symbolFont;
  // Icon modes: 0 and 1 none, 2 and 3 prop and graph icons, 4 and up
  // graph icons only.
  dShowIcons = prefs->showIcons == 2 || prefs->showIcons == 3;
  gShowIcons = prefs->showIcons > 3;
  followExpressionFont(prefs);
  MetricSystem = prefs->metric;
}
