#include "expr/errors.h"

#include <cmath>

#include "base/error.h"
#include "base/errordialog.h"
#include "base/memory.h"
#include "expr/numbers.h"
#include "expr/obj.h"

Obj** ErrorObj = nullptr;

namespace {
constexpr int kDialogOK = 1;  // the error dialog closes only with OK

void releaseErrorObj() {
  Obj** copy = ErrorObj;
  ErrorObj = nullptr;
  DispObj(copy);
}

// Makes owned (a node of our own, or null) the shown expression, to be
// released when the error is dropped.
void installErrorObj(Obj** owned) {
  releaseErrorObj();
  ErrorObj = owned;
  oErrorAux = errorauxproc;
  oErrorDrop = releaseErrorObj;
}

// Copying recurses through the tree, so with the stack nearly used up (the
// reason for many of these errors) the expression is not shown.
Obj** shownCopy(Obj** obj) { return obj && !oStackOverflow() ? DupObj(obj) : nullptr; }
}  // namespace

void SetErrorNObj(Obj** obj) { installErrorObj(shownCopy(obj)); }

void ResetErrorNObj() {
  releaseErrorObj();
  oErrorAux = nullptr;
  oErrorDrop = nullptr;
}

void ErrorNObj(int16_t code, Obj** obj) {
  SetErrorNObj(obj);
  oError(code);
}

int ErrorNObjDialog(int16_t code, Obj** obj) {
  SetErrorNObj(obj);
  oErrorDialog(code);
  ResetErrorNObj();
  return kDialogOK;
}

void ErrorWStr(int16_t code, const char* str) {
  installErrorObj(NewSym(str));
  oError(code);
}

int ErrorWStrDialog(int16_t code, const char* str) {
  installErrorObj(NewSym(str));
  oErrorDialog(code);
  ResetErrorNObj();
  return kDialogOK;
}

// Laying the expression out and drawing it centred in the zone come with
// expression layout and the drawing ports; until then the hook only marks
// that an expression is the installed extra item, and draws nothing.
void errorauxproc(oGraphPort*, oZone*) {}

// r = m * 2^e with 0.5 <= |m| < 1; about (1 - e) * log10(2) digits.
int NDigits(double inc, double typical1, double typical2) {
  const double r = inc / (std::fabs(typical1) + std::fabs(typical2));
  int e = 3;
  if (std::isfinite(r) && r != 0.0) std::frexp(r, &e);
  const int digits = ((1 - e) * 77) >> 8;
  return digits < 1 ? 1 : digits > 15 ? 15 : digits;
}
