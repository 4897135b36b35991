// The settings record every notebook carries. Fields are added here as the
// parts of the program that read them are built.
#pragma once

#include <cstdint>

constexpr int32_t kDefaultDigits = 15;

struct Prefs {
  int32_t digits = kDefaultDigits;  // significant digits of displayed reals
};
