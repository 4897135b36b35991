/*
 * Decides which of two expression trees goes first in a sum or in a product. AddOrderOfClasses and
 * MultOrderOfClasses compare commutativity classes first, then take powers, roots and products
 * apart, and mostly end in aaorder or morder, which compare the ranks of the two node kinds from
 * tables built at compile time. Kinds of equal rank go through OrderMsg to a handler chosen by the
 * first node's kind. Handlers that look at children call MultOrder on them, even inside a sum, so
 * the comparison recurses down both trees. OrderMsg must be filled before the first comparison,
 * which a static initialiser does here.
 */
#include "rewrite/termorder.h"

#include <array>
#include <cstring>

#include "algebra/differential.h"
#include "base/error.h"
#include "expr/commute.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/predef.h"
#include "expr/vardef.h"
#include "expr/variables.h"

namespace {
struct Rank {
  const char* codes;
  uint8_t inSums;
  uint8_t inProducts;
};

// Rank of a kind that has no row, also written out in the sum column for 'd' and the rows after
// it. Being the highest rank, it puts such kinds after the others; two of them tie and are left to
// the first one's handler.
constexpr uint8_t kNeverMeets = 255;

// The lower rank goes first, and the two columns can disagree: '*' against 'v' is 29 to 45 in
// sums, so the product leads, but 101 to 45 in products, so the variable does. The three number
// kinds share 40 in sums and are then compared by value, while 5, 7 and 9 keep them apart in
// products.
constexpr Rank kRanks[] = {
    {"i", 40, 5},    {"n", 40, 7},    {"r", 40, 9},    {"^", 10, 10},   {"!", 12, 12},   {"_", 13, 13},
    {"+", 15, 15},   {"-", 16, 16},   {":", 17, 17},   {"%", 23, 18},   {"$", 23, 19},   {"(|", 19, 19},
    {",", 20, 20},   {"/", 21, 21},   {"?", 22, 22},   {";", 27, 91},   {"*", 29, 101},  {"v", 45, 45},
    {"'", 49, 48},   {"`", 51, 51},   {"]", 72, 72},   {"\\", 73, 73},  {"[", 74, 74},   {">", 75, 75},
    {"=", 76, 76},   {"<", 78, 78},   {"p", 110, 100}, {"d", 255, 57},  {"c", 255, 61},  {"a", 255, 66},
    {"m", 255, 81},  {"j", 255, 83},  {"f", 255, 85},  {"l", 255, 87},  {"x", 255, 94},  {"s", 255, 96},
};

// Each character of a row's codes is a kind of its own. As the tables are constexpr, a code
// outside the table's range fails to compile instead of writing out of bounds.
constexpr std::array<uint8_t, kTypeCodeCount> rankTable(uint8_t Rank::*field) {
  std::array<uint8_t, kTypeCodeCount> table{};
  for (uint8_t& r : table) r = kNeverMeets;
  for (const Rank& row : kRanks)
    for (const char* c = row.codes; *c; ++c) table[static_cast<unsigned char>(*c) - kFirstTypeCode] = row.*field;
  return table;
}

constexpr std::array<uint8_t, kTypeCodeCount> aotab = rankTable(&Rank::inSums);
constexpr std::array<uint8_t, kTypeCodeCount> motab = rankTable(&Rank::inProducts);

uint8_t type(Obj** o) { return (*o)->type; }
// Whether the node's type is one of the codes; the comparisons of every
// ordering step go through here, so the codes are tested in line.
template <size_t N>
bool isType(Obj** o, const char (&codes)[N]) {
  const char t = static_cast<char>(type(o));
  // The bound leaves out the literal's terminating zero, so a type of 0 matches nothing.
  for (size_t i = 0; i + 1 < N; ++i)
    if (codes[i] == t) return true;
  return false;
}
bool isNumber(Obj** o) { return isType(o, "inr"); }
bool isPowerOrRoot(Obj** o) { return isType(o, "^%$"); }
bool isRoot(Obj** o) { return isType(o, "%$"); }
bool isPowerOrSubscript(Obj** o) { return isType(o, "^_"); }
bool isPowerSubscriptOrRoot(Obj** o) { return isType(o, "^_%$"); }

int byRank(uint8_t r1, uint8_t r2) {
  if (r1 < r2) return kFirstGoesFirst;
  if (r1 > r2) return kSecondGoesFirst;
  return kSameRank;
}

template <class T>
int smallerFirst(T a, T b) {
  if (a < b) return kFirstGoesFirst;
  if (a > b) return kSecondGoesFirst;
  return kSameRank;
}

int sameRankOrder(Obj** a, Obj** b) {
  // Starting from a tie gives a defined result even when the handler writes nothing, as orMissing
  // does.
  int result = kSameRank;
  OrderMsg[TypeIndex(a)](a, b, &result);
  return result;
}

double numberValue(Obj** o) {
  switch (type(o)) {
    case 'i': return (*o)->data.intval;
    case 'r': return (*o)->data.realval;
    default: return NumToReal(o);
  }
}

// Numbers of different kinds are compared by value, the larger first.
int mixedNumberOrder(Obj** a, Obj** b) { return smallerFirst(numberValue(b), numberValue(a)); }

Obj** base(Obj** o) { return Slot(o, 0); }
Obj** lastFactor(Obj** o) { return Slot(o, (*o)->count - 1); }

// The first n children of two nodes compared in turn with MultOrder; when
// one runs out, the one with fewer children first.
int firstChildrenOrder(Obj** a, Obj** b, int32_t n) {
  for (int32_t k = 0; k < n; ++k) {
    // Kinds that share a rank can differ in their number of children, so both counts are checked
    // before Slot is called. With one child against two and equal first children, the node with
    // one goes first.
    if (k >= (*a)->count || k >= (*b)->count) return smallerFirst((*a)->count, (*b)->count);
    const int r = MultOrder(Slot(a, k), Slot(b, k));
    if (r != kSameRank) return r;
  }
  return kSameRank;
}

void orMissing(Obj**, Obj**, int*) { oASSERT(!"OrderMsg: comparison of a kind without an order"); }

bool fillOrderMsg() {
  FillMsgTable<OrderHandler>(OrderMsg, orMissing,
                             {{"'`n", orStr},
                              {"i", orInt},
                              {"r", orReal},
                              {"?", orUnkInf},
                              {"v", orVarRef},
                              {"!$%(-ap{|", orUn},
                              {"/:;<=>[\\]^_cdf", orBin},
                              {"l", orTrin},
                              {"+", orAdd},
                              {")*jmsx", orAssoc}});
  return true;
}
// OrderMsg is defined further down, and dynamic initialisers run in order of definition. It must
// therefore keep needing none of its own, or that would run after this fill and could undo it.
const bool orderMsgFilled = fillOrderMsg();

// The name of a variable definition; empty while none is typed.
const char* definitionName(Obj** vardef) {
  Obj** name = VarDefOf(vardef)->name;
  return (*name)->type == '\'' ? (*name)->data.strval : "";
}

// A term of a sum without its negation, and whether it had one.
Obj** unnegated(Obj** term, bool* negated) {
  *negated = type(term) == '-';
  return *negated ? Slot(term, 0) : term;
}
}  // namespace

