#include "expr/predef.h"

#include <array>
#include <optional>
#include <utility>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/error.h"
#include "base/memory.h"
#include "expr/commute.h"
#include "expr/construct.h"
#include "expr/errors.h"
#include "expr/hooks.h"
#include "expr/keychars.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/theory.h"
#include "expr/vardef.h"
#include "expr/variables.h"
#include "rewrite/constancy.h"
#include "rewrite/derivative.h"
#include "rewrite/sign.h"
#include "rewrite/simplify.h"
#include "platform/dialoghost.h"
#include "expr/popup.h"

namespace {
// The short name of a row whose general string is not loaded.
const char kUnloaded[] = "";
}  // namespace

// clang-format off
it IntrinTable[kIntrinRows + 1] = {
    {MenuItemCode(214, 2), 1, 1, 0, "\xB9"},        // pi
    {MenuItemCode(214, 4), 1, 2, 0, "e"},           // e
    {MenuItemCode(214, 1), 1, 3, 0, "\xB0"},        // infinity
    {MenuItemCode(214, 3), 1, 4, 0, "i"},           // the imaginary unit
    {MenuItemCode(214, 5), 1, 5, 0, "\xA1"},        // the degree, pi/180
    {MenuItemCode(215, 1), 5, 38, 248, kUnloaded},  // rounding, halves to even
    {MenuItemCode(215, 2), 5, 36, 246, kUnloaded},  // floor
    {MenuItemCode(215, 3), 5, 37, 247, kUnloaded},  // ceiling
    {MenuItemCode(215, 4), 5, 160, 268, kUnloaded}, // modulo, with the divisor's sign
    {MenuItemCode(215, 6), 5, 33, 240, kUnloaded},  // real part
    {MenuItemCode(215, 7), 5, 34, 241, kUnloaded},  // imaginary part
    {MenuItemCode(215, 8), 5, 42, 242, kUnloaded},  // complex conjugate
    {MenuItemCode(215, 10), 5, 161, 295, kUnloaded},// minimum
    {MenuItemCode(215, 11), 5, 162, 296, kUnloaded},// maximum
    {MenuItemCode(215, 13), 5, 169, 243, kUnloaded},// root by Newton's method
    {MenuItemCode(215, 14), 5, 170, 244, kUnloaded},// random number between two values
    {MenuItemCode(216, 1), 5, 32, 239, kUnloaded},  // common logarithm
    {MenuItemCode(216, 2), 5, 307, 270, kUnloaded}, // natural logarithm
    {MenuItemCode(216, 3), 5, 291, 269, kUnloaded}, // exp
    {MenuItemCode(216, 8), 5, 35, 0, "\xED"},       // gamma function
    {MenuItemCode(216, 5), 4, 16, 0, "d"},          // the differential
    {MenuItemCode(216, 6), 1, 6, 0, "Cint"},        // a constant without a numeric value
    {MenuItemCode(217, 1), 5, 256, 271, kUnloaded}, // sin
    {MenuItemCode(217, 2), 5, 257, 272, kUnloaded}, // cos
    {MenuItemCode(217, 3), 5, 258, 273, kUnloaded}, // tan
    {MenuItemCode(217, 4), 5, 260, 274, kUnloaded}, // csc
    {MenuItemCode(217, 5), 5, 261, 275, kUnloaded}, // sec
    {MenuItemCode(217, 6), 5, 262, 276, kUnloaded}, // cot
    {MenuItemCode(217, 8), 5, 272, 277, kUnloaded}, // arcsin
    {MenuItemCode(217, 9), 5, 273, 278, kUnloaded}, // arccos
    {MenuItemCode(217, 10), 5, 274, 279, kUnloaded},// arctan
    {MenuItemCode(217, 11), 5, 276, 280, kUnloaded},// arccsc
    {MenuItemCode(217, 12), 5, 277, 281, kUnloaded},// arcsec
    {MenuItemCode(217, 13), 5, 278, 282, kUnloaded},// arccot
    {MenuItemCode(218, 1), 5, 288, 283, kUnloaded}, // sinh
    {MenuItemCode(218, 2), 5, 289, 284, kUnloaded}, // cosh
    {MenuItemCode(218, 3), 5, 290, 285, kUnloaded}, // tanh
    {MenuItemCode(218, 4), 5, 292, 286, kUnloaded}, // csch
    {MenuItemCode(218, 5), 5, 293, 287, kUnloaded}, // sech
    {MenuItemCode(218, 6), 5, 294, 288, kUnloaded}, // coth
    {MenuItemCode(218, 8), 5, 304, 289, kUnloaded}, // arsinh
    {MenuItemCode(218, 9), 5, 305, 290, kUnloaded}, // arcosh
    {MenuItemCode(218, 10), 5, 306, 291, kUnloaded},// artanh
    {MenuItemCode(218, 11), 5, 308, 292, kUnloaded},// arcsch
    {MenuItemCode(218, 12), 5, 309, 293, kUnloaded},// arsech
    {MenuItemCode(218, 13), 5, 310, 294, kUnloaded},// arcoth
    {MenuItemCode(219, 1), 5, 128, 258, kUnloaded}, // polar to rectangular
    {MenuItemCode(219, 2), 5, 129, 259, kUnloaded}, // rectangular to polar
    {MenuItemCode(219, 3), 5, 130, 260, kUnloaded}, // cylindrical to rectangular
    {MenuItemCode(219, 4), 5, 131, 261, kUnloaded}, // rectangular to cylindrical
    {MenuItemCode(219, 5), 5, 132, 262, kUnloaded}, // spherical to rectangular
    {MenuItemCode(219, 6), 5, 133, 263, kUnloaded}, // rectangular to spherical
    {MenuItemCode(221, 1), 5, 144, 264, kUnloaded}, // number of rows
    {MenuItemCode(221, 2), 5, 146, 265, kUnloaded}, // number of columns
    {MenuItemCode(221, 3), 5, 145, 266, kUnloaded}, // number of elements
    {MenuItemCode(221, 4), 5, 171, 267, kUnloaded}, // insertion of a value into a list
    {MenuItemCode(222, 1), 1, 64, 249, kUnloaded},  // first range of a 2D graph: lower end
    {MenuItemCode(222, 2), 1, 65, 250, kUnloaded},  // and upper end
    {MenuItemCode(222, 3), 1, 66, 251, kUnloaded},  // second range of 2D, third of 3D: lower end
    {MenuItemCode(222, 4), 1, 67, 252, kUnloaded},  // and upper end
    {MenuItemCode(222, 5), 1, 69, 254, kUnloaded},  // first range of a 3D graph: lower end
    {MenuItemCode(222, 6), 1, 68, 253, kUnloaded},  // and upper end
    {MenuItemCode(222, 7), 1, 70, 255, kUnloaded},  // second range of a 3D graph: lower end
    {MenuItemCode(222, 8), 1, 71, 256, kUnloaded},  // and upper end
    {MenuItemCode(222, 9), 1, 72, 257, kUnloaded},  // a quarter of the first two ranges' lengths
    {MenuItemCode(220, 1), 5, 48, 0, "J"},          // Bessel function J
    {MenuItemCode(220, 2), 5, 49, 0, "Y"},          // Bessel function Y
    {MenuItemCode(220, 3), 5, 50, 0, "I"},          // modified Bessel function I
    {MenuItemCode(220, 4), 5, 51, 0, "K"},          // modified Bessel function K
    {MenuItemCode(220, 5), 5, 52, 0, "Ai"},         // Airy function Ai
    {MenuItemCode(220, 6), 5, 53, 0, "Bi"},         // Airy function Bi
    {0, 0, 0, 0, nullptr},
};
// clang-format on

