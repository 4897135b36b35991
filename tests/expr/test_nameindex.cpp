// Names looked up while a document is read, through the index of its
// declarations: the same declaration a walk over the lines finds, also
// after the lines the index passed change.
#include <gtest/gtest.h>

#include <cstring>

#include "expr/construct.h"
#include "expr/nameindex.h"
#include "expr/numbers.h"
#include "expr/theory.h"
#include "expr/variables.h"
#include "support/document_fixture.h"

namespace {
class NameIndex : public DocumentTest {
 protected:
  // A declaration of the name added as the theory's last line.
  Obj** append(const char* name, Obj** theory = nullptr) {
    Obj** prop = NewVarDef(NewSym(name), 2);
    AppendProp(prop, theory ? theory : MainTheory);
    return prop;
  }
  Obj** assumption(Obj** theory = nullptr) {
    Obj** prop = NewAssum(nEqual(NewSym("q"), NewInt(1)));
    AppendProp(prop, theory ? theory : MainTheory);
    return prop;
  }
  static void rename(Obj** declaration, const char* name) {
    std::strcpy((*SkipParens(Slot(declaration, 0)))->data.strval, name);
  }
};

TEST_F(NameIndex, FindsTheFirstDeclarationOfANameAsTheLinesGrow) {
  const NameIndexScope reading;
  Obj** x = append("x");
  assumption();
  Obj** y = append("y");
  append("x");
  assumption();
  EXPECT_EQ(NameLookup(MainTheory, "x"), x);
  EXPECT_EQ(NameLookup(MainTheory, "y"), y);
  EXPECT_EQ(NameLookup(MainTheory, "sqrt"), nullptr);
  // The line being read is the last; its name is still being typed.
  Obj** typed = append("z");
  EXPECT_EQ(NameLookup(MainTheory, "z"), typed);
  rename(typed, "zeta");
  EXPECT_EQ(NameLookup(MainTheory, "z"), nullptr);
  EXPECT_EQ(NameLookup(MainTheory, "zeta"), typed);
  assumption();
  EXPECT_EQ(NameLookup(MainTheory, "zeta"), typed);
}

TEST_F(NameIndex, ANameOfTheTheoryAroundIsFoundFromACaseInsideIt) {
  const NameIndexScope reading;
  Obj** x = append("x");
  Obj** cases = NewTheory();
  AppendProp(cases, MainTheory);
  assumption(cases);
  Obj** inner = append("y", cases);
  assumption(cases);
  EXPECT_EQ(NameLookup(cases, "x"), x);
  EXPECT_EQ(NameLookup(cases, "y"), inner);
  EXPECT_EQ(NameLookup(MainTheory, "y"), nullptr);
}

// Lines the index passed that change after all: each lookup still answers
// with the first declaration of the lines as they are now.
TEST_F(NameIndex, LinesChangedBehindTheIndexAreSeen) {
  const NameIndexScope reading;
  Obj** first = append("x");
  Obj** second = append("x");
  Obj** w = append("w");
  assumption();
  ASSERT_EQ(NameLookup(MainTheory, "x"), first);
  rename(first, "v");
  EXPECT_EQ(NameLookup(MainTheory, "x"), second);
  Obj** front = NewVarDef(NewSym("w"), 2);
  InsertObj(MainTheory, FirstProp(MainTheory), front);
  EXPECT_EQ(NameLookup(MainTheory, "w"), front);
  DispObj(TakeObj(MainTheory, FirstProp(MainTheory)));
  DeleteObj(MainTheory, FirstProp(MainTheory), FirstProp(MainTheory) + 1);
  EXPECT_EQ(NameLookup(MainTheory, "w"), w);
}
}  // namespace
