/*
 * Breaks a row of boxes into lines, places them, and later draws, highlights and hit-tests the
 * result. size takes the children in order: scanLine chooses the end of a line and measures it,
 * positionLine places its children, and the line's start goes into a table that getHiliteArea and
 * clickAt search afterwards. The working values of this process are file-wide, so one paragraph's
 * line breaking must finish before another's begins. draw keeps an image of the paragraph and
 * copies it out until desize drops it. Edits build a new paragraph and move the children over.
 */
#include "boxes/dxstring.h"

#include <algorithm>
#include <cstring>

#include "base/assert.h"
#include "base/breath.h"
#include "base/color.h"
#include "base/pixmap.h"
#include "base/window.h"
#include "boxes/click.h"
#include "boxes/driver.h"
#include "boxes/hilite.h"
#include "boxes/selection.h"
#include "eqedit/edit.h"
#include "layout/updateprefs.h"
#include "output/printstate.h"
#include "platform/pictures.h"
#include "shell/startup.h"

namespace {
// The line breaker's working values while one paragraph is sized.
int32_t viscolwidth, linewidth, spacelinewidth, maxascent, maxdescent, maxsize;
// The current line is the half-open child range startindex to endindex. The totals run on through
// the paragraph, except totalbase, which starts afresh for each line.
int32_t startindex, endindex, totalheight, totalwidth, totalbase;
// The line's latest tab, whose width is cut down as the text after it is aligned on the stop.
eExpr* lasttab;
eTabStop* thistabstop;
int thistabkind;
// The table being built; it replaces the paragraph's own once the last line is done.
eDxStringInfo* thisinfo;

// Set while a paragraph draws into its cached image: paragraphs inside it
// draw directly.
bool fillingCache = false;

// The relation characters a relation stop aligns on, in the order tried.
constexpr char kRelations[] = {'=', '<', '>', static_cast<char>(0xA3), static_cast<char>(0xB3),
                               static_cast<char>(0xB9)};

eDxStringInfo* newInfo(int32_t room) {
  // The class already holds one entry, so only room - 1 are added. The entries are not filled in
  // here.
  mObjectExtraSize = static_cast<int32_t>((room - 1) * sizeof(LineInfo));
  auto* info = new eDxStringInfo;
  info->nlines = 0;
  info->room = room;
  return info;
}

// Room for entry n, extrapolating the lines still to come from the
// children used so far.
void makeRoom(int32_t n, int32_t count) {
  if (n < thisinfo->room) return;
  // By now endindex is past line n, so n + 1 lines have used endindex children. With 100 children,
  // 15 entries full and 60 children used, this gives 100 * 16 / 60 = 26 entries; growing by at
  // least 2 ensures that entry n fits.
  const int32_t room = std::max(thisinfo->room + 2, endindex ? count * (n + 1) / endindex : 0);
  eDxStringInfo* grown = newInfo(room);
  std::memcpy(grown->line, thisinfo->line, n * sizeof(LineInfo));
  delete thisinfo;
  thisinfo = grown;
}

int32_t widthOf(const eExpr* e) { return e->where.right - e->where.left; }

// How much of a child goes before the stop the line's last tab reached;
// an alignment character found ends the alignment.
int32_t foreOf(eExpr* e, int32_t width) {
  switch (thistabkind) {
    // For a child 40 wide, left, centre and right stops put 0, 20 and 40 before the stop.
    case 0: case 1: case 2: return thistabkind * width / 2;
    case 3: {
      const int32_t x = e->whereChar(oDecimalChar);
      if (x == kNoSuchChar) return width;
      // Kind 0 makes the children after the decimal character run on to the right of the stop.
      // Until it is found, whole children go before the stop.
      thistabkind = 0;
      return x;
    }
    case 4:
      for (const char c : kRelations) {
        const int32_t x = e->whereChar(c);
        if (x != kNoSuchChar) {
          thistabkind = 0;
          return x;
        }
      }
      return width;
    default: return 0;
  }
}

void joinLine(eExpr* e, int vjust) {
  maxsize = std::max(maxsize, e->fontsize);
  const int32_t a = AscentExpr(e, vjust);
  maxascent = std::max(maxascent, a);
  maxdescent = std::max(maxdescent, e->where.bottom - e->where.top - a);
}

// Adds child i to the line; true when it does not fit and the line ends
// before it.
bool scanExpr(eDxString* ds, int i, bool force) {
  eExpr* e = ds->get(i);
  const bool first = i == startindex;
  if (e->isTab()) {
    // A tab may be scanned again on the next line or in a later sizing, so its earlier width is
    // cleared first.
    e->where.right = e->where.left;
    lasttab = e;
    thistabstop = getNextTabStop(ds, linewidth);
    if (!thistabstop || thistabstop->location() == kVacantStop) {
      // With no usable stop ahead the tab moves to the next line; as the first child there it
      // stays, with no width.
      if (!first) return true;
      joinLine(e, ds->vjust);
      return false;
    }
    const int32_t width = eTabStopPosition(thistabstop) - linewidth;
    if (linewidth + width > viscolwidth && !first) return true;
    e->where.right = e->where.left + width;
    linewidth += width;
    thistabkind = thistabstop->kind();
    joinLine(e, ds->vjust);
    return false;
  }
  // Only the part beyond the stop lengthens the line, since the rest takes room from the tab.
  // After a tab of 100 to a centre stop, a word of 40 cuts the tab to 80 and adds 20, and the line
  // is 120 long.
  int32_t width = widthOf(e);
  const int32_t fore = foreOf(e, width);
  width -= fore;
  // A space's width is held back until a child that is not a space joins the line after it.
  if (e->isSpace()) {
    spacelinewidth += width;
  } else {
    linewidth += spacelinewidth + width;
    spacelinewidth = 0;
  }
  if (lasttab && fore) {
    int32_t tab = widthOf(lasttab) - fore;
    // Text too long for the tab uses it up and pushes the line on: with a tab of 10 and 20 to go
    // before the stop, the line grows by another 10.
    if (tab < 0) {
      linewidth -= tab;
      tab = 0;
    }
    lasttab->where.right = lasttab->where.left + tab;
  }
  // The first child stays however wide it is. Each line thus takes at least one child, and the
  // loop in size comes to an end.
  if (!force && linewidth > viscolwidth && !first) {
    linewidth -= width;
    return true;
  }
  joinLine(e, ds->vjust);
  return false;
}

void scanLine(eDxString* ds) {
  linewidth = maxascent = maxdescent = spacelinewidth = 0;
  maxsize = 6 * Magnify2;
  lasttab = nullptr;
  thistabstop = nullptr;
  thistabkind = 0;
  int i = startindex;
  while (i < ds->count && !scanExpr(ds, i, false)) ++i;
  // Spaces and punctuation right after the break stay on this line even if they overflow, so that
  // the next line does not begin with them.
  const int breakpoint = i;
  while (i < ds->count && (ds->get(i)->isSpace() || ds->get(i)->isPunctuation())) ++i;
  // At the paragraph's end those trailing children are measured too, with force set so that they
  // cannot break the line again.
  if (i == ds->count) {
    for (int j = breakpoint; j < ds->count; ++j) scanExpr(ds, j, true);
    linewidth += spacelinewidth;
  }
  // Gives a line of low elements a least height, shared out by vjust. For a largest size of 16, h
  // is 18, and baseline alignment then asks for 13 above and 4 below.
  const int32_t h = maxsize + maxsize / 8;
  if (maxascent + maxdescent < h) {
    int32_t ascent = 0, descent = 0;
    switch (ds->vjust) {
      case 0: ascent = h / 8; descent = h; break;
      case 1: case 3: ascent = descent = h / 2; break;
      case 2: ascent = h; descent = h / 8; break;
      case 4: ascent = 3 * h / 4; descent = h / 4; break;
      default: break;
    }
    maxascent = std::max(maxascent, ascent);
    maxdescent = std::max(maxdescent, descent);
  }
  endindex = i;
}

void positionLine(eDxString* ds) {
  if (GuideMode) linewidth += 2 * Guide3;
  // In a column of 300 a line of 200 starts at 0, 50 or 100, plus the guide margin. A line wider
  // than the column starts no further left than 0.
  int32_t x = std::max(0, ds->linejust * (viscolwidth - linewidth) / 2 + Guide3);
  totalbase = 0;
  for (int i = startindex; i < endindex; ++i) {
    eExpr* e = ds->get(i);
    const int32_t w = widthOf(e);
    // Puts the child's alignment line at the line's maxascent: an ascent of 5 in a line of 12
    // starts 7 below the line's top. As x goes on by the plain width, a nudge does not shift the
    // neighbours.
    eOffsetSub(e, x, totalheight + maxascent - AscentExpr(e, ds->vjust));
    x += w;
    totalbase = std::max(totalbase, e->where.top + e->where.base);
  }
  totalheight += maxascent + maxdescent;
  totalwidth = std::max(totalwidth, linewidth);
}

bool hasGrandparent(const eExpr* e) { return e->parent && e->parent->parent; }
}  // namespace

