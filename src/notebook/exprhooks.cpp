/*
 * Connects the expression engine to the notebook, layout, undo and graph code. The engine calls
 * the virtual methods of ExprDocumentHooks, and the single object defined here passes the calls on
 * to functions of those layers, keeping no state of its own. InstallNotebookHooks registers that
 * object, and beside it plain functions for context menus and invalid pictures, so it has to run
 * before anything relies on these calls.
 */
#include "notebook/exprhooks.h"

#include "base/assert.h"
#include "graphs/graphequiv.h"
#include "base/nativeport.h"
#include "dialogs/declare.h"
#include "dialogs/palette.h"
#include "dialogs/predefname.h"
#include "expr/hooks.h"
#include "graphs/animation.h"
#include "graphs/grids.h"
#include "graphs/macrographs.h"
#include "graphs/pxcache.h"
#include "graphs/redraw.h"
#include "layout/centred.h"
#include "layout/desize.h"
#include "layout/dialogwidget.h"
#include "layout/highlight.h"
#include "layout/updateprefs.h"
#include "layout/varsizes.h"
#include "notebook/commands.h"
#include "notebook/comment.h"
#include "notebook/dependencies.h"
#include "notebook/nbstart.h"
#include "notebook/notebook.h"
#include "notebook/notebookmanips.h"
#include "notebook/replay.h"
#include "notebook/undo.h"
#include "notebook/views.h"
#include "platform/desktop.h"

namespace {
class NotebookHooks final : public ExprDocumentHooks {
 public:
  void reLayOut(Obj** obj) override { DeSizeObj(obj); }
  void markForReLayout(Obj** obj) override { LiteDeSize(obj); }
  void reLayOutAndDraw(Obj** obj) override { DeSizeNDraw(obj); }
  // The engine names no document here, so the active notebook is the one laid out again.
  void reLayOutDocument() override { DeSizeNotebook(ActiveNotebook); }
  void redraw(Obj** obj) override { DeDrawObj(obj); }
  void highlightSelection(bool on) override { HiliteSel(on); }
  void hideCaret() override { ResetBlink(); }
  void scrollToShow(Obj** obj, int32_t whole, oZone* zone) override { ResizeToBirddog(obj, whole, zone); }
  void measureVarName(Obj** vardef) override { SetVarSizes(vardef, nullptr); }
  void drawErrorObj(Obj** obj, oGraphPort* port, oZone* zone) override { DrawCentred(obj, port, zone); }
  bool drawDialogObj(oGraphPort* port) override { return DrawDialogWidgetObj(port); }
  int shownDigits() override {
    // The digit count comes from whatever settings UpdatePrefs points to, so they must be set
    // before an expression asks for it.
    oASSERT(UpdatePrefs);
    return UpdatePrefs->digits;
  }
  void variablesChanged() override { LayoutNamesInPalette(); }

  void activeDocumentChanged() override { ChangeNotebook(); }
  // The cast is unchecked: the engine sees documents only as oObject, and what it passes must be a
  // Notebook.
  void documentChanged(oObject* document) override { SetNotebookChanged(static_cast<Notebook*>(document), 1); }
  void elevateUndo(Obj** obj) override { ElevateUndo(obj); }
  void undoSavePropInsert(Obj** prop) override { UndoSavePropIns(prop); }
  void undoSavePropDelete(Obj** prop) override { UndoSavePropDel(prop); }
  void resetUndo() override { ResetUndo(); }
  void endCommentEditing() override { ZeroComment(); }
  void invalidateDependents(Obj** theory, Obj** prop, bool deleting) override { DQScan(theory, prop, deleting); }
  void releaseCachedPicture(Obj** prop) override { DePxCache(prop); }
  // A conclusion may still be queued to be derived again; it leaves the queue before it goes, so
  // that the queue does not keep a handle to a disposed object.
  void conclusionDisposing(Obj** conclusion) override { ForgetQueuedConclusion(conclusion); }
  void gridCacheCopied(Obj** copy) override { duGridCache(copy); }
  void releaseGridCache(Obj** grid) override { diGridCache(grid); }
  void graphDisposing(Obj** graph) override {
    // A graph can be known in several places at once: the queue, the picture cache and the
    // animation code. Each is told while the handle is still valid, so a new place that remembers
    // graphs needs its call here too.
    ForgetQueuedGraph(graph);
    DePxCache(graph);
    ForgetMovingGraph(graph);
    StopMovingGraphs();
    InvalidateAnimatedGraph(graph);
  }
  Obj** duplicateComment(Obj** comment) override { return DuplicateComment(comment); }
  void disposeComment(Obj** comment) override { DisposeComment(comment); }

  int askDeclaration(int32_t meanings, int32_t* varClass) override { return AskDeclaration(meanings, varClass); }
  bool askPredefName(int32_t id, Obj** theory, char* name) override { return AskPredefName(id, theory, name); }
};

// Its address is handed out at installation, so it must last as long as the engine may call it;
// hence an object of the namespace, not a local.
NotebookHooks hooks;

// A scroll pane's drag asks whether its press opened a context menu.
bool takeContextMenuPress() {
  // Reading clears the mark, so one opened menu is reported once: the first call after it gives
  // true, the next false unless another menu has opened.
  const bool opened = mCurrentContextMenu != 0;
  mCurrentContextMenu = 0;
  return opened;
}
}  // namespace

void InstallNotebookHooks() {
  InstallDocumentHooks(&hooks);
  oSetContextMenuOpenedHook(takeContextMenuPress);
  InstallNotebookManipulationHooks();
  InstallMacroGraphs();
  InstallGraphEquivalence();
  oSetPicturesInvalidHook(oInvalidatePixMaps);
}