MsgTable<OrderHandler> OrderMsg;

// Bytes compare as signed whatever the platform's plain char is, so those from 0x80 up go before
// ASCII. When one string is the start of the other, the shorter goes first: "x" before "x1".
int CmpStr(const char* s1, const char* s2) {
  const size_t l1 = std::strlen(s1);
  const size_t l2 = std::strlen(s2);
  for (size_t k = 0; k < l1 && k < l2; ++k) {
    const auto c1 = static_cast<signed char>(s1[k]);
    const auto c2 = static_cast<signed char>(s2[k]);
    if (c1 != c2) return c1 < c2 ? kFirstGoesFirst : kSecondGoesFirst;
  }
  return smallerFirst(l1, l2);
}

int aaorder(Obj** a, Obj** b) {
  const int r = byRank(aotab[TypeIndex(a)], aotab[TypeIndex(b)]);
  if (r != kSameRank) return r;
  if (isNumber(a) && isNumber(b) && type(a) != type(b)) return mixedNumberOrder(a, b);
  return sameRankOrder(a, b);
}

// Sum order by base first, then by falling power. For x against x^2 the bases tie and the power
// goes first; for x^2 against x^3 the exponents reach orInt, which puts 3 before 2.
int aorder(Obj** a, Obj** b) {
  const bool pa = isPowerOrRoot(a);
  const bool pb = isPowerOrRoot(b);
  if (!pa && !pb) return aaorder(a, b);
  if (!pa) {
    const int r = aaorder(a, base(b));
    return r == kSameRank ? kSecondGoesFirst : r;
  }
  if (!pb) {
    const int r = aaorder(base(a), b);
    return r == kSameRank ? kFirstGoesFirst : r;
  }
  const int r = aaorder(base(a), base(b));
  if (r != kSameRank) return r;
  const bool ra = isRoot(a);
  const bool rb = isRoot(b);
  // With equal bases a power is represented by its exponent, while a root, having no such
  // exponent, is represented by the whole node.
  if (!ra && !rb) return aaorder(Slot(a, 1), Slot(b, 1));
  if (!ra) return aaorder(Slot(a, 1), b);
  if (!rb) return aaorder(a, Slot(b, 1));
  return aaorder(a, b);
}

