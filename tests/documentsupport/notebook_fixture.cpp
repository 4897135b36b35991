/*
 * Builds up and takes down the program state that document tests run in, in layers: settings
 * record, started program, notebooks read from text. Each SetUp that extends another relies on the
 * base's work, and each TearDown undoes its own layer before calling the base's. Much of the state
 * is global, so a separate reset puts those globals back to their starting values.
 */
#include "documentsupport/notebook_fixture.h"

#include "base/backend.h"
#include "base/istream.h"
#include "base/window.h"
#include "dialogs/palette.h"
#include "dialogs/palettefaces.h"
#include "dialogs/palettegrid.h"
#include "dialogs/selftest.h"
#include "documentsupport/written.h"
#include "eqedit/catalogue.h"
#include "eqedit/command.h"
#include "expr/compile.h"
#include "expr/predef.h"
#include "layout/engine.h"
#include "layout/highlight.h"
#include "layout/ports.h"
#include "layout/snoop.h"
#include "layout/typing.h"
#include "layout/updateprefs.h"
#include "notebook/commentedit.h"
#include "notebook/docversion.h"
#include "notebook/fields.h"
#include "notebook/filewriter.h"
#include "notebook/menustate.h"
#include "notebook/nbwindow.h"
#include "numeric/stack.h"
#include "output/paginate.h"
#include "output/printing.h"
#include "output/printsession.h"
#include "platform/eventqueue.h"
#include "platform/headless.h"
#include "shell/menubar.h"
#include "shell/startup.h"
#include "support/fixture_resources.h"

// The engine is reset first, then the document layer's globals on top of it.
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
  eResetCommandState();
  getstream = nullptr;
  Fortranish = FromFile = FromKeyboard = 0;
  ReadingVersion = VersionReadIn = 0;
  ForgetVersion();
  oResetPrintSession();
  ResetPagination();
  oPageSetupRun = 0;
  ThePaletteZone = {-111, -111, -111, -111, 0, 0};
  CurrentPalNum = 0;
  LastPaletteShown = 0;
  PaletteHasChanged = 0;
  IsHelpOn = 0;
  clickdesign = nullptr;
  bPALSIZE = 0;
  ResetSelfTest();
  InitComments();
}

void PrefsTest::SetUp() {
  ModelTest::SetUp();
  DefaultPrefs(&prefs);
  SetUpdatePrefs(&prefs);
}

void PrefsTest::TearDown() {
  // The settings record is a member of the fixture, so the global pointers are cleared before it
  // goes.
  UpdatePrefs = nullptr;
  UpdateSize = nullptr;
  ModelTest::TearDown();
}

void ProgramStartTest::SetUp() {
  PrefsTest::SetUp();
  // If the resources cannot be loaded, set-up ends here and the steps below do not run.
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
  // The window system's moves of the window out of the palette's way are
  // followed, as the main loop follows them before a first click.
  oEventRecord ev;
  // Each event is looked at first and removed only when it is a move or resize. The first event of
  // another kind ends the loop and stays queued for the test.
  while (oFindQueuedEvent(kEveryEvent, false, &ev) && (ev.what == kWindowMoved || ev.what == kWindowResized)) {
    oFindQueuedEvent(kEveryEvent, true, &ev);
    if (oWindow* window = oGetBackend().windowOwner(ev.window)) mFollowWindowFrame(window);
  }
  return view;
}

Obj** ProgramStartTest::lastProp(Notebook* notebook) {
  // Slots count from 0, so a theory with count 5 has its last prop in slot 4.
  return Slot(notebook->theory, (*notebook->theory)->count - 1);
}

void BlankTemplateTest::SetUp() {
  // The empty template has to be in place before the program's start is played. The home folder
  // already exists, being a member built with the fixture.
  WriteFile(home.at("data/Zelkovar/NewNote.vsk"), "");
  ProgramStartTest::SetUp();
}

void ProgramStartTest::TearDown() {
  oFreeWindows();
  mDisposeMenuBar();
  oHeadlessCloseWhenIdle(nullptr);
  oInitWindows();
  ActiveNBView = nullptr;
  FreePredefTable();
  FreeNumStack();
  DisposeCatalogues();
  oCloseResourceFile();
  PrefsTest::TearDown();
}

void OpeningNotebookTest::TearDown() {
  // The fixture's own notebook becomes active again before the opened ones are deleted, so that
  // none is deleted while active.
  SetActiveNotebook(document);
  for (Notebook* nb : opened) delete nb;
  SetDrawPort(nullptr);
  NotebookTest::TearDown();
}

Notebook* OpeningNotebookTest::open(const std::string& text, int16_t* error) {
  Notebook* nb = new Notebook;
  // Recorded before the reading, so a notebook whose reading fails is still deleted at the end.
  opened.push_back(nb);
  oIStream* in = oNewIMemoryStream(text.data(), static_cast<int32_t>(text.size()));
  const int16_t code = oPROTECT(ReadDocument(nb, in, &window));
  // Reached after a failed reading too, since oPROTECT turns a raised error into a code.
  in->close();
  if (error) {
    *error = code;
  } else {
    EXPECT_EQ(code, 0) << text;
  }
  // A failed reading is never compiled, whatever compileOnOpening says.
  if (compileOnOpening && !code) {
    EXPECT_EQ(oPROTECT(VirginCompile(nb->theory)), 0) << "compiled as a window shows it";
  }
  return nb;
}

std::string OpeningNotebookTest::written(Notebook* nb) {
  return WrittenText([&] { WriteOutFile(nullptr, nb); });
}

int16_t OpeningNotebookTest::paste(const std::string& text) {
  return oPROTECT(ReadPastedText(text.data(), static_cast<int32_t>(text.size())));
}
