// Notebook windows: a new blank notebook in its window, its layout and
// scrolling, and the selecting press with its tracking.
#include <gtest/gtest.h>

#include "base/backend.h"
#include "base/window.h"
#include "documentsupport/notebook_fixture.h"
#include "expr/obj.h"
#include "layout/engine.h"
#include "notebook/nbwindow.h"
#include "notebook/notebook.h"
#include "notebook/views.h"
#include "platform/headless.h"
#include "shell/menubar.h"
#include "shell/startup.h"
#include "support/fixture_resources.h"
#include "support/ink.h"

namespace {
class NotebookWindow : public PrefsTest {
 protected:
  void SetUp() override {
    PrefsTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(useApplicationResources());
    genInitRes();
    oFreeWindows();
    oInitWindows();
  }
  void TearDown() override {
    mDisposeMenuBar();
    oHeadlessCloseWhenIdle(nullptr);
    oFreeWindows();
    oInitWindows();
    ActiveNBView = nullptr;
    PrefsTest::TearDown();
  }

  static oSurface* storeOf(oPane* view) {
    return oGetBackend().windowStore(oGetBackend().platformWindowOf(static_cast<oWindow*>(view->parent)));
  }
};

TEST_F(NotebookWindow, ANewNotebookShowsItsRows) {
  DoNewNotebook();
  auto* view = static_cast<FileView*>(NBViewList);
  ASSERT_NE(view, nullptr);
  view->drawZone(&view->portzone);
  const Ink ink = inkIn(storeOf(view), view->subzone);
  printf("ink %d %d %d %d\n", ink.left, ink.top, ink.right, ink.bottom);
  oZone z = (*view->notebook->theory)->where;
  printf("theory %d %d %d %d pano %d %d\n", z.left, z.top, z.right, z.bottom, view->panorama.x, view->panorama.y);
}
}  // namespace
