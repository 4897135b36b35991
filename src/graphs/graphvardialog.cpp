/*
 * Lets the user settle which variable plays which role in a new graph, and whether it is
 * dependent. gnQueryVariable stores the labels and the minor type in file variables, then runs the
 * dialog that has one row per needed variable. While it runs, the hooks read these variables and
 * the current lists to fill the list boxes, draw the labels and keep the check boxes consistent.
 * Once it is confirmed, the lists are emptied and rebuilt row by row from the answers.
 */
#include "graphs/graphvardialog.h"

#include <array>
#include <cstring>
#include <string>

#include "base/dialoghost.h"
#include "base/error.h"
#include "base/port.h"
#include "dialogs/gendialogs.h"
#include "dialogs/varlistbox.h"
#include "expr/dialogwidget.h"
#include "expr/lookup.h"
#include "expr/numbers.h"
#include "expr/variables.h"
#include "graphs/graphvars.h"
#include "graphs/newgraph.h"
#include "layout/engine.h"
#include "layout/ports.h"
#include "layout/text.h"
#include "layout/updateprefs.h"
#include "notebook/notebook.h"

namespace {
constexpr int32_t kNewConstantLabel = 627, kRealLabel = 620, kImagLabel = 621;
constexpr int32_t kSpaceRowText = 617, kOtherRowText = 618, kHeightRowText = 619;
constexpr int kMaxRows = 5;
constexpr int16_t kFirstCheckItem = 8;

// The hooks are handed little more than a row number, so gnQueryVariable must set these before the
// dialog runs.
std::string arbitraryLabel, realLabel, imagLabel;
int32_t qvminortype = 0;

std::string messageText(int32_t id) {
  const char* text = oGetString(id);
  return text ? text : "";
}

// The check boxes lie three items apart: row 0 has item 8, row 2 item 14.
int16_t depCheckID(int32_t row) { return static_cast<int16_t>(kFirstCheckItem + 3 * row); }

// The variable a row shows at first: a listed space variable for a space
// row, a listed other variable for a later one; null when none is listed
// or it is not knowable.
Obj** rowVariable(int32_t row) {
  // Later rows count from the end of the space rows: with two spaces needed, row 2 shows entry 0
  // of gnAbstracts.
  const bool space = row < gnSpaces.need;
  const gnVarList& list = space ? gnSpaces : gnAbstracts;
  const int32_t index = space ? row : row - gnSpaces.need;
  if (index >= list.n) return nullptr;
  Obj** v = list.var(index);
  return IsKnowable(v) ? v : nullptr;
}

bool isComplexPlaneRow(int32_t row) { return qvminortype == 196 && row < 2; }

// Adds a row's variable to the lists.
void update(int32_t minortype, int32_t value, int32_t row, bool dependent) {
  if (value < 0) return;
  Obj** v = GetVarListBox(value);
  // Null means that the row's label entry was chosen instead of a variable. The first two rows of
  // type 196 then get the real or imaginary part's name, other rows a new constant.
  if (!v) {
    if (minortype == 196 && row < 2) {
      v = NewSym((row == 0 ? realLabel : imagLabel).c_str());
    } else {
      v = NewArbitraryConstant('v');
    }
  }
  // Each row enters one list for its role and one for its dependence; both refer to the same entry
  // of gnVars. That array keeps its own copy, so v is disposed here.
  gnAddToList(row < gnSpaces.need ? &gnSpaces : &gnAbstracts, v);
  gnAddToList(dependent ? &gnDeps : &gnIndeps, v);
  DispObj(v);
}

void preflightListed() {
  for (int32_t i = 0; i < gnSpaces.n; ++i) {
    if ((*gnSpaces.var(i))->type != '\'') PreflightVarListBox(gnSpaces.var(i));
  }
  for (int32_t i = 0; i < gnAbstracts.n; ++i) PreflightVarListBox(gnAbstracts.var(i));
}

struct RowAnswers {
  int32_t* var;
  uint8_t* dep;
};

// Presets the rows' checks, runs the dialog and reads the rows back in
// the notebook, whose counter numbers the new constants of null entries.
template <class Answers, size_t N>
bool runRows(int32_t (*run)(Answers*), Answers* answers, const std::array<RowAnswers, N>& rows) {
  // The presets are read from the old gnDeps and gnIndeps, so this has to come before the lists
  // are reset.
  for (size_t i = 0; i < N; ++i) *rows[i].dep = getDepCheck(static_cast<int32_t>(i), N) ? 1 : 0;
  int32_t status = 0;
  {
    // The block ends before the answers are read, so the destructor has put the notebook back by
    // the time update makes new constants.
    StayInNotebook stay;
    status = run(answers);
  }
  if (status == 0) return false;
  // Only the lists are reset; the equation, table and vector form found in the selection stay
  // valid for the graph.
  gnResetLists();
  for (size_t i = 0; i < N; ++i) update(qvminortype, *rows[i].var, static_cast<int32_t>(i), *rows[i].dep != 0);
  return true;
}

// The answer structs have no common layout, so each case passes pointers to its fields and runRows
// can treat them alike. Five rows fall to the default; the caller has asserted the range of 2 to
// 5.
bool runDialogOf(int32_t rows) {
  switch (rows) {
    case 2: {
      GraphVar2Answers a = {};
      return runRows<GraphVar2Answers, 2>(DoGraphVar2Dialog, &a, {{{&a.Var0, &a.Dep0}, {&a.Var1, &a.Dep1}}});
    }
    case 3: {
      GraphVar3Answers a = {};
      return runRows<GraphVar3Answers, 3>(DoGraphVar3Dialog, &a,
                                          {{{&a.Var0, &a.Dep0}, {&a.Var1, &a.Dep1}, {&a.Var2, &a.Dep2}}});
    }
    case 4: {
      GraphVar4Answers a = {};
      return runRows<GraphVar4Answers, 4>(
          DoGraphVar4Dialog, &a, {{{&a.Var0, &a.Dep0}, {&a.Var1, &a.Dep1}, {&a.Var2, &a.Dep2}, {&a.Var3, &a.Dep3}}});
    }
    default: {
      GraphVar5Answers a = {};
      return runRows<GraphVar5Answers, 5>(DoGraphVar5Dialog, &a,
                                          {{{&a.Var0, &a.Dep0},
                                            {&a.Var1, &a.Dep1},
                                            {&a.Var2, &a.Dep2},
                                            {&a.Var3, &a.Dep3},
                                            {&a.Var4, &a.Dep4}}});
    }
  }
}
}  // namespace

