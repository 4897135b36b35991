/*
 * Checks how trees are compared and how one subtree is replaced by another. Equivalent is the
 * stricter comparison and IsSameThing the looser one; IsAddInverse looks for sums that are
 * negations of each other term by term, and SubstAll relies on matching subtrees. The fixture
 * builds two small theories by hand, without compiling them, so that references can point at
 * definitions that are the same, equal, or different in one respect. Trees made by a test are
 * disposed of by that test.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

#include "expr/construct.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/theory.h"
#include "expr/vardef.h"
#include "rewrite/equiv.h"
#include "rewrite/wild.h"
#include "support/runtime.h"
#include "support/trees.h"

namespace {
using Maker = std::function<Obj**()>;

Maker tree(const char* text) {
  // Building is put off until the row is run, so the table itself owns no trees. The pointer is
  // captured, not the text, which is fine for string literals because they last for the whole
  // program.
  return [text] { return Tree(text); };
}

popm popup(int32_t menu, int32_t item, int32_t value) {
  popm p{};
  p.rootmenu = menu;
  // The menu goes above the low eight bits and the item into them, so menu 3 with item 2 would
  // give 0x302.
  p.item = menu << 8 | item;
  p.value = value;
  return p;
}

// A declaration of name with a commutativity class, appended to theory.
Obj** declare(Obj** theory, const char* name, int32_t commute) {
  Obj** def = NewObj('V', sizeof(VarDef));
  (*def)->count = 1;
  ObjWord(def, 0) = nullptr;
  SetObj0(def, NewSym(name));
  VarDef* vd = VarDefOf(def);
  vd->varid = kVarIdUncompiled;
  vd->classpop = popup(kClassMenu, commute, commute);
  vd->behaviorpop = popup(kBehaviorMenu, 1, 0);
  vd->presized = 0;
  // The theory owns the declaration from here on; the returned handle is for reference only, and
  // TearDown disposes of the theories alone.
  InsertObj(theory, (*theory)->count, def);
  return def;
}

Maker ref(Obj** def) {
  return [def] {
    // Each call makes a new node that points at the same definition, so two references differ as
    // nodes and agree in what they refer to.
    Obj** r = NewObj('v', sizeof(VarRefDummy));
    std::memset(&(*r)->data.varrefdummy, 0, sizeof(VarRefDummy));
    (*r)->data.varrefdummy.varref = def;
    return r;
  };
}

// The limit of 1/x as x goes to 0 from the side ('+', '-', or ' ' and 0
// for both sides).
Maker limit(char direction) {
  return [direction] {
    // Four slots are made although a limit has three operands here: the last one carries the
    // direction.
    Obj** l = NewNary('l', 4);
    SetObj(l, 0, NewSym("x"));
    SetObj(l, 1, nZero());
    SetObj(l, 2, nRecip(NewSym("x")));
    // The direction is stored as a plain number in a slot that otherwise holds a tree. Going
    // through unsigned char keeps a negative char from being sign extended.
    ObjWord(l, 3) = reinterpret_cast<void*>(static_cast<uintptr_t>(static_cast<unsigned char>(direction)));
    (*l)->count = 3;
    return l;
  };
}

// The declarations differ from x in one respect at a time: xAgain is equal but in the same theory,
// xInCase is equal in another theory, xMatrixInCase has another commutativity class and yInCase
// another name.
class Equivalence : public ModelTest {
 protected:
  void SetUp() override {
    ModelTest::SetUp();
    TheEngineSettings = &settings;
    mainTheory = NewMainTheory(nullptr);
    caseTheory = NewTheory();
    x = declare(mainTheory, "x", 2);
    xAgain = declare(mainTheory, "x", 2);
    xInCase = declare(caseTheory, "x", 2);
    xMatrixInCase = declare(caseTheory, "x", 3);
    yInCase = declare(caseTheory, "y", 2);
  }
  void TearDown() override {
    // The theories go before the base class is torn down, the reverse of the order in SetUp.
    DispObj(caseTheory);
    DispObj(mainTheory);
    TheEngineSettings = nullptr;
    ModelTest::TearDown();
  }

  Obj** mainTheory = nullptr;
  Obj** caseTheory = nullptr;
  Obj** x = nullptr;
  Obj** xAgain = nullptr;
  Obj** xInCase = nullptr;
  Obj** xMatrixInCase = nullptr;
  Obj** yInCase = nullptr;
};

TEST_F(Equivalence, EquivalentAndSameThing) {
  const struct {
    const char* what;
    Maker a, b;
    int equivalent, same;
    // Rows that leave this out run with automatic casing on; just the integral of 0 without casing
    // sets it to 0.
    uint8_t autoCasing = 1;
  } cases[] = {
      {"an integer and a real of the same value", tree("2"), tree("2.0"), 0, 1},
      {"a real and an integer of the same value", tree("2.0"), tree("2"), 0, 1},
      {"across types the values must agree exactly", tree("2"), tree("2.0000000000001"), 0, 0},
      {"reals 1e-14 apart", tree("1.0"), tree("1.00000000000001"), 1, 1},
      {"reals 1e-12 apart", tree("1.0"), tree("1.000000000001"), 0, 0},
      {"zero and a tiny real", tree("0.0"), tree("1e-300"), 0, 0},
      {"the tolerance is relative", tree("1e-300"), tree("1.00000000000001e-300"), 1, 1},
      {"large reals 10% apart", tree("1e308"), tree("1.1e308"), 0, 0},
      {"equal large reals", tree("1.7e308"), tree("1.7e308"), 1, 1},
      {"two empty slots", tree("?"), tree("?"), 0, 1},
      {"an empty operand inside", tree("(+ x ?)"), tree("(+ x ?)"), 0, 1},
      {"a real deep inside", tree("(^ x 2)"), tree("(^ x 2.0)"), 0, 1},
      {"parentheses skipped", tree("(( x)"), tree("x"), 1, 1},
      {"nested parentheses", tree("(( (( x))"), tree("(( x)"), 1, 1},
      {"parentheses around an operand", tree("(+ a (( b))"), tree("(+ a b)"), 1, 1},
      {"a negation is not its operand", tree("(- x)"), tree("x"), 0, 0},
      {"sum in the same order", tree("(+ a b)"), tree("(+ a b)"), 1, 1},
      {"sum in another order", tree("(+ a b)"), tree("(+ b a)"), 0, 0},
      {"product in another order", tree("(* 2 y)"), tree("(* y 2)"), 0, 0},
      {"sum with a term more", tree("(+ a b c)"), tree("(+ a b)"), 0, 0},
      {"sum with a term less", tree("(+ a b)"), tree("(+ a b c)"), 0, 0},
      {"symbols by text", tree("alpha"), tree("alpha"), 1, 1},
      {"symbols of other texts", tree("alpha"), tree("alphb"), 0, 0},
      {"wildcards do not bind", tree("`a"), tree("`b"), 0, 0},
      {"the same wildcard", tree("`a"), tree("`a"), 1, 1},
      {"a number as typed is encoded", tree("#1.5"), tree("1.5"), 1, 1},
      {"an integer as typed", tree("2"), tree("#2"), 1, 1},
      {"a number text too large to encode", tree("#1e999"), tree("#1e999"), 1, 1},
      {"number texts too large, of other texts", tree("#1e999"), tree("#2e999"), 0, 0},
      {"matrices of the same cells", tree("(m 2 2 a b c d)"), tree("(m 2 2 a b c d)"), 1, 1},
      {"matrices of other dimensions", tree("(m 1 4 a b c d)"), tree("(m 2 2 a b c d)"), 0, 0},
      {"matrices of other cells", tree("(m 2 2 a b c d)"), tree("(m 2 2 a b d c)"), 0, 0},
      {"the same definition", ref(x), ref(x), 1, 1},
      {"equal definitions in two theories", ref(x), ref(xInCase), 1, 1},
      {"two definitions in one theory", ref(x), ref(xAgain), 0, 0},
      {"definitions of other classes", ref(x), ref(xMatrixInCase), 0, 0},
      {"definitions of other names", ref(x), ref(yInCase), 0, 0},
      {"limits from the same side", limit('+'), limit('+'), 1, 1},
      {"limits from the two sides", limit('+'), limit('-'), 0, 0},
      {"a one-sided and a two-sided limit", limit('-'), limit(' '), 0, 0},
      {"two-sided limits typed and made", limit(' '), limit(0), 1, 1},
      {"integrals of 0 are constants of their own", tree("(j 0)"), tree("(j 0)"), 0, 1},
      {"integrals of 0 without automatic casing", tree("(j 0)"), tree("(j 0)"), 1, 1, 0},
      {"integrals of anything else", tree("(j x)"), tree("(j x)"), 1, 1},
      {"props by their children", tree("(T (= x 1))"), tree("(T (= x 1))"), 1, 1},
      {"props of other children", tree("(T (= x 1))"), tree("(T (= x 2))"), 0, 0},
  };
  for (const auto& c : cases) {
    // Set anew for each row, since the answer for two integrals of 0 depends on it: 0 from
    // Equivalent with casing on, 1 with it off.
    settings.autoCasing = c.autoCasing;
    Obj** a = c.a();
    Obj** b = c.b();
    // The rows show where the two part: 2 and 2.0, two empty slots and two integrals of 0 under
    // casing are the same thing but not equivalent. For reals both allow a relative difference,
    // wide enough for 1e-14 and too narrow for 1e-12. Being relative, it gives no room at zero, so
    // 0.0 and 1e-300 differ.
    EXPECT_EQ(Equivalent(a, b), c.equivalent) << c.what;
    EXPECT_EQ(IsSameThing(a, b), c.same) << c.what;
    // The level counter must be back at its resting value after every pair, also when the
    // comparison ended early at a mismatch.
    EXPECT_EQ(levelfromtop, -1) << c.what;
    DispObj(a);
    DispObj(b);
  }
}

TEST_F(Equivalence, IntegralsOfZeroWithoutAnActiveNotebook) {
  TheEngineSettings = nullptr;
  Obj** a = Tree("(j 0)");
  Obj** b = Tree("(j 0)");
  // With no settings to consult, the integrals compare as they do with automatic casing off.
  EXPECT_EQ(Equivalent(a, b), 1);
  DispObj(a);
  DispObj(b);
}

TEST_F(Equivalence, DefinitionsCompareTheirPopupsByMenuAndItem) {
  // Value, font and zone may differ without making the definitions unequal. Choosing another item
  // in the behavior popup does make them unequal.
  VarDefOf(xInCase)->classpop.value = 7;
  VarDefOf(xInCase)->classpop.fontix = 3;
  VarDefOf(xInCase)->classpop.zone.right = 40;
  EXPECT_EQ(Equivalent(x, xInCase), 1);
  VarDefOf(xInCase)->behaviorpop = popup(kBehaviorMenu, 2, 1);
  EXPECT_EQ(Equivalent(x, xInCase), 0);
}

TEST_F(Equivalence, KindsWithoutTheOperationStopTheProgram) {
  Obj** a = NewNary('f', 0);
  Obj** b = NewNary('f', 0);
  // The death test runs the statement in a child process, so the parent goes on and still has to
  // dispose of both nodes.
  EXPECT_DEATH(Equivalent(a, b), "failed assertion");
  DispObj(a);
  DispObj(b);
}

TEST_F(Equivalence, AddInverse) {
  const struct {
    const char* a;
    const char* b;
    int inverse;
    const char* what;
  } cases[] = {
      {"(+ a (- b))", "(+ (- a) b)", 1, "term by term"},
      {"(+ a (- b))", "(+ (- b) a)", 0, "positions in order"},
      {"(+ (- a) (- b))", "(+ (- a) b)", 0, "both terms negations"},
      {"(+ a b)", "(+ (- a) (- b) (- c))", 0, "other term counts"},
      {"(* a (- b))", "(* (- a) b)", 0, "products"},
  };
  for (const auto& c : cases) {
    Obj** a = Tree(c.a);
    Obj** b = Tree(c.b);
    // Terms are paired by position: a with -a and -b with b gives 1. With the second sum swapped,
    // a meets -b and the answer is 0.
    EXPECT_EQ(IsAddInverse(a, b), c.inverse) << c.what;
    DispObj(a);
    DispObj(b);
  }
}

TEST_F(Equivalence, SubstAll) {
  const struct {
    const char* obj;
    const char* variable;
    const char* value;
    const char* result;
    const char* what;
  } cases[] = {
      {"(+ x y)", "x", "(^ x 2)", "(+ (^ x 2) y)", "a value holding the variable is not searched again"},
      {"x", "x", "3", "3", "the whole tree"},
      {"(+ (( x) (* x x))", "x", "z", "(+ z (* z z))", "every occurrence, parentheses skipped"},
      {"(+ x y)", "(+ x y)", "z", "z", "a subtree"},
      {"(+ y x)", "(+ x y)", "z", "(+ y x)", "operands in another order"},
      {"(+ 2 y)", "2.0", "z", "(+ 2 y)", "an integer is not a real"},
  };
  for (const auto& c : cases) {
    Obj** variable = Tree(c.variable);
    Obj** value = Tree(c.value);
    // SubstAll takes over the tree and returns the root, which can be a different node, as when x
    // as a whole becomes 3. The variable and the value stay with the caller and must come out
    // unchanged. A match takes the parentheses around it along, so (( x) becomes plain z.
    Obj** result = SubstAll(Tree(c.obj), variable, value);
    EXPECT_TRUE(TreeIsSound(result)) << c.what;
    EXPECT_EQ(PrintTree(result), c.result) << c.what;
    EXPECT_EQ(PrintTree(variable), c.variable) << c.what;
    EXPECT_EQ(PrintTree(value), c.value) << c.what;
    DispObj(result);
    DispObj(variable);
    DispObj(value);
  }
}

TEST_F(Equivalence, CloseInSinglePrecision) {
  // At 0.5 a difference of 0.00009 is still close and 0.0002 is not, a far wider margin than
  // Equivalent allows.
  EXPECT_EQ(close(0.5f, 0.50009f), 1);
  EXPECT_EQ(close(0.5f, 0.5002f), 0);
}
}  // namespace
