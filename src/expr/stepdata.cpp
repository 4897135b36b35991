/*
 * Collects the data words of the step being recorded in one shared buffer, which grows with each
 * call until it is cleared. Contingencies are recorded as indexes into the conclusion's own list,
 * and a replay turns such an index back into a prop.
 */
#include "expr/stepdata.h"

#include <vector>

#include "base/assert.h"
#include "base/error.h"
#include "expr/conclusion.h"
#include "expr/errors.h"
#include "expr/obj.h"

namespace {
enum : int16_t {
  kErrStepNotFound = 13270,
  kErrContingentHasError = 13279,
};

std::vector<int32_t>& pendingData() {
  static std::vector<int32_t> words;
  return words;
}

int32_t indexOfConting(Obj** conclusion, Obj** prop) {
  for (int32_t i = 0; i < ContingCount(conclusion); ++i) {
    if (ContingAt(conclusion, i) == prop) return i;
  }
  return -1;
}
}  // namespace

void RememberAdditionalStepData(const int32_t* data, int32_t n) {
  pendingData().insert(pendingData().end(), data, data + n);
}

void ForgetAdditionalStepData() { pendingData().clear(); }

int32_t AdditionalStepDataCount() { return static_cast<int32_t>(pendingData().size()); }

const int32_t* AdditionalStepData() { return pendingData().data(); }

// AppendConting must run before the lookup, so that a contingency not yet listed has an index to
// record.
void RememberStepContingent(Obj** conclusion, Obj** obj) {
  if (!conclusion || (*conclusion)->type != 'C') return;
  int32_t index = -1;
  if (obj) {
    AppendConting(conclusion, obj);
    index = indexOfConting(conclusion, GetObjProp(obj));
    oASSERT(index >= 0);
  }
  RememberAdditionalStepData(&index, 1);
}

Obj** GetStepContingent(Obj** conclusion, int32_t n) {
  if (n < 0 || n >= ContingCount(conclusion)) oError(kErrStepNotFound);
  Obj** prop = ContingAt(conclusion, n);
  // A contingent conclusion in error stops the replay, with the expression in its slot 0 shown.
  if ((*prop)->type == 'C' && ConclusionOf(prop)->errorcode != 0) ErrorNObj(kErrContingentHasError, Slot(prop, 0));
  return prop;
}
