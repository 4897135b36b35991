// The variables of a new graph: what the selection and the graph being
// added to hold, sorted into dependent and independent variables and into
// space coordinates (in axis order) and other variables, paired by the
// minor type, checked or asked for in the graph-variable dialog; and the
// default range of a variable.
#pragma once

#include <cstdint>

struct Obj;

constexpr int kMaxGraphVars = 7;
constexpr int kMaxListed = 8;

// Indexes into gnVars; a variable may not stand in a list and in its
// complement.
struct gnVarList {
  int32_t need = 0;
  int32_t n = 0;
  int32_t list[kMaxListed] = {};
  gnVarList* complist = nullptr;
  // The variable of entry i (not a copy).
  Obj** var(int32_t i) const;
};

// The distinct variables found, copies owned by the table.
extern Obj** gnVars[kMaxGraphVars];
extern int32_t gnNVars;
extern gnVarList gnDeps, gnIndeps, gnSpaces, gnAbstracts;

// The last selected equation ('=' node), table prop, and a table's
// argument with the first and last argument values.
extern Obj** gnEquation;
// The list of coordinates a selected statement states: the right side of
// an equation whose left side is a list of names, as (x, y) = (cos t,
// sin t), or a selected list itself, as (cos t, sin t); null when none.
extern Obj** gnStatedVector;
extern Obj** gnTable;
extern Obj** gnDomainVar;
extern double gnDomainMin, gnDomainMax;
// The dependent variable of a parametric curve is one vector-valued
// variable.
extern bool gnVectorForm;
extern bool gnDepChangeAllowed;

void gnResetLists();
void gnResetVars();
// The variable's index in gnVars, adding a copy when new; -1 when the
// table is full (further variables are ignored).
int32_t AddToVarsList(Obj** v);
// Adds the variable to the list unless it is there; its index, or -1.
int32_t gnAddToList(gnVarList* list, Obj** v);
bool IsInList(const gnVarList* list, Obj** v);
bool IsOKVariable(Obj** v);
// The pairings of the minor type's roles.
void ShareVars(int32_t minortype);
// Fills the four lists for a graph of the minor type; false when a check
// failed or the dialog was cancelled.
bool PickOutVars(int32_t minortype);
// Every list's first three entries are one empty slot.
void DummyOutVars();

// The default range a:b of a variable (null: -3:3).
Obj** NewDefinedRange(Obj** v);
// A range from optional bounds, which it consumes.
Obj** NewGivenRange(Obj** lo, Obj** hi);
