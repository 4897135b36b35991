// Every kind of expression laid out and drawn on images at screen
// resolution and at four times it; the images are written for review and
// every drawing keeps its ink inside its laid-out zone.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "image_fixture.h"
#include "layout_fixture.h"
#include "layout/updateprefs.h"

namespace {
struct Sample {
  std::string tree;
  char word = 0;  // the style word after the operands, when the kind has one
};

// One of each kind, and the forms that lay out differently.
const std::vector<Sample> kSamples = {
    {"(+ a (- b) c)"}, {"(+ a (- (+ b c)))"}, {"(* 2 3 x y)"}, {"(* x 2 (^ 3 2) (/ 1 2))"}, {"(= (+ a b) c)"},
    {"(< a b)"}, {"([ a b)"}, {"(\\ a b)"}, {"(] a b)"}, {"(> a b)"}, {"(: 1 n)"}, {"(c u v)"}, {"(d u v)"},
    {"(; sin x)"}, {"(; f (+ x 1))"}, {"(/ 1 2)"}, {"(/ 1 (+ x y))"}, {"(^ x 2)"}, {"(^ x (+ n 1))"},
    {"(^ (+ a b) 2)"}, {"(_ x i)"}, {"(_ a (+ i 1))"}, {"(p x)"}, {"(p x)", 'd'}, {"(p x f)", 'u'},
    {"(p x (+ f g))", 'v'}, {"(% x)"}, {"(% (+ (^ x 2) 1))"}, {"($ x 3)"}, {"($ (+ a b) (+ n 1))"},
    {"({ (m 2 2 a (> x 0) b (< x 0)))"}, {"(| x)"}, {"(! n)"}, {"(a A)"}, {"(s i 1 n)"}, {"(s i)"},
    {"(x (^ k 2) k 1 n)"}, {"(x (/ 1 k) k)"}, {"(j x)"}, {"(j (^ x 2) 0 1)"}, {"() (^ x 2) 0 1)"},
    {"() f a)"}, {"(l x 0 (/ (; sin x) x))", '+'}, {"(l x 0 (; f x))"}, {"(m 2 2 a b c d)"},
    {"(m 3 3 1 0 0 0 1 0 0 0 1)"}, {"(m 1 3 a b c)"}, {"(- (+ a (- b (* c (+ d e)))))"}, {"xVEC"},
    {"aDOT"}, {"yDDT"}, {"nTIL"}, {"rDVE"}, {"zBAR"}, {"pHAT"}, {"sARC"}, {"qDDD"}, {"vBVE"}, {"wDBA"},
    {"xBARVEC"}, {"abVEC"}, {"a'"}, {"f''"}, {"2.5"}, {"1e-7"}, {"`a"}, {"?"}, {"(+ ? 1)"},
};

Obj** sampleTree(const Sample& s) {
  Obj** tree = Tree(s.tree);
  return s.word ? WithStyleWord(tree, s.word) : tree;
}

class Sheet : public LayoutTest, public ::testing::WithParamInterface<oCoord> {};

TEST_P(Sheet, EveryKindIsDrawnInsideItsZone) {
  const oCoord sixteenPoints = GetParam();
  oRecordingPort measure({0, 0, 10, 10, 0, 0}, sixteenPoints);
  SetDrawPort(&measure);
  // Columns of samples side by side.
  constexpr size_t kPerColumn = 14;
  const oCoord margin = 2 * dSixteen;
  std::vector<Obj**> trees;
  oCoord width = margin, height = 0, column = margin, y = margin;
  for (size_t i = 0; i < kSamples.size(); ++i) {
    if (i % kPerColumn == 0 && i > 0) {
      column = width + margin;
      y = margin;
    }
    Obj** tree = sampleTree(kSamples[i]);
    SizeTree(tree, 0);
    OffsetObj(tree, column, y);
    y = (*tree)->where.bottom + dSixteen;
    height = std::max(height, y);
    width = std::max(width, (*tree)->where.right);
    trees.push_back(tree);
  }
  auto image = NewImage({0, 0, width + margin, height + margin, 0, 0}, sixteenPoints);
  SetDrawPort(image.get());
  VisDrawArea = image->portzone;
  for (Obj** tree : trees) DrawTree(tree);
  const oCoord overhang = dQuarterSize[0];
  for (size_t i = 0; i < trees.size(); ++i) {
    // The zone of the brackets of a bracketed root too.
    oZone zone = (*trees[i])->where;
    const oCoord brackets = (*trees[i])->type == 'm' ? zone.bottom / 16 : 0;
    zone.left -= overhang + brackets + dFour;
    zone.right += overhang + brackets + dFour;
    const oZone around = {zone.left, zone.top - dSixteen / 2, zone.right, zone.bottom + dSixteen / 2, 0, 0};
    const Ink all = InkOf(image.get(), around);
    ASSERT_GE(all.right, 0) << kSamples[i].tree << " draws nothing";
    const oZone& w = (*trees[i])->where;
    EXPECT_GE(all.left, zone.left) << kSamples[i].tree;
    EXPECT_LE(all.right, zone.right) << kSamples[i].tree;
    EXPECT_GE(all.top, w.top - overhang) << kSamples[i].tree;
    EXPECT_LE(all.bottom, w.bottom + overhang) << kSamples[i].tree;
  }
  const std::string name = "layout_sheet_" + std::to_string(sixteenPoints / 16) + "x.png";
  EXPECT_TRUE(WritePng(image.get(), name)) << name;
  SetDrawPort(&port);
  for (Obj** tree : trees) DispObj(tree);
}

INSTANTIATE_TEST_SUITE_P(Resolutions, Sheet, ::testing::Values(16, 64));
}  // namespace
