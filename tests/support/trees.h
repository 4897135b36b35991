// Expression trees in one line, for tests.
//
// Notation: a leaf or a parenthesised node "(code child ...)" with the type
// code first. Leaves: an integer 42 (type i), a real 2.5 or 1e300 (r), a
// number as typed #1.5 (n), a symbol x or pi (the name), the empty slot ?,
// a wildcard `a. Negative numbers are negations: (- 5). A matrix gives its
// rows and columns first: (m 2 2 a b c d). Theories hold their props after
// their record words: (M ...) and (T ...). Props: a variable definition
// (V name) or (V name class), an assumption (A expr), an independence
// declaration (I expr) or (I expr kind), a rule (H pattern result) or
// (H pattern result class), a Transform rule unless the class (1 Simplify,
// 2 Expand, 3 Transform) is given. A variable reference prints as $
// followed by its definition's name; it is not read.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "base/objmem.h"

struct Obj;

// Builds the tree the text describes; a malformed text fails the test and
// returns null.
Obj** Tree(const std::string& text);

// The text of a tree in the same notation.
std::string PrintTree(Obj** tree);

// Appends the props the text describes ("(V x) (A (= x 1))") to a theory.
void AddProps(Obj** theory, const std::string& props);

// A real table of the first n (at most 3) of the values 1, 2, 3, from 0 by
// 1, appended to the theory as its last prop.
Obj** AppendedTable(Obj** theory, int32_t n);

// The tree with the word after its operand slots (the form of a partial
// derivative, the direction of a limit); the tree given is consumed.
Obj** WithStyleWord(Obj** node, char word);

// Every child slot of every node holds a node whose parent and parentindex
// point back at that slot, and every type code has a kind.
::testing::AssertionResult TreeIsSound(Obj** tree);

// Object blocks in use, once enough master pointers exist for a test's
// trees, so that the count changes with nodes alone: a leak shows as a
// difference.
int32_t ObjBlocksInUse();

// Object blocks in use after the call, less those before; the call is made
// once first, so that the master pointers it needs already exist.
template <class Call>
int32_t blocksLeftBy(Call call) {
  call();
  const int32_t before = TotalBlocksAllocated;
  call();
  return TotalBlocksAllocated - before;
}
