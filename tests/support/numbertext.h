// What tests of numbers in trees share: the exponent marker and the infinity
// byte inside text literals, and the text of a tree the code under test made.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "expr/obj.h"
#include "support/trees.h"

#define EXP "\x90"
#define INF "\xB0"

// The text of a tree made by the code under test; the tree is disposed.
inline std::string Take(Obj** tree) {
  EXPECT_TRUE(TreeIsSound(tree));
  const std::string text = PrintTree(tree);
  DispObj(tree);
  return text;
}
