/*
 * Lays out the rows that describe plots as sentences with editable parts. A sizing function gives
 * dwSize a sentence number, a width, a line limit, the plot's line store and its arguments; the
 * drawing partner must pass the same sentence, limit, store and arguments in the same order. Tags
 * and surfaces can have a second sentence below the first, with a line store of its own, and draw
 * both inside one cache bracket.
 */
#include "layout/plotrows.h"

#include <algorithm>

#include "base/color.h"
#include "graphs/axes.h"
#include "graphs/contours.h"
#include "graphs/curves.h"
#include "graphs/fields.h"
#include "graphs/grids.h"
#include "graphs/pxcache.h"
#include "graphs/scatterplots.h"
#include "graphs/surfaces.h"
#include "graphs/tags.h"
#include "layout/engine.h"
#include "layout/ports.h"
#include "layout/propicons.h"
#include "layout/proprows.h"
#include "layout/sentences.h"

namespace {
constexpr int32_t kCurveSentence = 311, kAxisSentence = 313, kGridSentence = 315, kContourSentence = 318;
constexpr int32_t kSurfaceSentence = 319, kTagSentence = 327, kStemSentence = 328, kScatSentence = 329;
constexpr int32_t kFieldSentence = 330;
// Line limits shared by sizing and drawing; a different limit in one of them would break the match
// between the two.
constexpr int kMainLines = 6, kStemLines = 2, kColoringLines = 4;

// The surface's second sentence by its colouring mode; format 0 for none.
int32_t coloringFormat(const SurfacePlot* s) {
  switch (s->interppopup.value) {
    case 1: return 322;
    case 2: return 323;
    case 3: return 324;
    case 5: return 325;
    case 6: return 326;
    default: return 0;
  }
}

// Runs the layout or drawing of the surface's second sentence by its
// colouring mode, with its format and arguments.
template <class Run>
void withColoring(Obj** obj, Run run) {
  SurfacePlot* s = SurfacePlotOf(obj);
  switch (coloringFormat(s)) {
    case 322: return run(322, {kNoIcon, &s->lowpopup});
    case 323: return run(323, {kNoIcon, s->shade, &s->lowpopup, &s->highpopup});
    case 324: return run(324, {kNoIcon, s->shade, &s->lowpopup});
    case 325: return run(325, {kNoIcon, s->shade});
    case 326: return run(326, {kNoIcon, s->shade, &s->lowpopup});
    default: return;
  }
}

void sizeColoring(Obj** obj, oCoord top, oCoord width) {
  withColoring(obj, [&](int32_t format, SentenceArgs args) {
    dwSize(top, format, width, kColoringLines, SurfacePlotOf(obj)->extralines, args);
  });
}

void drawColoring(Obj** obj) {
  withColoring(obj, [&](int32_t format, SentenceArgs args) {
    dwDrawUncached(obj, format, kColoringLines, SurfacePlotOf(obj)->extralines, args);
  });
}

// A second sentence below the first: the wider of the two, the height and
// axis of the second.
template <class SizeSecond>
void belowFirst(SizeSecond sizeSecond) {
  // Saved now because sizing the second sentence overwrites tWidth. With widths 200 and 150 the
  // row stays 200 wide.
  const oCoord first = tWidth;
  // The first sentence's height is the top of the second.
  sizeSecond(tHeight);
  tWidth = std::max(first, tWidth);
}
}  // namespace

void sCurvePlot(Obj** obj) {
  CurvePlot* c = CurvePlotOf(obj);
  // The sentence starts dOne below the row's top. After the icons come the arguments in the order
  // of the sentence, with popups passed by address.
  dwSize(dOne, kCurveSentence, TargetWidth(obj), kMainLines, c->lines,
         {&kCurvePlotIcons, c->vector, c->range, &c->stylepopup, &c->colorpopup});
}

void dCurvePlot(Obj** obj) {
  CurvePlot* c = CurvePlotOf(obj);
  dwDraw(obj, kCurveSentence, kMainLines, c->lines, {&kCurvePlotIcons, c->vector, c->range, &c->stylepopup, &c->colorpopup});
}

void sScatPlot(Obj** obj) {
  ScatPlot* s = ScatPlotOf(obj);
  dwSize(dOne, kScatSentence, TargetWidth(obj), kMainLines, s->lines,
         {&kScatPlotIcons, s->values, s->range, s->sizes, &s->markpopup, &s->colorpopup});
}

void dScatPlot(Obj** obj) {
  ScatPlot* s = ScatPlotOf(obj);
  dwDraw(obj, kScatSentence, kMainLines, s->lines,
         {&kScatPlotIcons, s->values, s->range, s->sizes, &s->markpopup, &s->colorpopup});
}

void sField(Obj** obj) {
  FieldP* f = FieldPOf(obj);
  // The limit of eight lines is written out here and in dField, so change both together.
  dwSize(dOne, kFieldSentence, TargetWidth(obj), 8, f->lines,
         {&kFieldPlotIcons, f->location, f->arrow, f->range, &f->armspopup, &f->headpopup, &f->densitypopup,
          &f->sizepopup, &f->colorpopup});
}

