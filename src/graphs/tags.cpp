/*
 * Places a comment's text at a calculated point and can join that point to a second one by a stem.
 * PrepTagPlot sizes the cache and fills it with the anchor and the stem's points, and must run
 * before PlotTagElement, which draws one piece from those points. PlotTagPlot does both in order
 * for the whole tag. The text is not held by the plot: GetTextComment finds it among the plot's
 * siblings at each drawing.
 */
#include "graphs/tags.h"

#include <cstring>

#include "base/assert.h"
#include "base/breath.h"
#include "base/port.h"
#include "boxes/driver.h"
#include "boxes/template.h"
#include "eqedit/command.h"
#include "eqedit/edit.h"
#include "expr/theory.h"
#include "expr/construct.h"
#include "expr/errors.h"
#include "graphs/axes.h"
#include "graphs/graphrecords.h"
#include "graphs/projection.h"
#include "layout/engine.h"
#include "layout/ports.h"
#include "layout/typestyles.h"
#include "layout/updateprefs.h"
#include "notebook/comment.h"
#include "notebook/notebook.h"
#include "notebook/prefs.h"

namespace {
constexpr int32_t kAlignMenu = 195;
constexpr int32_t kStemMenu = 196;

bool hasStem(Obj** plot) { return TagPlotOf(plot)->stempopup.value != 0; }

bool unplaced(const Point3D& p) { return p.x == kNoSFixed || p.y == kNoSFixed || p.z == kNoSFixed; }

void computePoint(Obj** vector, Point3D* p) {
  // Starts from a cleared point, so that no flag of an earlier calculation is left in it.
  std::memset(p, 0, sizeof *p);
  CalcToP3D(vector, p);
}

// The comment's box tree drawn at the anchor by the alignment, as for a
// picture. Its root's zone and sized flag are kept, so that the comment's
// layout in the notebook stays as it was.
void drawComText(Obj** plot, Obj** comment) {
  oPoint pixel;
  if (!P3DToPix(GetPD(TagPlotOf(plot)->cache, 0), &pixel, 0)) return;
  eHeader* root = CommentRecord(comment)->header;
  const oZone savedWhere = root->where;
  const uint8_t savedSized = root->sized;
  const uint8_t savedPrinting = ePrintDrawing;
  LocalTypeStyle = TheTypeStyles[0];
  // The boxes are measured afresh in the style just chosen, since width and height are read from
  // the root's zone below.
  InvalUnder(root);
  SizeSubExpr(root);
  ePrintDrawing = 1;
  DrawPort->setColors(&oBlack, &oWhite);
  const oCoord width = root->where.right - root->where.left;
  const oCoord height = root->where.bottom - root->where.top;
  const oPoint origin = TagTextOrigin(TagPlotOf(plot)->alignpopup.value, pixel, width, height);
  DrawExpr(root, DrawPort, 0, 0, UpdatePrefs ? UpdatePrefs->rulers : 0, 0, origin.x, origin.y);
  root->where = savedWhere;
  root->sized = savedSized;
  ePrintDrawing = savedPrinting;
}
}  // namespace

Obj** NewTagPlot(Obj** location, Obj** tailtarget, int32_t resolution) {
  Obj** plot = NewPlotNode('Y', sizeof(TagPlot), {location, tailtarget});
  // Only a first size, 48 points at resolution 4; PrepTagPlot resizes the cache before filling it.
  GiveCurveCache(plot, 3 << resolution);
  TagPlot* t = TagPlotOf(plot);
  oInitPopup(&t->alignpopup, kAlignMenu, MenuItemCode(kAlignMenu, 6));
  oInitPopup(&t->stempopup, kStemMenu, MenuItemCode(kStemMenu, 2));
  UseAxisColor(&t->color, &t->colorpopup);
  return plot;
}

void ResolveTagPlot(Obj** plot, int) {
  // The size follows from the stem and the graph's resolution alone, so the direction is ignored.
  // Resolution 5 with a stem gives 32 points, hence the text and 31 segments.
  const int32_t count = hasStem(plot) ? 1 << GetGraphResolution(plot) : 1;
  ResizeCurveCache(TagPlotOf(plot)->cache, count);
}

