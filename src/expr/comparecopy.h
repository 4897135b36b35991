// A copy of a tree made only to be compared with and then dropped (the
// simplifier's passes compare each result with the tree before it). Its
// nodes and master pointers lie in large slabs of memory of its own, so
// making and dropping it costs no allocation per node; kinds that own more
// than their children are copied with DupObj. The copy must not be
// changed, kept or released node by node.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "expr/obj.h"

class CompareCopy {
 public:
  explicit CompareCopy(Obj** tree);
  ~CompareCopy();
  CompareCopy(const CompareCopy&) = delete;
  CompareCopy& operator=(const CompareCopy&) = delete;

  Obj** tree() const { return copy; }

 private:
  struct Slab {
    std::unique_ptr<char[]> bytes;
    size_t size;
  };
  std::vector<Slab> slabs;
  size_t used = 0;                  // bytes taken of the last slab
  std::vector<Obj**> ordinary;      // subtrees copied with DupObj
  Obj** copy = nullptr;

  void* take(size_t bytes);
  Obj** copyNode(Obj** obj);
  void release();
};
