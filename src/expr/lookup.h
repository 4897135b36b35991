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
// The record of var when the current theory already has one; never makes
// a record and never raises (null instead).
knowledge* FindVarKnowledge(Obj** var);

void GetVarValue(Obj** var, Obj*** pvalue, uint8_t* ptype, cx* pcx, double* preal, int32_t* pint, bool OKtodig,
                 bool mustbeexpr);
void GetVarBounds(Obj** var, Obj*** pmin, Obj*** pmax, uint8_t* pinclusive);
void GetVarConstant(Obj** var, uint8_t* pf);

// While one lives, a walk for a definition that meets no equation of the
// relations its kinds can be (nor a table, when tables are of its kinds)
// teaches that a later walk in the same theory for kinds among those finds
// nothing as well, and that walk is skipped: the walk for the bounds of
// one variable answers for those of the next. Only for work that makes,
// removes and retypes no prop and changes no equation.
class FruitlessWalksKnown {
 public:
  FruitlessWalksKnown();
  ~FruitlessWalksKnown();
  FruitlessWalksKnown(const FruitlessWalksKnown&) = delete;
  FruitlessWalksKnown& operator=(const FruitlessWalksKnown&) = delete;
  // Whether a walk from the theory for a definition of the kinds is known
  // to find nothing.
  bool findsNothing(Obj** theory, const char* relops) const;
  // A walk from the theory for the kinds met nothing of them.
  void noteNothingMet(Obj** theory, const char* relops);

 private:
  FruitlessWalksKnown* outer_;
  Obj** theory_ = nullptr;
  bool absent_[256] = {};
  bool noTables_ = false;
};

// Pushes the step of a variable on the value stack: the value of its
// step definition; without one 13248, unless GetVarDiffCheat is set: then
// a ten-thousandth of the span between its bounds, or 0.0001.
void GetVarDiff(Obj** var);
int32_t GetVarOrder(Obj** var);

int16_t RecordDefinition(Obj** prop, Obj** thisvar, char relop);
bool RecordTabulation(Obj** prop, Obj** thisfunc);
void RecordIndependence(Obj** prop);
void SetDefinitionBit(Obj** prop, bool defi);
void MakeDefinition(Obj** prop, bool whetherto, bool preempt);
bool CheckDefinition(Obj** prop);
void DoMakeDefinition(bool whetherto);
