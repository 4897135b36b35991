// The Bessel and Airy functions as the evaluator gives them, against the
// reference values of bessel_reference.h (see bessel_reference.py).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "bessel_reference.h"
#include "numeric/besselvalue.h"

namespace {
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

double valueOf(char function, double nu, double x) {
  switch (function) {
    case 'J': return BesselJValue(nu, x);
    case 'Y': return BesselYValue(nu, x);
    case 'I': return BesselIValue(nu, x);
    case 'K': return BesselKValue(nu, x);
    case 'A': return AiryAiValue(x);
    default: return AiryBiValue(x);
  }
}

// 1e-13 relative, 1e-15 absolute near a zero.
TEST(BesselValues, WithinTheToleranceOfTheReferenceValues) {
  for (const BesselReference& r : kBesselReferences) {
    const double tolerance = r.near_zero ? 1e-15 : 1e-13 * std::fabs(r.value);
    EXPECT_LE(std::fabs(valueOf(r.function, r.order, r.x) - r.value), tolerance)
        << r.function << " order " << r.order << " at " << r.x << ": " << valueOf(r.function, r.order, r.x)
        << " against " << r.value;
  }
}
}  // namespace
