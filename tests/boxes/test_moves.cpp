// Arrow keys and the structural selection moves, on one equation:
// a, the fraction xy/z, a space, bc and a 2 x 2 matrix of p q / r s.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/breath.h"
#include "boxes/char.h"
#include "boxes/matrix.h"
#include "boxes/templates.h"
#include "pane_fixture.h"

namespace {
using Path = std::vector<int>;
using Op = void (eExpr::*)(esel*);

// A box is named by the child indexes that lead to it from the pane's row, so an empty path is the
// row itself. In a word, left and right count letters; in a row, children; in a matrix, columns.
// top and bottom count matrix rows and can stay 0 for other boxes.
struct Sel {
  Path box;
  int32_t left, right, top = 0, bottom = 0;
};

class Moves : public PaneTest {
 protected:
  // The row's children end up as 0 for a, 1 for the fraction, 2 for the space, 3 for bc and 4 for
  // the matrix, and the paths in the cases rely on these numbers. Cells are numbered row by row,
  // so {4, 3} is the cell of s.
  void build() {
    eMatrix* m = eNewMatrix(2, 2);
    const char* cells[] = {"p", "q", "r", "s"};
    for (int i = 0; i < 4; ++i) m->set(i, rowOf({word(cells[i])}));
    show({word("a"), eNewFraction(rowOf({word("xy")}), rowOf({word("z")})), eNewPseudo('s', nullptr, 0),
          word("bc"), m});
  }
  // Each index goes one level down, so {1, 0, 0} is fraction, numerator, word xy. Nothing checks
  // for a missing child, so a path must fit the tree as it stands when this is called.
  eExpr* at(const Path& path) const {
    eExpr* box = row();
    for (const int i : path) box = box->get(i);
    return box;
  }
  void run(Op op, bool shift, const Sel& from) {
    // A null expr ends the selection list, so clearing the first entry drops what an earlier run
    // selected before eSelect puts in the starting selection.
    eTheSelection[0].expr = nullptr;
    eSelect(at(from.box), from.left, from.right, from.top, from.bottom);
    mShiftModifier = shift;
    // The operation is called on whichever box TheSel names when the command's body runs, and gets
    // that same selection as its argument.
    command(0x6311, [op] { (TheSel.expr->*op)(&TheSel); });
    // The modifier is a global, so it has to be cleared here or the next case would run with Shift
    // held.
    mShiftModifier = 0;
  }
  void expectSelections(const std::vector<Sel>& want) const {
    size_t n = 0;
    while (eTheSelection[n].expr) ++n;
    // The counts must agree before the loop below, which indexes want by the number of selections
    // found.
    ASSERT_EQ(n, want.size());
    for (size_t k = 0; k < n; ++k) {
      const esel& s = eTheSelection[k];
      EXPECT_EQ(s.expr, at(want[k].box)) << "selection " << k;
      EXPECT_EQ(s.left, want[k].left) << "selection " << k;
      EXPECT_EQ(s.right, want[k].right) << "selection " << k;
      // Rows and words have no vertical range to compare, so top and bottom count only where the
      // selected box is a matrix.
      if (s.expr->isMatrix()) {
        EXPECT_EQ(s.top, want[k].top) << "selection " << k;
        EXPECT_EQ(s.bottom, want[k].bottom) << "selection " << k;
      }
    }
  }
};

TEST_F(Moves, EachOperationLeadsToItsSelections) {
  struct Case {
    const char* what;
    Op op;
    bool shift;
    Sel from;
    std::vector<Sel> to;
  };
  // The numerator and denominator are rows holding one word each, so their offsets run from 0 to 1
  // even though xy has two letters. Inside xy itself they run from 0 to 2.
  const Path num = {1, 0}, den = {1, 1}, xy = {1, 0, 0}, bc = {3}, m = {4};
  const Path cell00 = {4, 0}, cell01 = {4, 1}, cell11 = {4, 3};
  // A caret has equal ends. For a matrix the four numbers are left, right, top, bottom: {m, 0, 1,
  // 0, 1} is the cell p, and select-next leads from it to {m, 1, 2, 0, 1}, which is q, then to {m,
  // 0, 1, 1, 2}, which is r, and from s back to p. Where two selections are expected, their order
  // in the list matters too.
  const Case cases[] = {
      {"left at 0 of a denominator", &eExpr::arrowLeft, false, {den, 0, 0}, {{num, 1, 1}}},
      {"left at 0 of a numerator", &eExpr::arrowLeft, false, {num, 0, 0}, {{{}, 1, 1}}},
      {"left at 0 of a word", &eExpr::arrowLeft, false, {bc, 0, 0}, {{{}, 2, 2}}},
      {"left inside a word", &eExpr::arrowLeft, false, {bc, 2, 2}, {{bc, 1, 1}}},
      {"right before a character", &eExpr::arrowRight, false, {{}, 2, 2}, {{{}, 3, 3}}},
      {"right before a word", &eExpr::arrowRight, false, {{}, 3, 3}, {{bc, 1, 1}}},
      {"right before a fraction", &eExpr::arrowRight, false, {{}, 1, 1}, {{num, 0, 0}}},
      {"right on a word's range", &eExpr::arrowRight, false, {bc, 0, 2}, {{bc, 2, 2}}},
      {"left on a word's range", &eExpr::arrowLeft, false, {bc, 0, 2}, {{bc, 0, 0}}},
      {"right on a row's range", &eExpr::arrowRight, false, {{}, 0, 2}, {{{}, 2, 2}}},
      {"shift-right from the end of a denominator", &eExpr::arrowRight, true, {den, 1, 1}, {{{}, 1, 2}}},
      {"shift-right from the end of a numerator", &eExpr::arrowRight, true, {num, 1, 1},
       {{num, 1, 1}, {den, 0, 0}}},
      {"shift-right in a word", &eExpr::arrowRight, true, {bc, 0, 1}, {{bc, 0, 2}}},
      {"down below a matrix's last row", &eExpr::arrowDown, false, {m, 0, 2, 2, 2}, {{m, 0, 2, 2, 2}}},
      {"down on a row caret", &eExpr::arrowDown, false, {m, 0, 2, 1, 1}, {{m, 0, 2, 2, 2}}},
      {"up at row 0", &eExpr::arrowUp, false, {m, 0, 2, 0, 0}, {{m, 0, 2, 0, 0}}},
      {"up on a row range", &eExpr::arrowUp, false, {m, 0, 2, 1, 2}, {{m, 0, 2, 1, 1}}},
      {"left on a column caret", &eExpr::arrowLeft, false, {m, 1, 1, 0, 2}, {{m, 0, 0, 0, 2}}},
      {"right at a matrix's last column", &eExpr::arrowRight, false, {m, 2, 2, 0, 2}, {{{}, 5, 5}}},
      {"select-next wraps a template's slots", &eExpr::selectNext, false, {den, 0, 1}, {{num, 0, 1}}},
      {"select-next from a word", &eExpr::selectNext, false, {xy, 0, 1}, {{den, 0, 1}}},
      {"select-next a block right", &eExpr::selectNext, false, {m, 0, 1, 0, 1}, {{m, 1, 2, 0, 1}}},
      {"select-next past the last column", &eExpr::selectNext, false, {m, 1, 2, 0, 1}, {{m, 0, 1, 1, 2}}},
      {"select-next past the last row", &eExpr::selectNext, false, {m, 1, 2, 1, 2}, {{m, 0, 1, 0, 1}}},
      {"right at a cell's end", &eExpr::arrowRight, false, {cell00, 1, 1}, {{cell01, 0, 0}}},
      {"right at the last cell's end", &eExpr::arrowRight, false, {cell11, 1, 1}, {{{}, 5, 5}}},
      {"left at the first cell's start", &eExpr::arrowLeft, false, {cell00, 0, 0}, {{{}, 4, 4}}},
      {"escape from a word", &eExpr::escape, false, {xy, 1, 1}, {{{}, 2, 2}}},
      {"escape in the pane's row", &eExpr::escape, false, {bc, 1, 1}, {{{}, 5, 5}}},
      {"escape from a matrix", &eExpr::escape, false, {m, 0, 1, 0, 2}, {{{}, 5, 5}}},
      {"select in a fraction", &eExpr::selectIn, false, {{}, 1, 2}, {{num, 0, 1}, {den, 0, 1}}},
      {"select in a word", &eExpr::selectIn, false, {{}, 3, 4}, {{bc, 0, 2}}},
      {"select in a block", &eExpr::selectIn, false, {m, 0, 2, 1, 2}, {{{4, 2}, 0, 1}, {cell11, 0, 1}}},
      {"select out of a slot's only word", &eExpr::selectOut, false, {xy, 0, 2}, {{{}, 1, 2}}},
      {"select out of part of a word", &eExpr::selectOut, false, {xy, 0, 1}, {{num, 0, 1}}},
      {"select out of a whole slot", &eExpr::selectOut, false, {num, 0, 1}, {{{}, 1, 2}}},
      {"select out of a matrix", &eExpr::selectOut, false, {m, 0, 1, 0, 1}, {{{}, 0, 5}}},
      {"select first of a fraction", &eExpr::selectFirst, false, {{}, 1, 2}, {{num, 0, 1}}},
      {"select first of a range", &eExpr::selectFirst, false, {{}, 3, 5}, {{bc, 0, 2}}},
      {"select first of a block", &eExpr::selectFirst, false, {m, 1, 2, 1, 2}, {{cell11, 0, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh tree for each case keeps the paths valid whatever the operation before it did.
    build();
    run(c.op, c.shift, c.from);
    expectSelections(c.to);
  }
}

TEST_F(Moves, ACaretOutsideThePaneMakesTheCommandLayTheTreeOutAgain) {
  build();
  // The tree is laid out first so that sized is set; otherwise the last check would hold without
  // the command having done anything.
  RetroSizeExpr(root, pane);
  ASSERT_TRUE(root->sized);
  run(&eExpr::arrowRight, false, {{}, 0, 0});
  EXPECT_TRUE(root->sized) << "a caret inside the pane";
  // Moving the origin down to y = 400 puts the same caret below the pane, while the tree and the
  // operation stay as they were in the first run. Only the position can then explain the cleared
  // sized flag.
  eOrigin = {10, 400};
  run(&eExpr::arrowRight, false, {{}, 0, 0});
  EXPECT_FALSE(root->sized) << "a caret below the pane";
}
}  // namespace