int32_t AscentExpr(eExpr* expr, int vjust) {
  switch (vjust) {
    case 1: return (expr->where.bottom - expr->where.top) / 2;
    case 2: return expr->where.bottom - expr->where.top;
    case 3: return expr->where.math;
    case 4: return expr->where.base;
    default: return 0;
  }
}

eTabStop* getNextTabStop(eDxString* ds, int32_t loc) {
  // Takes the first match in array order, so the stops must be kept in ascending order for it to
  // be the nearest.
  for (eTabStop& stop : ds->tabstops) {
    if (eTabStopPosition(&stop) > loc) return &stop;
  }
  return nullptr;
}

void SelectTheRightThing(eString* str) {
  // Each step goes down two levels, to the first child of the first child, and ends where either
  // has no children.
  eExpr* row = str;
  while (row->count && row->get(0)->count) row = row->get(0)->get(0);
  eSelect(row, 0, 0, 0, 0);
}

int32_t eTabStopPosition(const eTabStop* stop) {
  // sixteenPoints is the length of 16 points in port units, and adding 8 rounds to the nearest: at
  // 20 units, a stop at 73 points lies at 1468 / 16 = 91.
  return (stop->location() * Magnify2 * SizePort->sixteenPoints + 8) / 16;
}

eDxString* eNewDxString(int nchildren, eDxString* similar) {
  // One slot is part of the class, so five children need four more; the maximum keeps an empty
  // paragraph from asking for a negative size.
  mObjectExtraSize = static_cast<int32_t>(std::max(0, nchildren - 1) * sizeof(eExpr*));
  auto* ds = new eDxString;
  InitExpr(ds);
  ds->init(nchildren);
  ds->debugclass = 'd';
  if (similar) {
    ds->vjust = similar->vjust;
    ds->linejust = similar->linejust;
    ds->lockstepruler = similar->lockstepruler;
    ds->colwidth = similar->colwidth;
    std::copy(similar->tabstops, similar->tabstops + kTabStops, ds->tabstops);
    ds->colorbyte = similar->colorbyte;
    ds->tweak = similar->tweak;
    ds->coAttach(similar);
  } else {
    ds->vjust = 3;
    ds->linejust = 0;
    ds->lockstepruler = 0;
    ds->colwidth = 300;
    for (int i = 0; i < kTabStops; ++i) {
      // Stops 71, 142 and so on up to 425 points in the metric case, otherwise 72 up to 432. These
      // values leave the top three bits clear, which makes them left stops.
      const int32_t points = MetricSystem == 1 ? (1063 * (i + 1) + 7) / 15 : 72 * (i + 1);
      ds->tabstops[i].bits = static_cast<uint16_t>(i < 6 ? points : kVacantStop);
    }
  }
  ds->lockstepping = 0;
  return ds;
}

