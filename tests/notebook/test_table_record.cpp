/*
 * Checks the text record of a table in both directions. What PutObj writes is compared as text,
 * then given to ReadTableRecord through the global getstream, and malformed records must raise an
 * error without leaking blocks.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "base/error.h"
#include "base/istream.h"
#include "base/memory.h"
#include "documentsupport/notebook_fixture.h"
#include "documentsupport/written.h"
#include "expr/obj.h"
#include "notebook/fields.h"
#include "notebook/tablerecord.h"
#include "notebook/textwriter.h"
#include "numeric/tablebuild.h"
#include "support/trees.h"

namespace {
class TableRecord : public PrefsTest {
 protected:
  std::string written(Obj** table) {
    return WrittenText([&] { PutObj(table, false); });
  }

  // Reads the record's text after "~N".
  int16_t read(const std::string& record, Obj*** table) {
    // Held in a member so that the bytes outlast the stream reading them. The first two
    // characters, "~N", are dropped because the table reader starts after them.
    input = record.substr(2);
    getstream = oNewIMemoryStream(input.data(), static_cast<int32_t>(input.size()));
    // The protected call gives 0 or the code of the error raised, so the stream is drained and
    // closed after a failure too.
    const int16_t error = oPROTECT(*table = ReadTableRecord());
    rest.clear();
    for (int c = getstream->getChar(); c != kEndOfInput; c = getstream->getChar()) rest += static_cast<char>(c);
    getstream->close();
    getstream = nullptr;
    return error;
  }

  std::string input;
  std::string rest;  // what the record leaves to the reader
};

TEST_F(TableRecord, ATableWritesItsGridValuesNameAndInfo) {
  const double values[] = {1, 2.5, NAN};
  Obj** table = NewR1Table(0, 0.5, 3, values);
  TableOf(table)->showdetails = 1;
  SetObj(table, 0, Tree("y"));
  // After the type come the flag for shown details, the start 0, the increment 0.5 and the count
  // 3, then one value a line.
  EXPECT_EQ(written(table), "~NR1 1 0 0.5 3 ? ? ? ?\n1\n2.5\n?\ny~p0\n0 ");
  DispObj(table);
}

TEST_F(TableRecord, WhatIsWrittenReadsBack) {
  const cx values[] = {{1, -1}, {0.25, 3}};
  Obj** table = NewC1Table(-2, 0.1, 2, values);
  TableOf(table)->definition = 1;
  const std::string record = written(table);
  EXPECT_EQ(record.substr(0, 4), "~NC1");
  Obj** back = nullptr;
  ASSERT_EQ(read(record, &back), 0);
  EXPECT_TRUE(TableOf(back)->iscomplex);
  EXPECT_TRUE(TableOf(back)->definition);
  EXPECT_FALSE(TableOf(back)->showdetails);
  EXPECT_EQ(TableOf(back)->domain1.start, -2);
  EXPECT_EQ(TableOf(back)->domain1.incr, 0.1);
  ASSERT_EQ(TableOf(back)->domain1.nvalues, 2);
  // A complex value takes two places in the array, so the second one, 0.25 + 3i, is at 2 and 3.
  EXPECT_EQ(TableValues(back)[2], 0.25);
  EXPECT_EQ(TableValues(back)[3], 3);
  // The name, typed next, starts a continuation line: the values took more
  // than 45 bytes.
  EXPECT_EQ(rest, "~\n ?~p0\n0 ");
  DispObj(table);
  DispObj(back);
}

TEST_F(TableRecord, AMalformedRecordIsAnErrorAndLeavesNothing) {
  // In order: an unknown letter, an unknown digit after it, a count that is no number, a negative
  // count, a count too large for 32 bits, and an empty line between two values.
  const char* cases[] = {
      "~NX1 0 0 1 1 ? ? ? ?\n5\n",
      "~NR2 0 0 1 1 ? ? ? ?\n5\n",
      "~NR1 0 0 1 ? ? ? ? ?\n",
      "~NR1 0 0 1 -1 ? ? ? ?\n",
      "~NR1 0 0 1 1e12 ? ? ? ?\n",
      "~NR1 0 0 1 2 ? ? ? ?\n1\n\n2\n",
  };
  for (const char* c : cases) {
    // Counting blocks around the read shows that a table begun before the error was found is
    // disposed of.
    const int32_t before = ObjBlocksInUse();
    Obj** table = nullptr;
    EXPECT_EQ(read(c, &table), 13136) << c;
    EXPECT_EQ(ObjBlocksInUse(), before) << c;
  }
}
}  // namespace
