/*
 * Hands out the integral rules by number, as fresh expression trees built from the stored rows.
 * GimmeRuleNumber picks the builder of the number's group, and the builder goes through groupRule,
 * which checks the group again and asks IntegralRow. Zero is the answer whenever there is no rule:
 * a number outside the group, a row marked none, or a table that could not be read.
 */
#include "integrals/rulebuilders.h"

#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/predef.h"
#include "integrals/notation.h"
#include "integrals/rows.h"
#include "rewrite/rules.h"

namespace {
// Builder g's answer for i: the rule of its row when i is in g's group.
Obj** groupRule(int32_t group, int i) {
  // With 100 rules a group, group 2 answers for 101 to 200.
  if (i < kRulesPerGroup * (group - 1) + 1 || i > kRulesPerGroup * group) return nZero();
  const RuleRow row = IntegralRow(i);
  if (row.kind == RowKind::kMarker && i == intrulecount) return NewPredef(kPredefE);
  if (row.kind != RowKind::kRule) return nZero();
  // Pattern and result are built anew on each call, so the stored row stays unchanged.
  Obj** pattern = BuildRowTree(*row.pattern);
  Obj** result = MakeAfter(pattern, [&] { return BuildRowTree(*row.result); });
  return NewSimplifyRule(pattern, result);
}
}  // namespace

Obj** GimmeRule1(int i) { return groupRule(1, i); }
Obj** GimmeRule2(int i) { return groupRule(2, i); }
Obj** GimmeRule3(int i) { return groupRule(3, i); }
Obj** GimmeRule4(int i) { return groupRule(4, i); }
Obj** GimmeRule5(int i) { return groupRule(5, i); }
Obj** GimmeRule6(int i) { return groupRule(6, i); }
Obj** GimmeRule7(int i) { return groupRule(7, i); }
Obj** GimmeRule8(int i) { return groupRule(8, i); }
Obj** GimmeRule9(int i) { return groupRule(9, i); }
Obj** GimmeRule10(int i) { return groupRule(10, i); }
Obj** GimmeRule11(int i) { return groupRule(11, i); }
Obj** GimmeRule12(int i) { return groupRule(12, i); }
Obj** GimmeRule13(int i) { return groupRule(13, i); }
Obj** GimmeRule14(int i) { return groupRule(14, i); }
Obj** GimmeRule15(int i) { return groupRule(15, i); }

Obj** GimmeRuleNumber(int32_t n) {
  using Builder = Obj** (*)(int);
  static const Builder builders[kRuleGroups] = {GimmeRule1,  GimmeRule2,  GimmeRule3,  GimmeRule4,  GimmeRule5,
                                                GimmeRule6,  GimmeRule7,  GimmeRule8,  GimmeRule9,  GimmeRule10,
                                                GimmeRule11, GimmeRule12, GimmeRule13, GimmeRule14, GimmeRule15};
  if (n < 1 || n > kRuleGroups * kRulesPerGroup) return nZero();
  // Groups count from 1 and the array from 0: 100 gives index 0 and GimmeRule1, 101 gives index 1
  // and GimmeRule2.
  return builders[(n - 1) / kRulesPerGroup](n);
}
