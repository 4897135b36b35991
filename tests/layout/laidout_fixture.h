// Tests of what lies under the mouse in a laid-out notebook: expressions
// laid out on their own at a place of the view, and lines of the active
// notebook's main theory placed in rows, each equation right of its
// prop's icon column.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "base/breath.h"
#include "base/window.h"
#include "documentsupport/notebook_fixture.h"
#include "expr/obj.h"
#include "expr/selection.h"
#include "expr/theory.h"
#include "layout/engine.h"
#include "platform/recordport.h"
#include "support/selecting_fixture.h"

class LaidOutTest : public SelectingOn<NotebookTest> {
 protected:
  void SetUp() override {
    SelectingOn<NotebookTest>::SetUp();
    SetDrawPort(&port);
    oDoubleClick = 0;
    mCommandModifier = 0;
  }
  void TearDown() override {
    oDoubleClick = 0;
    mCommandModifier = 0;
    for (Obj** tree : placedTrees) DispObj(tree);
    SetDrawPort(nullptr);
    SelectingOn<NotebookTest>::TearDown();
  }

  // A tree laid out as a root whose top left corner is at the point.
  Obj** placed(const char* text, oPoint at) {
    Obj** tree = Tree(text);
    SizeTree(tree, 0);
    OffsetObj(tree, at.x, at.y);
    placedTrees.push_back(tree);
    return tree;
  }

  // The main theory's props laid out in rows from the theory's top left
  // corner at origin: a prop indented by its level in icon widths, its
  // equation after the icon column and 16 points of room after it; the
  // theory as wide as the view.
  void layOutLines(oPoint origin) {
    Obj** theory = document->theory;
    oCoord y = 0;
    for (int32_t i = FirstProp(theory); i < (*theory)->count; ++i) {
      Obj** prop = Slot(theory, i);
      Obj** equation = Slot(prop, 0);
      SizeTree(equation, 0);
      OffsetObj(equation, dIconSize + dFour, 0);
      const oZone& e = (*equation)->where;
      const oCoord x = ((*prop)->level == 255 ? 0 : (*prop)->level) * dIconSize;
      (*prop)->where = {x, y, x + e.right - e.left + dIconSize + dSixteen, y + e.bottom, e.math, 0};
      (*prop)->sized = 1;
      y = (*prop)->where.bottom;
    }
    (*theory)->where = {origin.x, origin.y, origin.x + kViewWidth, origin.y + y, 0, 0};
    (*theory)->sized = 1;
  }

  // The absolute zone of a laid-out node.
  static oZone zoneOf(Obj** node) {
    SettWhere(node);
    return tWhere;
  }
  static oPoint middleOf(Obj** node) {
    const oZone z = zoneOf(node);
    return {(z.left + z.right) / 2, (z.top + z.bottom) / 2};
  }

  static constexpr oCoord kViewWidth = 600;
  oRecordingPort port{{0, 0, 4000, 2000, 0, 0}, 16};
  std::vector<Obj**> placedTrees;
};