void eDxString::init(int n) {
  eString::init(n);
  // Cleared because size, desize and the destructor delete whatever these hold.
  info = nullptr;
  std::fill(subs, subs + n, nullptr);
  cache = nullptr;
}

eDxString::~eDxString() {
  for (int i = 0; i < count; ++i) {
    delete subs[i];
    oTakeABreathQuietly();
  }
  delete info;
  delete cache;
}

eExpr* eDxString::take(int i) { return eTakeSlot(subs, i); }

void eDxString::set(int i, eExpr* e) { eSetSlot(this, subs, i, e); }

void eDxString::size() {
  lockstepping = 0;
  // A paragraph in lockstep takes over the outer one's column, justification and stops at each
  // sizing, overwriting its own.
  if (lockstepruler && hasGrandparent(this) && parent->parent->isDxString()) {
    auto* outer = static_cast<eDxString*>(parent->parent);
    linejust = outer->linejust;
    colwidth = outer->colwidth;
    std::copy(outer->tabstops, outer->tabstops + kTabStops, tabstops);
    lockstepping = 1;
  }
  if (count == 0) {
    sizeZero();
    return;
  }
  // Must come before the working values are set, since a paragraph nested in a child uses the same
  // ones.
  for (int i = 0; i < count; ++i) SizeSubExpr(subs[i]);
  const int32_t sixteen = SizePort->sixteenPoints;
  viscolwidth = colwidth * Magnify2 * sixteen / 16;
  // Leaves room above the first line for the ruler, two sixteenPoints high, unless the outer
  // paragraph already shows it.
  totalheight = RulerMode ? (lockstepping ? 0 : 2 * sixteen) : Guide3;
  // Starting at 0 lets a left-justified paragraph be as narrow as its widest line; the other cases
  // take the whole column.
  totalwidth = linejust == 0 && (!RulerMode || hasGrandparent(this)) ? 0 : viscolwidth;
  thisinfo = newInfo(count / 8 + 3);
  int32_t n = 0;
  endindex = 0;
  while (endindex < count) {
    startindex = endindex;
    scanLine(this);
    // Called after scanLine, because the estimate needs the new endindex.
    makeRoom(n, count);
    thisinfo->line[n++] = {startindex, totalheight};
    positionLine(this);
  }
  makeRoom(n, count);
  // The closing top lets any line's bottom be read as the next entry's top, the last line
  // included.
  thisinfo->line[n] = {count + 1, totalheight};
  thisinfo->nlines = n;
  delete info;
  info = thisinfo;
  thisinfo = nullptr;
  if (n > 1) totalwidth = std::max(totalwidth, viscolwidth);
  sized = eversized = 1;
  where.left = where.top = 0;
  where.bottom = totalheight + Guide3;
  where.right = totalwidth + 20;
  fontsize = maxsize;
  if (n % 2 == 0) {
    where.math = info->line[n / 2].top;
  } else {
    const eExpr* middle = subs[info->line[n / 2].first];
    where.math = middle->where.top + middle->where.math;
  }
  where.base = totalbase;
}

