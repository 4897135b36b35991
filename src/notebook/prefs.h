// The settings record every notebook carries. Fields are added here as the
// parts of the program that read them are built.
#pragma once

#include <cstdint>

constexpr int32_t kDefaultDigits = 15;

struct Prefs {
  int32_t digits = kDefaultDigits;  // significant digits of displayed reals
  uint8_t autoCasing = 1;           // automatic casing: each integral of 0 is a constant of its own
};
