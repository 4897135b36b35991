// The manipulation framework: commands that turn selected expressions into
// new conclusion lines and record the steps for replay.
#pragma once

#include <cstdint>

struct Obj;

// The Transform command (SingleManipulate(UserTransform, 3)) and the New
// Rule command of the rule engine. Declared here, where the
// manipulation framework lives; they are defined and wired when the
// framework (SingleManipulate, the undo of inserted props, the selection
// moves) is built.
void DoTransform();
void DoNewRule();

// Applies manproc (which takes over an expression and returns its
// replacement) to every selected expression, each result a new conclusion
// recorded with the step code opcode.
void SingleManipulate(Obj** (*manproc)(Obj**), int16_t opcode);

// The Calculate command, SingleManipulate(CalculateIt, 4), and the value
// commands, which send their command codes (kCmdRoundIt ... in
// numeric/calculate.h) to the keystroke engine. Declared here with the
// framework and the keystroke engine that they need; defined when those
// are built.
void DoCalculate();
void DoRoundIt();
void DoRoundItUp();
void DoRoundItDown();
void DoGetRealPart();
void DoGetImagPart();
void DoGetComplexConjugate();
