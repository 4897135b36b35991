// oList: a singly linked list of handles, used as a stack (push and pop at
// the front) with membership tests and removal of every occurrence. The
// list owns its cells (fixed memory blocks), not the things they hold.
#pragma once

#include "base/assert.h"
#include "base/memory.h"

template <class T>
struct oLink {
  oLink* next;
  T thing;
};

template <class T>
class oList {
 public:
  oList() = default;
  oList(const oList&) = delete;
  oList& operator=(const oList&) = delete;
  ~oList() {
    while (!empty()) pop();
  }

  bool empty() const { return root == nullptr; }

  void push(T thing) {
    auto* cell = static_cast<oLink<T>*>(oAllocMem(sizeof(oLink<T>)));
    cell->next = root;
    cell->thing = thing;
    root = cell;
  }

  T pop() {
    oASSERT(!empty());
    oLink<T>* cell = root;
    root = cell->next;
    const T thing = cell->thing;
    oDisposeMem(cell);
    return thing;
  }

  T firstThing() const {
    oASSERT(!empty());
    return root->thing;
  }

  // The first cell from the front holding the thing; null when none.
  oLink<T>* find(T thing) const {
    for (oLink<T>* cell = root; cell; cell = cell->next) {
      if (cell->thing == thing) return cell;
    }
    return nullptr;
  }

  // Removes every cell holding the thing, keeping the order of the rest.
  void removeAll(T thing) {
    while (!empty() && root->thing == thing) pop();
    for (oLink<T>* trailing = root; trailing && trailing->next;) {
      oLink<T>* next = trailing->next;
      if (next->thing == thing) {
        trailing->next = next->next;
        oDisposeMem(next);
      } else {
        trailing = next;
      }
    }
  }

  oLink<T>* root = nullptr;
};
