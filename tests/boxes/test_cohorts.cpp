// Cutting cohort rings at the edge of a subtree.
#include <gtest/gtest.h>

#include <set>

#include "boxes_fixture.h"

namespace {
using Cohorts = BoxTest;

// Follows the cohort links from r until they lead back to it. The links must form a closed ring,
// in which a row without partners points to itself; otherwise the loop would not end. A set is
// returned because the order of the ring does not matter to the tests.
std::set<eString*> ringOf(eString* r) {
  std::set<eString*> ring = {r};
  for (eString* m = r->cohort; m != r; m = m->cohort) ring.insert(m);
  return ring;
}

TEST_F(Cohorts, ARingReachingOutsideKeepsOnlyItsOwnRowsAndBothSidesAreDesized) {
  eString* a = rowOf({word("x")});
  eString* b = rowOf({word("y")});
  eString* inside = rowOf({a, b});
  eString* c = rowOf({word("z")});
  eString* d = rowOf({word("w")});
  a->coAttach(b);
  a->coAttach(c);
  a->coAttach(d);
  ASSERT_EQ(ringOf(a).size(), 4u);
  // The three trees are sized first so that a cleared sized flag can only come from the cut.
  SizeExpr(inside, &port, 0, 0, 0, 0);
  SizeExpr(c, &port, 0, 0, 0, 0);
  SizeExpr(d, &port, 0, 0, 0, 0);
  inside->severCohorts(inside, true);
  EXPECT_EQ(ringOf(a), (std::set<eString*>{a, b}));
  EXPECT_EQ(ringOf(c), (std::set<eString*>{c, d})) << "the rows outside keep their links";
  EXPECT_FALSE(a->sized);
  EXPECT_TRUE(b->sized);
  // Which of the two outer rows comes last depends on the order of the ring, so the sum is checked
  // and not a particular row.
  EXPECT_EQ(c->sized + d->sized, 1) << "the last row cut off is desized";
  // Deleting the outer row deletes a and b with it; c and d were never put into a tree and are
  // deleted separately.
  delete inside;
  delete c;
  delete d;
}

TEST_F(Cohorts, ARingWithinTheTreeStaysAndSeveringWithoutResizeKeepsTheLayout) {
  eString* a = rowOf({word("x")});
  eString* b = rowOf({word("y")});
  eString* tree = rowOf({a, b});
  eString* c = rowOf({word("z")});
  a->coAttach(b);
  tree->severCohorts(tree, false);
  EXPECT_EQ(ringOf(a), (std::set<eString*>{a, b}));
  b->coAttach(c);
  SizeExpr(tree, &port, 0, 0, 0, 0);
  SizeExpr(c, &port, 0, 0, 0, 0);
  // The ring is now a, b and c. Cutting out b must close the gap between a, in the same tree, and
  // c, outside it, and with the second argument false no row loses its layout.
  b->severCohorts(b, false);
  EXPECT_EQ(ringOf(b), std::set<eString*>{b}) << "a cell severed by itself";
  EXPECT_EQ(ringOf(a), (std::set<eString*>{a, c}));
  EXPECT_TRUE(b->sized);
  EXPECT_TRUE(c->sized);
  delete tree;
  EXPECT_EQ(ringOf(c), std::set<eString*>{c}) << "a deleted row leaves its ring";
  delete c;
}

TEST_F(Cohorts, AReplacedRowTakesTheOldOnesPlaceInTheRing) {
  eString* a = rowOf({word("x")});
  eString* b = rowOf({word("y")});
  eString* r = show({a, b});
  a->coAttach(b);
  eString* a2 = a->replace(1, 1, 1);
  a2->set(1, word("1"));
  EXPECT_EQ(r->get(0), a2);
  EXPECT_EQ(ringOf(b), (std::set<eString*>{a2, b}));
}
}  // namespace
