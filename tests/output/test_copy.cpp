// Copying the selection of the active notebook: what reaches the
// clipboard as text, and what each copy refuses.
#include "output/copy.h"
#include "output/textcopy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "base/backend.h"
#include "base/clipboard.h"
#include "base/error.h"
#include "base/memory.h"
#include "boxes/expr.h"
#include "eqedit/catalogue.h"
#include "eqedit/encoding.h"
#include "documentsupport/notebook_fixture.h"
#include "expr/conclusion.h"
#include "expr/obj.h"
#include "expr/selection.h"
#include "expr/variables.h"
#include "layout/engine.h"
#include "layout/ports.h"
#include "layout/updateprefs.h"
#include "support/resourcefolder.h"
#include "support/tempfolder.h"
#include "support/trees.h"

namespace {
// The two refusals expected below: any copy from a locked notebook, and an equation copy of more
// than one item.
constexpr int16_t kErrLocked = 13350, kErrSeveralForAnEquation = 13319;

// Each test starts with the text "before" on the clipboard, so a copy that does nothing or is
// refused can be told from one that replaced the contents. The selection is global and points at
// the notebook's objects, so it is emptied before the base fixture tears down.
class Copying : public NotebookCompilingTest {
 protected:
  void SetUp() override {
    NotebookCompilingTest::SetUp();
    ASSERT_TRUE(oStartToCopy());
    oSetClipboardText(block("before"), 6, kClipText, 0);
    oFlushCopy();
  }
  void TearDown() override {
    ZeroTheSel();
    NotebookCompilingTest::TearDown();
  }
  static char* block(const std::string& bytes) {
    // The block is one byte longer than the text, but string::copy writes no terminator, so the
    // length has to be passed along with the block.
    char* b = static_cast<char*>(oAllocMem(static_cast<int32_t>(bytes.size()) + 1));
    bytes.copy(b, bytes.size());
    return b;
  }
  // The text on the clipboard, as a paste gets it.
  static std::string clipboardText() {
    char* data = nullptr;
    int32_t size = 0;
    oGetClipboardText(&data, &size, kClipText);
    // Missing text reads as "none", which keeps it apart from text that is present but empty.
    if (!data) return "none";
    std::string text(data, static_cast<size_t>(size));
    // The block handed out belongs to the caller, so it is released once its bytes are in the
    // string.
    oDisposeMem(data);
    return text;
  }
  // The equation of the line at the slot.
  Obj** line(int32_t slot) { return equation(prop(slot)); }
};

// The main theory's lines start at slot 2: x + y = 3 and 2 a = b. The
// parts selected: 0 the operand x, 1 the side x + y, 2 the side b.
TEST_F(Copying, TheSelectedPartsGoToTheClipboardAsText) {
  AddProps(theory(), "(A (= (+ x y) 3)) (A (= (* 2 a) b))");
  const struct {
    const char* what;
    std::vector<int> selected;
    const char* text;
  } cases[] = {
      {"one operand", {0}, "x"},
      {"a side", {1}, "x+y"},
      {"two parts: a one-row matrix", {0, 2}, "(x,b)"},
  };
  for (const auto& c : cases) {
    ZeroTheSel();
    Obj** sum = Slot(line(2), 0);
    const std::vector<Obj**> parts = {Slot(sum, 0), sum, Slot(line(3), 1)};
    size_t i = 0;
    for (; i < c.selected.size(); ++i) TheSelection[i] = {parts[c.selected[i]], kSelWhole};
    // A null object ends the selection. For the parts 0 and 2, entries 0 and 1 are filled and the
    // end goes into entry 2.
    TheSelection[i] = {nullptr, 0};
    // Counted after the selection is built, so a difference after the copy can only come from
    // CopySel.
    const int32_t blocks = ObjBlocksInUse();
    EXPECT_TRUE(CopySel()) << c.what;
    EXPECT_EQ(clipboardText(), c.text) << c.what;
    EXPECT_EQ(ObjBlocksInUse(), blocks) << c.what << ": the gathered copy is released";
  }
}

TEST_F(Copying, NothingSelectedCopiesNothing) {
  ZeroTheSel();
  EXPECT_FALSE(CopySel());
  EXPECT_EQ(clipboardText(), "before");
  int32_t length = 0;
  EXPECT_EQ(CopySelAsText(&length), nullptr);
  // One result of 0 covers all three copies: with nothing selected none of them may raise an
  // error.
  EXPECT_EQ(oPROTECT(CopySelAsExpr(); CopySelAsPict(); CopySelAsEPSPDF(0x6126)), 0);
}

TEST_F(Copying, EachCopyRefusesWhatItCannotDo) {
  Declare("x", 2, theory());
  AddProps(theory(), "(A (= x 3))");
  // The line is found as the theory's last one, so the test does not depend on whether the
  // declaration takes a slot of its own.
  Obj** x = Slot(line((*theory())->count - 1), 0);
  const struct {
    const char* what;
    bool locked;
    int items;
    int16_t copySel, asExpr, asPict, asEPS;
  } cases[] = {
      {"a locked notebook", true, 1, kErrLocked, kErrLocked, kErrLocked, kErrLocked},
      {"two items as an equation", false, 2, 0, kErrSeveralForAnEquation, 0, 0},
      {"one item", false, 1, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    ZeroTheSel();
    // The same operand may be selected twice; two items then copy as the one-row matrix (x,x),
    // while the equation copy refuses them.
    for (int i = 0; i < c.items; ++i) TheSelection[i] = {x, kSelWhole};
    TheSelection[c.items] = {nullptr, 0};
    document->encryptKey = c.locked ? 12345 : 0;
    document->encryptLock = c.locked;
    EXPECT_EQ(oPROTECT(CopySel()), c.copySel) << c.what;
    // This has to be read before the other copies run, since they may replace the clipboard. The
    // locked case must also stay first: it expects the text from SetUp, which the later cases
    // overwrite.
    EXPECT_EQ(clipboardText(), c.locked ? "before" : (c.items == 1 ? "x" : "(x,x)")) << c.what;
    EXPECT_EQ(oPROTECT(CopySelAsExpr()), c.asExpr) << c.what;
    EXPECT_EQ(oPROTECT(CopySelAsPict()), c.asPict) << c.what;
    EXPECT_EQ(oPROTECT(CopySelAsEPSPDF(0x6126)), c.asEPS) << c.what;
    oDropError();
  }
  // The last case already leaves both at 0; clearing them here keeps the teardown on an unlocked
  // notebook whichever case comes last.
  document->encryptKey = 0;
  document->encryptLock = 0;
}

TEST_F(Copying, APictureOfTheSelectedLineGoesToTheClipboardWithItsPNG) {
  AddProps(theory(), "(A (= x 3)) (A (= y 4))");
  // The line has to be laid out before its zone means anything: preferences first, then the port
  // to measure with, then the sizes of the whole theory.
  SetUpdatePrefs(&document->prefs);
  SetSizePort(ScreenMeasurePort());
  SizeTree(theory(), 0);
  ZeroTheSel();
  TheSelection[0] = {line(2), kSelWhole};
  TheSelection[1] = {nullptr, 0};
  const oZone zone = FindEnclosingZone(TheSelection);
  // Without these two checks an empty zone could match an empty picture frame and the edge
  // comparisons below would prove nothing.
  ASSERT_GT(zone.right, zone.left);
  ASSERT_GT(zone.bottom, zone.top);
  ASSERT_EQ(oPROTECT(CopySelAsPict()), 0);
  const std::vector<std::string> types = oGetBackend().clipboardTypes();
  EXPECT_NE(std::find(types.begin(), types.end(), "image/png"), types.end());
  std::string pict;
  ASSERT_TRUE(oGetBackend().readClipboard("image/x-pict", &pict));
  // The first ten bytes are read below: a size word, then the top, left, bottom and right edges at
  // offsets 2, 4, 6 and 8.
  ASSERT_GT(pict.size(), 10u);
  // Words are stored high byte first: 0x01 0x2C is 256 + 44 = 300. Going through uint8_t keeps a
  // low byte of 0x80 or more from being sign-extended over the high one.
  const auto word = [&](size_t at) { return static_cast<int16_t>(static_cast<uint8_t>(pict[at]) << 8 | static_cast<uint8_t>(pict[at + 1])); };
  // The word holds only the low 16 bits of the length, so a picture of 70000 bytes would show
  // 4464.
  EXPECT_EQ(static_cast<uint16_t>(word(0)), pict.size() & 0xFFFF) << "the size word is its length";
  EXPECT_EQ(word(2), zone.top);
  EXPECT_EQ(word(4), zone.left);
  EXPECT_EQ(word(6), zone.bottom);
  EXPECT_EQ(word(8), zone.right);
  EXPECT_EQ(TheSelection[0].obj, line(2)) << "the selection is back";
  EXPECT_EQ(clipboardText(), "none") << "the picture took the clipboard's place";
}

// The main theory's lines from slot 2: the assumption x = 3, the
// conclusion y = 4 resting on it, and z = 5 one level below y = 4.
class CopyingLines : public Copying {
 protected:
  void SetUp() override {
    Copying::SetUp();
    // Copied lines are also written by the plain-text catalogue that the
    // build makes; its first load replaces the built-in catalogue's boxes,
    // which the counts of blocks in use are not to see.
    ASSERT_EQ(oPROTECT(LoadVoskTextCatalogue()), 0);
    // All three go in as assumptions and are then shaped by hand. AppendConting takes the line
    // that rests on another first, and the line it rests on second.
    AddProps(theory(), "(A (= x 3)) (A (= y 4)) (A (= z 5))");
    (*prop(3))->type = 'C';
    AppendConting(prop(3), prop(2));
    (*prop(4))->level = 1;
  }
  // The selection: the props at the slots whole, then the parts.
  static void select(const std::vector<Obj**>& items) {
    // The items keep the order given, which need not be the notebook's order; one test relies on
    // passing them reversed.
    ZeroTheSel();
    size_t i = 0;
    for (; i < items.size(); ++i) TheSelection[i] = {items[i], kSelWhole};
    TheSelection[i] = {nullptr, 0};
  }
  // The gathered copy, kept until the test ends.
  Obj** gathered() {
    // The copy is remembered for TearDown to release. Before a second call in one test, dispose of
    // the first copy and set the field to null, or the first is lost.
    copy = BakeUpSelection();
    return copy;
  }
  void TearDown() override {
    // Null when the test gathered nothing or has already released its copy.
    if (copy) DispObj(copy);
    Copying::TearDown();
  }
  Obj** copy = nullptr;
  // As a member it is in place before SetUp runs, so the catalogue loaded there is looked up in
  // this folder, and it stays until after TearDown.
  ScopedResourceFolder built{ZK_BUILT_RESOURCES};
};

TEST_F(CopyingLines, AWholeLineIsCopiedWithTheLinesBelowItIntoANewMainTheory) {
  // Only y = 4 is selected; z = 5 follows it one level deeper and comes along unasked.
  select({prop(3)});
  Obj** m = gathered();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(PrintTree(m), "(M (A (= y 4)) (A (= z 5)))");
  EXPECT_EQ((*Slot(m, 2))->type, 'A') << "resting on a line left out, the conclusion rests on nothing";
  EXPECT_EQ(ContingCount(Slot(m, 2)), 0);
  EXPECT_EQ(ContingCount(prop(3)), 1) << "the notebook's line still rests on x = 3";
  EXPECT_EQ((*Slot(m, 3))->level, 1);
}

TEST_F(CopyingLines, CopiedTogetherAConclusionRestsOnTheCopyOfWhatItRestedOn) {
  select({prop(2), prop(3)});
  Obj** m = gathered();
  ASSERT_NE(m, nullptr);
  // Lines start at slot 2, and z = 5 comes with y = 4, so two selected lines fill slots 2 to 4 and
  // the count is 5.
  ASSERT_EQ((*m)->count, 5);
  Obj** conclusion = Slot(m, 3);
  EXPECT_EQ((*conclusion)->type, 'C');
  ASSERT_EQ(ContingCount(conclusion), 1);
  // Compared by handle: the dependency must lead to the line inside the copy, not to the
  // notebook's own x = 3.
  EXPECT_EQ(ContingAt(conclusion, 0), Slot(m, 2));
}

TEST_F(CopyingLines, TheOutlineOfTheCopyStartsFromLevelZero) {
  AddProps(theory(), "(A (= u 1)) (A (= v 2)) (A (= w 3)) (A (= t 0))");
  (*prop(5))->level = 2;
  (*prop(6))->level = 255;
  (*prop(7))->level = 3;
  (*prop(8))->level = 1;
  // The selected line's level 2 is taken off the copy: u = 1 goes from 2 to 0 and w = 3 from 3 to
  // 1. The line t = 0 at level 1 is shallower than the selected one, so it ends the group and
  // stays out.
  select({prop(5)});
  Obj** m = gathered();
  ASSERT_NE(m, nullptr);
  ASSERT_EQ((*m)->count, 5) << "u = 1, its continuation and its kid; t = 1 is not below it";
  const int levels[] = {(*Slot(m, 2))->level, (*Slot(m, 3))->level, (*Slot(m, 4))->level};
  EXPECT_EQ(levels[0], 0);
  // 255 marks a continuation rather than a depth, so it must come through unchanged and not become
  // 253.
  EXPECT_EQ(levels[1], 255);
  EXPECT_EQ(levels[2], 1);
}

TEST_F(CopyingLines, ALineSelectedUnderASelectedLineIsCopiedOnce) {
  // Either order of selecting must give the same tree: lines in notebook order, with z = 5 present
  // once although it is both selected and below a selected line.
  for (const std::vector<Obj**>& order : {std::vector<Obj**>{prop(3), prop(4)}, std::vector<Obj**>{prop(4), prop(3)}}) {
    select(order);
    Obj** m = gathered();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(PrintTree(m), "(M (A (= y 4)) (A (= z 5)))");
    DispObj(m);
    // Cleared so that neither the next round nor TearDown works with the released copy.
    copy = nullptr;
  }
}

TEST_F(CopyingLines, ASelectedPartBesideALineBecomesAnAssumption) {
  // Of z = 5 only the right side is selected, so the copy holds a bare 5 as a line and nothing of
  // y = 4 between them.
  select({prop(2), Slot(line(4), 1)});
  Obj** m = gathered();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(PrintTree(m), "(M (A (= x 3)) (A 5))");
}

TEST_F(CopyingLines, CopiedLinesReachTheClipboardAsNotebookTextWithTheirDependency) {
  select({prop(2), prop(3)});
  const int32_t blocks = ObjBlocksInUse();
  ASSERT_EQ(oPROTECT(CopySel()), 0);
  EXPECT_EQ(ObjBlocksInUse(), blocks) << "the gathered copy is released";
  const std::string text = clipboardText();
  EXPECT_EQ(text.substr(0, 2), "~A");
  // The conclusion's dependency on the line copied with it has to survive in the text, or a paste
  // would lose it.
  EXPECT_NE(text.find("~c1"), std::string::npos) << text;
}

// Copy as Equation: the selected equation's boxes as the equation
// encoding, kind 2, on a transparent background.
TEST_F(Copying, AnEquationGoesToTheClipboardAsItsEncoding) {
  AddProps(theory(), "(A (= x 3))");
  ZeroTheSel();
  TheSelection[0] = {line(2), kSelWhole};
  TheSelection[1] = {nullptr, 0};
  const int32_t blocks = ObjBlocksInUse();
  ASSERT_EQ(oPROTECT(CopySelAsExpr()), 0);
  EXPECT_EQ(ObjBlocksInUse(), blocks) << "the extracted part is released";
  char* data = nullptr;
  int32_t size = 0;
  // Asked for by the encoding kind; the other tests here read the clipboard as kClipText.
  oGetClipboardText(&data, &size, kClipEncoding);
  ASSERT_NE(data, nullptr);
  const std::string block(data, static_cast<size_t>(size));
  oDisposeMem(data);
  EXPECT_TRUE(block.starts_with("]|Expr|[")) << block;
  EXPECT_NE(block.find("`b___}"), std::string::npos) << "the background -1 -1 -1: " << block;
  // Decoding the block again shows that it is readable as well as well-formed at its start. The
  // call also sets DecodedBackTransparent, so the flag is checked only afterwards, and the boxes
  // are the caller's to delete.
  eExpr* boxes = EncodingToTree(block.data(), static_cast<int32_t>(block.size()));
  ASSERT_NE(boxes, nullptr) << block;
  EXPECT_TRUE(DecodedBackTransparent);
  delete boxes;
}
// Copied whole lines: the program reads its notebook text back, other
// programs read the lines' equations as typed (UTF-8, LF between lines).
TEST_F(CopyingLines, CopiedLinesAlsoReachOtherProgramsAsTheirTypedText) {
  const struct {
    const char* what;
    std::vector<int> slots;
    const char* readable;
  } cases[] = {
      {"one line", {2}, "x = 3"},
      {"a line and the one below it", {3}, "y = 4\nz = 5"},
      {"two lines", {2, 3}, "x = 3\ny = 4\nz = 5"},
  };
  for (const auto& c : cases) {
    std::vector<Obj**> lines;
    // Slots 2 and 3 give three lines of text, because z = 5 travels with y = 4 here too.
    for (int slot : c.slots) lines.push_back(prop(slot));
    select(lines);
    ASSERT_EQ(oPROTECT(CopySel()), 0) << c.what;
    EXPECT_EQ(clipboardText().substr(0, 2), "~A") << c.what << ": the program pastes the notebook text";
    // Both names for UTF-8 text must carry the same bytes, as programs differ in which one they
    // ask for.
    for (const char* flavour : {"UTF8_STRING", "text/plain;charset=utf-8"}) {
      std::string bytes;
      ASSERT_TRUE(oGetClipboardFlavour(flavour, &bytes)) << c.what << " " << flavour;
      EXPECT_EQ(bytes, c.readable) << c.what << " " << flavour;
    }
    std::string notebook;
    ASSERT_TRUE(oGetClipboardFlavour("application/x-zelkovar-notebook", &notebook)) << c.what;
    EXPECT_EQ(notebook.substr(0, 2), "~A") << c.what;
  }
}

// Without the plain-text catalogue copied lines still go out, as their
// notebook text alone.
TEST_F(CopyingLines, WithoutTheCatalogueCopiedLinesGoOutAsNotebookText) {
  const TempHome empty;
  // Takes over from the fixture's folder for this test with one that has no resources. It is
  // declared after the temporary home, so it is undone before that folder goes.
  const ScopedResourceFolder lacking(empty.path().c_str());
  select({prop(2)});
  // A catalogue that cannot be found must not turn the copy into an error.
  ASSERT_EQ(oPROTECT(CopySel()), 0);
  EXPECT_EQ(clipboardText().substr(0, 2), "~A");
  std::string notebook;
  // With the catalogue the notebook text also goes out under this type; here it must be absent,
  // leaving only the ordinary text.
  EXPECT_FALSE(oGetClipboardFlavour("application/x-zelkovar-notebook", &notebook));
}

// Copy as Plain Text and Copy as Styled Text: the readable text of the
// selection, the styled one also as RTF in the expressions' font; the
// notebook keeps its lines.
TEST_F(CopyingLines, PlainAndStyledTextCopiesPutTheReadableTextAndLeaveTheNotebook) {
  std::snprintf(document->prefs.exprFamily, sizeof document->prefs.exprFamily, "Times");
  // RTF counts font sizes in half points, so 14 here appears as \fs28 in the expected text, and
  // the family appears in its font table.
  document->prefs.exprSize[0] = 14;
  const struct {
    const char* what;
    int code;
    std::vector<Obj**> selected;
    const char* text;
    const char* rtf;  // "" when none is put
  } cases[] = {
      {"plain, two lines", 0x612B, {prop(2), prop(4)}, "x = 3\nz = 5", ""},
      {"plain, a side", 0x612B, {Slot(line(3), 0)}, "y", ""},
      {"styled, two lines", 0x612A, {prop(2), prop(4)}, "x = 3\nz = 5",
       "{\\rtf1\\mac\\deff0{\\fonttbl{\\f0\\fnil Times;}}\\f0\\fs28 x = 3\\par\nz = 5}"},
  };
  for (const auto& c : cases) {
    select(c.selected);
    const int32_t lines = (*theory())->count;
    const int32_t blocks = ObjBlocksInUse();
    ASSERT_EQ(oPROTECT(c.code == 0x612B ? CopySelAsPlainText() : CopySelAsStyledText()), 0) << c.what;
    EXPECT_EQ(ObjBlocksInUse(), blocks) << c.what << ": the gathered copy is released";
    EXPECT_EQ((*theory())->count, lines) << c.what << ": no line is added";
    std::string bytes;
    ASSERT_TRUE(oGetClipboardFlavour("UTF8_STRING", &bytes)) << c.what;
    EXPECT_EQ(bytes, c.text) << c.what;
    std::string rtf;
    // An empty expected string means the type must be missing altogether. The string then stays
    // empty, so the comparison after it holds for plain copies as well.
    EXPECT_EQ(oGetClipboardFlavour("text/rtf", &rtf), *c.rtf != 0) << c.what;
    EXPECT_EQ(rtf, c.rtf) << c.what;
  }
}

// Characters beyond ASCII and RTF's own marks are escaped in the RTF.
TEST(RichText, EscapesMarksAndWritesOtherBytesInHex) {
  // Six bytes: both braces and the backslash each gain a backslash, the letters pass as they are,
  // and 0xB9 becomes \'b9. With no preferences given, the result names Times at \fs24, which is 12
  // points.
  const std::string text = "{a\\b}\xB9";
  EXPECT_EQ(RichTextOf(text.data(), static_cast<int32_t>(text.size())),
            "{\\rtf1\\mac\\deff0{\\fonttbl{\\f0\\fnil Times;}}\\f0\\fs24 \\{a\\\\b\\}\\'b9}");
}
}  // namespace
