// The notebook's settings record: its defaults, the expression fonts made
// from them, and how a new notebook gets its settings.
#include <gtest/gtest.h>

#include <cstring>

#include "base/fonttable.h"
#include "documentsupport/notebook_fixture.h"
#include "layout/typestyles.h"
#include "notebook/notebook.h"
#include "notebook/prefs.h"
#include "platform/fonts.h"
#include "platform/headless.h"

namespace {
using Settings = PrefsTest;

// The headless back end with the platform's Times font at another size.
class TimesAtSize : public oHeadlessBackend {
 public:
  explicit TimesAtSize(int16_t points) : points_(points) {}
  // Only the font asked for as 't' changes size; for another letter the headless back end's answer
  // goes through untouched, so the steps differ by the Times size alone.
  oFontID standardFont(char which) override {
    oFontID fid = oHeadlessBackend::standardFont(which);
    if (which == 't') fid.size = points_;
    return fid;
  }

 private:
  int16_t points_;
};

// The middle step is the Times size itself, with a larger and a smaller one around it. Times 12
// gives 14, 12 and 10, but Times 9 gives 10, 9 and 8, so the distances are not fixed.
TEST_F(Settings, TheSizeStepsComeFromTheTimesSize) {
  struct Case {
    int16_t times;
    oCoord steps[3];
  };
  for (const Case& c : {Case{12, {14, 12, 10}}, Case{10, {11, 10, 8}}, Case{9, {10, 9, 8}}}) {
    oBackend& installed = oGetBackend();
    TimesAtSize backend(c.times);
    oSetBackend(&backend);
    Prefs p;
    DefaultPrefs(&p);
    // The installed back end goes back before the iteration ends, because backend is a local
    // object and the pointer given to oSetBackend would outlive it.
    oSetBackend(&installed);
    EXPECT_EQ(p.exprSize[0], c.steps[0]) << "Times " << c.times;
    EXPECT_EQ(p.exprSize[1], c.steps[1]) << "Times " << c.times;
    EXPECT_EQ(p.exprSize[2], c.steps[2]) << "Times " << c.times;
  }
}

TEST_F(Settings, UprightNamesUseThePlainFontAndWildcardsItsBoldForm) {
  Prefs p;
  DefaultPrefs(&p);
  ASSERT_EQ(p.exprStyle, 0);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(p.italicFont[i], p.plainFont[i]);
    oFontSpec plain = {}, wild = {};
    oGetFontSpec(p.plainFont[i], &plain);
    oGetFontSpec(p.wildFont[i], &wild);
    EXPECT_STREQ(wild.family, plain.family);
    EXPECT_TRUE(wild.bold);
    EXPECT_FALSE(wild.italic);
  }
  // Setting exprStyle alone leaves the font ids as they were; PrecalcFonts has to run after it to
  // make them anew. With style 1 the names turn italic, and the wildcards italic as well as bold.
  p.exprStyle = 1;
  PrecalcFonts(&p);
  oFontSpec italic = {}, wild = {};
  oGetFontSpec(p.italicFont[0], &italic);
  oGetFontSpec(p.wildFont[0], &wild);
  EXPECT_TRUE(italic.italic);
  EXPECT_TRUE(wild.italic && wild.bold);
}

