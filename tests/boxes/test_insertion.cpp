// Inserting a new box at the working selection: the first "?" inserted is
// selected, and typing replaces it, for every kind of template.
#include <gtest/gtest.h>

#include <string>

#include "boxes/char.h"
#include "boxes/matrix.h"
#include "eqedit/edit.h"
#include "kinds_fixture.h"

namespace {
using Insertion = KindTest;

eExpr* withPlaceholders(eExpr* box) {
  for (int i = 0; i < box->count; ++i) {
    // Slots the factory has already filled are left as they are.
    if (!box->get(i)) box->set(i, eNewQuest(0, false));
  }
  return box;
}

TEST_F(Insertion, TheFirstPlaceholderIsSelectedAndTypingReplacesIt) {
  // Code 0 is no template here: it selects the 2 by 2 filled matrix below.
  for (const int code : {0x0012, 0x0052, 0x0032, 0x0042, 0x0084, 0x1111, 0x9221, 0x2003, 0x3003, 0x4031, 0x5003,
                         0x50E4, 0x6023, 0x7101, 0x0000}) {
    eString* r = show({word("a")});
    // A caret after "a". The selection list is emptied next, so that the insertion works from
    // TheSel alone.
    TheSel = {r, 1, 1, 0, 0};
    eTheSelection[0].expr = nullptr;
    eExpr* box = code ? withPlaceholders(eNewTemplate(code)) : eNewFilledMatrix(2, 2);
    DoInsertion(box, 0);
    ASSERT_EQ(row()->get(1), box) << std::hex << code;
    const esel s = selected();
    // The selection is inside the "?" itself, from 0 to 1, and not around it in the slot's row.
    // That range is what the typed "x" replaces, while the box must remain the same object.
    EXPECT_EQ(s.expr, box->get(0)->get(0)) << std::hex << code;
    EXPECT_EQ(s.left, 0);
    EXPECT_EQ(s.right, 1);
    RetroSizeExpr(root, &port);
    type("x");
    ASSERT_EQ(row()->get(1), box) << std::hex << code;
    EXPECT_EQ(children(box->get(0)), (std::vector<std::string>{"x"})) << std::hex << code;
    // Nothing is compared after this: sizing and drawing the edited tree only have to run through.
    RetroSizeExpr(root, &port);
    DrawExpr(root, &port, 0, 0, 0, 0, 0, 0);
  }
}

TEST_F(Insertion, WithoutAPlaceholderTheCaretFollowsTheInsertion) {
  eString* r = show({word("a")});
  TheSel = {r, 1, 1, 0, 0};
  DoInsertion(eNewFraction(rowOf({word("b")}), rowOf({word("c")})), 0);
  EXPECT_EQ(selected().expr, row());
  // The row now holds "a" and the fraction, so position 2 is just behind the new box.
  EXPECT_EQ(selected().left, 2);
}
}  // namespace