int AddOrder(Obj** a, Obj** b) { return AddOrderOfClasses(a, GetClass(a), b, GetClass(b)); }

int AddOrderOfClasses(Obj** a, uint8_t classA, Obj** b, uint8_t classB) {
  // The arguments are swapped so that the higher class goes first in a sum; products put the lower
  // class first.
  const int byClass = smallerFirst(classB, classA);
  if (byClass != kSameRank) return byClass;
  const bool prodA = type(a) == '*';
  const bool prodB = type(b) == '*';
  if (!prodA && !prodB) return aorder(a, b);
  if (!prodA || !prodB) {
    // A product meets a single term through its last factor. In x against y*x that ties, and
    // comparing the whole trees then puts y*x first, '*' ranking 29 and 'v' 45.
    const int r = prodB ? aorder(a, lastFactor(b)) : aorder(lastFactor(a), b);
    return r == kSameRank ? aorder(a, b) : r;
  }
  const int32_t na = (*a)->count;
  const int32_t nb = (*b)->count;
  // Factors are compared from the last one back. If the shorter product runs out without a
  // decision, the whole products go to orAssoc, which compares again by MultOrder and then by
  // count.
  for (int32_t k = 1; k <= na && k <= nb; ++k) {
    const int r = aorder(Slot(a, na - k), Slot(b, nb - k));
    if (r != kSameRank) return r;
  }
  return aorder(a, b);
}

int morder(Obj** a, Obj** b) {
  const int r = byRank(motab[TypeIndex(a)], motab[TypeIndex(b)]);
  if (r != kSameRank) return r;
  if (type(a) == '*' && type(b) == '*') {
    const bool da = IsDifferential(a);
    const bool db = IsDifferential(b);
    // Both products have the same rank, so this test has to come before the handler; the
    // differential one goes last.
    if (da != db) return da ? kSecondGoesFirst : kFirstGoesFirst;
  }
  return sameRankOrder(a, b);
}

namespace {
bool goesBeforeI(Obj** o) { return !IsI(o) && isType(o, "iv%$"); }

// Here the plain factor precedes its own power, x before x^2, the reverse of the order in sums.
// Line with this, MultOrderOfClasses lets a plain first factor win a tie with the base of a power
// or subscript.
int powerOrSubscriptFirst(Obj** a, Obj** b) {
  if (isPowerSubscriptOrRoot(b)) {
    const int r = morder(base(a), base(b));
    if (r != kSameRank) return r;
    // On equal bases the higher character code leads: '_', then '^', then '%', then '$'. Past this
    // line both nodes are of one kind, so their second children can be compared.
    if (type(a) != type(b)) return type(a) > type(b) ? kFirstGoesFirst : kSecondGoesFirst;
    return morder(Slot(a, 1), Slot(b, 1));
  }
  const int r = morder(base(a), b);
  return r == kSameRank ? kSecondGoesFirst : r;
}

// A root against a power, a subscript, another root or a variable: their
// bases (a variable being its own) decide; on a tie the higher type code
// goes first, and two roots of the same kind rank equal.
int rootFirst(Obj** a, Obj** b) {
  if (isPowerSubscriptOrRoot(b) || type(b) == 'v') {
    Obj** baseB = type(b) == 'v' ? b : base(b);
    const int r = morder(base(a), baseB);
    if (r != kSameRank) return r;
    if (type(a) == type(b)) return kSameRank;
    return type(a) > type(b) ? kFirstGoesFirst : kSecondGoesFirst;
  }
  const int r = morder(base(a), b);
  return r == kSameRank ? kSecondGoesFirst : r;
}
}  // namespace

