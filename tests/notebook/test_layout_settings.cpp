/*
 * Checks that a new notebook works out its own layout fonts and sizes, that making it active
 * points the layout globals at them, and that deleting it clears those globals.
 */
#include <gtest/gtest.h>

#include "base/fonttable.h"
#include "documentsupport/notebook_fixture.h"
#include "layout/updateprefs.h"
#include "notebook/notebook.h"
#include "notebook/prefs.h"
#include "platform/fonts.h"

namespace {
using LayoutSettings = PrefsTest;

TEST_F(LayoutSettings, ANotebookLaysOutWithItsOwnFontsUntilItIsGone) {
  auto* notebook = new Notebook;
  const Prefs& p = notebook->prefs;
  EXPECT_EQ(p.exprSize[0], 14) << "from Times at 12 points";
  EXPECT_EQ(p.exprSize[1], 12);
  EXPECT_EQ(p.exprSize[2], 10);
  for (int i = 0; i < 3; ++i) {
    oFontSpec plain = {}, wild = {}, symbol = {};
    oGetFontSpec(p.plainFont[i], &plain);
    oGetFontSpec(p.wildFont[i], &wild);
    oGetFontSpec(p.symbolFont[i], &symbol);
    EXPECT_EQ(plain.size, p.exprSize[i]);
    EXPECT_FALSE(plain.bold);
    EXPECT_TRUE(wild.bold) << "wildcards are bold";
    EXPECT_STREQ(symbol.family, "Symbol");
  }
  SetActiveNotebook(notebook);
  EXPECT_EQ(UpdatePrefs, &notebook->prefs);
  EXPECT_EQ(dPlain[0], p.plainFont[0]);
  EXPECT_EQ(dSymbol, p.symbolFont);
  EXPECT_TRUE(dShowIcons);
  EXPECT_FALSE(gShowIcons);
  // UpdatePrefs points into the notebook itself, so it would dangle if deleting the active
  // notebook did not reset it to null.
  delete notebook;
  EXPECT_EQ(UpdatePrefs, nullptr);
  EXPECT_EQ(UpdateSize, nullptr);
}
}  // namespace
