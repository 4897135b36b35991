// Box tests on an equation pane: a scripted pane filling a shown window,
// the tree drawn into its backing store at eOrigin, and the store's pixels.
#pragma once

#include <cstdint>
#include <vector>

#include "base/backend.h"
#include "base/window.h"
#include "boxes_fixture.h"
#include "platform/surface.h"

class PaneTest : public BoxTest {
 protected:
  void SetUp() override {
    BoxTest::SetUp();
    pane = new ScriptedPane;
    const oZone area = {100, 100, 500, 300, 0, 0};
    pane->initNormalPane("equation", &area, 0);
    auto* window = static_cast<oWindow*>(pane->parent);
    oGetBackend().showPlatformWindow(oGetBackend().platformWindowOf(window));
    TheExprWidget = pane;
    eOrigin = {10, 20};
  }

  // Sizes and draws the pane's tree on a white pane.
  void paint() {
    pane->setColors(nullptr, nullptr);
    pane->eraseZone(&pane->portzone);
    RetroSizeExpr(root, pane);
    DrawExpr(root, pane, 0, 0, 0, 0, eOrigin.x, eOrigin.y);
    SizePort = pane;
  }

  oSurface* store() const { return static_cast<oSurface*>(pane->internalport); }
  std::vector<uint8_t> pixels() const {
    const oSurfacePixels px = oGetSurfacePixels(store());
    return {px.data, px.data + static_cast<size_t>(px.stride) * px.height};
  }
  // The pixel at (x, y) of the pane as 0xRRGGBB.
  uint32_t pixel(int x, int y) const {
    const oSurfacePixels px = oGetSurfacePixels(store());
    const int sx = x + pane->offset.x;
    const int sy = y + pane->offset.y;
    return *reinterpret_cast<const uint32_t*>(px.data + sy * px.stride + 4 * sx) & 0xFFFFFF;
  }
  // The box around the pane's pixels that differ between two stores.
  struct Changed {
    int left = INT32_MAX, top = INT32_MAX, right = -1, bottom = -1;
    bool any() const { return right >= 0; }
  };
  Changed changed(const std::vector<uint8_t>& before, const std::vector<uint8_t>& after) const {
    const oSurfacePixels px = oGetSurfacePixels(store());
    Changed c;
    for (int y = 0; y < px.height; ++y) {
      for (int x = 0; x < px.width; ++x) {
        const size_t at = static_cast<size_t>(y) * px.stride + 4 * x;
        if (std::equal(before.begin() + at, before.begin() + at + 3, after.begin() + at)) continue;
        const int lx = x - pane->offset.x;
        const int ly = y - pane->offset.y;
        c = {std::min(c.left, lx), std::min(c.top, ly), std::max(c.right, lx), std::max(c.bottom, ly)};
      }
    }
    return c;
  }
  // The absolute zone of a selection's feedback.
  static oZone hiliteZone(esel sel) {
    eSetWhere(sel.expr);
    sel.expr->getHiliteArea(&sel);
    return eWhere;
  }

  ScriptedPane* pane = nullptr;
};
