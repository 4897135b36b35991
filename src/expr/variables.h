// Variables: definitions V bind the names of their theory and of the
// theories nested in it; a bound name is a variable reference v.
#pragma once

#include <cstdint>

struct Obj;

// The definition of the name visible from the theory: its own props first,
// then each enclosing theory's; null when none. The name holds no blank.
Obj** NameLookup(Obj** theory, const char* text);
// Binds a symbol to the definition visible from its theory, turning the
// node into a reference in place; returns the resulting type code. The
// name of a definition stays a symbol.
uint8_t EncodeVar(Obj** sym);
// A new reference bound to the definition.
Obj** MakeVarRef(Obj** vardef);
// The definition a reference is bound to.
Obj** GetVarDef(Obj** ref);
// A new definition of the name (taken over) with the commutativity class.
Obj** NewVarDef(Obj** namesym, int32_t commute);
// Declares the name at the top of the theory; returns the definition.
Obj** Declare(const char* name, int32_t commute, Obj** theory);
// Declares the name as a variable that behaves as the predefined id.
Obj** DeclarePredef(const char* name, int32_t id, Obj** theory);
// The first variable of class 2 (or of class acceptalso when that is not
// 0) met depth first in obj, other than the two excluded ones and, unless
// acceptpredef, the predefined names; null when none. The node found lies
// inside obj.
Obj** GetAVariable(Obj** obj, Obj** verbotten1, Obj** verbotten2, int32_t acceptalso, bool acceptpredef);
