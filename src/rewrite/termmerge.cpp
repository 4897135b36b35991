#include "rewrite/termmerge.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_map>
#include <utility>
#include <vector>

#include "expr/commute.h"
#include "expr/obj.h"
#include "rewrite/equiv.h"
#include "rewrite/termorder.h"

int MergeTermsFrom = 1024;

namespace {
// One term of the list as it was appended, with the copies merged into it.
struct MergedEntry {
  Obj** what;              // the tree the list holds for it
  oRational rat;           // its own coefficient, before any copy was added
  int32_t place;           // its place in reading order
  int32_t slot;            // its slot in the list while reading
  std::vector<std::pair<int32_t, int32_t>> copies;  // reading place and coefficient of each merged copy
};

// The terms of one kind (identical trees) appended so far.
struct KindTotal {
  int entry;               // the entry copies merge into
  int64_t magnitudes = 0;  // the sum of the magnitudes of its coefficients
  bool integers = true;    // every coefficient so far an integer
};
}  // namespace

struct MergedTerms {
  std::vector<MergedEntry> entries;
  std::vector<KindTotal> kinds;
  std::unordered_map<uint64_t, std::vector<int>> kindsByHash;
  int32_t read = 0;
  int64_t magnitudes = 0;    // the sum of the magnitudes of all coefficients read
  bool merged = false;       // a copy was merged
  bool unsafeSums = false;   // a kind with merged copies met a coefficient that could overflow
  bool realFactors = false;  // a term is a product with a real first factor
  bool tiedKinds = false;
};

namespace {
constexpr int64_t kSafeMagnitudes = INT32_MAX;
// The sorted kinds are checked pair by pair while that asks at most this
// many comparisons, or four for each term read; beyond, each against the
// next (the order of terms is transitive).
constexpr int64_t kCheckedPairs = 256 * 256;

bool hasRealFirstFactor(Obj** what) {
  return (*what)->type == '*' && (*what)->count > 0 && (*Slot(what, 0))->type == 'r';
}

// The kind of what among those read, or -1.
int kindOf(MergedTerms& m, Obj** what, uint64_t hash) {
  for (int k : m.kindsByHash[hash])
    if (SameTree(m.entries[m.kinds[k].entry].what, what)) return k;
  return -1;
}

void appendEntry(TermList* tl, MergedTerms& m, oRational rat, Obj** what, int32_t place) {
  if (tl->nTerms == tl->alloc) GrowTermList(tl);
  m.entries.push_back(MergedEntry{what, rat, place, tl->nTerms, {}});
  tl->terms[tl->nTerms++] = Term{rat, what};
}

// Adds a copy's coefficient to its kind; false when the copy stays a term
// of its own.
bool mergeCopy(TermList* tl, MergedTerms& m, KindTotal& kind, int32_t num, int32_t denom, Obj** what,
               int32_t place) {
  MergedEntry& entry = m.entries[kind.entry];
  kind.integers = kind.integers && denom == 1;
  kind.magnitudes += std::llabs(num);
  const bool safe = kind.integers && kind.magnitudes <= kSafeMagnitudes;
  if (!safe) {
    if (!entry.copies.empty()) m.unsafeSums = true;
    return false;
  }
  if (!Equivalent(entry.what, what)) return false;
  Term& held = tl->terms[entry.slot];
  held.rat.num += num;
  entry.copies.emplace_back(place, num);
  m.merged = true;
  DispObj(what);
  return true;
}

// The list as read: every entry at its reading place with its own
// coefficient, and every merged copy there as a copy of its entry's tree.
std::vector<Term> termsAsRead(const MergedTerms& m) {
  std::vector<Term> terms(static_cast<size_t>(m.read), Term{{0, 1}, nullptr});
  try {
    for (const MergedEntry& e : m.entries) {
      terms[static_cast<size_t>(e.place)] = Term{e.rat, e.what};
      for (const auto& [place, num] : e.copies) terms[static_cast<size_t>(place)] = Term{{num, 1}, DupObj(e.what)};
    }
  } catch (...) {
    for (const MergedEntry& e : m.entries)
      for (const auto& copy : e.copies) DispObj(terms[static_cast<size_t>(copy.first)].what);
    throw;
  }
  return terms;
}

// Whether the sorted terms stand in one strict order, every earlier one
// going first against every later one and the later second against it: then
// the sort puts the kinds so whatever the numbers of their copies.
bool strictlyOrdered(const TermList* tl, TermOrderProc cmpproc, int32_t read) {
  const int n = tl->nTerms;
  const bool everyPair = int64_t{n} * n <= std::max(kCheckedPairs, 4 * int64_t{read});
  std::vector<uint8_t> classes(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) classes[static_cast<size_t>(i)] = GetClass(tl->terms[i].what);
  for (int i = 0; i < n; ++i) {
    Obj** a = tl->terms[i].what;
    const int last = everyPair ? n : std::min(n, i + 2);
    for (int j = i + 1; j < last; ++j) {
      Obj** b = tl->terms[j].what;
      const uint8_t ca = classes[static_cast<size_t>(i)];
      const uint8_t cb = classes[static_cast<size_t>(j)];
      if (cmpproc(a, ca, b, cb) != kFirstGoesFirst || cmpproc(b, cb, a, ca) != kSecondGoesFirst) return false;
    }
  }
  return true;
}

// Whether two neighbours of different kinds combine as like terms, when
// the coefficients could overflow once added across kinds: the merged sum
// would overflow at another step than the terms one by one.
bool likeKindsMightOverflow(const TermList* tl, const MergedTerms& m) {
  if (m.magnitudes <= kSafeMagnitudes) return false;
  for (int i = 1; i < tl->nTerms; ++i)
    if (Equivalent(tl->terms[i - 1].what, tl->terms[i].what)) return true;
  return false;
}
}  // namespace

