/*
 * Turns presses and keys in a table into a new selected cell, changed values or a changed number
 * of values. A press is tried on the details button, then on the four buttons, then on the cells,
 * at places worked out from tWhere and the table's record. Editing goes through one number node:
 * ReSelectTable commits its text to the old cell before loading the new cell's value, so moves,
 * clicks and deletion call it instead of setting editval themselves. Cells from 0 up are slots in
 * the value array; the cells of the grid above have negative numbers.
 */
#include "layout/tableclicks.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/selection.h"
#include "layout/clicks.h"
#include "layout/desize.h"
#include "layout/engine.h"
#include "layout/ports.h"
#include "layout/propclicks.h"
#include "layout/tablelayout.h"
#include "layout/typing.h"
#include "notebook/dependencies.h"
#include "notebook/notebook.h"
#include "notebook/tablebuttons.h"
#include "notebook/views.h"
#include "numeric/table.h"
#include "numeric/tablebuild.h"

namespace {
constexpr int32_t kCmdNextCellDown = 0x6304;
constexpr int32_t kCmdReturn = 0x6603;

Table* tableOf(Obj** table) { return TableOf(table); }
Obj** editNumber(Obj** table) { return tableOf(table)->editnum; }
// A complex table keeps two doubles a value, the real part first, so 3 complex values make 6
// slots.
int32_t slotsOf(Obj** table) { return tableOf(table)->domain1.nvalues * (tableOf(table)->iscomplex ? 2 : 1); }
int32_t textLength(Obj** obj) { return static_cast<int32_t>(std::strlen((*obj)->data.strval)); }

void setText(Obj** num, const char* text) { std::snprintf((*num)->data.strval, kStrvalSize, "%s", text); }

double cellValue(Obj** table, int32_t cell) {
  const TableDomain& d = tableOf(table)->domain1;
  switch (cell) {
    case kStartCell: return d.start;
    // The end is derived, not stored: start 0, 5 values and increment 0.5 give 0 + 4 * 0.5 = 2.
    case kEndCell: return d.start + (d.nvalues - 1) * d.incr;
    case kCountCell: return d.nvalues;
    case kIncrementCell: return d.incr;
    default: return TableValues(table)[cell];
  }
}

oZone absolute(const oZone& z) {
  oZone a = z;
  oOffsetZone(&a, tWhere.left, tWhere.top);
  return a;
}

void detailshandler(unsigned char* arg, oPane*) {
  Obj** table = reinterpret_cast<Obj**>(arg);
  // The cell edit ends before the details open or close, so no cell is being edited when they are
  // next shown.
  ReSelectTable(table, kNoCell);
  tableOf(table)->showdetails = !tableOf(table)->showdetails;
  DeSizeObj(table);
  ChangeNotebook();
  ScrollToSel(table, kSelWhole);
}

bool ClickDetailsButton(Obj** table, oPoint* downpt) {
  const Table* t = tableOf(table);
  const oPoint icon = TableDetailsIconSize();
  // The 6 is made up of the 2 and the 4 that DrawTable puts before and after the chart; the two
  // places must agree.
  oZone button = {tWhere.left + t->displaystart + t->displaywidth + 6, tWhere.top + 1, 0, 0, 0, 0};
  button.right = button.left + icon.x;
  button.bottom = button.top + icon.y;
  oInsetZone(&button, dHalf, dHalf);
  if (!oPtInZone(&button, downpt) || !ActiveView) return false;
  TrackRectButton(&button, ActiveView, detailshandler, reinterpret_cast<unsigned char*>(table));
  return true;
}

void (*const kButtonActions[4])(Obj**) = {TableSave, TableLoad, TableCopy, TablePaste};

Obj** pressedTable = nullptr;
void runButton(unsigned char* arg, oPane*) { kButtonActions[*arg](pressedTable); }

bool ClickHeaderButtons(Obj** table, oPoint* downpt, Sel* sel) {
  const oCoord y0 = tWhere.top + tableOf(table)->detailsstart;
  if (downpt->y < y0 || downpt->y > y0 + dMainSize + 6) return false;
  const oCoord bw = (tWhere.right - tWhere.left - dDoubleSize[0]) / 4;
  if (bw <= 0 || downpt->x < tWhere.left + dMainSize) return false;
  // These are the quarter-width columns of DrawButtons. With bw 50, a press 120 right of the first
  // button's left edge gives 2, the Copy button. A result above 3 lies past the last button and is
  // left to the cells.
  const int32_t i = (downpt->x - tWhere.left - dMainSize) / bw;
  if (i > 3 || !ActiveView) return false;
  oZone button = {tWhere.left + dMainSize + i * bw + 1, y0 + 2, 0, y0 + dMainSize + 4, 0, 0};
  button.right = button.left + bw - 3;
  ZeroSel(sel);
  // The handler takes its argument as a pointer, so the index is static and still valid should the
  // handler run after this function returns. The table reaches it through pressedTable.
  static unsigned char index;
  index = static_cast<unsigned char>(i);
  pressedTable = table;
  TrackRectButton(&button, ActiveView, runButton, &index);
  return true;
}

// The cell under a press among the details, kNoCell when none.
int32_t cellAt(Obj** table, const oPoint* downpt) {
  const Table* t = tableOf(table);
  const oCoord lh = TableLineHeight();
  const oCoord y0 = tWhere.top + t->displayheight + dMainSize + dEight;
  if (downpt->y < y0) return kNoCell;
  oZone z;
  if (downpt->y >= y0 + 3 * lh) {
    GetTableCellLocation(table, 0, &z);
    z = absolute(z);
    if (downpt->x < z.left || t->domain1.nvalues == 0) return kNoCell;
    // The clamp gives a press below the last row to that row, and one slightly above the first row
    // to row 0.
    const int32_t row = std::clamp((downpt->y - z.top) / lh, 0, t->domain1.nvalues - 1);
    // Row 2 of a complex table is slot 4, or slot 5 when the press is right of the first column.
    return t->iscomplex ? 2 * row + (downpt->x > z.right ? 1 : 0) : row;
  }
  GetTableCellLocation(table, kStartCell, &z);
  z = absolute(z);
  if (downpt->y > z.bottom) return downpt->x > z.right ? kIncrementCell : kCountCell;
  return downpt->x > z.right ? kEndCell : kStartCell;
}

// A click on a cell edits it with its number selected whole, so that what
// is typed replaces it; a drag over the number being edited selects part
// of it.
bool ClickHeaderValues(Obj** table, oPoint* downpt, oPoint* uppt, Sel* sel) {
  const int32_t cell = cellAt(table, downpt);
  if (cell == kNoCell) return false;
  // A press in the cell already being edited does not reload it, so a drag can select within the
  // text as it stands.
  if (cell != tableOf(table)->editval) ReSelectTable(table, cell);
  const bool dragged = downpt->x != uppt->x || downpt->y != uppt->y;
  if (dragged && ClickIsIn(editNumber(table), downpt, uppt, sel)) return true;
  SetStrSel(sel, editNumber(table), 0, textLength(editNumber(table)));
  return true;
}

void selectWholeNumber(Obj** table) { SelectStr(editNumber(table), 0, textLength(editNumber(table))); }

// Grows the table by one NaN value, as typing on past its end does.
void appendValue(Obj** table) {
  ForeModify(table);
  ResizeTable(table, tableOf(table)->domain1.nvalues + 1, true);
  ChangeObj(table);
  DeSizeObj(table);
}

void moveToNextCell(Obj** table) {
  const int32_t cell = tableOf(table)->editval;
  if (cell == kNoCell) return;
  // Leaving the last slot, or the increment cell of an empty table, adds a value first, so that
  // the next cell exists when ReSelectTable reads it. With 3 complex values, leaving slot 5 adds a
  // fourth value and goes to slot 6, its real part.
  if (cell >= 0 ? cell == slotsOf(table) - 1 : cell == kIncrementCell && slotsOf(table) == 0) appendValue(table);
  // The grid cells are numbered in the order start, end, count, increment, so adding 1 walks
  // through them; value slot 0 follows the increment.
  ReSelectTable(table, cell == kIncrementCell ? 0 : cell + 1);
}

// The edit number's text replaced, selected whole and committed.
void replaceNumber(Obj** table, const char* text) {
  Obj** num = editNumber(table);
  ForeModify(num);
  setText(num, text);
  selectWholeNumber(table);
  KChangeObj(num);
  RefreshTable(table);
}

// Removes a whole value, both parts when complex, and edits the slot before it. In a table of 4
// complex values, slot 5 gives k = 2: the 2 doubles of value 3 move down, nvalues becomes 3 and
// slot 3 is edited. Deleting value 0 goes back to the increment cell. The edited cell must be a
// value slot, not a grid cell.
void deleteValue(Obj** table) {
  const int32_t cell = tableOf(table)->editval;
  const bool complex = tableOf(table)->iscomplex;
  const int32_t k = complex ? cell / 2 : cell;
  ForeModify(table);
  // Ending the edit first means that the count and the array are read after the commit, and that
  // the edit number is not tied to a slot about to vanish.
  ReSelectTable(table, kNoCell);
  const int32_t parts = complex ? 2 : 1, n = tableOf(table)->domain1.nvalues;
  double* values = TableValues(table);
  std::memmove(values + k * parts, values + (k + 1) * parts, sizeof(double) * parts * (n - k - 1));
  tableOf(table)->domain1.nvalues = n - 1;
  ReSelectTable(table, k == 0 ? kIncrementCell : k * parts - 1);
  Obj** num = editNumber(table);
  SelectStr(num, textLength(num), textLength(num));
  ChangeObj(table);
  DeSizeObj(table);
}
}  // namespace