namespace {
constexpr int32_t kInverseBit = 16;
constexpr int32_t kFirstFunctionId = 256;
constexpr int kMaxIdDigits = 4;

const it* rowOf(int32_t id) {
  const int32_t row = IDToRow(id);
  oASSERT(row >= 0);
  return &IntrinTable[row];
}

// The first definition behaving as the id, from the theory outward.
Obj** findPredefDefinition(Obj** theory, int32_t id) {
  for (Obj** th = theory; th; th = (*th)->parent) {
    for (int32_t i = FirstProp(th); i < (*th)->count; ++i) {
      Obj** prop = Slot(th, i);
      if ((*prop)->type == 'V' && VarDefOf(prop)->behaviorpop.value == id) return prop;
    }
  }
  return nullptr;
}

// Asks the user for the name of a variable behaving as the id, declares it
// in the main theory and returns a reference to it; cancelling raises
// 13091. It compiles no theory around the questions: names are needed in
// the middle of evaluation and rewriting (the imaginary unit of a value,
// the differential of a numeric derivative), where a compile would free
// the knowledge tables holding the temporary values in use, and the checks
// of the name read the declarations themselves.
Obj** queryNewPredefName(int32_t id) {
  char name[kShortNameSize];
  if (!DocumentHooks().askPredefName(id, TheTheory ? TheTheory : MainTheory, name)) oError(kErrInterrupted);
  return MakeVarRef(DeclarePredef(name, id, MainTheory));
}

// References to the predefined names a formula calls, made before the
// formula is built: naming one of them may be cancelled, which then leaves
// no half-built formula behind.
class PredefRefs {
 public:
  explicit PredefRefs(const std::array<int32_t, 3>& ids) {
    try {
      for (const int32_t id : ids) {
        if (id != 0) refs_[count_++] = {id, NewPredef(id)};
      }
    } catch (...) {
      release();
      throw;
    }
  }
  ~PredefRefs() { release(); }
  PredefRefs(const PredefRefs&) = delete;
  PredefRefs& operator=(const PredefRefs&) = delete;

