// Variables: definitions V in theories, references v bound to them, the
// making of declarations, arbitrary constants and independence.
#pragma once

#include <cstdint>

struct Obj;
class oMeasurePort;

// The V prop that declares text in the theory or the theories around it.
Obj** NameLookup(Obj** theory, const char* text);
Obj** VarLookup(Obj** theory, Obj** sym);
// Binds a symbol to its declaration; returns the node's type afterwards.
char EncodeVar(Obj** sym);
Obj** MakeVarRef(Obj** vardef);
// Turns a reference back into a symbol (or ? when its definition has no name).
void DecodeVar(Obj** ref);
Obj** GetVarDef(Obj** ref);

Obj** NewVarDef(Obj** namesym, int32_t commute);
void SetVarSizes(Obj** vardef, oMeasurePort* port);
Obj** Declare(const char* name, int32_t commute, Obj** theory);
Obj** DeclarePredef(const char* name, int32_t id, Obj** theory);

// Binding during a compile; asks the user about unknown names when strong.
char EEncodeVar(Obj** obj, bool strong, bool resize);
int QueryDeclaration(Obj** name, int32_t* pnewclass);

// A new subscripted constant named by the notebook settings for its type
// ('r' real, 'i' integer, other: any).
Obj** NewArbitraryConstant(uint8_t type);

Obj** NewIndep(Obj** subobj, int32_t kind);

// The predefined ids whose short name is the name being declared (0: none).
extern int32_t displayid1, displayid2, displayid3;
void InitDeclareSpecial();
void InitDeclareSpecial2();
void InitDeclareSpecial3();