void dField(Obj** obj) {
  FieldP* f = FieldPOf(obj);
  dwDraw(obj, kFieldSentence, 8, f->lines,
         {&kFieldPlotIcons, f->location, f->arrow, f->range, &f->armspopup, &f->headpopup, &f->densitypopup,
          &f->sizepopup, &f->colorpopup});
}

void sAxis(Obj** obj) {
  AxisPlot* a = AxisPlotOf(obj);
  dwSize(dOne, kAxisSentence, TargetWidth(obj), kMainLines, a->lines,
         {&kAxisPlotIcons, a->vector, a->range, a->label, &a->sidepopup, &a->colorpopup});
}

void dAxis(Obj** obj) {
  AxisPlot* a = AxisPlotOf(obj);
  dwDraw(obj, kAxisSentence, kMainLines, a->lines,
         {&kAxisPlotIcons, a->vector, a->range, a->label, &a->sidepopup, &a->colorpopup});
}

void sGrid(Obj** obj) {
  GridPlot* g = GridPlotOf(obj);
  dwSize(dOne, kGridSentence, TargetWidth(obj), kMainLines, g->lines,
         {&kGridPlotIcons, g->vector, g->range1, g->range2, g->increment, &g->colorpopup});
}

void dGrid(Obj** obj) {
  GridPlot* g = GridPlotOf(obj);
  dwDraw(obj, kGridSentence, kMainLines, g->lines,
         {&kGridPlotIcons, g->vector, g->range1, g->range2, g->increment, &g->colorpopup});
}

void sContourPlot(Obj** obj) {
  ContourPlot* c = ContourPlotOf(obj);
  // Here too the limit of eight is repeated in the drawing function, and the elevation stands
  // between two popups, a place that dContourPlot must keep.
  dwSize(dOne, kContourSentence, TargetWidth(obj), 8, c->lines,
         {&kContourPlotIcons, c->vector, c->range1, c->range2, &c->spacepopup, c->elevation, &c->respopup,
          &c->stylepopup, &c->colorpopup, &c->labelspopup});
}

void dContourPlot(Obj** obj) {
  ContourPlot* c = ContourPlotOf(obj);
  dwDraw(obj, kContourSentence, 8, c->lines,
         {&kContourPlotIcons, c->vector, c->range1, c->range2, &c->spacepopup, c->elevation, &c->respopup,
          &c->stylepopup, &c->colorpopup, &c->labelspopup});
}

void sTag(Obj** obj) {
  TagPlot* t = TagPlotOf(obj);
  // Found once and used for both sentences, so that they break at the same width.
  const oCoord width = TargetWidth(obj);
  dwSize(dOne, kTagSentence, width, 3, t->mainlines, {&kTagPlotIcons, &t->alignpopup, t->location, &t->stempopup});
  // The second sentence, with the tail's target and colour, belongs to stem choice 1. For other
  // choices the row keeps the first sentence's measures; dTag makes the same test.
  if (t->stempopup.value != 1) return;
  belowFirst([&](oCoord top) {
    TagPlot* r = TagPlotOf(obj);
    dwSize(top, kStemSentence, width, kStemLines, r->extralines, {kNoIcon, r->tailtarget, &r->colorpopup});
  });
}

void dTag(Obj** obj) {
  // The drawing runs when CacheUndrawn answers nonzero. Both sentences and the dots belong to this
  // one bracket, which is why they use dwDrawUncached.
  if (CacheUndrawn(obj, &tWhere, occColorScreen)) {
    TagPlot* t = TagPlotOf(obj);
    dwDrawUncached(obj, kTagSentence, 3, t->mainlines, {&kTagPlotIcons, &t->alignpopup, t->location, &t->stempopup});
    if (t->stempopup.value == 1)
      dwDrawUncached(obj, kStemSentence, kStemLines, t->extralines, {kNoIcon, t->tailtarget, &t->colorpopup});
    dPropDots(obj, 0);
  }
  // Stands outside the condition, so that it closes the bracket whether or not the row was drawn
  // afresh.
  EndCacheDrawn();
}

void sSurfacePlot(Obj** obj) {
  SurfacePlot* s = SurfacePlotOf(obj);
  const oCoord width = TargetWidth(obj);
  dwSize(dOne, kSurfaceSentence, width, kMainLines, s->mainlines,
         {&kSurfacePlotIcons, s->vector, s->range1, s->range2, &s->transpopup, &s->meshpopup, &s->interppopup});
  // Without a colouring sentence the measures of the first one stand as the row's size.
  if (!coloringFormat(s)) return;
  belowFirst([&](oCoord top) { sizeColoring(obj, top, width); });
}

void dSurfacePlot(Obj** obj) {
  if (CacheUndrawn(obj, &tWhere, occColorScreen)) {
    SurfacePlot* s = SurfacePlotOf(obj);
    dwDrawUncached(obj, kSurfaceSentence, kMainLines, s->mainlines,
                   {&kSurfacePlotIcons, s->vector, s->range1, s->range2, &s->transpopup, &s->meshpopup, &s->interppopup});
    // Needs no test of the mode here, since withColoring does nothing for a mode without a second
    // sentence.
    drawColoring(obj);
    dPropDots(obj, 0);
  }
  EndCacheDrawn();
}
