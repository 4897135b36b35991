// A number typed into a cell of a table committed into the table.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "base/error.h"
#include "expr/obj.h"
#include "numeric/table.h"
#include "numeric/tablebuild.h"
#include "support/runtime.h"

namespace {
class TableEdits : public ModelTest {
 protected:
  // Frees the table of the test before the runtime goes down. A test that calls make twice has to
  // dispose of the first table itself, since only the last pointer is kept.
  void TearDown() override {
    DispObj(table);
    ModelTest::TearDown();
  }
  // Each value equals its index, so a value that moved or got lost shows at once.
  void make(int32_t n) {
    std::vector<double> values(n);
    for (int32_t i = 0; i < n; ++i) values[i] = i;
    table = NewR1Table(0, 0.1, n, values.data());
  }
  // The text typed into the cell, then committed.
  int16_t typed(int32_t cell, const char* text) {
    // RefreshTable picks up the edit from the table itself: the cell, the typed text and the flag
    // that says an edit is pending. The text must fit in the string of editnum, because strcpy
    // checks no length.
    TableOf(table)->editval = cell;
    std::strcpy((*TableOf(table)->editnum)->data.strval, text);
    TableOf(table)->numbermod = 1;
    return oPROTECT(RefreshTable(table));
  }
  Obj** table = nullptr;
};

// Eleven values span ten steps from 0, so an end of 5 gives 5 / 10 = 0.5. A single value has no
// steps to divide by, and its increment stays.
TEST_F(TableEdits, TheEndSetsTheIncrementUnlessThereIsNoStep) {
  make(11);
  ASSERT_EQ(typed(kEndCell, "5"), 0);
  EXPECT_EQ(TableOf(table)->domain1.incr, 0.5);
  EXPECT_FALSE(TableOf(table)->numbermod);
  DispObj(table);
  make(1);
  ASSERT_EQ(typed(kEndCell, "5"), 0);
  EXPECT_EQ(TableOf(table)->domain1.incr, 0.1) << "one value has no step to change";
}

TEST_F(TableEdits, ACountLowersAndRaisesAgainTheValuesKept) {
  make(10);
  ASSERT_EQ(typed(kCountCell, "3"), 0);
  EXPECT_EQ(TableOf(table)->domain1.nvalues, 3);
  ASSERT_EQ(typed(kCountCell, "10"), 0);
  EXPECT_EQ(TableValues(table)[9], 9) << "values 3 to 9 come back";
  ASSERT_EQ(typed(kCountCell, "0"), 0);
  EXPECT_EQ(TableOf(table)->domain1.nvalues, 0) << "an empty table";
}

TEST_F(TableEdits, ACountNoTableHoldsIsRefusedAndTheCountKept) {
  make(4);
  for (const char* text : {"-2", "?", "\xB0", "1e9"}) {
    EXPECT_EQ(typed(kCountCell, text), kErrBadCount) << text;
    EXPECT_EQ(TableOf(table)->domain1.nvalues, 4) << text;
  }
}

TEST_F(TableEdits, AValueAndAQuestionMark) {
  make(4);
  ASSERT_EQ(typed(2, "7.5"), 0);
  EXPECT_EQ(TableValues(table)[2], 7.5);
  ASSERT_EQ(typed(3, "?"), 0);
  EXPECT_TRUE(std::isnan(TableValues(table)[3]));
}
}  // namespace
