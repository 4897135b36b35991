/*
 * Draws dialog items from a plain description of their look, choosing a routine by the item's kind
 * and keeping no state between calls. Single-line texts share one baseline rule and one drawing
 * helper, so titles in buttons, choices, edit fields and popups line up alike. Later shapes cover
 * earlier ones, so faces are painted before frames, marks and text.
 */
#include "platform/dialogdraw.h"

#include "base/color.h"
#include "base/fonttable.h"
#include "base/images.h"

namespace {
constexpr oColor kFace = {246, 245, 244, 255};
constexpr oColor kEdge = {154, 154, 150, 255};
constexpr oColor kPressedFace = {53, 132, 228, 255};
constexpr oColor kInactiveInk = {146, 149, 149, 255};
constexpr oCoord kBoxSize = 12;
constexpr oCoord kTitleGap = 18;
constexpr oCoord kEditMargin = 3;

// The baseline that centres a line of the dialog font in the zone.
oCoord centredBaseline(oGraphPort* port, const oZone& z) {
  // Half the space left over goes above the line, then the ascent leads down to the baseline. In a
  // zone from 10 to 30 with ascent 9 and descent 3, the line starts at 14 and its baseline is 23.
  const oFontMetrics m = *oGetMetrics(oDialogFont, port->sixteenPoints);
  return (z.top + z.bottom - (m.ascent + m.descent)) / 2 + m.ascent;
}

void drawLine(oGraphPort* port, const char* text, oCoord x, oCoord y, const oColor& ink) {
  port->drawDeluxeString(text, oDialogFont, x, y, &ink, 0);
}

void drawButton(oGraphPort* port, const oItemLook& item) {
  const oZone& b = item.bounds;
  const bool pressed = item.hilite == kItemPressed;
  port->paintZone(&b, pressed ? &kPressedFace : &kFace);
  port->frameZone(&b, 1, &kEdge, oSolid, 0);
  const oCoord width = port->stringWidth(item.text, oDialogFont);
  const oColor& ink = pressed ? oWhite : item.hilite == kItemInactive ? kInactiveInk : oBlack;
  // Half the spare width goes on each side; a title wider than the button sticks out equally at
  // both ends.
  drawLine(port, item.text, (b.left + b.right - width) / 2, centredBaseline(port, b), ink);
}

// The box or circle of a check box or radio button, then its title.
void drawChoice(oGraphPort* port, const oItemLook& item) {
  const oZone& b = item.bounds;
  const oCoord top = (b.top + b.bottom - kBoxSize) / 2;
  const oZone box = {b.left, top, b.left + kBoxSize, top + kBoxSize, 0, 0};
  const bool pressed = item.hilite == kItemPressed;
  const oColor& ink = item.hilite == kItemInactive ? kInactiveInk : oBlack;
  if (item.kind == oDialogItemKind::check) {
    port->paintZone(&box, pressed ? &kPressedFace : &oWhite);
    port->frameZone(&box, 1, &ink, oSolid, 0);
    if (item.value) {
      port->startDeluxeLine(2, &ink, oSolid, 0);
      // The tick runs through (2, 6), (5, 9) and (9, 2) counted from the box's top left, so these
      // offsets depend on kBoxSize being 12.
      port->moveTo(box.left + 2, box.top + 6);
      port->lineTo(box.left + 5, box.bottom - 3);
      port->lineTo(box.right - 3, box.top + 2);
      port->endLine();
    }
  } else {
    // The circle is a disc in ink with a disc one unit smaller laid over it, which leaves a
    // one-unit ring; the dot must come last or the inner disc would cover it.
    port->setColors(&ink, &oWhite);
    port->paintCircle(&box);
    const oZone inner = {box.left + 1, box.top + 1, box.right - 1, box.bottom - 1, 0, 0};
    port->setColors(pressed ? &kPressedFace : &oWhite, &oWhite);
    port->paintCircle(&inner);
    if (item.value) {
      const oZone dot = {box.left + 3, box.top + 3, box.right - 3, box.bottom - 3, 0, 0};
      port->setColors(&ink, &oWhite);
      port->paintCircle(&dot);
    }
    // The colours set on the port outlast this call, so they go back to black on white rather than
    // leaving the ink of this button for later drawing.
    port->setColors(&oBlack, &oWhite);
  }
  drawLine(port, item.text, b.left + kTitleGap, centredBaseline(port, b), ink);
}

void drawEditFrame(oGraphPort* port, const oItemLook& item) {
  const oZone& b = item.bounds;
  // The frame lies 3 units outside the item's bounds so that the text can start exactly at their
  // left edge; neighbours closer than that are painted over.
  const oZone frame = {b.left - kEditMargin, b.top - kEditMargin, b.right + kEditMargin, b.bottom + kEditMargin, 0, 0};
  port->paintZone(&frame, &oWhite);
  port->frameZone(&frame, 1, &kEdge, oSolid, 0);
  drawLine(port, item.text, b.left, centredBaseline(port, b), oBlack);
}
}  // namespace

void oDrawDialogBackground(oGraphPort* port, const oZone& window) { port->paintZone(&window, &oWhite); }

void oDrawDialogItem(oGraphPort* port, const oItemLook& item) {
  switch (item.kind) {
    case oDialogItemKind::button: drawButton(port, item); break;
    case oDialogItemKind::check:
    case oDialogItemKind::radio: drawChoice(port, item); break;
    case oDialogItemKind::statictext: oDrawWordWrap(port, item.text, oDialogFont, &item.bounds); break;
    case oDialogItemKind::edit: drawEditFrame(port, item); break;
    case oDialogItemKind::picture: port->stretchImage(oPictureImageNumber(item.picture), &item.bounds); break;
    case oDialogItemKind::user: break;
  }
}

void oDrawDefaultRing(oGraphPort* port, const oZone& button) {
  const oZone ring = {button.left - 4, button.top - 4, button.right + 4, button.bottom + 4, 0, 0};
  port->frameZone(&ring, 3, &oBlack, oSolid, 0);
}

void oDrawPopupBox(oGraphPort* port, const oZone& zone, const char* title) {
  port->paintZone(&zone, &kFace);
  port->frameZone(&zone, 1, &kEdge, oSolid, 0);
  drawLine(port, title, zone.left + 6, centredBaseline(port, zone), oBlack);
  const oCoord mid = (zone.top + zone.bottom) / 2;
  // A triangle pointing down, placed from the right edge. For a zone ending at 100 with its middle
  // at 10, the corners are (84, 8), (94, 8) and (89, 13).
  const oPoint arrow[3] = {{zone.right - 16, mid - 2}, {zone.right - 6, mid - 2}, {zone.right - 11, mid + 3}};
  port->paintPolygon(3, arrow, &oBlack, 0, 0, 0);
}
