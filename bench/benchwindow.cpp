/*
 * Opens an untitled notebook in a window and can fill it with numbered equations. The window start
 * makes the view and its notebook the active ones through globals; the lines start builds on it,
 * appends its assumptions to the notebook's theory, compiles once after the last and selects them.
 */
#include "benchwindow.h"

#include "benchruntime.h"

#include "dialogs/dialoghooks.h"
#include "expr/compile.h"
#include "expr/conclusion.h"
#include "expr/construct.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/selection.h"
#include "expr/theory.h"
#include "expr/variables.h"
#include "expr/predef.h"
#include "notebook/exprhooks.h"
#include "notebook/nbwindow.h"
#include "notebook/notebook.h"
#include "notebook/quit.h"
#include "shell/menubar.h"

FileView* StartBenchNotebookWindow(const oZone& zone) {
  if (!StartBenchRuntime()) return nullptr;
  InstallDialogHooks();
  InstallNotebookHooks();
  oInitWindows();
  genInitRes();
  oStart();
  FileView* view = NewNotebookWindow(nullptr, &zone, true);
  SetActiveNotebook(view->notebook);
  ActiveNBView = view;
  ActiveView = view;
  return view;
}

Notebook* StartBenchLinesWindow(const oZone& zone, int lines) {
  FileView* view = StartBenchNotebookWindow(zone);
  if (!view) return nullptr;
  Obj** theory = view->notebook->theory;
  Declare("x", 2, theory);
  for (int i = 0; i < lines; ++i) AppendProp(NewAssum(nEqual(MakeVarRef(NameLookup(theory, "x")), NewInt(i))), theory);
  Compile(theory);
  int32_t n = 0;
  for (int32_t i = FirstProp(theory); i < (*theory)->count && n < kMaxSelItems; ++i)
    TheSelection[n++] = {(*theory)->data.subobj[i], kSelWhole};
  // The null entry ends the selection, so it goes right after the last item filled.
  TheSelection[n] = {nullptr, 0};
  return view->notebook;
}
