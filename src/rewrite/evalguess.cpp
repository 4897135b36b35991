/*
 * Runs a calculation on the value stack and turns its top entry into a tree. Both entry points
 * share calculated and differ only in the reader that pops the result and ends the calculation.
 */
#include "rewrite/evalguess.h"

#include "algebra/guess.h"
#include "base/error.h"
#include "numeric/calc.h"
#include "numeric/stack.h"

namespace {
// The value guessed from the stack's top entry, which is popped.
Obj** guessedTop() {
  if (TopType() == kComplexKind) {
    const cx value = PopComplex();
    EndCalc();
    return GuessRoundComplex(value);
  }
  const double value = PopReal();
  EndCalc();
  return GuessRoundNumber(value, false);
}

Obj** numberTop() {
  Obj** number = PopObj();
  EndCalc();
  return number;
}

Obj** calculated(std::initializer_list<Obj**> operands, void (*stackop)(), Obj** (*readTop)()) {
  Obj** result = nullptr;
  // The reader runs inside the protected block, so a failure while popping or guessing also ends
  // in null with the error dropped.
  const int16_t code = oPROTECT(StartCalc(0); for (Obj** operand : operands) CalcObj(operand);
                                if (stackop) stackop(); result = readTop());
  if (code) {
    oDropError();
    return nullptr;
  }
  return result;
}
}  // namespace

Obj** CalcAndGuess(std::initializer_list<Obj**> operands, void (*stackop)()) {
  return calculated(operands, stackop, guessedTop);
}

Obj** CalcToNumber(std::initializer_list<Obj**> operands, void (*stackop)()) {
  return calculated(operands, stackop, numberTop);
}
