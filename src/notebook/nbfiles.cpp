#include "notebook/nbfiles.h"

#include <sys/file.h>

#include <cstdio>
#include <string>

#include "base/backend.h"
#include "base/breath.h"
#include "base/error.h"
#include "base/errordialog.h"
#include "base/events.h"
#include "base/filekinds.h"
#include "base/fileops.h"
#include "base/istream.h"
#include "base/menus.h"
#include "base/ostream.h"
#include "base/reals.h"
#include "base/specialfolders.h"
#include "base/window.h"
#include "dialogs/revert.h"
#include "expr/compile.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/selection.h"
#include "expr/theory.h"
#include "layout/desize.h"
#include "layout/ports.h"
#include "layout/updateprefs.h"
#include "notebook/commands.h"
#include "notebook/fields.h"
#include "notebook/filewriter.h"
#include "notebook/lock.h"
#include "notebook/menustate.h"
#include "notebook/nbstart.h"
#include "notebook/nbwindow.h"
#include "notebook/notebook.h"
#include "notebook/quit.h"
#include "notebook/textreader.h"
#include "notebook/textwriter.h"
#include "notebook/views.h"

namespace {
// An emergency quit saves a changed notebook beside its document under its
// name cut to this many characters and " rec".
constexpr size_t kLifeboatNameLength = 27;
// Auto-save writes once the points since the last save times the idle
// passes since the last user action pass this.
constexpr int32_t kAutoSaveThreshold = 10000;
// The sizes layout falls back on once a notebook that failed to read is
// gone, so that nothing reads its settings.
constexpr oCoord kFallbackSizes[3] = {14, 10, 9};
// The open chooser offers notebooks and stationery (and all files).
constexpr char kNotebookKinds[] = "nN";

// While the template of a new notebook is read, a read error is raised
// rather than shown: the blank notebook takes its place without a word.
// The new window goes where new windows go, as a blank one would, not
// where the template's window record says.
bool readingTemplate = false;

oWindow* windowOf(FileView* view) { return static_cast<oWindow*>(view->parent); }

void closeLock(FileView* view) {
  if (!view->lockfile) return;
  std::fclose(view->lockfile);
  view->lockfile = nullptr;
}

// Holds the document open for appending, with an exclusive lock that other
// programs (and other runs of this one) see; false when either fails.
bool holdQuietly(FileView* view) {
  const int16_t code = oPROTECT({
    FILE* file = oFileOpen(view->filename, "a");
    if (flock(fileno(file), LOCK_EX | LOCK_NB) != 0) {
      std::fclose(file);
      oError(kErrCannotHoldDocument);
    }
    view->lockfile = file;
  });
  if (!code) return true;
  oDropError();
  view->lockfile = nullptr;
  return false;
}

// Failing to hold the document makes the view untitled and shows 13332.
void holdDocument(FileView* view) {
  if (holdQuietly(view)) return;
  view->untitled = 1;
  oErrorDialog(kErrCannotHoldDocument);
}

// The view's item of the Window menu takes the name, and its window the
// title that goes with the view's file.
void retitle(FileView* view, const char* name) {
  oDeleteMenuItem(kWindowMenu, view);
  oNewMenuItemUnicode(kWindowMenu, 0, name, WindowMenuItemHandler, view);
  oSetCheckMenuItem(kWindowMenu, WindowMenuItemHandler, view, view == ActiveNBView);
  ShowNotebookTitle(view);
}

// The save chooser proposes the view's name, with the notebook ending
// when the name has no ending of its own ("Untitled 1.vsk").
uint8_t promptForName(FileView* view, int32_t prompt) {
  const char* text = oGetString(prompt);
  oFilename name = view->filename;
  if (!oKindOfExtension(name.get_name())) name.set_name(name.get_name() + getEndingForType(kNotebookKinds[0]));
  if (!oSaveFileDialog(text ? text : "", &name)) return 0;
  view->filename = name;
  retitle(view, oGetFriendlyFilename(view->filename).c_str());
  view->untitled = 0;
  return 1;
}

// Saves the view, asking for a name first when it is untitled.
uint8_t saveAsking(FileView* view) {
  if (view->untitled) return promptForName(view, kSavePrompt) && view->save();
  return view->save();
}

// On an emergency quit the view saves beside its file, under its name cut
// to kLifeboatNameLength characters and " rec".
void takeRecoveryName(FileView* view) {
  const std::string name = oGetFriendlyFilename(view->filename).substr(0, kLifeboatNameLength);
  oConstructFilename(&view->filename, &view->filename, name.c_str(), " rec");
  ShowNotebookTitle(view);
}

void giveBackName(FileView* view, const oFilename& name) {
  view->filename = name;
  ShowNotebookTitle(view);
}

// The save that the save-changes question asks for as the window closes: a
// recovery copy is written as the notebook stands, its lock kept; a locked
// notebook is unlocked by its password first. False when nothing was saved.
bool saveAtClose(FileView* view) {
  if (Lifeboats) return view->save();
  if (view->notebook->encryptLock && !AskToUnlock(view->notebook)) return false;
  return saveAsking(view);
}

// Whether the window of a changed notebook may close: the save-changes
// question, and the save it asks for.
bool changesSettled(FileView* view) {
  switch (oSaveChangesDialogCFString(oGetFriendlyFilename(view->filename))) {
    case 0: return false;
    case 1: return saveAtClose(view);
    default: return true;
  }
}

FileView* viewOnFile(const oFilename* filename) {
  for (NotebookView* v = NBViewList; v; v = v->nextView) {
    auto* view = static_cast<FileView*>(v);
    if (oFilenamesEqual(view->filename, *filename)) return view;
  }
  return nullptr;
}

bool lastPropIsEmptyAssumption(Obj** theory) {
  const int32_t count = (*theory)->count;
  if (count <= FirstProp(theory)) return false;
  Obj** last = Slot(theory, count - 1);
  return (*last)->type == 'A' && (*last)->count > 0 && IsUnk(Slot(last, 0));
}

// The Option key, while an open command reads, for the reader's fields and
// for ReadInSafely.
class ReadingWithOptionKey {
 public:
  explicit ReadingWithOptionKey(bool held) : before(ReadingWithOption) { ReadingWithOption = held; }
  ~ReadingWithOptionKey() { ReadingWithOption = before; }
  ReadingWithOptionKey(const ReadingWithOptionKey&) = delete;
  ReadingWithOptionKey& operator=(const ReadingWithOptionKey&) = delete;

