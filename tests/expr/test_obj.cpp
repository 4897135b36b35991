/*
 * Tests the basic operations on tree nodes: copying, disposal, moving children in and out,
 * smoothing, classification and traversal. Trees are mostly built from a notation, changed, and
 * compared in printed form, while TreeIsSound checks the links between parents and children. A
 * node taken or copied out of a tree is a root that the test must dispose of; a node put into a
 * tree goes with that tree. Some tests also count blocks, replace global hooks or handlers, or
 * script interruptions, and they put such global state back before they finish.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "base/error.h"
#include "base/memory.h"
#include "base/objmem.h"
#include "expr/construct.h"
#include "expr/hooks.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "platform/events.h"
#include "platform/mufo.h"
#include "platform/ticks.h"
#include "base/breath.h"
#include "support/runtime.h"
#include "support/trees.h"

namespace {
using Nodes = ModelTest;

// The text is printed before anything is released, and the copy goes before its source: shared
// children would then be disposed of twice.
std::string copyText(const char* text) {
  Obj** tree = Tree(text);
  Obj** copy = DupObj(tree);
  EXPECT_TRUE(TreeIsSound(copy));
  EXPECT_EQ((*copy)->parent, nullptr);
  std::string printed = PrintTree(copy);
  DispObj(copy);
  DispObj(tree);
  return printed;
}

TEST_F(Nodes, CopiesEqualTheirSourceAndAreSoundRoots) {
  for (const char* text : {"x", "(+ x 2 (* 3 y))", "(= (^ x 2) (- 1.5))", "(m 2 2 a b c #1.5)", "(; f (( x))",
                           "(M (+ a b) (T (= x 3)))", "(| (- `a))"}) {
    EXPECT_EQ(copyText(text), text);
  }
}

// The copy starts outside any tree, so the parent link and the two flags of the source must not
// come along, even though the source was an inner node.
TEST_F(Nodes, CopyOfAChildIsARootWithSizedAndDrawnClear) {
  Obj** sum = Tree("(+ x (* 2 y))");
  (*Slot(sum, 1))->sized = 1;
  (*Slot(sum, 1))->drawn = 1;
  Obj** copy = DupObj(Slot(sum, 1));
  EXPECT_EQ((*copy)->parent, nullptr);
  EXPECT_EQ((*copy)->sized, 0);
  EXPECT_EQ((*copy)->drawn, 0);
  EXPECT_EQ((*Slot(sum, 1))->sized, 1) << "the source keeps its flags";
  DispObj(copy);
  DispObj(sum);
}

TEST_F(Nodes, CopyOfATheoryHasNoKnowledgeButNamesTheSameNotebook) {
  Obj** theory = Tree("(M (= x 1))");
  int knowledge = 0, notebook = 0;
  // The first two words of an 'M' node are not children. Addresses of local variables are enough
  // here, since the copy only has to clear the first and repeat the second.
  ObjWord(theory, 0) = &knowledge;
  ObjWord(theory, 1) = &notebook;
  Obj** copy = DupObj(theory);
  EXPECT_EQ(ObjWord(copy, 0), nullptr);
  EXPECT_EQ(ObjWord(copy, 1), &notebook);
  // Disposal would take the first word for knowledge to release, and here it points at a local
  // variable. The second word can stay, as disposal does not release the notebook.
  ObjWord(theory, 0) = nullptr;
  DispObj(copy);
  DispObj(theory);
}

// A block of bytes for a record word (a multiple of 8 bytes, as blocks
// are), and its bytes.
ObjHandle blockOf(const std::string& bytes) {
  // The 16 characters of "the record block" meet this size rule.
  ObjHandle h = AllocObjHandle(static_cast<int32_t>(bytes.size()));
  std::memcpy(*h, bytes.data(), bytes.size());
  return h;
}
// The first count bytes of a record word's block; a block taken whole from
// a free one may hold a few bytes more, whose contents do not matter.
std::string bytesOf(void* word, size_t count) {
  auto h = static_cast<ObjHandle>(word);
  if (static_cast<size_t>(_GetObjHandleSize(h)) < count) return "(a block too small)";
  return std::string(static_cast<const char*>(*h), count);
}

// A prop of a kind with a record: the words before its first child are
// null but the one holding a block, then integer children up to count.
Obj** recordProp(uint8_t type, int32_t count, int32_t blockWord) {
  // At least one word is allocated because 'Q' and 'P' have a count of 0 and still use word 0 for
  // their record.
  Obj** prop = NewObj(type, std::max(count, 1) * kSlotSize);
  (*prop)->count = count;
  (*prop)->level = 3;
  (*prop)->locked = 1;
  ObjWord(prop, 0) = nullptr;
  for (int32_t i = 0; i < FirstSubObj(prop); ++i) ObjWord(prop, i) = nullptr;
  if (blockWord >= 0) ObjWord(prop, blockWord) = blockOf("the record block");
  // Each slot is set to null before SetObj fills it, because SetObj disposes of the child it
  // replaces and would otherwise follow whatever the new block contained. Child i is the integer
  // i, so a child copied to the wrong slot shows in its printed text.
  for (int32_t i = FirstSubObj(prop); i < count; ++i) {
    (*prop)->data.subobj[i] = nullptr;
    SetObj(prop, i, NewInt(i));
  }
  return prop;
}

// A picture record of the bytes, without a movie.
mUFO* newPicture(const std::string& bytes) {
  return mGetUFOFromBin(bytes.data(), static_cast<int32_t>(bytes.size()));
}

// Graphs, plots, pictures and comments copy their records' blocks and
// children and release them again, with the hooks of the document and
// with those that do nothing.
TEST_F(Nodes, GraphsPlotsPicturesAndCommentsAreCopiedAndDisposed) {
  // The count includes the record words before the first child: 'G' has 87 - 82 = 5 children, 'Z'
  // has 116 - 110 = 6 and 'L' has 3 - 1 = 2.
  const struct {
    uint8_t type;
    int32_t count;
    int32_t blockWord;  // the word holding a block of the record, -1 none
  } cases[] = {
      {'G', 87, 1}, {'Z', 116, 1}, {'L', 3, 0}, {'Y', 3, 0}, {'S', 4, 0}, {'F', 4, 0},
      {'X', 4, 0},  {'R', 5, 0},   {'D', 5, 0}, {'O', 5, 0}, {'Q', 0, -1}, {'P', 0, -1},
  };
  // The installed hooks are remembered because the second round replaces them with null, and later
  // tests need them again.
  ExprDocumentHooks* installed = &DocumentHooks();
  for (ExprDocumentHooks* hooks : {installed, static_cast<ExprDocumentHooks*>(nullptr)}) {
    InstallDocumentHooks(hooks);
    for (const auto& c : cases) {
      // Counted anew for each kind, before the prop is built, so a leak is reported with the kind
      // that caused it.
      const int32_t blocks = ObjBlocksInUse();
      Obj** prop = recordProp(c.type, c.count, c.blockWord);
      if (c.type == 'P') ObjWord(prop, 0) = newPicture("pict");
      Obj** copy = DupObj(prop);
      EXPECT_EQ((*copy)->type, c.type);
      EXPECT_EQ((*copy)->count, c.count) << c.type;
      EXPECT_EQ((*copy)->level, 3) << c.type;
      EXPECT_EQ((*copy)->locked, 1) << c.type;
      EXPECT_TRUE(TreeIsSound(copy)) << c.type;
      for (int32_t i = FirstSubObj(prop); i < c.count; ++i) {
        EXPECT_NE(Slot(copy, i), Slot(prop, i));
        EXPECT_EQ(PrintTree(Slot(copy, i)), std::to_string(i)) << c.type;
      }
      if (c.blockWord >= 0) {
        // The copy needs a block of its own with the same bytes; a shared one would be released
        // with both props.
        EXPECT_NE(ObjWord(copy, c.blockWord), ObjWord(prop, c.blockWord)) << c.type;
        EXPECT_EQ(bytesOf(ObjWord(copy, c.blockWord), 16), "the record block") << c.type;
      }
      if (c.type == 'G' || c.type == 'Z') {
        EXPECT_EQ(ObjWord(copy, 0), nullptr) << "a copied graph is not compiled";
      }
      if (c.type == 'Q') {
        EXPECT_EQ(ObjWord(copy, 0), nullptr) << "a comment without a record copies none";
      }
      if (c.type == 'P') {
        auto* source = static_cast<mUFO*>(ObjWord(prop, 0));
        auto* copied = static_cast<mUFO*>(ObjWord(copy, 0));
        ASSERT_NE(copied, source);
        ASSERT_NE(copied->pict, source->pict);
        // The length is given because the four bytes of the picture have no terminator.
        EXPECT_EQ(std::string(*copied->pict, 4), "pict");
        EXPECT_EQ(copied->movieflat, nullptr);
      }
      DispObj(copy);
      DispObj(prop);
      EXPECT_EQ(ObjBlocksInUse(), blocks) << c.type << ": everything copied is released";
    }
  }
  InstallDocumentHooks(installed);
}

TEST_F(Nodes, SlotTakingAndSetting) {
  // The second operand stays null until SetObj1 fills it, and taking from the empty slot gives
  // null without an error.
  Obj** eq = NewBin('=', NewSym("x"), nullptr);
  EXPECT_EQ(Slot(eq, 1), nullptr) << "NewBin leaves a missing operand for the caller";
  EXPECT_EQ(TakeObj(eq, 1), nullptr);
  SetObj1(eq, NewInt(3));
  Obj** x = TakeObj0(eq);
  EXPECT_EQ((*x)->parent, nullptr);
  EXPECT_EQ((*x)->parentindex, 0) << "a taken node keeps its old slot number";
  SetObj0(eq, x);
  EXPECT_TRUE(TreeIsSound(eq));
  Obj** y = NewSym("y");
  // RepMe hands the replaced node back, so the test disposes of it. SetMe further down returns
  // nothing and disposes of the replaced node itself.
  Obj** old = RepMe(Slot(eq, 0), y);
  EXPECT_EQ(PrintTree(eq), "(= y 3)");
  EXPECT_EQ((*old)->parent, nullptr);
  DispObj(old);
  SetMe(Slot(eq, 1), NewSym("z"));
  EXPECT_EQ(PrintTree(eq), "(= y z)");
  EXPECT_TRUE(TreeIsSound(eq));
  DispObj(eq);
  DisposeObj(nullptr);
}

TEST_F(Nodes, InsertingShiftsLaterChildren) {
  // The position is that of the new child, and the children from there on move up by one. A
  // position equal to the count, here 3, appends.
  const struct {
    int32_t at;
    const char* result;
  } cases[] = {{0, "(+ n a b c)"}, {1, "(+ a n b c)"}, {3, "(+ a b c n)"}};
  for (const auto& c : cases) {
    Obj** sum = Tree("(+ a b c)");
    InsertObj(sum, c.at, NewSym("n"));
    EXPECT_EQ(PrintTree(sum), c.result);
    EXPECT_TRUE(TreeIsSound(sum));
    DispObj(sum);
  }
}

// A full node is given room for later insertions so that it need not grow for each one. With 100
// children the slack is a half for 'M', a quarter for 'T' and an eighth, rounded down, for '+' and
// '*'. For 'M' the new block therefore has room for 101 + 50 = 151 slots.
TEST_F(Nodes, InsertingIntoAFullNodeAsksForSlackByKind) {
  const struct {
    uint8_t type;
    int32_t slack;
  } cases[] = {{'M', 50}, {'T', 25}, {'+', 12}, {'*', 12}};
  const ObjectMemoryRestorer restorer;
  for (const auto& c : cases) {
    EmptyObjectMemory();  // a fresh chunk gives the node a block of its own size
    Obj** node = NewNary(c.type, 100);
    for (int32_t i = 0; i < 100; ++i) SetObj(node, i, NewUnk());
    const int32_t full = _GetObjHandleSize(reinterpret_cast<ObjHandle>(node));
    ASSERT_LT(full, kObjHeaderSize + 101 * kSlotSize) << "the node must start full";
    InsertObj(node, 100, NewUnk());
    const int32_t grown = _GetObjHandleSize(reinterpret_cast<ObjHandle>(node));
    const int32_t asked = kObjHeaderSize + (101 + c.slack) * kSlotSize;
    EXPECT_GE(grown, asked) << c.type;
    // The block may exceed the request by up to the size of one header, so the upper bound allows
    // for that.
    EXPECT_LE(grown, asked + static_cast<int32_t>(sizeof(BlockHeader))) << c.type;
    EXPECT_TRUE(TreeIsSound(node));
    DispObj(node);
  }
}

// A node full to the bound refuses one more child with its own error and
// keeps its children; the refused child is disposed.
TEST_F(Nodes, InsertingPastTheMostChildrenIsRefused) {
  Obj** sum = NewNary('+', 0);
  // Null children spare the test four million nodes, and inserting at the end means that nothing
  // has to be shifted.
  for (int32_t i = 0; i < 4194304; ++i) InsertObj(sum, (*sum)->count, nullptr);
  ASSERT_EQ((*sum)->count, 4194304);
  EXPECT_EQ(oPROTECT(InsertObj(sum, 0, NewSym("n"))), 13470);
  oDropError();
  EXPECT_EQ((*sum)->count, 4194304);
  // A null in slot 0 shows that the refusal came before any child was moved.
  EXPECT_EQ(Slot(sum, 0), nullptr);
  DispObj(sum);
}

TEST_F(Nodes, DeletingClampsItsRange) {
  // The end is exclusive: 1 to 3 removes b and c. A start below 0 counts as 0, an end beyond the
  // count as the count, and an empty range changes nothing.
  const struct {
    int32_t start, end;
    const char* result;
  } cases[] = {{-3, 2, "(+ c d)"}, {2, 99, "(+ a b)"}, {1, 3, "(+ a d)"}, {2, 2, "(+ a b c d)"}};
  for (const auto& c : cases) {
    Obj** sum = Tree("(+ a b c d)");
    DeleteObj(sum, c.start, c.end);
    EXPECT_EQ(PrintTree(sum), c.result) << c.start << ".." << c.end;
    EXPECT_TRUE(TreeIsSound(sum));
    DispObj(sum);
  }
}

TEST_F(Nodes, ExtractingARunOfChildren) {
  // The result depends on the length of the run: none gives null, one gives a copy of that child
  // alone, and more give a node of the same kind. Ranges are clamped, so 1 to 9 yields b and c.
  // The sum is used for all cases and must stay as it was.
  const struct {
    int32_t start, end;
    const char* result;
  } cases[] = {{1, 2, "b"}, {2, 2, "<null>"}, {0, 3, "(+ a b c)"}, {1, 9, "(+ b c)"}, {-1, 1, "a"}};
  Obj** sum = Tree("(+ a b c)");
  for (const auto& c : cases) {
    Obj** run = ExtrObj(sum, c.start, c.end);
    EXPECT_EQ(PrintTree(run), c.result) << c.start << ".." << c.end;
    if (run) {
      EXPECT_TRUE(TreeIsSound(run));
    }
    DispObj(run);
  }
  EXPECT_EQ(PrintTree(sum), "(+ a b c)");
  DispObj(sum);
}

TEST_F(Nodes, Smoothing) {
  // An empty sum is 0 and an empty product is 1, the values that change nothing when added or
  // multiplied. A single operand replaces its sum or product, brackets go, and negations cancel in
  // pairs, so three leave one. The steps repeat on the result: "(* (+ y))" first loses the product
  // and then the sum.
  const struct {
    const char* before;
    const char* after;
  } cases[] = {
      {"(+)", "0"},         {"(*)", "1"},        {"(- (- x))", "x"},       {"(( (( x))", "x"},
      {"(* (+ y))", "y"},   {"(+ a b)", "(+ a b)"}, {"(- (- (- x)))", "(- x)"}, {"(- x)", "(- x)"},
  };
  for (const auto& c : cases) {
    for (Obj** (*smoothing)(Obj**) : {SmoothObj, SmoothObj2}) {
      // Smoothing takes over the tree it is given and may return another node as the root, so only
      // the result is disposed of.
      Obj** smooth = smoothing(Tree(c.before));
      EXPECT_EQ(PrintTree(smooth), c.after) << c.before;
      DispObj(smooth);
    }
  }
}

TEST_F(Nodes, SmoothingAlsoInsideSquareRoots) {
  // SmoothObj2 goes on below a '%' node, which itself is kept. In "(( (% (% (( x))))" both bracket
  // nodes vanish while both roots stay. A product with two operands has nothing to smooth, inside
  // a root or elsewhere.
  const struct {
    const char* before;
    const char* after;
  } cases[] = {
      {"(% (( x))", "(% x)"},
      {"(* (% (- (- x))))", "(% x)"},
      {"(% (+ (* y)))", "(% y)"},
      {"(( (% (% (( x))))", "(% (% x))"},
      {"(% (* x y))", "(% (* x y))"},
  };
  for (const auto& c : cases) {
    Obj** smooth = SmoothObj2(Tree(c.before));
    EXPECT_TRUE(TreeIsSound(smooth)) << c.before;
    EXPECT_EQ(PrintTree(smooth), c.after) << c.before;
    DispObj(smooth);
  }
}

TEST_F(Nodes, Coefficients) {
  // A coefficient is a number, a number text, a negation of one or a quotient of two. "(+ 1 2)" is
  // constant but has none of these forms, and a symbol anywhere in a quotient rules it out.
  const struct {
    const char* tree;
    bool coefficient;
  } cases[] = {{"2", true},        {"2.5", true},        {"#7", true},   {"(- 3)", true},
               {"(/ 1 (- 2))", true}, {"(/ 1 x)", false}, {"x", false}, {"(+ 1 2)", false}};
  for (const auto& c : cases) {
    Obj** tree = Tree(c.tree);
    EXPECT_EQ(IsCoefficient(tree), c.coefficient) << c.tree;
    DispObj(tree);
  }
}

// The nodes have no children, so the predicates can go by the type alone. The groups overlap in
// one place: '=' and '\\' are relational and binary, while 'f' is binary only. ',' and '$' belong
// to none of the groups.
TEST_F(Nodes, KindPredicates) {
  const struct {
    uint8_t type;
    bool relational, nary, leaf, unary, binary;
  } cases[] = {
      {'=', true, false, false, false, true},  {'\\', true, false, false, false, true},
      {'f', false, false, false, false, true}, {',', false, false, false, false, false},
      {'+', false, true, false, false, false}, {'*', false, true, false, false, false},
      {'$', false, false, false, false, false}, {'i', false, false, true, false, false},
      {'-', false, false, false, true, false},
  };
  for (const auto& c : cases) {
    Obj** node = NewObj(c.type, 0);
    EXPECT_EQ(IsRelational(node), c.relational) << c.type;
    EXPECT_EQ(IsNary(node), c.nary) << c.type;
    EXPECT_EQ(IsLeaf(node), c.leaf) << c.type;
    EXPECT_EQ(IsUnary(node), c.unary) << c.type;
    EXPECT_EQ(IsBin(node), c.binary) << c.type;
    DispObj(node);
  }
}

TEST_F(Nodes, FirstChildSlotByKind) {
  const struct {
    uint8_t type;
    int32_t first;
  } cases[] = {{'+', 0}, {'A', 0}, {'T', 1}, {'L', 1}, {'R', 1}, {'M', 2}, {'G', 82}, {'Z', 110}};
  for (const auto& c : cases) {
    Obj** node = NewObj(c.type, 0);
    EXPECT_EQ(FirstSubObj(node), c.first) << c.type;
    // The node is freed as a bare block because its record words were never filled in, and
    // disposal by kind would read them.
    _DisposeObjHandle(reinterpret_cast<ObjHandle>(node));
  }
}

TEST_F(Nodes, NewChildrenByArity) {
  EXPECT_EQ(NNewSubObjs('x'), 4);
  EXPECT_EQ(NNewSubObjs('-'), 1);
  EXPECT_EQ(NNewSubObjs('^'), 2);
  EXPECT_EQ(NNewSubObjs('l'), 3);
  EXPECT_EQ(NNewSubObjs('+'), 2);
  // A type without an entry stops the program. EXPECT_DEATH runs the call in a process of its own,
  // so the test itself goes on.
  EXPECT_DEATH(NNewSubObjs('$'), "failed assertion");
}

TEST_F(Nodes, PropsAndTraversal) {
  Obj** theory = Tree("(M (A (= x 1)) (T (A (+ y 2))))");
  // Slot 3 of 'M' is its second line, as its children start at 2. The children of 'T' start at 1,
  // so slot 1 is its first line, 'A'. Slot 0 of that is the sum, and slot 0 of the sum is y.
  Obj** y = Slot(Slot(Slot(Slot(theory, 3), 1), 0), 0);
  EXPECT_EQ(PrintTree(y), "y");
  // The search upwards stops at the nearest prop, the 'A' line, and not at the 'T' or 'M' around
  // it. A prop is its own answer.
  EXPECT_EQ((*GetObjProp(y))->type, 'A');
  EXPECT_EQ(GetObjProp(theory), theory);
  // The variable is static so that the two functions passed to TravObj can reach it without a
  // capture.
  static std::string order;
  order.clear();
  TravObj(
      theory, [](Obj** n) { order += static_cast<char>((*n)->type); }, [](Obj** n) { order += '.'; (void)n; });
  // The first function runs before the children of a node and the second after them. After the
  // last 'i' the five dots close the integer, the sum, 'A', 'T' and 'M'.
  EXPECT_EQ(order, "MA='.i...TA+'.i.....");
  DispObj(theory);
}

TEST_F(Nodes, KindsWithoutAnOperationStop) {
  // The pattern includes the name of the handler table, so a stop for another reason does not
  // pass.
  EXPECT_DEATH(DupObj(NewObj('#', 0)), "failed assertion `!\"DupMsg");
  EXPECT_DEATH(DispObj(NewObj('#', 0)), "failed assertion `!\"DispMsg");
  EXPECT_DEATH(DupObj(nullptr), "failed assertion");
}

// While a replaced child is disposed, the tree it was in has no empty slot.
Obj** watchedRoot = nullptr;
// A handler receives just the node being disposed of, so the watched tree, the finding and the
// ordinary handler are kept in variables outside it.
bool sawEmptySlot = false;
DispHandler plainDispose = nullptr;
// Runs in place of the ordinary handler, looks at each slot of the watched tree and then disposes
// of the node as usual. At this moment the new child must already be in its slot.
void disposeWatching(Obj** obj) {
  for (int32_t i = 0; i < (*watchedRoot)->count; ++i) sawEmptySlot |= Slot(watchedRoot, i) == nullptr;
  plainDispose(obj);
}

TEST_F(Nodes, ReplacingAChildNeverLeavesAnEmptySlot) {
  watchedRoot = Tree("(+ a ?)");
  plainDispose = DispMsg['?' - kFirstTypeCode];
  SetMsgHandler<DispHandler>(DispMsg, "?", disposeWatching);
  sawEmptySlot = false;
  SetObj(watchedRoot, 1, NewSym("b"));
  // The table serves all trees, so the ordinary handler goes back before the watched tree or any
  // other is disposed of.
  SetMsgHandler<DispHandler>(DispMsg, "?", plainDispose);
  EXPECT_FALSE(sawEmptySlot);
  EXPECT_EQ(PrintTree(watchedRoot), "(+ a b)");
  DispObj(watchedRoot);
}

// A wide tree, so that copying and disposal pass many yield points.
Obj** wideSum(int32_t terms) {
  Obj** sum = NewNary('+', terms);
  for (int32_t i = 0; i < terms; ++i) SetObj(sum, i, nTimes(NewInt(i), NewSym("x")));
  return sum;
}

TEST_F(Nodes, DisposalLeavesTheInterruptionForTheNextCopy) {
  Obj** sum = wideSum(200);
  Obj** other = Tree("(+ a b)");
  oSetFakeTicks(1000);
  oRequestInterruption();
  // A pending request must not raise an error during disposal, since a tree released in part could
  // be neither used nor disposed of again. The request is kept, and the next copy raises it and
  // uses it up.
  EXPECT_EQ(oPROTECT(DispObj(sum)), 0) << "disposal must not be abandoned half way";
  EXPECT_TRUE(oInterruptionPending());
  Obj** copy = nullptr;
  EXPECT_EQ(oPROTECT(copy = DupObj(other)), kErrInterrupted);
  // The error leaves DupObj before the assignment happens, so the variable is still null.
  EXPECT_EQ(copy, nullptr);
  EXPECT_FALSE(oInterruptionPending());
  DispObj(other);
}

TEST_F(Nodes, AnInterruptedCopyLeavesTheSourceWhole) {
  Obj** sum = wideSum(50);
  const std::string before = PrintTree(sum);
  // The interruption comes at the start, near the start, and well into the copy, so that differing
  // amounts of finished work have to be given up.
  for (int k : {1, 2, 40, 150}) {
    oSetFakeTicks(1000, 6);
    // The clock and the breath count start afresh each round, so that k means the same place
    // whatever the round before has used up.
    mResetBreathClock();
    oScriptInterruption(k);
    Obj** copy = nullptr;
    EXPECT_EQ(oPROTECT(copy = DupObj(sum)), kErrInterrupted) << "interrupted at breath " << k;
    EXPECT_EQ(copy, nullptr);
    EXPECT_TRUE(TreeIsSound(sum));
    EXPECT_EQ(PrintTree(sum), before);
  }
  // Zero ends the scripted interruption, so that it cannot reach the disposal here or a later
  // test.
  oScriptInterruption(0);
  DispObj(sum);
}
}  // namespace
