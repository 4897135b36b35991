/*
 * Draws the icons of props and graphs, choosing the picture by the icon size in force or stroking
 * it as a path. DrawPropIcon takes the stroked way when drawing for PDF, through DrawIconRaw,
 * which knows only two ids; otherwise pictures are stretched into the zone on the current
 * DrawPort, which must be set.
 */
#include "layout/propicons.h"

#include "base/color.h"
#include "graphs/graphlayout.h"
#include "layout/engine.h"
#include "layout/ports.h"
#include "layout/updateprefs.h"

// Image numbers of pictures (base/images.h): kind 0x3000, resource id
// (number - 0x3000) / 16 + 800.
const IconTriple kAssumIcons = {0x33A0, 0x3390, 0x3380};
const IconTriple kConcIcons = {0x33D0, 0x33C0, 0x33B0};
const IconTriple kDefAssumIcons = {0x3400, 0x33F0, 0x33E0};
const IconTriple kDefConcIcons = {0x3430, 0x3420, 0x3410};
const IconTriple kVarDefIcons = {0x34C0, 0x34B0, 0x34A0};
const IconTriple kIndepIcons = {0x34F0, 0x34E0, 0x34D0};
const IconTriple kCaseIcons = {0x3520, 0x3510, 0x3500};
const IconTriple kRuleIcons = {0x3550, 0x3540, 0x3530};
const IconTriple kCommentIcons = {0x3580, 0x3570, 0x3560};
const IconTriple kPageBreakIcons = {0x35B0, 0x35A0, 0x3590};
const IconTriple kCurvePlotIcons = {0x3640, 0x3630, 0x3620};
const IconTriple kScatPlotIcons = {0x3670, 0x3660, 0x3650};
const IconTriple kFieldPlotIcons = {0x36A0, 0x3690, 0x3680};
const IconTriple kAxisPlotIcons = {0x36D0, 0x36C0, 0x36B0};
const IconTriple kTagPlotIcons = {0x3700, 0x36F0, 0x36E0};
const IconTriple kGridPlotIcons = {0x3730, 0x3720, 0x3710};
const IconTriple kSurfacePlotIcons = {0x3760, 0x3750, 0x3740};
const IconTriple kContourPlotIcons = {0x3790, 0x3780, 0x3770};

// Stands after the four triples because it copies them, and objects in one file are initialised in
// the order they are defined. A conclusion marked as a definition is 1 + 2 = 3, kDefConcIcons.
const IconTriple acicons[4] = {kAssumIcons, kConcIcons, kDefAssumIcons, kDefConcIcons};

namespace {
// Must equal the s32 members of kAssumIcons and kConcIcons, since DrawIconRaw recognises its
// shapes by them. 0x3380 is resource 0x380 / 16 + 800 = 856.
constexpr int32_t kLargeAssumIcon = 0x3380;
constexpr int32_t kLargeConcIcon = 0x33B0;

int32_t iconOfSize(const IconTriple& icons) {
  if (dIconIndex == 0) return icons.s8;
  return dIconIndex == 1 ? icons.s16 : icons.s32;
}

// A rounded box, open on the left below its middle.
void strokeAssumption(oCoord L, oCoord T, oCoord R, oCoord B, oCoord q) {
  // The path starts at the middle of the left edge, and the closing lineTo returns there.
  DrawPort->moveTo(L, T + 2 * q);
  DrawPort->arct(L + q / 8, T, L + 2 * q, T, q);
  DrawPort->arct(R, T, R, T + 2 * q, q);
  DrawPort->arct(R, B, L + 2 * q - q / 8, B, q);
  DrawPort->arct(L + q / 8, B, L + q / 8, T + 2 * q, q);
  DrawPort->lineTo(L, T + 2 * q);
}

// A leaf pointing up and right.
void strokeConclusion(oCoord L, oCoord T, oCoord R, oCoord B, oCoord q) {
  // Some corner points lie outside the zone: with q at 8, 4 units above its top and 2 beyond its
  // right edge.
  DrawPort->moveTo(L + 2 * q, B - q / 4);
  DrawPort->arct(R + q / 4, B - q / 8, L + 2 * q + q / 2, T + q, q / 2);
  DrawPort->arct(L + 2 * q, T - q / 2, L + q / 2, T + 2 * q + 3 * q / 4, q / 2);
  DrawPort->arct(L - q / 4, B - q / 8, L + 2 * q, B - q / 8, q / 2);
  DrawPort->lineTo(L + 2 * q, B - q / 4);
}
}  // namespace

void SizePropIcon(oZone* zone) {
  zone->right = zone->left + dIconSize;
  zone->bottom = zone->top + dIconSize;
  zone->math = dIconHalf;
}

void DrawPropIcon(const IconTriple& icons, const oZone* zp) {
  if (!dShowIcons) return;
  if (screenDrawingWithPDF) {
    // Passes the large id whatever the icon size, as DrawIconRaw answers to no other; other kinds
    // of prop therefore get no icon here.
    DrawIconRaw(icons.s32, zp);
    return;
  }
  DrawPort->stretchImage(iconOfSize(icons), zp);
}

void DrawGraphIcon(const IconTriple& icons, const oZone* zp) {
  if (gShowIcons || dShowIcons) DrawPort->stretchImage(iconOfSize(icons), zp);
}

void DrawIconRaw(int32_t id, const oZone* zone) {
  if (id != kLargeAssumIcon && id != kLargeConcIcon) return;
  const oCoord q = (zone->right - zone->left) / 4;
  oZone z = *zone;
  oOffsetZone(&z, 0, -(q / 8));
  DrawPort->startDeluxeLine(q / 4, &oBlack, oSolid, 1);
  if (id == kLargeAssumIcon) strokeAssumption(z.left, z.top, z.right, z.bottom, q);
  else strokeConclusion(z.left, z.top, z.right, z.bottom, q);
  DrawPort->endLine();
}