TEST_F(Settings, EveryDefaultOfTheRecord) {
  Prefs p;
  // The first five values are ones DefaultPrefs must leave alone, checked at the end. digits 4 and
  // ReturnKey 1 differ from their defaults 15 and 0x6641, so those checks fail if the fields are
  // not written.
  std::strcpy(p.comFamily, "Helvetica");
  p.comSize = 18;
  p.ZKEmbedFonts = 2;
  p.axisColor.alpha = 77;
  p.pageBorders.math = 5;
  p.digits = 4;
  p.ReturnKey = 1;
  DefaultPrefs(&p);
  EXPECT_STREQ(p.exprFamily, "Times");
  EXPECT_EQ(p.exprStyle, 0);
  EXPECT_EQ(p.showIcons, 3);
  EXPECT_EQ(p.showPalette, 1);
  EXPECT_EQ(p.flipPalette, 1);
  EXPECT_EQ(p.autoSimplify, 1);
  EXPECT_EQ(p.autoCasing, 1);
  EXPECT_EQ(p.postscriptPict, 1);
  EXPECT_EQ(p.fortranish, 1);
  EXPECT_EQ(p.comWidth, 468);
  EXPECT_EQ(p.digits, 15);
  EXPECT_EQ(p.autoCollapsar, 0);
  EXPECT_STREQ(p.arbRealName, "c");
  EXPECT_STREQ(p.arbIntName, "n");
  EXPECT_STREQ(p.arbVarName, "k");
  EXPECT_EQ(p.arbIndex, 100);
  EXPECT_EQ(p.bitmapPict, 0);
  EXPECT_EQ(p.notAutoRedraw, 0);
  // oGetString can give null for this string, and the header is then expected to be empty.
  EXPECT_STREQ(p.printoutHeader, oGetString(597) ? oGetString(597) : "");
  EXPECT_EQ(p.cIntMaxRecurse, 43);
  EXPECT_EQ(p.cIntMinRecurse, 1);
  EXPECT_EQ(p.cIntEpsilon1, 1e-8);
  EXPECT_EQ(p.cIntEpsilon2, 1e-4);
  EXPECT_EQ(p.cIntEpsilonN, 0.01);
  EXPECT_EQ(p.showManipSteps, 1);
  EXPECT_EQ(p.autoReManipulate, 1);
  EXPECT_EQ(p.ReturnKey, 0x6641);
  EXPECT_EQ(p.EnterKey, 0x6642);
  EXPECT_EQ(p.ShReturnKey, 0x6603);
  EXPECT_EQ(p.ShEnterKey, 0x6642);
  EXPECT_EQ(p.animationBorder, 1);
  EXPECT_EQ(p.animationFrameNo, 1);
  EXPECT_EQ(p.animationParamValue, 1);
  EXPECT_EQ(p.rulers, 0);
  EXPECT_EQ(p.metric, 0);
  EXPECT_EQ(p.axisColor.red, 128);
  EXPECT_EQ(p.axisColor.green, 64);
  EXPECT_EQ(p.axisColor.blue, 128);
  EXPECT_EQ(p.whenTrueProportions, -1);
  EXPECT_EQ(p.autoSaveMode, 0);
  EXPECT_EQ(p.centerAxes, 0);
  EXPECT_EQ(p.blankSlots, 0);
  EXPECT_EQ(p.interPropSpacing, -1);
  EXPECT_EQ(p.pageBorders.left, -1);
  EXPECT_EQ(p.pageBorders.top, -1);
  EXPECT_EQ(p.pageBorders.right, -1);
  EXPECT_EQ(p.pageBorders.bottom, -1);
  EXPECT_EQ(p.guessDefinitions, 1);
  EXPECT_EQ(p.immediateRecalc, 1);
  EXPECT_EQ(p.saveGraphDataCache, 0);
  EXPECT_EQ(p.keyOptions, 0);
  EXPECT_EQ(p.comImSave, 2);
  EXPECT_EQ(p.copyDisplayedDigits, 1);
  EXPECT_EQ(p.useQorbelFont, 0);
  EXPECT_EQ(p.printHoriz, 0);
  EXPECT_EQ(p.printShowPageBreaks, 1);
  // What the defaults leave as the record held it.
  EXPECT_STREQ(p.comFamily, "Helvetica");
  EXPECT_EQ(p.comSize, 18);
  EXPECT_EQ(p.ZKEmbedFonts, 2);
  EXPECT_EQ(p.axisColor.alpha, 77);
  EXPECT_EQ(p.pageBorders.math, 5);
}

TEST_F(Settings, TheDefaultsPutTheTypeStylesBack) {
  // The type styles are a global table and no part of the record, yet DefaultPrefs resets them
  // too. Two entries are spoiled first so that the comparison of the whole table has something to
  // find.
  TheTypeStyles[3].spec.size = 99;
  TheTypeStyles[40].logo = 'Q';
  Prefs p;
  DefaultPrefs(&p);
  EXPECT_EQ(std::memcmp(TheTypeStyles, DefaultTypeStyles, sizeof DefaultTypeStyles), 0);
  EXPECT_EQ(TheTypeStyles[40].logo, 0);
}

TEST_F(Settings, ANewNotebookCopiesTheActiveOnesSettings) {
  auto* first = new Notebook;
  first->prefs.digits = 6;
  first->prefs.ReturnKey = 0x1234;
  // A notebook takes its settings while it is constructed, so the first must be changed and made
  // active before the second is created.
  SetActiveNotebook(first);
  auto* second = new Notebook;
  EXPECT_EQ(second->prefs.digits, 6);
  EXPECT_EQ(second->prefs.ReturnKey, 0x1234);
  EXPECT_EQ(second->prefs.plainFont[0], first->prefs.plainFont[0]);
  delete second;
  // Deleting the active notebook must leave none active, or the next one would not start from 15
  // digits.
  delete first;
  auto* alone = new Notebook;
  EXPECT_EQ(alone->prefs.digits, 15) << "with none active, the defaults";
  delete alone;
}
}  // namespace