  // Hands out the reference to the id; each is handed out once.
  Obj** take(int32_t id) {
    for (int i = 0; i < count_; ++i) {
      if (refs_[i].first == id && refs_[i].second) return std::exchange(refs_[i].second, nullptr);
    }
    oASSERT(!"PredefRefs: a formula calls a name it did not list");
  }
  Obj** call(int32_t id, Obj** arg) { return nFFcall(take(id), arg); }

 private:
  void release() {
    for (int i = 0; i < count_; ++i) DispObj(std::exchange(refs_[i].second, nullptr));
  }

  std::array<std::pair<int32_t, Obj**>, 3> refs_{};
  int count_ = 0;
};

// A formula of an id in u: the predefined names it calls (0 for none) and
// how it is built.
struct Formula {
  int32_t id;
  std::array<int32_t, 3> calls;
  Obj** (*build)(PredefRefs& f, Obj** u);
};

Obj** one() { return nOne(); }
Obj** half() { return nDiv(nOne(), nTwo()); }
Obj** dup(Obj** u) { return DupObj(u); }
// 1 - u^2, 1 + u^2, u^2 - 1, u^2 + 1.
Obj** oneMinusSquare(Obj** u) { return nMinus(one(), nSquare(u)); }
Obj** onePlusSquare(Obj** u) { return nPlus(one(), nSquare(u)); }
Obj** squareMinusOne(Obj** u) { return nMinus(nSquare(u), one()); }
Obj** squarePlusOne(Obj** u) { return nPlus(nSquare(u), one()); }

const Formula kDerivatives[] = {
    {256, {257}, [](PredefRefs& f, Obj** u) { return f.call(257, u); }},
    {257, {256}, [](PredefRefs& f, Obj** u) { return nNegate(f.call(256, u)); }},
    {258, {261}, [](PredefRefs& f, Obj** u) { return nSquare(f.call(261, u)); }},
    {260, {260, 262}, [](PredefRefs& f, Obj** u) {
       return nNegate(nTimes(f.call(260, u), f.call(262, dup(u))));
     }},
    {261, {261, 258}, [](PredefRefs& f, Obj** u) { return nTimes(f.call(261, u), f.call(258, dup(u))); }},
    {262, {260}, [](PredefRefs& f, Obj** u) { return nNegate(nSquare(f.call(260, u))); }},
    {272, {}, [](PredefRefs&, Obj** u) { return nRecip(nSqrt(oneMinusSquare(u))); }},
    {273, {}, [](PredefRefs&, Obj** u) { return nNegate(nRecip(nSqrt(oneMinusSquare(u)))); }},
    {274, {}, [](PredefRefs&, Obj** u) { return nRecip(onePlusSquare(u)); }},
    {276, {}, [](PredefRefs&, Obj** u) { return nNegate(nRecip(nTimes(u, nSqrt(squareMinusOne(dup(u)))))); }},
    {277, {}, [](PredefRefs&, Obj** u) { return nRecip(nTimes(u, nSqrt(squareMinusOne(dup(u))))); }},
    {278, {}, [](PredefRefs&, Obj** u) { return nNegate(nRecip(onePlusSquare(u))); }},
    {288, {289}, [](PredefRefs& f, Obj** u) { return f.call(289, u); }},
    {289, {288}, [](PredefRefs& f, Obj** u) { return f.call(288, u); }},
    {290, {293}, [](PredefRefs& f, Obj** u) { return nSquare(f.call(293, u)); }},
    {291, {291}, [](PredefRefs& f, Obj** u) { return f.call(291, u); }},
    {292, {292, 294}, [](PredefRefs& f, Obj** u) {
       return nNegate(nTimes(f.call(292, u), f.call(294, dup(u))));
     }},
    {293, {293, 290}, [](PredefRefs& f, Obj** u) {
       return nNegate(nTimes(f.call(293, u), f.call(290, dup(u))));
     }},
    {294, {292}, [](PredefRefs& f, Obj** u) { return nNegate(nSquare(f.call(292, u))); }},
    {304, {}, [](PredefRefs&, Obj** u) { return nRecip(nSqrt(squarePlusOne(u))); }},
    {305, {}, [](PredefRefs&, Obj** u) { return nRecip(nSqrt(squareMinusOne(u))); }},
    {306, {}, [](PredefRefs&, Obj** u) { return nRecip(oneMinusSquare(u)); }},
    {307, {}, [](PredefRefs&, Obj** u) { return nRecip(u); }},
    {308, {}, [](PredefRefs&, Obj** u) {
       return nNegate(nRecip(nTimes(nAbs(u), nSqrt(onePlusSquare(dup(u))))));
     }},
    {309, {}, [](PredefRefs&, Obj** u) { return nNegate(nRecip(nTimes(u, nSqrt(oneMinusSquare(dup(u)))))); }},
    {310, {}, [](PredefRefs&, Obj** u) { return nRecip(oneMinusSquare(u)); }},
    {32, {32, 2}, [](PredefRefs& f, Obj** u) { return nDiv(f.call(32, f.take(2)), u); }},
};

// x times the function id of x.
Obj** timesCall(PredefRefs& f, int32_t id, Obj** x) { return nTimes(x, f.call(id, dup(x))); }

const Formula kAntiderivatives[] = {
    {256, {257}, [](PredefRefs& f, Obj** x) { return nNegate(f.call(257, x)); }},
    {257, {256}, [](PredefRefs& f, Obj** x) { return f.call(256, x); }},
    {258, {307, 257}, [](PredefRefs& f, Obj** x) { return nNegate(f.call(307, nAbs(f.call(257, x)))); }},
    {260, {307, 260, 262}, [](PredefRefs& f, Obj** x) {
       return f.call(307, nMinus(f.call(260, dup(x)), f.call(262, x)));
     }},
    {261, {307, 261, 258}, [](PredefRefs& f, Obj** x) {
       return f.call(307, nPlus(f.call(261, dup(x)), f.call(258, x)));
     }},
    {262, {307, 256}, [](PredefRefs& f, Obj** x) { return f.call(307, nAbs(f.call(256, x))); }},
    {272, {272}, [](PredefRefs& f, Obj** x) {
       return nPlus(timesCall(f, 272, x), nSqrt(oneMinusSquare(dup(x))));
     }},
    {273, {273}, [](PredefRefs& f, Obj** x) {
       return nMinus(timesCall(f, 273, x), nSqrt(oneMinusSquare(dup(x))));
     }},
    {274, {274, 307}, [](PredefRefs& f, Obj** x) {
       return nMinus(timesCall(f, 274, x), nTimes(half(), f.call(307, onePlusSquare(dup(x)))));
     }},
    {276, {276, 307}, [](PredefRefs& f, Obj** x) {
       return nPlus(timesCall(f, 276, x), f.call(307, nPlus(dup(x), nSqrt(squareMinusOne(dup(x))))));
     }},
    {277, {277, 307}, [](PredefRefs& f, Obj** x) {
       return nMinus(timesCall(f, 277, x), f.call(307, nPlus(dup(x), nSqrt(squareMinusOne(dup(x))))));
     }},
    {278, {278, 307}, [](PredefRefs& f, Obj** x) {
       return nPlus(timesCall(f, 278, x), nTimes(half(), f.call(307, onePlusSquare(dup(x)))));
     }},
    {288, {289}, [](PredefRefs& f, Obj** x) { return f.call(289, x); }},
    {289, {288}, [](PredefRefs& f, Obj** x) { return f.call(288, x); }},
    {290, {307, 289}, [](PredefRefs& f, Obj** x) { return f.call(307, f.call(289, x)); }},
    {291, {291}, [](PredefRefs& f, Obj** x) { return f.call(291, x); }},
    {292, {307, 290}, [](PredefRefs& f, Obj** x) { return f.call(307, f.call(290, nDiv(x, nTwo()))); }},
    {293, {274, 288}, [](PredefRefs& f, Obj** x) { return f.call(274, f.call(288, x)); }},
    {294, {307, 288}, [](PredefRefs& f, Obj** x) { return f.call(307, nAbs(f.call(288, x))); }},
    {304, {304}, [](PredefRefs& f, Obj** x) {
       return nMinus(timesCall(f, 304, x), nSqrt(onePlusSquare(dup(x))));
     }},
    {305, {305}, [](PredefRefs& f, Obj** x) {
       return nMinus(timesCall(f, 305, x), nSqrt(squareMinusOne(dup(x))));
     }},
    {306, {306, 307}, [](PredefRefs& f, Obj** x) {
       return nPlus(timesCall(f, 306, x), nTimes(half(), f.call(307, oneMinusSquare(dup(x)))));
     }},
    {307, {307}, [](PredefRefs& f, Obj** x) { return nMinus(timesCall(f, 307, x), dup(x)); }},
    {308, {308, 304}, [](PredefRefs& f, Obj** x) {
       return nPlus(timesCall(f, 308, x), f.call(304, dup(x)));
     }},
    {309, {309, 272}, [](PredefRefs& f, Obj** x) {
       return nPlus(timesCall(f, 309, x), f.call(272, dup(x)));
     }},
    {310, {310, 307}, [](PredefRefs& f, Obj** x) {
       return nPlus(timesCall(f, 310, x), nTimes(half(), f.call(307, squareMinusOne(dup(x)))));
     }},
    {32, {32, 2}, [](PredefRefs& f, Obj** x) { return nTimes(dup(x), f.call(32, nDiv(x, f.take(2)))); }},
};

// Builds the formula of the id in u (consumed); null when there is none.
template <size_t N>
Obj** applyFormula(const Formula (&formulas)[N], int32_t id, Obj** u) {
  for (const Formula& formula : formulas) {
    if (formula.id != id) continue;
    std::optional<PredefRefs> refs;
    try {
      refs.emplace(formula.calls);
    } catch (...) {
      DispObj(u);
      throw;
    }
    return formula.build(*refs, u);
  }
  DispObj(u);
  return nullptr;
}


bool isSubscriptedLogCall(Obj** obj) {
  return (*obj)->type == ';' && (*Slot(obj, 0))->type == '_';
}
}  // namespace

