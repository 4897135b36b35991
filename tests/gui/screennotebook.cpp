/*
 * Runs the program's startup inside the test process and puts notebooks on the real display. SetUp
 * installs the hooks and the GTK back end before it opens that display; TearDown ends by going
 * back to the headless back end. The separate Xlib connection in display serves to sync with the
 * server and to watch windows settle.
 */
#include "gui/screennotebook.h"

#include "base/backend.h"
#include "base/breath.h"
#include "base/window.h"
#include "gui/xscreen.h"
#include "dialogs/dialoghooks.h"
#include "expr/compile.h"
#include "expr/selection.h"
#include "layout/engine.h"
#include "notebook/exprhooks.h"
#include "notebook/nbwindow.h"
#include "notebook/notebook.h"
#include "notebook/quit.h"
#include "notebook/views.h"
#include "platform/gtk.h"
#include "platform/headless.h"
#include "shell/menubar.h"
#include "shell/startup.h"
#include "support/fixture_resources.h"
#include "support/trees.h"

void ScreenNotebookTest::SetUp() {
  DesktopTest::SetUp();
  ASSERT_NO_FATAL_FAILURE(useApplicationResources());
  InstallDialogHooks();
  InstallNotebookHooks();
  oInstallGtkBackend();
  ASSERT_TRUE(oGetBackend().openDisplay());
  genInitRes();
  oStart();
  display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr);
}

void ScreenNotebookTest::TearDown() {
  mWeAreInFront = 0;
  ActiveNBView = nullptr;
  ActiveView = nullptr;
  oFreeWindows();
  oInitWindows();
  mDisposeMenuBar();
  oGetBackend().flushEvents(kEveryEvent);
  // Still null when SetUp stopped early, since TearDown runs even then.
  if (display) XCloseDisplay(display);
  oInstallHeadlessBackend();
  mNextActiveWindow = nullptr;
  mFrontmostWindow = nullptr;
  oEnd();
  DesktopTest::TearDown();
}

std::string ScreenNotebookTest::titleOf(oPane* view) {
  std::string title;
  view->getTitle(&title);
  return title;
}

oZone ScreenNotebookTest::onScreen(FileView* view, Obj** node) {
  SettWhere(node);
  oZone z = tWhere;
  const oWindow* window = static_cast<const oWindow*>(view->parent);
  // Window offset plus view offset less scroll: with 100, 10 and 30, a node at 50 lands at 50 +
  // 100 + 10 - 30 = 130.
  oOffsetZone(&z, window->subzone.left + view->subzone.left - view->portzone.left,
              window->subzone.top + view->subzone.top - view->portzone.top);
  return z;
}

void ScreenNotebookTest::settle() {
  const auto pass = [this] {
    EXPECT_EQ(oPROTECT(ProgramEvent()), 0);
    XSync(display, False);
  };
  const std::vector<Window> own = SettlingWindows(display, true);
  // Without a window to watch, one pass has to do.
  if (own.empty()) pass();
  else EXPECT_TRUE(AwaitSettled(display, own.front(), pass)) << "the program here settles";
}

FileView* ScreenNotebookTest::shownNotebook(const std::string& props, const oZone& zone) {
  mWeAreInFront = 1;
  FileView* view = NewNotebookWindow(nullptr, &zone, true);
  // Active only while the content is added, compiled and sized; runUntil then waits up to 60
  // passes for ActiveNBView to become this view.
  SetActiveNotebook(view->notebook);
  AddProps(view->notebook->theory, props);
  Compile(view->notebook->theory);
  ZeroTheSel();
  ResizeToScrollPort(view, view->notebook, nullptr, kSelWhole, nullptr);
  ResetActiveNotebook();
  view->birth();
  EXPECT_TRUE(runUntil([&] { return ActiveNBView == view; }));
  settle();
  return view;
}
