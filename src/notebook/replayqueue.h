// The conclusions a notebook waits to derive again, the latest queued
// first. Membership is a look-up and a removal leaves the others in place,
// so that a long chain's replay costs in proportion to its length.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

struct Obj;

class ReplayQueue {
 public:
  bool empty() const { return members.empty(); }
  size_t size() const { return members.size(); }
  bool contains(Obj** conc) const { return members.count(conc) != 0; }

  // Queues conc as the latest, unless it waits already.
  void pushLatest(Obj** conc);
  void remove(Obj** conc);
  // Takes away every waiting conclusion for which drop(conc) holds.
  template <class Drop>
  void removeIf(Drop drop) {
    for (auto it = members.begin(); it != members.end();) it = drop(it->first) ? members.erase(it) : std::next(it);
  }

  // Positions run from the oldest entry to the latest; one taken away
  // since reads null. A position stays valid while entries are queued or
  // taken away; compact() drops those taken away and renumbers the rest.
  size_t positions() const { return order.size(); }
  Obj** at(size_t position) const;
  void compact();

  // The waiting conclusions, the latest first.
  std::vector<Obj**> latestFirst() const;

 private:
  struct Entry {
    Obj** conc;
    uint64_t stamp;  // the conclusion's stamp in members when it was queued
  };
  std::vector<Entry> order;
  std::unordered_map<Obj**, uint64_t> members;
  uint64_t nextStamp = 0;
};
