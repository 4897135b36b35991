// Limits by sampling: the expression is evaluated at points approaching
// the target and the sequence of values is watched until it settles,
// vanishes or runs off to an infinity.
#pragma once

#include <cstdint>

struct Obj;

enum : int16_t {
  kErrLimitUnsettled = 13386,
  kErrLimitSidesDiffer = 13387,
};

// The handler of the limit node; a limit whose samples do not settle
// raises 13386, a two-sided one whose sides differ 13387.
void caLimit(Obj** obj);
// The limit from below (kind '-') or above ('+'), starting at the distance
// FishVal from the target.
double ComputeLimit(Obj** var, double RealTarget, double FishVal, Obj** expr, char kind);
// A two-sided limit from the two one-sided ones; NaN when they disagree.
double ReconcileLimits(Obj** var, Obj** expr, double TargetVal, double LeftLimit, double RightLimit);
