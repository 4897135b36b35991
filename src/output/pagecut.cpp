/*
 * Walks the laid-out main theory from top to bottom and fills the page table, a row for each page.
 * ChopPages chooses by an object's type how it may be split; the functions it calls raise
 * currentpageheight while things fit and end the page through PopNewPage, which stores the shared
 * cutting state (vertoffset, cliphere, lastObj, insObj) in a row and starts the next. A result of
 * false hands the object back to the caller, which puts it on a fresh page. The same line walk
 * also measures, for MeasureLinesBefore, when linebreakernum is above 0.
 */
#include "output/pagecut.h"

#include <algorithm>
#include <memory>

#include "base/breath.h"
#include "base/error.h"
#include "base/port.h"
#include "boxes/dxstring.h"
#include "boxes/matrix.h"
#include "expr/compile.h"
#include "expr/obj.h"
#include "expr/outline.h"
#include "expr/theory.h"
#include "graphs/axes.h"
#include "graphs/contours.h"
#include "graphs/curves.h"
#include "graphs/fields.h"
#include "graphs/graphlayout.h"
#include "graphs/graphrecords.h"
#include "graphs/grids.h"
#include "graphs/limits.h"
#include "graphs/scatterplots.h"
#include "graphs/surfaces.h"
#include "graphs/tags.h"
#include "layout/desize.h"
#include "layout/engine.h"
#include "layout/ports.h"
#include "notebook/comment.h"
#include "notebook/notebook.h"
#include "output/copy.h"
#include "output/paginate.h"
#include "rewrite/rules.h"

// currentpageheight is how far the page being filled reaches, extrapageheight the summed height of
// inserted comments, which the laid-out coordinates below them do not contain.
int32_t currentpageheight = 0, extrapageheight = 0, temppageheight = 0;
// linebreakernum 0 means the line walk paginates; above 0 it only sums the heights of earlier
// steps into linebreakercoord.
int32_t linebreakernum = 0, linebreakercoord = 0;

