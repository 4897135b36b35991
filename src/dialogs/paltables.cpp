// The command table, the composite table, the help rules, the title bars
// and the mode-switch pictures of the palettes; the built-in function
// names.
#include "dialogs/paldesigns.h"

#include <array>
#include <cstddef>

#include "boxes/word.h"

// Ends with a row of zeros. A code that also stands in the composite table is found here first, so
// a change to such a row, for example 0x4202 Power, belongs in both tables to keep them alike. The
// 0x6A.. rows have empty names, and many borrow the picture of an ordinary command: 0x6A04 shows
// 15856, the same as 0x480A Sum. A picture number therefore does not identify one command.
const PaletteCommand kPaletteCommandInfo[] = {
    {0x6641, 15744, 0, "NewMath"},
    {0x6642, 15760, 0, "NewText"},
    {0x6203, 0x3350, 0, "Ruler Mode"},
    {0x6300, 12928, 119, "Select In"},
    {0x6301, 12960, 120, "Select Out"},
    {0x6303, 12976, 122, "Select First"},
    {0x6304, 12944, 123, "Select Next"},
    {0x6306, 12912, 121, "Select All"},
    {0x6111, 12832, 124, "Undo"},
    {0x6113, 12848, 125, "Cut"},
    {0x6114, 12864, 126, "Copy"},
    {0x6115, 12880, 127, "Paste"},
    {0x6116, 12896, 128, "Clear"},
    {0x7001, 16128, 461, "Simplify"},
    {0x7005, 16144, 462, "MiniExpand"},
    {0x7002, 16160, 463, "Expand"},
    {0x7006, 16176, 464, "Collect"},
    {0x7007, 16192, 465, "Factor"},
    {0x7004, 16096, 466, "Calculate"},
    {0x700E, 16112, 467, "UnCalculate"},
    {0x7009, 16208, 468, "Isolate"},
    {0x700A, 16224, 469, "MoveOver"},
    {0x7010, 16256, 470, "Substitute"},
    {0x7003, 15008, 471, "Transform"},
    {0x700D, 16240, 472, "Apply"},
    {0x700F, 16304, 473, "Int/Parts"},
    {0x700B, 16272, 474, "Commute"},
    {0x700C, 16320, 475, "Taylor"},
    {0x6208, 15024, 522, "AutoSimplify"},
    {0x6209, 15056, 523, "AutoCasing"},
    {0x7520, 15152, 479, "Tabulate"},
    {0x7400, 16512, 480, "Curve"},
    {0x7401, 14864, 481, "Surface"},
    {0x7402, 16528, 482, "Scatter"},
    {0x7403, 16624, 484, "Contour"},
    {0x740B, 16544, 485, "Vector"},
    {0x7408, 16560, 486, "Parametric"},
    {0x740A, 16576, 487, "Implicit"},
    {0x740D, 16592, 488, "Polar"},
    {0x7410, 16608, 483, "ScatterPolar"},
    {0x740E, 14928, 489, "Scatter3D"},
    {0x740F, 14944, 490, "Vector3D"},
    {0x7407, 14880, 517, "Cylindrical"},
    {0x7406, 14896, 518, "Spherical"},
    {0x7409, 14912, 519, "SpaceCurve"},
    {0x7447, 14960, 491, "AddAxis"},
    {0x7448, 14976, 492, "AddGrid"},
    {0x7449, 16640, 493, "AddTitle"},
    {0x7461, 14992, 520, "Animate"},
    {0x7507, 16368, 511, "GetInfo"},
    {0x6643, 15104, 512, "Independent!"},
    {0x6645, 16336, 513, "NewVariable"},
    {0x7505, 15120, 514, "CaseTheory"},
    {0x6644, 15136, 515, "NewRule"},
    {0x750D, 15088, 516, "HotDot"},
    {0x750E, 16352, 521, "Lock"},
    {0x7502, 16288, 478, "Clarify"},
    {0x6A01, 16384, 0, ""},
    {0x6A02, 12592, 0, ""},
    {0x6A03, 15888, 524, ""},
    {0x4721, 15984, 525, "Factorial"},
    {0x473D, 16000, 526, "Equal"},
    {0x4803, 16016, 527, "Not Equal"},
    {0x472B, 15904, 528, "Add"},
    {0x480D, 15920, 529, "Subtract"},
    {0x472A, 15936, 530, "Multiply"},
    {0x472F, 15952, 531, "Divide"},
    {0x473C, 16032, 532, "Less Than"},
    {0x473E, 16048, 533, "Greater Than"},
    {0x4804, 16064, 534, "Less/Equals"},
    {0x4802, 16080, 535, "Greater/Equals"},
    {0x480C, 15168, 536, "Negate"},
    {0x4801, 15968, 495, "Piecewise"},
    {0x6A04, 15856, 537, ""},
    {0x480A, 15856, 538, "Sum"},
    {0x480B, 15872, 539, "Product"},
    {0x6A06, 12464, 540, ""},
    {0x4304, 12448, 541, "Square Root"},
    {0x4303, 12464, 542, "Root"},
    {0x6A05, 15456, 543, ""},
    {0x480E, 15456, 544, "Limit"},
    {0x4812, 15488, 545, "Limit -"},
    {0x4811, 15472, 546, "Limit +"},
    {0x6A07, 15216, 547, ""},
    {0x4809, 15232, 548, "Partial"},
    {0x4814, 15216, 549, "Derivative"},
    {0x6A1D, 15808, 553, ""},
    {0x4800, 15808, 554, "Integral"},
    {0x4815, 15824, 555, "Integral"},
    {0x6A1C, 15840, 556, ""},
    {0x4600, 15840, 557, "Integral"},
    {0x4816, 12480, 558, "Integral"},
    {0x4806, 15184, 550, "Dot Product"},
    {0x4805, 15200, 551, "Cross Product"},
    {0x4808, 15248, 552, "Transpose"},
    {0x4001, 12336, 559, "Parentheses"},
    {0x4004, 12368, 560, "Absolute Value"},
    {0x4202, 12400, 561, "Power"},
    {0x4203, 12416, 562, "Subscript"},
    {0x6A16, 16560, 569, ""},
    {0x6A17, 16528, 570, ""},
    {0x6A19, 16592, 571, ""},
    {0x6A1A, 14880, 572, ""},
    {0x6A1B, 14960, 573, ""},
    {0x7441, 15616, 575, "Add Curve"},
    {0x7442, 15632, 576, "Add Surface"},
    {0x7443, 15648, 577, "Add Contour"},
    {0x7444, 15664, 578, "Add Implicit"},
    {0x7445, 15680, 579, "Add Scatter"},
    {0x7446, 15696, 580, "Add Field"},
    {0x6A1E, 15008, 581, ""},
    {0x6A20, 12928, 588, ""},
    {0x6A21, 15104, 589, ""},
    {0, 0, 0, ""},
};

