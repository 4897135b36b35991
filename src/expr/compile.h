// Compiling a notebook's theories: expressions are encoded (names bound,
// number texts converted, parentheses removed, juxtaposed function names
// turned into calls) and every theory gets a knowledge table into which the
// definitions marked in it are recorded. Edits only set the requests; a
// compile runs when a command or painting finds one pending.
#pragma once

#include <cstdint>

#include "base/objmem.h"
#include "expr/typetable.h"

struct Obj;
struct knowledge;

extern uint8_t ReCompile;
extern uint8_t ReMiniCompile;
extern uint8_t StrongCompile;
extern uint8_t QueryForNewNames;
extern uint8_t GroupDeSize;
extern uint8_t CheckTheoryValidity;

using EncodeHandler = void (*)(Obj** obj);
extern MsgTable<EncodeHandler> EncodeMsg;

void EncodeObj(Obj** obj);
void EncodeOneObj(Obj** obj);

void Compile(Obj** theory);
void MiniCompile(Obj** theory, bool strong);
void CheckReCompile();
void CheckReMiniCompile();
void VirginCompile(Obj** theory);
void ForceReCompile();

void AllocKnowledge(Obj** theory);
void FreeKnowledge(Obj** theory);
void ReallocAllKnowledge(Obj** theory);
void ResetKnowledge(Obj** theory);
void AcquireAllKnowledge(Obj** theory);
void ForgetKnow(knowledge* know);
void ForgetTheoryKnow(ObjHandle table, bool set, bool free);
