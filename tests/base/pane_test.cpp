/*
 * Checks the tree of panes: how children are linked and placed, how clicks, cursor questions,
 * close requests and resizes go down to them, and how invalidations climb to the parent. Each pane
 * has its own coordinates, so most expected numbers are points or zones moved from one pane's
 * system to another's. LogPane writes what reaches it to one shared list of events, which the
 * tests compare in order.
 */
#include "base/pane.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/window.h"
#include "support/desktop.h"
#include "support/runtime.h"

namespace {
// Outlives the panes, so that their destructors can still log here. It is shared by the tests and
// must be cleared before each of them.
std::vector<std::string> events;

// A pane that logs what reaches it and answers as told.
class LogPane : public oPane {
 public:
  explicit LogPane(std::string name, bool agrees = true) : name_(std::move(name)), agrees_(agrees) {}
  ~LogPane() override { events.push_back(name_ + " deleted"); }
  void click(const oPoint* p) override { events.push_back(name_ + " click " + std::to_string(p->x) + "," + std::to_string(p->y)); }
  void rclick(const oPoint* p) override { events.push_back(name_ + " rclick " + std::to_string(p->x) + "," + std::to_string(p->y)); }
  uint8_t confirmClose() override {
    events.push_back(name_ + " asked");
    return agrees_;
  }
  // Does not call the base method, so a zone climbing from a child ends here and is logged in this
  // pane's coordinates.
  void invalidate(const oZone* zp) override {
    events.push_back(name_ + " invalidate " + std::to_string(zp->left) + "," + std::to_string(zp->top) + "," +
                     std::to_string(zp->right) + "," + std::to_string(zp->bottom));
  }

 private:
  std::string name_;
  bool agrees_;
};

// A fresh desktop for each test.
class Panes : public DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    events.clear();
  }

  static oZone zone(int32_t l, int32_t t, int32_t r, int32_t b) { return {l, t, r, b, 0, 0}; }
  // Returns the pane with its own type. The pane must come from new, because deleting a parent
  // deletes its children. z is in the parent's coordinates, and origin is what the pane calls its
  // own top left corner.
  template <class P>
  static P* add(oPane* parent, P* pane, oZone z, oPoint origin = {0, 0}) {
    pane->initPane(parent, &z, &origin);
    return pane;
  }
};

TEST_F(Panes, InitPaneLinksTheChildAndSetsItsCoordinates) {
  auto* parent = add(oDesktop, new oPane, zone(100, 50, 500, 400));
  auto* first = add(parent, new oPane, zone(10, 20, 110, 70));
  auto* second = add(parent, new oPane, zone(0, 0, 5, 5), {3, 4});
  EXPECT_EQ(parent->child, first);
  EXPECT_EQ(first->next, second);
  // An offset is the parent's offset plus the zone's corner less the origin: 100 + 10 - 0 is 110
  // here, and 100 + 0 - 3 is 97 for the second child.
  EXPECT_EQ(first->offset.x, 110);
  EXPECT_EQ(first->offset.y, 70);
  EXPECT_EQ(second->offset.x, 97);
  EXPECT_EQ(second->portzone.left, 3);
  // The portzone starts at the origin and has the size of the zone, so its bottom is 4 + 5.
  EXPECT_EQ(second->portzone.bottom, 9);
  EXPECT_EQ(first->size.x, 100);
  // By default the right and bottom edges follow the parent when it is resized, and the left and
  // top edges stay.
  EXPECT_TRUE(first->rightsticks && first->bottomsticks && !first->topsticks && !first->leftsticks);
}

