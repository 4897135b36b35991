// The settings record every notebook carries. Fields are added here as the
// parts of the program that read them are built.
#pragma once

#include <cstdint>

constexpr int32_t kDefaultDigits = 15;

struct Prefs {
  int32_t digits = kDefaultDigits;  // significant digits of displayed reals
  int32_t exprSize[3] = {14, 12, 10};  // points of the expression size steps: main, small, tiny
  uint8_t guessDefinitions = 1;     // look for definitions of undefined variables
  char arbRealName[256] = "c";      // base names of arbitrary constants
  char arbIntName[256] = "n";
  char arbVarName[256] = "k";
  int32_t arbIndex = 100;           // next subscript of an arbitrary constant
  uint8_t autoCasing = 1;           // automatic casing: each integral of 0 is a constant of its own
};
