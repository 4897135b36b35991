#include "algebra/taylordialog.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/dialoghost.h"
#include "expr/dialogwidget.h"
#include "expr/hooks.h"
#include "platform/listbox.h"

namespace {
constexpr int16_t kVarList = 4, kPointList = 8, kMaxTerm = 10, kTermCount = 12;
constexpr int32_t kMostTerms = 99;
constexpr int16_t kCellHeight = 16;

const std::vector<Obj**>* offered = nullptr;
int32_t firstVariable = -1, firstPoint = -1;

// A variable in its row, drawn centred through the document layer as the
// dialog's expression is.
void drawOffered(oListBox* list, int cell) {
  if (!offered || cell < 0 || cell >= static_cast<int>(offered->size())) return;
  Obj** shown = DialogWidgetObj;
  DialogWidgetObj = (*offered)[cell];
  DocumentHooks().drawDialogObj(list);
  DialogWidgetObj = shown;
}

oListBox* offeredList(int16_t item, int32_t chosen) {
  const int rows = offered ? static_cast<int>(offered->size()) : 0;
  return oNewListBox(item, rows, chosen < rows ? chosen : -1, kCellHeight, drawOffered);
}

// Writes the number unless the item shows it already, so that the caret
// of a field being typed into stays where it is.
void setNumber(int16_t item, long n) {
  char text[16];
  std::snprintf(text, sizeof text, "%ld", n);
  if (std::strcmp(oGetDText(item), text) != 0) oSetDText(item, text);
}
}  // namespace

void OfferTaylorVariables(const std::vector<Obj**>* variables, int32_t variable, int32_t point) {
  offered = variables;
  firstVariable = variable;
  firstPoint = point;
}

oListBox* InitTaylorVarList() { return offeredList(kVarList, firstVariable); }
oListBox* InitTaylorEvalVarList() { return offeredList(kPointList, firstPoint); }

void TaylorEvalPointChosen(int16_t) {
  oSetDValue(6, 0);
  oSetDValue(7, 1);
}

void TaylorMaxTCheck() {
  const long typed = std::strtol(oGetDText(kMaxTerm), nullptr, 10);
  const long kept = std::clamp<long>(typed, 1, kMostTerms);
  setNumber(kMaxTerm, kept);
  setNumber(kTermCount, kept + 1);
}
