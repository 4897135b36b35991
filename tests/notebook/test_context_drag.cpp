// The notebook tells a scroll pane's drag that its press opened a context
// menu: the drag ends at once, as released, and the flag is cleared.
#include <gtest/gtest.h>

#include "base/window.h"
#include "documentsupport/notebook_fixture.h"
#include "notebook/commands.h"
#include "platform/eventqueue.h"

namespace {
int drags = 0, releases = 0;
// A drag that goes on lets the button go at its first poll.
void countDrag(oPoint*) {
  ++drags;
  oMouse().down = false;
}
void countRelease(oPoint*) { ++releases; }
void noGhost(oPoint*) {}

TEST_F(PrefsTest, AContextMenuPressEndsAScrollPanesDragAndIsTaken) {
  drags = releases = 0;
  auto* pane = new oScrollPane;
  const oZone loc = {100, 100, 515, 415, 0, 0};
  pane->initScrollPane("drag", &loc, 7);
  pane->panorama = {1000, 1000};
  mCurrentContextMenu = 1;
  oMouse().down = true;
  pane->track(countDrag, countRelease, noGhost, 0);
  EXPECT_EQ(drags, 0);
  EXPECT_EQ(releases, 1);
  EXPECT_EQ(mCurrentContextMenu, 0);
  delete pane->parent;
}
}  // namespace
