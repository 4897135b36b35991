#include "expr/commute.h"

#include <algorithm>

#include "base/assert.h"
#include "expr/obj.h"
#include "expr/variables.h"
#include "expr/vardef.h"

namespace {
constexpr uint8_t kClassConstant = 1;
constexpr uint8_t kClassOperator = 4;

uint8_t largestOfChildren(Obj** obj) {
  uint8_t c = kClassConstant;
  for (int32_t i = FirstSubObj(obj); i < (*obj)->count; ++i) c = std::max(c, GetClass(Slot(obj, i)));
  return c;
}

// The last factor's class when it is 4 or 5, else the largest class below
// 4 among the factors.
uint8_t productClass(Obj** product) {
  const int32_t count = (*product)->count;
  if (count == 0) return kClassConstant;
  const uint8_t last = GetClass(Slot(product, count - 1));
  if (last >= kClassOperator) return last;
  uint8_t c = kClassConstant;
  for (int32_t i = 0; i < count; ++i) {
    const uint8_t k = GetClass(Slot(product, i));
    if (k < kClassOperator) c = std::max(c, k);
  }
  return c;
}
}  // namespace

// The classes of numbers, names, wildcards, operators over a variable and
// products; every other kind takes the largest class of its children until
// the rules of each kind are in.
uint8_t GetClass(Obj** obj) {
  oASSERT(obj);
  switch ((*obj)->type) {
    case 'i': case 'n': case 'r': case '?': case '[': case '\\': case ']': return kClassConstant;
    case ':': case 'p': case 's': return kClassOperator;
    case 'v': {
      const int32_t c = VarDefOf((*obj)->data.varrefdummy.varref)->classpop.value;
      oASSERT(c >= 1 && c <= 5);
      return static_cast<uint8_t>(c);
    }
    case '\'': return EncodeVar(obj) == 'v' ? GetClass(obj) : kClassOperator;
    case '`': {
      const char letter = (*obj)->data.strval[0];
      return letter < 'o' ? 1 : letter <= 'q' ? 4 : 2;
    }
    case '*': return productClass(obj);
    default: return largestOfChildren(obj);
  }
}
