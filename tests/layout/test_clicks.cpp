// A press and the mouse's place while the button is held become one
// selection entry.
#include <gtest/gtest.h>

#include "base/window.h"
#include "expr/conclusion.h"
#include "expr/obj.h"
#include "expr/selection.h"
#include "laidout_fixture.h"
#include "notebook/comment.h"
#include "notebook/notebookmanips.h"
#include "layout/clicks.h"
#include "layout/ports.h"
#include "layout/tableclicks.h"
#include "layout/tablelayout.h"
#include "numeric/tablebuild.h"
#include "rewrite/manipulationhooks.h"
#include "support/trees.h"

namespace {
// A press is one ClickSel call on a laid-out root, and the tests compare the entry it fills with
// an expected node and range. The points come from zoneOf, so a tree must be laid out before a
// point on it is worked out. The range packs a start in the high half and an end in the low half
// for sums and text, and four bytes for a matrix.
class Clicks : public LaidOutTest {
 protected:
  Sel dragged(Obj** root, oPoint down, oPoint up) {
    // The entry starts with no object, so a press that takes nothing can be told from one that
    // does. The 7 matches none of the literal ranges expected below, so a range left unset would
    // fail the comparison.
    Sel sel = {nullptr, 7};
    taken = ClickSel(root, &down, &up, &sel);
    return sel;
  }
  Sel clicked(Obj** root, oPoint at) { return dragged(root, at, at); }
  Sel doubleClicked(Obj** root, oPoint at) {
    // The flag is global and is read while the press is handled. It has to go back to 0 before
    // returning, or the next plain click in the test would count as a double click.
    oDoubleClick = 1;
    const Sel sel = clicked(root, at);
    oDoubleClick = 0;
    return sel;
  }