void eDxString::sizeZero() {
  const int32_t sixteen = SizePort->sixteenPoints;
  viscolwidth = colwidth * Magnify2 * sixteen / 16;
  sized = eversized = 1;
  where.left = where.top = 0;
  where.right = linejust ? viscolwidth : 0;
  // With no child to take a size from, the style in force decides: size 12 at 20 units per 16
  // points gives 248 / 16 = 15.
  fontsize = (LocalTypeStyle.spec.size * sixteen + 8) / 16;
  where.bottom = fontsize;
  if (RulerMode) where.bottom += lockstepping ? 3 : 2 * sixteen + 3;
  where.math = where.bottom / 2;
  where.base = where.math + where.math / 2;
  delete info;
  info = newInfo(2);
  info->nlines = 1;
  info->line[0] = {0, 0};
  info->line[1] = {1, where.bottom};
  if (GuideMode) {
    where.base = fontsize / 2;
    where.bottom = where.base + 2 * Guide3;
    where.math = Guide3;
    where.right += 2 * Guide3;
  }
}

void eDxString::shrink() {
  if (info) {
    const int32_t ps = PostScriptResolution;
    // Runs to nlines inclusive, so that the closing entry is scaled as well.
    for (int i = 0; i <= info->nlines; ++i) {
      info->line[i].top = static_cast<int32_t>((int64_t{info->line[i].top} * PictureResolution + ps / 2) / ps);
    }
  }
  eExpr::shrink();
}

