/*
 * Measures graph props for the notebook's layout and draws them: the picture, the frame with its
 * icons, and the optional animation and details rows below. Sizing hides the children, then
 * unhides the ranges of the rows it lays out, and the drawing code reuses the line arrays passed
 * at that time, so a graph has to be sized before its rows are drawn. Position and extent travel
 * through the globals tWhere, vbounds and tHeight, which is why SetBounds is called again after
 * steps that may move them. Errors raised while plotting are caught on the way up, so that clip,
 * theory and colours are put back, and end as a message inside the frame.
 */
#include "graphs/graphlayout.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "base/assert.h"
#include "base/breath.h"
#include "base/error.h"
#include "base/fonttable.h"
#include "base/port.h"
#include "expr/compile.h"
#include "expr/theory.h"
#include "graphs/animation.h"
#include "graphs/buttons.h"
#include "graphs/axes.h"
#include "graphs/contours.h"
#include "graphs/curves.h"
#include "graphs/fields.h"
#include "graphs/graphrecords.h"
#include "graphs/grids.h"
#include "graphs/limits.h"
#include "graphs/redraw.h"
#include "graphs/scatterplots.h"
#include "graphs/scene.h"
#include "graphs/surfaces.h"
#include "graphs/tags.h"
#include "layout/engine.h"
#include "layout/hatch.h"
#include "layout/ports.h"
#include "layout/propicons.h"
#include "layout/proprows.h"
#include "layout/sentences.h"
#include "layout/theorylayout.h"
#include "layout/updateprefs.h"
#include "notebook/dependencies.h"

uint8_t screenDrawingWithPDF = 0;
bool gPrecalculating = false;

