#include "base/window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/desktop.h"
#include "platform/ticks.h"
#include "support/runtime.h"
#include "support/windows_fixture.h"

namespace {
TEST_F(Windows, ANormalPaneFillsItsNewWindowUnderTheDesktop) {
  LogPane* pane = newWindow("w");
  oWindow* w = windowOf(pane);
  EXPECT_EQ(w->parent, oDesktop);
  EXPECT_EQ(oDesktop->child, w);
  EXPECT_EQ(w->mainpane, pane);
  EXPECT_EQ(pane->subzone.right, 300);
  EXPECT_EQ(pane->offset.x, 0);
  std::string title;
  pane->getTitle(&title);
  EXPECT_EQ(title, "w");
  oZone where;
  pane->getLocation(&where);
  EXPECT_EQ(where.left, 100);
}

TEST_F(Windows, ActivationDeactivatesThePreviousWindowFirst) {
  LogPane* a = newWindow("a");
  LogPane* b = newWindow("b");
  windowOf(a)->activate();
  windowOf(a)->activate();  // already active: nothing
  windowOf(b)->activate();
  EXPECT_EQ(events, (std::vector<std::string>{"a activateAux", "a activate", "a deactivate", "a deactivateAux",
                                              "b activateAux", "b activate"}));
  EXPECT_EQ(oActiveWindow, windowOf(b));
  events.clear();
  windowOf(a)->deactivate();  // not the active one
  EXPECT_TRUE(events.empty());
}

TEST_F(Windows, CloseDeletesTheWindowOnlyWhenEveryPaneAgrees) {
  LogPane* refusing = newWindow("r", false);
  windowOf(refusing)->activate();
  events.clear();
  EXPECT_FALSE(windowOf(refusing)->close());
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(oActiveWindow, windowOf(refusing));
  LogPane* agreeing = newWindow("g");
  windowOf(agreeing)->activate();
  EXPECT_TRUE(agreeing->close());  // climbs to the window
  EXPECT_EQ(oActiveWindow, nullptr);
  EXPECT_EQ(oDesktop->child, windowOf(refusing));
  EXPECT_EQ(oDesktop->child->next, nullptr);
}

TEST_F(Windows, KeysAndBlinkingGoToTheMainPane) {
  LogPane* pane = newWindow("m");
  EXPECT_TRUE(windowOf(pane)->keystroke('x'));
  windowOf(pane)->blink();
  EXPECT_EQ(events, (std::vector<std::string>{"m key 120", "m blink"}));
  windowOf(pane)->mainpane = nullptr;
  EXPECT_FALSE(windowOf(pane)->keystroke('x'));
  EXPECT_FALSE(windowOf(pane)->asianKeystroke(0x3042));
}

TEST_F(Windows, IdleWorkStopsAtTheFirstPaneThatWorked) {
  auto* w = new oWindow;
  const oZone area = {0, 0, 100, 100, 0, 0};
  w->initWindow("w", &area, 0);
  const oPoint origin = {0, 0};
  for (auto [name, works] : {std::pair{"a", false}, {"b", true}, {"c", false}})
    (new LogPane(name, true, works))->initPane(w, &area, &origin);
  EXPECT_TRUE(w->background());
  EXPECT_EQ(events, (std::vector<std::string>{"a background", "b background"}));
}

TEST_F(Windows, IdleBlinksOncePerCaretInterval) {
  LogPane* pane = newWindow("m");
  oSetFakeTicks(1000);
  windowOf(pane)->idle();
  windowOf(pane)->idle();
  oSetFakeTicks(1000 + oCaretTicks());
  windowOf(pane)->idle();
  EXPECT_EQ(events, (std::vector<std::string>{"m blink", "m blink"}));
}

TEST_F(Windows, RepaintReachesThePanesThatNeedIt) {
  LogPane* pane = newWindow("m");
  oWindow* w = windowOf(pane);
  w->repaint();
  EXPECT_TRUE(events.empty());
  w->birth();
  EXPECT_TRUE(w->initialized);
  w->repaint();
  w->repaint();  // the update was served
  EXPECT_EQ(events, std::vector<std::string>{"m repaint"});
}

struct Placement {
  const char* what;
  oZone pal;
  bool hasPal;
  oZone in;
  oZone minmax;
  oZone out;
};

TEST_F(Windows, NewWindowsArePlacedBesideThePalette) {
  const oZone screen = {0, 0, 1024, 768, 0, 0};
  const oZone any = {100, 100, 5000, 5000, 0, 0};
  const Placement cases[] = {
      {"vertical palette at the right", {900, 0, 1024, 768, 0, 0}, true, {800, 10, 1000, 300, 0, 0}, any,
       {700, 10, 900, 300, 0, 0}},
      {"vertical palette at the left", {0, 0, 120, 768, 0, 0}, true, {50, 10, 300, 300, 0, 0}, any,
       {120, 10, 370, 300, 0, 0}},
      {"horizontal palette at the top", {0, 0, 1024, 60, 0, 0}, true, {10, 20, 300, 300, 0, 0}, any,
       {10, 60, 300, 340, 0, 0}},
      {"horizontal palette at the bottom", {0, 700, 1024, 768, 0, 0}, true, {10, 500, 300, 760, 0, 0}, any,
       {10, 440, 300, 700, 0, 0}},
      {"taller than the free area", {}, false, {10, 100, 300, 2000, 0, 0}, any, {10, 0, 300, 768, 0, 0}},
      {"minimum height beyond the free area", {}, false, {10, 100, 300, 2000, 0, 0}, {100, 900, 5000, 5000, 0, 0},
       {10, 0, 300, 900, 0, 0}},
      {"held to the maximum size", {}, false, {10, 10, 600, 500, 0, 0}, {100, 100, 400, 300, 0, 0},
       {10, 10, 410, 310, 0, 0}},
  };
  for (const Placement& c : cases) {
    oZone out;
    oPlaceNewWindow(&screen, c.hasPal ? &c.pal : nullptr, &c.in, &out, &c.minmax);
    EXPECT_EQ((std::vector<int32_t>{out.left, out.top, out.right, out.bottom}),
              (std::vector<int32_t>{c.out.left, c.out.top, c.out.right, c.out.bottom}))
        << c.what;
  }
  oZone whole;
  oPlaceNewWindow(&screen, nullptr, nullptr, &whole, &any);
  EXPECT_EQ(whole.right, 1024);
}

// A scroll pane that records what it draws and erases.
class LogScrollPane : public oScrollPane {
 public:
  void drawPanorama(const oZone* z) override { log("draw", z); }
  void eraseZone(const oZone* z) override { log("erase", z); }
  void log(const char* what, const oZone* z) {
    Windows::events.push_back(std::string(what) + " " + std::to_string(z->left) + "," + std::to_string(z->top) + "," +
                     std::to_string(z->right) + "," + std::to_string(z->bottom));
  }
};

TEST_F(Windows, DrawZoneErasesWhatLiesOutsideThePanorama) {
  LogScrollPane pane;
  pane.panorama = {100, 100};
  const struct {
    oZone z;
    std::vector<std::string> calls;
  } cases[] = {
      {{10, 10, 50, 50, 0, 0}, {"draw 10,10,50,50"}},
      {{-10, -20, 150, 120, 0, 0},
       {"draw 0,0,100,100", "erase -10,-20,150,0", "erase -10,100,150,120", "erase -10,0,0,100", "erase 100,0,150,100"}},
      {{200, 10, 300, 50, 0, 0}, {"erase 100,10,300,50"}},
      {{10, 150, 50, 200, 0, 0}, {"erase 10,100,50,200"}},
  };
  for (const auto& c : cases) {
    events.clear();
    pane.drawZone(&c.z);
    EXPECT_EQ(events, c.calls) << c.z.left << "," << c.z.top;
  }
}
}  // namespace
