// Term lists: the flat working form of a sum or a product. Reading a tree
// flattens nested sums (products), unwraps negations and quotients into
// signs and exponents, simplifies every leaf term and folds the numbers into
// one exact coefficient (a double once it overflows). Each term is a
// rational coefficient (sums) or exponent (products) and the rest.
//
// Sums are read with the roles ('+', '-', '*'), products and quotients with
// ('*', '/', '^'): the operation, its inverse and the kind that carries a
// numeric multiplier of a term.
#pragma once

#include <cstdint>

#include "base/rational.h"
#include "base/reals.h"

struct Obj;

using oRational = rt;

// A term whose rat has num 0 counts as removed.
struct Term {
  oRational rat;
  Obj** what;
};

struct MergedTerms;

// The list owns the what trees of its terms until they are handed on.
struct TermList {
  oRational coeff;
  oReal coeffreal;
  unsigned char rational;  // 1 while coeff holds the numeric part, 0 once coeffreal does
  int alloc;
  int nTerms;
  Term* terms;  // alloc terms, in the same block as the record until they outgrow it
  MergedTerms* merged;  // a large sum's identical terms merged as read (rewrite/termmerge.h), or null
};

// Comparison of two terms' trees given their commutativity classes
// (AddOrderOfClasses, MultOrderOfClasses): kFirstGoesFirst,
// kSecondGoesFirst or kSameRank.
using TermOrderProc = int (*)(Obj** obj1, uint8_t class1, Obj** obj2, uint8_t class2);

TermList* NewTermList(Obj** obj, unsigned char postype, unsigned char negtype, unsigned char powertype);
TermList* EmptyTermList(int count, unsigned char postype);
int CountTerms(Obj** obj, unsigned char postype, unsigned char negtype);
void AppMultTerm(TermList* tl, Obj** obj, unsigned char postype, unsigned char negtype, unsigned char powertype,
                 int32_t defaulttimes);
void AppAnyTerm(TermList* tl, Obj** obj, unsigned char postype, unsigned char negtype, unsigned char powertype,
                int32_t defaulttimes);
void AppLiveTerm(TermList* tl, Obj** obj, unsigned char postype, unsigned char negtype, unsigned char powertype,
                 int32_t defaulttimes);
void AppConstant(TermList* tl, Obj** obj, unsigned char postype, int32_t defaulttimes);
void AppTermRaw(TermList* tl, int32_t num, int32_t denom, Obj** what);
// Doubles the room for terms.
void GrowTermList(TermList* tl);
// Frees the block, not the what trees.
void DisposeTermList(TermList* tl);
// Frees the block and the what trees still in it (work abandoned by an
// error).
void DisposeTermListAndTerms(TermList* tl);

// Sorts the slots start to end - 1 by a quicksort on the middle slot whose
// steps fix where terms of equal rank end up (those that rank equal to the
// pivot go to its right); each term's class is computed once. A range
// whose end is not after its start is empty.
void TermSort(TermList* tl, int start, int end, TermOrderProc cmpproc);
// Trees identical node for node (kind, count, values, names and the words
// a kind keeps past its children), and a hash that agrees with that.
uint64_t TreeHash(Obj** tree);
bool SameTree(Obj** a, Obj** b);
// Combines adjacent like terms.
void TermCombine(TermList* tl, unsigned char postype);
// Like terms of a sum that differ by a real factor, and like factors of a
// product; both merge t1 into t2 in place when they can.
void TheyreClose(Term* t1, Term* t2);
void MyTheyreClose(Term* t1, Term* t2);
