// Copying the editor's selections to the headless clipboard: the row of
// the selections as its equation encoding and its text through the
// plain-text catalogue of the built resource folder, a picture as itself,
// a row as a picture; cut puts what copy puts and then deletes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/backend.h"
#include "base/clipboard.h"
#include "base/errordialog.h"
#include "boxes/picture.h"
#include "eqedit/catalogue.h"
#include "eqedit/commands_fixture.h"
#include "support/clipboardfill.h"
#include "support/pictures.h"
#include "support/resourcefolder.h"

namespace {
// Command codes as the editor receives them from key() or eUserCommand().
constexpr int kCut = 0x6113, kCopy = 0x6114, kCopyAsPicture = 0x6124;
// The comparison is with the whole list, so both the order and the absence of further kinds are
// checked.
const std::vector<std::string> kEncodingThenText = {"application/x-zelkovar-expr", "text/plain;charset=utf-8",
                                                    "UTF8_STRING"};

// Each test starts with catalogues set up and with known text on the clipboard, which shows
// whether a copy replaced it.
class Copying : public CommandTest {
 protected:
  // The base fixture comes first here and last in TearDown, so the catalogues live within its
  // lifetime.
  void SetUp() override {
    CommandTest::SetUp();
    InitCatalogues();
    ASSERT_NO_FATAL_FAILURE(PutOnClipboard(kClipText, "before"));
  }
  void TearDown() override {
    DisposeCatalogues();
    CommandTest::TearDown();
  }

  static std::vector<std::string> kinds() { return oGetBackend().clipboardTypes(); }
  static std::string clipboard(int32_t kind) {
    const ClipboardText text(kind);
    return text.data ? std::string(text.data, static_cast<size_t>(text.size)) : "<none>";
  }
  // The tree of the clipboard's encoding as an encoding without breaks.
  static std::string clipboardTree() {
    // The encoding is read back into a tree and written out again, so line breaks in the
    // clipboard's text do not matter to the comparison. It also shows that the text can be read at
    // all.
    const std::string text = clipboard(kClipEncoding);
    eExpr* tree = TextToTree(text.data(), static_cast<int32_t>(text.size()));
    return tree ? expected(tree) : "<none>";
  }

  // As a member it is in place before SetUp runs and goes only after TearDown, so the catalogue
  // files can be found throughout.
  ScopedResourceFolder built{ZK_BUILT_RESOURCES};
};

TEST_F(Copying, TwoSelectionsMakeOneEquationInTheirOrder) {
  // The selections lie in the numerator and the denominator. The copy joins just their contents,
  // ab and cd, in one row; the fraction around them does not come along.
  show({eNewFraction(rowOf({word("ab")}), rowOf({word("cd")}))});
  eExpr* fraction = row()->get(0);
  eSelect(fraction->get(0), 0, 1, 0, 0);
  eSelect(fraction->get(1), 0, 1, 0, 0);
  key(kCopy);
  EXPECT_EQ(kinds(), kEncodingThenText);
  EXPECT_EQ(clipboardTree(), expected(rowOf({word("abcd")}))) << "read back, the two words are one";
  EXPECT_EQ(clipboard(kClipText), "abcd");
  EXPECT_EQ(shown(), expected(rowOf({eNewFraction(rowOf({word("ab")}), rowOf({word("cd")}))}))) << "the tree unchanged";
  EXPECT_EQ(cbBackupEPSTarget, 1);
}

// The fraction becomes (x)/(y), with brackets even around single letters, and the rest of the row
// follows directly.
TEST_F(Copying, TheTextIsThePlainTextCatalogues) {
  show({eNewFraction(rowOf({word("x")}), rowOf({word("y")})), word("+"), word("sin")});
  eSelect(row(), 0, 3, 0, 0);
  key(kCopy);
  EXPECT_EQ(clipboard(kClipText), "(x)/(y)+sin");
}

TEST_F(Copying, OnePictureGoesAsItself) {
  show({eNewUFO(SolidPicture(3, 2, 0xFF0000), nullptr, 0)});
  eSelect(row(), 0, 1, 0, 0);
  key(kCopy);
  // A set of bits, one for each kind present, so the kinds are tested with a mask.
  int32_t present = 0;
  oGetClipboardInfo(&present);
  EXPECT_TRUE(present & kClipPicture);
  EXPECT_FALSE(present & (kClipEncoding | kClipText));
}

// A caret selects nothing, so copy has nothing to put and must not empty the clipboard first. The
// two kinds are those the text "before" was put under.
TEST_F(Copying, OnlyCaretsLeaveTheClipboardAlone) {
  show({word("ab")});
  eSelect(row(), 1, 1, 0, 0);
  key(kCopy);
  EXPECT_EQ(clipboard(kClipText), "before");
  EXPECT_EQ(kinds().size(), 2u);
}

TEST_F(Copying, CutPutsWhatCopyPutsThenDeletes) {
  show({word("ab"), word("+")});
  eSelect(row(), 0, 1, 0, 0);
  key(kCut);
  EXPECT_EQ(kinds(), kEncodingThenText);
  EXPECT_EQ(clipboardTree(), expected(rowOf({word("ab")})));
  EXPECT_EQ(clipboard(kClipText), "ab");
  // Only the selected word goes; the plus sign beside it stays.
  EXPECT_EQ(shown(), expected(rowOf({word("+")})));
}

TEST_F(Copying, CopyAsPictureKeepsThePicturesMeasures) {
  // Cleared first, so the values checked below can come only from this copy.
  oClipUFObase = oClipUFOmath = oClipUFOfontsize = 0;
  show({word("x")});
  eSelect(row(), 0, 1, 0, 0);
  key(kCopyAsPicture);
  int32_t present = 0;
  oGetClipboardInfo(&present);
  EXPECT_TRUE(present & kClipPicture);
  EXPECT_GT(oClipUFOfontsize, 0);
  EXPECT_GT(oClipUFObase, oClipUFOmath);
  EXPECT_GT(oClipUFOmath, 0);
}

TEST_F(Copying, AMissingCatalogueNamesItselfAndLeavesTheClipboard) {
  // Covers the fixture's folder for the length of the test and is undone before the fixture's own.
  const ScopedResourceFolder missing("/nonexistent-zelkovar-resources");
  show({word("ab")});
  eSelect(row(), 0, 1, 0, 0);
  const int16_t error = oPROTECT(eUserCommand(kCopy, 1));
  // The name is copied into a string of its own before the error is dropped, so it does not depend
  // on the error still being held.
  const std::string named = oGetErrorAuxString() ? oGetErrorAuxString() : "";
  if (error) oDropError();
  EXPECT_NE(error, 0);
  EXPECT_NE(named.find("VoskText.cat"), std::string::npos) << named;
  // The old text is still there, so the catalogue has to be found before the clipboard is given
  // anything new.
  EXPECT_EQ(clipboard(kClipText), "before");
  EXPECT_EQ(shown(), expected(rowOf({word("ab")})));
}
}  // namespace
