// Base64 of the program's own alphabet: "A"-"Z", "a"-"z", "0"-"9", "+"
// and, for the value 63, "@" instead of the standard "/"; padding "=", no
// line breaks. And strings of random digits.
#pragma once

#include <string>

struct Base64 {
  // Bytes of output (the NUL included) that encoding len bytes needs.
  static int encodedSize(int len);
  // Writes 4 characters for every started group of 3 bytes (the last one
  // padded with "="), then a NUL, into out, which holds encodedSize(len)
  // bytes; returns len rounded up to a multiple of 3.
  static int encode(const unsigned char* in, char* out, int len);
  // Decodes in up to its first character outside the alphabet ("=" and
  // the NUL included), writing at most outSize bytes; returns the number
  // written. out may be in itself: the output never runs ahead of the input.
  static int decode(const char* in, unsigned char* out, int outSize);
};

// num_digits characters of "0123456789abcdefghijklmnopqrstuvwxyz", each the
// digit of value rand() mod base (base 2 to 36). The generator is not
// seeded, so each run gives the same sequence.
std::string random_number(unsigned base, unsigned num_digits);
