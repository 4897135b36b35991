/*
 * Checks that a variable definition holds the measured size of its name for steps 0 to 2, and that
 * a reference is laid out with those numbers. The expected sizes come from laying out the bare
 * name through the port current for sizing, so a comparison holds only while the definition was
 * measured at that same resolution.
 */
#include <gtest/gtest.h>

#include <memory>

#include "documentsupport/notebook_fixture.h"
#include "expr/construct.h"
#include "expr/numbers.h"
#include "expr/obj.h"
#include "expr/vardef.h"
#include "expr/variables.h"
#include "layout/engine.h"
#include "layout/text.h"
#include "layout/updateprefs.h"
#include "layout/varsizes.h"
#include "support/trees.h"

namespace {
using NameSizes = PrefsTest;

// The name's size at a step, as the size pass lays out a lone name.
VarSize measured(const char* name, int step) {
  Obj** sym = NewSym(name);
  SizeTree(sym, step);
  // The zone is copied by value because it belongs to the symbol's node, which is disposed before
  // the sizes are returned.
  const oZone w = (*sym)->where;
  DispObj(sym);
  return {static_cast<uint16_t>(w.bottom), static_cast<uint16_t>(w.right), static_cast<uint16_t>(w.math)};
}

void expectSize(const VarSize& got, const VarSize& want, int entry) {
  EXPECT_EQ(got.width, want.width) << "entry " << entry;
  EXPECT_EQ(got.height, want.height) << "entry " << entry;
  EXPECT_EQ(got.math, want.math) << "entry " << entry;
}

TEST_F(NameSizes, ADefinitionMeasuresItsNameAtEveryStepOnTheScreen) {
  Obj** def = NewVarDef(NewSym("rate"), 2);
  const VarDef* vd = VarDefOf(def);
  ASSERT_TRUE(vd->presized);
  EXPECT_EQ(SizePort->sixteenPoints, oScreenSixteenPoints) << "the default port stays current";
  for (int step = 0; step < 3; ++step) expectSize(vd->sizes[step], measured("rate", step), step);
  // The last entry has no step of its own here: it repeats entry 2.
  expectSize(vd->sizes[3], vd->sizes[2], 3);
  EXPECT_GT(vd->sizes[0].width, vd->sizes[2].width);
  DispObj(def);
}

TEST_F(NameSizes, AGivenPortMeasuresAndANameInParenthesesLosesThem) {
  Obj** screenDef = NewVarDef(NewSym("x"), 2);
  const VarSize onScreen = VarDefOf(screenDef)->sizes[0];
  DispObj(screenDef);
  Obj** def = NewVarDef(NewUnk(), 2);
  SetObj0(def, Tree("(( x)"));
  const std::unique_ptr<oMeasurePort> fine(oNewMeasurePort(4 * oScreenSixteenPoints, 0));
  SetVarSizes(def, fine.get());
  EXPECT_EQ(PrintTree(Slot(def, 0)), "x");
  EXPECT_TRUE(TreeIsSound(def));
  // The next comparison depends on this: measured lays out through the current port, so both sides
  // are at the fine resolution.
  EXPECT_EQ(SizePort, fine.get());
  expectSize(VarDefOf(def)->sizes[0], measured("x", 0), 0);
  // One unit of rounding on the screen is four units here: a screen height of 12 accepts 44 to 52.
  EXPECT_NEAR(VarDefOf(def)->sizes[0].height, 4 * onScreen.height, 4) << "measured at four times the resolution";
  DispObj(def);
}

TEST_F(NameSizes, AnEmptyNameIsNotMeasured) {
  Obj** def = NewVarDef(NewUnk(), 2);
  SetVarSizes(def, nullptr);
  EXPECT_FALSE(VarDefOf(def)->presized);
  DispObj(def);
}

TEST_F(NameSizes, AReferenceTakesTheSizeOfItsDefinitionsName) {
  Obj** def = NewVarDef(NewSym("k"), 2);
  Obj** ref = MakeVarRef(def);
  VarDefOf(def)->presized = 0;
  SizeTree(ref, 1);
  EXPECT_TRUE(VarDefOf(def)->presized) << "an unmeasured name is measured on demand";
  // The reference was laid out at step 1, so its zone has to match entry 1.
  expectSize({static_cast<uint16_t>((*ref)->where.bottom), static_cast<uint16_t>((*ref)->where.right),
              static_cast<uint16_t>((*ref)->where.math)},
             VarDefOf(def)->sizes[1], 1);
  DispObj(ref);
  DispObj(def);
}
}  // namespace