// Searched after the command table: its rows for the codes that table
// lacks, then templates it repeats with the same pictures.
const PaletteButton kPaletteCompositeInfo[] = {
    {0x4608, 12496, "Evaluate At"},
    {0x5212, 12576, "1x2 Matrix"},
    {0x5213, 12640, "1x3 Matrix"},
    {0x5214, 12704, "1x4 Matrix"},
    {0x5221, 12528, "2x1 Matrix"},
    {0x5222, 12592, "2x2 Matrix"},
    {0x5223, 12656, "2x3 Matrix"},
    {0x5224, 12720, "2x4 Matrix"},
    {0x5231, 12544, "3x1 Matrix"},
    {0x5232, 12608, "3x2 Matrix"},
    {0x5233, 12672, "3x3 Matrix"},
    {0x5234, 12736, "3x4 Matrix"},
    {0x5241, 12560, "4x1 Matrix"},
    {0x5242, 12624, "4x2 Matrix"},
    {0x5243, 12688, "4x3 Matrix"},
    {0x5244, 12752, "4x4 Matrix"},
    {0x4810, 15264, "Range"},
    {0x5321, 15600, ""},
    {0x5322, 15504, ""},
    {0x5323, 15520, ""},
    {0x5324, 15536, ""},
    {0x5326, 15552, ""},
    {0x5325, 15568, ""},
    {0x5327, 15584, ""},
    {0x4900, 16400, ""},
    {0x4902, 16416, ""},
    {0x4904, 16432, ""},
    {0x4906, 16448, ""},
    {0x4908, 16464, ""},
    {0x490A, 16480, ""},
    {0x5330, 16496, ""},
    {0x6808, 15280, ""},
    {0x6809, 15296, ""},
    {0x680A, 15312, ""},
    {0x680B, 15328, ""},
    {0x680C, 15344, ""},
    {0x4004, 12368, "Absolute Value"},
    {0x4202, 12400, "Power"},
    {0x4203, 12416, "Subscript"},
    {0x4304, 12448, "Square Root"},
    {0x4303, 12464, "Root"},
    {0x4721, 15984, "Factorial"},
    {0x473D, 16000, "Equal"},
    {0x4803, 16016, "Not Equal"},
    {0x472B, 15904, "Add"},
    {0x480D, 15920, "Subtract"},
    {0x472A, 15936, "Multiply"},
    {0x472F, 15952, "Divide"},
    {0x473C, 16032, "Less Than"},
    {0x473E, 16048, "Greater Than"},
    {0x4804, 16064, "Less/Equals"},
    {0x4802, 16080, "Greater/Equals"},
    {0x480C, 15168, "Negate"},
    {0x4801, 15968, "Piecewise"},
    {0x480A, 15856, "Sum"},
    {0x480B, 15872, "Product"},
    {0x480E, 15456, "Limit"},
    {0x4812, 15488, "Limit -"},
    {0x4811, 15472, "Limit +"},
    {0x4809, 15232, "Partial"},
    {0x4814, 15216, "Derivative"},
    {0x4800, 15808, "Integral"},
    {0x4815, 15824, "Integral"},
    {0x4600, 15840, "Integral"},
    {0x4816, 12480, "Integral"},
    {0x4800, 15808, "Integral"},
    {0x4806, 15184, "Dot Product"},
    {0x4805, 15200, "Cross Product"},
    {0x4808, 15248, "Transpose"},
    {0x4001, 12336, "Parentheses"},
    {0, 0, ""},
};

