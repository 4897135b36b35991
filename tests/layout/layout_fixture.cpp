#include "layout_fixture.h"

#include <cstring>

#include "expr/obj.h"
#include "platform/resources.h"
#include "support/fixture_resources.h"

Obj** WithStyleWord(Obj** node, char word) {
  const int32_t count = (*node)->count;
  Obj** styled = NewObj((*node)->type, (count + 1) * kSlotSize);
  (*styled)->count = count;
  for (int32_t i = 0; i < count; ++i) {
    (*styled)->data.subobj[i] = nullptr;
    SetObj(styled, i, TakeObj(node, i));
  }
  ObjWord(styled, count) = reinterpret_cast<void*>(static_cast<uintptr_t>(static_cast<uint8_t>(word)));
  DispObj(node);
  return styled;
}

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
  port.calls.clear();
  DrawTree(tree);
  OffsetObj(tree, -x, -y);
  return port.calls;
}

std::vector<std::string> CallsOf(const std::vector<std::string>& calls, const std::string& prefix) {
  std::vector<std::string> found;
  for (const std::string& c : calls)
    if (c.rfind(prefix, 0) == 0) found.push_back(c);
  return found;
}
