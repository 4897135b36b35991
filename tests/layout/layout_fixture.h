// Layout tests over a notebook's default settings: sizes of laid-out
// trees, their drawing recorded, and trees of the kinds that keep a style
// word after their operands.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "documentsupport/notebook_fixture.h"
#include "expr/obj.h"
#include "layout/engine.h"
#include "layout/ports.h"
#include "platform/recordport.h"
#include "support/trees.h"

// Width, height and axis of a laid-out zone.
struct Box {
  oCoord w, h, m;
  bool operator==(const Box&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Box& b) {
  return out << "{" << b.w << ", " << b.h << ", " << b.m << "}";
}

inline Box BoxOf(Obj** node) {
  const oZone& z = (*node)->where;
  return {z.right - z.left, z.bottom - z.top, z.math};
}

class LayoutTest : public PrefsTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Sizes a tree at a step (as a root) and answers its box.
  Box laidOut(Obj** tree, int step = 0);
  // The box of a tree of its own at a step, the tree disposed.
  Box alone(const std::string& tree, int step = 0);
  // The drawing calls of a sized tree placed at (x, y).
  std::vector<std::string> drawnAt(Obj** tree, oCoord x, oCoord y);

  oRecordingPort port{{0, 0, 4000, 2000, 0, 0}, 16};
};

// The lines of calls that begin with the prefix.
std::vector<std::string> CallsOf(const std::vector<std::string>& calls, const std::string& prefix);
