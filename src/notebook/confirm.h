// The confirmation asked before a large result, with the answers recorded
// in the step for its replay and remembered for the run when the user asks
// not to be asked again.
#pragma once

#include <cstdint>

struct Obj;

// The answers given during the current step, two bits each, above a
// sentinel bit that starts at bit 14 (at most 7 answers).
constexpr int32_t kNoAnswerBits = 16384;
extern int32_t BigExpandAnswerBits;
// Set while recorded steps are replayed.
extern uint8_t ReManipulating;

// Whether AskConfirmation would really put the question.
bool NeedConfirmation(const uint8_t* pflag);
// 1 go on, 0 decline, 2 numerically (offered when numoption is set). expr
// (kept, may be null) is shown; *pflag is the remembered answer.
int AskConfirmation(Obj** expr, uint8_t* pflag, uint8_t numoption);
