/*
 * Checks the text that a theory's props turn into when they are saved. The tests build a theory
 * from its bracketed notation, change fields of its props where needed, and compare what PutObj or
 * SaveContingencies writes with an exact string. A prop's own record comes before its info record,
 * and the contingencies come after all the props, as paths of indexes that locate props within the
 * theory.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/error.h"
#include "base/memory.h"
#include "documentsupport/notebook_fixture.h"
#include "documentsupport/written.h"
#include "expr/conclusion.h"
#include "expr/obj.h"
#include "expr/steps.h"
#include "notebook/filewriter.h"
#include "notebook/textwriter.h"
#include "notebook/proprecords.h"
#include "notebook/textwriter.h"
#include "support/trees.h"

namespace {
class PropRecords : public PrefsTest {
 protected:
  void TearDown() override {
    DispObj(theory);
    PrefsTest::TearDown();
  }

  std::string propText(int32_t index) {
    return WrittenText([&] { PutObj(Slot(theory, index), false); });
  }

  Obj** prop(int32_t index) { return Slot(theory, index); }

  Obj** theory = nullptr;
};

// The number after a declaration or a rule picks its form: V gives v0 without one and c0 with 1,
// while H gives s for 1, e for 2 and t without one.
TEST_F(PropRecords, EachPropWritesItsRecordItsExpressionsAndItsInfo) {
  theory = Tree("(M (A (= x 1)) (V x) (V y 1) (I a) (I (m 1 2 a b) 2) (H `a (+ `a 1) 1) (H `a `a 2) (H `a `a))");
  const struct {
    int32_t index;
    const char* text;
  } cases[] = {
      {2, "~A(x=1)~p0\n0 "},
      {3, "~V?v0 (x)~p0\n0 "},
      {4, "~V?c0 (y)~p0\n0 "},
      {5, "~Ie(a)~p0\n0 "},
      {6, "~Ia(a,b)~p0\n0 "},
      {7, "~Hs(?a):(?a+1)~p0\n0 "},
      {8, "~He(?a):(?a)~p0\n0 "},
      {9, "~Ht(?a):(?a)~p0\n0 "},
  };
  for (const auto& c : cases) EXPECT_EQ(propText(c.index), c.text) << c.index;
}

TEST_F(PropRecords, TheInfoRecordCarriesFlagsAndLevel) {
  theory = Tree("(M (A (= x 1)) (A (= y 2)))");
  (*prop(3))->collapsed = 1;
  (*prop(3))->locked = 1;
  (*prop(3))->level = 1;
  // The flags add up, 1 for collapsed and 2 for locked, so both give 3 and locked alone gives 2.
  // The level follows on a new line.
  EXPECT_EQ(propText(3), "~A(y=2)~p3\n1 ");
  (*prop(3))->collapsed = 0;
  (*prop(3))->level = 255;
  EXPECT_EQ(propText(3), "~A(y=2)~p2\n255 ");
}

TEST_F(PropRecords, ADefinitionIsMarkedAfterItsInfo) {
  theory = Tree("(M (A (= f 1)))");
  ConclusionOf(prop(2))->definition = 1;
  EXPECT_EQ(propText(2), "~A(f=1)~p0\n0 ~d");
}

TEST_F(PropRecords, AConclusionWritesItsStepsAfterItsRecordWhenStepsAreSaved) {
  theory = Tree("(M (A (= x 1)))");
  (*prop(2))->type = 'C';
  const int32_t source[] = {0};
  ConclusionOf(prop(2))->steps = NewManipStep(1023, 1, 0, source, 1);
  EXPECT_EQ(propText(2), "~A(x=1)~p0\n0 ") << "steps are left out unless they are being saved";
  // The switch is global, so it is put back before other props are written. In the text b/_ is
  // opcode 1023 as 15 * 64 + 63, each digit being a character's code less 32.
  SavingConclusionSteps = true;
  const std::string text = propText(2);
  SavingConclusionSteps = false;
  EXPECT_EQ(text, "~A(x=1)~p0\n0 ~sb/_!!   }\n^ _");
}

TEST_F(PropRecords, ACaseTheoryHoldsItsPropsBeforeItsInfo) {
  theory = Tree("(M (T (A (= x 1)) (A (= y 2))))");
  EXPECT_EQ(propText(2), "~T~A(x=1)~p0\n0 ~A(y=2)~p0\n0 ~t~p0\n0 ");
}

TEST_F(PropRecords, APageBreakHasOnlyItsInfo) {
  theory = Tree("(M)");
  Obj** pageBreak = NewObj('B', 0);
  AppendProp(pageBreak, theory);
  EXPECT_EQ(propText(2), "~B?~p0\n0 ");
}

// A conclusion in a case theory, the second prop of the theory, which is
// the third prop of the main theory.
class Contingencies : public PropRecords {
 protected:
  void SetUp() override {
    PropRecords::SetUp();
    theory = Tree("(M (A (= a 1)) (A (= b 2)) (T (A (= c 3)) (A (= d 4))))");
    caseTheory = prop(4);
    conclusion = Slot(caseTheory, FirstProp(caseTheory) + 1);
    (*conclusion)->type = 'C';
  }

  Obj** caseTheory = nullptr;
  Obj** conclusion = nullptr;
};

TEST_F(Contingencies, PathsCountFromTheInnermostContainer) {
  AppendConting(conclusion, prop(2));
  AppendConting(conclusion, Slot(caseTheory, FirstProp(caseTheory)));
  // The conclusion's own path comes first: 1 in the case theory, 2 for the case theory in the main
  // one, -1 to end it. Then prop(2) gives 0 -1 and the case theory's first prop gives 0 2 -1.
  EXPECT_EQ(WrittenText([&] { SaveContingencies(conclusion); }), "~c2\n1 2 -1 0 -1 0 2 -1 ");
}

TEST_F(Contingencies, ARecordWithoutContingenciesStillLocatesItsConclusion) {
  EXPECT_EQ(WrittenText([&] { SaveContingencies(conclusion); }), "~c0\n1 2 -1 ");
}

TEST_F(Contingencies, TheMainTheoryWritesItsPropsThenEveryContingencyRecord) {
  AppendConting(conclusion, prop(3));
  EXPECT_EQ(WrittenText([&] { PutObj(theory, false); }),
            "~A(a=1)~p0\n0 ~A(b=2)~p0\n0 ~T~A(c=3)~p0\n0 ~A(d=4)~p0\n0 ~t~p0\n0 ~c1\n1 2 -1 1 -1 ");
}

TEST_F(Contingencies, OneThatCannotBeLocatedIsShownAndLeftOutOfTheCount) {
  Obj** loose = Tree("(A (= e 5))");
  // loose is no part of theory, so no path leads to it and the test must dispose it itself. It is
  // appended first to show that the record goes on with the next contingency.
  AppendConting(conclusion, loose);
  AppendConting(conclusion, prop(2));
  EXPECT_EQ(WrittenText([&] { SaveContingencies(conclusion); }), "~c1\n1 2 -1 0 -1 ");
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, oErrorString(13320));
  DispObj(loose);
}
}  // namespace
