// The builders of the integral table, made from the rows of
// resources/integrals.txt (integrals/rows.h): builder g answers the numbers
// 100(g-1)+1 to 100g with a new rule node (pattern: an integral over the
// integrand times d times the variable; result: the antiderivative over the
// same wildcards), and every other number with a new integer 0. The last
// slot of the table, 1355, holds the end marker, a reference to the
// predefined constant e. Each call builds a fresh tree the caller owns.
#pragma once

#include <cstdint>

struct Obj;

// The number of the table's last slot, the one of the end marker.
constexpr int32_t intrulecount = 1355;
// The builders; each group g has the builder at index g - 1.
constexpr int32_t kRuleGroups = 15;
constexpr int32_t kRulesPerGroup = 100;

Obj** GimmeRule1(int i);
Obj** GimmeRule2(int i);
Obj** GimmeRule3(int i);
Obj** GimmeRule4(int i);
Obj** GimmeRule5(int i);
Obj** GimmeRule6(int i);
Obj** GimmeRule7(int i);
Obj** GimmeRule8(int i);
Obj** GimmeRule9(int i);
Obj** GimmeRule10(int i);
Obj** GimmeRule11(int i);
Obj** GimmeRule12(int i);
Obj** GimmeRule13(int i);
Obj** GimmeRule14(int i);
Obj** GimmeRule15(int i);

// What the builder of n's group answers for n: the group is (n - 1) / 100
// + 1; a number outside the groups gives the integer 0.
Obj** GimmeRuleNumber(int32_t n);
