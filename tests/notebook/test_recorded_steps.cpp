/*
 * Follows a conclusion's steps from recording to text and back. Selections and other data gather
 * in a global pending buffer, and confirmation answers in BigExpandAnswerBits; RememberStep then
 * empties both and, if the line is a conclusion, appends a ManipStep holding them to its chain.
 * WriteSteps turns the chain into text, and ReadSteps rebuilds it by the rules of the file version
 * it is given, refusing damaged text with error 13136. Because the pending data, the answers and
 * the engine settings are global, the fixture resets them after each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/error.h"
#include "base/istream.h"
#include "base/memory.h"
#include "base/ostream.h"
#include "documentsupport/notebook_fixture.h"
#include "expr/conclusion.h"
#include "expr/obj.h"
#include "expr/settings.h"
#include "expr/stepdata.h"
#include "expr/steps.h"
#include "support/fixture_resources.h"
#include "support/trees.h"

namespace {
// A conclusion x+x=4 and an assumption a=1 in a main theory.
class RecordedSteps : public PrefsTest {
 protected:
  void SetUp() override {
    PrefsTest::SetUp();
    theory = Tree("(M (A (= (+ x x) 4)) (A (= a 1)))");
    line = Slot(theory, 2);
    assumption = Slot(theory, 3);
    (*line)->type = 'C';
    TheEngineSettings = &settings;
  }
  void TearDown() override {
    // settings is a member of the fixture, so the engine's pointer to it must be cleared before
    // the fixture goes.
    TheEngineSettings = nullptr;
    ForgetAdditionalStepData();
    BigExpandAnswerBits = kNoAnswers;
    DispObj(theory);
    PrefsTest::TearDown();
  }

  std::vector<int32_t> pending() {
    return std::vector<int32_t>(AdditionalStepData(), AdditionalStepData() + AdditionalStepDataCount());
  }
  static std::vector<int32_t> words(const ManipStep* step) {
    return std::vector<int32_t>(step->data, step->data + step->nwords);
  }
  ManipStep* steps(Obj** conclusion) { return static_cast<ManipStep*>(ConclusionOf(conclusion)->steps); }

  std::string written(Obj** conclusion) {
    auto* stream = new oOMemoryStream(64);
    WriteSteps(stream, conclusion);
    char* text = nullptr;
    int32_t length = 0;
    stream->finish(&text, &length);
    std::string result(text, length);
    oDisposeMem(text);
    return result;
  }
  int16_t read(Obj** conclusion, const std::string& text, int32_t version) {
    oIMemoryStream* stream = oNewIMemoryStream(text.data(), static_cast<int32_t>(text.size()));
    // oPROTECT turns an error raised while reading into a return value, 0 for none, so the stream
    // is closed either way.
    const int16_t error = oPROTECT(ReadSteps(conclusion, stream, version));
    stream->close();
    return error;
  }

  EngineSettings settings;
  Obj** theory = nullptr;
  Obj** line = nullptr;
  Obj** assumption = nullptr;
};

// A path alternates node words with child indexes, and -1 in place of an index ends it. Two words
// for the selected range follow, both 65535 when the whole node is selected. A node word is the
// type times 256 plus the number of children: '=' is 61, and 61 * 256 + 2 = 15618.
TEST_F(RecordedSteps, ASelectionIsRecordedAsThePathOfConfirmedNodes) {
  Obj** equation = Slot(line, 0);
  RememberStepSelection(line, nullptr, -1);
  EXPECT_EQ(pending(), (std::vector<int32_t>{15618, -1, 65535, 65535})) << "= with two children: '='<<8|2";
  ForgetAdditionalStepData();
  RememberStepSelection(line, Slot(equation, 0), 1);
  EXPECT_EQ(pending(), (std::vector<int32_t>{15618, 0, 11010, -1, 0, 1})) << "+ is '+'<<8|2; 0..1 of two stays";
  ForgetAdditionalStepData();
  RememberStepSelection(line, Slot(equation, 0), 2);
  EXPECT_EQ(pending(), (std::vector<int32_t>{15618, 0, 11010, -1, 65535, 65535})) << "0..2 covers both operands";
  ForgetAdditionalStepData();
  RememberStepSelection(Slot(theory, 1), nullptr, -1);
  EXPECT_TRUE(pending().empty()) << "only assumptions and conclusions record a selection";
}

TEST_F(RecordedSteps, APathDeeperThanFiftyLevelsIsRecordedWhole) {
  std::string text = "(A (= ";
  for (int i = 0; i < 60; ++i) text += "(+ ";
  text += "x";
  for (int i = 0; i < 60; ++i) text += " 1)";
  text += " 4))";
  Obj** deep = Tree(text);
  // Sixty steps down from the equation reach the innermost sum, so the path has 61 node words and
  // 60 indexes; the three closing words make it 124.
  Obj** node = Slot(deep, 0);
  for (int i = 0; i < 60; ++i) node = Slot(node, 0);
  RememberStepSelection(deep, node, -1);
  const std::vector<int32_t> path = pending();
  ASSERT_EQ(path.size(), 124u) << "the root, 60 levels of two words, then three closing words";
  EXPECT_EQ(path[119], 0) << "the 60th level's child index";
  EXPECT_EQ(path[120], 11010) << "the deepest node, a sum of two";
  EXPECT_EQ((std::vector<int32_t>(path.end() - 3, path.end())), (std::vector<int32_t>{-1, 65535, 65535}));
  DispObj(deep);
}

struct WholeCase {
  const char* tree;
  int32_t whole;
  int32_t recorded;
};

// For a sum the low half is the end of the range and the high half its start: 3 covers a to c, but
// 1 << 16 | 3 leaves out a. For a matrix the low half holds rows and columns as bytes, so 0x0203
// covers 2 by 3 and 0x0202 misses a column.
TEST_F(RecordedSteps, AWholeCodeCoveringAllOfItsNodeBecomesMinusOne) {
  const WholeCase cases[] = {
      {"(+ a b c)", 3, -1},           {"(+ a b c)", 1 << 16 | 3, 1 << 16 | 3}, {"(+ a b c)", 2, 2},
      {"(+ a b c)", -3, -3},          {"(+ a b c)", -8, -8},                    {"x", 1 << 16 | 2, -1},
      {"(m 2 3 a b c d e f)", 0x0203, -1}, {"(m 2 3 a b c d e f)", 0x01000203, 0x01000203},
      {"(m 2 3 a b c d e f)", 0x0202, 0x0202},
  };
  for (const WholeCase& c : cases) {
    Obj** obj = Tree(c.tree);
    EXPECT_EQ(adjustWhole(obj, c.whole), c.recorded) << c.tree << " " << c.whole;
    DispObj(obj);
  }
}

TEST_F(RecordedSteps, AStepTakesThePendingDataTheModesAndTheAnswers) {
  const int32_t copy[] = {0};
  RememberAdditionalStepData(copy, 1);
  RememberStep(1023, line);
  RememberStepSelection(line, nullptr, -1);
  // An answer enters at bits 13 and 14 while everything before it moves down by two, the marker
  // bit of the empty value 16384 included. Answer 2 gives 4096 + 16384 = 20480, and the bits above
  // the marker, 20480 >> 13, are the 2 the step stores.
  BigExpandAnswerBits = (BigExpandAnswerBits >> 2) | (2 << 13);
  RememberStep(1, line);
  BigExpandAnswerBits = (BigExpandAnswerBits >> 2) | (1 << 13);
  BigExpandAnswerBits = (BigExpandAnswerBits >> 2) | (2 << 13);
  RememberStep(5, line);
  const ManipStep* first = steps(line);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->opcode, 1023);
  EXPECT_EQ(words(first), (std::vector<int32_t>{0}));
  EXPECT_EQ(first->bigExpandAnswerBits, 0) << "no confirmation";
  const ManipStep* second = first->next;
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->opcode, 1);
  EXPECT_EQ(words(second), (std::vector<int32_t>{15618, -1, 65535, 65535}));
  EXPECT_EQ(second->bigExpandAnswerBits, 2) << "one answer a gives a";
  ASSERT_NE(second->next, nullptr);
  EXPECT_EQ(second->next->bigExpandAnswerBits, 1 + 4 * 2) << "a then b give a + 4b";
  EXPECT_EQ(second->next->next, nullptr);
  EXPECT_EQ(BigExpandAnswerBits, 16384);
  EXPECT_EQ(first->autoSimplify, AutoSimplifyMode);
  EXPECT_EQ(first->autoCasing, 1) << "auto-casing is on by default";
}

TEST_F(RecordedSteps, AStepOfALineNotAConclusionIsNotRecordedButItsDataGoes) {
  // The data and the answer have to go even though no step takes them, or they would end up in the
  // next conclusion's step.
  RememberStepSelection(assumption, nullptr, -1);
  BigExpandAnswerBits = (BigExpandAnswerBits >> 2) | (1 << 13);
  RememberStep(1, assumption);
  EXPECT_EQ(ConclusionOf(assumption)->steps, nullptr);
  EXPECT_TRUE(pending().empty());
  EXPECT_EQ(BigExpandAnswerBits, 16384);
}

TEST_F(RecordedSteps, TheDepictionNamesTheStepsAndStaysShort) {
  RememberStep(1023, line);
  RememberStep(1, line);
  // The step names are strings of the application's resources, so those are loaded here and the
  // fixture's are put back at the end.
  ASSERT_NO_FATAL_FAILURE(useApplicationResources());
  ASSERT_NE(oGetString(183), nullptr);
  EXPECT_EQ(std::string(GetStepsDepiction(line)), std::string(" ") + oGetString(183));
  for (int i = 0; i < 20; ++i) RememberStep(7, line);
  const std::string many = GetStepsDepiction(line);
  EXPECT_EQ(many.substr(many.size() - 3), "...");
  EXPECT_LE(many.size(), 47u);
  DeFrockConclusion(line);
  for (int i = 0; i < 100; ++i) RememberStep(1023, line);
  const std::string blanks = GetStepsDepiction(line);
  EXPECT_EQ(blanks.substr(blanks.size() - 3), "...") << "a hundred unnamed steps stay inside the buffer";
  EXPECT_LE(blanks.size(), 47u);
  ASSERT_NO_FATAL_FAILURE(useFixtureResources());
}

TEST_F(RecordedSteps, ACopiedConclusionHasItsOwnChain) {
  RememberStep(1023, line);
  RememberStep(1, line);
  Obj** copy = DupObj(line);
  ASSERT_NE(steps(copy), nullptr);
  EXPECT_NE(steps(copy), steps(line));
  EXPECT_EQ(steps(copy)->next->opcode, 1);
  DispObj(copy);
  EXPECT_EQ(steps(line)->next->opcode, 1) << "disposing the copy leaves the source's chain";
}

TEST_F(RecordedSteps, AWrittenChainReadsBackTheSame) {
  const int32_t data[] = {7, -70000, 65535};
  RememberAdditionalStepData(data, 3);
  BigExpandAnswerBits = (BigExpandAnswerBits >> 2) | (2 << 13);
  RememberStep(1024 + 16, line);
  RememberStep(1023, line);
  ConclusionOf(line)->unfounded = 1;
  ConclusionOf(line)->errorcode = 13222;
  Obj** other = Tree("(A (= a 1))");
  (*other)->type = 'C';
  // The added text stands for whatever follows in a file: the reader must stop at the end mark and
  // not take it for another step.
  ASSERT_EQ(read(other, written(line) + "rest", 200), 0);
  const ManipStep* first = steps(other);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->opcode, 1040);
  EXPECT_EQ(words(first), (std::vector<int32_t>{7, -70000, 65535}));
  EXPECT_EQ(first->bigExpandAnswerBits, 2);
  EXPECT_EQ(first->autoCasing, 1);
  ASSERT_NE(first->next, nullptr);
  EXPECT_EQ(first->next->opcode, 1023);
  EXPECT_EQ(first->next->nwords, 0);
  EXPECT_EQ(first->next->next, nullptr);
  EXPECT_EQ(ConclusionOf(other)->unfounded, 1);
  EXPECT_EQ(ConclusionOf(other)->errorcode, 13281) << "any error reads back as the one of a stored error";
  DispObj(other);
}

// A character stands for its code less 32, so ! is 1 and % is 5. Text of version 160 has no fields
// for auto-casing and answers; the answers become 21845, which is 0x5555 and so 1 in every two-bit
// place.
TEST_F(RecordedSteps, AnOldFileHasEveryAnswerOneAndNoAutoCasing) {
  // opcode 1, 2 words, auto-simplify 1, the words 5 and 6; then the end mark.
  ASSERT_EQ(read(line, "!\"!%&}\n^ _", 160), 0);
  const ManipStep* step = steps(line);
  ASSERT_NE(step, nullptr);
  EXPECT_EQ(step->bigExpandAnswerBits, 21845);
  EXPECT_EQ(step->autoCasing, 0);
  EXPECT_EQ(words(step), (std::vector<int32_t>{5, 6}));
}

// c/__ is 15 * 4096 + 63 * 64 + 63 = 65535, and a lone _ is -1. The indexes 1, 0 and -1 each get a
// -1 before them, the two range words follow, and a 0 fills the ninth place.
TEST_F(RecordedSteps, AnOldPathOfBareIndexesGetsAnUnknownTypeAtEachLevel) {
  // opcode 1, 5 words, modes 1 0, answers 0: indexes 1, 0, -1, then 65535 65535.
  const std::string record = "!%!  ! _c/__c/__}\n_";
  ASSERT_EQ(read(line, record, 161), 0);
  const ManipStep* step = steps(line);
  ASSERT_NE(step, nullptr);
  EXPECT_EQ(words(step), (std::vector<int32_t>{-1, 1, -1, 0, -1, -1, 65535, 65535, 0}));
}

// opcode 1, a count of words, modes 1 0, answers 0, then fewer words than
// counted: the damage is found before a step is made for them.
TEST_F(RecordedSteps, AStepWhoseLineEndsBeforeItsWordsIsBadData) {
  // A count may not be relied on before its words are there: d$ and three spaces read as 4 * 64 *
  // 64 * 64 = 2^20 words, and none follow.
  const struct {
    const char* record;
    int32_t version;
  } cases[] = {
      {"!#!  !\"}\n^ _", 200},     // 3 counted, 2 before the '}'
      {"!#!  !\"\n^ _", 200},      // 3 counted, 2 before the line's end
      {"!#!  !\"", 200},           // 3 counted, 2 before the end of the text
      {"!d$   !  }\n^ _", 200},    // 2^20 counted, none there
      {"!%!  ! _}\n^ _", 161},     // an old path of 5 counted, 3 there
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.record);
    // line serves all the cases, so a refused read must leave no step on it.
    EXPECT_EQ(read(line, c.record, c.version), 13136);
    EXPECT_EQ(steps(line), nullptr);
  }
}

TEST_F(RecordedSteps, ADamagedWordCountIsBadData) {
  // A lone _ is -1, while e starts a number of five digits, here 64 to the fourth power, 16777216.
  EXPECT_EQ(read(line, "!_!  }\n_", 200), 13136) << "a negative count";
  EXPECT_EQ(read(line, "!e!    !  }\n_", 200), 13136) << "a count no step holds";
}
}  // namespace
