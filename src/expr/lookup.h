// Questions about variables answered from the compiled knowledge of the
// current theory, and the recording of definitions into it.
#pragma once

#include <cstdint>

#include "expr/numbers.h"

struct Obj;
struct knowledge;

// Subscript codes of elements of subscripted variables.
constexpr int32_t kIntegerSubscript = 65536;
constexpr int32_t kVariableSubscript = 131072;
constexpr int32_t kUnknowableSubscript = 196608;

extern uint8_t GetVarDiffCheat;

bool IsKnowable(Obj** obj);
int32_t SubscriptCode(Obj** subscript);
knowledge* GetVarKnowledge(Obj** var);

void GetVarValue(Obj** var, Obj*** pvalue, uint8_t* ptype, cx* pcx, double* preal, int32_t* pint, bool OKtodig,
                 bool mustbeexpr);
void GetVarBounds(Obj** var, Obj*** pmin, Obj*** pmax, uint8_t* pinclusive);
void GetVarConstant(Obj** var, uint8_t* pf);
int32_t GetVarOrder(Obj** var);

int16_t RecordDefinition(Obj** prop, Obj** thisvar, char relop);
bool RecordTabulation(Obj** prop, Obj** thisfunc);
void RecordIndependence(Obj** prop);
void SetDefinitionBit(Obj** prop, bool defi);
void MakeDefinition(Obj** prop, bool whetherto, bool preempt);
bool CheckDefinition(Obj** prop);
void DoMakeDefinition(bool whetherto);
