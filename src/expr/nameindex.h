// The declarations of the theories a document's reading fills, indexed by
// name while it reads. A reading only adds props at the ends of its
// theories, and the one being read is the last of its theory: the props
// before it are indexed as the reading passes them, so that looking up a
// name needs no walk over every line before it.
#pragma once

#include "expr/obj.h"

// The index lives while the outermost scope does (one reading).
class NameIndexScope {
 public:
  NameIndexScope();
  ~NameIndexScope();
  NameIndexScope(const NameIndexScope&) = delete;
  NameIndexScope& operator=(const NameIndexScope&) = delete;
};

// While a scope lives: true, with the first V prop of theory that declares
// text in *found (null for none), as a walk over its props finds it.
// Otherwise false: the caller walks.
bool IndexedDeclaration(Obj** theory, const char* text, Obj*** found);