void InitPredefTable() {
  for (it* row = IntrinTable; row->itemid; ++row) {
    if (!row->shortnameid) continue;
    const char* text = oGetString(row->shortnameid);
    if (!text) text = "";
    const size_t size = std::strlen(text) + 1;
    char* copy = static_cast<char*>(oAllocMem(static_cast<int32_t>(size)));
    std::memcpy(copy, text, size);
    row->shortname = copy;
  }
}

void FreePredefTable() {
  for (it* row = IntrinTable; row->itemid; ++row) {
    if (!row->shortnameid || row->shortname == kUnloaded) continue;
    oDisposeMem(const_cast<char*>(row->shortname));
    row->shortname = kUnloaded;
  }
}

int32_t RowToID(int32_t row) { return IntrinTable[row].id; }

int32_t IDToRow(int32_t id) {
  for (int32_t row = 0; IntrinTable[row].itemid; ++row) {
    if (IntrinTable[row].id == id) return row;
  }
  return -1;
}

int32_t NameToID(const char* name) {
  if (std::isdigit(static_cast<unsigned char>(name[0]))) {
    int32_t id = 0;
    for (int i = 0; i < kMaxIdDigits && std::isdigit(static_cast<unsigned char>(name[i])); ++i)
      id = id * 10 + (name[i] - '0');
    return id;
  }
  if (std::strcmp(name, "normal") == 0) return kPredefNone;
  for (const it* row = IntrinTable; row->itemid; ++row) {
    if (std::strcmp(row->shortname, name) == 0) return row->id;
  }
  return -1;
}

