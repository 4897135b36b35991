// The notebook's queue of conclusions to derive again.
#include "notebook/replayqueue.h"

void ReplayQueue::pushLatest(Obj** conc) {
  if (!members.emplace(conc, nextStamp).second) return;
  // The stamp goes into order and members alike and then steps, so a conclusion queued again gets
  // a new one.
  order.push_back({conc, nextStamp++});
}

void ReplayQueue::remove(Obj** conc) { members.erase(conc); }

Obj** ReplayQueue::at(size_t position) const {
  const Entry& entry = order[position];
  const auto found = members.find(entry.conc);
  // After a removal and a second queuing, order holds two entries for one conclusion. With stamps
  // 0 and 1, members holds 1, so the first reads null.
  return found != members.end() && found->second == entry.stamp ? entry.conc : nullptr;
}

void ReplayQueue::compact() {
  while (!order.empty() && !at(order.size() - 1)) order.pop_back();
  // With three members, six entries stay and seven are rebuilt, so a rebuild drops more entries
  // than it keeps.
  if (order.size() <= 2 * members.size()) return;
  std::vector<Entry> live;
  live.reserve(members.size());
  for (size_t k = 0; k < order.size(); ++k) {
    if (at(k)) live.push_back(order[k]);
  }
  order = std::move(live);
}

std::vector<Obj**> ReplayQueue::latestFirst() const {
  std::vector<Obj**> waiting;
  waiting.reserve(members.size());
  for (size_t k = order.size(); k-- > 0;) {
    if (Obj** conc = at(k)) waiting.push_back(conc);
  }
  return waiting;
}
