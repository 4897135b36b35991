// A list, typed into a line with commas or read from a document (whose
// lines the reader types), is a matrix of one row: the commands of the
// Algebra menu work on it, or say why they cannot, and no node of the list
// kind, which the simplifier and the commutativity classes have no handler
// for, ever stands in the notebook.
#include <gtest/gtest.h>

#include <string>

#include "base/error.h"
#include "base/filename.h"
#include "documentsupport/notebook_fixture.h"
#include "expr/obj.h"
#include "expr/selection.h"
#include "notebook/nbfiles.h"
#include "notebook/nbwindow.h"
#include "numeric/stack.h"
#include "shell/genmenu.h"
#include "shell/startup.h"
#include "support/tempfolder.h"
#include "support/trees.h"

namespace {
// The Algebra menu's items.
constexpr int16_t kAlgebraMenu = 145;
constexpr int16_t kCalculate = 1, kSimplify = 2, kExpand = 3, kCollect = 4;
// "Matrices can be added only when they have the same numbers of rows and
// of columns."
constexpr int16_t kMatricesOfOtherSizes = 13241;

// The program as it starts (the value stack among what it sets up), its new
// notebooks the blank one.
class TypedLists : public BlankTemplateTest {
 protected:
  void SetUp() override {
    BlankTemplateTest::SetUp();
    KeepRunning = 1;
  }
  void TearDown() override {
    KeepRunning = 0;
    ZeroTheSel();
    BlankTemplateTest::TearDown();
  }

  // The line's whole expression selected, the menu item chosen; its error.
  static int16_t choose(Obj** line, int16_t item) {
    ZeroTheSel();
    Select(Slot(line, 0), kSelWhole);
    return oPROTECT(genMenu(kAlgebraMenu, item));
  }
  // The right side of the conclusion below the line, or "none".
  static std::string conclusionBelow(Obj** line) {
    Obj** theory = (*line)->parent;
    const int32_t next = (*line)->parentindex + 1;
    if (next >= (*theory)->count || (*Slot(theory, next))->type != 'C') return "none";
    return PrintTree(Slot(Slot(Slot(theory, next), 0), 1));
  }
  static bool holdsListKind(Notebook* notebook) {
    return PrintTree(notebook->theory).find("(, ") != std::string::npos;
  }
};

TEST_F(TypedLists, AListTypedWithCommasIsAMatrixOfOneRowThatTheCommandsWorkOn) {
  const struct {
    const char* typed;
    const char* tree;
    int16_t item;
    int16_t error;
    const char* conclusion;
  } cases[] = {
      {"(1,2)*x", "(* (( (m 1 2 #1 #2)) x)", kSimplify, 0, "none"},
      {"(1,2)*x", "(* (( (m 1 2 #1 #2)) x)", kExpand, 0, "(m 1 2 $x (* 2 $x))"},
      {"(1,2)*3", "(* (( (m 1 2 #1 #2)) #3)", kCalculate, 0, "(m 1 2 3 6)"},
      {"(1,2)*(3;4)", "(* (( (m 1 2 #1 #2)) (( (m 2 1 #3 #4)))", kCalculate, 0, "11"},
      {"$(1,2)*d*x", "(j (* (( (m 1 2 #1 #2)) d x))", kSimplify, 0, "(+ (* (m 1 2 1 2) $x) (_ $c 100))"},
      {"sin(1,2)", "(; sin (( (m 1 2 #1 #2)))", kSimplify, 0, "none"},
      {"sin(1,2)", "(; sin (( (m 1 2 #1 #2)))", kCalculate, 0, "none"},
      {"(1,2)+3", "(+ (( (m 1 2 #1 #2)) #3)", kSimplify, 0, "none"},
      {"(1,2)+3", "(+ (( (m 1 2 #1 #2)) #3)", kCalculate, kMatricesOfOtherSizes, "none"},
      {"(1,2)*x+(3,4)*x", "(+ (* (( (m 1 2 #1 #2)) x) (* (( (m 1 2 #3 #4)) x))", kCollect, 0,
       "(* (+ (m 1 2 3 4) (m 1 2 1 2)) $x)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + ", item " + std::to_string(c.item));
    FileView* view = newNotebook();
    for (const char* k = c.typed; *k; ++k) view->keystroke(static_cast<unsigned char>(*k));
    Obj** line = lastProp(view->notebook);
    EXPECT_EQ(PrintTree(Slot(line, 0)), c.tree);
    EXPECT_EQ(choose(line, c.item), c.error);
    EXPECT_EQ(conclusionBelow(line), c.conclusion);
    EXPECT_FALSE(holdsListKind(view->notebook));
  }
}

// A document written elsewhere, with lists in its lines.
TEST_F(TypedLists, AListReadFromADocumentIsTheSameMatrix) {
  const std::string document =
      "~v300 200\n~w100 120 300 400 0 1 0 1 ~V?d16 (d)~p0\n0 ~V?f256 (sin)~p0\n0 ~V?c0 (c)~p0\n0 ~V?v0 (x)~p0\n0 "
      "~A((1,2)*x)~p0\n0 ~A(Integral((1,2)*d*x))~p0\n0 ~A(sin(1,2))~p0\n0 ~A((1,2)+3)~p0\n0 ~e\n";
  const struct {
    int32_t line;  // counted from the end
    const char* tree;
    int16_t item;
    const char* conclusion;
  } cases[] = {
      {4, "(* (m 1 2 1 2) $x)", kExpand, "(m 1 2 $x (* 2 $x))"},
      {3, "(j (* (m 1 2 1 2) $d $x))", kSimplify, "(+ (* (m 1 2 1 2) $x) (_ $c 100))"},
      {2, "(; $sin (m 1 2 1 2))", kSimplify, "none"},
      {1, "(+ (m 1 2 1 2) 3)", kSimplify, "none"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tree);
    const std::string path = home.at("lists" + std::to_string(c.line) + ".vsk");
    WriteFile(path, document);
    oFilename file;
    ASSERT_TRUE(oFilenameFromPath(path, &file));
    FileView* view = nullptr;
    ASSERT_EQ(oPROTECT(view = OpenFileView(&file, false)), 0);
    ASSERT_NE(view, nullptr);
    static_cast<oWindow*>(view->parent)->activate();
    Obj** theory = view->notebook->theory;
    Obj** line = Slot(theory, (*theory)->count - c.line);
    EXPECT_EQ(PrintTree(Slot(line, 0)), c.tree);
    EXPECT_EQ(choose(line, c.item), 0);
    EXPECT_EQ(conclusionBelow(line), c.conclusion);
    EXPECT_FALSE(holdsListKind(view->notebook));
  }
}
}  // namespace
