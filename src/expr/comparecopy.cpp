#include "expr/comparecopy.h"

#include <cstring>

#include "base/breath.h"
#include "base/objmem.h"

namespace {
constexpr size_t kSlabSize = size_t{1} << 20;
// Slabs kept for the next copy rather than given back, so that copying a
// large tree again neither faults its pages in afresh nor clears them; like
// the object chunks, what the largest copy needed stays (up to 256 MB).
constexpr size_t kRetainedSlabs = 256;
constexpr size_t kAlign = 8;
constexpr uint8_t kNoChunk = 0xFF;  // a header naming no chunk: releasing it would only fill it

std::vector<std::unique_ptr<char[]>> spareSlabs;

size_t aligned(size_t n) { return (n + kAlign - 1) & ~(kAlign - 1); }

// Kinds copied byte for byte with their children and nothing else.
bool plainKind(Obj** obj) {
  const DupHandler handler = DupMsg[TypeIndex(obj)];
  return handler == duX || (handler == duOther && FirstSubObj(obj) == 0);
}
}  // namespace

CompareCopy::CompareCopy(Obj** tree) {
  try {
    copy = copyNode(tree);
  } catch (...) {
    release();
    throw;
  }
}

CompareCopy::~CompareCopy() { release(); }

void CompareCopy::release() {
  for (Obj** subtree : ordinary) DispObj(subtree);
  ordinary.clear();
  for (Slab& p : slabs)
    if (p.size == kSlabSize && spareSlabs.size() < kRetainedSlabs) spareSlabs.push_back(std::move(p.bytes));
  slabs.clear();
}

void* CompareCopy::take(size_t bytes) {
  bytes = aligned(bytes);
  if (slabs.empty() || used + bytes > slabs.back().size) {
    const size_t size = bytes > kSlabSize ? bytes : kSlabSize;
    std::unique_ptr<char[]> fresh;
    if (size == kSlabSize && !spareSlabs.empty()) {
      fresh = std::move(spareSlabs.back());
      spareSlabs.pop_back();
    } else {
      fresh = std::make_unique_for_overwrite<char[]>(size);
    }
    slabs.push_back({std::move(fresh), size});
    used = 0;
  }
  void* at = slabs.back().bytes.get() + used;
  used += bytes;
  return at;
}

Obj** CompareCopy::copyNode(Obj** obj) {
  if (!plainKind(obj)) {
    Obj** subtree = DupObj(obj);
    ordinary.push_back(subtree);
    return subtree;
  }
  oTakeABreath();
  const int32_t size = oGetObjBlockSize(*obj);
  auto* header = static_cast<BlockHeader*>(take(sizeof(BlockHeader) + size + sizeof(Obj*)));
  header->size = size;
  header->refcount = 1;
  std::memset(header->chunk, kNoChunk, sizeof header->chunk);
  auto* node = reinterpret_cast<Obj*>(header + 1);
  std::memcpy(node, *obj, size);
  node->parent = nullptr;
  node->sized = 0;
  node->drawn = 0;
  auto** handle = reinterpret_cast<Obj**>(reinterpret_cast<char*>(node) + aligned(size));
  *handle = node;
  if (DupMsg[TypeIndex(obj)] == duOther) {
    for (int32_t i = 0; i < node->count; ++i) node->data.subobj[i] = nullptr;
    for (int32_t i = 0; i < node->count; ++i) {
      Obj** child = copyNode(Slot(obj, i));
      node->data.subobj[i] = child;
      (*child)->parent = handle;
      (*child)->parentindex = i;
    }
  }
  return handle;
}