namespace {
constexpr int32_t kInsertedCommentWidth = 100;
constexpr char kInsertedCommentKind = 99;

struct lastObject {
  Obj** lastobj = nullptr;
  int32_t lastlinenum = 0;
  int32_t estlastcoord = 0;
};
struct insertObject {
  Obj** insert_theory = nullptr;
  int32_t insert_prop = 0;
};
lastObject lastObj;
insertObject insObj;

bool ChopPages(Obj** obj, Obj** theory);

bool isGraph(Obj** obj) { return (*obj)->type == 'G' || (*obj)->type == 'Z'; }

oZone globalZone(Obj** obj) {
  oZone zone;
  GetGlobalCoords(obj, &zone);
  return zone;
}

// Room on the page below the object's bottom.
int32_t heightWith(Obj** obj) { return globalZone(obj).bottom - vertoffset + extrapageheight; }

// Keeps the row at vpageno and one after it in range: at size 4 and vpageno 3 the table grows to
// 10. Growth may move the rows, so references are taken afterwards.
void growPageRows() {
  if (vpageno + 1 >= static_cast<int32_t>(pageRows.size())) pageRows.resize(2 * pageRows.size() + 2);
}

void SetClipHere(int32_t h) { cliphere = h; }

void PopNewPage() {
  growPageRows();
  pageRow& row = pageRows[vpageno];
  row = pageRow{};
  row.firstprop = thispage;
  row.pageno = vpageno;
  row.vertoffset = vertoffset;
  row.dparent = insObj.insert_theory;
  row.dprop = insObj.insert_prop;
  row.cliphere = cliphere;
  row.lastobj = lastObj.lastobj;
  if (lastObj.lastobj && (*lastObj.lastobj)->type == 'Q') row.lastlinenum = lastObj.lastlinenum;
  if (lastObj.lastobj && isGraph(lastObj.lastobj)) row.estlastcoord = lastObj.estlastcoord;
  // The next page starts where this one's filling ended, not a full PageHeight further: 640 filled
  // from 700 on starts it at 1340.
  vertoffset += currentpageheight;
  ++vpageno;
  currentpageheight = cliphere = 0;
  insObj = {};
  lastObj = {};
}

// Nothing placed on the page being filled yet.
bool pageIsEmpty() { return !lastObj.lastobj && currentpageheight == 0; }

void endPageClipped() {
  SetClipHere(currentpageheight);
  PopNewPage();
}

// Not a mere test: an object that fits is also taken onto the page. A page break ends the page
// either way and counts as placed. The comparison is strict, so an object reaching exactly
// PageHeight does not fit.
bool FitsOnCurrentPage(Obj** obj) {
  // Measured from the page's start, not added up: bottom 900, vertoffset 700 and 20 of inserted
  // comments give 220.
  const int32_t height = heightWith(obj);
  const bool pageBreak = (*obj)->type == 'B';
  if (height < PageHeight) {
    currentpageheight = height;
    lastObj.lastobj = obj;
    if (pageBreak) endPageClipped();
    return true;
  }
  if (pageBreak) endPageClipped();
  return pageBreak;
}

void ProcessBottomOfTheory() {
  if (currentpageheight + dFour < PageHeight) currentpageheight += dFour;
  else endPageClipped();
}

// Page-high slices of an object of the height from the current page's
// filling on: the rest of this page, then whole pages; what is left of it
// lies on the page then being filled.
void sliceIntoPages(Obj** obj, int32_t height) {
  // With PageHeight 700, 200 filled and a height of 1800, this page takes 500, the next 700, and
  // 600 stays as the filling of the page after.
  const int32_t room = PageHeight - currentpageheight;
  int32_t rest = height - room;
  currentpageheight = PageHeight;
  lastObj = {obj, 0, room};
  PopNewPage();
  while (rest >= 1 && rest > PageHeight) {
    currentpageheight = PageHeight;
    lastObj = {obj, 0, PageHeight};
    PopNewPage();
    rest -= PageHeight;
  }
  if (rest >= 1) currentpageheight = rest;
}

int32_t frameHeight(Obj** graph) {
  oZone frame;
  GetFBounds(graph, &frame);
  return frame.bottom - frame.top;
}

void ProcessWayTooBigGraph(Obj** graph) { sliceIntoPages(graph, frameHeight(graph)); }

// An object that starts a fresh page and still does not fit: sliced, so
// that the pages after it go on.
void sliceWhatDoesNotFitAPage(Obj** obj) {
  if (isGraph(obj)) ProcessWayTooBigGraph(obj);
  else sliceIntoPages(obj, heightWith(obj) - currentpageheight);
}

// A step of the line walk: added to the measure below linebreakernum; when
// paginating, the page is ended at it when it does not fit (cut ends the
// page, given whether it is the walk's first cut).
template <class Cut>
void walkStep(int32_t step, int32_t height, bool* cutDone, Cut cut) {
  // Measuring for linebreakernum 2 with steps of 12, 14 and 14 gives 26 and changes nothing else;
  // at 0 no step qualifies.
  if (step < linebreakernum) linebreakercoord += height;
  if (linebreakernum > 0) return;
  if (currentpageheight + height < PageHeight) {
    currentpageheight += height;
    return;
  }
  // cut has to end the page and so zero currentpageheight, since the step's height is then added
  // as the first on the new page.
  cut();
  *cutDone = true;
  currentpageheight += height;
}

bool chopTableRows(Obj** comment, eDxMatrix* table) {
  bool cut = false;
  int32_t above = 0;
  for (int32_t i = 0; i <= table->nrows; ++i) {
    const int32_t top = table->topOffset(i);
    // Step i is the height of the row that ends at offset i, step 0 the space over the table. A
    // cut at step 3 therefore lies at topOffset(2), which is what steps 0 to 2 add up to.
    walkStep(i, top - above, &cut, [&] {
      lastObj = {comment, i, 0};
      endPageClipped();
    });
    above = top;
  }
  return cut;
}

bool chopParagraphLines(Obj** comment, const eDxStringInfo* info) {
  // A single line cannot be split; false makes the caller move the comment. The clip is left alone
  // while measuring.
  if (info->nlines == 1) {
    if (linebreakernum == 0) SetClipHere(currentpageheight);
    return false;
  }
  bool cut = false;
  for (int32_t i = 0; i < info->nlines; ++i) {
    // Tops of 14, 30 and 46 give steps of 14, 16 and 16.
    const int32_t height = info->line[i].top - (i > 0 ? info->line[i - 1].top : 0);
    walkStep(i, height, &cut, [&] {
      // Ends the page one dOne higher, which moves the clip and the next page's start together.
      currentpageheight -= dOne;
      lastObj = {comment, i, 0};
      endPageClipped();
    });
  }
  return cut;
}

bool chopCommentLines(Obj** comment) {
  auto* paragraph = dynamic_cast<eDxString*>(CommentTop(comment));
  if (!paragraph || !paragraph->info) return false;
  if (paragraph->count > 0)
    if (auto* table = dynamic_cast<eDxMatrix*>(paragraph->get(0))) return chopTableRows(comment, table);
  return chopParagraphLines(comment, paragraph->info);
}

struct WordyLines {
  const LineStart* lines = nullptr;
  int32_t count = 0;
};

template <size_t N>
WordyLines wordy(const LineStart (&lines)[N]) {
  return {lines, static_cast<int32_t>(N)};
}

// The sentence lines of a prop drawn as wordy lines; none for other kinds.
WordyLines wordyLinesOf(Obj** prop) {
  switch ((*prop)->type) {
    case 'D': return wordy(SurfacePlotOf(prop)->mainlines);
    case 'F': return wordy(FieldPOf(prop)->lines);
    case 'H': return wordy(RuleOf(prop)->lines);
    case 'L': return wordy(CurvePlotOf(prop)->lines);
    case 'O': return wordy(ContourPlotOf(prop)->lines);
    case 'R': return wordy(GridPlotOf(prop)->lines);
    case 'S': return wordy(ScatPlotOf(prop)->lines);
    case 'X': return wordy(AxisPlotOf(prop)->lines);
    case 'Y': return wordy(TagPlotOf(prop)->mainlines);
    default: return {};
  }
}

bool chopWordyLines(Obj** prop, const WordyLines& wordy) {
  if (wordy.count < 2 || wordy.lines[1].top <= 0) {
    if (linebreakernum == 0) SetClipHere(currentpageheight);
    return false;
  }
  bool cut = false;
  for (int32_t k = 1; k < wordy.count && wordy.lines[k].top > 0; ++k)
    walkStep(k, wordy.lines[k].top - wordy.lines[k - 1].top, &cut, [&] {
      lastObj = {prop, k, 0};
      endPageClipped();
    });
  return cut;
}

bool ChopUpLines(Obj** obj) {
  if ((*obj)->type == 'Q') return chopCommentLines(obj);
  const WordyLines lines = wordyLinesOf(obj);
  return lines.lines ? chopWordyLines(obj, lines) : false;
}

// Ends the page before the object and, when it still does not fit, cuts
// it on the fresh page; what does not fit a fresh page is sliced.
void placeOnFreshPage(Obj** obj, Obj** theory) {
  // On a page with nothing on it, ending the page would only add an empty row.
  if (!pageIsEmpty()) PopNewPage();
  if (FitsOnCurrentPage(obj)) return;
  if (!ChopPages(obj, theory) && !FitsOnCurrentPage(obj)) sliceWhatDoesNotFitAPage(obj);
}

// The empty comment put before a first-prop case theory that cannot start
// on the page; the index of the case theory after it.
int32_t insertCommentBefore(Obj** theory, int32_t index) {
  Obj** comment = NewComment("", kInsertedCommentWidth, kInsertedCommentKind);
  // The case theory moves to index + 1, and only the comment is sized here, so extrapageheight
  // makes up for coordinates that do not know of it.
  InsertObj(theory, index, comment);
  SizeObj(comment);
  extrapageheight += (*comment)->where.bottom - (*comment)->where.top;
  currentpageheight = globalZone(Slot(theory, index + 1)).top - dOne - vertoffset + extrapageheight;
  insObj = {theory, index};
  lastObj.lastobj = comment;
  PopNewPage();
  return index + 1;
}

// A case theory first in its theory that does not fit.
int32_t placeFirstCaseTheory(Obj** theory, int32_t index) {
  Obj** cases = Slot(theory, index);
  temppageheight += dIconSize + dFour;
  if (temppageheight < PageHeight) {
    currentpageheight = temppageheight;
    ChopPages(cases, theory);
    return index;
  }
  index = insertCommentBefore(theory, index);
  cases = Slot(theory, index);
  if (!FitsOnCurrentPage(cases)) ChopPages(cases, theory);
  return index;
}

bool chopTheory(Obj** theory) {
  // count is read each round because an insertion lengthens the theory; r then already names the
  // shifted case theory.
  for (int32_t r = FirstProp(theory); r < (*theory)->count; r = NextPropRow(theory, r)) {
    Obj** prop = Slot(theory, r);
    if ((*prop)->hidden || FitsOnCurrentPage(prop)) continue;
    if ((*prop)->type == 'T' && r == FirstProp(theory)) r = placeFirstCaseTheory(theory, r);
    else if (!ChopPages(prop, theory)) placeOnFreshPage(prop, theory);
  }
  ProcessBottomOfTheory();
  return true;
}

bool chopGraphWithoutDetails(Obj** graph, Obj** theory) {
  if (FitsOnCurrentPage(graph)) return true;
  const oZone zone = globalZone(graph);
  if (zone.bottom - zone.top > PageHeight) ProcessWayTooBigGraph(graph);
  else placeOnFreshPage(graph, theory);
  return true;
}

// One part of a graph's head (frame or animation row) of the height: on
// this page when it fits, else from the next.
void placeGraphPart(int32_t height) {
  if (currentpageheight + height < PageHeight) {
    lastObj.estlastcoord += height;
    currentpageheight += height;
    return;
  }
  endPageClipped();
  currentpageheight += height;
}

void chopGraphPlots(Obj** graph) {
  for (int32_t r = FirstProp(graph); r < (*graph)->count; r = NextPropRow(graph, r)) {
    Obj** plot = Slot(graph, r);
    if (!(*plot)->hidden && !FitsOnCurrentPage(plot) && !ChopUpLines(plot)) placeOnFreshPage(plot, graph);
    // These belonged to the graph's head or to a cut plot; left standing, they could be recorded
    // for a page that ends later.
    lastObj.estlastcoord = 0;
    cliphere = 0;
  }
  ProcessBottomOfTheory();
}

bool chopGraphWithDetails(Obj** graph, Obj** theory) {
  const int32_t frame = frameHeight(graph);
  const oZone zone = globalZone(graph);
  const int32_t first = FirstProp(graph);
  const int32_t firstTop = first < (*graph)->count ? globalZone(Slot(graph, first)).top : zone.bottom;
  // What lies between the frame and the first plot: a head of 500 with a frame of 400 and dTwo 2
  // leaves 98.
  const int32_t rest = (firstTop - zone.top) - frame - dTwo;
  if (FitsOnCurrentPage(graph)) return true;
  if (frame >= PageHeight) {
    ProcessWayTooBigGraph(graph);
  } else if (frame + currentpageheight + dTwo >= PageHeight) {
    placeOnFreshPage(graph, theory);
    return true;
  } else {
    lastObj.lastobj = graph;
    lastObj.estlastcoord = frame + dTwo;
    currentpageheight += frame + dTwo;
    if (GraphRecord(graph)->animated) {
      int32_t animation = 0;
      GetAnimBounds(graph, &animation);
      placeGraphPart(animation);
    }
    placeGraphPart(rest);
  }
  // The plots go on from the filling that the sliced frame or the head left.
  chopGraphPlots(graph);
  return true;
}

bool ChopPages(Obj** obj, Obj** theory) {
  oTakeABreath();
  switch ((*obj)->type) {
    case 'B': FitsOnCurrentPage(obj); return true;
    case 'M':
    case 'T': return chopTheory(obj);
    case 'G':
    case 'Z':
      return GraphRecord(obj)->showdetails ? chopGraphWithDetails(obj, theory) : chopGraphWithoutDetails(obj, theory);
    case 'N': return false;
    case 'Q': return FitsOnCurrentPage(obj) || ChopUpLines(obj);
    default: return FitsOnCurrentPage(obj);
  }
}

void startPagination() {
  if (pageRows.empty()) {
    const int32_t height = (*MainTheory)->where.bottom - (*MainTheory)->where.top;
    // A first guess of three rows a page height: a theory of 2100 with PageHeight 700 gets 10.
    // growPageRows adds more when needed.
    pageRows.resize(static_cast<size_t>(3 * std::max(1, height / std::max(1, PageHeight))) + 1);
  }
  thispage = FirstProp(MainTheory);
  vertoffset = totalpageno = vpageno = 0;
  currentpageheight = cliphere = extrapageheight = 0;
  temppageheight = 0;
  linebreakernum = linebreakercoord = 0;
  insObj = {};
  lastObj = {};
}

// The page's measuring port in force for its lifetime, so that the layout
// units and what the cut sizes are the page's.
class PageMeasuring {
 public:
  PageMeasuring() : port_(oNewMeasurePort(PageSixteenPoints, 0)), before_(SizePort) { SetSizePort(port_.get()); }
  // Runs before port_ is destroyed, so SizePort does not keep pointing at it.
  ~PageMeasuring() { SetSizePort(before_ ? before_ : ScreenMeasurePort()); }
  PageMeasuring(const PageMeasuring&) = delete;
  PageMeasuring& operator=(const PageMeasuring&) = delete;

