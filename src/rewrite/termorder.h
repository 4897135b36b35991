// The canonical order of the terms of a sum and of the factors of a
// product. Every comparison answers kFirstGoesFirst, kSecondGoesFirst or
// kSameRank.
#pragma once

#include <cstdint>

#include "expr/typetable.h"

struct Obj;

enum : int {
  kFirstGoesFirst = 1,
  kSecondGoesFirst = 2,
  kSameRank = 3,
};

// Names: signed bytes (so characters from 0x80 up come before plain ASCII),
// then the shorter first.
int CmpStr(const char* s1, const char* s2);

// Terms of a sum: the higher commutativity class first, powers before
// their bases, the constant last.
int AddOrder(Obj** obj1, Obj** obj2);
// The same, given the commutativity classes (GetClass) of the two.
int AddOrderOfClasses(Obj** obj1, uint8_t class1, Obj** obj2, uint8_t class2);
int aorder(Obj** obj1, Obj** obj2);
int aaorder(Obj** obj1, Obj** obj2);

// Factors of a product: numbers and constants first, functions last.
int MultOrder(Obj** obj1, Obj** obj2);
int MultOrderOfClasses(Obj** obj1, uint8_t class1, Obj** obj2, uint8_t class2);
int morder(Obj** obj1, Obj** obj2);

// The per-type comparison of two objects of equal rank, chosen by the type
// of the first.
using OrderHandler = void (*)(Obj** obj1, Obj** obj2, int* presult);
extern MsgTable<OrderHandler> OrderMsg;

void orStr(Obj** obj1, Obj** obj2, int* presult);
void orInt(Obj** obj1, Obj** obj2, int* presult);
void orReal(Obj** obj1, Obj** obj2, int* presult);
void orUnkInf(Obj** obj1, Obj** obj2, int* presult);
void orVarRef(Obj** obj1, Obj** obj2, int* presult);
void orUn(Obj** obj1, Obj** obj2, int* presult);
void orBin(Obj** obj1, Obj** obj2, int* presult);
void orTrin(Obj** obj1, Obj** obj2, int* presult);
void orAdd(Obj** obj1, Obj** obj2, int* presult);
void orAssoc(Obj** obj1, Obj** obj2, int* presult);