namespace {
constexpr int32_t kErrorPrefix = 298;
constexpr int32_t kCrossedOutMessage = 299;
constexpr int32_t kGraphRowX = 332, kGraphRowY = 333;
constexpr int32_t kG3DRowX = 334, kG3DRowY = 335, kG3DRowZ = 336;
constexpr int32_t kAnimationRow = 337;

// Image numbers of the pictures (base/images.h): 0x3000 + 16 * (id - 800),
// by icon size.
constexpr int32_t imageOf(int32_t picture) { return 0x3000 + 16 * (picture - 800); }
// For example, picture 940 gives 0x3000 + 16 * 140 = 0x38C0.
constexpr IconTriple kResizeBox = {imageOf(940), imageOf(941), imageOf(942)};
constexpr IconTriple kGraphIcons = {imageOf(894), imageOf(893), imageOf(892)};
constexpr IconTriple kG3DIcons = {imageOf(897), imageOf(896), imageOf(895)};
// The pictures of one orientation lie six apart between sizes: k = 2 gives 936, 930 and 924.
constexpr IconTriple orientationBox(int k) { return {imageOf(934 + k), imageOf(928 + k), imageOf(922 + k)}; }
constexpr IconTriple kOrientationBoxes[6] = {orientationBox(0), orientationBox(1), orientationBox(2),
                                             orientationBox(3), orientationBox(4), orientationBox(5)};

// The slots of the axis ranges and of the animation range, step and frame
// count.
int32_t axisCount(Obj** graph) { return (*graph)->type == 'Z' ? 3 : 2; }
Obj** axisSlot(Obj** graph, int32_t i) { return Slot(graph, FirstSubObj(graph) + i); }
// The animation slots follow the axis ranges, so they start at the third child slot of a flat
// graph and at the fourth of a 3D one.
Obj** animationSlot(Obj** graph, int32_t i) { return axisSlot(graph, axisCount(graph) + i); }

void unhide(Obj** obj) {
  if (obj) (*obj)->hidden = 0;
}

// The product is formed in 64 bits so that it cannot overflow before the division. With
// sixteenPoints at 24, a length of 100 becomes 150; fractions are cut off.
oCoord scaled(oCoord points) { return static_cast<oCoord>(int64_t{points} * SizePort->sixteenPoints / 16); }

// The animation sentence from height top; tHeight is where it ends.
void sAnimation(Obj** graph, oCoord top) {
  // SizeGraph has hidden all children by now, so the three slots shown in this row must be
  // unhidden before they are measured. SetBounds must have run too, since the row's width comes
  // from the global vbounds.
  GraphCommon* g = GraphRecord(graph);
  for (int32_t i = 0; i < 3; ++i) unhide(animationSlot(graph, i));
  dwSize(top + dFour, kAnimationRow, vbounds.right - vbounds.left, 5, g->linea,
         {animationSlot(graph, 0), animationSlot(graph, 1), animationSlot(graph, 2), &g->uptopopup,
          &g->speedpopup});
  tHeight += dTwo;
}

void dAnimation(Obj** graph) {
  // The format, the line array and the order of the arguments must stay the same as in sAnimation,
  // which lays the row out.
  GraphCommon* g = GraphRecord(graph);
  dwDrawUncached(graph, kAnimationRow, 5, g->linea,
                 {animationSlot(graph, 0), animationSlot(graph, 1), animationSlot(graph, 2), &g->uptopopup,
                  &g->speedpopup});
}

// What one axis range row needs. Sizing and drawing both take their rows from detailRows, so the
// two cannot disagree on format or popup.
struct DetailRow {
  int32_t format;
  LineStart* lines;
  popm* popup;
};

// The rows of the axis ranges, by axis.
int detailRows(Obj** graph, DetailRow rows[3]) {
  // Returns how many entries were filled; for a flat graph rows[2] is left unset and must not be
  // read.
  if ((*graph)->type == 'Z') {
    G3D* g = G3DOf(graph);
    rows[0] = {kG3DRowX, g->line1, &g->aspectpopup};
    rows[1] = {kG3DRowY, g->line2, &g->viewpopup};
    rows[2] = {kG3DRowZ, g->line3, &g->persppopup};
    return 3;
  }
  Graph* g = GraphOf(graph);
  rows[0] = {kGraphRowX, g->line1, &g->aspectpopup};
  rows[1] = {kGraphRowY, g->line2, &g->viewpopup};
  return 2;
}

// The range rows, then the plots as an outline below them; the width
// reached, tHeight where they end.
oCoord sGraphDetails(Obj** graph, oCoord top) {
  const oCoord sentence = scaled(GraphRecord(graph)->vbounds.right - GraphRecord(graph)->vbounds.left);
  DetailRow rows[3];
  const int n = detailRows(graph, rows);
  oCoord widest = 0;
  oCoord y = top;
  for (int i = 0; i < n; ++i) {
    unhide(axisSlot(graph, i));
    // dwSize leaves its results in tWidth and tHeight, so both are read before the next row
    // overwrites them, and each row starts where the last one ended.
    dwSize(y, rows[i].format, sentence, 3, rows[i].lines, {axisSlot(graph, i), rows[i].popup});
    widest = std::max(widest, tWidth);
    y = tHeight;
  }
  oCoord width = dEight + widest + dTwo;
  oZone zone = {dOne + dFour, y + dOne + dFour, 0, 0, 0, 0};
  // Below the three rows of a 3D graph the gap above the outline is twice that of a flat graph.
  if (n == 3) zone.top = y + 2 * (dFour + dOne);
  // The right and bottom of the zone go in as zero and are read back after SizeTheory to get the
  // outline's extent.
  SizeTheory(graph, &zone);
  width = std::max(width, zone.right + dOne);
  tHeight = zone.bottom + dFour;
  return width;
}

void dGraphDetails(Obj** graph) {
  DetailRow rows[3];
  const int n = detailRows(graph, rows);
  for (int i = 0; i < n; ++i) dwDrawUncached(graph, rows[i].format, 3, rows[i].lines, {axisSlot(graph, i), rows[i].popup});
}

void frameBlack(const oZone& z) { DrawPort->frameZone(&z, dHalf, &oBlack, oSolid, 0); }

void hLine(oCoord x0, oCoord x1, oCoord y, oCoord width, const oColor& color) {
  DrawPort->startDeluxeLine(width, &color, oSolid, 0);
  DrawPort->moveTo(x0, y);
  DrawPort->lineTo(x1, y);
  DrawPort->endLine();
}

void vLine(oCoord x, oCoord y0, oCoord y1, oCoord width, const oColor& color) {
  DrawPort->startDeluxeLine(width, &color, oSolid, 0);
  DrawPort->moveTo(x, y0);
  DrawPort->lineTo(x, y1);
  DrawPort->endLine();
}

// The animation row and the details below the frame.
void drawRows(Obj** graph) {
  // Works from the top down: y is where the next box starts, first just below the frame and then,
  // if there is an animation row, at that row's bottom.
  const GraphCommon* g = GraphRecord(graph);
  oCoord y = vbounds.bottom + dOne;
  Obj** firstRange = axisSlot(graph, 0);
  if (g->animated) {
    oZone row = {tWhere.left, y, tWhere.right, tWhere.bottom, 0, 0};
    // The animation row reaches down to the graph's bottom unless details follow. Then it ends a
    // little above the first range, whose zone is relative to the graph and so needs tWhere.top
    // added.
    if (g->showdetails && firstRange) row.bottom = tWhere.top + (*firstRange)->where.top - dFour + dOne;
    oInsetZone(&row, dOne, 0);
    DrawPort->eraseZone(&row);
    frameBlack(row);
    dAnimation(graph);
    y = row.bottom;
  }
  if (g->showdetails) {
    oZone zone = {tWhere.left, y, tWhere.right, tWhere.bottom, 0, 0};
    DrawPort->eraseZone(&zone);
    oInsetZone(&zone, dOne, dOne);
    dGraphDetails(graph);
    const bool plots = (*graph)->count > FirstProp(graph);
    // The rule between ranges and plots sits dFour above the first plot. With no plots there is no
    // such child to measure from, and it sits dFour above the bottom of the box.
    const oCoord line = plots ? tWhere.top + (*Slot(graph, FirstProp(graph)))->where.top - dFour : zone.bottom - dFour;
    hLine(zone.left + dHalf, zone.right - dHalf, line, dHalf, oBlack);
    // tWhere is put back after DrawTheory, so nothing later depends on what that call leaves in
    // it.
    const oZone saved = tWhere;
    DrawTheory(graph);
    tWhere = saved;
    frameBlack(zone);
  }
}

bool isPlotPass(char type, char pass) {
  switch (pass) {
    case 'g': return type == 'R';
    case 'a': return type == 'X';
    // strchr also matches the string's closing zero, so a type of 0 has to be ruled out first.
    // Case theories ('T') are in no pass here because drawPass enters them itself.
    default: return type && std::strchr("DFLOSY", type);
  }
}

// Axes and tags draw in the margins too; every other plot stays inside
// the plotting box.
bool staysInTheBox(char type) { return type != 'X' && type != 'Y'; }

void plotUnclipped(Obj** plot) {
  switch ((*plot)->type) {
    case 'R': return PlotGrid(plot);
    case 'X': return PlotAxis(plot);
    case 'L': return PlotCurvePlot(plot);
    case 'S': return PlotScatPlot(plot);
    case 'Y': return PlotTagPlot(plot);
    case 'D': return PlotSurface(plot);
    case 'O': return PlotContour(plot);
    case 'F': return PlotFieldP(plot);
    default: oASSERT(!"only plots are drawn as plots");
  }
}

// A plot that stays in the box is drawn clipped to the plotting box as
// well as to the frame: the part of a curve beyond a zoomed range stays
// off the axis numbers and names in the margins. The box's right and
// bottom lines are inside it.
void plotOne(Obj** plot) {
  if (!staysInTheBox((*plot)->type)) return plotUnclipped(plot);
  const oZone saved = DrawPort->clipzone;
  oZone box = {gbounds.left, gbounds.top, gbounds.right + dOne, gbounds.bottom + dOne, 0, 0};
  // Without an overlap the clip becomes a zone of no width and no height, so that nothing of the
  // plot shows.
  if (!oSectZone(&box, &saved, &box)) box = {box.left, box.top, box.left, box.top, 0, 0};
  DrawPort->clipToZone(&box);
  // The error is held back until the old clip is restored; otherwise whatever is drawn next, such
  // as the error message, would be cut to the plotting box.
  const int16_t code = oPROTECT(plotUnclipped(plot));
  DrawPort->clipToZone(&saved);
  oCheck(code);
}

// One pass over the props of a theory; a case theory is entered with its
// own knowledge.
void drawPass(Obj** theory, char pass) {
  // KeepOnPlotting is asked before each prop, and since nested calls ask it too, a stop inside a
  // case theory also ends the passes around it.
  for (int32_t i = FirstProp(theory); i < (*theory)->count && KeepOnPlotting(); ++i) {
    Obj** prop = Slot(theory, i);
    if ((*prop)->type == 'T') {
      Obj** previous = TheTheory;
      SetTheory(prop);
      drawPass(prop, pass);
      // The following props belong to the outer theory again. An error in the nested pass skips
      // this line; DrawGraphImage then resets the theory.
      SetTheory(previous);
    } else if (isPlotPass((*prop)->type, pass)) {
      plotOne(prop);
    }
    oTakeABreath();
  }
}

void iconSquare(oZone* square, oCoord left, oCoord top) { *square = {left, top, left + dIconSize, top + dIconSize, 0, 0}; }
}  // namespace

