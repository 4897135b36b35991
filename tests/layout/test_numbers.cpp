// Reals as the document being laid out shows them: with the digits of its
// settings.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "documentsupport/notebook_fixture.h"
#include "expr/numbers.h"
#include "support/numbertext.h"
#include "support/trees.h"

namespace {
using Numbers = PrefsTest;

// Packs a selection as the layout code passes it: the start in the upper 16 bits, the end in the
// lower. Range(5, 6) is 5 * 65536 + 6 = 327686. Both must be small and not negative, or they would
// run into each other.
int32_t Range(int32_t start, int32_t end) { return start << 16 | end; }

// Precision comes from two places. With fullprecision 0 the settings' digits count; 1 asks for 17
// digits and 2 for 14, whatever the settings say. The cases with digits 4 and a longer result show
// this.
TEST_F(Numbers, FormatReal) {
  const struct {
    double value;
    int digits;  // the settings' digit count
    bool leavetheE;
    int fullprecision;
    const char* text;
    const char* what;
  } cases[] = {
      {1.0 / 3, 4, false, 0, "0.3333", "the settings' digits"},
      {123456, 4, false, 0, "1.235" EXP "5", "exponent form beyond the digits"},
      {9.99999999999999, 15, false, 0, "10", "all nines at 15 digits: printed again at 14"},
      {9.999, 4, false, 0, "9.999", "all nines at other digit counts stay"},
      {1.0 / 3, 4, false, 2, "0.33333333333333", "fullprecision 2: 14 digits"},
      {2.0 / 3, 4, false, 2, "0.66666666666667", "fullprecision 2 rounds"},
      {0.1, 4, false, 1, "0.10000000000000001", "fullprecision 1: 17 digits"},
      {0.5, 4, true, 1, "0.5", "no trailing zeros"},
      {9.999999999999999e-14, 4, false, 1, "1" EXP "-13", "all nines at 17 digits: printed again at 14"},
      {1.5e20, 4, false, 2, "1.5" EXP "20", "the marker, without '+' or leading zeros"},
      {1.5e20, 4, true, 2, "1.5e20", "leavetheE keeps the 'e'"},
      {1.5e-7, 4, false, 2, "1.5" EXP "-7", "a negative exponent keeps its sign"},
      {1.5e-7, 4, true, 2, "1.5e-7", "leavetheE with a negative exponent"},
      {1e100, 4, false, 2, "1" EXP "100", "zeros inside the exponent stay"},
      {-1.5e20, 4, false, 2, "-1.5" EXP "20", "a negative value"},
      {std::nan(""), 4, false, 0, "?", "NaN"},
      {INFINITY, 4, false, 0, INF, "infinity"},
      {-INFINITY, 4, true, 1, "-" INF, "minus infinity"},
  };
  for (const auto& c : cases) {
    // FormatReal takes no digit count and reads it from the preferences, so it must be set before
    // each call.
    prefs.digits = c.digits;
    char text[kStrvalSize];
    FormatReal(c.value, text, c.leavetheE, c.fullprecision);
    EXPECT_STREQ(text, c.text) << c.what;
  }
}

// A real is shown rounded but edited in full, so a selection made in the short text has to be
// carried over to the long one. With 3 digits 1234.5 shows as 1.23 with exponent 3; the digits 23
// at 2 to 4 there are at 1 to 3 in the full text.
TEST_F(Numbers, DecodeRealMovesTheSelectionIntoTheFullText) {
  const struct {
    const char* real;
    int digits;     // as displayed
    // Ends are exclusive and positions count from 0. In the fourth case 123456 is shown as 1.235
    // with exponent 5, so the selected 235 becomes the places 1 to 4 of the full text, which read
    // 234.
    int32_t whole;  // selection code in the displayed text
    const char* tree;
    int32_t moved;
    const char* what;
  } cases[] = {
      {"1234.5", 3, Range(5, 6), "#1234.5" EXP "0000", Range(10, 11),
       "shown as 1.23e3: the exponent digit stays the same distance from the end"},
      {"1234.5", 3, Range(2, 4), "#1234.5" EXP "0000", Range(1, 3), "shown as 1.23e3: the digits 23"},
      {"1234.5678", 6, Range(5, 7), "#1234.5678", Range(5, 9), "a selection to the end of the shown decimals"},
      {"123456.0", 4, Range(2, 5), "#123456" EXP "0000", Range(1, 4), "the full text has no point"},
      {"1234.5", 3, -3, "#1234.5", -3, "not a range: the code and the text stay as they are"},
  };
  for (const auto& c : cases) {
    prefs.digits = c.digits;
    Obj** node = Tree(c.real);
    // DecodeReal writes the moved code back through the pointer, so it gets a copy; the table is
    // const.
    int32_t whole = c.whole;
    EXPECT_EQ(DecodeReal(node, &whole), 'n') << c.what;
    // The message unpacks the code into start and end, which are easier to read than the packed
    // number.
    EXPECT_EQ(whole, c.moved) << c.what << ": moved to " << (whole >> 16) << ".." << (whole & 0xFFFF);
    // The node itself is changed by DecodeReal, so its text is taken afterwards. It is not used
    // again after that.
    EXPECT_EQ(Take(node), c.tree) << c.what;
  }
}
}  // namespace