 private:
  bool before;
};
}  // namespace

bool OptionKeyHeld() {
  oEventRecord now;
  oGetBackend().eventAvail(0, &now);
  return mOptionModifier || (now.modifiers & kOptionKey) != 0;
}

bool Notebook::save(const oFilename* filename, oScrollPane* view) {
  if (!Lifeboats) CheckForEnkryptedNotebook(this);
  oOStream* const outer = putstream;
  oOFileStream* stream = nullptr;
  const int16_t code = oPROTECT({
    stream = oNewOFileStream(filename, false);
    putstream = stream;
    WriteOutFile(view, this);
    oOFileStream* const written = stream;
    stream = nullptr;
    written->close();
  });
  putstream = outer;
  if (code) {
    if (stream) stream->abandon();
    oErrorDialog(code);
    oDropError();
    return false;
  }
  if (filename->get_name().find(".vkp") != std::string::npos) oSetFileType(*filename, 'P', 'p');
  else oSetFileType(*filename, mOptionModifier ? 't' : 'n', 't');
  SetNotebookChanged(this, 0);
  return true;
}

// The lock is let go while the file is replaced, then the new file is held
// again, so the window keeps its document from other programs; after a
// failed save the old file is held again where it can be, without a word
// more than the save's own error.
bool FileView::saveUnderName(const oFilename* name) {
  closeLock(this);
  const bool saved = notebook->save(name, this);
  if (untitled) return saved;
  if (saved) {
    holdDocument(this);
  } else {
    holdQuietly(this);
  }
  return saved;
}

bool FileView::save() {
  if (!saveUnderName(&filename)) return false;
  notebook->autoSavePoints = 0;
  return true;
}

uint8_t FileView::confirmClose() {
  EndApplyingIn(notebook);
  if (notebook->nviews > 1) return 1;
  const oFilename ownName = filename;
  if (Lifeboats) takeRecoveryName(this);
  if (notebook->changed && !changesSettled(this)) {
    if (Lifeboats) giveBackName(this, ownName);
    return 0;
  }
  closeLock(this);
  return 1;
}

void ReLabelWindowsMenu(const char* newname) {
  if (ActiveNBView) retitle(static_cast<FileView*>(ActiveNBView), newname);
}

uint8_t PromptForName(int32_t prompt) {
  return ActiveNBView ? promptForName(static_cast<FileView*>(ActiveNBView), prompt) : 0;
}

uint8_t DoSaveAsNotebook() {
  auto* view = static_cast<FileView*>(ActiveNBView);
  return view && promptForName(view, kSavePrompt) && view->save();
}

uint8_t DoSaveNotebook() { return ActiveNBView ? saveAsking(static_cast<FileView*>(ActiveNBView)) : 1; }

uint8_t DoCloseNotebook() { return ActiveNBView ? windowOf(static_cast<FileView*>(ActiveNBView))->close() : 1; }

FileView* OpenFileView(const oFilename* filename, bool untitled) {
  if (FileView* open = viewOnFile(filename)) {
    windowOf(open)->focus();
    return open;
  }
  switch (oGetFileType(*filename)) {
    case 'c': return nullptr;
    case 'h': oOpenUsingDoubleClick(*filename); return nullptr;
    case 'N': return openFV(filename, true);
    default: return openFV(filename, untitled);
  }
}

