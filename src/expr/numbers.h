// Leaf nodes: the empty slot, wildcards, symbols, numbers as typed, integers
// and reals; the small-number constructors and tests; reading a number's
// value; formatting reals for display; and turning a computed number back
// into editable text. Signs are never stored in number nodes: a negative
// number is a negation over its magnitude.
#pragma once

#include <cstdint>

#include "expr/obj.h"
#include "numeric/complex.h"

constexpr unsigned char kExponentMarker = 0x90;  // shown in place of 'e'
constexpr unsigned char kInfinityChar = 0xB0;

Obj** NewUnk();
Obj** NewWild(char chr);
Obj** NewSym(const char* name);
Obj** NewNum(const char* text);
Obj** NewInt(int32_t value);
Obj** NewReal(double value);
Obj** NewComplex(cx cvalue);
Obj** NewInfinity();
Obj** nZero();
Obj** nOne();
Obj** nTwo();
Obj** nThree();
Obj** nMOne();

bool IsUnk(Obj** obj);
bool IsOne(Obj** obj);
bool IsTwo(Obj** obj);
bool IsMOne(Obj** obj);
bool IsZero(Obj** obj);
bool IsInt(Obj** obj);
bool IsInteger(Obj** obj);
bool IsReal(Obj** obj);
bool OneCharSym(const char* name);
bool LooksInt(const char* text);

double GetReal(Obj** obj);
int32_t GetInt(Obj** obj);
double StringToReal(const char* text);
double NumToReal(Obj** obj);
char EncodeNum(Obj** obj);
void FormatInt(int32_t ival, char* str);
char DecodeInt(Obj** obj);
// str needs room for 32 characters. fullprecision 0 writes the digits
// reals are shown with in the document being laid out, 2 writes 14, else
// 17 (14 when 17 show a run of nines).
void FormatReal(double rval, char* str, bool leavetheE, int fullprecision);
bool HasNinesProblem(const char* str);
char DecodeReal(Obj** obj, int32_t* pwhole);
void MakeItA(uint8_t newtype, Obj** obj);
