// Typing and deleting in rows and words, and merging words afterwards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boxes/char.h"
#include "boxes_fixture.h"

namespace {
using Strings = std::vector<std::string>;

// Each test shows a row, places a caret or a selection, types or deletes, and then compares the
// row's words and the caret. Positions count boxes when the selection is in a row and characters
// when it is in a word, so a check names both the box and the offset. Words may be split, merged
// or replaced by an edit, and the tests therefore fetch them from the row again through wordAt().
class Typing : public BoxTest {
 protected:
  void caret(eExpr* box, int at) {
    // A null expr in the first entry empties the list. Otherwise eSelect() could meet a clash with
    // the old selection and add nothing.
    eTheSelection[0].expr = nullptr;
    eSelect(box, at, at, 0, 0);
  }
  static void expectCaret(const eExpr* box, int at) {
    const esel s = selected();
    EXPECT_EQ(s.expr, box);
    EXPECT_EQ(s.left, at);
    EXPECT_EQ(s.right, at);
  }
  // The index counts all the boxes of the row, spaces and templates included, and the cast is
  // unchecked: the caller must know that a word stands there.
  eWord* wordAt(int i) const { return static_cast<eWord*>(row()->get(i)); }
};

// A template of two slots, as a fraction is.
class Pair : public eTemplate {
 public:
  void getTCode(int* code) override { *code = 0; }
};

Pair* pairOf(eString* first, eString* second) {
  // The extra room, one more slot pointer, has to be set before the new that uses it. init() then
  // comes before the slots are filled.
  mObjectExtraSize = sizeof(eExpr*);
  auto* p = new Pair;
  InitExpr(p);
  p->init(2);
  p->set(0, first);
  p->set(1, second);
  return p;
}

TEST_F(Typing, LettersJoinAndADigitOrALetterAfterItStartsAWord) {
  show({});
  type("s");
  EXPECT_EQ(words(), Strings{"s"});
  expectCaret(row()->get(0), 1);
  type("in2x");
  // A digit after letters starts a word, and so does a letter after a digit. The space typed next
  // is a box of its own in the row.
  EXPECT_EQ(words(), (Strings{"sin", "2", "x"}));
  expectCaret(row()->get(2), 1);
  type(" +");
  EXPECT_EQ(words(), (Strings{"sin", "2", "x", "<p>", "+"}));
}

TEST_F(Typing, TheEighteenthLetterStartsAWordAndALongWordSplitsAtTheCaret) {
  show({});
  type("abcdefghijklmnopq");
  EXPECT_EQ(words(), Strings{"abcdefghijklmnopq"});
  // A word takes seventeen typed letters; the next one opens a new word.
  type("r");
  EXPECT_EQ(words(), (Strings{"abcdefghijklmnopq", "r"}));
  caret(wordAt(0), 5);
  type("z");
  // "z", the twelve letters after the caret and "r" make 14, within the fifteen a merge allows.
  // Adding "abcde" would make 19, so that word stays apart.
  EXPECT_EQ(words(), (Strings{"abcde", "zfghijklmnopqr"})) << "split, then merged with the short word after it";
  expectCaret(row()->get(1), 1);
}

TEST_F(Typing, AnotherColourInTheMiddleOfAWordGivesThreeBoxes) {
  show({word("abcdef")});
  caret(wordAt(0), 3);
  // The pending colour applies to the next typed character, not to the word around it. The
  // differing colour then keeps the three parts from merging again.
  context.nextcolorbyte = 0xE0;
  type("x");
  EXPECT_EQ(words(), (Strings{"abc", "x", "def"}));
  EXPECT_EQ(row()->get(1)->colorbyte, 0xE0);
  EXPECT_EQ(row()->get(2)->colorbyte, 0);
  expectCaret(row()->get(1), 1);
}

TEST_F(Typing, ASelectionIsReplacedByTheTypedCharacter) {
  show({word("abcdef")});
  eSelect(wordAt(0), 1, 4, 0, 0);
  type("x");
  EXPECT_EQ(words(), Strings{"axef"});
  expectCaret(wordAt(0), 2);
  eTheSelection[0].expr = nullptr;
  // This time the row is selected from 0 to 1, so the whole word goes, not characters within it.
  eSelect(row(), 0, 1, 0, 0);
  type("2");
  EXPECT_EQ(words(), Strings{"2"});
}

TEST_F(Typing, BackspaceInWordsAndRows) {
  show({word("ab"), eNewPseudo('s', nullptr, 0), word("cd")});
  // At the start of a word the box before it is deleted, here the space.
  caret(wordAt(2), 0);
  backspace();
  EXPECT_EQ(words(), Strings{"abcd"}) << "the space went and the words merged";
  expectCaret(wordAt(0), 2);
  backspace();
  EXPECT_EQ(words(), Strings{"acd"});
  caret(wordAt(0), 3);
  // Zero deletes forward. At the end of the word nothing is deleted and the caret only steps out
  // into the row, behind box 0.
  backspace(0);
  EXPECT_EQ(words(), Strings{"acd"}) << "forward at the end of a word";
  expectCaret(row(), 1);
  caret(wordAt(0), 1);
  backspace(0);
  EXPECT_EQ(words(), Strings{"ad"});
  expectCaret(wordAt(0), 1);
}

TEST_F(Typing, BackspaceOverTheLastCharacterRemovesTheWord) {
  show({word("a"), word("+"), word("b")});
  caret(wordAt(1), 1);
  backspace();
  EXPECT_EQ(words(), Strings{"ab"});
  expectCaret(wordAt(0), 1);
  caret(wordAt(0), 2);
  backspace();
  backspace();
  EXPECT_TRUE(words().empty());
  expectCaret(row(), 0);
  // In an empty row there is nothing left to delete and the caret stays.
  backspace();
  expectCaret(row(), 0);
}

TEST_F(Typing, BackspaceAtTheStartOfARowWithoutContainerKeepsTheCaret) {
  eString* bare = rowOf({word("a")});
  caret(bare, 0);
  command(0x6602, [] { TheSel.expr->backspace(-1); });
  expectCaret(bare, 0);
  EXPECT_EQ(children(bare), Strings{"a"});
  // The selection still refers to the row, so it is emptied before the row is deleted.
  eTheSelection[0].expr = nullptr;
  delete bare;
}

TEST_F(Typing, BackspaceAtTheStartOfTheSecondSlotDissolvesATwoSlotTemplate) {
  show({word("a"), pairOf(rowOf({word("b")}), rowOf({word("c")}))});
  caret(row()->get(1)->get(1), 0);
  backspace();
  EXPECT_EQ(words(), Strings{"abc"});
  // The slots join the row and merge with "a"; the caret keeps its place before "c", now at offset
  // 2.
  expectCaret(wordAt(0), 2);
}

TEST_F(Typing, BackspaceAtTheStartOfTheFirstSlotSelectsThenDeletesTheTemplate) {
  // One filled slot is enough to make the deletion take two strokes: the first selects the
  // template, the second removes it.
  show({word("a"), pairOf(rowOf({word("b")}), eNewBlank())});
  caret(row()->get(1)->get(0), 0);
  backspace();
  EXPECT_EQ(words().size(), 2u) << "the template is only selected";
  const esel s = selected();
  EXPECT_EQ(s.expr, row());
  EXPECT_EQ(s.left, 1);
  EXPECT_EQ(s.right, 2);
  backspace();
  EXPECT_EQ(words(), Strings{"a"});
  show({word("a"), pairOf(eNewBlank(), eNewBlank())});
  caret(row()->get(1)->get(0), 0);
  backspace();
  EXPECT_EQ(words(), Strings{"a"}) << "a template of empty slots goes at once";
  expectCaret(row(), 1);
}

TEST_F(Typing, BackspaceAfterATemplateDeletesInItsLastSlot) {
  show({pairOf(rowOf({word("b")}), rowOf({word("cd")})), word("e")});
  caret(wordAt(1), 0);
  backspace();
  // The caret goes from the start of "e" into the template, where the last slot loses its "d"; the
  // template itself stays.
  EXPECT_EQ(children(row()->get(0)->get(1)), Strings{"c"});
  EXPECT_EQ(words().size(), 2u);
}

TEST_F(Typing, WordsMergeUpToFifteenLettersOfOneStyleColourAndNudge) {
  struct Case {
    const char* left;
    const char* right;
    uint8_t rightColour;
    int32_t rightNudge;
    Strings result;
  };
  // The first two cases lie on either side of the limit: 7 + 8 = 15 letters merge and 8 + 8 = 16
  // do not. The others differ in character class, colour or nudge, or show that digits and signs
  // merge among themselves.
  const Case cases[] = {
      {"abcdefg", "hijklmno", 0, 0, {"abcdefghijklmno"}},
      {"abcdefgh", "ijklmnop", 0, 0, {"abcdefgh", "ijklmnop"}},
      {"ab", "12", 0, 0, {"ab", "12"}},
      {"12", "34", 0, 0, {"1234"}},
      {"ab", "cd", 0xE0, 0, {"ab", "cd"}},
      {"ab", "cd", 0, 5, {"ab", "cd"}},
      {"+", "-", 0, 0, {"+-"}},
  };
  for (const Case& c : cases) {
    eWord* right = word(c.right, c.rightColour);
    right->tweak.x = c.rightNudge;
    show({word(c.left), right});
    // UnifyWords() takes no argument, so a selection in the row is set first, as in the other
    // merging tests.
    eSelect(row(), 2, 2, 0, 0);
    UnifyWords();
    EXPECT_EQ(words(), c.result) << c.left << " " << c.right;
  }
}

TEST_F(Typing, SelectionsFollowTheMergedCharacters) {
  show({word("ab"), word("cd"), word("12")});
  // Both selected words become one, so the row selection 0 to 2 turns into characters 0 to 4 of
  // the merged word.
  eSelect(row(), 0, 2, 0, 0);
  UnifyWords();
  EXPECT_EQ(words(), (Strings{"abcd", "12"}));
  esel s = selected();
  EXPECT_EQ(s.expr, row()->get(0));
  EXPECT_EQ(s.left, 0);
  EXPECT_EQ(s.right, 4);

  show({word("ab"), word("cd"), word("12"), word("x")});
  // "cd" is appended to "ab", so offsets in it grow by 2: 1 to 2 becomes 3 to 4.
  eSelect(row()->get(1), 1, 2, 0, 0);
  UnifyWords();
  s = selected();
  EXPECT_EQ(s.expr, row()->get(0));
  EXPECT_EQ(s.left, 3);
  EXPECT_EQ(s.right, 4);

  show({word("ab"), word("cd"), word("12"), word("x")});
  eSelect(row(), 3, 4, 0, 0);
  UnifyWords();
  s = selected();
  EXPECT_EQ(s.expr, row());
  EXPECT_EQ(s.left, 2) << "a row selection past the join moves left by one";
  EXPECT_EQ(s.right, 3);
}

TEST_F(Typing, AWordOutgrowingItsBufferIsReplacedWithItsSelections) {
  eWord* w = eNewWord("abc", 0, &TheZeroTypeStyle, 0x1C);
  w->tweak = {4, 0};
  show({w});
  eSelect(w, 3, 3, 0, 0);
  eWord* grown = w->replace(3, 3, "defgh");
  EXPECT_NE(grown, w);
  EXPECT_EQ(row()->get(0), grown);
  // Eight characters and the closing null need 9, more than twice the old length of three.
  EXPECT_EQ(grown->alloc, 9);
  EXPECT_EQ(grown->colorbyte, 0x1C);
  EXPECT_EQ(grown->tweak.x, 4);
  // The text went in at the caret, which stays before it at 3. The old pointer is not used after
  // the replacement.
  expectCaret(grown, 3);
  EXPECT_EQ(grown->replace(0, 2, "Z"), grown) << "a shorter text fits";
  EXPECT_STREQ(grown->text, "Zcdefgh");
}
}  // namespace

namespace {
TEST_F(Typing, AWordLongerThan254CharactersKeepsItsWholeText) {
  const std::string text(300, 'm');
  eWord* w = word(text.c_str());
  // The count goes beyond what a single byte could hold, and the buffer has one place more for the
  // closing null.
  EXPECT_EQ(w->charcount, 300);
  EXPECT_EQ(w->alloc, 301);
  show({w});
  eWord* longer = w->replace(300, 300, "abcde");
  EXPECT_EQ(longer->charcount, 305);
  EXPECT_EQ(longer->alloc, 306) << "twice the length capped at 255, raised to what the text needs";
  EXPECT_EQ(std::string(longer->text), text + "abcde");
  eSelect(longer, 305, 305, 0, 0);
  type("q");
  // The limit on typed letters holds for long words as well, so "q" becomes a second word.
  EXPECT_EQ(words().size(), 2u) << "a long word takes no more letters";
}
}  // namespace
