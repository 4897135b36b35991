// Keys typed into a notebook's view run the commands their keys are bound
// to: characters type, the editing keys edit, and Return and Enter do what
// the notebook's settings say.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "documentsupport/typing_fixture.h"
#include "expr/theory.h"
#include "notebook/notebook.h"

namespace {
using NotebookKeys = TypingTest;

struct KeyCase {
  const char* tree;
  std::vector<int> path;
  int32_t whole;
  std::vector<int> keys;
  const char* expected;
};

constexpr int kDelete = 0x108;
constexpr int kTab = 0x109;
constexpr int kForwardDelete = 0x11A;
constexpr int kShiftReturn = 0x14D;

const KeyCase kKeyCases[] = {
    {"?", {}, kSelWhole, {'x', '+', 'x', '=', '4'}, "(A (= (+ x x) #4))"},
    {"ab", {}, 0x20002, {kDelete}, "(A a)"},
    {"ab", {}, 0, {kForwardDelete}, "(A b)"},
    {"(+ ? ?)", {0}, kSelWhole, {kTab, 'y'}, "(A (+ ? y))"},
    {"(m 2 2 a b c d)", {3}, kSelWhole, {kShiftReturn}, "(A (m 3 2 a b c d ? ?))"},
    {"ab", {}, 0x20002, {0x1B}, "(A ab)"},  // a key bound to no command
};

TEST_F(NotebookKeys, KeysRunTheCommandsBoundToThem) {
  for (const KeyCase& c : kKeyCases) {
    SCOPED_TRACE(c.expected);
    Obj** expr = assume(c.tree);
    ZeroTheSel();
    Select(at(expr, c.path), c.whole);
    for (int key : c.keys) document->keystroke(key);
    EXPECT_EQ(lastProp(), c.expected);
  }
}

TEST_F(NotebookKeys, ReturnDoesWhatTheSettingsBindToIt) {
  Obj** expr = assume("x");
  Select(expr, 0x10001);
  const int32_t props = (*MainTheory)->count;
  document->keystroke(0x10D);
  EXPECT_EQ((*MainTheory)->count, props + 1);
  EXPECT_EQ(lastProp(), "(A ?)");
  EXPECT_EQ(selected(), "? -1;");
  Obj** m = assume("(m 2 2 a b c d)");
  ZeroTheSel();
  Select(Slot(m, 0), kSelWhole);
  document->prefs.ReturnKey = 0x6603;
  document->keystroke(0x10D);
  EXPECT_EQ(lastProp(), "(A (m 3 2 a b c d ? ?))");
}
int32_t assumptions() {
  int32_t n = 0;
  for (int32_t i = FirstProp(MainTheory); i < (*MainTheory)->count; ++i) n += (*Slot(MainTheory, i))->type == 'A';
  return n;
}

// Enter is bound to a new comment, never to an empty assumption.
TEST_F(NotebookKeys, EnterWithNothingSelectedMakesNoAssumption) {
  assume("x");
  ZeroTheSel();
  const int32_t before = assumptions();
  document->keystroke(0x103);
  EXPECT_EQ(assumptions(), before);
}
}  // namespace
