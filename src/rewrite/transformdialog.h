// The dialogs of the Transform command: the choice among the results of
// several matching rules (821, four candidates a page) and the short form
// with two candidates (822), described in dialogs/dialogs.desc. Item 3
// draws DialogWidgetObj; the boxes draw the candidates of the page through
// SetTransAmbigExp and may be clicked when TransAmbigClickable allows.
#pragma once

#include <cstdint>

#include "rewrite/gendialogs.h"

// The items of dialog 821; 822 has the first four of them and boxes 5, 6.
enum : int16_t {
  kTransformOriginalItem = 3,
  kTransformCancelItem = 4,
  kTransformFirstBoxItem = 5,
  kTransformNextItem = 9,
  kTransformPreviousItem = 10,
};
constexpr int kTransformBoxes = 4;
constexpr int kTransformShortBoxes = 2;

// The statuses: 0 closed without a choice, n + 1 the candidate in box n,
// and for 821 the page buttons.
constexpr int kTransformAnswerNone = 0;
constexpr int kTransformAnswerNext = 5;
constexpr int kTransformAnswerPrevious = 6;

// The set-ups: 821's InitTransAmbigDialog; then, in both, the boxes whose
// candidate does not exist are greyed.
void InitTransformChoice();
void InitTransformShortChoice();
