// A notebook on screen: the active notebook shown in the pane of a window
// at the screen's resolution, its main theory laid out 8 points in from
// the pane's corner. The pane logs the zones it is asked to repaint and
// the zones erased on it; its window's backing store keeps the pixels.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "base/pane.h"
#include "base/zone.h"
#include "documentsupport/notebook_fixture.h"

// The four edges of a zone, compared and printed in checks.
struct Edges {
  oCoord left, top, right, bottom;
  bool operator==(const Edges&) const = default;
};
Edges EdgesOf(const oZone& z);
std::ostream& operator<<(std::ostream& out, const Edges& e);

class LoggingView : public oPane {
 public:
  // Each request; nullopt asks for the whole view.
  std::vector<std::optional<Edges>> invalidated;
  std::vector<Edges> erased;

  void invalidate(const oZone* zp) override;
  void eraseZone(const oZone* z) override;
  void clearLogs();
};

class NotebookOnScreen : public NotebookCompilingTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Appends the props, compiles the notebook, lays it out as the window
  // does and paints the whole view; the logs start empty.
  void show(const std::string& props);
  // The whole main theory measured again and placed 8 points in, without
  // paint.
  void layOut();
  void paintAll();
  // The laid-out absolute zone of a node.
  static Edges zoneOf(Obj** node);
  // The bytes of the view's backing store.
  std::vector<uint8_t> pixels() const;
  // The box of the pixels that differ between two states of the store,
  // right and bottom exclusive; {0, 0, 0, 0} when none differ.
  Edges changedBox(const std::vector<uint8_t>& before, const std::vector<uint8_t>& after) const;

  LoggingView* view = nullptr;
  static constexpr oZone kViewZone = {0, 0, 600, 400, 0, 0};
};