StayInNotebook::StayInNotebook() : notebook_(ActiveNotebook) {}

StayInNotebook::~StayInNotebook() {
  // When no notebook was active at the start, nothing is put back.
  if (notebook_ && ActiveNotebook != notebook_) SetActiveNotebook(notebook_);
}

bool gnQueryVariable(Obj** prop, int32_t minortype) {
  arbitraryLabel = messageText(kNewConstantLabel);
  realLabel = messageText(kRealLabel);
  imagLabel = messageText(kImagLabel);
  qvminortype = minortype;
  preflightListed();
  PrepVarListBox(1, 0, 1, 1);
  const int32_t rows = gnSpaces.need + gnAbstracts.need;
  oASSERT(rows >= 2 && rows <= kMaxRows);
  DialogWidgetObj = prop ? Slot(prop, 0) : nullptr;
  bool chosen = false;
  // An error is held back until DialogWidgetObj is cleared, then raised again by oCheck; otherwise
  // the pointer to the statement would outlive the dialog.
  const int16_t code = oPROTECT(chosen = runDialogOf(rows));
  DialogWidgetObj = nullptr;
  oCheck(code);
  return chosen;
}

oListBox* InitGraphVarListBox(int32_t item, int32_t row) {
  if (isComplexPlaneRow(row)) return NewVarListBox(item, nullptr, (row == 0 ? realLabel : imagLabel).c_str());
  return NewVarListBox(item, rowVariable(row), arbitraryLabel.c_str());
}

