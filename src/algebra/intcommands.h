// Integration by parts and by substitution (the commands themselves are in
// commands.h): each rewrites the integral around the selection in a new
// conclusion line (or in place) and records its step with the selections,
// ended by the word -5, so that it replays on the line derived again.
#pragma once

#include <cstdint>

struct Obj;

enum : int16_t {
  kErrNotInAnIntegral = 13258,
  kErrPartsNotFactors = 13259,
  kErrCannotSubstitute = 13260,
};

enum : int16_t {
  kOpIntegrateByParts = 15,
  kOpIntegrateByUSub = 46,
};

// Replay of the steps on the conclusion from the recorded words.
void ReIntByParts(Obj** conc, const int32_t* data, int32_t nwords);
void ReIntByUSub(Obj** conc, const int32_t* data, int32_t nwords);
