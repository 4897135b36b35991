/*
 * Sizes and draws trees against a recording port, so that tests compare boxes and drawing calls as
 * plain values instead of pixels.
 */
#include "layout_fixture.h"

#include <cstring>

#include "expr/obj.h"
#include "platform/resources.h"
#include "support/fixture_resources.h"

void LayoutTest::SetUp() {
  PrefsTest::SetUp();
  useApplicationResources();
  SetDrawPort(&port);
  VisDrawArea = port.portzone;
}

void LayoutTest::TearDown() {
  SetDrawPort(nullptr);
  oCloseResourceFile();
  PrefsTest::TearDown();
}

Box LayoutTest::laidOut(Obj** tree, int step) {
  SizeTree(tree, step);
  return BoxOf(tree);
}

Box LayoutTest::alone(const std::string& text, int step) {
  Obj** tree = Tree(text);
  const Box box = laidOut(tree, step);
  DispObj(tree);
  return box;
}

std::vector<std::string> LayoutTest::drawnAt(Obj** tree, oCoord x, oCoord y) {
  OffsetObj(tree, x, y);
  // The port adds to its calls with each drawing, so earlier ones are dropped first.
  port.calls.clear();
  DrawTree(tree);
  // Taking the shift back leaves the tree at its old place, so one sized tree can be drawn at
  // several points in turn.
  OffsetObj(tree, -x, -y);
  return port.calls;
}

std::vector<std::string> CallsOf(const std::vector<std::string>& calls, const std::string& prefix) {
  std::vector<std::string> found;
  for (const std::string& c : calls)
    if (c.rfind(prefix, 0) == 0) found.push_back(c);
  return found;
}
