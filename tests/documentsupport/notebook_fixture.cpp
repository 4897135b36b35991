#include "documentsupport/notebook_fixture.h"

#include "base/window.h"
#include "expr/predef.h"
#include "layout/engine.h"
#include "layout/highlight.h"
#include "layout/ports.h"
#include "layout/snoop.h"
#include "layout/updateprefs.h"
#include "notebook/nbwindow.h"
#include "numeric/stack.h"
#include "platform/headless.h"
#include "shell/menubar.h"
#include "shell/startup.h"
#include "support/fixture_resources.h"

void ResetDocumentToStartingState() {
  ResetEngineToStartingState();
  hiliteon = 0;
  ResetBlink();
  ResetRandomSeeds();
  theSize = 0;
  tWidth = tHeight = tMath = 0;
  tWhere = {};
  here = {};
  VisDrawArea = {};
  DrawPort = nullptr;
  SizePort = nullptr;
}

void PrefsTest::SetUp() {
  ModelTest::SetUp();
  DefaultPrefs(&prefs);
  SetUpdatePrefs(&prefs);
}

void PrefsTest::TearDown() {
  UpdatePrefs = nullptr;
  UpdateSize = nullptr;
  ModelTest::TearDown();
}

void ProgramStartTest::SetUp() {
  PrefsTest::SetUp();
  ASSERT_NO_FATAL_FAILURE(useApplicationResources());
  InitPredefTable();
  InitNumStack();
  oFreeWindows();
  oInitWindows();
  genInitRes();
}

FileView* ProgramStartTest::newNotebook() {
  DoNewNotebook();
  auto* view = static_cast<FileView*>(NBViewList);
  static_cast<oWindow*>(view->parent)->activate();
  return view;
}

Obj** ProgramStartTest::lastProp(Notebook* notebook) {
  return Slot(notebook->theory, (*notebook->theory)->count - 1);
}

void ProgramStartTest::TearDown() {
  oFreeWindows();
  mDisposeMenuBar();
  oHeadlessCloseWhenIdle(nullptr);
  oInitWindows();
  ActiveNBView = nullptr;
  FreePredefTable();
  FreeNumStack();
  oCloseResourceFile();
  PrefsTest::TearDown();
}
