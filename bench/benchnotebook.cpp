/*
 * Readies the run-time, tables and hooks before constructing the notebook, which the caller
 * receives and nothing here deletes.
 */
#include "benchnotebook.h"

#include "benchruntime.h"

#include "expr/predef.h"
#include "notebook/exprhooks.h"
#include "notebook/notebook.h"
#include "numeric/stack.h"

Notebook* StartBenchNotebook() {
  if (!StartBenchRuntime()) return nullptr;
  InitPredefTable();
  InitNumStack();
  InstallNotebookHooks();
  Notebook* notebook = new Notebook;
  SetActiveNotebook(notebook);
  return notebook;
}
