#include "layout/ports.h"

#include "layout/engine.h"

oGraphPort* DrawPort = nullptr;
oCoord dSixteen = 0, dEight = 0, dFour = 0, dTwo = 0, dOne = 0, dHalf = 0, dQuarter = 0;

// A null port (the state before any drawing, put back by a caller that
// saved it) leaves the measuring port and the units as they are.
void SetDrawPort(oGraphPort* port) {
  DrawPort = port;
  if (port) SetSizePort(port);
}

oMeasurePort* ScreenMeasurePort() {
  static oMeasurePort* port = oNewMeasurePort(oScreenSixteenPoints, 0);
  return port;
}