TEST_F(Panes, ClicksGoToTheFirstChildHoldingThePointAndMissTheFarEdges) {
  auto* parent = add(oDesktop, new oPane, zone(0, 0, 500, 500));
  add(parent, new LogPane("a"), zone(10, 10, 50, 50));
  // Overlaps the first child between 30 and 50, where the child added first wins. The origin shows
  // in the logged points: 50,40 in the parent is 50 - 30 + 100 and 40 - 30 + 100 here, which is
  // 120,110.
  add(parent, new LogPane("b"), zone(30, 30, 80, 80), {100, 100});
  const struct {
    oPoint p;
    const char* event;
  } cases[] = {
      {{10, 10}, "a click 0,0"},   {{49, 49}, "a click 39,39"},     {{40, 40}, "a click 30,30"},
      {{50, 40}, "b click 120,110"}, {{40, 50}, "b click 110,120"}, {{80, 40}, nullptr},
      {{40, 80}, nullptr},
  };
  for (const auto& c : cases) {
    events.clear();
    parent->click(&c.p);
    EXPECT_EQ(events, c.event ? std::vector<std::string>{c.event} : std::vector<std::string>{}) << c.p.x << "," << c.p.y;
  }
  events.clear();
  const oPoint p = {79, 79};
  parent->rclick(&p);
  EXPECT_EQ(events, std::vector<std::string>{"b rclick 149,149"});
}

TEST_F(Panes, CursorQuestionsAnswerInTheAskingPanesCoordinates) {
  auto* parent = add(oDesktop, new oPane, zone(0, 0, 500, 500));
  add(parent, new oPane, zone(30, 40, 80, 90), {100, 100});
  // Starting at -1 shows that the zeros below were written by the call.
  int curs = -1;
  int32_t help = -1;
  oZone goodfor;
  const oPoint inside = {35, 45};
  parent->cursor(&inside, &curs, &help, &goodfor);
  EXPECT_EQ(curs, 0);
  EXPECT_EQ(help, 0);
  // The child's portzone runs from 100 to 150 both ways. Less the origin and plus the corner in
  // the parent, its left is 100 - 100 + 30 and its bottom 150 - 100 + 40.
  EXPECT_EQ(goodfor.left, 30);  // the child's portzone moved back
  EXPECT_EQ(goodfor.bottom, 90);
  const oPoint outside = {5, 5};
  parent->cursor(&outside, &curs, &help, &goodfor);
  // No child holds the point, so the answer is good for the parent's zone.
  EXPECT_EQ(goodfor.right, 500);
}

TEST_F(Panes, ConfirmCloseStopsAtTheChildThatRefuses) {
  auto* parent = add(oDesktop, new oPane, zone(0, 0, 100, 100));
  add(parent, new LogPane("a"), zone(0, 0, 1, 1));
  add(parent, new LogPane("b", false), zone(0, 0, 1, 1));
  add(parent, new LogPane("c"), zone(0, 0, 1, 1));
  EXPECT_FALSE(parent->confirmClose());
  // Children are asked in the order they were added, and c is not asked once b has refused.
  EXPECT_EQ(events, (std::vector<std::string>{"a asked", "b asked"}));
  auto* empty = add(oDesktop, new oPane, zone(0, 0, 1, 1));
  EXPECT_TRUE(empty->confirmClose());
}

TEST_F(Panes, ResizeMovesTheStickyEdges) {
  auto* parent = add(oDesktop, new oPane, zone(0, 0, 300, 300));
  auto* grows = add(parent, new oPane, zone(10, 20, 110, 70));
  auto* moves = add(parent, new oPane, zone(10, 200, 110, 250));
  // With both top and bottom following, the pane moves by the whole change in height and keeps its
  // size: 200 to 250 becomes 220 to 270.
  moves->topsticks = 1;
  moves->rightsticks = 0;
  auto* stays = add(parent, new oPane, zone(0, 0, 5, 5));
  stays->rightsticks = stays->bottomsticks = 0;
  const oPoint change = {10, 20};
  parent->resize(&change);
  // Only the right and bottom edges follow, so the pane grows by 10 and 20 while its corner and
  // offset stay where they were.
  EXPECT_EQ((std::vector<int32_t>{grows->subzone.left, grows->subzone.top, grows->subzone.right, grows->subzone.bottom}),
            (std::vector<int32_t>{10, 20, 120, 90}));
  EXPECT_EQ(grows->size.x, 110);
  EXPECT_EQ(grows->size.y, 70);
  EXPECT_EQ(grows->portzone.right, 110);
  EXPECT_EQ(grows->clipzone.bottom, 70);
  EXPECT_EQ(grows->offset.x, 10);
  EXPECT_EQ(grows->offset.y, 20);
  EXPECT_EQ(moves->subzone.top, 220);
  EXPECT_EQ(moves->subzone.bottom, 270);
  EXPECT_EQ(moves->size.y, 50);
  EXPECT_EQ(moves->offset.y, 220);
  EXPECT_EQ(moves->subzone.right, 110);
  EXPECT_EQ(stays->subzone.right, 5);
  EXPECT_EQ(stays->subzone.bottom, 5);
}

