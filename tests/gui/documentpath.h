// The path of a person through a document in the program on the display:
// the document is also opened in this process (to find where its parts are
// laid out, and to read it back once saved), keys and clicks go to the
// program, and screenshots are saved under the test's name prefix.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "base/breath.h"
#include "base/error.h"
#include "base/filename.h"
#include "gui/programrun.h"
#include "gui/screennotebook.h"
#include "gui/xscreen.h"
#include "notebook/nbfiles.h"
#include "notebook/nbwindow.h"
#include "notebook/notebook.h"
#include "shell/events.h"
#include "support/programs.h"

class DocumentPathTest : public ScreenNotebookTest {
 protected:
  // A document opened in this process, its window shown.
  FileView* openHere(const std::string& path) {
    oFilename fn;
    if (!oFilenameFromPath(path, &fn)) return nullptr;
    mWeAreInFront = 1;
    FileView* view = OpenFileView(&fn, false);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < until && ActiveNBView != view) EXPECT_EQ(oPROTECT(ProgramEvent()), 0);
    for (int pass = 0; pass < 20; ++pass) EXPECT_EQ(oPROTECT(ProgramEvent()), 0);
    XSync(display, False);
    return view;
  }
  void closeHere() {
    mWeAreInFront = 0;
    ActiveNBView = nullptr;
    ActiveView = nullptr;
    oFreeWindows();
    oInitWindows();
    for (int pass = 0; pass < 20; ++pass) EXPECT_EQ(oPROTECT(ProgramEvent()), 0);
    XSync(display, False);
  }

  void keys(Window window, const std::string& keys) { KeysTo(window, keys); }
  void click(int x, int y) {
    ClickAt(x, y);
    Settle(400);
  }
  XPixels shot(const std::string& name) {
    Settle();
    return KeptShot(display, shotPrefix + "-" + name);
  }

  std::string shotPrefix = "path";
};
