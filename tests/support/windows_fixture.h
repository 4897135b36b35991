// Tests of windows and their panes: a fresh desktop pane, and panes that log
// what they are asked to do.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "base/pane.h"
#include "base/window.h"
#include "support/desktop.h"

class LogPane;

class Windows : public DesktopTest {
 public:
  // What the panes were asked to do, in order.
  static inline std::vector<std::string> events;

 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    events.clear();
  }

  // A window whose main pane fills it.
  static LogPane* newWindow(const std::string& name, bool agrees = true);
  static oWindow* windowOf(oPane* pane) { return static_cast<oWindow*>(pane->parent); }
};

// A pane that logs activation, blinking, keys and idle work.
class LogPane : public oPane {
 public:
  explicit LogPane(std::string name, bool agrees = true, bool works = false)
      : name_(std::move(name)), agrees_(agrees), works_(works) {}
  void activateAux() override { log("activateAux"); oPane::activateAux(); }
  void deactivateAux() override { log("deactivateAux"); oPane::deactivateAux(); }
  void activate() override { log("activate"); }
  void deactivate() override { log("deactivate"); }
  void blink() override { log("blink"); }
  uint8_t keystroke(int c) override { log("key " + std::to_string(c)); return 1; }
  uint8_t confirmClose() override { return agrees_; }
  uint8_t background() override { log("background"); return works_; }
  void repaint() override { log("repaint"); }

 private:
  void log(const std::string& what) { Windows::events.push_back(name_ + " " + what); }
  std::string name_;
  bool agrees_;
  bool works_;
};

inline LogPane* Windows::newWindow(const std::string& name, bool agrees) {
  auto* pane = new LogPane(name, agrees);
  const oZone area = {100, 100, 400, 300, 0, 0};
  pane->initNormalPane(name.c_str(), &area, 0);
  return pane;
}