void LookupShortname(const char* name, int32_t* first, int32_t* second, int32_t* third) {
  int32_t* found[] = {first, second, third};
  for (int32_t* id : found) *id = -1;
  int matches = 0;
  for (const it* row = IntrinTable; row->itemid; ++row) {
    if (std::strcmp(row->shortname, name) != 0) continue;
    *found[matches < 2 ? matches : 2] = row->id;
    ++matches;
  }
}

void IDToShortName(int32_t id, char* buf) { std::snprintf(buf, kShortNameSize, "%s", rowOf(id)->shortname); }

void IDToLongName(int32_t id, char* buf) { oGetMenuTitle(rowOf(id)->itemid, buf); }

void InitItemToLongName(int32_t predefid, int16_t statitem) {
  std::string text = oGetDText(statitem);
  char longName[kMenuTitleSize];
  IDToLongName(predefid, longName);
  if (const size_t at = text.find("%s"); at != std::string::npos) text.replace(at, 2, longName);
  oSetDText(statitem, text.c_str());
}

bool InputStringToVosk(char* str) {
  if (!*str) return false;
  for (const char* p = str; *p; ++p) {
    if (!IsSymbolicChar(static_cast<unsigned char>(*p))) return false;
  }
  for (const char* p = str; *p; ++p) {
    if (*p == '\'' && p[1] && !ApostropheToVosk(static_cast<unsigned char>(*++p))) return false;
  }
  char* out = str;
  for (const char* p = str; *p; ++p) {
    if (*p == '\'' && p[1]) {
      *out++ = static_cast<char>(ApostropheToVosk(static_cast<unsigned char>(*++p)));
    } else {
      *out++ = *p;
    }
  }
  *out = 0;
  return true;
}

