// Generated trees of every kind, six deep, from a fixed seed, laid out at
// screen resolution and four times it: every child with its brackets lies
// in its parent's zone, a second size pass changes nothing, and the ink
// stays in the root's zone.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "expr/construct.h"
#include "expr/numbers.h"
#include "image_fixture.h"
#include "layout/parens.h"
#include "layout_fixture.h"

namespace {
// Builds random trees of the kinds the layout knows.
class TreeMaker {
 public:
  // One seed gives one sequence of draws, so a failing tree comes back when the same build runs
  // again.
  explicit TreeMaker(uint32_t seed) : random_(seed) {}

  // Gives a leaf once the depth is used up and otherwise in one draw of four. The test is for zero
  // or less because matrix cells go down two levels at once and can arrive at -1. Draws 18 to 20
  // fall to the default, which makes plain sums and products of two operands more frequent.
  Obj** make(int depth) {
    if (depth <= 0 || pick(4) == 0) return leaf();
    switch (pick(21)) {
      case 0: return nary("+*"[pick(2)], 2 + pick(2), depth);
      case 1: return unary("-(%|!a"[pick(6)], depth);
      case 2: return binary(":<=>[\\]cd"[pick(9)], depth);
      case 3: return binary(';', depth);
      case 4: return binary('/', depth);
      case 5: return binary('^', depth);
      case 6: return binary('_', depth);
      case 7: return WithStyleWord(binary('p', depth), "uv"[pick(2)]);
      case 8: return pick(2) ? unary('p', depth) : WithStyleWord(unary('p', depth), 'd');
      case 9: return binary('$', depth);
      case 10: return NewUn('{', matrix(2, 2, depth));
      case 11: return nary('s', 1 + pick(3), depth);
      case 12: return nary('x', 2 + pick(3), depth);
      case 13: return nary('j', 1 + pick(3), depth);
      case 14: return nary(')', 2 + pick(2), depth);
      // The literal starts with a zero character, so index 0 passes the style word 0 and the
      // others '+' and '-'.
      case 15: return WithStyleWord(nary('l', 3, depth), "\0+-"[pick(3)]);
      case 16: return matrix(1 + pick(3), 1 + pick(3), depth);
      case 17: return collapsedRow(depth);
      default: return nary("+*"[pick(2)], 2, depth);
    }
  }

 private:
  // Draws evenly from 0 to n - 1, so n must be at least 1. Each draw advances the shared
  // generator, and an added or removed draw changes the trees after it.
  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

  Obj** leaf() {
    static const char* const kNames[] = {"x", "ab", "xVEC", "aDOT", "pHAT", "nTIL", "f'", "\x8C", "sARC", "qDDD"};
    switch (pick(6)) {
      case 0: return NewInt(pick(1000));
      case 1: return NewReal(pick(2) ? 2.5 : 1.5e-7);
      case 2: return NewUnk();
      case 3: return Tree("`a");
      default: return NewSym(kNames[pick(10)]);
    }
  }

  Obj** nary(uint8_t type, int count, int depth) {
    Obj** node = NewNary(type, count);
    for (int i = 0; i < count; ++i) SetObj(node, i, make(depth - 1));
    return node;
  }
  Obj** unary(uint8_t type, int depth) { return nary(type, 1, depth); }
  Obj** binary(uint8_t type, int depth) { return nary(type, 2, depth); }

  // Cells get two levels less than the matrix, which keeps up to nine subtrees from growing too
  // large.
  Obj** matrix(int rows, int cols, int depth) {
    Obj** m = NewMatrix(rows, cols);
    for (int i = 0; i < rows * cols; ++i) SetObj(m, i, make(depth - 2));
    return m;
  }

  // The level is drawn from 0 to 5 while there are 3 to 5 operands, so it can also lie at or past
  // the last operand.
  Obj** collapsedRow(int depth) {
    Obj** row = nary('+', 3 + pick(3), depth);
    (*row)->collapsed = 1;
    (*row)->level = static_cast<uint8_t>(pick(6));
    return row;
  }