void DrawGraphVarLabel(int32_t row, oGraphPort* port) {
  const char letter = spacelabel[row];
  const int32_t id = row < gnSpaces.need ? kSpaceRowText : (letter == 'A' ? kHeightRowText : kOtherRowText);
  const std::string text = messageText(id);
  // The text is split at its %c so that the letter can be set as an expression between two plain
  // strings: "axis %c:" gives "axis " and ":". Without a %c the whole text comes first and the
  // letter follows it.
  const size_t mark = text.find("%c");
  const std::string before = text.substr(0, mark);
  const std::string after = mark == std::string::npos ? "" : text.substr(mark + 2);
  oZone zone = port->portzone;
  oInsetZone(&zone, dOne, dOne);
  const oCoord baseline = (zone.top + zone.bottom) / 2 + dQuarterSize[0];
  oGraphPort* const saved = DrawPort;
  SetDrawPort(port);
  oCoord x = zone.left;
  port->drawString(before.c_str(), dPlain[0], x, baseline);
  x += port->stringWidth(before.c_str(), dPlain[0]);
  const char run[2] = {letter, 0};
  oZone letterZone = {};
  SizeTxt(0, dPlain, run, &letterZone);
  // Moves the letter so that its left edge is at x and its base, measured from its top, falls on
  // the baseline of the plain text.
  oOffsetZone(&letterZone, x - letterZone.left, baseline - letterZone.top - letterZone.base);
  DrawTxt(0, dPlain, run, &letterZone);
  x += TxtWidth(0, dPlain, run, 1);
  port->drawString(after.c_str(), dPlain[0], x, baseline);
  SetDrawPort(saved);
}

// A variable in just one of gnDeps and gnIndeps decides its own check. When it is in both or in
// neither, the last row counts as the dependent one. Rows without a variable, and the two
// complex-plane rows, take depdefaults.
bool getDepCheck(int32_t row, int32_t rows) {
  const bool last = row == rows - 1;
  Obj** v = isComplexPlaneRow(row) ? nullptr : rowVariable(row);
  if (!v) return depdefaults[row] != 0;
  const bool dependent = IsInList(&gnDeps, v), independent = IsInList(&gnIndeps, v);
  if (dependent && independent) return last;
  if (dependent) return true;
  if (independent) return false;
  return last;
}

void gnvUpdateChecks(int32_t changed, int32_t rows) {
  int32_t count = 0;
  for (int32_t i = 0; i < rows; ++i) count += oGetDValue(depCheckID(i)) != 0;
  // The search starts after the changed row, so the box just clicked is reached last. With three
  // rows, one dependent needed and row 0 checked, a click on row 1 gives two checks; row 2 is
  // passed over and row 0 is cleared. The guard ends the loop when the needed number cannot be
  // reached.
  for (int32_t guard = 0; count != gnDeps.need && guard < 2 * rows; ++guard) {
    changed = (changed + 1) % rows;
    const bool checked = oGetDValue(depCheckID(changed)) != 0;
    if (count < gnDeps.need && !checked) {
      oSetDValue(depCheckID(changed), 1);
      ++count;
    } else if (count > gnDeps.need && checked) {
      oSetDValue(depCheckID(changed), 0);
      --count;
    }
  }
  // Greying comes after the count is corrected, so fixed boxes also show a consistent state.
  if (gnDepChangeAllowed) return;
  for (int32_t i = 0; i < rows; ++i) oEnableDItem(depCheckID(i), false);
}

// The buffer serves as input and output and must be as large as answers.Text, since the last byte
// of that size is written.
bool AskTagText(char* text) {
  StayInNotebook stay;
  TagTextAnswers answers = {};
  std::strncpy(answers.Text, text, sizeof answers.Text - 1);
  if (DoTagTextDialog(&answers) == 0) return false;
  std::strncpy(text, answers.Text, sizeof answers.Text - 1);
  text[sizeof answers.Text - 1] = 0;
  return true;
}
