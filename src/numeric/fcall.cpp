#include "numeric/fcall.h"

#include <cmath>

#include "base/error.h"
#include "base/reals.h"
#include "expr/compile.h"
#include "expr/errors.h"
#include "expr/obj.h"
#include "expr/predef.h"
#include "numeric/stack.h"

namespace {
constexpr int32_t kPredefDegree = 5;
constexpr int32_t kFirstGraphLimit = 64;
constexpr int32_t kLastGraphLimit = 72;
constexpr double kDegree = 0.017453292519943295;
}  // namespace

void caFcall(Obj** obj) {
  Obj** name = Slot(obj, 0);
  EncodeOneObj(name);
  ErrorNObj((*name)->type == '\'' ? kErrNotAVariable : kErrNotAFunction, obj);
}

void EvIntConstant(int32_t id) {
  switch (id) {
    case kPredefPi: return PushReal(oPi);
    case kPredefE: return PushReal(oE);
    case kPredefInfinity: return PushReal(oInfinity);
    case kPredefI: return PushComplex({0, 1});
    case kPredefDegree: return PushReal(kDegree);
    default:
      if (id >= kFirstGraphLimit && id <= kLastGraphLimit) return PushReal(NAN);
      oError(kErrBadConstant);
  }
}
