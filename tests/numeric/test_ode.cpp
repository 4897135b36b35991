/*
 * Integrates small systems of differential equations and compares the stored points with known
 * solutions. The solver works on globals: system fills VarList, ODECount, XX, odeRange and
 * algorithm, StepODE then advances the equations and writes each one's table, and value reads a
 * point back. TearDown frees these objects and clears the globals, so one system can follow
 * another.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/breath.h"
#include "base/error.h"
#include "eval_fixture.h"
#include "expr/obj.h"
#include "numeric/ode.h"
#include "numeric/tablebuild.h"
#include "platform/events.h"
#include "platform/ticks.h"
#include "support/trees.h"

namespace {
class Stepping : public EvalTest {
 protected:
  void SetUp() override {
    EvalTest::SetUp();
    given("(V x) (V y) (V z)");
  }
  void TearDown() override {
    // ODECount bounds this loop, so it is set to zero after the objects are freed.
    for (int32_t i = 0; i < ODECount; ++i) {
      DispObj(VarList[i].var);
      DispObj(VarList[i].deriv);
      DispObj(VarList[i].table);
    }
    DispObj(XX);
    VarList.clear();
    ODECount = 0;
    XX = nullptr;
    EvalTest::TearDown();
  }
  // The system: each equation d name/dx = deriv from its start value, over
  // points points from 0 at the separation.
  void system(std::vector<std::pair<const char*, const char*>> equations, std::vector<double> starts, int32_t points,
              double separation, int32_t method) {
    ODECount = static_cast<int32_t>(equations.size());
    GrowVarList(ODECount);
    XX = var("x");
    for (int32_t i = 0; i < ODECount; ++i) {
      VarList[i].var = var(equations[i].first);
      VarList[i].deriv = Tree(equations[i].second);
      VarList[i].table = NewR1Table(0, separation, points, nullptr);
      VarList[i].y = starts[i];
    }
    odeRange = RangeLoop(0, separation * (points - 1), points);
    // The spacing is set outright because a single point makes the range run from 0 to 0, which
    // says nothing about it.
    odeRange.inc = separation;
    algorithm = method;
  }
  double value(int32_t var, int32_t i) { return TableValues(VarList[var].table)[i]; }
};

// Euler multiplies y by 1 + 0.1 at each step, so point 10 is 1.1^10 ≈ 2.594 against e ≈ 2.718. The
// tolerance of 3e-6 therefore tells the two methods apart.
TEST_F(Stepping, RungeKuttaFollowsTheExponentialAndEulerTakesItsSteps) {
  system({{"y", "y"}}, {1}, 11, 0.1, kRungeKutta);
  ASSERT_EQ(oPROTECT(StepODE()), 0);
  for (int32_t i = 0; i < 11; ++i) EXPECT_NEAR(value(0, i), std::exp(0.1 * i), 3e-6) << i;
  // The second system needs cleared globals, and a full SetUp again, because the framework will
  // call TearDown once more at the end.
  TearDown();
  SetUp();
  system({{"y", "y"}}, {1}, 11, 0.1, kEuler);
  ASSERT_EQ(oPROTECT(StepODE()), 0);
  for (int32_t i = 0; i < 11; ++i) EXPECT_NEAR(value(0, i), std::pow(1.1, i), 1e-12) << i;
}

TEST_F(Stepping, ASquareIsIntegratedExactly) {
  system({{"y", "(^ x 2)"}}, {0}, 11, 0.1, kRungeKutta);
  ASSERT_EQ(oPROTECT(StepODE()), 0);
  for (int32_t i = 0; i < 11; ++i) EXPECT_NEAR(value(0, i), std::pow(0.1 * i, 3) / 3, 1e-14) << i;
}

// With y' = z and z' = −y from 0 and 1, both equations must be advanced from the same state for
// sine and cosine to come out.
TEST_F(Stepping, TwoCoupledEquationsGiveSineAndCosine) {
  system({{"y", "z"}, {"z", "(- y)"}}, {0, 1}, 21, 0.05, kRungeKutta);
  ASSERT_EQ(oPROTECT(StepODE()), 0);
  for (int32_t i = 0; i < 21; ++i) {
    EXPECT_NEAR(value(0, i), std::sin(0.05 * i), 1e-7) << i;
    EXPECT_NEAR(value(1, i), std::cos(0.05 * i), 1e-7) << i;
  }
  CleanUpODE();
  EXPECT_FALSE(hasTempValue("x") || hasTempValue("y") || hasTempValue("z")) << "no temporary value stays";
}

TEST_F(Stepping, OnePointIsTheStartAlone) {
  system({{"y", "y"}}, {2}, 1, 0.1, kRungeKutta);
  ASSERT_EQ(oPROTECT(StepODE()), 0);
  EXPECT_EQ(value(0, 0), 2);
}

TEST_F(Stepping, AnErrorStopsTheSteppingWithThePointsStoredSoFar) {
  system({{"y", "y"}}, {1}, 11, 0.1, kEuler);
  oSetFakeTicks(1000, 6);
  mResetBreathClock();
  oScriptInterruption(4);
  EXPECT_EQ(oPROTECT(StepODE()), kErrInterrupted);
  oDropError();
  CleanUpODE();
  // The index names the point that was not stored: points 0 to 3 are filled, the last being 1.1^3
  // = 1.331, and point 4 still reads as NaN.
  EXPECT_EQ(odeRange.index, 4);
  EXPECT_DOUBLE_EQ(value(0, 3), 1.331);
  EXPECT_TRUE(std::isnan(value(0, 4)));
}
}  // namespace