void eDxString::desize() {
  // The image shows the old layout, so it goes as soon as the sizing is no longer valid.
  delete cache;
  cache = nullptr;
  eString::desize();
}

eString* eDxString::replace(int from, int to, int n) {
  eDxString* ds = eNewDxString(count - (to - from) + n, this);
  ds->where = where;
  // Children are moved, not copied. Replacing 2 to 5 by four slots in a paragraph of 10 gives 11,
  // with old child 5 in slot 6 and slots 2 to 5 null for the caller to fill.
  for (int i = 0; i < from; ++i) ds->set(i, take(i));
  const int shift = n - (to - from);
  for (int i = to; i < count; ++i) ds->set(i + shift, take(i));
  eReplaceSel(this, ds);
  if (parent) {
    parent->set(parentindex, ds);
  } else {
    // A root has no parent slot to be replaced in, so it deletes itself; nothing after this may
    // touch its members.
    delete this;
  }
  return ds;
}

eExpr* eDxString::extract(esel* sel) {
  if (sel->left >= sel->right) return nullptr;
  eDxString* ds = eNewDxString(sel->right - sel->left, this);
  // eNewDxString attached the new paragraph to this one's cohort, and an extracted copy must not
  // stay in it.
  ds->coDetach();
  for (int i = sel->left; i < sel->right; ++i) ds->set(i - sel->left, subs[i]->dupExpr());
  return ds;
}

// The cached image is copied out when it is there; else it is made and
// filled, and without one the paragraph is drawn directly. The image is
// never given up to memory pressure, so it is never found purged.
void eDxString::draw() {
  if (fillingCache || ePrintDrawing) {
    drawRaw(DrawPort);
    return;
  }
  if (cache && !cache->isPurged()) {
    DrawPort->restorePix(eWhere.left, eWhere.top, cache);
    return;
  }
  if (!cache) {
    oZone z = eWhere;
    cache = oTryPixMap(&z);
  }
  if (!cache || oDoingPrinting || (cache->isPurged() && !cache->realloc())) {
    drawRaw(DrawPort);
    return;
  }
  // With the origin at the paragraph's corner, the children draw into the image at the same
  // absolute coordinates as on the port.
  cache->setOrigin(eWhere.left, eWhere.top);
  cache->setColors(&DrawPort->foreground, &DrawPort->background);
  cache->eraseZone(&eWhere);
  fillingCache = true;
  drawRaw(cache);
  fillingCache = false;
  DrawPort->restorePix(eWhere.left, eWhere.top, cache);
}

void eDxString::drawRaw(oGraphPort* port) {
  oGraphPort* saved = DrawPort;
  DrawPort = port;
  // Tab stops are measured through SizePort, so it has to follow the port being drawn on.
  SizePort = port;
  eString::draw();
  if (RulerMode && !lockstepping) drawRuler();
  DrawPort = saved;
  SizePort = saved;
}

void eDxString::getHiliteArea(esel* sel) {
  if (count == 0) {
    int32_t left = eWhere.left, right = eWhere.right;
    if (GuideMode) {
      left += 3;
      right -= 3;
    }
    // An empty paragraph shows a caret where its text would start: between 10 and 110, the
    // justifications give 10, 60 and 110.
    eWhere.left = eWhere.right = (left * (2 - linejust) + right * linejust) / 2;
    if (RulerMode && !lockstepping) eWhere.top += 2 * SizePort->sixteenPoints;
    if (!GuideMode && eWhere.bottom - eWhere.top < 6) {
      const int32_t middle = (eWhere.top + eWhere.bottom) / 2;
      eWhere.top = middle - 3;
      eWhere.bottom = middle + 3;
    }
    return;
  }
  oSOFTASSERT(info);
  if (!info) return;
  // Index count means the end of the paragraph, which is the last child's right edge.
  auto xOf = [this](int i) { return i < count ? subs[i]->where.left : subs[count - 1]->where.right; };
  int leftline = 0;
  while (leftline + 1 < info->nlines && info->line[leftline + 1].first <= sel->left) ++leftline;
  int rightline = 0;
  while (rightline + 1 < info->nlines && info->line[rightline + 1].first <= sel->right) ++rightline;
  const oZone z = eWhere;
  eUpperLeftExclusion = eLowerRightExclusion = {0, 0};
  eWhere.top = z.top + info->line[leftline].top;
  eWhere.bottom = z.top + info->line[rightline + 1].top;
  if (leftline == rightline) {
    eWhere.left = z.left + xOf(sel->left);
    eWhere.right = z.left + xOf(sel->right);
    return;
  }
  eUpperLeftExclusion = {xOf(sel->left), info->line[leftline + 1].top - info->line[leftline].top};
  eLowerRightExclusion = {z.right - z.left - xOf(sel->right), info->line[rightline + 1].top - info->line[rightline].top};
}

