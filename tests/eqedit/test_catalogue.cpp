// Catalogues: the built-in defaults, catalogue files overlaying them, and
// files that break the format.
#include <gtest/gtest.h>

#include "boxes/matrix.h"
#include "boxes/templates.h"
#include "eqedit/catalogue_fixture.h"

namespace {
// A printable position gives its own character, others "?" and three decimal digits, as 10 gives
// ?010. Position 0 of band 1 gives a bare "?", and band 0 follows neither rule: its position 127
// holds a pattern with two operands and its position 0 is empty.
TEST_F(CatalogueTest, DefaultsWriteEveryCharacterAsItself) {
  EXPECT_EQ(bandString(1, 65), "A");
  EXPECT_EQ(bandString(1, 10), "?010");
  EXPECT_EQ(bandString(1, 0), "?");
  EXPECT_EQ(bandString(18, 176), "?176");
  EXPECT_EQ(bandString(0, 127), "?a?b");
  EXPECT_EQ(bandString(0, 0), "");
  EXPECT_EQ(CurrentCAT->bands[0]->strindices[0], 1036);
  ASSERT_NE(CurrentCAT->patternsMatrix, nullptr);
  EXPECT_EQ(CurrentCAT->patternsMatrix->nrows, 1);
  EXPECT_EQ(CurrentCAT->patternsMatrix->ncols, 2);
  for (int i = 0; i < 2; ++i) {
    eExpr* cell = CurrentCAT->patternsMatrix->get(i);
    ASSERT_EQ(cell->count, 1);
    // The word check has to come before the cast in the next line, which is unchecked.
    ASSERT_TRUE(cell->get(0)->isWord());
    EXPECT_STREQ(static_cast<eWord*>(cell->get(0))->text, "?");
  }
  // Before a file is loaded both pointers name the same catalogue.
  EXPECT_EQ(DefaultCAT, CurrentCAT);
}

TEST_F(CatalogueTest, RectifyEscapesWhatIsNotPrintable) {
  // One byte can grow to four, so the five bytes of the input need at most 21 with the terminator.
  // Tab is 9 and becomes ?009, 0xB0 is 176 and becomes ?176, while "~" is still printable and
  // stays.
  char out[32];
  CATRectify(out, "a\tb\xB0~");
  EXPECT_STREQ(out, "a?009b?176~");
}

// A band in a file replaces the whole band: position 66, which the file leaves empty, does not
// fall back to its default. The default pattern is not carried over either, so code using
// patternsMatrix after a load has to allow for null.
TEST_F(CatalogueTest, AFileOfOneBandLeavesTheOthersAsTheyWere) {
  const std::vector<std::string> before = allBands();
  ASSERT_EQ(load(bandRecords(1, {{65, "alpha"}})), 0);
  EXPECT_EQ(bandString(1, 65), "alpha");
  EXPECT_EQ(bandString(1, 66), "");
  const std::vector<std::string> after = allBands();
  for (int b = 0; b < kBandCount; ++b) {
    if (b == 1) continue;
    EXPECT_EQ(after[b], before[b]) << "band " << b;
  }
  EXPECT_EQ(CurrentCAT->patternsMatrix, nullptr);
}

// The second load must not add to what the first one left. The style record touches style 3 alone;
// its neighbour 2 still has the family "*".
TEST_F(CatalogueTest, LoadingTwiceGivesWhatLoadingOnceGives) {
  const std::string file = bandRecords(0, {{127, "?a"}, {5, "sqrt(?a)"}}) + styleRecord(3, "Symbol");
  ASSERT_EQ(load(file), 0);
  const std::vector<std::string> once = allBands();
  ASSERT_EQ(load(file), 0);
  EXPECT_EQ(allBands(), once);
  EXPECT_STREQ(CurrentCAT->eccentricTypeStyles[3].spec.family, "Symbol");
  EXPECT_STREQ(CurrentCAT->eccentricTypeStyles[2].spec.family, "*");
}

TEST_F(CatalogueTest, RecordsReadAsTheFileHasThem) {
  struct Case {
    const char* name;
    std::string line;
    std::string string0;
  };
  const Case cases[] = {
      {"after %%", "%%Csx+y\n", "x+y"},
      {"an empty line", "Cs\n", ""},
      {"an escape kept as written", "Cs?009\n", "?009"},
      {"a CR line end", "Csab\r", "ab"},
  };
  for (const Case& c : cases) {
    // The byte count is 518 plus the room for the strings. Each string takes its length and one
    // byte more, so the longest case, ?009 with 255 empty strings after it, needs 260 of the 300
    // bytes.
    std::string file = "Cb" + compact(2) + compact(518 + 300) + "\n" + c.line;
    // Starts at 1 because the case's own line is string 0; the band can be closed only when all
    // its strings are there.
    for (int i = 1; i < kBandStrings; ++i) file += "Cs\n";
    file += "Ce\n";
    ASSERT_EQ(load(file), 0) << c.name;
    EXPECT_EQ(bandString(2, 0), c.string0) << c.name;
  }
}

TEST_F(CatalogueTest, ACommentAndItsContinuationLinesAreSkipped) {
  // The continuation lines, begun by blanks or by a tab, hold text that looks like Cb and Cs
  // records. Read as records they would make the load fail, so a result of 0 shows they were
  // passed over.
  ASSERT_EQ(load("Xx a comment\n  Cb still the comment\n\tCs and this\n" + bandRecords(3, {{1, "one"}})), 0);
  EXPECT_EQ(bandString(3, 1), "one");
}

// The new pattern has two rows where the default has one, so the row count tells them apart.
TEST_F(CatalogueTest, APatternRecordReplacesThePattern) {
  eMatrix* m = eNewMatrix(2, 1);
  m->set(0, row({word("p")}));
  m->set(1, row({word("q")}));
  const std::string file = "Cp" + encodedOnce(row({m})) + "\n";
  ASSERT_EQ(load(file), 0);
  ASSERT_NE(CurrentCAT->patternsMatrix, nullptr);
  EXPECT_EQ(CurrentCAT->patternsMatrix->nrows, 2);
}

// Each broken file raises 13136 and leaves the band it gave as it was.
TEST_F(CatalogueTest, BrokenFilesAreRefusedAndTheBandKept) {
  // A valid file for band 5 from which several broken ones are cut: the header is its first line,
  // and the 255-string file loses its last Cs record but is closed again with Ce.
  const std::string b5 = bandRecords(5, {{0, "x"}});
  const std::string header = b5.substr(0, b5.find('\n') + 1);
  const std::string strings255 = b5.substr(0, b5.rfind("Cs")) + "Ce\n";
  // Room for 10 bytes and strings of 4 bytes each with their terminators: two fit, the third would
  // end at 12.
  std::string tooLong = "Cb" + compact(5) + compact(518 + 10) + "\n";
  for (int i = 0; i < kBandStrings; ++i) tooLong += "Csabc\n";
  tooLong += "Ce\n";
  std::string emptyStrings;
  for (int i = 0; i < kBandStrings; ++i) emptyStrings += "Cs\n";
  // A fence encodes as properly as a matrix does, so the refusal comes from the kind of box and
  // not from a damaged encoding.
  eFence* notMatrix = eNewFence(row({word("z")}), 0x11);
  struct Case {
    const char* name;
    std::string file;
  };
  const Case cases[] = {
      {"band 19", "Cb" + compact(19) + compact(2000) + "\n"},
      {"band -1", "Cb" + compact(-1) + compact(2000) + "\n"},
      {"style 40", styleRecord(40, "Symbol")},
      {"byte count 100", "Cb" + compact(5) + compact(100) + "\n"},
      {"strings past the byte count", tooLong},
      {"a string outside a band", "Csloose\n"},
      {"a band closed after 255 strings", strings255},
      {"a band opened with strings pending", header + "Csx\n" + b5},
      {"the end inside a string", header + "Csabc"},
      {"the end with the band open", b5.substr(0, b5.rfind("Ce"))},
      {"a pattern that is no matrix", "Cp" + encodedOnce(row({notMatrix})) + "\n"},
      {"a bad number", "Cb~\n"},
      {"an empty string in a band of no room", "Cb" + compact(5) + compact(518) + "\nCs\n"},
      {"empty strings past a band of no room", "Cb" + compact(5) + compact(518) + "\n" + emptyStrings + "Ce\n"},
      {"an empty string past a band of one byte", "Cb" + compact(5) + compact(519) + "\nCs\nCs\n"},
  };
  for (const Case& c : cases) {
    // Every case starts from the defaults, so nothing a former case left can pass for this one's
    // result. The band is compared as bytes, which also shows changes outside the strings.
    InitCatalogues();
    const std::string before = bandBytes(5);
    EXPECT_EQ(load(c.file), 13136) << c.name;
    EXPECT_EQ(bandBytes(5), before) << c.name;
    EXPECT_EQ(bandString(5, 0), "?") << c.name;
  }
}

// Loading is not all or nothing: a band takes effect when its Ce is read, and an error further on
// in the file does not take it back.
TEST_F(CatalogueTest, BandsClosedBeforeABreakKeepTheirStrings) {
  EXPECT_EQ(load(bandRecords(4, {{7, "seven"}}) + "Csloose\n"), 13136);
  EXPECT_EQ(bandString(4, 7), "seven");
}
}  // namespace
