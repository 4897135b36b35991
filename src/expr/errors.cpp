#include "expr/errors.h"

#include <cmath>

#include "base/color.h"
#include "base/error.h"
#include "base/errordialog.h"
#include "base/memory.h"
#include "expr/hooks.h"
#include "expr/numbers.h"
#include "expr/obj.h"

Obj** ErrorObj = nullptr;
uint32_t ErrorObjSerial = 0;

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
  ++ErrorObjSerial;
  oErrorAux = errorauxproc;
  oErrorDrop = releaseErrorObj;
}

// The low 8 bits of a channel value truncated toward zero. A value with no
// meaning (0/0 at 0 + 0i, infinity over infinity) gives 0.
uint8_t channel(double v) { return std::isnan(v) ? 0 : static_cast<uint8_t>(static_cast<int32_t>(v) & 0xFF); }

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

namespace {
bool showable(Obj** obj) { return obj && (*obj)->type >= 32 && (*obj)->type <= 125; }
}  // namespace

void errorauxproc(oGraphPort* port, oZone* zone) {
  if (showable(ErrorObj)) DocumentHooks().drawErrorObj(ErrorObj, port, zone);
}

// r = m * 2^e with 0.5 <= |m| < 1; about (1 - e) * log10(2) digits.
int NDigits(double inc, double typical1, double typical2) {
  const double r = inc / (std::fabs(typical1) + std::fabs(typical2));
  int e = 3;
  if (std::isfinite(r) && r != 0.0) std::frexp(r, &e);
  const int digits = ((1 - e) * 77) >> 8;
  return digits < 1 ? 1 : digits > 15 ? 15 : digits;
}

// The cases are tested in order; a NaN part meets none of them.
void SetComplexColoring(cx cv, oColor* color, uint8_t dull) {
  const double re = cv.re;
  const double im = cv.im * 0.6;
  double red = 0, green = 0, blue = 0;
  if (im > 0 && re > im) {
    red = dull ? (im / re + 4) * 51 : 255;
    green = (1 - im / re) * (dull ? 204 : 255);
  } else if (im > 0 && re <= im && -re <= im) {
    red = 255;
    blue = (1 - re / im) * 127.5;
  } else if (im > 0 && -re > im) {
    blue = 255;
    red = (-im / re) * 255;
  } else if (im <= 0 && re > -im) {
    green = dull ? (4 - im / re) * 51 : 255;
    red = (im / re + 1) * (dull ? 204 : 255);
  } else if (im <= 0 && re <= -im && re >= im) {
    green = 255;
    blue = (re / im + 1) * 127.5;
  } else if (im <= 0 && re < im) {
    blue = 255;
    green = (im / re) * 255;
  }
  color->red = channel(red);
  color->green = channel(green);
  color->blue = channel(blue);
}

