// The hooks of a notebook's settings dialogs (835 to 843,
// dialogs/dialogs.desc): the other-colour entry of the new-graph colours,
// the ruler unit of the comments dialog with the width it converts, the
// tolerances of numeric integration kept in range as they are typed, and
// the print dialog's set-up.
#pragma once

#include <cstdint>

#include "dialogs/gendialogs.h"

// Items the hooks and their commands use.
enum : int16_t {
  kNewGraphColor = 5,
  kCommentWidth = 3,
  kNumIntOK = 1,
  kFirstTolerance = 6,
  kSecondTolerance = 8,
  kLastTolerance = 10,
};

// The ruler units: points per inch, centimetre, point and pica.
extern const float rfactors[4];
// The unit the comments dialog shows its width in (an index into
// rfactors); its command sets it before the dialog runs.
extern int32_t curfactor;

// The colour popup of 835: its last entry (value -1) closes the dialog with
// status 9.
void ngpPopup();
// A new unit chosen in 838: the width typed is converted from the unit
// shown to the new one, kept from 20 to 2000 points, rounded to a round
// step and selected; the new unit is then the one shown.
void RulerUnitChange(int32_t newunits);
// A tolerance field of 842 as a number; the OK item is enabled only while
// it lies from 1e-13 to 0.5.
double getgood(int16_t item);
// The value rounded half up to one significant digit.
double roundOff(double val);
// A tolerance of 842 typed: level 1 (the first) proposes the second as
// its square root and the last as its fourth root, level 2 (the second)
// the last as its square root; every other level checks the last only.
void NIEpsilonType(int32_t level);
// Set-up of 840 and 841: nothing to prepare.
void PrepNPrintPrefs();