  // Result of the latest ClickSel call; the next press overwrites it, so check it before pressing
  // again.
  uint8_t taken = 0;
};

TEST_F(Clicks, ADragAcrossOperandsSelectsTheirRangeOfTheSum) {
  Obj** sum = placed("(+ a b c)", {20, 30});
  const oZone a = zoneOf(Slot(sum, 0)), c = zoneOf(Slot(sum, 2));
  const oCoord y = (a.top + a.bottom) / 2;
  // One unit inside the outer edges keeps both points on a and c. The range counts places between
  // operands: 0x00000003 is start 0, before a, and end 3, after c.
  const Sel sel = dragged(sum, {a.left + 1, y}, {c.right - 1, y});
  EXPECT_EQ(taken, 1);
  EXPECT_EQ(sel.obj, sum);
  EXPECT_EQ(sel.whole, 0x00000003) << "operands 0 to 3";
  const Sel backwards = dragged(sum, {c.right - 1, y}, {a.left + 1, y});
  EXPECT_EQ(backwards.obj, sum);
  EXPECT_EQ(backwards.whole, 0x00000003) << "the same range dragged from right to left";
}

TEST_F(Clicks, ALeafsEdgesGiveCaretsBeforeAndAfterItsText) {
  struct Case {
    const char* leaf;
    int32_t atLeftEdge, atLastUnit;
  };
  // A caret has equal halves, so 0x00030003 is the place after the third character. "#125" ends at
  // 3 and not 4, so its # takes no place, while the point of "2.5" is counted.
  for (const Case& c : {Case{"abc", 0x00000000, 0x00030003}, Case{"#125", 0x00000000, 0x00030003},
                        Case{"42", 0x00000000, 0x00020002}, Case{"2.5", 0x00000000, 0x00030003}}) {
    Obj** leaf = placed(c.leaf, {40, 10});
    const oZone z = zoneOf(leaf);
    const oCoord y = (z.top + z.bottom) / 2;
    const Sel left = clicked(leaf, {z.left, y});
    EXPECT_EQ(left.obj, leaf) << c.leaf;
    EXPECT_EQ(left.whole, c.atLeftEdge) << c.leaf;
    // The right edge is the first unit outside the zone, so right - 1 is the last one that still
    // hits the leaf.
    const Sel right = clicked(leaf, {z.right - 1, y});
    EXPECT_EQ(right.obj, leaf) << c.leaf;
    EXPECT_EQ(right.whole, c.atLastUnit) << c.leaf << ": past the middle of the last character";
  }
}

TEST_F(Clicks, APlainClickOnASingleCharacterNeverGivesAReversedRange) {
  Obj** leaf = placed("x", {40, 10});
  const oZone z = zoneOf(leaf);
  // The half width is rounded down: a leaf 7 units wide has its middle 3 units from its left edge.
  const oCoord y = (z.top + z.bottom) / 2, middle = z.left + (z.right - z.left) / 2;
  struct Case {
    oCoord down, up;
    int32_t whole;
  };
  // The middle unit itself still belongs to the left half and gives caret 0; one unit further
  // gives caret 1. Pressing at the left edge and releasing on the last unit gives the range from 0
  // to 1, which selects the character.
  for (const Case& c : {Case{middle - 1, middle - 1, 0x00000000}, Case{middle, middle, 0x00000000},
                        Case{middle + 1, middle + 1, 0x00010001}, Case{z.left, z.right - 1, 0x00000001}}) {
    const Sel sel = dragged(leaf, {c.down, y}, {c.up, y});
    EXPECT_EQ(sel.obj, leaf);
    EXPECT_EQ(sel.whole, c.whole) << "from " << c.down - z.left << " to " << c.up - z.left << " of "
                                  << z.right - z.left;
    EXPECT_LE(GetSelStart(&sel, 1), GetSelEnd(&sel, 1));
  }
}

TEST_F(Clicks, ADoubleClickOnTheMinusOfADifferenceSelectsTheWholeSum) {
  Obj** sum = placed("(+ a (- b))", {20, 30});
  Obj** negation = Slot(sum, 1);
  Obj** b = Slot(negation, 0);
  const oZone n = zoneOf(negation), bz = zoneOf(b);
  // The sign fills the strip between the negation's left edge and its operand's, so halfway
  // between the two lies on the minus.
  const oPoint onSign = {(n.left + bz.left) / 2, (n.top + n.bottom) / 2};
  const Sel onMinus = doubleClicked(sum, onSign);
  EXPECT_EQ(onMinus.obj, sum);
  EXPECT_EQ(onMinus.whole, kSelWhole);
  // The widening to the sum belongs to the sign: a double click on the operand b stops at b.
  const Sel onB = doubleClicked(sum, middleOf(b));
  EXPECT_EQ(onB.obj, b);
  EXPECT_EQ(onB.whole, kSelWhole);
  const Sel single = clicked(sum, onSign);
  EXPECT_EQ(single.obj, negation) << "a single click on the sign keeps to the negation";
}

TEST_F(Clicks, ACollapsedSumIsNotTakenWholeButACollapsedPowerIs) {
  Obj** sum = Tree("(+ a b c)");
  (*sum)->collapsed = 1;
  (*sum)->level = 1;
  // The tree is sized by hand because the collapsed and level marks must be set before the layout
  // measures it. OffsetObj then moves it to the place that the points below are taken from.
  SizeTree(sum, 0);
  OffsetObj(sum, 20, 30);
  placedTrees.push_back(sum);
  const oZone z = zoneOf(sum);
  // One unit inside the left edge hits the collapsed sum's marker, away from its operands.
  const Sel onMarker = clicked(sum, {z.left + 1, (z.top + z.bottom) / 2});
  EXPECT_EQ(onMarker.obj, sum);
  EXPECT_EQ(onMarker.whole, 0x00000000) << "a caret before the first operand, not the sum whole";
  // An operand that is still shown takes the press itself, although its sum is collapsed.
  const Sel onShown = clicked(sum, middleOf(Slot(sum, 1)));
  EXPECT_EQ(onShown.obj, Slot(sum, 1));

  Obj** power = Tree("(^ a b)");
  (*power)->collapsed = 1;
  SizeTree(power, 0);
  OffsetObj(power, 20, 80);
  placedTrees.push_back(power);
  // The point is the middle of the power, where an open power would offer its parts; collapsed, it
  // answers as one piece.
  const Sel onPower = clicked(power, middleOf(power));
  EXPECT_EQ(onPower.obj, power);
  EXPECT_EQ(onPower.whole, kSelWhole);
}

TEST_F(Clicks, AClickBetweenColumnsOfAMatrixIsAnInsertionLineOverEveryRow) {
  Obj** matrix = placed("(m 2 3 a b c d e f)", {20, 30});
  const oZone z = zoneOf(matrix);
  // The matrix has 2 rows and 3 columns, so a cell is a third of the width and half of the height.
  const oCoord cw = (z.right - z.left) / 3, rh = (z.bottom - z.top) / 2;
  // Two cell widths from the left is the line between the second and third columns. The press is
  // in the first row, yet the block runs from top 0 to bottom 2. Left and right are both 2, so it
  // has no width and marks a place to insert.
  const Sel between = clicked(matrix, {z.left + 2 * cw, z.top + rh / 2});
  EXPECT_EQ(between.obj, matrix);
  EXPECT_EQ(between.whole, 0x00020202) << "top 0, left 2, bottom 2, right 2";
  const Sel twice = doubleClicked(matrix, {z.left + 2 * cw, z.top + rh / 2});
  EXPECT_EQ(twice.whole, kSelWhole);
}

TEST_F(Clicks, NoPointOfAMatrixGivesAReversedBlock) {
  // The shapes differ in rows and columns, and the entries are single characters, so much of each
  // zone lies between entries.
  for (const char* text : {"(m 2 3 a b c d e f)", "(m 2 2 i i i i)", "(m 3 2 1 1 1 1 1 1)"}) {
    Obj** matrix = placed(text, {20, 30});
    const oZone z = zoneOf(matrix);
    for (oCoord y = z.top; y < z.bottom; ++y) {
      for (oCoord x = z.left; x < z.right; ++x) {
        const Sel sel = clicked(matrix, {x, y});
        // Where an entry took the press, the range counts places in its text and cannot be read as
        // a block of the matrix.
        if (sel.obj != matrix) continue;
        oZone block;
        GetSelMat(matrix, sel.whole, &block);
        // An assertion ends the test at the first bad point, where an expectation would report
        // again for each later point of the sweep.
        ASSERT_LE(block.left, block.right) << text << " at " << x - z.left << ", " << y - z.top;
        ASSERT_LE(block.top, block.bottom) << text << " at " << x - z.left << ", " << y - z.top;
      }
    }
  }
}

TEST_F(Clicks, ANodesBracketsSelectItWithThemOrPlaceACaretBesideIt) {
  Obj** product = placed("(* (+ a b) c)", {20, 30});
  Obj** sum = Slot(product, 0);
  const oZone s = zoneOf(sum);
  const oCoord y = (s.top + s.bottom) / 2;
  // The brackets are drawn outside the sum's own zone: one unit left of it is already the left
  // bracket, one unit right of it the right one. Both presses still name the sum and not the
  // product around it.
  const Sel onLeftBracket = clicked(product, {s.left - 1, y});
  EXPECT_EQ(onLeftBracket.obj, sum);
  EXPECT_EQ(onLeftBracket.whole, kSelCaretBefore);
  const Sel onRightBracket = clicked(product, {s.right + 1, y});
  EXPECT_EQ(onRightBracket.obj, sum);
  EXPECT_EQ(onRightBracket.whole, kSelCaretAfter);
}

TEST_F(Clicks, APressOutsideEveryNodeTakesNothing) {
  Obj** sum = placed("(+ a b)", {20, 30});
  // The tree starts at (20, 30), so (5, 5) is left of it and above it.
  const Sel sel = clicked(sum, {5, 5});
  EXPECT_EQ(taken, 0);
  EXPECT_EQ(sel.obj, nullptr);
}

class PropClicks : public Clicks {
 protected:
  Obj** main() { return document->theory; }
  // Two units from the prop's left edge lies in its icon column. The zone is read at the call, so
  // the lines must have been laid out by then.
  oPoint onIcon(Obj** prop) {
    const oZone z = zoneOf(prop);
    return {z.left + 2, (z.top + z.bottom) / 2};
  }
};

TEST_F(PropClicks, ADoubleClickOnAnIconFoldsAndUnfoldsItsOutlineChildren) {
  Obj** head = addProp("(A (= a 1))");
  // The 1 is the outline level; it makes this line a child of the one above it, which is what the
  // head folds.
  addProp("(A (= b 2))", 1);
  Obj** alone = addProp("(A (= c 3))");
  layOutLines({8, 8});
  // Both points are taken while the outline is open. The head stands above the line it folds and
  // keeps its place, and the other icon is pressed after the unfolding has put the lines back.
  const oPoint headIcon = onIcon(head), aloneIcon = onIcon(alone);
  const Sel fold = doubleClicked(main(), headIcon);
  EXPECT_EQ(fold.obj, nullptr) << "folding selects nothing";
  EXPECT_EQ((*head)->collapsed, 1);
  EXPECT_EQ(document->changed, 1);
  layOutLines({8, 8});  // as the paint after the fold does
  doubleClicked(main(), headIcon);
  EXPECT_EQ((*head)->collapsed, 0) << "unfolded again";
  layOutLines({8, 8});
  // With nothing to fold, the double click does what a single click on the icon does.
  const Sel childless = doubleClicked(main(), aloneIcon);
  EXPECT_EQ(childless.obj, alone) << "a prop without children is selected";
  EXPECT_EQ((*alone)->collapsed, 0);
}

TEST_F(PropClicks, ALockedPropIsOnlySelectedByADoubleClickOnItsIcon) {
  Obj** head = addProp("(A (= a 1))");
  addProp("(A (= b 2))", 1);
  (*head)->locked = 1;
  layOutLines({8, 8});
  // The head has a child, so without the lock this same press would fold it, as in the test
  // before.
  const Sel sel = doubleClicked(main(), onIcon(head));
  EXPECT_EQ(sel.obj, head);
  EXPECT_EQ(sel.whole, kSelWhole);
  EXPECT_EQ((*head)->collapsed, 0);
}

TEST_F(PropClicks, AClickOnTheIconSelectsThePropAndRightOfTheEquationPutsTheCaretAtItsEnd) {
  Obj** line = addProp("(A (= a 1))");
  layOutLines({8, 8});
  Obj** equation = Slot(line, 0);
  // The new variable hides the method of the same name from its own initializer onwards, so the
  // call needs this->.
  const Sel onIcon = clicked(main(), this->onIcon(line));
  EXPECT_EQ(onIcon.obj, line);
  EXPECT_EQ(onIcon.whole, kSelWhole);
  const oZone e = zoneOf(equation);
  // Six units right of the equation no leaf is hit. The press goes to the last leaf, "1", and
  // 0x00010001 is the caret after its one character.
  const Sel beyond = clicked(main(), {e.right + 6, (e.top + e.bottom) / 2});
  EXPECT_EQ(beyond.obj, Slot(equation, 1)) << "the caret after the equation's last leaf";
  EXPECT_EQ(beyond.whole, 0x00010001);
  const Sel below = clicked(main(), {e.left, zoneOf(main()).bottom + 5});
  EXPECT_EQ(below.obj, nullptr);
}

// Props of other kinds take presses in their icon column; a definition's
// name takes them on the name.
TEST_F(PropClicks, EachKindOfPropIsSelectedFromItsIconColumn) {
  Obj** pageBreak = NewObj('B', 0);
  Obj** comment = NewObj('Q', kSlotSize);
  // The record has to be null before the comment is inserted or pressed, since this one has no
  // content.
  CommentRecord(comment) = nullptr;
  Obj** definition = Tree("(V x)");
  Obj** theory = main();
  // The count is read again for each insertion, so the three props are appended in this order, and
  // the zones below are given in the same order.
  for (Obj** prop : {pageBreak, comment, definition}) InsertObj(theory, (*theory)->count, prop);
  // The zones are set by hand and are relative to the theory: tops at 0, 40 and 80, and 120 units
  // in all. The theory stands at (8, 8), so the comment's row starts at 48 in the coordinates of a
  // press.
  const oCoord row = 40, width = 200;
  oCoord y = 0;
  for (Obj** prop : {pageBreak, comment, definition}) {
    (*prop)->where = {0, y, width, y + row, row / 2, 0};
    (*prop)->sized = 1;
    y += row;
  }
  // The name is measured by the real layout, then moved right of the icon column so that the two
  // do not overlap.
  Obj** name = Slot(definition, 0);
  SizeTree(name, 0);
  OffsetObj(name, dIconSize + dFour, 0);
  (*theory)->where = {8, 8, 8 + width, 8 + y, 0, 0};
  (*theory)->sized = 1;

  struct Case {
    Obj** prop;
    oCoord x;  // from the prop's left edge
    Obj** selected;
  };
  const oCoord icon = 2, beyond = dIconSize + 8;
  // The page break and the comment ignore a press beyond the icon column. The definition is taken
  // even 2 units from its right edge, at 198 of 200.
  for (const Case& c : {Case{pageBreak, icon, pageBreak}, Case{pageBreak, beyond, nullptr},
                        Case{comment, icon, comment}, Case{comment, beyond, nullptr},
                        Case{definition, icon, definition}, Case{definition, width - 2, definition}}) {
    const oZone z = zoneOf(c.prop);
    const Sel sel = clicked(theory, {z.left + c.x, z.top + 1});
    EXPECT_EQ(sel.obj, c.selected) << (*c.prop)->type << " at " << c.x;
    if (c.selected) {
      EXPECT_EQ(sel.whole, kSelWhole) << (*c.prop)->type << " at " << c.x;
    }
  }
  const Sel onName = clicked(theory, middleOf(name));
  EXPECT_EQ(onName.obj, name) << "the name being defined takes the press";
}

// Records the conclusions queued to be derived again.
class QueueRecorder : public ManipulationHooks {
 public:
  // Recording is all it does: nothing is derived, so the line stays in place and its marks can be
  // checked after the press.
  void queueReManipulate(Obj** conc) override { queued.push_back(conc); }
  std::vector<Obj**> queued;
};

TEST_F(PropClicks, APressRightOfTheIconOfALineWaitingForADerivationQueuesIt) {
  QueueRecorder recorder;
  // The hooks are global and the recorder is local to this test, so the notebook's own hooks are
  // installed again before it ends.
  InstallManipulationHooks(&recorder);
  struct Case {
    int16_t errorcode;
    uint8_t unfounded;
    bool queued;
  };
  // An error code or the unfounded mark is enough on its own to have the line queued. With
  // neither, the press selects as usual.
  for (const Case& c : {Case{13281, 0, true}, Case{0, 1, true}, Case{0, 0, false}}) {
    ZeroTheSel();
    Obj** line = addProp("(A (= a 1))");
    (*line)->type = 'C';
    // The prop was added as an assumption and has just been turned into a conclusion, so its two
    // marks can be set directly without deriving anything.
    ConclusionOf(line)->errorcode = c.errorcode;
    ConclusionOf(line)->unfounded = c.unfounded;
    layOutLines({8, 8});
    // Cleared after the layout, so that the list holds what the press queued and nothing from
    // before it.
    recorder.queued.clear();
    const Sel sel = clicked(main(), middleOf(Slot(line, 0)));
    EXPECT_EQ(recorder.queued, c.queued ? std::vector<Obj**>{line} : std::vector<Obj**>{}) << c.errorcode;
    EXPECT_EQ(sel.obj == nullptr, c.queued) << "a queued line is not selected";
    if (c.queued) {
      // In the first case the mark started at 0, so it was the press that set it.
      EXPECT_EQ(ConclusionOf(line)->unfounded, 1);
    }
    const Sel icon = clicked(main(), onIcon(line));
    EXPECT_EQ(icon.obj, line) << "its icon still selects it";
  }
  InstallNotebookManipulationHooks();
}
}  // namespace

