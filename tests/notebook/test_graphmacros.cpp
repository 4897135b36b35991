/*
 * Runs the graphing commands on selected lines and checks the lines they add to the notebook or
 * the message they report. A grabbed expression becomes a conclusion that names it with a
 * subscript counted on from TheEngineSettings->arbIndex, so the tests note that number before the
 * first command.
 */
#include <gtest/gtest.h>

#include <string>

#include "algebra/commands.h"
#include "algebra/graphinghooks.h"
#include "algebra/graphmacros.h"
#include "base/errordialog.h"
#include "graphs/macrographs.h"
#include "notebook/algebra_lines_fixture.h"

namespace {
// The graphing macros grab the lines their graphs need and check the
// variables. The graphs' hooks are taken out, so that the grabs are seen
// alone: the engine's own hook then reports the graph not available
// (13134); the graphs are tested with the graphs.
class GraphingMacros : public AlgebraLines {
 protected:
  void SetUp() override {
    AlgebraLines::SetUp();
    InstallGraphingHooks(nullptr);
    dlgcode = 0;
  }
  void TearDown() override {
    // The hooks are shared by the whole program, so the graphs' own are put back for the tests
    // that follow.
    InstallMacroGraphs();
    AlgebraLines::TearDown();
  }
  std::string lastLine() { return shown(line(lineCount() - 1)); }
};

TEST_F(GraphingMacros, TheInequalityIsGrabbedUnderTheNextSubscript) {
  const int32_t n = TheEngineSettings->arbIndex;
  after("(A (< (^ x 2) 4))", {{}}, DoGraph1DInequality, kErrUnimplemented);
  // The grabbed line stays although the command ends in an error. The notebook is compiled anew
  // before the line is read.
  ReCompile = 1;
  ASSERT_EQ(compile(), 0);
  EXPECT_EQ(lastLine(), "C(= (_ $GrabExp " + std::to_string(n) + ") (< (^ $x 2) 4))");
  after("(A (> x 1))", {{}}, DoGraph1DInequality, kErrUnimplemented);
  ReCompile = 1;
  ASSERT_EQ(compile(), 0);
  // The second grab must take the next number, since the first name is already in use.
  EXPECT_EQ(lastLine(), "C(= (_ $GrabExp " + std::to_string(n + 1) + ") (> $x 1))");
}

TEST_F(GraphingMacros, WhatCannotBeGraphedIsReported) {
  const struct {
    const char* lines;
    int32_t selections;
    void (*command)();
    int16_t message;
  } cases[] = {
      {"(A (= x 2))", 1, DoGraph1DInequality, kErrNoInequalityToGraph},
      {"(A (< (+ x y) 1))", 1, DoGraphDouble2DInequality, kErrNoTwoInequalities},
      {"(A (< x 1))", 1, DoGraph2DIntersection, kErrNoEquationToGraph},
      {"(A (< 2 3))", 1, DoGraph2DInequality, kErrNoInequalityToGraph},
  };
  for (const auto& c : cases) {
    given(c.lines);
    // The command itself returns 0 and leaves its complaint in dlgcode, which is cleared here so
    // that a message from the case before cannot pass for this one.
    dlgcode = 0;
    ZeroTheSel();
    selectWhole(expr(lineCount() - 1));
    EXPECT_EQ(run(c.command), 0) << c.lines;
    EXPECT_EQ(dlgcode, c.message) << c.lines;
  }
}

TEST_F(GraphingMacros, TheIntersectionGrabsBothSides) {
  const int32_t n = TheEngineSettings->arbIndex;
  after("(A (= (^ x 2) (+ x 2)))", {{}}, DoGraph2DIntersection, kErrUnimplemented);
  ReCompile = 1;
  ASSERT_EQ(compile(), 0);
  // The two sides become two lines with subscripts of their own, n + 1 for the left and n + 2 for
  // the right.
  EXPECT_EQ(linesFrom(lineCount() - 2), "C(= (_ $y " + std::to_string(n + 1) + ") (^ $x 2)) | C(= (_ $y " +
                                            std::to_string(n + 2) + ") (+ $x 2))");
}
}  // namespace
