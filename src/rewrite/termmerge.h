// A large sum's identical terms merged as they are read: a term whose tree
// is identical node for node to one read before, and equivalent to it,
// adds its integer coefficient to that term's and is disposed of at once,
// while its tree is still in the cache. The list then holds one term per
// kind, so sorting and combining it touch no copies.
//
// Sorting and combining the merged list give what the list as read gives
// when identical terms end side by side and sum alike in any order: the
// kinds stand in one strict order (then the sort orders them so whatever
// the numbers of copies), no coefficient that merging met could overflow in
// any order (integers whose magnitudes add up within 32 bits, also across
// neighbouring kinds that combine), and no term is a product with a real
// first factor (the only terms that combine with unlike neighbours). When a merge was made and one of these fails, the
// list as read is made again, in reading order, the merged copies as
// copies of their kind's tree, and sorted again.
#pragma once

#include <cstdint>

#include "rewrite/termlist.h"

// Sum lists of at least this many terms merge; tests raise it to compare.
extern int MergeTermsFrom;

// Starts merging in a sum list sized for count terms, when count is large.
void StartMergingTerms(TermList* tl, int count);
// AppTermRaw's work in a list that merges.
void AppendMerging(TermList* tl, int32_t num, int32_t denom, Obj** what);
// The sort found two kinds ranking equal.
void NoteTiedKinds(TermList* tl);
// After the sort of a list that merged (by cmpproc): makes the list as
// read again when the merged one could end otherwise (true then: sort it
// again). Merging ends either way.
bool UnmergeWhenNeeded(TermList* tl, TermOrderProc cmpproc);
// Frees what merging keeps (DisposeTermList calls it).
void EndMergingTerms(TermList* tl);