bool VoskToInputString(const char* str, char* ostr) {
  if (!*str) return false;
  for (const char* p = str; *p; ++p) {
    if (const unsigned char typed = VoskToApostrophe(static_cast<unsigned char>(*p))) {
      *ostr++ = '\'';
      *ostr++ = static_cast<char>(typed);
    } else {
      *ostr++ = *p;
    }
  }
  *ostr = 0;
  return true;
}

int32_t PredefID(Obj** obj) {
  if ((*obj)->type != 'v') return kPredefNone;
  return VarDefOf(GetVarDef(obj))->behaviorpop.value;
}

int32_t PredefSubID(Obj** firstson) {
  if (const int32_t id = PredefID(firstson)) return id;
  return (*firstson)->type == '_' ? PredefID(Slot(firstson, 0)) : kPredefNone;
}

bool IsI(Obj** obj) { return PredefID(obj) == kPredefI; }
bool IsD(Obj** obj) { return PredefID(obj) == kPredefD; }
bool IsInf(Obj** obj) { return PredefID(obj) == kPredefInfinity; }

void SetBehavior(Obj** vardef, int32_t id) {
  if (id < 0) return;
  oInitPopupValue(&VarDefOf(vardef)->behaviorpop, kBehaviorMenu, id);
  SetVarDefClass(vardef);
}