  std::mt19937 random_;
};

class GeneratedTrees : public LayoutTest, public ::testing::WithParamInterface<oCoord> {
 protected:
  // Every shown child with its brackets inside its parent's content zone.
  void expectNested(Obj** node, const std::string& path) {
    // Child zones are relative to the parent's top left corner, hence the comparisons with 0 and
    // with the parent's width and height rather than its edges. The brackets take w on both sides:
    // a child from 3 to 20 with w = 3 needs a parent at least 23 wide.
    if (IsLeaf(node)) return;
    const oZone& parent = (*node)->where;
    for (int32_t i = 0; i < (*node)->count; ++i) {
      Obj** child = Slot(node, i);
      if ((*child)->hidden || ((*node)->collapsed && !IsNary(node))) continue;
      const oZone& z = (*child)->where;
      const oCoord w = ExtraParens(node, child);
      const std::string at = path + "/" + std::to_string(i) + static_cast<char>((*node)->type);
      EXPECT_GE(z.left - w, 0) << at;
      EXPECT_LE(z.right + w, parent.right - parent.left) << at;
      EXPECT_GE(z.top, 0) << at;
      EXPECT_LE(z.bottom, parent.bottom - parent.top) << at;
      expectNested(child, at);
    }
  }

  // Lists the zones parent first, hidden children included, so that equal indexes in two passes
  // mean the same node.
  static void zonesOf(Obj** node, std::vector<oZone>* zones) {
    zones->push_back((*node)->where);
    if (IsLeaf(node)) return;
    for (int32_t i = 0; i < (*node)->count; ++i) zonesOf(Slot(node, i), zones);
  }
};

TEST_P(GeneratedTrees, ChildrenNestSizesRepeatAndInkStaysInside) {
  const oCoord sixteenPoints = GetParam();
  oRecordingPort measure({0, 0, 10, 10, 0, 0}, sixteenPoints);
  SetDrawPort(&measure);
  TreeMaker maker(20261215);
  for (int n = 0; n < 40; ++n) {
    Obj** tree = maker.make(6);
    const std::string name = "tree " + std::to_string(n) + ": " + PrintTree(tree).substr(0, 200);
    SizeTree(tree, 0);
    {
      SCOPED_TRACE(name);
      expectNested(tree, "");
    }
    std::vector<oZone> first, second;
    zonesOf(tree, &first);
    // The tree is unchanged, so this pass must reproduce the zones byte for byte, whether or not
    // it reuses cached sizes.
    SizeTree(tree, 0);
    zonesOf(tree, &second);
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i)
      EXPECT_EQ(std::memcmp(&first[i], &second[i], sizeof(oZone)), 0) << name << " node " << i;

    const oCoord margin = dSixteen, brackets = ExtraParens(nullptr, tree);
    // This is a reference, so after OffsetObj it gives the moved zone, in the same coordinates as
    // the ink.
    const oZone& w = (*tree)->where;
    // Very large trees get the zone checks above but no image, which bounds the memory needed. The
    // tree has to be disposed of here because continue skips the end of the loop.
    if (w.right - w.left > 12000 || w.bottom > 12000) {
      DispObj(tree);
      continue;
    }
    auto image = NewImage({0, 0, w.right + brackets + 2 * margin, w.bottom + 2 * margin, 0, 0}, sixteenPoints);
    SetDrawPort(image.get());
    VisDrawArea = image->portzone;
    OffsetObj(tree, margin, margin);
    DrawTree(tree);
    const Ink ink = InkOf(image.get(), image->portzone);
    // Strokes may reach a quarter size beyond the zone. Brackets widen only the left and right
    // limits.
    const oCoord q = dQuarterSize[0];
    if (ink.right >= 0) {
      EXPECT_GE(ink.left, w.left - brackets - q) << name;
      EXPECT_LE(ink.right, w.right + brackets + q) << name;
      EXPECT_GE(ink.top, w.top - q) << name;
      EXPECT_LE(ink.bottom, w.bottom + q) << name;
    }
    // The image is destroyed at the end of this pass, so the measuring port must be back before
    // the next tree is sized.
    SetDrawPort(&measure);
    DispObj(tree);
  }
}

INSTANTIATE_TEST_SUITE_P(Resolutions, GeneratedTrees, ::testing::Values(16, 64));
}  // namespace
