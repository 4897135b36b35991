// The predefined names the fixed letters of the integral table's rules
// stand for, each declared under its short name as a new notebook's
// template does; shared by the integration tests and benchmarks.
#pragma once

#include <cstdint>

struct TemplatePredef {
  const char* name;
  int32_t id;
};

inline constexpr TemplatePredef kPredefNames[] = {
    {"pi", 1},       {"e", 2},        {"inf", 3},      {"i", 4},        {"d", 16},       {"log", 32},
    {"ln", 307},     {"sin", 256},    {"cos", 257},    {"tan", 258},    {"csc", 260},    {"sec", 261},
    {"cot", 262},    {"arcsin", 272}, {"arccos", 273}, {"arctan", 274}, {"arccsc", 276}, {"arcsec", 277},
    {"arccot", 278}, {"sinh", 288},   {"cosh", 289},   {"tanh", 290},   {"csch", 292},   {"sech", 293},
    {"coth", 294},   {"arsinh", 304}, {"arcosh", 305}, {"artanh", 306}, {"arcsch", 308}, {"arsech", 309},
    {"arcoth", 310}};
