// The header line of printed pages: the notebook's header template with
// its codes replaced (?p the page's row from 1, ?n the file name, ?d the
// date, ?t the time, ?a the page's column letters across, ?? one "?").
#pragma once

#include <cstdint>

// Header lines hold at most this many characters, the text of one code
// at most kHeaderCodeLength.
constexpr int kHeaderLineLength = 255;
constexpr int kHeaderCodeLength = 99;

// The letters of column n of pages across: a to z, aa to zz and so on to
// five letters; "-" and n + 1 from 130 on. A static buffer.
const char* acrossstr(int32_t n);
// The active notebook's header line for the page prepared last
// (PrecalcPage), Mac Roman, into out (kHeaderLineLength + 1 bytes).
void FormHeader(char* out);
// Erases the header band of the draw port and draws the line in it.
void DrawHeader();
