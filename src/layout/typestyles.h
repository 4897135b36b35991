// The program's numbered type styles: style 0 the default text style,
// 2 the symbol style of inserted operators, the others those the style
// commands and palettes name by number.
#pragma once

#include "eqedit/typestyle.h"

constexpr int kTypeStyleCount = 64;
constexpr int kDefaultTypeStyleCount = 16;

extern const tsts DefaultTypeStyles[kDefaultTypeStyleCount];
// Starts as the defaults followed by empty (all zero) records.
extern tsts TheTypeStyles[kTypeStyleCount];

// Puts the defaults back and empties the other records.
void CopyDefaultTypeStyles();
