#include "layout/hatch.h"

#include "base/color.h"
#include "base/zone.h"
#include "layout/ports.h"

// Lines rise from the bottom edge to the top edge at 45 degrees, dSixteen
// apart, each clipped to the left and right edges.
void CrossHatchZone(const oZone* pzone) {
  oZone z = *pzone;
  oInsetZone(&z, dTwo, dTwo);
  const oCoord h = z.bottom - z.top;
  const oCoord w = z.right - z.left;
  DrawPort->startDeluxeLine(dHalf, &oDkGray, oSolid, 0);
  for (oCoord x = dEight; x < h + w; x += dSixteen) {
    if (x < h) {
      DrawPort->moveTo(z.left, z.bottom - (h - x));
    } else {
      DrawPort->moveTo(z.left + x - h, z.bottom);
    }
    if (x > w) {
      DrawPort->lineTo(z.right, z.top + (x - w));
    } else {
      DrawPort->lineTo(z.left + x, z.top);
    }
  }
  DrawPort->endLine();
}
