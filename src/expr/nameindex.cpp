// The index of a reading's declarations by name.
#include "expr/nameindex.h"

#include <memory>
#include <string>
#include <unordered_map>

#include "expr/theory.h"

namespace {
// The declarations among the props of one theory from its first up to
// scanned (the props after it are not final yet), the first of each name.
struct TheoryIndex {
  int32_t scanned = -1;
  Obj** lastScanned = nullptr;  // the prop before scanned, to see a change
  std::unordered_map<std::string, Obj**> first;
};

using Indexes = std::unordered_map<Obj**, TheoryIndex>;
int ScopeDepth = 0;
std::unique_ptr<Indexes> TheIndexes;

// The name a V prop declares; null when it declares none.
const char* declaredName(Obj** prop) {
  if ((*prop)->type != 'V') return nullptr;
  Obj** name = SkipParens(Slot(prop, 0));
  return name && (*name)->type == '\'' ? (*name)->data.strval : nullptr;
}

// Whether the props indexed are still those of the theory, in place.
bool stillInPlace(Obj** theory, const TheoryIndex& index) {
  if (index.scanned < 0 || index.scanned > (*theory)->count) return false;
  return index.scanned == FirstProp(theory) || Slot(theory, index.scanned - 1) == index.lastScanned;
}

// Brings the index up to the theory's last prop, which stays out of it.
void extend(Obj** theory, TheoryIndex* index) {
  if (!stillInPlace(theory, *index)) *index = {FirstProp(theory), nullptr, {}};
  const int32_t final = (*theory)->count - 1;
  for (int32_t i = index->scanned; i < final; ++i) {
    Obj** prop = Slot(theory, i);
    if (const char* name = declaredName(prop)) index->first.emplace(name, prop);
    index->lastScanned = prop;
  }
  if (final > index->scanned) index->scanned = final;
}

Obj** lastPropDeclaring(Obj** theory, const char* text) {
  const int32_t last = (*theory)->count - 1;
  if (last < FirstProp(theory)) return nullptr;
  const char* name = declaredName(Slot(theory, last));
  return name && std::string(name) == text ? Slot(theory, last) : nullptr;
}

// The indexed declaration of text, if it still declares it where it was.
bool stillDeclares(Obj** theory, Obj** prop, const char* text) {
  const char* name = (*prop)->parent == theory ? declaredName(prop) : nullptr;
  return name && std::string(name) == text;
}
}  // namespace

NameIndexScope::NameIndexScope() {
  if (ScopeDepth++ == 0) TheIndexes = std::make_unique<Indexes>();
}

NameIndexScope::~NameIndexScope() {
  if (--ScopeDepth == 0) TheIndexes.reset();
}

bool IndexedDeclaration(Obj** theory, const char* text, Obj*** found) {
  if (!TheIndexes) return false;
  TheoryIndex& index = (*TheIndexes)[theory];
  extend(theory, &index);
  auto hit = index.first.find(text);
  if (hit != index.first.end() && !stillDeclares(theory, hit->second, text)) {
    index = {};
    extend(theory, &index);
    hit = index.first.find(text);
  }
  *found = hit != index.first.end() ? hit->second : lastPropDeclaring(theory, text);
  return true;
}
