// The manipulation framework: commands that turn selected expressions into
// new conclusion lines and record the steps for replay.
#pragma once

#include <cstdint>

struct Obj;

// Non-zero while auto-simplify is on: follows the active notebook's
// setting; some commands and replays set it for their duration.
extern uint8_t AutoSimplifyMode;

// The pending step data: the words the command at work has recorded for
// the next step (selection paths, contingency indexes, its own integers).
// Least form: recording steps comes with the framework.
void RememberAdditionalStepData(const int32_t* data, int32_t n);
void ForgetAdditionalStepData();
int32_t AdditionalStepDataCount();
const int32_t* AdditionalStepData();

// Only for a conclusion C: appends the prop of obj to its contingencies
// (when absent) and its index there to the pending step data; a null obj
// records -1.
void RememberStepContingent(Obj** conclusion, Obj** obj);
// During a replay, contingency number n of the conclusion: 13270 when it
// is missing, 13279 (showing its expression) when it is a conclusion with
// an error.
Obj** GetStepContingent(Obj** conclusion, int32_t n);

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

// The items of the large-result question (dialog 820).
enum : int16_t {
  kBigResultGoOnItem = 1,
  kBigResultStopItem = 2,
  kBigResultThirdItem = 3,
  kBigResultExprItem = 4,
  kBigResultDontAskItem = 6,
};

// Asks whether to go on with a large result, shown by expr (kept; may be
// null): 1 go on, 0 stop, 2 the third choice (offered when numoption is
// set). A non-zero answer that *pflag remembers is given without asking;
// otherwise the program beeps and asks, and *pflag keeps the answer when
// the user ticks the do-not-ask-again box. Answers are not yet recorded
// for the replay of a step.
int AskConfirmation(Obj** expr, uint8_t* pflag, uint8_t numoption);