void SizeGraph(Obj** graph, int32_t* width, int32_t* height, int32_t* math) {
  SetBounds(graph);
  // Makes vbounds relative to the graph's own corner, so that its right and bottom can serve as
  // width and height.
  oOffsetZone(&vbounds, -tWhere.left, -tWhere.top);
  for (int32_t i = FirstSubObj(graph); i < (*graph)->count; ++i) {
    if (Obj** child = Slot(graph, i)) (*child)->hidden = 1;
  }
  oCoord w = vbounds.right + dOne;
  // tHeight is the running bottom edge: each row starts from it and leaves its own end in it, so
  // the animation row must be sized before the details.
  tHeight = vbounds.bottom + dOne;
  const GraphCommon* g = GraphRecord(graph);
  if (g->animated) {
    const oCoord top = tHeight;
    sAnimation(graph, top);
    w = std::max(w, tWidth);
  }
  if (g->showdetails) {
    tHeight += dFour + dTwo;
    w = std::max(w, sGraphDetails(graph, tHeight));
  }
  *width = w;
  *height = tHeight;
  *math = dIconHalf;
}

void GetAnimBounds(Obj** graph, int32_t* height) {
  // sAnimation reports through tHeight, which may be in use by a layout in progress, so the value
  // is kept and restored. Starting from 0 makes the row's end equal to its height, margins
  // included.
  const oCoord saved = tHeight;
  SetBounds(graph);
  oOffsetZone(&vbounds, -tWhere.left, -tWhere.top);
  sAnimation(graph, 0);
  *height = tHeight;
  tHeight = saved;
}

