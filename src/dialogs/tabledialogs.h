// The dialogs of the table commands: 824 asks for the range of a new
// table, 825 for the range, points and method of differential equations,
// 826 for the start value of one of their variables. Each runner fills the
// items from its answers record, runs the dialog until OK or Cancel and
// copies the items back; while it runs, edits of the range fields call the
// command's hooks, which keep the start, end, count and increment in
// agreement.
#pragma once

#include <cstdint>

#include "base/dialogdesc.h"

struct mDialogPopup;
class oDlgWidget;
class oListBox;

struct NewTableAnswers {
  int32_t Real;  // 0 real values, 1 complex values
  uint8_t Recursive;
  oDlgWidget* ExpressionPort;
  int32_t FVariable;  // the chosen cell of the variable list
  oListBox* FVariablePort;
  char StartVal[kAnswerTextSize];
  char EndVal[kAnswerTextSize];
  char NumPoints[kAnswerTextSize];
  char Separation[kAnswerTextSize];
};

struct ODEIndepAnswers {
  int32_t Algorithm;  // 0 Runge-Kutta, 1 Euler
  mDialogPopup* mAlgorithmPtr;
  oDlgWidget* EquationPort;
  char StartVal[kAnswerTextSize];
  char EndVal[kAnswerTextSize];
  char NumPoints[kAnswerTextSize];
  char Separation[kAnswerTextSize];
};

struct ODEDepAnswers {
  oDlgWidget* VarDisplayPort;
  char StartVal[kAnswerTextSize];
};

// Items of the dialogs.
enum : int16_t {
  kNTOK = 1,
  kNTCancel = 2,
  kNTReal = 5,
  kNTComplex = 6,
  kNTRecursive = 7,
  kNTExpression = 9,
  kNTVariables = 11,
  kNTStart = 13,
  kNTEnd = 15,
  kNTCount = 17,
  kNTIncrement = 20,
};
enum : int16_t {
  kODEIndepOK = 1,
  kODEIndepCancel = 2,
  kODEMethod = 5,
  kODEEquation = 6,
  kODEStart = 8,
  kODEEnd = 10,
  kODEPoints = 12,
  kODESeparation = 15,
};
enum : int16_t {
  kODEDepOK = 1,
  kODEDepCancel = 2,
  kODEDepVariable = 3,
  kODEDepStart = 5,
};

// A real as the range fields show it ("%Lg").
void FormatAnswerReal(char* field, double value);

// 1 for OK, 0 for Cancel.
int32_t DoNewTableDialog(NewTableAnswers* answers);
int32_t DoODEIndepDialog(ODEIndepAnswers* answers);
int32_t DoODEDepDialog(ODEDepAnswers* answers);
