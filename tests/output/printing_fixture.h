// Notebooks opened from their files as a user opens them, printed through
// the scripted print dialogs; and the page set-up the user makes.
#pragma once

#include <algorithm>
#include <string>

#include "base/filename.h"
#include "base/macroman.h"
#include "base/outputport.h"
#include "base/printing.h"
#include "base/window.h"
#include "documentsupport/notebook_fixture.h"
#include "expr/obj.h"
#include "expr/theory.h"
#include "notebook/nbfiles.h"
#include "output/paginate.h"
#include "output/printing.h"
#include "output/printsession.h"
#include "support/tempfolder.h"

class PrintingTest : public BlankTemplateTest {
 protected:
  void SetUp() override {
    BlankTemplateTest::SetUp();
    oResetPrintSession();
    oPageSetupRun = 0;
    precalcOnce = 0;
  }
  void TearDown() override {
    opsResetDocFonts();
    oResetPrintSession();
    BlankTemplateTest::TearDown();
  }

  // The file's notebook in a window in front, as opening the file shows it;
  // the window record's edges are top, left, bottom and right. The name is
  // the program's (Mac Roman), the file's on disk its UTF-8 form.
  FileView* openNotebook(const std::string& props, const std::string& leaf = "Notes.vsk",
                         const std::string& window = "143 5 289 549") {
    WriteFile(home.at(oMacRomanToUtf8(leaf)), "~v300 200\n~w" + window + " 0 0 0 0 " + props + "~e\n");
    oFilename file;
    mConvertNSPathToFilename(home.path(), &file, leaf);
    FileView* view = OpenFileView(&file, false);
    if (view) static_cast<oWindow*>(view->parent)->activate();
    return view;
  }
  // n assumptions of numbers, 1000 + first = 1000 + first and on.
  static std::string lines(int n, int first = 1) {
    std::string text;
    for (int i = first; i < first + n; ++i) {
      const std::string number = std::to_string(1000 + i);
      text += "~A(" + number + "=" + number + ")~p0\n0 ";
    }
    return text;
  }
  // One line wider than the numbers of lines.
  static std::string wideLine(int digit) {
    const std::string number(30, static_cast<char>('0' + digit));
    return "~A(" + number + "=" + number + ")~p0\n0 ";
  }
  static std::string pageBreak() { return "~B?~p0\n0 "; }
  // The widest right edge of the notebook's props, with the main theory's
  // left edge.
  static int32_t widest(FileView* view) {
    Obj** theory = view->notebook->theory;
    int32_t right = 0;
    for (int32_t i = FirstProp(theory); i < (*theory)->count; ++i) right = std::max(right, (*Slot(theory, i))->where.right);
    return right + (*theory)->where.left;
  }

  // The page set-up dialog answered with a page of the size in points at
  // one inch from the letter paper's top left; the command's error.
  int16_t setUpPage(double width, double height, bool landscape = false) {
    oPageSetup setup;
    setup.landscape = landscape;
    if (landscape) std::swap(setup.paperWidth, setup.paperHeight);
    setup.right = setup.left + width;
    setup.bottom = setup.top + height;
    dialogs.scriptPageSetup(setup);
    return oPROTECT(DoPageSetup());
  }

  // The print dialog answered with the choice, to a PDF file of the name
  // in the home folder unless the choice names one.
  oPrintChoice toFile(const std::string& leaf, oPrintFormat format = oPrintFormat::pdf) {
    oPrintChoice choice;
    choice.file = home.at(leaf);
    choice.format = format;
    return choice;
  }
};