void SetVarDefClass(Obj** vardef) {
  const int32_t id = VarDefOf(vardef)->behaviorpop.value;
  const int32_t row = id > 0 ? IDToRow(id) : -1;
  if (row >= 0) oInitPopupValue(&VarDefOf(vardef)->classpop, kClassMenu, IntrinTable[row].commut);
}

void GeneratePreDef(Obj** theory, int32_t id) {
  char name[kShortNameSize];
  IDToShortName(id, name);
  DeclarePredef(name, id, theory);
}

Obj** FindPredef(int32_t id) {
  Obj** theory = TheTheory ? TheTheory : MainTheory;
  return theory ? findPredefDefinition(theory, id) : nullptr;
}

Obj** NewPredef(int32_t id) {
  oASSERT(id != kPredefNone);
  Obj** theory = TheTheory ? TheTheory : MainTheory;
  oASSERT(theory);
  if (Obj** vardef = findPredefDefinition(theory, id)) return MakeVarRef(vardef);
  return queryNewPredefName(id);
}

Obj** Deriv(int32_t id, Obj** u) { return applyFormula(kDerivatives, id, u); }

// The call keeps its argument until the result is made, so an error on the
// way leaves it whole.
Obj** DerivIntFunction(Obj** deriv, Obj** obj, int32_t id) {
  Obj** u = SimpOne(DupObj(Slot(obj, 1)));
  Obj** d = MakeAfter(u, [&] { return Deriv(id, DupObj(u)); });
  if (!d) {
    SetObj(obj, 1, u);
    return nTimes(deriv, obj);
  }
  DispObj(obj);
  return nTimes(d, MakeAfter(d, [&] { return sDerivative(nTimes(deriv, u)); }));
}

Obj** PredInteg(int32_t id, Obj** x) { return applyFormula(kAntiderivatives, id, x); }

Obj** inLog(Obj** wrt, Obj** integrand) {
  if (!wrt) ErrorNObj(kErrNoIntegrationVar, integrand);
  oASSERT(isSubscriptedLogCall(integrand));
  if (!IsConstant(Slot(Slot(integrand, 0), 1), wrt)) {
    DispObj(integrand);
    return nullptr;
  }
  Obj** e = NewPredef(kPredefE);
  Obj** x = MakeAfter(e, [&] { return DupObj(Slot(integrand, 1)); });
  SetObj(integrand, 1, nDiv(TakeObj(integrand, 1), e));
  return nTimes(x, integrand);
}

int32_t ArcID(int32_t id) {
  if (id >= kFirstFunctionId) return id ^ kInverseBit;
  switch (id) {
    case 128: case 130: case 132: return id + 1;
    case 129: case 131: case 133: return id - 1;
    default: return -1;
  }
}

