// A small notebook of every kind of row drawn on an image as a view paints
// it: every row's ink lies in its zone, and icons are drawn in their
// squares. The image is written for review.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/memory.h"
#include "boxes/dxstring.h"
#include "boxes/word.h"
#include "expr/conclusion.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/theory.h"
#include "expr/vardef.h"
#include "expr/variables.h"
#include "image_fixture.h"
#include "layout/engine.h"
#include "layout/proprows.h"
#include "layout_fixture.h"
#include "notebook/comment.h"
#include "rewrite/rules.h"

namespace {
// Visitor that makes the next SizeTree measure a node afresh. A variable definition has a second
// flag for what was measured in advance, and that must be cleared too.
void forgetSize(Obj** node) {
  (*node)->sized = 0;
  if ((*node)->type == 'V') VarDefOf(node)->presized = 0;
}

// Fixture that owns one main theory and fills it row by row. The parameter is the resolution in
// sixteenths, so 16 stands for 1x and 64 for 4x.
class NotebookRows : public LayoutTest, public ::testing::WithParamInterface<oCoord> {
 protected:
  void SetUp() override {
    LayoutTest::SetUp();
    theory = NewMainTheory(nullptr);
  }
  void TearDown() override {
    // The test leaves the draw port set to an image that is local to it and gone by now. The
    // fixture's own port has to be back before anything else runs.
    SetDrawPort(&port);
    DispObj(theory);
    LayoutTest::TearDown();
  }

  // Appends a row and returns it, so a test can still change its flags. The theory holds the row
  // from then on, and disposing of the theory in TearDown covers it.
  Obj** add(Obj** prop, uint8_t level = 0) {
    (*prop)->level = level;
    InsertObj(theory, (*theory)->count, prop);
    return prop;
  }

  // Assumptions and conclusions are built the same way and differ in the type set afterwards;
  // ConclusionOf is used on the 'C' rows.
  static Obj** line(uint8_t type, const std::string& equation) {
    Obj** prop = NewAssum(Tree(equation));
    (*prop)->type = type;
    return prop;
  }

  // A comment of one word.
  static Obj** comment() {
    tsts style;
    ZeroTypeStyle(&style);
    // The string has one slot, which must be filled before the comment is made from it.
    eDxString* top = eNewDxString(1, nullptr);
    top->set(0, eNewWord("Note", 0, &style, 0));
    return NewCommentFromExprWithBGColor(top, 'c', -1);
  }

  Obj** theory = nullptr;
};

TEST_P(NotebookRows, EveryRowIsDrawnInsideItsZone) {
  add(NewVarDef(NewSym("x"), 2));
  add(NewVarDef(NewSym("y"), 2));
  add(NewVarDef(NewSym("f"), 5));
  add(NewIndep(NewSym("x"), 1));
  add(NewRule(Tree("(; f (+ x y))"), Tree("(+ (; f x) (; f y))")));
  add(line('A', "(= (+ x x) 4)"));
  Obj** failed = add(line('C', "(= x (/ 4 0))"));
  ConclusionOf(failed)->errorcode = 13223;
  Obj** unfounded = add(line('C', "(= x 2)"));
  ConclusionOf(unfounded)->unfounded = 1;
  // A theory within the theory, with two rows of its own; they are appended after whatever a new
  // theory already holds.
  Obj** kase = add(NewTheory());
  InsertObj(kase, (*kase)->count, line('A', "(> x 0)"));
  InsertObj(kase, (*kase)->count, line('C', "(= y (^ x 2))"));
  Obj** folded = add(line('A', "(= y (+ x 1))"));
  (*folded)->collapsed = 1;
  // This row and the next are one level deeper than the collapsed row before them, so the notebook
  // also has a folded group.
  add(line('C', "(= y 3)"), 1);
  add(line('C', "(= x 2)"), 1);
  add(comment());
  add(NewPageBreak());
  add(line('A', "(= z (/ 1 (+ x 1)))"));

  // Declaring measures the names on the screen: the resolution is chosen
  // once the notebook is built, and what was measured is forgotten as a
  // change of device does.
  const oCoord sixteenPoints = GetParam();
  // The port is used for measuring alone, so its small zone does not matter; its resolution must
  // match that of the image made later.
  oRecordingPort measure({0, 0, 10, 10, 0, 0}, sixteenPoints);
  SetDrawPort(&measure);
  TravObj(theory, forgetSize, [](Obj**) {});
  const oPoint origin = {dEight, dEight};
  SizeTree(theory, 0);
  // Copied before the drawing moves the theory to the origin. It gives the image its size and the
  // last checks their limits.
  const oZone all = (*theory)->where;
  // The origin is dEight in from the corner, so dSixteen more in each direction leaves the same
  // margin on all four sides.
  auto image = NewImage({0, 0, all.right + dSixteen, all.bottom + dSixteen, 0, 0}, sixteenPoints);
  SetDrawPort(image.get());
  // The visible area is the whole image, so that no row is left out as lying outside the view.
  VisDrawArea = image->portzone;
  DrawMainTheory(theory, &origin);

  for (int32_t i = FirstProp(theory); i < (*theory)->count; ++i) {
    Obj** prop = Slot(theory, i);
    // Hidden rows have no ink to look for and would fail the checks below.
    if ((*prop)->hidden) continue;
    SettWhere(prop);
    // SettWhere leaves its answer in the global tWhere, so the zone is copied before other calls
    // can change it.
    const oZone zone = tWhere;
    const Ink inside = InkOf(image.get(), zone);
    // A negative right edge stands for an area without ink.
    EXPECT_GE(inside.right, 0) << "row " << i << " of type " << (*prop)->type << " draws something";
    // Nothing is drawn beside the row.
    const oZone beside = {zone.right, zone.top, image->portzone.right, zone.bottom, 0, 0};
    EXPECT_LT(InkOf(image.get(), beside).right, 0) << "row " << i << " of type " << (*prop)->type;
    // The strip at the row's left edge, as wide as an icon and dTwo more, must hold ink in each
    // visible row.
    const oZone icon = {zone.left, zone.top, zone.left + dIconSize + dTwo, zone.bottom, 0, 0};
    EXPECT_GE(InkOf(image.get(), icon).right, 0) << "row " << i << " of type " << (*prop)->type << " has an icon";
  }
  const Ink ink = InkOf(image.get(), image->portzone);
  // The ink of the whole image must stay off the margins, which also catches strokes above the
  // first row or below the last.
  EXPECT_GE(ink.left, origin.x);
  EXPECT_GE(ink.top, origin.y);
  EXPECT_LE(ink.right, origin.x + all.right);
  EXPECT_LE(ink.bottom, origin.y + all.bottom);
  // The resolution is part of the name, 1x or 4x, so the two runs do not overwrite each other's
  // image.
  const std::string name = "layout_notebook_rows_" + std::to_string(sixteenPoints / 16) + "x.png";
  EXPECT_TRUE(WritePng(image.get(), name)) << name;
  // Drawing placed the theory at the origin; it is moved back before TearDown disposes of it.
  OffsetObj(theory, -origin.x, -origin.y);
}

INSTANTIATE_TEST_SUITE_P(Resolutions, NotebookRows, ::testing::Values(16, 64));
}  // namespace