void PrepTagPlot(Obj** plot) {
  ResolveTagPlot(plot, 0);
  cch** cache = TagPlotOf(plot)->cache;
  Point3D anchor;
  computePoint(TagPlotOf(plot)->location, &anchor);
  *GetPD(cache, 0) = anchor;
  if (!hasStem(plot)) return oTakeABreath();
  Point3D target;
  computePoint(TagPlotOf(plot)->tailtarget, &target);
  const int32_t end = (*cache)->count - 1;
  // A stem needs both ends. If one is missing, its points are marked as calculated but out of
  // bounds, while point 0 keeps the anchor, so the text can still appear.
  const bool gap = unplaced(anchor) || unplaced(target);
  for (int32_t i = 1; i <= end; ++i) {
    Point3D* p = GetPD(cache, i);
    std::memset(p, 0, sizeof *p);
    if (gap) {
      p->x = p->y = p->z = kNoSFixed;
      p->data.pdata.outofbounds = 1;
      p->data.pdata.locOK = 1;
    } else {
      // A weighted mean of the ends, multiplied in 64 bits before the division: with end 31,
      // anchor 0 and target 3100, point 10 gets 1000, and point 31 is exactly the target. With one
      // point in the cache end is 0 and the loop does not run, so nothing is divided by zero.
      p->x = static_cast<SFixed>((int64_t{target.x} * i + int64_t{anchor.x} * (end - i)) / end);
      p->y = static_cast<SFixed>((int64_t{target.y} * i + int64_t{anchor.y} * (end - i)) / end);
      p->z = static_cast<SFixed>((int64_t{target.z} * i + int64_t{anchor.z} * (end - i)) / end);
      p->data.pdata.locOK = 1;
    }
    oTakeABreath();
  }
}

void PlotTagPlot(Obj** plot) {
  PrepTagPlot(plot);
  // Runs backwards so that element 0, the text, is painted last and lies over the stem.
  for (int32_t i = (*TagPlotOf(plot)->cache)->count - 1; i >= 0; --i) PlotTagElement(plot, i);
}

void PlotTagElement(Obj** plot, int32_t index) {
  if (index == 0) return drawComText(plot, GetTextComment(plot));
  oPoint a, b;
  cch** cache = TagPlotOf(plot)->cache;
  if (!P3DToPix(GetPD(cache, index - 1), &a, 0) || !P3DToPix(GetPD(cache, index), &b, 0)) return;
  const oColor ink = PlotInk(TagPlotOf(plot)->color);
  DrawPort->startDeluxeLine(dQuarter, &ink, oSolid, 1);
  DrawPort->moveTo(a.x, a.y);
  DrawPort->lineTo(b.x, b.y);
  DrawPort->endLine();
}

Obj** GetTextComment(Obj** plot) {
  Obj** parent = (*plot)->parent;
  oASSERT(parent);
  const int32_t next = (*plot)->parentindex + 1;
  // A tag that is its parent's last slot has no following object and ends in the same error as one
  // followed by the wrong type or level.
  Obj** comment = next < (*parent)->count ? Slot(parent, next) : nullptr;
  if (!comment || (*comment)->type != 'Q' || (*comment)->level != (*plot)->level + 1)
    ErrorNObj(kErrTagWithoutComment, plot);
  return comment;
}

oPoint TagTextOrigin(int32_t alignment, oPoint anchor, oCoord width, oCoord height) {
  const oCoord one = DrawPort ? DrawPort->onePoint : 1;
  // Units 1, 2 and 3 put the left edge, the middle or the right edge of the text at the anchor;
  // the tens do the same from top to bottom. With a unit of 1, alignment 23 and a text of 40 by
  // 20, anchor (100, 100) gives the origin (60, 90).
  const oCoord v = (alignment / 10 - 1) * one, h = (alignment % 10 - 1) * one;
  return {anchor.x - width * h / 2, anchor.y - height * v / 2};
}
