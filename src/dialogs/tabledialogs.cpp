/*
 * Runs three modal dialogs through one shared template, which opens the dialog, loops over its
 * hits and reads the items back. Each runner works on a local copy of the caller's record: repaint
 * hooks reach the live widgets through that copy, and the caller's record stays untouched until
 * the last step of reading back. That step also runs after Cancel, so a caller must go by the
 * returned status and not by changed fields. Widget pointers are cleared in the caller's record
 * before a runner returns.
 */
#include "dialogs/tabledialogs.h"

#include <cstdio>
#include <memory>

#include "base/dialoghost.h"
#include "base/error.h"
#include "base/nativeport.h"
#include "base/window.h"
#include "layout/dialogwidget.h"
#include "notebook/newtable.h"
#include "notebook/odecommand.h"
#include "platform/dialogwidget.h"
#include "platform/listbox.h"
#include "shell/dialogitems.h"
#include "shell/dialogs.h"

namespace {
constexpr int32_t kMethodMenu = 179;

template <class Answers>
Answers& running() {
  // The cast is unchecked: a hook must name the record type its own dialog was opened with, or it
  // takes other data for ports.
  return *static_cast<Answers*>(mTheAnswerStruct);
}

// The field must have room for kAnswerTextSize characters; longer item text is cut to fit with its
// ending zero. Passing the text through "%s" keeps a percent sign typed by the user from being
// read as a format.
void copyText(char* field, int16_t item) { std::snprintf(field, kAnswerTextSize, "%s", oGetDText(item)); }

// The four range fields of dialogs 824 and 825, by their items.
struct RangeItems {
  // The constants below fill this by position and all four members share a type, so a swapped pair
  // would compile and exchange two fields.
  int16_t start, end, count, step;
};

template <class Answers>
void setRangeTexts(const Answers& a, RangeItems items) {
  oSetDText(items.start, a.StartVal);
  oSetDText(items.end, a.EndVal);
  oSetDText(items.count, a.NumPoints);
  oSetDText(items.step, a.Separation);
}

template <class Answers>
void copyRangeTexts(Answers& a, RangeItems items) {
  copyText(a.StartVal, items.start);
  copyText(a.EndVal, items.end);
  copyText(a.NumPoints, items.count);
  copyText(a.Separation, items.step);
}

constexpr RangeItems kNewTableRange = {kNTStart, kNTEnd, kNTCount, kNTIncrement};
constexpr RangeItems kODERange = {kODEStart, kODEEnd, kODEPoints, kODESeparation};

// The shape of every runner: the dialog opened at its remembered place,
// its items set up, run until a closing item sets the status, reacting to
// each hit, and its items read back; an error on the way closes it and is
// raised again, the answers as they came.
template <class SetUp, class React, class ReadBack>
int32_t runTableDialog(int16_t id, int16_t ok, int16_t cancel, void* answers, oPoint* dialogpos, SetUp&& setUp,
                       React&& react, ReadBack&& readBack) {
  mOpenDialog(id, ok, cancel, -1, -1, -1, -1, -1, -1, -1, answers, dialogpos);
  const int16_t code = oPROTECT({
    setUp();
    mPrepareDialog();
    while (oDialogStatus < 0) {
      int16_t item = 0;
      mRunDialog(&item, dialogpos);
      // The status is shared with the reactions, so one of them can end the loop too, as a double
      // click in the variable list does.
      if (item == ok) oDialogStatus = 1;
      else if (item == cancel) oDialogStatus = 0;
      else react(item);
    }
    mResetThePort();
    readBack();
  });
  mCloseDialog();
  oCheck(code);
  return oDialogStatus;
}

void RepaintNewTableDialog(int16_t item) {
  NewTableAnswers& a = running<NewTableAnswers>();
  // Set-up stores the port before it registers this hook; the null test covers a record whose port
  // is not set.
  if (item == kNTExpression && a.ExpressionPort) DrawDialogWidgetObj(a.ExpressionPort);
  if (item == kNTVariables && a.FVariablePort) a.FVariablePort->repaint();
}

void RepaintODEIndepDialog(int16_t item) {
  ODEIndepAnswers& a = running<ODEIndepAnswers>();
  if (item == kODEMethod && a.mAlgorithmPtr) mDrawDlgPopup(a.mAlgorithmPtr);
  if (item == kODEEquation && a.EquationPort) DrawDialogWidgetObj(a.EquationPort);
}

void RepaintODEDepDialog(int16_t item) {
  ODEDepAnswers& a = running<ODEDepAnswers>();
  if (item == kODEDepVariable && a.VarDisplayPort) DrawDialogWidgetObj(a.VarDisplayPort);
}
}  // namespace

