// Tag plots 'Y': the comment that follows the tag one level deeper,
// placed at a point by one of nine alignments, with an optional stem from
// that point to a second one. Point 0 of the cache is the anchor, the
// others divide the stem.
#pragma once

#include <cstdint>

#include "base/color.h"
#include "base/port.h"
#include "expr/linestart.h"
#include "expr/obj.h"
#include "expr/popup.h"
#include "graphs/curvecache.h"

constexpr int16_t kErrTagWithoutComment = 13316;

struct TagPlot {
  cch** cache;
  Obj** location;    // the anchor
  Obj** tailtarget;  // the far end of the stem
  popm alignpopup;   // tens the vertical, units the horizontal alignment; menu 195
  popm stempopup;    // 1 a stem, 0 none; menu 196
  popm colorpopup;   // menu 212
  oColor color;      // of the stem
  LineStart mainlines[3];
  LineStart extralines[2];
};

inline TagPlot* TagPlotOf(Obj** plot) { return reinterpret_cast<TagPlot*>(&(*plot)->data); }

Obj** NewTagPlot(Obj** location, Obj** tailtarget, int32_t resolution);
// The cache of 2^resolution points with a stem, 1 without.
void ResolveTagPlot(Obj** plot, int direction);
void PrepTagPlot(Obj** plot);
void PlotTagPlot(Obj** plot);
// Element 0 the text, element i the stem from point i - 1 to point i.
void PlotTagElement(Obj** plot, int32_t index);
// The comment of the tag; 13316 when none follows it one level deeper.
Obj** GetTextComment(Obj** plot);
// Where the text's top left goes for an anchor pixel and the text's size.
oPoint TagTextOrigin(int32_t alignment, oPoint anchor, oCoord width, oCoord height);
