// TermSort: the quicksort of a term list, carried out step for step, so
// that terms of equal rank end up exactly where that quicksort puts them,
// without its cost on many equal terms.
//
// Terms whose trees are identical node for node are of one kind: every
// comparison answers alike for all terms of a kind. Each kind's
// commutativity class is computed once, a partition asks the comparison
// once per kind against its pivot, and a range holding a single kind is
// sorted without comparing: there every term goes to the same side of the
// pivot, and the partition only moves three terms.
#include <array>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "base/breath.h"
#include "expr/commute.h"
#include "expr/obj.h"
#include "rewrite/termlist.h"
#include "rewrite/termmerge.h"
#include "rewrite/termorder.h"

namespace {
// Below this many terms every term is its own kind: grouping would cost
// more than it saves.
constexpr int kFewTerms = 32;
constexpr int kMixedKinds = -1;

uint64_t mixed(uint64_t h, uint64_t v) { return (h ^ v) * 0x100000001b3ull + (h >> 29); }

// The words a kind keeps past its children: a matrix's dimensions, a
// limit's direction, a partial derivative's style.
int extraWordSlot(Obj** o) {
  switch ((*o)->type) {
    case 'm': return (*o)->count;
    case 'l': return 3;
    case 'p': return 2;
    default: return -1;
  }
}

uint64_t leafValue(Obj** o) {
  switch ((*o)->type) {
    case 'i': return static_cast<uint32_t>((*o)->data.intval);
    case 'r': {
      uint64_t bits;
      std::memcpy(&bits, &(*o)->data.realval, sizeof bits);
      return bits;
    }
    case 'v': return reinterpret_cast<uintptr_t>((*o)->data.varrefdummy.varref);
    default: return 0;
  }
}

size_t textLength(Obj** o) { return strnlen((*o)->data.strval, kStrvalSize); }

struct Item {
  Term term;
  int kind;
};

struct Kind {
  Obj** representative;  // the tree of its first term
  uint8_t cls;
  int pivotStamp;        // the partition whose pivot toPivot answers for
  int toPivot;           // the comparison of this kind with that pivot
  int withItself;        // the comparison of two terms of this kind, 0 until asked
};

// The kind every term of one side of a partition has, or kMixedKinds.
struct SideKind {
  int kind = kMixedKinds;
  bool empty = true;
  void add(int k) {
    if (empty) kind = k;
    else if (kind != k) kind = kMixedKinds;
    empty = false;
  }
};

// Few terms are sorted in the sorter's own arrays, more in vectors.
class Sorter {
 public:
  Sorter(Term* terms, int n, TermOrderProc cmpproc) : cmpproc_(cmpproc), n_(n) {
    if (n < kFewTerms) {
      items_ = fewItems_.data();
      kinds_ = fewKinds_.data();
      for (int k = 0; k < n; ++k) items_[k] = Item{terms[k], newKind(terms[k].what)};
      return;
    }
    manyItems_.resize(n);
    manyKinds_.resize(n);
    items_ = manyItems_.data();
    kinds_ = manyKinds_.data();
    std::unordered_map<uint64_t, std::vector<int>> kindsByHash;
    for (int k = 0; k < n; ++k) items_[k] = Item{terms[k], groupedKind(terms[k].what, kindsByHash)};
  }

  void sort() { sortRange(0, n_, nKinds_ == 1 ? 0 : kMixedKinds); }

  // Whether two terms of different kinds ranked equal.
  bool tiedKinds() const { return tiedKinds_; }

  void writeBack(Term* terms) const {
    for (int k = 0; k < n_; ++k) terms[k] = items_[k].term;
  }

 private:
  int newKind(Obj** what) {
    kinds_[nKinds_] = Kind{what, GetClass(what), 0, 0, 0};
    return nKinds_++;
  }

  int groupedKind(Obj** what, std::unordered_map<uint64_t, std::vector<int>>& kindsByHash) {
    std::vector<int>& candidates = kindsByHash[TreeHash(what)];
    for (int k : candidates)
      if (SameTree(kinds_[k].representative, what)) return k;
    candidates.push_back(newKind(what));
    return candidates.back();
  }

  int compare(const Item& a, const Item& b) {
    const int order = cmpproc_(a.term.what, kinds_[a.kind].cls, b.term.what, kinds_[b.kind].cls);
    if (order == kSameRank && a.kind != b.kind) tiedKinds_ = true;
    return order;
  }


  int compareToPivot(const Item& suspect, const Item& pivot) {
    Kind& k = kinds_[suspect.kind];
    if (k.pivotStamp != partition_) {
      k.toPivot = compare(suspect, pivot);
      k.pivotStamp = partition_;
    }
    return k.toPivot;
  }

  // Of two distinct terms of one kind.
  int compareWithinKind(const Item& a, const Item& b) {
    Kind& k = kinds_[a.kind];
    if (k.withItself == 0) k.withItself = compare(a, b);
    return k.withItself;
  }