void ArcInfo(int32_t id, int32_t* parcid, int32_t* pflags) {
  *parcid = ArcID(id);
  switch (id) {
    case 256: case 260: *pflags = 25; break;
    case 257: case 261: *pflags = 9; break;
    case 258: case 262: *pflags = 5; break;
    case 289: case 293: *pflags = 8; break;
    case 291: *pflags = 3; break;
    case 128: *pflags = 37; break;
    case 130: *pflags = 69; break;
    case 132: *pflags = 129; break;
    default: *pflags = 0;
  }
}

Obj** ArcPredef(int32_t id, Obj** arg) {
  if (id == kPredefLog10) return nPower(NewInt(10), DupObj(arg));
  const int32_t inverse = ArcID(id);
  if (inverse < 0) return nullptr;
  Obj** function = nullptr;
  if (oPROTECT(function = NewPredef(inverse))) {
    oDropError();
    return nullptr;
  }
  return nFFcall(function, MakeAfter(function, [&] { return DupObj(arg); }));
}

namespace {
// The inverse functions that give u back from f(u): ln, arsinh and artanh
// for a real u; the others (arcsin(sin u) is u only for |u| <= pi/2) on
// a part of the line the knowledge does not prove, so never.
constexpr int32_t kInverseOfRealArgument[] = {304, 306, kPredefLn};

bool undoesInverse(int32_t id, Obj** u) {
  if (id < kFirstFunctionId || !(id & kInverseBit)) return true;
  for (const int32_t inverse : kInverseOfRealArgument)
    if (inverse == id) return IsKnownReal(u);
  return false;
}
}  // namespace

Obj** SimpFcall(Obj** obj, int32_t id) {
  const int32_t inverse = ArcID(id);
  Obj** argument = Slot(obj, 1);
  if (inverse < 0 || (*argument)->type != ';' || PredefID(Slot(argument, 0)) != inverse) return obj;
  if (!undoesInverse(id, Slot(argument, 1))) return obj;
  Obj** inner = TakeObj(argument, 1);
  DispObj(obj);
  return inner;
}

Obj** ExpandPredef(Obj** obj) {
  Obj** function = Slot(obj, 0);
  const int32_t id = PredefSubID(function);
  if (!id) return obj;
  Obj** argument = TakeObj(obj, 1);
  Obj** expansion = nullptr;
  try {
    expansion = expand(id, function, argument);
  } catch (...) {
    SetObj(obj, 1, argument);
    throw;
  }
  if (!expansion) {
    SetObj(obj, 1, argument);
    return obj;
  }
  DispObj(obj);
  return expansion;
}

Obj** expand(int32_t id, Obj** firstson, Obj** arg) {
  if (id != kPredefLog10 && id != kPredefLn) return nullptr;
  return takelog(arg, firstson);
}

namespace {
// The logarithm of a product is the sum of the logarithms of its factors
// when every factor but one is known positive.
bool logarithmSplits(Obj** product) {
  int32_t unknown = 0;
  for (int32_t i = 0; i < (*product)->count; ++i)
    if (!IsKnownPositive(Slot(product, i))) ++unknown;
  return unknown <= 1;
}
}  // namespace

Obj** takelog(Obj** obj, Obj** logfun) {
  if ((*obj)->type != '*') return nullptr;
  const int32_t n = (*obj)->count;
  for (int32_t i = 0; i + 1 < n; ++i) {
    if (GetClass(Slot(obj, i)) > 2) return nullptr;
  }
  if (!logarithmSplits(obj)) return nullptr;
  Obj** sum = NewNary('+', n);
  try {
    for (int32_t i = 0; i < n; ++i) SetObj(sum, i, nFFcall(DupObj(logfun), DupObj(Slot(obj, i))));
  } catch (...) {
    DispObj(sum);
    throw;
  }
  DispObj(obj);
  return sum;
}

