// The settings the engine reads of the document it works for, and the
// modes a command sets for the engine while it runs.
#pragma once

#include <cstdint>

constexpr int32_t kDefaultDigits = 15;

// The engine's part of a notebook's settings; the notebook's settings
// record extends it.
struct EngineSettings {
  int32_t digits = kDefaultDigits;  // significant digits of displayed reals
  uint8_t guessDefinitions = 1;     // look for definitions of undefined variables
  char arbRealName[256] = "c";      // base names of arbitrary constants
  char arbIntName[256] = "n";
  char arbVarName[256] = "k";
  int32_t arbIndex = 100;           // next subscript of an arbitrary constant
  uint8_t autoCasing = 1;           // automatic casing: each integral of 0 is a constant of its own
  // Numeric integration: the depth limit of refinement, a lower depth
  // setting the integrator does not consult, and the relative tolerances
  // of outermost integrals, of integrals one level inside another, and
  // of those nested deeper (each the square root of the one before).
  int32_t cIntMaxRecurse = 43;
  int32_t cIntMinRecurse = 1;
  double cIntEpsilon1 = 1e-8;
  double cIntEpsilon2 = 1e-4;
  double cIntEpsilonN = 0.01;
};

// The settings of the active document (the notebook points this at its own
// record when it becomes active); null when no document is active, and the
// engine then keeps to its own fixed choices.
extern EngineSettings* TheEngineSettings;

// Non-zero while auto-simplify is on: follows the active notebook's
// setting; some commands and replays set it for their duration.
extern uint8_t AutoSimplifyMode;
