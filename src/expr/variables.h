// Variables: definitions V in theories, references v bound to them, the
// making of declarations, arbitrary constants and independence.
#pragma once

#include <cstdint>

#include "base/assert.h"
#include "expr/obj.h"

// The V prop that declares text in the theory or the theories around it.
Obj** NameLookup(Obj** theory, const char* text);
Obj** VarLookup(Obj** theory, Obj** sym);
// Binds a symbol to its declaration; returns the node's type afterwards.
char EncodeVar(Obj** sym);
Obj** MakeVarRef(Obj** vardef);
// Turns a reference back into a symbol (or ? when its definition has no name).
void DecodeVar(Obj** ref);
// The V prop a reference is bound to (inline: the evaluator asks at every
// variable it meets).
inline Obj** GetVarDef(Obj** ref) {
  oASSERT((*ref)->type == 'v' && (*ref)->data.varrefdummy.varref);
  return (*ref)->data.varrefdummy.varref;
}

// A new definition of the name; a named one has its name measured.
Obj** NewVarDef(Obj** namesym, int32_t commute);
Obj** Declare(const char* name, int32_t commute, Obj** theory);
Obj** DeclarePredef(const char* name, int32_t id, Obj** theory);

// The answers to the question how to declare a name (the closing items of
// the declaration dialogs 814 to 817). Any other answer declares the name
// with the class chosen.
enum : int {
  kDeclareFirstMeaning = 1,
  kDeclareStopAsking = 3,
  kDeclareSecondMeaning = 5,
  kDeclareThirdMeaning = 6,
  kDeclareConstant = 11,
  kDeclareVariable = 12,
  kDeclareFunction = 15,
};

// Binding during a compile; asks the user about unknown names when strong.
char EEncodeVar(Obj** obj, bool strong, bool resize);
// Asks the user how to declare the name (shown as DialogWidgetObj);
// returns the answer and the class to declare it with.
int QueryDeclaration(Obj** name, int32_t* pnewclass);

// A new subscripted constant named by the notebook settings for its type
// ('r' real, 'i' integer, other: any).
Obj** NewArbitraryConstant(uint8_t type);

Obj** NewIndep(Obj** subobj, int32_t kind);

// The commands that add a variable definition or an independence
// declaration with an empty slot selected for its name.
void DoNewVarDef();
void DoNewIndepDecl();
// Whether two variables are independent of each other: predefined names
// (but d) are independent of everything, other variables by their
// independence declarations.
bool IsIndependent(Obj** a, Obj** b);
// The first variable of class 2 (or of class acceptalso when that is not
// 0) met depth first in obj, other than the two excluded ones and, unless
// acceptpredef, the predefined names; null when none. The node found lies
// inside obj.
Obj** GetAVariable(Obj** obj, Obj** verbotten1, Obj** verbotten2, int32_t acceptalso, bool acceptpredef);

// The predefined ids whose short name is the name being declared (0: none).
extern int32_t displayid1, displayid2, displayid3;
