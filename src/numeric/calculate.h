// The Calculate command: an expression replaced by its value, the parts
// without a value kept as written.
#pragma once

#include <cstdint>

struct Obj;

// The step code of Calculate conclusions.
constexpr int16_t kCalculateStep = 4;

// The command codes the value commands send to the keystroke engine.
enum : int32_t {
  kCmdRoundIt = 32769,
  kCmdRoundItUp = 32770,
  kCmdRoundItDown = 32771,
  kCmdGetRealPart = 32772,
  kCmdGetImagPart = 32773,
  kCmdGetComplexConjugate = 32774,
};

// Consumes obj and returns its calculated replacement; each side of an
// equation is calculated on its own. An error other than a part without a
// value is raised again with obj left whole and still the caller's.
Obj** Calculate(Obj** obj);
// Calculate, then auto-simplification when the notebook's mode is on.
Obj** CalculateIt(Obj** obj);
