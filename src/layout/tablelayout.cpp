/*
 * Measures and draws a table: a band with its sentence, a small bar chart and the details icon
 * and, when the details are shown, four buttons, a grid of domain figures and the values row by
 * row. SizeTable has to run before drawing, because it stores in the record the starts and widths
 * from which GetTableCellLocation and the drawing functions work. The band goes through the
 * picture cache, while the details are drawn afresh. The cell being edited is skipped by the
 * number loops and filled at the end by the edit number. Stored places are relative to the table,
 * and drawing adds tWhere.
 */
#include "layout/tablelayout.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/breath.h"
#include "base/color.h"
#include "base/error.h"
#include "expr/errors.h"
#include "expr/hooks.h"
#include "expr/numbers.h"
#include "graphs/pxcache.h"
#include "layout/engine.h"
#include "layout/ports.h"
#include "layout/propicons.h"
#include "layout/proprows.h"
#include "layout/sentences.h"
#include "layout/text.h"
#include "layout/updateprefs.h"
#include "notebook/prefs.h"
#include "numeric/table.h"

namespace {
constexpr int32_t kSentence = 338;
constexpr int32_t kButtonLabels[4] = {172, 173, 174, 175};
constexpr int32_t kStartLabel = 176, kCountLabel = 177, kRangeLabel = 178, kEndLabel = 179, kIncrementLabel = 180;
// SizeTable measures a leading part of this text as the width of a number column: the first 8
// characters stand for the exponent and sign, the rest for the digits and the point.
constexpr const char* kSampleNumber = "xe+0000-9.123456789012345678";
constexpr int kLongestSample = 28;
constexpr double kLargest = 1.79769e308;
constexpr oPoint kDetailsIconSizes[6] = {{9, 13}, {16, 25}, {32, 50}, {64, 100}, {128, 200}, {256, 400}};

// Image numbers of pictures, as the prop icons number them.
const IconTriple kTableIcons = {0x3460, 0x3450, 0x3440};
const IconTriple kDefinitionTableIcons = {0x3490, 0x3480, 0x3470};
const IconTriple kDetailsShownIcons = {0x39C0, 0x39E0, 0x3A00};
const IconTriple kDetailsHiddenIcons = {0x3920, 0x3960, 0x39A0};

Table* tableOf(Obj** table) { return TableOf(table); }

double realPart(Obj** table, int32_t i) {
  return TableValues(table)[tableOf(table)->iscomplex ? 2 * i : i];
}

// Takes the range of the real parts, skipping NaN and infinite values. With none left, lo stays
// above hi and both bounds are stored as NaN, which chartRange and formatShown test for.
void rangeOfValues(Obj** table) {
  Table* t = tableOf(table);
  double lo = kLargest, hi = -kLargest;
  for (int32_t i = 0; i < t->domain1.nvalues; ++i) {
    if ((i & 63) == 0) oTakeABreath();
    const double v = realPart(table, i);
    if (std::isnan(v) || std::isinf(v)) continue;
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  t = tableOf(table);
  t->mini = lo > hi ? NAN : lo;
  t->maxi = lo > hi ? NAN : hi;
}

void SizeTableDisplay(Obj** table) {
  const int32_t n = tableOf(table)->domain1.nvalues;
  // The width grows with the logarithm of the count, so long tables stay compact: no values give 1
  // * sixteenPoints, 9 values about 7.2 times and 99 values about 13.4 times that.
  tableOf(table)->displaywidth = static_cast<int32_t>(SizePort->sixteenPoints * (1 + 2.7 * std::log(n + 1.0)));
  // The chart's frame is 4 higher than the chart, so taking 4 off the icon's height makes the
  // frame as high as the icon.
  tableOf(table)->displayheight = std::max(TableDetailsIconSize().y - 4, dMainSize);
  rangeOfValues(table);
}

const IconTriple* sentenceIcons(Obj** table) {
  return tableOf(table)->definition ? &kDefinitionTableIcons : &kTableIcons;
}

int shownDigits() { return DocumentHooks().shownDigits(); }

void formatShown(double value, char* text) {
  // The negated comparison sends infinities to "?" as well as NaN.
  if (std::isnan(value) || !(std::fabs(value) <= kLargest)) std::strcpy(text, "?");
  else FormatReal(value, text, true, 0);
}

void drawLabel(int32_t message, oCoord x, oCoord baseline) {
  DrawPort->drawString(oGetString(message), dItalic[1], x, baseline);
}

// A number with its maths axis at the row's.
void drawNumber(double value, oCoord x, oCoord rowtop, bool italic) {
  char text[kStrvalSize];
  if (italic) formatShown(value, text);
  else FormatReal(value, text, true, 0);
  oZone zone = {x, rowtop, x, rowtop, italic ? dHalfSize[1] : dHalfSize[0], 0};
  DrawTxt(italic ? 1 : 0, italic ? dItalic : dPlain, text, &zone);
}

oCoord DrawButtons(oCoord y) {
  // ClickHeaderButtons divides the width by the same formula; change both together or presses will
  // miss the drawn buttons.
  const oCoord bw = (tWhere.right - tWhere.left - dDoubleSize[0]) / 4;
  for (int i = 0; i < 4; ++i) {
    const oCoord left = tWhere.left + dMainSize + i * bw;
    const oZone button = {left, y + dTwo, left + bw - dOne, y + dTwo + dMainSize + dTwo + dOne, 0, 0};
    DrawPort->frameZone(&button, dHalf, &oBlack, oSolid, 0);
    const char* label = oGetString(kButtonLabels[i]);
    const oCoord w = TxtWidth(0, dPlain, label, static_cast<int>(std::strlen(label)));
    DrawPort->drawString(label, dPlain[1], left + (bw - w - 2) / 2, y + dFour + dHalfSize[1] + dQuarterSize[1]);
  }
  return y + dMainSize + dEight;
}

oCoord DrawHeader(Obj** table, oCoord y) {
  const Table* t = tableOf(table);
  const oCoord lh = TableLineHeight();
  // These columns and the dTwo offset below match the grid cells of GetTableCellLocation, which
  // places the edit number and serves the clicks.
  const oCoord col1 = tWhere.left + 7 * dMainSize, col2 = col1 + t->numwidth + dDoubleSize[0];
  const TableDomain d = t->domain1;
  const double cells[4] = {d.start, d.start + (d.nvalues - 1) * d.incr, static_cast<double>(d.nvalues), d.incr};
  for (int c = 0; c < 4; ++c) {
    // The edit number is drawn here later, so the stored value must not show beneath it.
    if (t->editval == kStartCell + c) continue;
    // Cells 0 to 3 fill two columns by two rows: c = 2, the count, goes to the first column of the
    // second row.
    drawNumber(cells[c], c % 2 ? col2 : col1, y + dTwo + (c / 2) * lh, false);
  }
  drawNumber(t->mini, col1, y + dTwo + 2 * lh, true);
  drawNumber(t->maxi, col2, y + dTwo + 2 * lh, true);
  // The third row shows the least and greatest value, and its upper bound reuses the end label.
  const int32_t left[3] = {kStartLabel, kCountLabel, kRangeLabel}, right[3] = {kEndLabel, kIncrementLabel, kEndLabel};
  for (int r = 0; r < 3; ++r) {
    const oCoord baseline = y + dTwo + r * lh + dHalfSize[0] * 3 / 2;
    drawLabel(left[r], tWhere.left + dMainSize, baseline);
    drawLabel(right[r], tWhere.left + 6 * dMainSize + t->numwidth, baseline);
  }
  const oCoord rule = y + dTwo + 3 * lh + dTwo;
  DrawPort->startDeluxeLine(dHalf, &oBlack, oSolid, 0);
  DrawPort->moveTo(tWhere.left + dTwo, rule);
  DrawPort->lineTo(tWhere.right - dTwo, rule);
  DrawPort->endLine();
  // The first value row starts here; GetTableCellLocation adds the same 3 * lh + dFour for value
  // slots.
  return y + dTwo + 3 * lh + dFour;
}

// The name a value row shows, laid out apart from the table: the name
// itself, or the called name of a call; null for an empty name.
Obj** rowName(Obj** table) {
  Obj** name = tableOf(table)->funcname;
  if ((*name)->type == '?') return nullptr;
  // A copy is sized and moved from row to row, so the table's own name keeps its place. The caller
  // disposes of the copy.
  Obj** shown = DupObj((*name)->type == ';' ? Slot(name, 0) : name);
  SizeTree(shown, 0);
  return shown;
}

void drawNameAt(Obj** name, oCoord left, oCoord axis) {
  const oZone& w = (*name)->where;
  // Aligns the name's maths axis, not its top, with the row's, so that names of different heights
  // sit level with the numbers.
  OffsetObj(name, left - w.left, axis - (w.top + w.math));
  DrawTree(name);
}

// Writes what stands before a row's values. For a domain value of 2, a plain name f gives "f(2) =
// "; a call gives 2, then the called name one number column further on, then " = "; an empty name
// gives the 2 alone.
void DrawValueIntroduction(Obj** table, Obj** name, bool called, oCoord axis, double domval) {
  const oCoord left = tWhere.left + dMainSize;
  oZone at = {left, axis - dHalfSize[1], left, axis, dHalfSize[1], 0};
  char text[kStrvalSize];
  FormatReal(domval, text, true, 0);
  if (!name) return DrawTxt(1, dItalic, text, &at);
  if (!called) {
    drawNameAt(name, left, axis);
    oZone rest = at;
    rest.left = left + ((*name)->where.right - (*name)->where.left);
    DrawTxt(1, dItalic, "(", &rest);
    rest.left += dMainSize;
    DrawTxt(1, dItalic, text, &rest);
    rest.left += TxtWidth(1, dItalic, text, static_cast<int>(std::strlen(text)));
    DrawTxt(1, dItalic, ") = ", &rest);
    return;
  }
  DrawTxt(1, dItalic, text, &at);
  drawNameAt(name, left + tableOf(table)->numwidth, axis);
  oZone eq = at;
  eq.left = left + tableOf(table)->numwidth + ((*name)->where.right - (*name)->where.left);
  DrawTxt(1, dItalic, " = ", &eq);
}

oCoord DrawTableValues(Obj** table, oCoord y) {
  const oCoord lh = TableLineHeight();
  Obj** name = rowName(table);
  const bool called = (*tableOf(table)->funcname)->type == ';';
  // Disposes of the name copy however the function is left.
  struct Dispose {
    Obj** name;
    ~Dispose() { DispObj(name); }
  } dispose{name};
  const int32_t n = tableOf(table)->domain1.nvalues;
  for (int32_t i = 0; i < n; ++i, y += lh) {
    // Rows outside the visible area are skipped, but y still advances in the loop header, so the
    // rows after them keep their places.
    if (y + lh <= VisDrawArea.top || y >= VisDrawArea.bottom) continue;
    const Table* t = tableOf(table);
    DrawValueIntroduction(table, name, called, y + dHalfSize[0], t->domain1.start + i * t->domain1.incr);
    // This is the same left edge as GetTableCellLocation gives value slots, with the second part
    // of a complex value one numwidth further right.
    const oCoord x = tWhere.left + t->funcwidth + t->numwidth + 4 * dMainSize;
    const int parts = t->iscomplex ? 2 : 1;
    for (int p = 0; p < parts; ++p) {
      const int32_t slot = parts * i + p;
      if (tableOf(table)->editval == slot) continue;
      drawNumber(TableValues(table)[slot], x + p * tableOf(table)->numwidth, y, false);
    }
    // A dotted rule follows rows 5, 10, 15 and so on, but not the last row.
    if (i % 5 == 4 && i != n - 1) {
      DrawPort->startDeluxeLine(dHalf, &oLtGray, oDotted, 0);
      DrawPort->moveTo(tWhere.left + 8, y + lh - 2);
      DrawPort->lineTo(tWhere.right - 8, y + lh - 2);
      DrawPort->endLine();
    }
    oTakeABreath();
  }
  return y;
}

void DrawTableDetails(Obj** table) {
  oCoord y = tWhere.top + tableOf(table)->detailsstart;
  const oZone frame = {tWhere.left + 1, y + dMainSize + dEight - dTwo, tWhere.right - 1, tWhere.bottom - 1, 0, 0};
  DrawPort->frameZone(&frame, dHalf, &oBlack, oSolid, 0);
  y = DrawButtons(y);
  y = DrawHeader(table, y);
  DrawTableValues(table, y);
}

// The chart's range: lo and hi with room beyond a range of one sign, -1 to
// 1 when there is no finite value or no spread.
void chartRange(const Table* t, double* plo, double* phi) {
  double lo = t->mini, hi = t->maxi;
  if (std::isnan(lo) || std::isinf(lo)) lo = -1, hi = 1;
  // Values from 10 to 20 get a range of 9 to 20, so that the least value still has a visible bar.
  if (lo > 0) lo -= 0.1 * (hi - lo);
  if (hi < 0) hi += 0.1 * (hi - lo);
  // A range with next to no spread would make the scale in DrawTableDisplay divide by zero or
  // nearly so. It is stretched to include zero: 5 to 5 becomes 0 to 5, -5 to -5 becomes -5 to 0,
  // and 0 to 0 becomes -1 to 1.
  if (hi == lo || std::fabs((hi - lo) / (std::fabs(hi) + std::fabs(lo))) < 1e-10) {
    if (hi < 0) hi = 0;
    else if (lo > 0) lo = 0;
    else lo = -1, hi = 1;
  }
  *plo = lo;
  *phi = hi;
}

// Draws bars from left to right. When there are more values than columns, values falling in one
// column are merged into a bar that spans their least and greatest.
void DrawTableDisplay(Obj** table, oCoord x, oCoord y) {
  const Table* t = tableOf(table);
  const oCoord w = t->displaywidth, h = t->displayheight;
  const int32_t n = t->domain1.nvalues;
  double lo = 0, hi = 0;
  chartRange(t, &lo, &hi);
  const double scale = h / (hi - lo);
  // Bars grow from zero when the range holds it, otherwise from the edge of the range nearest to
  // zero.
  const double base = lo > 0 ? lo : (hi <= 0 ? hi : 0);
  const bool colours = t->iscomplex && oScreenDepth > 2;
  oColor colour = oBlack;
  oCoord left = x, right = x;
  double low = base, high = base;
  int32_t first = 0;
  for (int32_t i = 0; i < n; ++i) {
    // Rounded right edges spread the remainder: width 10 and 4 values give edges at 3, 5, 8 and
    // 10. The 64-bit product keeps long tables from overflowing.
    right = x + static_cast<oCoord>((int64_t{i + 1} * w + n / 2) / n);
    const double v = realPart(table, i);
    // A NaN leaves low and high alone, so by itself it gives a bar of no height; an infinity is
    // cut to the range by the clamps below.
    if (!std::isnan(v)) low = std::min(low, v), high = std::max(high, v);
    // The last value always gets a column. With width 10 and 21 values, value 19 already ends at
    // 10, so value 20 is drawn from 10 to 11.
    if (i == n - 1 && right <= left) right = left + 1;
    // No whole column is filled yet, so low, high and first carry over to the next value.
    if (right <= left) continue;
    low = std::clamp(low, lo, hi);
    high = std::clamp(high, lo, hi);
    // Up to 24 values leave a gap of 1 between bars. Heights are measured down from hi: with a
    // range of -1 to 3 and h = 40, the scale is 10 and a value of 2 fills from 10 to 30.
    oZone bar = {left + (n <= 24 ? 1 : 0), y + static_cast<oCoord>(std::floor((hi - high) * scale + 0.5)), right,
                 y + static_cast<oCoord>(std::floor((hi - low) * scale + 0.5)), 0, 0};
    if (colours) {
      // A merged bar takes the colour of the complex value in the middle of its group.
      const int32_t k = (first + i) / 2;
      const double* z = TableValues(table) + 2 * k;
      SetComplexColoring({z[0], z[1]}, &colour, 1);
    }
    DrawPort->paintZone(&bar, &colour);
    oTakeABreath();
    low = high = base;
    first = i + 1;
    left = right;
  }
  const oZone frame = {x - 2, tWhere.top + 1, right + 2, tWhere.top + 1 + h + 4, 0, 0};
  DrawPort->frameZone(&frame, dHalf, &oBlack, oSolid, 0);
}

void drawEditedNumber(Obj** table) {
  Obj** editnum = tableOf(table)->editnum;
  (*editnum)->sizeix = 1;
  DrawObj(editnum);
}
}  // namespace

void SizeFramedBox(int32_t columns, int32_t rows, int32_t* width, int32_t* height, int32_t* math) {
  *width = columns * dSixteen;
  *height = rows * dSixteen;
  *math = *height / 2;
}

void DrawFramedBox() { DrawPort->frameZone(&tWhere, dOne, &oBlack, oSolid, 0); }

// Sizing, drawing and clicks share this line height, so rows and presses stay in step when
// descending digits need more room.
int32_t TableLineHeight() { return dMainSize + (UpdatePrefs && UpdatePrefs->exprDigitsDescend ? dQuarterSize[0] : 0); }

// The clamp keeps the index within the six sizes of the table.
oPoint TableDetailsIconSize() { return kDetailsIconSizes[std::clamp(dIconIndex, 0, 5)]; }

// The closed size comes first and becomes detailsstart, the top of the details. With details
// shown, the height grows by the button row, three grid lines, a line for each value and margins.
// The column widths must be stored before GetTableCellLocation is asked for the edit number's
// place.
void SizeTable(Obj** table, int32_t* width, int32_t* height, int32_t* math) {
  SizeTableDisplay(table);
  dwSize(dOne, kSentence, TargetWidth(table), 2, tableOf(table)->lines, {&kTableIcons, tableOf(table)->funcname});
  // dwSize leaves its result in globals, so it is copied before more sizing can overwrite it.
  const oCoord sw = tWidth, sh = tHeight, sm = tMath;
  Table* t = tableOf(table);
  const oPoint icon = TableDetailsIconSize();
  t->displaystart = sw;
  *width = t->displaywidth + sw + icon.x + dFour;
  *height = std::max({sh, icon.y, t->displayheight + dFour}) + dTwo;
  *math = sm;
  t->detailsstart = *height;
  if (!t->showdetails) return;
  // With 5 shown digits the sample is 14 characters, "xe+0000-9.1234", which holds exactly 5
  // digits after the exponent and sign.
  const int sample = std::min(shownDigits() + 9, kLongestSample);
  t->numwidth = TxtWidth(0, dPlain, kSampleNumber, sample);
  const oZone& fw = (*t->funcname)->where;
  t->funcwidth = fw.right - fw.left;
  // A complex row needs three number columns: the domain value and the two parts.
  const oCoord details = t->iscomplex ? 3 * t->numwidth + 4 * dMainSize + t->funcwidth : 2 * t->numwidth + 9 * dMainSize;
  *width = std::max(*width, details);
  Obj** editnum = t->editnum;
  // The edit number is sized at size 1, the same that drawEditedNumber sets, and theSize is put
  // back for the caller.
  const int saved = theSize;
  theSize = 1;
  SizeObj(editnum);
  theSize = saved;
  t = tableOf(table);
  if (t->editval == kNoCell) {
    (*editnum)->hidden = 1;
  } else {
    oZone cell;
    GetTableCellLocation(table, t->editval, &cell);
    // Moves the number so that its maths axis falls on the cell's, whatever height the typed text
    // has.
    OffsetObj(editnum, cell.left - (*editnum)->where.left, cell.top + cell.math - (*editnum)->where.top - (*editnum)->where.math);
  }
  *height += (t->domain1.nvalues + 3) * TableLineHeight() + dMainSize + dSixteen + dFour;
}

// Gives a cell's zone relative to the table, for the grid and for value slots alike. It relies on
// detailsstart, numwidth and funcwidth, which SizeTable sets when the details are shown.
void GetTableCellLocation(Obj** table, int32_t whichval, oZone* zone) {
  const Table* t = tableOf(table);
  const oCoord lh = TableLineHeight(), dx = t->numwidth, dxp = t->numwidth + dDoubleSize[0];
  zone->left = 7 * dMainSize;
  zone->top = t->detailsstart + dMainSize + dEight + dTwo;
  switch (whichval) {
    case kEndCell: zone->left += dxp; break;
    case kCountCell: zone->top += lh; break;
    case kIncrementCell: zone->top += lh, zone->left += dxp; break;
    default: break;
  }
  if (whichval >= 0) {
    zone->left = t->funcwidth + dx + 4 * dMainSize;
    zone->top += 3 * lh + dFour;
    if (t->iscomplex) {
      // Slot 5 of a complex table is the second part of value 2: two lines down, one column to the
      // right.
      zone->top += (whichval / 2) * lh;
      if (whichval % 2) zone->left += dx;
    } else {
      zone->top += whichval * lh;
    }
  }
  // A sixteenth of the line is left free between rows: a line height of 16 gives a cell 15 high.
  zone->bottom = zone->top + (15 * lh) / 16;
  zone->right = zone->left + dx - (whichval < 0 ? dMainSize : 0);
  zone->math = dHalfSize[0];
  zone->base = zone->math;
}

void DrawTable(Obj** table) {
  const Table* t = tableOf(table);
  oZone band = tWhere;
  band.bottom = band.top + t->detailsstart;
  const oCoord x = tWhere.left + t->displaystart + 2, y = tWhere.top + 3;
  const oPoint icon = TableDetailsIconSize();
  const oZone button = {x + t->displaywidth + 4, tWhere.top + 1, x + t->displaywidth + 4 + icon.x,
                        tWhere.top + 1 + icon.y, 0, 0};
  // The sentence, chart and icon are drawn when the cache has no picture of the band. The details
  // lie outside the band, so editing a cell does not depend on the cached picture.
  if (CacheUndrawn(table, &band, occColorScreen)) {
    dwDrawUncached(table, kSentence, 2, t->lines, {sentenceIcons(table), t->funcname});
    DrawTableDisplay(table, x, y);
    DrawPropIcon(tableOf(table)->showdetails ? kDetailsShownIcons : kDetailsHiddenIcons, &button);
    dPropDots(table, 0);
  }
  EndCacheDrawn();
  if (!tableOf(table)->showdetails) return;
  oZone details = tWhere;
  details.top += tableOf(table)->detailsstart;
  // The details are not cached, so their area is cleared before the numbers are drawn again.
  DrawPort->eraseZone(&details);
  DrawTableDetails(table);
  // Comes last, so that neither the erasing nor the rows can cover the number being edited.
  if (tableOf(table)->editval != kNoCell) drawEditedNumber(table);
}
