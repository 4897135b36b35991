// How the program enters the notebook layer besides its windows: printing
// a document, and dropping the pictures cached for the screen when the
// screen's depth changes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/backend.h"
#include "base/error.h"
#include "base/filekinds.h"
#include "base/filename.h"
#include "base/printing.h"
#include "base/port.h"
#include "base/window.h"
#include "documentsupport/notebook_fixture.h"
#include "notebook/nbstart.h"
#include "notebook/nbwindow.h"
#include "notebook/notebook.h"
#include "platform/desktop.h"
#include "platform/headless.h"
#include "support/tempfolder.h"

namespace {
namespace fs = std::filesystem;

const std::string kDocument = "~v300 200\n~w100 120 300 400 0 1 0 1 ~V?v0 (x)~p0\n0 ~A(x+x=4)~p0\n0 ~e\n";

// The headless back end on a screen whose depth a test sets.
class DepthBackend final : public oHeadlessBackend {
 public:
  int32_t depth = 32;
  int32_t screenDepth() override { return depth; }
};

class NotebookEntries : public ProgramStartTest {
 protected:
  TempHome home;

  void SetUp() override {
    ProgramStartTest::SetUp();
    fs::create_directories(home.at("docs"));
  }
  void TearDown() override {
    oInstallHeadlessBackend();
    oScreenDepth = 32;
    oScreenGrays = oScreenGraysOfDepth(32);
    ProgramStartTest::TearDown();
  }

  std::string doc(const std::string& name) const { return home.at("docs/" + name); }
  static oFilename fileOf(const std::string& path) {
    oFilename file;
    EXPECT_TRUE(oFilenameFromPath(path, &file)) << path;
    return file;
  }
  static oWindow* windowOf(oPane* view) { return static_cast<oWindow*>(view->parent); }
  static int views() {
    int n = 0;
    for (NotebookView* v = NBViewList; v; v = v->nextView) ++n;
    return n;
  }
  // A document's window, painted, so that nothing waits for repainting.
  FileView* openPainted(const std::string& name) {
    WriteFile(doc(name), kDocument);
    const oFilename file = fileOf(doc(name));
    oOpenFile(&file, oGetFileType(file));
    auto* view = static_cast<FileView*>(NBViewList);
    windowOf(view)->repaint();
    EXPECT_FALSE(windowOf(view)->needsRepaint(nullptr));
    return view;
  }
};

// The document's window opened for printing closes again once its pages
// are printed; one the user had open stays, also when the print dialog is
// cancelled.
TEST_F(NotebookEntries, PrintingADocumentClosesOnlyTheWindowOpenedForIt) {
  WriteFile(doc("a.vsk"), kDocument);
  const oFilename file = fileOf(doc("a.vsk"));
  oPrintChoice toFile;
  toFile.file = doc("a.pdf");
  dialogs.scriptPrint(toFile);
  EXPECT_EQ(oPROTECT(oPrintFile(&file, 'n')), 0);
  EXPECT_TRUE(ReadFile(doc("a.pdf")).starts_with("%PDF-")) << "its pages printed";
  EXPECT_EQ(views(), 0);
  EXPECT_EQ(NotebookList, nullptr);

  FileView* open = openPainted("b.vsk");
  const oFilename other = fileOf(doc("b.vsk"));
  dialogs.scriptPrint(std::nullopt);
  EXPECT_EQ(oPROTECT(oPrintFile(&other, 'n')), 0);
  EXPECT_EQ(views(), 1);
  EXPECT_EQ(NBViewList, open) << "the user's window stays";
}

TEST_F(NotebookEntries, AFileThatOpensNoWindowPrintsNothing) {
  WriteFile(doc("list.cat"), "Cb x\n");
  const oFilename catalogue = fileOf(doc("list.cat"));
  EXPECT_EQ(oPROTECT(oPrintFile(&catalogue, oGetFileType(catalogue))), 0);
  WriteFile(doc("empty.vsk"), "");
  const oFilename empty = fileOf(doc("empty.vsk"));
  EXPECT_EQ(oPROTECT(oPrintFile(&empty, 'n')), 13340);
  oDropError();
  EXPECT_EQ(views(), 0);
}

// A new screen depth takes the screen's grey levels and has every
// notebook drawn again; the same depth changes nothing.
TEST_F(NotebookEntries, ANewScreenDepthHasEveryNotebookDrawnAgain) {
  DepthBackend screen;
  oSetBackend(&screen);
  FileView* first = openPainted("a.vsk");
  FileView* second = openPainted("b.vsk");
  windowOf(first)->repaint();
  mCheckScreenDepth();
  EXPECT_FALSE(windowOf(first)->needsRepaint(nullptr)) << "the depth is the one set up";
  EXPECT_FALSE(windowOf(second)->needsRepaint(nullptr));
  screen.depth = 8;
  mCheckScreenDepth();
  EXPECT_EQ(oScreenDepth, 8);
  EXPECT_EQ(oScreenGrays, oScreenGraysOfDepth(8));
  EXPECT_TRUE(windowOf(first)->needsRepaint(nullptr));
  EXPECT_TRUE(windowOf(second)->needsRepaint(nullptr));
  ASSERT_TRUE(windowOf(first)->close());
  ASSERT_TRUE(windowOf(second)->close());
}
}  // namespace
