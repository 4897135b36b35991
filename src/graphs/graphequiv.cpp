// The equivalence handlers of graphs and plots.
#include "graphs/graphequiv.h"

#include "graphs/axes.h"
#include "graphs/contours.h"
#include "graphs/curves.h"
#include "graphs/fields.h"
#include "graphs/graphrecords.h"
#include "graphs/grids.h"
#include "graphs/scatterplots.h"
#include "graphs/surfaces.h"
#include "graphs/tags.h"
#include "rewrite/equiv.h"

namespace {
// What both kinds of graph compare beside their children.
bool sameCommon(const GraphCommon* p, const GraphCommon* q) {
  // The left and top of vbounds are not compared, so two graphs whose frames differ only there
  // still count as the same. The switches and the resolution must match exactly.
  return eqPopup(&p->speedpopup, &q->speedpopup) && eqPopup(&p->uptopopup, &q->uptopopup) &&
         eqPopup(&p->aspectpopup, &q->aspectpopup) && eqPopup(&p->viewpopup, &q->viewpopup) &&
         p->showdetails == q->showdetails && p->knifemode == q->knifemode && p->animated == q->animated &&
         p->resolution == q->resolution && p->vbounds.right == q->vbounds.right &&
         p->vbounds.bottom == q->vbounds.bottom;
}

// The view matrix's entries that tell two views apart.
bool sameView(const G3D* p, const G3D* q) {
  // Each pair goes through close and not ==. Entries not named here, such as [0][0], can differ
  // without telling the two graphs apart.
  return close(p->matrix[0][1], q->matrix[0][1]) && close(p->matrix[1][2], q->matrix[1][2]) &&
         close(p->matrix[2][1], q->matrix[2][1]) && close(p->matrix[2][2], q->matrix[2][2]);
}

// The children first, then the record's own fields.
template <typename Record, typename Same>
void compare(Obj** a, Obj** b, uint8_t* flag, Record* (*of)(Obj**), Same same) {
  // eqProp gives its verdict through flag, and the && below keeps a false one: the two records are
  // then not read at all. Both objects must hold the kind of record that the accessor passed as of
  // returns.
  eqProp(a, b, flag);
  *flag = *flag && same(of(a), of(b));
}
}  // namespace

// A flat graph has nothing to compare beyond the common fields, so sameCommon is passed as it
// stands.
void eqGraph(Obj** a, Obj** b, uint8_t* flag) {
  compare(a, b, flag, GraphRecord, sameCommon);
}

// Besides what a flat graph compares, the perspective popup and the view must match. sameCommon
// gets the G3D records here, so a field added to it counts for both kinds of graph.
void eqG3D(Obj** a, Obj** b, uint8_t* flag) {
  compare(a, b, flag, G3DOf, [](const G3D* p, const G3D* q) {
    return sameCommon(p, q) && eqPopup(&p->persppopup, &q->persppopup) && sameView(p, q);
  });
}

void eqCurvePlot(Obj** a, Obj** b, uint8_t* flag) {
  compare(a, b, flag, CurvePlotOf, [](const CurvePlot* p, const CurvePlot* q) {
    return eqPopup(&p->stylepopup, &q->stylepopup) && eqPopup(&p->colorpopup, &q->colorpopup);
  });
}

void eqScatPlot(Obj** a, Obj** b, uint8_t* flag) {
  compare(a, b, flag, ScatPlotOf, [](const ScatPlot* p, const ScatPlot* q) {
    return eqPopup(&p->markpopup, &q->markpopup) && eqPopup(&p->colorpopup, &q->colorpopup);
  });
}

// One differing popup is enough to tell two fields apart, even when their children are equal.
void eqFieldPlot(Obj** a, Obj** b, uint8_t* flag) {
  compare(a, b, flag, FieldPOf, [](const FieldP* p, const FieldP* q) {
    return eqPopup(&p->armspopup, &q->armspopup) && eqPopup(&p->headpopup, &q->headpopup) &&
           eqPopup(&p->densitypopup, &q->densitypopup) && eqPopup(&p->sizepopup, &q->sizepopup) &&
           eqPopup(&p->colorpopup, &q->colorpopup);
  });
}

void eqSurfacePlot(Obj** a, Obj** b, uint8_t* flag) {
  compare(a, b, flag, SurfacePlotOf, [](const SurfacePlot* p, const SurfacePlot* q) {
    return eqPopup(&p->transpopup, &q->transpopup) && eqPopup(&p->meshpopup, &q->meshpopup) &&
           eqPopup(&p->interppopup, &q->interppopup) && eqPopup(&p->lowpopup, &q->lowpopup) &&
           eqPopup(&p->highpopup, &q->highpopup);
  });
}

// Only the spacing of the levels: colour, style, resolution and labels do
// not tell two contour plots apart.
void eqContourPlot(Obj** a, Obj** b, uint8_t* flag) {
  compare(a, b, flag, ContourPlotOf,
          [](const ContourPlot* p, const ContourPlot* q) { return eqPopup(&p->spacepopup, &q->spacepopup); });
}

void eqGridPlot(Obj** a, Obj** b, uint8_t* flag) {
  compare(a, b, flag, GridPlotOf,
          [](const GridPlot* p, const GridPlot* q) { return eqPopup(&p->colorpopup, &q->colorpopup); });
}

void eqAxisPlot(Obj** a, Obj** b, uint8_t* flag) {
  compare(a, b, flag, AxisPlotOf, [](const AxisPlot* p, const AxisPlot* q) {
    return eqPopup(&p->sidepopup, &q->sidepopup) && eqPopup(&p->colorpopup, &q->colorpopup);
  });
}

void eqTagPlot(Obj** a, Obj** b, uint8_t* flag) {
  compare(a, b, flag, TagPlotOf, [](const TagPlot* p, const TagPlot* q) {
    return eqPopup(&p->alignpopup, &q->alignpopup) && eqPopup(&p->stempopup, &q->stempopup) &&
           eqPopup(&p->colorpopup, &q->colorpopup);
  });
}

void InstallGraphEquivalence() {
  const struct {
    char type;
    EquivHandler handler;
  } rows[] = {{'G', eqGraph},       {'Z', eqG3D},           {'L', eqCurvePlot}, {'S', eqScatPlot},
              {'F', eqFieldPlot},   {'D', eqSurfacePlot},   {'O', eqContourPlot}, {'R', eqGridPlot},
              {'X', eqAxisPlot},    {'Y', eqTagPlot}};
  // Each handler goes into the slot of its type letter counted from kFirstTypeCode, so 'G' lands
  // at 'G' - kFirstTypeCode. Whatever fills the table with the plain comparison has to run first,
  // or it would overwrite these entries. If two rows shared a letter, the later one would win.
  for (const auto& row : rows) EquivalentMsg[row.type - kFirstTypeCode] = row.handler;
}
