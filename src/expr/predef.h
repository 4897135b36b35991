// Predefined functions and constants: the constants pi, e, infinity, i and
// the degree, the differential d and the elementary and special functions
// are variables whose definition behaves as a predefined id (its behaviour
// popup). Ids of 256 and above are functions 256 + base, the bit of value
// 4 marking the reciprocal and the bit of value 16 the inverse function;
// the bases are 0 sin, 1 cos, 2 tan, 32 sinh, 33 cosh, 34 tanh, 35 exp (so
// 307, the inverse of exp, is ln).
#pragma once

#include <cstdint>

struct Obj;

enum : int32_t {
  kPredefNone = 0,
  kPredefPi = 1,
  kPredefE = 2,
  kPredefInfinity = 3,
  kPredefI = 4,
  kPredefD = 16,
  kPredefLog10 = 32,
  kPredefLn = 307,
};

enum : int16_t {
  kErrNameInUse = 13210,
  kErrNotAName = 13211,
  kErrNoIntegrationVar = 13230,
};

// One row of the table of predefined ids.
struct it {
  int32_t itemid;         // menu << 8 | item of the command whose title is the long name
  uint8_t commut;         // class of a variable that behaves as the id
  int32_t id;
  int32_t shortnameid;    // general string of the short name; 0 when shortname is the row's own
  const char* shortname;  // for rows with a shortnameid, a copy made by InitPredefTable
};

constexpr int kIntrinRows = 71;
// The rows, then a row of zeros.
extern it IntrinTable[kIntrinRows + 1];

// Short names of predefined ids are kept in buffers of this size.
constexpr int kShortNameSize = 256;

// Copies the short names from the general strings, and frees the copies.
void InitPredefTable();
void FreePredefTable();

int32_t RowToID(int32_t row);
// The row of an id; -1 when no row has it.
int32_t IDToRow(int32_t id);
// A text beginning with a digit is read as a number of at most four
// digits; "normal" is 0; else the id of the first row of that short name,
// or -1.
int32_t NameToID(const char* name);
// The ids of the rows with that short name, in table order (the third gets
// the last of any further ones); -1 where there are fewer.
void LookupShortname(const char* name, int32_t* first, int32_t* second, int32_t* third);
// The short name (kShortNameSize bytes) of an id that has a row.
void IDToShortName(int32_t id, char* buf);
// The long name (the title of the row's menu command, kMenuTitleSize
// bytes) of an id that has a row.
void IDToLongName(int32_t id, char* buf);
// Fills the first "%s" of the text of an item of the running dialog with
// the long name of the id.
void InitItemToLongName(int32_t predefid, int16_t statitem);

// Converts a name as typed (an apostrophe and a character for a special
// character) into the name as stored, in place; false, leaving str as it
// was, when the text is empty, holds a character that may not stand in a
// name, or an apostrophe pair that means nothing. A final apostrophe
// stays, as a prime.
bool InputStringToVosk(char* str);
// Writes the typed form of a stored name into ostr (twice as long at
// most); false, leaving ostr untouched, when the name is empty.
bool VoskToInputString(const char* str, char* ostr);

// The id a variable reference behaves as; 0 for any other node.
int32_t PredefID(Obj** obj);
// PredefID, seeing through a subscripted name (a logarithm with a base).
int32_t PredefSubID(Obj** firstson);
bool IsI(Obj** obj);
bool IsD(Obj** obj);
bool IsInf(Obj** obj);

// For an id of 0 or more: makes the definition behave as the id and gives
// it the id's class.
void SetBehavior(Obj** vardef, int32_t id);
// Gives a definition that behaves as an id with a row that row's class.
void SetVarDefClass(Obj** vardef);
// Declares in the theory a variable of the id's short name behaving as it.
void GeneratePreDef(Obj** theory, int32_t id);
// A new reference to the variable that behaves as the id, searched from
// the current theory outward; when there is none the user names one (the
// naming dialogs), which is declared in the main theory. Cancelling raises
// 13091.
Obj** NewPredef(int32_t id);
// The definition NewPredef would refer to, searched the same way; null,
// asking nothing, when there is none.
Obj** FindPredef(int32_t id);

// Calculus per id. Arguments are consumed unless said otherwise; null
// means that no formula exists for the id.
// f'(u) for the function f of the id.
Obj** Deriv(int32_t id, Obj** u);
// The derivative under the operator deriv of the call obj of the function
// id: f'(u) times the operator applied to u, or the operator applied to
// the call when there is no f'.
Obj** DerivIntFunction(Obj** deriv, Obj** obj, int32_t id);
// An antiderivative of f(x) in x.
Obj** PredInteg(int32_t id, Obj** x);
// The antiderivative in wrt of a call of a logarithm with a base b: x
// times the logarithm of x/e, when b is constant in wrt; else the
// integrand is disposed and the result is null. Without wrt raises 13230.
Obj** inLog(Obj** wrt, Obj** integrand);
// The id of the inverse function, -1 when there is none.
int32_t ArcID(int32_t id);
// The inverse's id and the flags of its branches: 8 a second branch (the
// negated one; with 16 pi minus it), 1 a period 2 pi n added (2 times i,
// 4 without the factor 2), 32, 64 and 128 the period as the second of two,
// the second of three and the third of three coordinates.
void ArcInfo(int32_t id, int32_t* parcid, int32_t* pflags);
// The inverse function applied to a copy of arg (10^arg for the common
// logarithm); null when there is none or naming it failed.
Obj** ArcPredef(int32_t id, Obj** arg);
// For a call of the function id on a call of its inverse: the inner
// argument (obj is disposed) where that is the call's value for every
// value the knowledge allows; otherwise obj.
Obj** SimpFcall(Obj** obj, int32_t id);
// The call obj with its logarithm of a product expanded into a sum of
// logarithms of the factors, or obj unchanged.
Obj** ExpandPredef(Obj** obj);
// The expansion of a logarithm (ids 32 and 307) with the function node
// firstson of the product arg: on success arg is disposed; null (arg kept)
// for other ids and arguments.
Obj** expand(int32_t id, Obj** firstson, Obj** arg);
// The sum of logfun applied to each factor of the product obj when every
// factor but the last has a class of at most 2 (obj disposed); else null
// with obj kept.
Obj** takelog(Obj** obj, Obj** logfun);

