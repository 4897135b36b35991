#include "benchnotebook.h"

#include "benchruntime.h"

#include "base/window.h"
#include "dialogs/dialoghooks.h"
#include "expr/predef.h"
#include "notebook/exprhooks.h"
#include "notebook/nbwindow.h"
#include "notebook/notebook.h"
#include "shell/menubar.h"

FileView* StartBenchNotebookWindow() {
  if (!StartBenchRuntime()) return nullptr;
  InitPredefTable();
  InstallDialogHooks();
  InstallNotebookHooks();
  oInitWindows();
  genInitRes();
  const oZone zone = {0, 30, 800, 600, 0, 0};
  FileView* view = NewNotebookWindow(nullptr, &zone, true);
  SetActiveNotebook(view->notebook);
  ActiveNBView = view;
  ActiveView = view;
  return view;
}