namespace {
// The help rules of both palettes in one table, first to last; kAbsent
// where a palette lacks the rule.
constexpr int32_t kAbsent = -1;
// One row serves both palettes, so a shared rule is written once: resid1 goes into the first
// palette's table and resid2 into the second's. The row for 0x6811, for example, yields 553 in one
// and 569 in the other.
struct BothRules {
  int32_t mask;
  int32_t command;
  int32_t resid1;
  int32_t resid2;
};

// Order matters, since the masks overlap: a rule fits a code when the code's bits under mask equal
// command, and narrow rules stand before the wide ones that would swallow them. Code 0x5571 fits
// mask 0xFFFE and gets 508; 0x5572 misses that row but fits 0xFFF0 and gets 509; 0x5580 falls
// through to the 0xFF00 row and gets 507. Likewise the 0xFF00 row for 0x6800 has to stay behind
// the single 0x68.. codes.
constexpr BothRules kBothRules[] = {
    {0xFFFF, 0x0000, 118, 118},
    {0xE000, 0x0000, 111, 111},
    {0xFFFF, 0x6000, 113, 113},
    {0xFF00, 0x6000, 112, 112},
    {0xFF00, 0x6700, 115, 115},
    {0xFF00, 0x5200, 116, 116},
    {0xFFFF, 0x5568, 506, 506},
    {0xFFF8, 0x5560, 506, 506},
    {0xFFFF, 0x556F, 508, 508},
    {0xFFFE, 0x5570, 508, 508},
    {0xFFF0, 0x5570, 509, 509},
    {0xFF00, 0x5500, 507, 507},
    {0xFFFF, 0x4608, 494, 494},
    {0xFFFF, 0x4801, 495, 495},
    {0xFFFF, 0x4810, 496, 496},
    {0x7000, 0x4000, 505, 505},
    {0xFFFF, 0x6400, 114, 114},
    {0xFF00, 0x5600, 510, 510},
    {0xFFFF, 0x6800, 501, 501},
    {0xFFFF, 0x6801, 502, 502},
    {0xFFFF, 0x6802, 503, 503},
    {0xFFFF, 0x6803, 504, 504},
    {0xFFFF, 0x6804, kAbsent, 499},
    {0xFFFF, 0x6805, 498, 498},
    {0xFFFF, 0x6806, 568, 568},
    {0xFFFF, 0x6808, 563, 563},
    {0xFFFF, 0x6809, 564, 564},
    {0xFFFF, 0x680A, 565, 565},
    {0xFFFF, 0x680B, 566, 566},
    {0xFFFF, 0x680C, 567, 567},
    {0xFFFF, 0x6807, 497, 497},
    {0xFFFF, 0x680D, 537, 537},
    {0xFFFF, 0x680E, 543, 543},
    {0xFFFF, 0x680F, 540, 540},
    {0xFFFF, 0x6810, 547, 547},
    {0xFFFF, 0x6811, 553, 569},
    {0xFFFF, 0x6812, 556, 570},
    {0xFFFF, 0x6813, kAbsent, 571},
    {0xFFFF, 0x6814, kAbsent, 572},
    {0xFFFF, 0x6815, kAbsent, 573},
    {0xFFFF, 0x6816, kAbsent, 574},
    {0xFFFF, 0x6817, 582, 582},
    {0xFFFF, 0x6818, 583, 583},
    {0xFFFF, 0x6819, 584, 584},
    {0xFFFF, 0x681A, 585, 585},
    {0xFFFF, 0x681B, 586, 586},
    {0xFFFF, 0x681C, 587, 587},
    {0xFFFF, 0x681D, 581, 581},
    {0xFFFF, 0x681E, 588, 588},
    {0xFFFF, 0x681F, 589, 589},
    {0xFFFF, 0x6820, 497, 497},
    {0xFF00, 0x6800, 117, 117},
};

// Builds one palette's table at compile time by copying the rows it has, in their order. N must be
// the number of those rows plus one.
template <size_t N>
constexpr std::array<PalCursorRule, N> rulesOfPalette(bool second) {
  // The zero fill matters: whatever row the loop leaves untouched has mask 0 and so ends the
  // table.
  std::array<PalCursorRule, N> rules = {};
  size_t n = 0;
  for (const BothRules& r : kBothRules) {
    const int32_t resid = second ? r.resid2 : r.resid1;
    // Absent rows are dropped, not stored with -1, so their codes reach a later, wider rule:
    // 0x6804 gets 499 in the second palette, but 117 from the 0x68.. family row in the first.
    if (resid != kAbsent) rules[n++] = {r.mask, r.command, resid};
  }
  return rules;
}

// 47 and 52 rules, each table ended by a row whose mask is 0.
constexpr auto kRules1 = rulesOfPalette<48>(false);
// A new rule for both palettes raises both sizes by one. One row too many for N compiles but takes
// the place of the end row; two too many index past the array, which a constant expression
// rejects.
constexpr auto kRules2 = rulesOfPalette<53>(true);
}  // namespace

