#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "algebra/commands.h"
#include "expr/predef.h"
#include "notebook/manipulation_fixture.h"
#include "notebook/replay.h"

namespace {
// The algebra commands on lines of the notebook, and the replay of their
// steps once the source line changes.
class AlgebraCommands : public ManipulatingTest {
 protected:
  // The predefined names the answers use, declared first.
  void SetUp() override {
    ManipulatingTest::SetUp();
    const std::pair<const char*, int32_t> names[] = {{"i", kPredefI}, {"d", kPredefD},   {"e", kPredefE},
                                                     {"sin", 256},    {"cos", 257},      {"ln", kPredefLn}};
    for (const auto& [name, id] : names) {
      DeclarePredef(name, id, MainTheory);
      ++firstLine;
    }
  }
  void editRightSide(int32_t i, const char* tree) {
    DispObj(TakeObj1(expr(i)));
    SetObj1(expr(i), Tree(tree));
    ChangeObj(Slot(expr(i), 1));
  }
  void replayWhileIdle() {
    while (DoOneReManipulate(document)) {
    }
  }
};

TEST_F(AlgebraCommands, FactorNicelyAndOverTheRealsRecordTheirStepsAndReplay) {
  const struct {
    void (*command)();
    const char* polynomial;
    const char* factored;
    int32_t opcode;
    const char* changed;
    const char* refactored;
  } cases[] = {
      {DoFactorNice, "(+ (* 2 (^ x 2)) (* 3 x) 1)", "(* (+ $x 1) (+ (* 2 $x) 1))", 18,
       "(+ (* 2 (^ x 2)) (* 5 x) 2)", "(* (+ $x 2) (+ (* 2 $x) 1))"},
      {DoFactorOverReal, "(+ (^ x 3) (- (^ x 2)) x (- 1))", "(* (+ $x (- 1)) (+ (^ $x 2) 1))", 21,
       "(+ (^ x 3) (^ x 2) x 1)", "(* (+ $x 1) (+ (^ $x 2) 1))"},
  };
  for (const auto& c : cases) {
    given(std::string("(A (= y ") + c.polynomial + "))");
    const int32_t source = lineCount() - 1;
    ZeroTheSel();
    selectWhole(Slot(expr(source), 1));
    ASSERT_EQ(run(c.command), 0) << c.polynomial;
    ASSERT_EQ(lineCount(), source + 2) << c.polynomial;
    EXPECT_EQ(PrintTree(Slot(expr(source + 1), 1)), c.factored);
    EXPECT_EQ(steps(line(source + 1)).back().opcode, c.opcode);
    editRightSide(source, c.changed);
    replayWhileIdle();
    EXPECT_EQ(PrintTree(Slot(expr(source + 1), 1)), c.refactored) << "replayed";
    EXPECT_EQ(ConclusionOf(line(source + 1))->errorcode, 0);
  }
  EXPECT_TRUE(TreeIsSound(theory()));
}
}  // namespace