int MultOrder(Obj** a, Obj** b) { return MultOrderOfClasses(a, GetClass(a), b, GetClass(b)); }

int MultOrderOfClasses(Obj** a, uint8_t classA, Obj** b, uint8_t classB) {
  const int byClass = smallerFirst(classA, classB);
  if (byClass != kSameRank) return byClass;
  // Two variables, the commonest factors, come to their own order by
  // every step below.
  if (type(a) == 'v' && type(b) == 'v') {
    int order = kSameRank;
    orVarRef(a, b, &order);
    return order;
  }
  // These two lines override the table, where '+' at 15 would go before 'v' at 45. They have to
  // stand before any call of morder.
  if (type(a) == 'v' && type(b) == '+') return kFirstGoesFirst;
  if (type(a) == '+' && type(b) == 'v') return kSecondGoesFirst;
  if (IsI(a) && goesBeforeI(b)) return kSecondGoesFirst;
  if (IsI(b) && goesBeforeI(a)) return kFirstGoesFirst;
  if (isPowerOrSubscript(a)) return powerOrSubscriptFirst(a, b);
  if (isRoot(a)) return rootFirst(a, b);
  if (isPowerOrSubscript(b)) {
    const int r = morder(a, base(b));
    return r == kSameRank ? kFirstGoesFirst : r;
  }
  if (isRoot(b)) return kFirstGoesFirst;
  return morder(a, b);
}

void orStr(Obj** a, Obj** b, int* presult) { *presult = CmpStr((*a)->data.strval, (*b)->data.strval); }

// The swapped arguments put the larger integer first, which is what makes sums run by falling
// exponent.
void orInt(Obj** a, Obj** b, int* presult) { *presult = smallerFirst((*b)->data.intval, (*a)->data.intval); }

void orReal(Obj** a, Obj** b, int* presult) { *presult = smallerFirst((*a)->data.realval, (*b)->data.realval); }

void orUnkInf(Obj**, Obj**, int* presult) { *presult = kSameRank; }

// Definitions are compared, not references, so two references to one variable tie. Distinct
// definitions with the same name, or both still without one, tie as well: equal rank does not
// prove the same variable.
void orVarRef(Obj** a, Obj** b, int* presult) {
  Obj** da = GetVarDef(a);
  Obj** db = GetVarDef(b);
  if (da == db) *presult = kSameRank;
  else if (IsI(a)) *presult = kSecondGoesFirst;
  else if (IsI(b)) *presult = kFirstGoesFirst;
  else *presult = CmpStr(definitionName(da), definitionName(db));
}

void orUn(Obj** a, Obj** b, int* presult) { *presult = firstChildrenOrder(a, b, 1); }

void orBin(Obj** a, Obj** b, int* presult) { *presult = firstChildrenOrder(a, b, 2); }

void orTrin(Obj** a, Obj** b, int* presult) { *presult = firstChildrenOrder(a, b, 3); }

// Terms are compared from the first on, without their signs; a sign counts only when the terms
// tie. So x+y goes before x-y, as the second terms tie and the negated one goes later. If one sum
// is the beginning of the other, the shorter goes first.
void orAdd(Obj** a, Obj** b, int* presult) {
  const int32_t na = (*a)->count;
  const int32_t nb = (*b)->count;
  for (int32_t k = 0; k < na && k < nb; ++k) {
    bool negA, negB;
    Obj** ta = unnegated(Slot(a, k), &negA);
    Obj** tb = unnegated(Slot(b, k), &negB);
    int r = MultOrder(ta, tb);
    if (r == kSameRank && negA != negB) r = negA ? kSecondGoesFirst : kFirstGoesFirst;
    if (r != kSameRank) {
      *presult = r;
      return;
    }
  }
  *presult = smallerFirst(na, nb);
}

// Children are compared from the last back, so the ends of two products weigh most. If one is the
// tail of the other the shorter goes first: y*z before x*y*z.
void orAssoc(Obj** a, Obj** b, int* presult) {
  const int32_t na = (*a)->count;
  const int32_t nb = (*b)->count;
  for (int32_t k = 1; k <= na && k <= nb; ++k) {
    const int r = MultOrder(Slot(a, na - k), Slot(b, nb - k));
    if (r != kSameRank) {
      *presult = r;
      return;
    }
  }
  *presult = smallerFirst(na, nb);
}