// The bare pointer carries no length, so a reader can find the end only by the row with mask 0.
// The array behind it lives as long as the program.
const PalCursorRule* const PalCursorRules1 = kRules1.data();
const PalCursorRule* const PalCursorRules2 = kRules2.data();

const PaletteTitleBar PaletteTitleBars[kTitleBarCount] = {{454}, {455}, {456}, {457}, {458}, {459}, {460}};

// The index is the low byte of the 0x62.. command code: rows 3, 8 and 9 belong to 0x6203, 0x6208
// and 0x6209. In these rows the second number equals the command's picture in kPaletteCommandInfo,
// and the first is 16 higher, as 15040 is to 15024. A row of zeros has no pictures. Unlike the
// tables above, this array is not const.
ToggleModeImage ToggleModeImages[kToggleModeCount] = {
    {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0x3360, 0x3350, 0}, {0, 0, 0},
    {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {15040, 15024, 0}, {15072, 15056, 0},
};

namespace {
// Kept by hand in step with the list below: 10 names in its first line, then 6, 6 and 12 more.
constexpr int32_t kHardwiredFuncsCount = 28;
}  // namespace

// The names lie end to end, each closed by its own zero byte, so the next starts at length plus
// one: lim at 0, ln at 4, log at 7. The literal's own final zero adds an empty name after arccoth.
// A name starting with a digit from 0 to 7 could not directly follow \0 in the same literal, as
// the digit would join the octal escape.
const char* const HardwiredFuncsList =
    "lim\0ln\0log\0exp\0sin\0cos\0tan\0sec\0csc\0cot\0"
    "sinh\0cosh\0tanh\0sech\0csch\0coth\0"
    "arcsin\0arccos\0arctan\0arcsec\0arccsc\0arccot\0"
    "arcsinh\0arccosh\0arctanh\0arcsech\0arccsch\0arccoth\0";

// Meant to run once: the list is assigned but the count is added to, so each further call would
// raise eFuncsDataN by another 28.
void InitFuncsData() {
  eFuncsData = HardwiredFuncsList;
  eFuncsDataN += kHardwiredFuncsCount;
}
