/*
 * Reacts to a chosen colour, a changed ruler unit and a typed tolerance in settings dialogs. The
 * hooks read numbers from the items' texts and write converted or proposed values back. Only
 * curfactor lasts between calls, and RulerUnitChange needs it to match the unit of the width on
 * display.
 */
#include "dialogs/prefsdialogs.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "base/dialogdesc.h"
#include "base/dialoghost.h"
#include "expr/range.h"
#include "shell/dialogitems.h"

namespace {
constexpr int32_t kOtherColorStatus = 9;
constexpr double kNarrowestComment = 20, kWidestComment = 2000;
constexpr double kSmallestTolerance = 1e-13, kLargestTolerance = 0.5;
constexpr int kSelectAll = 32000;

double fieldNumber(int16_t item) { return std::strtod(oGetDText(item), nullptr); }

void showNumber(int16_t item, double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  oSetDText(item, text);
}

// A proposed tolerance, left out when the one it comes from is no number
// above zero.
void proposeTolerance(int16_t item, double value) {
  if (value > 0 && std::isfinite(value)) showNumber(item, roundOff(value));
}
}  // namespace

const float rfactors[4] = {72.0f, 28.3465f, 1.0f, 12.0f};
int32_t curfactor = 0;

void ngpPopup() {
  if (oGetDValue(kNewGraphColor) < 0) oEndDescribedDialog(kOtherColorStatus);
}

void RulerUnitChange(int32_t newunits) {
  // Points are the common unit: 2 inches become 144 points, then about 5.08 centimetres. curfactor
  // must still hold the old unit here.
  const double points =
      std::clamp(fieldNumber(kCommentWidth) * rfactors[curfactor], kNarrowestComment, kWidestComment);
  const double width = points / rfactors[newunits];
  const double step = FindInc(width / 1000);
  showNumber(kCommentWidth, std::floor(width / step + 0.5) * step);
  oSelectDText(kCommentWidth, 0, kSelectAll);
  curfactor = newunits;
}

double getgood(int16_t item) {
  const double value = fieldNumber(item);
  oEnableDItem(kNumIntOK, value >= kSmallestTolerance && value <= kLargestTolerance);
  return value;
}

double roundOff(double val) {
  // The power of ten at or below val, which must be above zero: 0.034 gives 0.01, then 3.9 is cut
  // to 3 and yields 0.03.
  const double p = std::pow(10.0, std::floor(std::log10(val)));
  return std::trunc((val + p / 2) / p) * p;
}

void NIEpsilonType(int32_t level) {
  if (level == 1) {
    const double s = std::sqrt(getgood(kFirstTolerance));
    proposeTolerance(kSecondTolerance, s);
    // Taken from the unrounded root: 1e-6 proposes 0.001, then 0.0316 rounded to 0.03.
    proposeTolerance(kLastTolerance, std::sqrt(s));
  } else if (level == 2) {
    proposeTolerance(kLastTolerance, std::sqrt(getgood(kSecondTolerance)));
  } else {
    getgood(kLastTolerance);
  }
}

void PrepNPrintPrefs() {}
