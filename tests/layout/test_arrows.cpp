// The arrow keys on a laid-out notebook: each case starts from a place of
// one line (or of several rows) and follows the arrows typed there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "expr/obj.h"
#include "expr/selection.h"
#include "layout/arrows.h"
#include "layout/usercommand.h"
#include "screen_fixture.h"
#include "support/trees.h"

namespace {
class Arrows : public NotebookOnScreen {
 protected:
  // The props laid out as the window does, without compiling (the names
  // stay names).
  void lines(const std::string& props) {
    DeleteObj(theory(), FirstProp(theory()), (*theory())->count);
    AddProps(theory(), props);
    layOut();
  }
  static Obj** at(Obj** obj, const std::vector<int>& path) {
    for (int i : path) obj = Slot(obj, i);
    return obj;
  }
  Obj** node(int32_t line, const std::vector<int>& path) { return at(prop(2 + line), path); }
  // The entry after typing the arrows from the place.
  static Sel arrows(Obj** obj, int32_t whole, const std::vector<int32_t>& codes) {
    ZeroTheSel();
    Select(obj, whole);
    for (int32_t code : codes) tUserCommand(code, 1);
    EXPECT_EQ(SelSize(TheSelection), 1);
    return TheSelection[0];
  }
  static int32_t caret(int32_t c) { return c << 16 | c; }
};

constexpr int32_t L = kCmdArrowLeft, R = kCmdArrowRight, U = kCmdArrowUp, D = kCmdArrowDown;

struct ArrowCase {
  const char* what;
  const char* props;
  int32_t line;
  std::vector<int> path;  // from the line's prop
  int32_t whole;
  std::vector<int32_t> codes;
  int32_t toLine;
  std::vector<int> toPath;
  int32_t toWhole;
};

const int32_t kBAfterB = 2 << 16 | 2;
const std::vector<ArrowCase> kArrowCases = {
    {"abc, caret after b: right", "(A (= abc 1))", 0, {0, 0}, kBAfterB, {R}, 0, {0, 0}, 3 << 16 | 3},
    {"abc, caret after b: right twice leaves the name", "(A (= abc 1))", 0, {0, 0}, kBAfterB, {R, R}, 0, {0, 1},
     0},
    {"a whole name: left to its start", "(A (= abc 1))", 0, {0, 0}, kSelWhole, {L}, 0, {0, 0}, 0},
    {"a whole name: right to its end", "(A (= abc 1))", 0, {0, 0}, kSelWhole, {R}, 0, {0, 0}, 3 << 16 | 3},
    {"a+b+c, caret in b: right to the left edge of c", "(A (= (+ a b c) 1))", 0, {0, 0, 1}, 1 << 16 | 1, {R}, 0,
     {0, 0, 2}, 0},
    {"a+b+c: left from a leaves the sum", "(A (= x (+ a b c)))", 0, {0, 1, 0}, 0, {L}, 0, {0, 0}, 1 << 16 | 1},
    {"2x2: a cell right", "(A (= (m 2 2 p q r s) 0))", 0, {0, 0}, 0x00000101, {R}, 0, {0, 0}, 0x00010102},
    {"2x2: right from the last column wraps", "(A (= (m 2 2 p q r s) 0))", 0, {0, 0}, 0x00000101, {R, R}, 0, {0, 0},
     0x00000101},
    {"2x2: up from the top row between rows leaves the matrix", "(A (= 5 5)) (A (= (m 2 2 p q r s) 0))", 1, {0, 0},
     0x00000002, {U}, 0, {0, 0}, 0},
    {"up takes the nearest row above", "(A (= 1 1)) (A (= 2 2)) (A (= 3 3))", 2, {0, 0}, 0, {U}, 1, {0, 0}, 0},
    {"down takes the nearest row below", "(A (= 1 1)) (A (= 2 2)) (A (= 3 3))", 0, {0, 0}, 0, {D}, 1, {0, 0}, 0},
    {"up and down pass over an empty case", "(A (= 1 1)) (T) (A (= 3 3))", 2, {0, 0}, 0, {U}, 0, {0, 0}, 0},
    {"up from the top row stays", "(A (= 1 1)) (A (= 2 2))", 0, {0, 0}, 0, {U}, 0, {0, 0}, 0},
    {"up between two cases that hold nothing to reach stays", "(T (T)) (T (T)) (A (= 1 1))", 2, {0, 0}, 0, {U}, 2,
     {0, 0}, 0},
};

TEST_F(Arrows, EdgeCases) {
  for (const ArrowCase& c : kArrowCases) {
    SCOPED_TRACE(c.what);
    lines(c.props);
    const Sel got = arrows(node(c.line, c.path), c.whole, c.codes);
    EXPECT_EQ(got.obj, node(c.toLine, c.toPath)) << PrintTree(got.obj);
    EXPECT_EQ(got.whole, c.toWhole);
  }
}

// A row continued by a prop whose middle lies less than 4 units lower is
// not the row below: down goes past it to the next row.
TEST_F(Arrows, RowsTooCloseVerticallyAreNotTaken) {
  lines("(A (= 1 1)) (A (= 2 2)) (A (= 3 3))");
  (*prop(3))->level = 255;
  layOut();
  const Sel got = arrows(node(0, {0, 0}), 0, {D});
  EXPECT_EQ(got.obj, node(2, {0, 0}));
}
// Typing goes on where right leaves the caret: out of a script or a
// quotient it stops after it, still inside the bracket, and only the next
// right leaves the bracket.
struct TypedCase {
  const char* what;
  std::vector<int32_t> codes;
  const char* expected;
};

TEST_F(Arrows, RightFromAScriptOrAQuotientStaysInsideTheBracket) {
  const TypedCase cases[] = {
      {"(x^2, right, +1", {'(', 'x', '^', '2', R, '+', '1'}, "(A (( (+ (^ x #2) #1)))"},
      {"(x^2, right twice, +1", {'(', 'x', '^', '2', R, R, '+', '1'}, "(A (+ (( (^ x #2)) #1))"},
      {"(dy/dx, right, +1", {'(', 'd', 'y', '/', 'd', 'x', R, '+', '1'}, "(A (( (+ (/ dy dx) #1)))"},
      {"y=x^2, right, +1", {'y', '=', 'x', '^', '2', R, '+', '1'}, "(A (= y (+ (^ x #2) #1)))"},
  };
  for (const TypedCase& c : cases) {
    SCOPED_TRACE(c.what);
    lines("(A ?)");
    ZeroTheSel();
    Select(node(0, {0}), kSelWhole);
    for (int32_t code : c.codes) {
      tUserCommand(code, 1);
      layOut();
    }
    EXPECT_EQ(PrintTree(prop(2)), c.expected);
  }
}
}  // namespace