void DrawGraph(Obj** graph) {
  const oZone where = tWhere;
  SetBounds(graph);
  RePaintGraph(graph);
  // RePaintGraph may draw other things and move tWhere and vbounds, so both are set up again
  // before the rows are placed by them.
  tWhere = where;
  SetBounds(graph);
  drawRows(graph);
  tWhere = where;
  // When the rows are wider than the picture, a strip to the right of the frame belongs to the
  // graph but has nothing drawn in it. It is cleared here, and skipped when the frame takes the
  // full width.
  const oZone right = {vbounds.right, tWhere.top, tWhere.right, vbounds.bottom + 2 * dOne, 0, 0};
  if (right.left < right.right && right.top < right.bottom) DrawPort->eraseZone(&right);
}

void DrawGraphNFrame(Obj** graph) {
  GraphRecord(graph)->redrawme = 0;
  gPrecalculating = true;
  const oZone visible = VisDrawArea;
  // A graph without knowledge is compiled first, because DrawGraphImage draws nothing for one.
  // Limits are set before plotting, and the clip is the inside of the frame cut to the visible
  // area.
  const int16_t code = oPROTECT({
    SetTheConclusion(graph);
    if (!TheoryKnowledge(graph)) Compile(graph);
    SetLimits(graph);
    oZone clip = vbounds;
    oInsetZone(&clip, dOne, dOne);
    oSectZone(&clip, &visible, &clip);
    DrawPort->clipToZone(&clip);
    if (GraphRecord(graph)->animated) PrepAnimated1Draw(graph);
    DrawGraphImage(graph);
    if (GraphRecord(graph)->animated) {
      CleanupAnimated1Draw(graph);
      DrawGraphMessage(oGetString(kAnimatedMessage), 'b');
    }
    SetTheConclusion(nullptr);
  });
  if (code) {
    // The message is drawn before oDropError, while the error's details can still be read. The
    // conclusion is cleared here as well, because the error skipped the clearing at the end of the
    // protected block.
    gDrawError(code);
    SetTheConclusion(nullptr);
    oDropError();
    ResetTheory();
    ReMiniCompile = 1;
    StopMovingGraphs();
  }
  VisDrawArea = visible;
  gPrecalculating = false;
  DrawPort->clipToZone(nullptr);
  // The frame comes last and unclipped, after success and failure alike, so that its border lies
  // over the picture.
  DrawGraphFrame(graph);
}