  void sortPair(int start) {
    const Item& a = items_[start];
    const Item& b = items_[start + 1];
    const int order = a.kind == b.kind ? compareWithinKind(a, b) : compare(a, b);
    if (order == kSecondGoesFirst) std::swap(items_[start], items_[start + 1]);
  }

  // The pivot is the middle slot, whose place the last term takes; a
  // moving suspect goes to the free slot on its side, and the next suspect
  // comes from that side. Terms that do not go before the pivot go to its
  // right. Returns the pivot's final slot.
  int partition(int start, int end, SideKind* left, SideKind* right) {
    ++partition_;
    const int m = (start + end) / 2;
    const Item mid = items_[m];
    items_[m] = items_[end - 1];
    Item suspect = items_[start];
    int s = start;
    int e = end - 1;
    while (s != e) {
      if (compareToPivot(suspect, mid) != kFirstGoesFirst) {
        right->add(suspect.kind);
        items_[e] = suspect;
        suspect = items_[--e];
      } else {
        left->add(suspect.kind);
        items_[s] = suspect;
        suspect = items_[++s];
      }
    }
    items_[s] = mid;
    return s;
  }

  // The partition above on terms of one kind, where every suspect goes to
  // the same side: to the right, the pivot moves to the front, the last
  // term into its place and the first term to the end; to the left, the
  // pivot and the last term change places.
  void sortOneKind(int start, int end) {
    for (;;) {
      oTakeABreath();
      if (end - start < 2) return;
      if (end - start == 2) {
        sortPair(start);
        return;
      }
      const int m = (start + end) / 2;
      if (compareWithinKind(items_[start], items_[start + 1]) == kFirstGoesFirst) {
        std::swap(items_[m], items_[end - 1]);
        --end;
      } else {
        const Item mid = items_[m];
        items_[m] = items_[end - 1];
        items_[end - 1] = items_[start];
        items_[start] = mid;
        ++start;
      }
    }
  }

  void sortRange(int start, int end, int oneKind) {
    for (;;) {
      if (oneKind != kMixedKinds) return sortOneKind(start, end);
      oTakeABreath();
      if (end - start < 2) return;
      if (end - start == 2) return sortPair(start);
      SideKind left, right;
      const int s = partition(start, end, &left, &right);
      oTakeABreath();
      // The smaller side by recursion, the larger by the loop, so that the
      // depth stays logarithmic; the two sides are independent.
      if (s - start < end - s - 1) {
        sortRange(start, s, left.kind);
        start = s + 1;
        oneKind = right.kind;
      } else {
        sortRange(s + 1, end, right.kind);
        end = s;
        oneKind = left.kind;
      }
    }
  }

  TermOrderProc cmpproc_;
  int n_;
  Item* items_;
  Kind* kinds_;
  int nKinds_ = 0;
  int partition_ = 0;
  bool tiedKinds_ = false;
  std::array<Item, kFewTerms> fewItems_;
  std::array<Kind, kFewTerms> fewKinds_;
  std::vector<Item> manyItems_;
  std::vector<Kind> manyKinds_;
};
}  // namespace

uint64_t TreeHash(Obj** o) {
  if (!o) return 1;
  uint64_t h = mixed((*o)->type, static_cast<uint32_t>((*o)->count));
  if (IsStrVal(o)) {
    const size_t length = textLength(o);
    for (size_t k = 0; k < length; ++k) h = mixed(h, static_cast<unsigned char>((*o)->data.strval[k]));
    return h;
  }
  h = mixed(h, leafValue(o));
  if (const int w = extraWordSlot(o); w >= 0) h = mixed(h, reinterpret_cast<uintptr_t>(ObjWord(o, w)));
  for (int32_t k = 0; k < (*o)->count; ++k) h = mixed(h, TreeHash(Slot(o, k)));
  return h;
}

bool SameTree(Obj** a, Obj** b) {
  if (!a || !b) return a == b;
  if ((*a)->type != (*b)->type || (*a)->count != (*b)->count) return false;
  if (IsStrVal(a)) return textLength(a) == textLength(b) && std::memcmp((*a)->data.strval, (*b)->data.strval, textLength(a)) == 0;
  if (leafValue(a) != leafValue(b)) return false;
  if (const int w = extraWordSlot(a); w >= 0 && ObjWord(a, w) != ObjWord(b, w)) return false;
  for (int32_t k = 0; k < (*a)->count; ++k)
    if (!SameTree(Slot(a, k), Slot(b, k))) return false;
  return true;
}

void TermSort(TermList* tl, int start, int end, TermOrderProc cmpproc) {
  oTakeABreath();
  if (end - start < 2) return;
  Sorter sorter(tl->terms + start, end - start, cmpproc);
  sorter.sort();
  sorter.writeBack(tl->terms + start);
  if (sorter.tiedKinds()) NoteTiedKinds(tl);
}