void eDxString::click(oPoint* from, oPoint* to, esel* sel) { clickAt(from, to, sel, eLocateClick); }

void eDxString::rclick(oPoint* from, oPoint* to, esel* sel) { clickAt(from, to, sel, eLocateRClick); }

void eDxString::clickAt(oPoint* from, oPoint* to, esel* sel, bool (*locate)(eExpr*, oPoint*, oPoint*, esel*)) {
  sel->top = 0;
  sel->bottom = 1;
  if (RulerMode && from->y < eWhere.top + (lockstepping ? 0 : 2 * SizePort->sixteenPoints)) {
    if (!lockstepping) DoRulerClick(this, from);
    sel->expr = nullptr;
    return;
  }
  // A child that accepts the click settles the selection; the paragraph itself is searched only
  // when none does.
  for (int i = 0; i < count; ++i) {
    if (locate(subs[i], from, to, sel)) return;
  }
  oSOFTASSERT(info);
  if (oDoubleClick || count == 0 || !info) {
    *sel = {this, 0, count, 0, 1};
    return;
  }
  oPoint a = {from->x - eWhere.left, from->y - eWhere.top};
  oPoint b = {to->x - eWhere.left, to->y - eWhere.top};
  // Orders the two points by x alone; the swap at the end puts the indices right when the drag
  // went over several lines.
  if (a.x > b.x) std::swap(a, b);
  int32_t left = -1, right = -1;
  const int32_t height = eWhere.bottom - eWhere.top;
  int line = -1;
  int32_t bandTop = 0, bandBottom = 0;
  auto inBand = [&](const oPoint& p) { return p.y >= bandTop && p.y < bandBottom; };
  for (int i = 0; i < count; ++i) {
    if (line + 1 < info->nlines && info->line[line + 1].first <= i) {
      ++line;
      // The first band begins at the top of the box and the last reaches its bottom, so clicks in
      // the margins still find a line.
      bandTop = line == 0 ? 0 : info->line[line].top;
      bandBottom = line == info->nlines - 1 ? height : info->line[line + 1].top;
      if (left < 0 && inBand(a)) left = i;
      if (right < 0 && inBand(b)) right = i;
    }
    const oZone& c = subs[i]->where;
    const int32_t w = c.right - c.left;
    // For a child at 100 that is 40 wide, the selection starts after it once a.x is past 130 and
    // includes it once b.x is past 110. A click at 120 therefore selects the child.
    if (inBand(a) && a.x > c.left + 3 * w / 4) left = i + 1;
    if (inBand(b) && b.x > c.left + w / 4) right = i + 1;
  }
  const oZone& last = subs[count - 1]->where;
  if (a.x >= last.right && a.y >= last.top) left = count;
  if (b.x >= last.right && b.y >= last.top) right = count;
  oSOFTASSERT(left >= 0 && right >= 0);
  // A point above or below every band leaves its index at -1 unless the end test caught it, and
  // this turns it into 0.
  left = std::clamp(left, 0, count);
  right = std::clamp(right, 0, count);
  if (left > right) std::swap(left, right);
  *sel = {this, left, right, 0, 1};
}
