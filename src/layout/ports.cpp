#include "layout/ports.h"

#include <algorithm>

#include "layout/updateprefs.h"
#include "notebook/prefs.h"

oGraphPort* DrawPort = nullptr;
oCoord dSixteen = 0, dEight = 0, dFour = 0, dTwo = 0, dOne = 0, dHalf = 0, dQuarter = 0;
oCoord dMainSize = 0, dTinySize = 0, dMainDescent = 0;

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

oCoord sizeStep(int step) { return UpdatePrefs->exprSize[step] * dSixteen / 16; }

void deriveTextSizes() {
  dMainSize = sizeStep(0);
  dTinySize = sizeStep(2);
  dMainDescent = dMainSize / 4;
}
}  // namespace

void SetDrawPort(oGraphPort* port) {
  DrawPort = port;
  if (!port) return;
  deriveUnits(port);
  if (UpdatePrefs) deriveTextSizes();
}