TEST_F(Panes, InvalidationIsCutToThePaneAndClimbs) {
  auto* parent = add(oDesktop, new LogPane("parent"), zone(0, 0, 300, 300));
  auto* c = add(parent, new oPane, zone(10, 20, 110, 70));
  const oZone part = {5, 5, 500, 15, 0, 0};
  c->invalidate(&part);
  const oZone outside = {200, 200, 300, 300, 0, 0};
  c->invalidate(&outside);
  c->invalidate(nullptr);
  // The first zone is cut to the pane's 100 by 50 and moved by 10,20, so its right edge is 100 +
  // 10. The second lies outside, and cutting only its far edges leaves right below left; this
  // empty zone is still passed up. A null zone stands for the whole pane.
  EXPECT_EQ(events, (std::vector<std::string>{"parent invalidate 15,25,110,35", "parent invalidate 210,220,110,70",
                                              "parent invalidate 10,20,110,70"}));
}

TEST_F(Panes, DeletingAPaneDeletesItsSubtreeAndRelinksItsSiblings) {
  auto* parent = add(oDesktop, new oPane, zone(0, 0, 300, 300));
  auto* a = add(parent, new LogPane("a"), zone(0, 0, 1, 1));
  auto* b = add(parent, new LogPane("b"), zone(0, 0, 1, 1));
  add(b, new LogPane("b1"), zone(0, 0, 1, 1));
  add(b, new LogPane("b2"), zone(0, 0, 1, 1));
  auto* c = add(parent, new LogPane("c"), zone(0, 0, 1, 1));
  delete b;
  // The body of a derived destructor runs before that of its base, so b logs its own end before
  // oPane deletes the children.
  EXPECT_EQ(events, (std::vector<std::string>{"b deleted", "b1 deleted", "b2 deleted"}));
  EXPECT_EQ(a->next, c);
  delete a;
  EXPECT_EQ(parent->child, c);
}

TEST_F(Panes, TheDesktopAnswersWindowRequestsItself) {
  EXPECT_FALSE(oDesktop->close());
  EXPECT_FALSE(oDesktop->needsRepaint(nullptr));
  std::string title = "x";
  oDesktop->getTitle(&title);
  EXPECT_EQ(title, "");
  // These last two calls have no result to compare; the test needs them only to return, the second
  // one with a null zone.
  oDesktop->birth();
  oDesktop->invalidate(nullptr);
}

TEST(AncientModifiers, AccentedVowelsLoseTheirAccent) {
  const struct {
    // 0xD7 and 0xF7 lie among the codes that change, from 0xC0 to 0xFC, yet must come back as they
    // are, so a plain range test would not do.
    unsigned char in, out;
  } cases[] = {{0xC4, 'A'}, {0xEB, 'e'}, {0xDD, 'Y'}, {0xC0, 'A'}, {0xFC, 'u'},
               {'Z', 'Z'},  {0xFF, 0xFF}, {0, 0},     {0xD7, 0xD7}, {0xF7, 0xF7}};
  for (const auto& c : cases) EXPECT_EQ(RemoveAncientModifierFromChar(c.in), c.out) << int{c.in};
}
}  // namespace