 private:
  std::unique_ptr<oMeasurePort> port_;
  oMeasurePort* before_;
};
}  // namespace

void NewPaginate() {
  const PageMeasuring measuring;
  startPagination();
  ChopPages(MainTheory, MainTheory);
  PopNewPage();
  totalpageno = totalPageRows = vpageno;
  growPageRows();
  // One more row after the counted ones marks the end of the text; growPageRows has made sure it
  // exists.
  pageRows[vpageno] = pageRow{};
  pageRows[vpageno].firstprop = thispage;
  pageRows[vpageno].pageno = totalpageno;
  pageRows[vpageno].vertoffset = vertoffset + PageHeight;
}

void CleanUpInserts() {
  // An interruption while yielding is raised once every comment is out.
  int16_t interrupted = 0;
  // A raise between DeleteObj and the later Compile would leave the theory half cleaned, so the
  // code is kept for the end.
  const auto breathe = [&interrupted] {
    if (const int16_t code = oPROTECT(oTakeABreath())) interrupted = code;
  };
  bool removed = false;
  // Later inserts go first, so a removal does not shift the indexes that earlier rows recorded in
  // the same theory.
  for (int32_t i = totalPageRows - 1; i >= 0; --i) {
    pageRow& row = pageRows[i];
    if (!row.dparent || row.dprop == 0) continue;
    breathe();
    Obj** comment = Slot(row.dparent, row.dprop);
    if ((*comment)->type != 'Q') continue;
    // Other rows may name the comment as their last object too, and must let go of it before it is
    // deleted.
    for (pageRow& naming : pageRows)
      if (naming.lastobj == comment) naming.lastobj = nullptr;
    DeleteObj(row.dparent, row.dprop, row.dprop + 1);
    row.dparent = nullptr;
    row.dprop = 0;
    removed = true;
    breathe();
  }
  if (removed) {
    Compile(MainTheory);
    if (ActiveNotebook) DeDrawNotebook(ActiveNotebook);
  }
  oCheck(interrupted);
}

int32_t MeasureLinesBefore(Obj** obj, int32_t linenum) {
  // 0 would put the walk in paginating mode and cut real pages, so it is answered here.
  if (linenum <= 0) return 0;
  const int32_t keptNum = linebreakernum, keptCoord = linebreakercoord;
  linebreakernum = linenum;
  linebreakercoord = 0;
  ChopUpLines(obj);
  const int32_t measured = linebreakercoord;
  linebreakernum = keptNum;
  linebreakercoord = keptCoord;
  return measured;
}
