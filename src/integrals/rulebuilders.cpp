#include "integrals/rulebuilders.h"

#include "expr/numbers.h"
#include "expr/predef.h"

// No group holds rules yet: every number answers the integer 0, and the
// last slot of the table its end marker.
Obj** GimmeRule1(int) { return nZero(); }
Obj** GimmeRule2(int) { return nZero(); }
Obj** GimmeRule3(int) { return nZero(); }
Obj** GimmeRule4(int) { return nZero(); }
Obj** GimmeRule5(int) { return nZero(); }
Obj** GimmeRule6(int) { return nZero(); }
Obj** GimmeRule7(int) { return nZero(); }
Obj** GimmeRule8(int) { return nZero(); }
Obj** GimmeRule9(int) { return nZero(); }
Obj** GimmeRule10(int) { return nZero(); }
Obj** GimmeRule11(int) { return nZero(); }
Obj** GimmeRule12(int) { return nZero(); }
Obj** GimmeRule13(int) { return nZero(); }
Obj** GimmeRule14(int i) { return i == intrulecount ? NewPredef(kPredefE) : nZero(); }
Obj** GimmeRule15(int) { return nZero(); }

Obj** GimmeRuleNumber(int32_t n) {
  using Builder = Obj** (*)(int);
  static const Builder builders[kRuleGroups] = {GimmeRule1,  GimmeRule2,  GimmeRule3,  GimmeRule4,  GimmeRule5,
                                                GimmeRule6,  GimmeRule7,  GimmeRule8,  GimmeRule9,  GimmeRule10,
                                                GimmeRule11, GimmeRule12, GimmeRule13, GimmeRule14, GimmeRule15};
  if (n < 1 || n > kRuleGroups * kRulesPerGroup) return nZero();
  return builders[(n - 1) / kRulesPerGroup](n);
}