void DrawToScreen(oGraphPort* port, Obj** graph) {
  SetDrawPort(port);
  // tWhere has to be set before SetBounds, which places vbounds by it. The border is then on the
  // screen before the plots, which may take long, are computed.
  SettWhere(graph);
  SetBounds(graph);
  frameBlack(vbounds);
  DrawGraphNFrame(graph);
}

void DrawGraphImage(Obj** graph) {
  if (!TheoryKnowledge(graph)) return;
  SetTheory(graph);
  const int16_t code = oPROTECT({
    if ((*graph)->type == 'Z') {
      // A 3D graph is handed over whole instead of being drawn in passes by kind of plot.
      SortNDrawGraph(graph);
    } else {
      DrawPort->eraseZone(&vbounds);
      // Later passes paint over earlier ones, so grids lie under axes and axes under data. Each
      // pass walks all props, whatever their order in the theory.
      drawPass(graph, 'g');
      drawPass(graph, 'a');
      drawPass(graph, 'd');
    }
  });
  // Theory and colours are reset before oCheck passes an error on, so they are in order on both
  // ways out.
  ResetTheory();
  DrawPort->setColors(&oBlack, &oWhite);
  oCheck(code);
  // Reached only when the drawing raised no error; smoothDrag is set if the user was not waiting
  // impatiently by then.
  if (!oUserAnxious()) GraphRecord(graph)->smoothDrag = 1;
}

// The buttons go first: the frame's border is drawn over their column and
// its white gutter, so that it stays whole.
void DrawGraphFrame(Obj** graph) {
  const bool icons = dShowIcons || gShowIcons;
  if (icons) DrawGBs(graph);
  frameBlack(vbounds);
  if (!icons) return;
  oZone box;
  iconSquare(&box, vbounds.right - dIconSize, vbounds.bottom - dIconSize);
  DrawGraphIcon(kResizeBox, &box);
  // The resize box in the corner is set off by a white gutter on its left and top, with a thin
  // black line outside that. The other icons get the same pair on the sides facing the picture.
  hLine(box.left - dTwo, box.right, box.top - dTwo, dTwo, oWhite);
  vLine(box.left - dTwo, box.top - dTwo, box.bottom, dTwo, oWhite);
  hLine(box.left - dTwo - dHalf, vbounds.right, box.top - dTwo - dHalf, dHalf, oBlack);
  vLine(box.left - dTwo - dHalf, box.top - dTwo - dHalf, vbounds.bottom, dHalf, oBlack);
  oZone icon = {vbounds.left, vbounds.top, 0, 0, 0, 0};
  SizePropIcon(&icon);
  DrawPort->eraseZone(&icon);
  DrawGraphIcon((*graph)->type == 'Z' ? kG3DIcons : kGraphIcons, &icon);
  hLine(icon.left, icon.right + dTwo, icon.bottom + dOne, dTwo, oWhite);
  vLine(icon.right + dOne, icon.top, icon.bottom + dTwo, dTwo, oWhite);
  hLine(icon.left, icon.right + dTwo + dHalf, icon.bottom + dTwo + dHalf, dHalf, oBlack);
  vLine(icon.right + dTwo + dHalf, icon.top, icon.bottom + dTwo + dHalf, dHalf, oBlack);
  if ((*graph)->type != 'Z') return;
  iconSquare(&box, vbounds.left, vbounds.bottom - dIconSize);
  DrawPort->eraseZone(&box);
  // The table has six entries, so an orientation above 5 takes the last one.
  DrawGraphIcon(kOrientationBoxes[std::min<int>(orientation, 5)], &box);
  hLine(box.left, box.right + dTwo, box.top - dOne, dTwo, oWhite);
  vLine(box.right + dOne, box.top - dOne, box.bottom, dTwo, oWhite);
  hLine(box.left, box.right + dTwo + dHalf, box.top - dTwo - dHalf, dHalf, oBlack);
  vLine(box.right + dTwo + dHalf, box.top - dTwo - dHalf, box.bottom, dHalf, oBlack);
}

