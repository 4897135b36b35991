// Graphs in a notebook window as the program shows them: the press and
// drag of a person played through the view's tracking loop on the fake
// clock, each wait moving the mouse to the next point of a path.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/pane.h"
#include "base/window.h"
#include "base/zone.h"
#include "documentsupport/notebook_fixture.h"
#include "platform/headless.h"

class MotionBackend final : public oHeadlessBackend {
 public:
  std::function<void()> onDelay;
  // Only the tracking loop's poll moves the mouse: the waits of the work a
  // step does (imaging, outlines) leave it where it is.
  void delay(int32_t ticks) override {
    if (onDelay && ticks == kTrackingPollTicks) onDelay();
    oHeadlessBackend::delay(ticks);
  }
  static constexpr int32_t kTrackingPollTicks = 3;
};

class GraphInWindow : public BlankTemplateTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The window's notebook with the names the plots use, then the graph
  // (whose frame is given in points) appended, compiled, laid out and
  // drawn.
  void open();
  Obj** add2D(const std::string& xrange, const std::string& yrange, const std::string& curve);
  Obj** add3D(const std::string& surface);
  void show(Obj** graph);
  void redraw();
  // The idle work of the notebook until it has none left.
  void settle();

  // A press at the first point, the mouse moved through the others and
  // let go at the last; the error of the press.
  int16_t drag(const std::vector<oPoint>& path, int64_t ticksPerPoint = 1);
  // The graph's frame, plot area and plotting box in view coordinates.
  void framesOf(Obj** graph);
  static std::string rangeText(Obj** graph, int32_t k);
  static double endOf(Obj** graph, int32_t k, int end);
  oPoint onScreen(oPoint p) const;
  static oWindow* windowOf(oPane* pane) { return static_cast<oWindow*>(pane->parent); }

  MotionBackend backend;
  FileView* view = nullptr;
  oZone frame = {}, plotArea = {}, box = {};
};
