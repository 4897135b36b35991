// What the engine tells the document and its views when it changes trees,
// theories, the selection or variables, and the questions it asks the
// user. The document layer installs its own hooks at start-up; until then
// every notification does nothing, the digits of reals are the default
// ones and every question is declined.
#pragma once

#include <cstdint>

struct Obj;
struct oZone;
class oGraphPort;
class oObject;

class ExprDocumentHooks {
 public:
  virtual ~ExprDocumentHooks() = default;

  // Re-layout and drawing. The node changed: it is laid out again and what
  // moved is redrawn.
  virtual void reLayOut(Obj** obj);
  // The node is to be laid out again, without redrawing yet.
  virtual void markForReLayout(Obj** obj);
  // The node changed by an edit: laid out again and redrawn at once.
  virtual void reLayOutAndDraw(Obj** obj);
  // Every node of the active document is to be laid out and drawn again.
  virtual void reLayOutDocument();
  // The node's zone is to be drawn again.
  virtual void redraw(Obj** obj);
  // Shows (true) or hides the highlight of the active selection.
  virtual void highlightSelection(bool on);
  // Takes the blinking caret away.
  virtual void hideCaret();
  // The views of the active document are resized; the active one scrolls
  // to show the node (or the zone).
  virtual void scrollToShow(Obj** obj, int32_t whole, oZone* zone);
  // Measures the name of a variable definition at the three size steps.
  virtual void measureVarName(Obj** vardef);
  // Draws an expression centred in the zone through the port (the extra
  // item of the error dialog).
  virtual void drawErrorObj(Obj** obj, oGraphPort* port, oZone* zone);
  // Draws DialogWidgetObj in the dialog's expression widget through the
  // port; false when nothing was drawn.
  virtual bool drawDialogObj(oGraphPort* port);
  // The significant digits reals are shown with in the document being laid
  // out.
  virtual int shownDigits();
  // The variables of the active document changed (the palette of names
  // follows them).
  virtual void variablesChanged();

  // The document. The active document has unsaved changes.
  virtual void activeDocumentChanged();
  // The document (of a main theory) has unsaved changes.
  virtual void documentChanged(oObject* document);
  // Undo: what a command is about to change is saved before it changes.
  virtual void elevateUndo(Obj** obj);
  virtual void undoSavePropInsert(Obj** prop);
  virtual void undoSavePropDelete(Obj** prop);
  virtual void resetUndo();
  // Ends the editing of a comment, if one is being edited.
  virtual void endCommentEditing();
  // The props of the theory (and of its sub-theories) that depend on prop
  // are to be derived again; deleting when prop is being deleted.
  virtual void invalidateDependents(Obj** theory, Obj** prop, bool deleting);
  // The prop is being disposed of: the picture cached for it goes.
  virtual void releaseCachedPicture(Obj** prop);
  // The conclusion is being disposed of: no queue of lines to derive
  // again may keep it.
  virtual void conclusionDisposing(Obj** conclusion);

  // Graphs and comments, whose copies and disposal need their owners.
  // The byte copy of a grid plot is to share no row of the source's grid
  // cache.
  virtual void gridCacheCopied(Obj** copy);
  // The grid plot is being disposed of: its grid cache goes (without the
  // document: the cache block alone, as it has no rows).
  virtual void releaseGridCache(Obj** grid);
  // The graph is being disposed of: moving graphs stop and its animation
  // frames are forgotten.
  virtual void graphDisposing(Obj** graph);
  // A new comment prop copying the comment (without the document: a copy
  // of the node without a comment record).
  virtual Obj** duplicateComment(Obj** comment);
  // The comment is being disposed of: its record goes; the node stays for
  // the caller.
  virtual void disposeComment(Obj** comment);

  // Questions. How to declare a name met while compiling that is the short
  // name of meanings predefined ids (0 to 3, displayid1 to displayid3):
  // the answer is one of the kDeclare codes of expr/variables.h, *varClass
  // the class chosen (on entry the one proposed). Declined:
  // kDeclareStopAsking.
  virtual int askDeclaration(int32_t meanings, int32_t* varClass);
  // The name of a new variable behaving as the predefined id, free in the
  // theory, into name (kShortNameSize bytes, the stored form); false when
  // the user cancels.
  virtual bool askPredefName(int32_t id, Obj** theory, char* name);
};

// The hooks in force: the installed ones, else those that do nothing.
ExprDocumentHooks& DocumentHooks();
// Installs hooks (null: those that do nothing again); the caller keeps
// them alive while they are installed.
void InstallDocumentHooks(ExprDocumentHooks* hooks);
