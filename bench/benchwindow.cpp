#include "benchwindow.h"

#include "benchruntime.h"

#include "dialogs/dialoghooks.h"
#include "expr/predef.h"
#include "notebook/exprhooks.h"
#include "notebook/nbwindow.h"
#include "notebook/notebook.h"
#include "shell/menubar.h"

FileView* StartBenchNotebookWindow(const oZone& zone) {
  if (!StartBenchRuntime()) return nullptr;
  InitPredefTable();
  InstallDialogHooks();
  InstallNotebookHooks();
  oInitWindows();
  genInitRes();
  FileView* view = NewNotebookWindow(nullptr, &zone, true);
  SetActiveNotebook(view->notebook);
  ActiveNBView = view;
  ActiveView = view;
  return view;
}
