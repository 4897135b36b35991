// Paste of what other programs' equations and cells bring, and of this
// program's equations as text: a notebook cell of another algebra system
// becomes a comment, an equation encoding pasted at a line is read as the
// text the plain-text catalogue makes of it, and that text reads as the
// mathematics typed (the catalogue brackets every slot, so the lines are
// compared with their grouping parentheses left out).
#include <gtest/gtest.h>

#include <string>

#include "base/clipboard.h"
#include "base/memory.h"
#include "boxes/dxstring.h"
#include "boxes/matrix.h"
#include "boxes/templates.h"
#include "comment_editing_fixture.h"
#include "comment_fixture.h"
#include "eqedit/catalogue.h"
#include "eqedit/encodedtext.h"
#include "eqedit/textgen.h"
#include "expr/selection.h"
#include "layout/usercommand.h"
#include "notebook/paste.h"
#include "support/clipboardfill.h"
#include "support/resourcefolder.h"
#include "support/trees.h"

namespace {
constexpr int32_t kPaste = 0x6115;

class PastingImports : public CommentEditing {
 protected:
  std::string added() const {
    std::string text;
    for (int32_t i = first; i < (*MainTheory)->count; ++i) text += (text.empty() ? "" : " ") + PrintTree(prop(i - first));
    return text;
  }
  void startWith(const char* props, bool whole) {
    ZeroTheSel();
    DeleteObj(MainTheory, first, (*MainTheory)->count);
    Obj** line = add(props);
    Select(whole ? line : Slot(line, 0), kSelWhole);
  }
  // The notebook text the plain-text catalogue makes of the tree, which is
  // deleted.
  static std::string catalogueText(eExpr* tree) {
    LoadVoskTextCatalogue();
    char* text = nullptr;
    int32_t length = 0;
    FormatAsText(tree, &oWhite, 1, &text, &length);
    delete tree;
    std::string result(text, static_cast<size_t>(length));
    oDisposeMem(text);
    return result;
  }
  // The line that reading the text on an empty line makes.
  std::string lineOf(const std::string& text) {
    startWith("(A ?)", false);
    std::string bytes = text;
    InsertText(bytes.data(), static_cast<int32_t>(bytes.size()));
    return added();
  }

