// The manipulation framework: commands that turn selected expressions into
// new conclusion lines and record the steps for replay.
#pragma once

#include <cstdint>

struct Obj;
struct Sel;

constexpr int16_t kErrNothingSelected = 13242;
constexpr int16_t kErrOnlyEmptySlot = 13243;
constexpr int16_t kErrNothingAtCaret = 13244;
constexpr int16_t kErrInTableOrDefinition = 13292;

// Set while a command works in place (Command and Option held): the
// selected statements themselves are rewritten and no line is made.
extern uint8_t inplace;

// The Transform command (SingleManipulate(UserTransform, 3)) and the New
// Rule command of the rule engine.
void DoTransform();
void DoNewRule();

// Applies manproc (which takes over an expression and returns its
// replacement) to every selected expression, each result a new conclusion
// recorded with the step code opcode; the conclusions that come out
// unchanged are taken away again. 13242 with nothing selected, 13243 with
// only an empty slot, 13292 in a table or a variable definition, 13244 at
// a caret; the manipulation's own errors after the unchanged lines went.
// Answers whether any line was kept or rewritten in place.
bool SingleManipulate(Obj** (*manproc)(Obj**), int16_t opcode);

// A new conclusion below each distinct prop of the null-ended asel, whose
// entries then point to the same places in the copies; the props of the
// nobjs otherobjs become contingencies of every new line and take part in
// choosing its theory. A source that is no relation is copied as e = e
// (the entries in its right side) unless exprconclusions. Entries worked
// in place (inplace, or props that are no assumption or conclusion) stay
// and their props are saved for undo.
void MakeConclusions(Sel* asel, Obj*** otherobjs, int32_t nobjs, bool exprconclusions);
// Takes away the new lines that equal their sources, the entries of asel
// inside them moved back into the sources.
void ElimConclusions(Sel* asel);
// Takes away every new line of the command, the entries moved back.
void ElimAllConclusions(Sel* asel);
// Applies manproc at one entry of a saved selection and selects the result.
void do1manip(Obj** (*manproc)(Obj**), Sel* sel, int16_t opcode);
// The node of root2 at the path inside1 has below root1 (root2 itself for
// root1); where root2 is shallower, the deepest node the path reaches.
Obj** InsideObj(Obj** root1, Obj** inside1, Obj** root2);
// Puts result in place of the selected part of obj (taken out of its
// parent, which it is put back into); the combined node.
Obj** ReplaceSelectedPart(Obj** obj, int32_t whole, Obj** result);

// The active view scrolls to show the first selected entry.
void ScrollToCurrentSel();

// The Calculate command, SingleManipulate(CalculateIt, 4), and the value
// commands, which send their command codes (kCmdRoundIt ... in
// numeric/calculate.h) to the keystroke engine.
void DoCalculate();
void DoRoundIt();
void DoRoundItUp();
void DoRoundItDown();
void DoGetRealPart();
void DoGetImagPart();
void DoGetComplexConjugate();
