// Tests of the template kinds: slots whose contents have fixed measures
// (a block of a given width, height, axis, baseline and font size in a
// row), so that layouts come out as the rules give them.
#pragma once

#include <string>
#include <vector>

#include "boxes/templates.h"
#include "boxes_fixture.h"

// A leaf of fixed measures; subincurs is how far a subscript may tuck.
class Block : public eExpr {
 public:
  oZone measures;
  int32_t fs;
  int32_t incurs = 0;

  void size() override {
    where = measures;
    fontsize = fs;
    sized = eversized = 1;
  }
  void getAccentLoc(int32_t* left, int32_t* right, int32_t* subincurs) override {
    *left = 0;
    *right = where.right - where.left;
    *subincurs = incurs;
  }
};

class KindTest : public BoxTest {
 protected:
  // A block w wide, h high, its axis at m.
  static Block* leaf(int32_t w, int32_t h, int32_t m, int32_t fs = 12) {
    auto* b = new Block;
    InitExpr(b);
    b->init(0);
    b->debugclass = 'b';
    b->measures = {0, 0, w, h, m, m};
    b->fs = fs;
    return b;
  }
  // A row holding a block w wide, h high, its axis at m and baseline at b.
  static eString* block(int32_t w, int32_t h, int32_t m, int32_t fs = 12, int32_t b = -1, int32_t incurs = 0) {
    Block* one = leaf(w, h, m, fs);
    one->measures.base = b < 0 ? m : b;
    one->incurs = incurs;
    return rowOf({one});
  }
  // Lays out the box alone in the pane and draws it at (100, 50).
  void layOutAndDraw(eExpr* t) {
    show({t});
    RetroSizeExpr(root, &port);
    port.calls.clear();
    DrawExpr(root, &port, 0, 0, 0, 0, 100, 50);
  }
  static oZone zone(eExpr* e) { return e->where; }
  // The drawing calls that begin with a prefix.
  std::vector<std::string> callsOf(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const std::string& c : port.calls) {
      if (c.rfind(prefix, 0) == 0) out.push_back(c);
    }
    return out;
  }
};
