// The data a command records for the step it is making: the words of the
// pending step (selection paths, contingency indexes, its own integers),
// and the contingencies a replayed step finds again.
#pragma once

#include <cstdint>

struct Obj;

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