bool ClickTable(Obj** table, oPoint* downpt, oPoint* uppt, Sel* sel) {
  // The details button lies in the band that shows even when the details are closed, so it is
  // tried before showdetails is tested.
  if (ClickDetailsButton(table, downpt)) {
    SetWholeSel(sel, nullptr, 0);
    return true;
  }
  if (!tableOf(table)->showdetails) return false;
  return ClickHeaderButtons(table, downpt, sel) || ClickHeaderValues(table, downpt, uppt, sel);
}

bool RClickTable(Obj** table, oPoint* downpt, oPoint* uppt, Sel* sel) { return ClickTable(table, downpt, uppt, sel); }

bool IsTableEditNumber(Obj** obj) {
  Obj** parent = (*obj)->parent;
  return parent && (*parent)->type == 'N' && (*obj)->parentindex == 1;
}

void ReSelectTable(Obj** table, int32_t newi) {
  // This must come before editval changes, because the pending text still belongs to the old cell.
  // The new cell's value is read afterwards, when the commit is done.
  RefreshTable(table);
  Table* t = tableOf(table);
  t->editval = newi;
  t->numbermod = 0;
  Obj** num = t->editnum;
  (*num)->hidden = newi == kNoCell;
  if (newi != kNoCell) {
    char text[kStrvalSize];
    FormatReal(cellValue(table, newi), text, false, 0);
    setText(num, text);
  }
  DeSizeObj(table);
}

