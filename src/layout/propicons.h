// Prop icons: pictures of the resource file by image number, each kind in
// three sizes (for 8-, 16- and 32-unit icons), drawn in a square of
// dIconSize; on the PDF path the assumption and conclusion icons are
// stroked instead.
#pragma once

#include <cstdint>

#include "base/zone.h"

struct IconTriple {
  int32_t s8, s16, s32;
};

extern const IconTriple kAssumIcons, kConcIcons, kDefAssumIcons, kDefConcIcons;
extern const IconTriple kVarDefIcons, kIndepIcons, kCaseIcons, kRuleIcons, kCommentIcons, kPageBreakIcons;
extern const IconTriple kCurvePlotIcons, kScatPlotIcons, kFieldPlotIcons, kAxisPlotIcons, kTagPlotIcons,
    kGridPlotIcons, kSurfacePlotIcons, kContourPlotIcons;
// Assumption and conclusion icons by (0 assumption, 1 conclusion) + 2 when
// the line is marked as a definition.
extern const IconTriple acicons[4];

// The icon square from the zone's left and top; its axis is its middle.
void SizePropIcon(oZone* zone);
// The picture of the icon size in force, when prop icons are shown.
void DrawPropIcon(const IconTriple& icons, const oZone* zp);
// The same when prop icons or graph icons are shown; never stroked.
void DrawGraphIcon(const IconTriple& icons, const oZone* zp);
// Strokes the large assumption and conclusion icons into the zone; any
// other id draws nothing.
void DrawIconRaw(int32_t id, const oZone* zone);
