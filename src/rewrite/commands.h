// The rewriting commands of the menus, each run on the selection of the
// active notebook through the manipulation framework (reached through
// rewrite/manipulationhooks.h): every selected statement gives a new
// conclusion line holding the rewritten form. Apply, Substitute and
// Commute are defined with their work (rewrite/apply.h, substitute.h,
// commuting.h).
#pragma once

#include <cstdint>

// Information shown when Simplify leaves a selected integral as it is.
constexpr int16_t kInfoIntegralStays = 13222;
// Information shown when Simplify leaves everything selected as it was.
constexpr int16_t kInfoSimplifyLeavesAsIs = 13409;

// Simplify's work on the selection, as other commands run it among their
// steps: shows why when a selected integral stays unevaluated; false when
// it left everything as it was without a word.
bool SimplifySelection();
// Simplify (step code 1; when it changes nothing it says why, 13409), full
// Expand (2), Collect (6), one-level Expand (5); Rationalize Denominator multiplies by one (20), then expands the
// new numerator (2) and simplifies the line one pass (1).
void DoSimplify();
void DoSuperExpand();
void DoCollect();
void DoExpand();
void DoApply();
void DoSubstitute();
void DoCommute();
void DoRationalizeDenominator();