Obj** TableName(Obj** table) { return tableOf(table)->funcname; }

void clTable(Obj** table, oPoint* downpt, oPoint* uppt, Sel* sel) {
  if (ClickIsIn(TableName(table), downpt, uppt, sel)) return;
  if (ClickTable(table, downpt, uppt, sel)) return;
  cAllProps(table, downpt, uppt, sel, true);
}

void TableKeystroke(Sel* sel) {
  Obj** num = sel->obj;
  Obj** table = (*num)->parent;
  switch (thechar) {
    case '?': return replaceNumber(table, "?");
    case kInfinityChar: {
      // A leading minus is kept: "-5" becomes minus infinity, while "5" takes text + 1, which
      // skips the minus.
      const char text[3] = {'-', static_cast<char>(kInfinityChar), 0};
      return replaceNumber(table, (*num)->data.strval[0] == '-' ? text : text + 1);
    }
    case '-':
      InsStr(sel);
      return RefreshTable(table);
    case kCmdNextCellDown:
    case kCmdReturn:
    case kCmdNewAssumption:
    case ',':
    case ' ':
    case ';':
      moveToNextCell(table);
      return selectWholeNumber(table);
    default: Select(num, sel->whole);
  }
}

// What happens depends on the state: text is cleared; an empty grid cell gets "?" selected whole,
// as the grid's cells cannot be removed; an empty value cell is deleted together with its value.
void TableBS(Obj** table) {
  Obj** num = editNumber(table);
  if (textLength(num) > 0) {
    ForeModify(num);
    setText(num, "");
    SelectStr(num, 0, 0);
    KChangeObj(num);
    return;
  }
  if (tableOf(table)->editval < 0) {
    setText(num, "?");
    Select(num, kSelWhole);
    return;
  }
  deleteValue(table);
}
