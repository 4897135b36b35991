/*
 * Checks the search for exact forms behind decimals: fractions, surds, and multiples or powers of
 * pi and e. GuessRoundNumber, GetRationalGuess and GuessRoundComplex take a number and return a
 * new tree, or null when no form fits, while UnCalculate takes a whole tree and replaces the
 * decimals inside it. Most tests are tables whose results go through taken, which turns a tree or
 * a null into text and disposes the tree. The last test interrupts UnCalculate partway and
 * inspects what is left.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "algebra/guess.h"
#include "base/breath.h"
#include "base/error.h"
#include "base/objmem.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/predef.h"
#include "expr/variables.h"
#include "platform/events.h"
#include "platform/ticks.h"
#include "support/document_fixture.h"
#include "support/trees.h"

namespace {
// A notebook where pi, e, i and infinity are named so, printed $pi, $e,
// $i and $inf.
class Guess : public DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    DeclarePredef("pi", kPredefPi, MainTheory);
    DeclarePredef("e", kPredefE, MainTheory);
    DeclarePredef("i", kPredefI, MainTheory);
    DeclarePredef("inf", kPredefInfinity, MainTheory);
  }

  // The printed form of a result, "<null>" for none; the result is disposed.
  static std::string taken(Obj** result) {
    // A null result is an expected outcome here, so it is printed before the soundness check,
    // which is meant for real trees.
    if (!result) return PrintTree(result);
    EXPECT_TRUE(TreeIsSound(result));
    return printed(result);
  }
};

TEST_F(Guess, GuessRoundNumberFindsTheExactForms) {
  // Roots are written with a whole radicand: 0.866... squares to 3/4, and sqrt(3/4) becomes
  // sqrt(3·4)/4, hence the 12 over 4. A fourth root shows up as a surd once squared:
  // 1.189207115002721 squares to sqrt(2), giving 2^(1/4). Numerators stop at 65535, so 65536 has
  // no form, nor has 100000.5, which would be 200001/2. The extreme rows, 1e200 and 1e-200, make
  // sure that a square which overflows or vanishes yields null and not a false match.
  const struct {
    double value;
    // Widens the search to costlier forms: 1.2599210498948732 is null without it and 2^(1/3) with
    // it, and the square root of e behaves the same way.
    bool tryhard;
    const char* form;
    const char* what;
  } cases[] = {
      {0.0, false, "0", "zero"},
      {0.75, false, "(/ 3 4)", "a rational"},
      {0.6666666666666666, false, "(/ 2 3)", "a rational from a rounded decimal"},
      {-0.5, false, "(/ (- 1) 2)", "a negative rational keeps its sign in the numerator"},
      {7.0, false, "7", "an integer"},
      {65535.0, false, "65535", "the largest numerator"},
      {3.141592653589793, false, "(* 1 $pi)", "pi"},
      {2.0943951023931953, false, "(* (/ 2 3) $pi)", "a rational multiple of pi"},
      {2.356194490192345, false, "(* (/ 3 4) $pi)", "three quarters of pi"},
      {2.718281828459045, false, "(* 1 $e)", "e"},
      {0.7071067811865476, false, "(/ (% 2) 2)", "sqrt(2)/2, a radicand 1/2 written sqrt(1·2)/2"},
      {1.4142135623730951, false, "(% 2)", "a surd from a period of 1"},
      {-1.4142135623730951, false, "(- (% 2))", "a negative surd"},
      {3.732050807568877, false, "(+ 2 (% 3))", "a surd from a period of 2"},
      {1.618033988749895, false, "(+ (/ 1 2) (/ (% 20) 4))", "the golden ratio"},
      {1.2, false, "(/ 6 5)", "6/5, whose quotient by pi starts like a surd's"},
      {0.381971, false, "<null>", "quotients that repeat for a while, but not the surd's value"},
      {0.8660254037844386, false, "(/ (% 12) 4)", "a radicand 3/4 written sqrt(3·4)/4"},
      {1.189207115002721, false, "(^ 2 (/ 1 4))", "the square root of a square root is a fourth root"},
      {0.9306048591020996, false, "(/ (^ 12 (/ 1 4)) (% 4))", "the square root of a quotient of roots, part by part"},
      {1.2599210498948732, false, "<null>", "a cube root needs tryhard"},
      {1.2599210498948732, true, "(^ 2 (/ 1 3))", "the cube root of 2"},
      {-1.2599210498948732, true, "(^ (- 2) (/ 1 3))", "a negative cube, its root taken as it is"},
      {1.6487212707001282, false, "<null>", "a power of e needs tryhard"},
      {1.6487212707001282, true, "(^ $e (/ 1 2))", "a power of e"},
      {29.608813203268074, true, "(* 3 (^ $pi 2))", "a multiple of pi squared"},
      {65536.0, true, "<null>", "a numerator beyond 16 bits"},
      {123456.0, true, "<null>", "a large integer"},
      {100000.5, true, "<null>", "a denominator of 2 but a numerator beyond 16 bits"},
      {0.3183098861837907, true, "<null>", "1/pi fits no form"},
      {0.123456789, true, "<null>", "a decimal with no exact form"},
      {-0.3183098861837907, true, "<null>", "a negative value has no logarithm to guess from"},
      {1e200, true, "<null>", "the square overflows: no guess from infinity"},
      {1e-200, true, "<null>", "the square underflows: no guess from 0"},
      {INFINITY, true, "<null>", "infinity has no exact form to guess"},
      {std::nan(""), true, "<null>", "nor has NaN"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(taken(GuessRoundNumber(c.value, c.tryhard)), c.form) << c.value << ": " << c.what;
  }
}

TEST_F(Guess, GetRationalGuessStaysWithinTheLimitsOfItsForms) {
  // The denominator has the same 16-bit limit as the numerator: 1/65535 is found and 1/65536 is
  // not. For 1e-7 the first quotient is ten million, over the limit of a million. Unlike
  // GuessRoundNumber, which returns null for infinity and NaN, this function gives each a node of
  // its own, and it does not try multiples of pi.
  const struct {
    double input;
    const char* form;
    const char* what;
  } cases[] = {
      {0.0, "0", "zero"},
      {0.1, "(/ 1 10)", "a rational"},
      {-3.0, "(- 3)", "a negative integer"},
      {1.0 / 65535, "(/ 1 65535)", "the largest denominator"},
      {1.0 / 65536, "<null>", "a denominator beyond 16 bits"},
      {1e-7, "<null>", "a first quotient beyond a million"},
      {1.7320508075688772, "(% 3)", "a surd"},
      {2.0943951023931953, "<null>", "2 pi/3 is neither"},
      {INFINITY, "$inf", "infinity is its own number node"},
      {-INFINITY, "(- $inf)", "so is minus infinity"},
      {std::nan(""), "?", "NaN is the empty slot"},
  };
  for (const auto& c : cases) EXPECT_EQ(taken(GetRationalGuess(c.input, false)), c.form) << c.what;
}

TEST_F(Guess, GuessRoundComplexGuessesThePartsThatCount) {
  // A part of 1e-10 beside 0.5 is dropped, and the result is then a plain real or a plain multiple
  // of i. When both parts are 0 neither is dropped, so zero keeps the full sum form. A part that
  // counts but has no guess makes the whole result null; no half-guessed sum is returned.
  const struct {
    cx value;
    const char* form;
    const char* what;
  } cases[] = {
      {{0.5, 1e-10}, "(/ 1 2)", "a negligible imaginary part: a real"},
      {{3.0, 0.0}, "3", "a real"},
      {{1e-10, 0.5}, "(* (/ 1 2) $i)", "a negligible real part: a multiple of i"},
      {{0.0, 1.4142135623730951}, "(* (% 2) $i)", "an imaginary surd"},
      {{0.5, 0.25}, "(+ (/ 1 2) (* (/ 1 4) $i))", "both parts"},
      {{-0.5, -3.141592653589793}, "(+ (/ (- 1) 2) (* (* (- 1) $pi) $i))", "negative parts"},
      {{0.0, 0.0}, "(+ 0 (* 0 $i))", "zero"},
      {{0.5, 0.123456789}, "<null>", "an imaginary part without a guess"},
      {{0.123456789, 0.5}, "<null>", "a real part without a guess"},
      {{0.123456789, 1e-10}, "<null>", "the only part has no guess"},
      {{1.2599210498948732, 0.5}, "<null>", "no cube roots here: not tried hard"},
  };
  for (const auto& c : cases) EXPECT_EQ(taken(GuessRoundComplex(c.value)), c.form) << c.what;
}

TEST_F(Guess, AComplexPartWithoutAGuessLeavesNothingBehind) {
  // One part is 1/2, which has a form, and the other has none, tried both ways round, so that a
  // guess made for either part must be released when the other fails.
  for (const cx value : {cx{0.5, 0.123456789}, cx{0.123456789, 0.5}}) {
    EXPECT_EQ(blocksLeftBy([&] { EXPECT_EQ(GuessRoundComplex(value), nullptr); }), 0) << value.re << " " << value.im;
  }
}

TEST_F(Guess, UnCalculateReplacesEveryDecimalByItsExactForm) {
  // Two zeros are told apart by their text: a decimal near zero such as 1e-14 becomes the real
  // 0.0, while an exact 0.0 becomes the integer 0. A decimal without an exact form stays as it
  // was, where GuessRoundNumber would return null. The matrix row shows that cells are guessed
  // with the wider search, since a cube root is found.
  const struct {
    const char* tree;
    const char* result;
    const char* what;
  } cases[] = {
      {"0.75", "(/ 3 4)", "a lone real"},
      {"#0.75", "(/ 3 4)", "a number as typed"},
      {"(+ 0.5 (* 2.5 x))", "(+ (/ 1 2) (* (/ 5 2) x))", "a sum of decimals, term by term"},
      {"(- 1.4142135623730951)", "(- (% 2))", "under a negation"},
      {"(m 1 3 1.2599210498948732 x 2)", "(m 1 3 (^ 2 (/ 1 3)) x 2)", "matrix cells, tried hard"},
      {"(= y 0.123456789)", "(= y 0.123456789)", "no exact form: the decimal stays"},
      {"1e-14", "0.0", "near zero: the real 0, no guess"},
      {"#0.00000000000001", "0.0", "near zero as typed: the real 0"},
      {"(- 1e-14)", "(- 0.0)", "near zero under a negation"},
      {"0.0", "0", "the real 0 is the integer 0"},
      {"(+ 3 x (^ y 2) ?)", "(+ 3 x (^ y 2) ?)", "integers, names and other nodes stay"},
  };
  for (const auto& c : cases) EXPECT_EQ(taken(UnCalculate(Tree(c.tree))), c.result) << c.what;
}

TEST_F(Guess, AnInterruptedUnCalculateLeavesAWholeTree) {
  // The ticks, the breath clock and the scripted interruption are set again for each k, so that no
  // round depends on the one before.
  for (int k : {1, 2, 4}) {
    Obj** sum = Tree("(+ 0.5 (* 0.25 x) 0.75 0.125 2.5)");
    oSetFakeTicks(1000, 6);
    mResetBreathClock();
    oScriptInterruption(k);
    // The call does not return a tree when it is interrupted, so the test keeps using its own
    // handle, sum, which must still be whole and is disposed below.
    EXPECT_EQ(oPROTECT(UnCalculate(sum)), kErrInterrupted) << "interrupted at breath " << k;
    oDropError();
    EXPECT_TRUE(TreeIsSound(sum));
    // Slots still belong to sum, so they are printed with PrintTree; the printed helper would
    // dispose them. Slot 0 held 0.5 and must now be 1/2, while slot 4, the fifth term, must still
    // be the decimal 2.5.
    const std::string done = PrintTree(Slot(sum, 0));
    const std::string last = PrintTree(Slot(sum, 4));
    EXPECT_EQ(done, "(/ 1 2)") << "the first term is done before any breath";
    EXPECT_EQ(last, "2.5") << "the last term is not reached";
    DispObj(sum);
  }
  // The script outlives the loop, so it is cleared here to keep later tests from being
  // interrupted.
  oScriptInterruption(0);
}
}  // namespace