void StartMergingTerms(TermList* tl, int count) {
  if (count >= MergeTermsFrom) tl->merged = new MergedTerms;
}

void AppendMerging(TermList* tl, int32_t num, int32_t denom, Obj** what) {
  MergedTerms& m = *tl->merged;
  const int32_t place = m.read++;
  m.magnitudes += std::llabs(num);
  if (hasRealFirstFactor(what)) m.realFactors = true;
  const uint64_t hash = TreeHash(what);
  const int k = kindOf(m, what, hash);
  if (k >= 0 && mergeCopy(tl, m, m.kinds[static_cast<size_t>(k)], num, denom, what, place)) return;
  if (k < 0) {
    m.kindsByHash[hash].push_back(static_cast<int>(m.kinds.size()));
    m.kinds.push_back(KindTotal{static_cast<int>(m.entries.size()), std::llabs(num), denom == 1});
  }
  appendEntry(tl, m, oRational{num, denom}, what, place);
}

void NoteTiedKinds(TermList* tl) {
  if (tl->merged) tl->merged->tiedKinds = true;
}

bool UnmergeWhenNeeded(TermList* tl, TermOrderProc cmpproc) {
  MergedTerms* m = tl->merged;
  if (!m) return false;
  const bool unmerge =
      m->merged && (m->unsafeSums || m->realFactors || m->tiedKinds || !strictlyOrdered(tl, cmpproc, m->read) ||
                    likeKindsMightOverflow(tl, *m));
  if (unmerge) {
    std::vector<Term> terms = termsAsRead(*m);
    while (tl->alloc < m->read) GrowTermList(tl);
    std::copy(terms.begin(), terms.end(), tl->terms);
    tl->nTerms = m->read;
  }
  EndMergingTerms(tl);
  return unmerge;
}

void EndMergingTerms(TermList* tl) {
  delete tl->merged;
  tl->merged = nullptr;
}