void DrawGraphMessage(const char* text, char position) {
  const int font = dItalic[0];
  oZone zone;
  DrawPort->stringZone(text, font, &zone);
  // The measurements are taken out first because zone is reused below for the message's place.
  const oCoord w = zone.right - zone.left, h = zone.bottom - zone.top, base = zone.base;
  switch (position) {
    // The bottom message hangs on the plotting box, gbounds, while the middle one is centred in
    // the whole frame, vbounds: in a frame from 0 to 300, a text 100 wide starts at 100.
    case 'b': zone = {gbounds.left + dFour, gbounds.bottom - dFour - h, gbounds.left + dFour + w, gbounds.bottom - dFour, 0, 0}; break;
    case 'c': {
      const oCoord left = (vbounds.left + vbounds.right - w) / 2, top = (vbounds.top + vbounds.bottom - h) / 2;
      zone = {left, top, left + w, top + h, 0, 0};
      break;
    }
    default: oASSERT(!"DrawGraphMessage: a position other than 'b' or 'c'");
  }
  // A negative inset grows the erased patch by dOne on each side. The text origin adds that dOne
  // back, and base takes it down to the baseline.
  oInsetZone(&zone, -dOne, -dOne);
  const oZone clip = DrawPort->clipzone;
  DrawPort->clipToZone(&vbounds);
  DrawPort->eraseZone(&zone);
  DrawPort->drawString(text, font, zone.left + dOne, zone.top + dOne + base);
  DrawPort->clipToZone(&clip);
}

void CrossOutGraph(Obj** graph) {
  CrossHatchZone(&vbounds);
  // The message goes over the hatching, since it erases its own background, and the frame goes
  // over both.
  DrawGraphMessage(oGetString(GraphRecord(graph)->animated ? kAnimatedMessage : kCrossedOutMessage), 'c');
  DrawGraphFrame(graph);
}

void gDrawError(int16_t code) {
  oZone zone = vbounds;
  oInsetZone(&zone, dSixteen + dEight, dEight);
  DrawPort->frameZone(&zone, dFour, &ErrorColor, oSolid, 0);
  oInsetZone(&zone, dSixteen, dSixteen);
  DrawPort->setColors(&ErrorColor, nullptr);
  std::string text = oGetString(kErrorPrefix) ? oGetString(kErrorPrefix) : "";
  text += oErrorString(code);
  // A zone no larger than dMainSize in both directions has no room for words, and only the
  // coloured frame tells of the error.
  if (zone.right - zone.left > dMainSize || zone.bottom - zone.top > dMainSize) {
    DrawPort->eraseZone(&zone);
    oDrawWordWrap(DrawPort, text.c_str(), dSmallFont, &zone);
  }
  if (oErrorAux) {
    // The extra drawing gets the lower two thirds: a zone from 90 to 390 is cut to start at 190.
    zone.top += (zone.bottom - zone.top) / 3;
    oErrorAux(DrawPort, &zone);
  }
  DrawPort->setColors(&oBlack, nullptr);
}