FileView* openFV(const oFilename* filename, bool untitled) {
  oIStream* const in = oNewIFileStream(filename);
  oIStream* const outer = getstream;
  getstream = in;
  DocumentWindow window;
  const int16_t head = oPROTECT(ReadDocumentHead(&window));
  if (head) {
    getstream = outer;
    in->close();
    oError(head);
  }
  // The reader reads the head again with the rest.
  in->seek(0);
  FileView* view = NewNotebookWindow(filename, readingTemplate ? nullptr : &window.zone, untitled);
  ActiveNBView = nullptr;
  ActiveView = nullptr;
  SetActiveNotebook(view->notebook);
  view->setPanorama(window.extent.x, window.extent.y, &window.scroll, false);
  view = ReadInSafely(view);
  ResetActiveNotebook();
  getstream = outer;
  in->close();
  if (!view) return nullptr;
  if (!view->untitled) holdDocument(view);
  SpankBaby(view);
  return view;
}

FileView* ReadInSafely(FileView* view) {
  DocumentWindow window;
  const int16_t code = oPROTECT(ReadDocument(view->notebook, getstream, &window));
  // What reading typed is no user's work towards auto-save.
  view->notebook->autoSavePoints = 0;
  if (!code) return view;
  SetNotebookChanged(view->notebook, 0);
  delete windowOf(view);
  UpdateSize = kFallbackSizes;
  if (readingTemplate) oError(code);
  ReportOpenError(code);
  oDropError();
  return nullptr;
}

void SpankBaby(FileView* view) {
  Notebook* notebook = view->notebook;
  SetUpdatePrefs(&notebook->prefs);
  SetDrawPort(view);
  SetActiveNotebook(notebook);
  const int16_t code = oPROTECT(VirginCompile(notebook->theory));
  if (code && code != kErrInterrupted) oErrorDialog(code);
  if (code) oDropError();
  if (lastPropIsEmptyAssumption(notebook->theory)) {
    ZeroTheSel();
    Select(Slot(Slot(notebook->theory, (*notebook->theory)->count - 1), 0), kSelWhole);
  }
  ShowNotebookTitle(view);
  oInSpankBaby = 1;
  DeSizeObj(notebook->theory);
  ResizeToScrollPort(view, notebook, nullptr, kSelWhole, nullptr);
  ResetActiveNotebook();
  view->birth();
  windowOf(view)->activate();
  oInSpankBaby = 0;
}

bool OpenNewNotebookTemplate() {
  oFilename name;
  oGetNewNotebook(&name);
  FileView* view = nullptr;
  readingTemplate = true;
  const int16_t code = oPROTECT(view = OpenFileView(&name, true));
  readingTemplate = false;
  if (code) oDropError();
  return view != nullptr;
}

void DoOpenNotebook() {
  const bool heldAtCommand = OptionKeyHeld();
  oFilename file;
  const char* prompt = oGetString(kOpenPrompt);
  if (!oOpenFileDialog(prompt ? prompt : "", &file, kNotebookKinds)) return;
  ReadingWithOptionKey option(heldAtCommand || OptionKeyHeld());
  OpenFileView(&file, false);
}

void DoRevert() {
  auto* old = static_cast<FileView*>(ActiveNBView);
  if (!old) return;
  ConfirmRevertAnswers answers;
  if (!DoConfirmRevertDialog(&answers)) return;
  const uint8_t untitled = old->untitled;
  const uint8_t scratchpad = old->scratchpad;
  const oFilename file = untitled && !old->totallyMadeUp ? old->originalName : old->filename;
  closeLock(old);
  FileView* view = nullptr;
  const int16_t code = oPROTECT(view = openFV(&file, untitled));
  if (code) {
    oInfoDialog(kMsgRevertFailed);
    oDropError();
  }
  if (view) {
    view->scratchpad = scratchpad;
    view->untitled = untitled;
  }
  SetNotebookChanged(old->notebook, 0);
  windowOf(old)->close();
}

uint8_t Notebook::bgsaving() {
  if (!prefs.autoSaveMode) return 0;
  ++timesince;
  for (NotebookView* v = NBViewList; v; v = v->nextView) {
    Notebook* nb = v->notebook;
    if ((nb->encryptKey && nb->encryptLock) || static_cast<int64_t>(nb->autoSavePoints) * nb->timesince <= kAutoSaveThreshold) continue;
    oBeep();
    // A failed save keeps its points and waits for the next idle stretch.
    if (!static_cast<FileView*>(v)->save()) nb->timesince = 0;
  }
  return 1;
}

void DoAutoSave() {
  if (!ThePrefs) return;
  ThePrefs->autoSaveMode = ThePrefs->autoSaveMode ? 0 : 1;
  ActualizePrefs();
}
