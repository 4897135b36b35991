#include "layout/ports.h"

#include <algorithm>

oGraphPort* DrawPort = nullptr;
oCoord dSixteen = 0, dEight = 0, dFour = 0, dTwo = 0, dOne = 0, dHalf = 0, dQuarter = 0;

namespace {
void deriveUnits(const oMeasurePort* port) {
  dSixteen = port->sixteenPoints;
  dEight = dSixteen / 2;
  dFour = dEight / 2;
  dOne = port->onePoint;
  dTwo = 2 * dOne;
  dHalf = std::max(1, dOne / 2);
  dQuarter = std::max(1, dHalf / 2);
}
}  // namespace

// The size steps of the expression fonts come with expression layout.
void SetDrawPort(oGraphPort* port) {
  DrawPort = port;
  if (port) deriveUnits(port);
}
