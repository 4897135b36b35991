/*
 * Checks how tables are created, grown and appended to, and how their values travel to and from
 * text. Values sit in one array of doubles, two per value in a complex table, and the count may be
 * smaller than the space allocated. Writing gives one value a line, while reading takes the column
 * layout from the first line and may set the grid from a leading abscissa column. Read errors come
 * back as codes through oPROTECT, with the offending token in a global string; an uneven grid is
 * only reported in a dialog.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/error.h"
#include "base/errordialog.h"
#include "base/istream.h"
#include "base/memory.h"
#include "base/ostream.h"
#include "expr/obj.h"
#include "numeric/tablebuild.h"
#include "numeric/tabletext.h"
#include "support/runtime.h"

namespace {
constexpr double kNaN = NAN;

class TableBuilding : public ModelTest {};

// Copies just the values within the count, giving two doubles per value for a complex table, so
// spare space never enters a comparison.
std::vector<double> valuesOf(Obj** table) {
  const int32_t parts = TableOf(table)->iscomplex ? 2 : 1;
  const double* v = TableValues(table);
  return std::vector<double>(v, v + parts * TableOf(table)->domain1.nvalues);
}

TEST_F(TableBuilding, ANewTableHasAnEmptyNameAndNoValues) {
  Obj** table = NewTable(1, true, 4);
  const Table* t = TableOf(table);
  EXPECT_EQ((*table)->count, 2);
  EXPECT_EQ((*t->funcname)->type, '?');
  EXPECT_STREQ((*t->editnum)->data.strval, "0");
  EXPECT_EQ(t->editval, -1);
  EXPECT_TRUE(t->iscomplex);
  EXPECT_EQ(t->allocation, 4);
  EXPECT_FALSE(t->showdetails || t->definition || t->numbermod);
  DispObj(table);
}

// Asking for 11 when 10 fit allocates 11 + 5 + 8 = 24, and the new room is filled with NaN.
// Lowering the count leaves the old values in place, so raising it again with false brings them
// back.
TEST_F(TableBuilding, GrowingGivesHalfTheCountAndEightMoreAndKeepsValuesBeyondTheCount) {
  std::vector<double> ten;
  for (int i = 0; i < 10; ++i) ten.push_back(i);
  Obj** table = NewR1Table(0, 1, 10, ten.data());
  EXPECT_EQ(TableOf(table)->allocation, 10);
  ResizeTable(table, 11, false);
  EXPECT_EQ(TableOf(table)->allocation, 24);
  for (int i = 10; i < 24; ++i) EXPECT_TRUE(std::isnan(TableValues(table)[i])) << i;
  ResizeTable(table, 5, false);
  ResizeTable(table, 10, false);
  EXPECT_EQ(valuesOf(table), ten) << "lowering the count keeps the values";
  ResizeTable(table, 5, false);
  // With true the values uncovered by the raise are blanked: the 6 still stored at index 6 becomes
  // NaN.
  ResizeTable(table, 7, true);
  EXPECT_TRUE(std::isnan(TableValues(table)[6]));
  AppendR1Table(table, 42);
  EXPECT_EQ(TableOf(table)->domain1.nvalues, 8);
  EXPECT_EQ(TableValues(table)[7], 42);
  DispObj(table);
}

TEST_F(TableBuilding, ComplexValuesAreAppendedAsPairs) {
  Obj** table = NewC1Table(0, 1, 0, nullptr);
  AppendC1Table(table, {1, 2});
  AppendC1Table(table, {3, -4});
  EXPECT_EQ(valuesOf(table), (std::vector<double>{1, 2, 3, -4}));
  DispObj(table);
}

class TableText : public ModelTest {
 protected:
  std::string written(Obj** table) {
    oOMemoryStream* out = oNewOMemoryStream(0);
    WriteOutTable(table, out);
    char* text;
    int32_t length;
    out->finish(&text, &length);
    // The text is copied by its length before the buffer that finish handed over is freed; the
    // caller of finish has to free it.
    std::string result(text, length);
    oDisposeMem(text);
    return result;
  }

  // The default count of -1 reads to the end of the text. oPROTECT turns a raised error into a
  // code, so the stream is closed after a failure too.
  int16_t read(Obj** table, const std::string& text, int32_t count = -1) {
    oIStream* in = oNewIMemoryStream(text.data(), static_cast<int32_t>(text.size()));
    const int16_t error = oPROTECT(ReadInTable(table, count, in));
    in->close();
    return error;
  }
};

// Seventeen significant digits are enough to get the same double back, which is why 0.1 is written
// as 0.10000000000000001. NaN becomes ?, infinity the byte B0, and a tab separates the two parts
// of a complex value.
TEST_F(TableText, ValuesAreWrittenOneALineWithSeventeenDigits) {
  const double values[] = {0.5, kNaN, HUGE_VAL, -HUGE_VAL, 0.1};
  Obj** real = NewR1Table(0, 1, 5, values);
  EXPECT_EQ(written(real), "0.5\r?\r\xB0\r-\xB0\r0.10000000000000001\r");
  const cx pairs[] = {{1, -2}};
  Obj** complex = NewC1Table(0, 1, 1, pairs);
  EXPECT_EQ(written(complex), "1\t-2\r");
  DispObj(real);
  DispObj(complex);
}

// One number more than a value needs makes the first column abscissas: two for a real table, three
// for a complex one. The grid then comes from them, as 2 and 4 give start 2 and increment 2;
// without them the table keeps its 7 and 9. A comma may separate columns, and the last line needs
// no line end.
TEST_F(TableText, TheFirstLineFixesTheColumns) {
  const struct {
    bool complex;
    const char* text;
    std::vector<double> values;
    double start, incr;
  } cases[] = {
      {false, "1\n2\n3\n", {1, 2, 3}, 7, 9},
      {false, "0 10\n0.5 20\n1, 30\n", {10, 20, 30}, 0, 0.5},
      {true, "1\t2\n3 4\n", {1, 2, 3, 4}, 7, 9},
      {true, "2 1 2\n4 3 4\n", {1, 2, 3, 4}, 2, 2},
      {false, "1\n2", {1, 2}, 7, 9},
  };
  for (const auto& c : cases) {
    Obj** table = c.complex ? NewC1Table(7, 9, 0, nullptr) : NewR1Table(7, 9, 0, nullptr);
    EXPECT_EQ(read(table, c.text), 0) << c.text;
    EXPECT_EQ(valuesOf(table), c.values) << c.text;
    EXPECT_EQ(TableOf(table)->domain1.start, c.start) << c.text;
    EXPECT_EQ(TableOf(table)->domain1.incr, c.incr) << c.text;
    DispObj(table);
  }
}

TEST_F(TableText, SpecialTokensReadAsNaNAndInfinities) {
  Obj** table = NewC1Table(0, 1, 0, nullptr);
  ASSERT_EQ(read(table, "? \xB0\n-\xB0 1e3\n"), 0);
  const std::vector<double> v = valuesOf(table);
  EXPECT_TRUE(std::isnan(v[0]));
  EXPECT_EQ(v[1], HUGE_VAL);
  EXPECT_EQ(v[2], -HUGE_VAL);
  EXPECT_EQ(v[3], 1000);
  DispObj(table);
}

TEST_F(TableText, MalformedTextIsAnErrorAndKeepsTheValuesBefore) {
  const struct {
    bool complex;
    const char* text;
    int16_t error;
    // Counted in values, not doubles, so one complex pair is 1.
    size_t kept;
  } cases[] = {
      {false, "1 2 3\n", 13295, 0},
      {true, "1 2 3 4\n", 13296, 0},
      {false, "1\n2 3\n4\n", 13297, 3},
      {false, "1\n\n2\n", 13297, 1},
      {true, "1 2\n3\n", 13297, 1},
      {false, "1\n-\n", 13297, 1},
      {false, "1\n.\n2\n", 13297, 1},
      {false, "1\n+\n", 13297, 1},
  };
  for (const auto& c : cases) {
    Obj** table = c.complex ? NewC1Table(0, 1, 0, nullptr) : NewR1Table(0, 1, 0, nullptr);
    EXPECT_EQ(read(table, c.text), c.error) << c.text;
    EXPECT_EQ(TableOf(table)->domain1.nvalues, static_cast<int32_t>(c.kept)) << c.text;
    DispObj(table);
  }
}

// A short token is shown whole between quotes. A long one is cut after 11 characters and ends in
// dots without a closing quote.
TEST_F(TableText, TheOffendingTokenIsShownInQuotesAndCutWhenLong) {
  Obj** table = NewR1Table(0, 1, 0, nullptr);
  ASSERT_EQ(read(table, "1\n2 3\n"), 13297);
  EXPECT_STREQ(oGetErrorAuxString(), "\"3\"");
  ASSERT_EQ(read(table, "1\n2 12345678901234\n"), 13297);
  EXPECT_STREQ(oGetErrorAuxString(), "\"12345678901...");
  // The string is global and would otherwise outlive this test.
  oErrorAuxString(nullptr);
  DispObj(table);
}

// The steps 1 and 2, or 1, 1 and 2, fit no single increment. The read still succeeds with all its
// values, but the abscissas are given up for the grid 1, 2, 3 and so on, and one message tells the
// user.
TEST_F(TableText, UnevenAbscissasGiveTheGridOneOne) {
  const struct {
    const char* text;
    std::vector<double> values;
  } cases[] = {
      {"0 1\n1 2\n3 3\n", {1, 2, 3}},
      {"0 1\n1 2\n2 3\n4 4\n", {1, 2, 3, 4}},
  };
  for (const auto& c : cases) {
    // Messages pile up across cases, and the check below expects exactly one.
    dialogs.messages.clear();
    Obj** table = NewR1Table(0, 1, 0, nullptr);
    ASSERT_EQ(read(table, c.text), 0) << c.text;
    EXPECT_EQ(valuesOf(table), c.values) << c.text;
    EXPECT_EQ(TableOf(table)->domain1.start, 1) << c.text;
    EXPECT_EQ(TableOf(table)->domain1.incr, 1) << c.text;
    ASSERT_EQ(dialogs.messages.size(), 1u) << c.text;
    EXPECT_EQ(dialogs.messages[0].text, oErrorString(13298)) << "the grid is shown as it is made";
    DispObj(table);
  }
}

// A counted read leaves the stream at the start of the next line, so whatever follows the table,
// here 3 and (y), can be read by someone else. With a count, an empty line gives 13136, not the
// 13297 of a read to the end.
TEST_F(TableText, ACountedReadStopsAtItsCountAndFindsMalformedLinesMalformed) {
  Obj** table = NewR1Table(0, 1, 0, nullptr);
  const std::string text = "1\n2\n3\n(y)";
  oIStream* in = oNewIMemoryStream(text.data(), static_cast<int32_t>(text.size()));
  ReadInTable(table, 2, in);
  EXPECT_EQ(valuesOf(table), (std::vector<double>{1, 2}));
  EXPECT_EQ(in->getChar(), '3') << "the line end after the last value is read, nothing more";
  in->close();
  EXPECT_EQ(read(table, "1\n2\n\n3\n", 3), 13136);
  DispObj(table);
}
}  // namespace
