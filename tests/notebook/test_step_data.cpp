/*
 * Checks how the contingents of a conclusion are noted in two places at once: in the line's own
 * list, and as indexes in a record kept outside the theory. The tests call RememberStepContingent
 * and then compare both.
 */
#include <gtest/gtest.h>

#include <vector>

#include "documentsupport/notebook_fixture.h"
#include "expr/conclusion.h"
#include "expr/obj.h"
#include "expr/stepdata.h"
#include "support/trees.h"

namespace {
// A conclusion line and two assumptions in a main theory.
class StepData : public PrefsTest {
 protected:
  void SetUp() override {
    PrefsTest::SetUp();
    // The three lines take slots 2 to 4 of the theory.
    theory = Tree("(M (A (= a 1)) (A (= b 2)) (A (= c 3)))");
    first = Slot(theory, 2);
    second = Slot(theory, 3);
    line = Slot(theory, 4);
    (*line)->type = 'C';
  }
  void TearDown() override {
    // The record is reached without naming a theory, so it is emptied separately from the tree.
    ForgetAdditionalStepData();
    DispObj(theory);
    PrefsTest::TearDown();
  }

  std::vector<int32_t> recorded() {
    return std::vector<int32_t>(AdditionalStepData(), AdditionalStepData() + AdditionalStepDataCount());
  }

  Obj** theory = nullptr;
  Obj** first = nullptr;
  Obj** second = nullptr;
  Obj** line = nullptr;
};

TEST_F(StepData, AContingentIsRecordedByItsIndexInTheConclusion) {
  AppendConting(line, first);
  // The node is the 2 in b = 2, so its whole line joins at index 1, after first at 0.
  RememberStepContingent(line, Slot(Slot(second, 0), 1));
  RememberStepContingent(line, first);
  RememberStepContingent(line, nullptr);
  EXPECT_EQ(recorded(), (std::vector<int32_t>{1, 0, -1})) << "a node stands for its prop; null records -1";
  ASSERT_EQ(ContingCount(line), 2);
  EXPECT_EQ(ContingAt(line, 1), second);
  ForgetAdditionalStepData();
  EXPECT_EQ(AdditionalStepDataCount(), 0);
}

TEST_F(StepData, OnlyAConclusionRecordsContingents) {
  // Neither an assumption nor a null line may add to the record.
  RememberStepContingent(first, second);
  RememberStepContingent(nullptr, second);
  EXPECT_TRUE(recorded().empty());
  EXPECT_EQ(ContingCount(first), 0);
}
}  // namespace
