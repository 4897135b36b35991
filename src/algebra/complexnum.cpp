/*
 * Grades an expression recursively by the highest kind among its operands, where a single operand
 * that is no number makes the whole tree no number.
 */
#include "algebra/complexnum.h"

#include "expr/obj.h"
#include "expr/predef.h"

namespace {
// 0 not a number, 1 a real number, 2 a number holding i.
int numberKind(Obj** obj) {
  if (IsI(obj)) return 2;
  switch ((*obj)->type) {
    case 'i': case 'r': case 'n': return 1;
    case '+': case '*': case '-': case '/': case '^': case '(': {
      int kind = 1;
      for (int32_t i = 0; i < (*obj)->count && kind; ++i) {
        const int k = numberKind(Slot(obj, i));
        // For 3 + 2·i the operands give 1 and 2, so the sum gets 2.
        kind = k ? (k > kind ? k : kind) : 0;
      }
      return kind;
    }
    default: return 0;
  }
}
}  // namespace

bool IsComplexNumber(Obj** obj) { return numberKind(obj) == 2; }