void FormatAnswerReal(char* field, double value) {
  // "%Lg" reads a long double, hence the cast, and keeps six significant digits: 0.1234567 becomes
  // "0.123457" and 1000000 becomes "1e+06".
  std::snprintf(field, kAnswerTextSize, "%Lg", static_cast<long double>(value));
}

int32_t DoNewTableDialog(NewTableAnswers* answers) {
  static oPoint dialogpos = {0, 0};
  NewTableAnswers a = *answers;
  // Declared outside the set-up step so that the widgets are still there when mCloseDialog runs;
  // they are deleted when this function ends.
  std::unique_ptr<oDlgWidget> expression;
  std::unique_ptr<oListBox> variables;
  const int32_t status = runTableDialog(
      824, kNTOK, kNTCancel, &a, &dialogpos,
      [&] {
        oSetRadio(kNTReal, kNTComplex, a.Real);
        oSetCheck(kNTRecursive, a.Recursive);
        expression.reset(mInitDlgWidget(kNTExpression));
        a.ExpressionPort = expression.get();
        mRegisterUserItem(kNTExpression, RepaintNewTableDialog);
        mRegisterUserItem(kNTVariables, RepaintNewTableDialog);
        variables.reset(InitNTBox());
        a.FVariablePort = variables.get();
        setRangeTexts(a, kNewTableRange);
      },
      [&](int16_t item) {
        mClickRadio(kNTReal, kNTComplex, item);
        if (item == kNTRecursive) mClickCheck(item);
        // click() has to come first in the test, since it handles the hit; a double click it
        // accepts then counts as OK.
        if (item == kNTVariables && variables->click() && oDoubleClick) oDialogStatus = 1;
        // Start, end and count share one hook and the increment has its own, so the edited field
        // decides which hook runs.
        if (item == kNTStart || item == kNTEnd || item == kNTCount) NTRecalcIncr();
        if (item == kNTIncrement) NTChangeSeparation();
      },
      [&] {
        a.Real = oGetRadio(kNTReal, kNTComplex);
        a.Recursive = oGetCheck(kNTRecursive);
        a.FVariable = variables->getValue();
        copyRangeTexts(a, kNewTableRange);
        *answers = a;
      });
  // Reading back copied the addresses of widgets that die with this function, so they are cleared
  // here.
  answers->ExpressionPort = nullptr;
  answers->FVariablePort = nullptr;
  return status;
}

int32_t DoODEIndepDialog(ODEIndepAnswers* answers) {
  static oPoint dialogpos = {0, 0};
  ODEIndepAnswers a = *answers;
  mDialogPopup method = {};
  std::unique_ptr<oDlgWidget> equation;
  const int32_t status = runTableDialog(
      825, kODEIndepOK, kODEIndepCancel, &a, &dialogpos,
      [&] {
        mInitDlgPopup(&method, kODEMethod, kMethodMenu, a.Algorithm);
        // The record now points at a local variable, which the repaint hook needs to draw the
        // popup and which is gone once this function returns.
        a.mAlgorithmPtr = &method;
        mRegisterUserItem(kODEMethod, RepaintODEIndepDialog);
        equation.reset(mInitDlgWidget(kODEEquation));
        a.EquationPort = equation.get();
        mRegisterUserItem(kODEEquation, RepaintODEIndepDialog);
        setRangeTexts(a, kODERange);
      },
      [&](int16_t item) {
        if (item == kODEMethod) mClickDlgPopup(&method);
        // The split differs from dialog 824: here the separation goes with start and end, and the
        // number of points has the hook of its own.
        if (item == kODEStart || item == kODEEnd || item == kODESeparation) ODERecalcNPoints();
        if (item == kODEPoints) ODERecalcIncr();
      },
      [&] {
        a.Algorithm = oGetPopup(kODEMethod);
        copyRangeTexts(a, kODERange);
        *answers = a;
      });
  answers->mAlgorithmPtr = nullptr;
  answers->EquationPort = nullptr;
  return status;
}

int32_t DoODEDepDialog(ODEDepAnswers* answers) {
  static oPoint dialogpos = {0, 0};
  ODEDepAnswers a = *answers;
  std::unique_ptr<oDlgWidget> variable;
  const int32_t status = runTableDialog(
      826, kODEDepOK, kODEDepCancel, &a, &dialogpos,
      [&] {
        variable.reset(mInitDlgWidget(kODEDepVariable));
        a.VarDisplayPort = variable.get();
        mRegisterUserItem(kODEDepVariable, RepaintODEDepDialog);
        oSetDText(kODEDepStart, a.StartVal);
      },
      [](int16_t) {},
      [&] {
        copyText(a.StartVal, kODEDepStart);
        *answers = a;
      });
  answers->VarDisplayPort = nullptr;
  return status;
}
