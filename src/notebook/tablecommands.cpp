/*
 * Transforms the selected tables and shows each result as a new table. The two menu commands
 * differ only in the direction they pass on; the shared routine hands each result to the display
 * step, which inserts, lays out and selects it.
 */
#include "notebook/tablecommands.h"

#include <cstdio>

#include "base/dialogdesc.h"
#include "base/breath.h"
#include "base/error.h"
#include "expr/errors.h"
#include "expr/obj.h"
#include "expr/selection.h"
#include "expr/theory.h"
#include "layout/desize.h"
#include "layout/highlight.h"
#include "notebook/manipulate.h"
#include "numeric/fourier.h"
#include "numeric/table.h"

namespace {
void transformSelectedTables(bool inverse) {
  if (!TheSelection || !TheSelection[0].obj) return;
  HiliteSel(0);
  Sel saved[kMaxSelItems + 1];
  // Works from a copy, because displayTable changes the selection while the entries are still
  // being walked.
  SaveSel(saved);
  ZeroTheSel();
  for (const Sel* s = saved; s->obj; ++s) {
    Obj** prop = GetSelProp(s);
    if ((*prop)->type != 'N') ErrorNObj(kErrNotInATable, s->obj);
    displayTable(FourierOfTable(prop, inverse), prop);
  }
  oTakeABreath();
}
}  // namespace

void displayTable(Obj** newtable, Obj** oldtable) {
  oTakeABreath();
  InsertProp(newtable, oldtable);
  (*newtable)->level = static_cast<uint8_t>((*oldtable)->level + 1);
  DeSizeObj(newtable);
  Select(TableOf(newtable)->funcname, kSelWhole);
  ScrollToCurrentSel();
}

void FormatAnswerReal(char* field, double value) {
  // The field must hold kAnswerTextSize bytes; "%Lg" keeps six significant digits, so 1234567
  // shows as 1.23457e+06.
  std::snprintf(field, kAnswerTextSize, "%Lg", static_cast<long double>(value));
}

void DoFFT() { transformSelectedTables(false); }
void DoInverseFFT() { transformSelectedTables(true); }