namespace {
// Presses among the values of a table with its details shown, laid out at
// the origin.
class TableClicks : public Clicks {
 protected:
  Obj** shownTable(int32_t n) {
    Obj** table = AppendedTable(document->theory, n);
    // Set before sizing, so that the layout makes room for the values.
    TableOf(table)->showdetails = 1;
    SizeTree(table, 0);
    return table;
  }
  // A press at the point of the table's zone.
  static Sel pressed(Obj** table, oPoint at) {
    Sel sel = {nullptr, 7};
    // clTable works from the global tWhere, so the table's zone must be stored there first. The
    // point is then moved from the table's coordinates to those of the zone.
    tWhere = (*table)->where;
    at.x += tWhere.left;
    at.y += tWhere.top;
    // Copied after the shift, so press and release fall on the same point.
    oPoint up = at;
    clTable(table, &at, &up, &sel);
    return sel;
  }
  static oPoint middleOfCell(Obj** table, int32_t cell) {
    oZone z;
    // The cell's zone is relative to the table, which is the form pressed() expects.
    GetTableCellLocation(table, cell, &z);
    return {(z.left + z.right) / 2, (z.top + z.bottom) / 2};
  }
};

TEST_F(TableClicks, APressOnAValueEditsIt) {
  Obj** table = shownTable(3);
  const Sel sel = pressed(table, middleOfCell(table, 1));
  EXPECT_EQ(TableOf(table)->editval, 1);
  EXPECT_EQ(sel.obj, TableOf(table)->editnum);
  // Cells count from 0, so cell 1 is the second value, and the edited number starts with that
  // value's text.
  EXPECT_STREQ((*TableOf(table)->editnum)->data.strval, "2");
}

// Mended: an empty table has no value to edit, wherever the press.
TEST_F(TableClicks, APressAmongTheValuesOfAnEmptyTableIsNotTaken) {
  Obj** table = shownTable(0);
  // An empty table has no cell to aim at, so the point is borrowed from a table of three values,
  // at the place of its first.
  const oPoint whereValuesStand = middleOfCell(shownTable(3), 0);
  const Sel sel = pressed(table, whereValuesStand);
  EXPECT_EQ(TableOf(table)->editval, kNoCell);
  // The press must not create a value in order to have one to edit.
  EXPECT_EQ(TableOf(table)->domain1.nvalues, 0);
  EXPECT_NE(sel.obj, TableOf(table)->editnum);
}
}  // namespace
