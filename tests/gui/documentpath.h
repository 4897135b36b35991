// The path of a person through a document in the program on the display:
// the document is also opened in this process (to find where its parts are
// laid out, and to read it back once saved), keys and clicks go to the
// program, and screenshots are saved under the test's name prefix.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "base/breath.h"
#include "base/error.h"
#include "base/filename.h"
#include "gui/programrun.h"
#include "gui/screennotebook.h"
#include "gui/xscreen.h"
#include "notebook/nbfiles.h"
#include "notebook/nbwindow.h"
#include "notebook/notebook.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/variables.h"
#include "numeric/calc.h"
#include "numeric/stack.h"
#include "rewrite/simplify.h"
#include "shell/events.h"
#include "support/programs.h"
#include "support/tempfolder.h"

class DocumentPathTest : public ScreenNotebookTest {
 protected:
  // A document opened in this process, its window shown.
  FileView* openHere(const std::string& path) {
    oFilename fn;
    if (!oFilenameFromPath(path, &fn)) return nullptr;
    mWeAreInFront = 1;
    FileView* view = OpenFileView(&fn, false);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(kProgramWaitSeconds);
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
    Settle();
  }
  XPixels shot(const std::string& name) {
    Settle();
    return KeptShot(display, shotPrefix + "-" + name);
  }

  std::string shotPrefix = "path";
};

// The last prop of a notebook's main theory.
inline Obj** LastProp(Notebook* notebook) {
  Obj** theory = notebook->theory;
  return Slot(theory, (*theory)->count - 1);
}

// The value of an expression of a document opened here with the named
// variable at the value; NaN when it cannot be evaluated.
inline double ValueAt(Obj** expr, const char* name, double value) {
  Obj** var = Simplify(NewSym(name));
  double at = std::nan("");
  {
    const TempValueGuard guard(var);
    SetTempValue(var, cx{value, 0});
    if (oPROTECT(at = CalcToReal(expr))) oDropError();
  }
  DispObj(var);
  return at;
}

// The new notebook's template with the typed lines, one assumption each,
// in place of its empty line, in a window 700 pixels high and wide, tall
// enough for every line.
inline std::string LinesNotebook(const std::vector<std::string>& lines) {
  const std::string blank = NewNoteTemplate();
  const std::string empty = "~A(?)~p0";
  const size_t at = blank.find(empty);
  if (at == std::string::npos) return blank;
  std::string props;
  for (const std::string& line : lines) props += (props.empty() ? "~A(" : "\n0 ~A(") + line + ")~p0";
  std::string text = blank.substr(0, at) + props + blank.substr(at + empty.size());
  const std::string window = "~w143 5 289 549";
  const size_t w = text.find(window);
  if (w != std::string::npos) text.replace(w, window.size(), "~w143 5 700 700");
  return text;
}
inline std::string OneLineNotebook(const std::string& line) { return LinesNotebook({line}); }

// A person's path through a document of typed lines in a fresh home: the
// document the program opens, and a copy to lay out in this process (the
// program holds its document locked).
class OneLineDocumentTest : public DocumentPathTest {
 protected:
  void startWith(const std::string& name, const std::string& line) { startWithLines(name, {line}); }
  void startWithLines(const std::string& name, const std::vector<std::string>& lines) {
    shotPrefix = name;
    document = home.at(name + ".vsk");
    WriteFile(document, LinesNotebook(lines));
    WriteFile(home.at("layout.vsk"), LinesNotebook(lines));
  }
  // The copy, opened and laid out in this process.
  FileView* openLayoutCopy() { return openHere(home.at("layout.vsk")); }

  TempHome home;
  std::string document;
  pid_t pid = -1;
};