  ScopedResourceFolder built{ZK_BUILT_RESOURCES};
};

eString* rowOf(std::initializer_list<eExpr*> boxes) {
  eString* row = eNewString(0);
  for (eExpr* box : boxes) row = row->replaceString(row->count, row->count, box);
  return row;
}
eWord* w(const char* text) { return StyledWord(text, 0, 0); }
eWord* symbol(const char* text) {
  tsts style = StyleAtSize(0);
  std::strcpy(style.spec.family, "Symbol");
  return eNewWord(text, 0, &style, 0);
}
eSSScript* script(eExpr* base, eExpr* sub, eExpr* sup) { return eNewSSScript(base, sub, sup, 3); }

// A printed tree with its grouping parentheses, the nodes "((" x ")",
// replaced by what they hold, the innermost first.
std::string withoutGrouping(const std::string& tree) {
  std::string out = tree;
  for (size_t at; (at = out.rfind("(( ")) != std::string::npos;) {
    int depth = 1;
    size_t end = at + 3;
    for (; end < out.size() && depth > 0; ++end) depth += out[end] == '(' ? 1 : out[end] == ')' ? -1 : 0;
    out = out.substr(0, at) + out.substr(at + 3, end - 1 - (at + 3)) + out.substr(end);
  }
  return out;
}

TEST_F(PastingImports, ThePlainTextCatalogueWritesWhatTypingReads) {
  struct Case {
    const char* name;
    eExpr* tree;
    const char* typed;
  };
  eMatrix* matrix = eNewMatrix(2, 2);
  const char* cells[] = {"1", "2", "3", "4"};
  for (int i = 0; i < 4; ++i) matrix->set(i, RowOfWord(cells[i]));
  const Case cases[] = {
      {"a fraction of a power",
       eNewFraction(rowOf({script(RowOfWord("x"), eNewBlank(), RowOfWord("2")), w("+"), w("1")}), RowOfWord("y")),
       "(x^2+1)/y"},
      {"a square root", eNewRoot(RowOfWord("x"), eNewBlank()), "sqrt(x)"},
      {"a root with index", eNewRoot(RowOfWord("x"), RowOfWord("3")), "root(x):(3)"},
      {"an index", script(RowOfWord("x"), RowOfWord("1"), eNewBlank()), "x_1"},
      {"a function", rowOf({w("sin"), eNewFence(RowOfWord("x"), 0x11)}), "sin(x)"},
      {"a matrix", matrix, "(1,2;3,4)"},
      {"pi", symbol("p"), "\xB9"},
      {"infinity", symbol("\xA5"), "\xB0"},
      {"parentheses", eNewFence(RowOfWord("x"), 0x11), "(x)"},
  };
  for (const Case& c : cases) {
    const std::string text = catalogueText(rowOf({c.tree}));
    EXPECT_EQ(withoutGrouping(lineOf(text)), withoutGrouping(lineOf(c.typed))) << c.name << ": " << text;
  }
}

TEST_F(PastingImports, ACellBecomesACommentAfterTheSelection) {
  startWith("(A (= a 1))", true);
  ASSERT_NO_FATAL_FAILURE(PutOnClipboard(kClipText, "  Cell[BoxData[SuperscriptBox[\"y\", \"2\"]], \"Input\"]"));
  int32_t kinds = 0;
  oGetClipboardInfo(&kinds);
  EXPECT_TRUE(kinds & kClipMathCell);
  tUserCommand(kPaste, 1);
  ASSERT_EQ(types(), "AQ");
  EXPECT_EQ(CommentRecord(prop(1))->kind, 'c');
  auto* top = static_cast<eDxString*>(CommentTop(prop(1)));
  EXPECT_EQ(top->colwidth, 468);
  ASSERT_EQ(top->count, 1);
  ASSERT_TRUE(top->get(0)->isMatrix());
  eExpr* cellRow = top->get(0)->get(0);
  ASSERT_EQ(cellRow->count, 2);
  EXPECT_TRUE(cellRow->get(0)->isSpace());
  EXPECT_EQ(cellRow->get(1)->debugclass, '_');
}

TEST_F(PastingImports, TextNotACellIsNoCell) {
  for (const char* text : {"Cel[x]", "x Cell[", "cell[x]"}) {
    ASSERT_NO_FATAL_FAILURE(PutOnClipboard(kClipText, text));
    int32_t kinds = 0;
    oGetClipboardInfo(&kinds);
    EXPECT_FALSE(kinds & kClipMathCell) << text;
  }
}

TEST_F(PastingImports, AnEncodingAtALineIsReadAsItsTextAtAComment) {
  const std::string encoded = EncodedHalf();
  startWith("(A ?)", false);
  ASSERT_NO_FATAL_FAILURE(PutOnClipboard(kClipText, encoded));
  tUserCommand(kPaste, 1);
  EXPECT_EQ(added(), "(A (/ 1 2))") << "the fraction read from its text";
  startWith("(A (= a 1))", true);
  tUserCommand(kPaste, 1);
  EXPECT_EQ(types(), "AA") << "after a selected line, the text read as a line of its own";
  ZeroTheSel();
  DeleteObj(MainTheory, first, (*MainTheory)->count);
  Obj** comment = NewComment("c", 0, 'c');
  InsertObj(MainTheory, first, comment);
  Select(comment, kSelWhole);
  tUserCommand(kPaste, 1);
  ASSERT_EQ(types(), "QQ");
  EXPECT_EQ(TextOf(CommentTop(prop(1))), "?");
}
}  // namespace
