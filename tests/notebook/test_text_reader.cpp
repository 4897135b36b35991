/*
 * Tests the reader that turns a document's text, a run of records each begun by "~" or 0xFF, into
 * a notebook. Most tests hand literal text or a data file to the fixture's open or paste, then
 * judge the result by its error number, the dialogs shown, the printed tree or the text written
 * back. TextReader supplies the helpers for this, and LockedDocuments adds the typing of
 * passwords. The tests lean on program-wide state: the selection, the active notebook, putstream
 * and ReadingWithOption, so a test that changes one of these has to think of what runs next.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "base/error.h"
#include "base/errordialog.h"
#include "base/filename.h"
#include "base/istream.h"
#include "base/ostream.h"
#include "documentsupport/notebook_fixture.h"
#include "documentsupport/written.h"
#include "expr/compile.h"
#include "expr/conclusion.h"
#include "expr/obj.h"
#include "expr/steps.h"
#include "expr/theory.h"
#include "expr/vardef.h"
#include "layout/engine.h"
#include "layout/ports.h"
#include "layout/typing.h"
#include "notebook/fields.h"
#include "notebook/filewriter.h"
#include "notebook/lock.h"
#include "notebook/scramble.h"
#include "notebook/textwriter.h"
#include "notebook/textreader.h"
#include "platform/recordport.h"
#include "rewrite/rules.h"
#include "support/fixture_resources.h"
#include "support/trees.h"

namespace {
// The documents beside this file; the test fixtures' folder is its sibling.
std::filesystem::path dataFolder() {
  return std::filesystem::path(TestFixturesFolder()) / ".." / "notebook" / "data";
}
// Computed during static initialization, before any test runs, so TestFixturesFolder has to work
// without a fixture being set up.
const std::filesystem::path kData = dataFolder();

// Read in binary so that line ends and high bytes arrive unchanged for the byte comparisons. A
// file that cannot be opened gives an empty string, not an error.
std::string fileText(const std::string& leaf) {
  std::ifstream in(kData / leaf, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The head of a document of this program without settings: what follows
// it is its main theory.
const std::string kHead = "~v300 200\n~w143 5 289 549 0 0 0 0 ";

class TextReader : public OpeningNotebookTest {
 protected:
  // The option flag is global. Clearing it here rather than in the test that sets it means a test
  // that stops at a failed assertion does not leave it on for the next one.
  void TearDown() override {
    ReadingWithOption = false;
    OpeningNotebookTest::TearDown();
  }

  // Opened as a window shows it: compiled afresh and laid out.
  Notebook* openAndLayOut(const std::string& text) {
    // A failed compilation is recorded with EXPECT, so the layout still runs and the caller still
    // gets its notebook.
    Notebook* nb = open(text);
    EXPECT_EQ(oPROTECT(VirginCompile(nb->theory)), 0);
    SetDrawPort(&port);
    SizeTree(nb->theory, 0);
    return nb;
  }

  // The props of a notebook's main theory.
  static std::string props(Notebook* nb) { return PrintTree(nb->theory); }

  // Counts from the theory's first prop, not from slot 0, so index 0 is the first record of the
  // text that makes a prop.
  static Obj** prop(Notebook* nb, int32_t i) { return Slot(nb->theory, FirstProp(nb->theory) + i); }

  // The texts in the order shown. Comparing the whole list also checks that no further message
  // appeared.
  std::vector<std::string> messageTexts() const {
    std::vector<std::string> texts;
    for (const auto& m : dialogs.messages) texts.push_back(m.text);
    return texts;
  }

  // A member rather than a local of openAndLayOut, because SetDrawPort is given its address and
  // the port has to outlive that call.
  oRecordingPort port{{0, 0, 4000, 2000, 0, 0}, 16};
};

// Each older form is paired with its rewrite, and each rewrite is also listed as its own input,
// which shows that writing settles after one round: a second reading and writing changes nothing.
TEST_F(TextReader, DocumentsComeBackByteForByteAndOlderOnesAsTheirGoldenRewrites) {
  const struct {
    const char* input;
    const char* rewritten;
  } cases[] = {
      {"canonical.vsk", "canonical.vsk"},
      {"locked.vsk", "locked.vsk"},
      {"older.vsk", "older.rewritten.vsk"},
      {"older.rewritten.vsk", "older.rewritten.vsk"},
      {"pictures.vsk", "pictures.rewritten.vsk"},
      {"pictures.rewritten.vsk", "pictures.rewritten.vsk"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    // The messages pile up over the whole test, so the list is emptied for each case. The check at
    // the end of the loop then covers both openings of this case.
    dialogs.messages.clear();
    Notebook* nb = openAndLayOut(fileText(c.input));
    const std::string expected = fileText(c.rewritten);
    // Guards against a missing golden file, which fileText returns as empty text.
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(written(nb), expected);
    EXPECT_TRUE(TreeIsSound(nb->theory));
    Notebook* again = openAndLayOut(expected);
    EXPECT_EQ(props(again), props(nb)) << "the rewrite reads back as the same tree";
    EXPECT_EQ(messageTexts(), std::vector<std::string>{});
  }
}

TEST_F(TextReader, TheOpenerTakesTheWindowRecordAndSkipsWhatComesBeforeTheVersion) {
  // The window record gives top, left, height and width: 40 60 300 500 makes bottom 40 + 300 = 340
  // and right 60 + 500 = 560. Then come scroll and extent, first vertical, then horizontal. The
  // literal is split before "e" because e is a hex digit and would otherwise be taken into the
  // \xFF escape.
  open("x\xFFv300 200 \xFFw40 60 300 500 7 0 9 12 \xFF" "e\n");
  EXPECT_EQ(window.zone.left, 60);
  EXPECT_EQ(window.zone.top, 40);
  EXPECT_EQ(window.zone.right, 560);
  EXPECT_EQ(window.zone.bottom, 340);
  EXPECT_EQ(window.scroll.y, 7);
  EXPECT_EQ(window.extent.y, 1) << "an extent below 1 becomes 1";
  EXPECT_EQ(window.scroll.x, 9);
  EXPECT_EQ(window.extent.x, 12);
  Notebook* nb = open("saved by hand ~q ~v300 200\n~w1 2 3 4 0 0 0 0 ~A(x=1)~p0\n0 ~e\n");
  EXPECT_EQ(props(nb), "(M (A (( (= x #1))))");
}

// A field of an older saver record as such documents hold it: scrambled
// with the saver records' key.
std::string saverField(const std::string& text) {
  // Swaps the global putstream for a scrambling one over it, and puts the plain one back before
  // WrittenText goes on. The text has to bring its own end, a space in the calls below, and a name
  // containing a space has to be quoted.
  return WrittenText([&] {
    oOStream* plain = putstream;
    putstream = NewEnkryptStream(plain, kSaverRecordKey);
    putstream->putText(text.data(), static_cast<int32_t>(text.size()));
    putstream->close();
    putstream = plain;
  });
}

// Older documents name their saver after the version record: "$" the
// name, "#" the e-mail, each a scrambled field of up to 100 characters, of
// which the notebook keeps 31.
TEST_F(TextReader, TheSaverRecordsOfOlderDocumentsNameTheSaver) {
  // 40 characters are within the 100 a field may have but beyond the 31 kept, so this name is cut
  // without an error, while the 101 characters at the end of the test are refused.
  const std::string longName(40, 'n');
  const struct {
    std::string records;
    const char* name;
    const char* email;
  } cases[] = {
      {"$" + saverField("\"Ada Lovelace\" ") + "#" + saverField("ada@engine.org "), "Ada Lovelace", "ada@engine.org"},
      {"#" + saverField("only@mail.org ") + "\n", "", "only@mail.org"},
      {"$" + saverField(longName + " "), "nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn", ""},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    Notebook* nb = open("~v300 200 " + c.records + "~w1 2 3 4 0 0 0 0 ~A(x=1)~p0\n0 ~e\n");
    EXPECT_STREQ(nb->saverName, c.name) << c.records;
    EXPECT_STREQ(nb->saverEMail, c.email) << c.records;
    EXPECT_EQ(props(nb), "(M (A (( (= x #1))))") << c.records;
  }
  Notebook* older = open("\xFFv300 200 $" + saverField("Ada ") + "\xFFw1 2 3 4 0 0 0 0 \xFF" "e\n");
  EXPECT_STREQ(older->saverName, "") << "documents of 0xFF records keep no saver";
  int16_t error = 0;
  open("~v300 200 $" + saverField(std::string(101, 'n') + " ") + "~w1 2 3 4 0 0 0 0 ~e\n", &error);
  EXPECT_EQ(error, 13136) << "a field of more than 100 characters";
}

// A version record inside pasted text names the active notebook's saver
// afresh, or no saver.
TEST_F(TextReader, AVersionRecordInsideTheTextNamesTheSaverAfresh) {
  Notebook* nb = open("~v300 200 $" + saverField("Ada ") + "#" + saverField("ada@engine.org ") +
                      "~w1 2 3 4 0 0 0 0 ~A(x=1)~p0\n0 ~e\n");
  SetActiveNotebook(nb);
  Select(prop(nb, 0), kSelWhole);
  // The pasted version record carries a name but no e-mail, so the old e-mail must not survive
  // beside the new name. The second paste has neither and clears the name too.
  EXPECT_EQ(paste("~v300 200 $" + saverField("Grace ") + "~A(y=2)~p0\n0 "), 0);
  EXPECT_STREQ(nb->saverName, "Grace");
  EXPECT_STREQ(nb->saverEMail, "") << "the e-mail of the earlier saver goes";
  EXPECT_EQ(props(nb), "(M (A (( (= x #1))) (A (( (= y #2))))");
  EXPECT_EQ(paste("~v300 200\n"), 0);
  EXPECT_STREQ(nb->saverName, "");
}

// The first two cases show that "~" before a line end or a space only continues the expression.
// The next two show that reading stops at the end record, ignoring what follows, and that a text
// may also end without one after a complete prop.
TEST_F(TextReader, RecordsAreReadByTheirLetterAndOthersAreMalformed) {
  const struct {
    const char* body;
    int16_t error;
    const char* props;
  } cases[] = {
      {"~A(x=~\n   1)~p0\n0 ~e\n", 0, "(M (A (( (= x #1))))"},
      {"~A(x~ =1)~p0\n0 ~e\n", 0, "(M (A (( (= x #1))))"},
      {"~A(x=1)~p0\n0 ~e\n~A(y=2)", 0, "(M (A (( (= x #1))))"},
      {"~A(x=1)~p0\n0 ", 0, "(M (A (( (= x #1))))"},
      {"~A(x=~\nx)", 13136, nullptr},
      {"~C(x=1)", 13136, nullptr},
      {"~A(x=1)~p0\n1 ~s!d$   !  }\n^ _~e\n", 13136, nullptr},
      {"~M", 13136, nullptr},
      {"~E", 13136, nullptr},
      {"~j", 13136, nullptr},
      {"~?", 13136, nullptr},
      {"~x", 13136, nullptr},
      {"~\x7F", 13136, nullptr},
      {"~G", 13136, nullptr},
      {"~Q", 13136, nullptr},
      {"~P", 13136, nullptr},
      {"~`", 13136, nullptr},
      {"~", 13136, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    // Starts at a value no case expects, so a case expecting 0 passes only if open really sets the
    // error.
    int16_t error = -1;
    Notebook* nb = open(kHead + c.body, &error);
    EXPECT_EQ(error, c.error);
    if (c.props) {
      EXPECT_EQ(props(nb), c.props);
    }
  }
}

TEST_F(TextReader, ExpressionsReadBackAsTheyAreWritten) {
  for (const std::string expression :
       {"abs(x)>y", "sqrt(x)+y", "y=Summation(x):(y):(f)+1", "abs((x)+y)*2", "sqrt(abs(x))+1",
        "a-b*c^(d^e)", "a*(b+1)+c", "x^(y+1)>2", "(LimitP(x):(a):(b))*2", "(1,2;3,4)=m", "(x*?)...6", "(?)...6", "x*?+-y", "x*a'#b'$c'%'@"}) {
    const std::string prop = "~A(" + expression + ")~p0\n0 ";
    const std::string text = written(open(kHead + prop + "~e\n"));
    // Compared from the first prop on, since the head written need not equal kHead.
    EXPECT_EQ(text.substr(text.find("~A")), prop + "~e\n");
  }
}

// The version changes both the dialogs and the grouping of products: a*@b/c is read as (a*@b)/c in
// version 150 but as a*@(b/c) in version 300.
TEST_F(TextReader, TheVersionRecordDecidesWhatIsShownAndHowTextIsTyped) {
  const struct {
    const char* head;
    std::vector<std::string> shown;
  } cases[] = {
      {"~v400 250\n", {}},
      {"~v400 350\n", {oErrorString(13337)}},
      {"~v99\n", {oErrorString(13338)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.head);
    dialogs.messages.clear();
    Notebook* nb = open(std::string(c.head) + "~w1 2 3 4 0 0 0 0 ~A(x=1)~p0\n0 ~e\n");
    EXPECT_EQ(messageTexts(), c.shown);
    EXPECT_EQ(props(nb), "(M (A (( (= x #1))))") << "reading goes on";
  }
  const std::string products = "~w1 2 3 4 0 0 0 0 ~A(a*@b/c)~p0\n0 ~e\n";
  EXPECT_EQ(props(open("~v150\n" + products)), "(M (A (( (/ (d a b) c))))");
  EXPECT_EQ(props(open("~v300 200\n" + products)), "(M (A (( (d a (/ b c)))))");
}

// Only the text with nothing in it has an error number of its own. Text that has content but lacks
// the version or window record counts as malformed.
TEST_F(TextReader, AnEmptyDocumentOrOneWithoutItsHeadIsAnError) {
  const struct {
    const char* text;
    int16_t error;
  } cases[] = {
      {"", 13340},
      {"x", 13136},
      {"\xFFw1 2 3 4 0 0 0 0 ", 13136},
      {"~v300 200\n", 13136},
      {"~A(x=1)", 13136},
  };
  for (const auto& c : cases) {
    int16_t error = 0;
    open(c.text, &error);
    EXPECT_EQ(error, c.error) << c.text;
  }
}

// The props are checked by position: variables at 0 to 3, independence at 4 to 6, rules at 7 to
// 11, then the "B" prop at 12 and the equation at 13. Adding a record to the text shifts the
// indices after it. Unknown letters do not fail: "Iz" gets the same kind as "Ie", and "Hq" the
// same class as "H?". The closing "~d" applies to the equation just before it.
TEST_F(TextReader, PropRecordsMakeTheirPropsWithTheirKinds) {
  Notebook* nb = open(kHead +
                      "~V?c0 (a)~p0\n0 ~V?v3 (b)~p0\n0 ~V?fnormal (c)~p0\n0 ~V?-0 (d)~p0\n0 "
                      "~Ie(a)~p0\n0 ~Ia(a)~p0\n0 ~Iz(a)~p0\n0 "
                      "~Hs(a):(b)~p0\n0 ~He(a):(b)~p0\n0 ~Ht(a):(b)~p0\n0 ~H?(a):(b)~p0\n0 ~Hq(a):(b)~p0\n0 "
                      "~B?~p0\n0 ~A(a=1)~p0\n0 ~d~e\n");
  const int32_t classes[] = {1, 2, 5, 5};
  const int32_t behaviours[] = {0, 3, 0, 0};
  for (int32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(VarDefOf(prop(nb, i))->classpop.value, classes[i]) << i;
    EXPECT_EQ(VarDefOf(prop(nb, i))->behaviorpop.value, behaviours[i]) << i;
  }
  const int32_t kinds[] = {1, 2, 1};
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(IndepOf(prop(nb, 4 + i))->kind.value, kinds[i]) << i;
  const int32_t rules[] = {1, 2, 3, 4, 4};
  for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(RuleClass(prop(nb, 7 + i)), rules[i]) << i;
  EXPECT_EQ((*prop(nb, 12))->type, 'B');
  EXPECT_EQ(ConclusionOf(prop(nb, 13))->definition, 1);
  EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(TextReader, ABehaviourNoMenuItemHasIsShownAndReadAsTheFirstItem) {
  Notebook* nb = open(kHead + "~V?v9999 (a)~p0\n0 ~e\n");
  EXPECT_EQ(messageTexts(), std::vector<std::string>{oErrorString(13200)});
  EXPECT_EQ(VarDefOf(prop(nb, 0))->behaviorpop.item, 0xD501);
}

// The "~d" and "~s" records act on the prop read last, and here that is not an equation. "~p"
// fails with no prop before it, and "~c" when the place it names has no equation.
TEST_F(TextReader, ARecordNeedingAnEquationWhereThereIsNoneIsMalformed) {
  for (const char* body : {"~B?~p0\n0 ~d", "~B?~p0\n0 ~s__", "~p0\n0 ", "~c0\n0 -1 ", "~A(x=1)~p0\n0 ~c0\n5 -1 ",
                           "~A(x=1)~p0\n0 ~c0\n0 0 -1 "}) {
    int16_t error = 0;
    open(kHead + body, &error);
    EXPECT_EQ(error, 13136) << body;
  }
}

TEST_F(TextReader, LevelsAreLimitedByTheRowBefore) {
  // A level may exceed that of the row before by at most one: 3 becomes 0 for the first prop, 1
  // stays, and 4 after 1 becomes 2. The value 255 is exempt from this limit.
  Notebook* nb = open(kHead + "~A(a=1)~p1\n3 ~A(b=1)~p0\n1 ~A(c=1)~p1\n4 ~A(d=1)~p0\n255 ~e\n");
  EXPECT_EQ((*prop(nb, 0))->level, 0) << "a first prop is at level 0";
  EXPECT_EQ((*prop(nb, 0))->collapsed, 0);
  EXPECT_EQ((*prop(nb, 1))->level, 1);
  EXPECT_EQ((*prop(nb, 2))->level, 2);
  EXPECT_EQ((*prop(nb, 2))->collapsed, 0);
  EXPECT_EQ((*prop(nb, 3))->level, 255) << "a row's continuation stays one";
}

TEST_F(TextReader, AnEmptyCaseTheoryEndsItselfInsideAnother) {
  // The first "~t" closes the inner theory and the second the outer one, so the equation lands in
  // the main theory again. The number after "~p" holds flags: 1 collapses the inner theory, 2
  // locks the outer one without collapsing it. On the equations of the test above, 1 has no such
  // effect.
  Notebook* nb = open(kHead + "~T~T~t~p1\n0 ~t~p2\n0 ~A(x=1)~p0\n0 ~e\n");
  EXPECT_EQ(props(nb), "(M (T (T)) (A (( (= x #1))))");
  Obj** outer = prop(nb, 0);
  EXPECT_EQ((*outer)->locked, 1);
  EXPECT_EQ((*outer)->collapsed, 0);
  EXPECT_EQ((*Slot(outer, FirstProp(outer)))->collapsed, 1);
}

TEST_F(TextReader, PastedPropsTakeTheLevelOfThePropTheyFollowAtTheTopOnly) {
  AddProps(MainTheory, "(A (= a 1)) (A (= b 2))");
  (*Slot(MainTheory, FirstProp(MainTheory) + 1))->level = 2;
  Select(Slot(MainTheory, FirstProp(MainTheory) + 1), kSelWhole);
  // The prop followed is at level 2, which is added to the top levels: 0 becomes 2 and 1 becomes
  // 3. Inside the case theory nothing is added, and the usual limit holds: the first prop's 1
  // becomes 0 and the second keeps its 1.
  EXPECT_EQ(paste("~A(c=1)~p0\n0 ~T~A(d=1)~p0\n1 ~A(e=1)~p0\n1 ~t~p0\n1 "), 0);
  Obj** pasted = Slot(MainTheory, FirstProp(MainTheory) + 2);
  Obj** caseTheory = Slot(MainTheory, FirstProp(MainTheory) + 3);
  EXPECT_EQ((*pasted)->level, 2);
  EXPECT_EQ((*caseTheory)->level, 3);
  EXPECT_EQ((*Slot(caseTheory, FirstProp(caseTheory)))->level, 0);
  EXPECT_EQ((*Slot(caseTheory, FirstProp(caseTheory) + 1))->level, 1);
}

TEST_F(TextReader, PastedTextIsReadAtEverySelectedPlace) {
  AddProps(MainTheory, "(A (= a 1)) (A (= b 2))");
  Select(Slot(MainTheory, FirstProp(MainTheory)), kSelWhole);
  // A second Select adds to the selection instead of replacing it, so there are two places and the
  // text is read once after each.
  Select(Slot(MainTheory, FirstProp(MainTheory) + 1), kSelWhole);
  EXPECT_EQ(paste("~A(c=3)~p0\n0 "), 0);
  EXPECT_EQ(PrintTree(MainTheory), "(M (A (= a 1)) (A (( (= c #3))) (A (= b 2)) (A (( (= c #3))))");
}

TEST_F(TextReader, PastedTextMayOpenNoLockedSection) {
  for (const char* text : {"~k12345 ?\n", "~k0 ?\n", "~K$argon2id$v=19$x\n"}) {
    EXPECT_EQ(paste(text), 13136) << text;
    // The global input stream must be given back even when the paste fails.
    EXPECT_EQ(getstream, nullptr);
  }
}

// "~s" turns the equation before it into a conclusion. "~c2" announces two contingencies: first
// comes the prop concerned, 2, then props 0 and 1, each entry ended by -1. The second record names
// prop 9, which does not exist: that shows one message and leaves the contingency out, yet prop 3
// still becomes a conclusion.
TEST_F(TextReader, ConclusionsGetTheirStepsMarksAndContingencies) {
  Notebook* nb = open(kHead +
                      "~A(a=1)~p0\n0 ~A(b=1)~p0\n0 ~A(c=1)~p0\n0 ~s^\"_~A(d=1)~p0\n0 "
                      "~c2\n2 -1 0 -1 1 -1 ~c1\n3 -1 9 -1 ~e\n");
  EXPECT_EQ((*prop(nb, 2))->type, 'C');
  EXPECT_EQ(ConclusionOf(prop(nb, 2))->errorcode, 13281);
  // An assertion, because the lines after it index the contingencies and need both to be there.
  ASSERT_EQ(ContingCount(prop(nb, 2)), 2);
  EXPECT_EQ(ContingAt(prop(nb, 2), 0), prop(nb, 0));
  EXPECT_EQ(ContingAt(prop(nb, 2), 1), prop(nb, 1));
  EXPECT_EQ((*prop(nb, 3))->type, 'C');
  EXPECT_EQ(ContingCount(prop(nb, 3)), 0);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, oErrorString(13280));
}

TEST_F(TextReader, StepsOfAVersion160DocumentHaveEveryAnswerOne) {
  Notebook* nb = open("~v160\n~w1 2 3 4 0 0 0 0 ~A(a=1)~p0\n0 ~s!#! __}\n^ _~e\n");
  const auto* step = static_cast<const ManipStep*>(ConclusionOf(prop(nb, 0))->steps);
  ASSERT_NE(step, nullptr);
  // 21845 is 0x5555, binary 01 in each pair of bits, so each two-bit answer is 1.
  EXPECT_EQ(step->bigExpandAnswerBits, 21845);
}

TEST_F(TextReader, ADamagedDocumentKeepsItsPropsOnlyWithTheOptionFlag) {
  const std::string damaged = kHead + "~A(a=1)~p0\n0 ~A(b=2)~p0\n0 ~p7\n";
  int16_t error = 0;
  open(damaged, &error);
  EXPECT_EQ(error, 13136);
  // The position counts the head too: 34 bytes of head, 13 for each of the two props and 4 for
  // "~p7" with its line end make 64, the point reached when the reading failed.
  EXPECT_STREQ(oGetErrorAuxString(), "The damage begins at byte 64 of the file.");
  // With the flag on, the same text opens without an error and keeps the two props read before the
  // damage.
  ReadingWithOption = true;
  Notebook* nb = open(damaged, &error);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(props(nb), "(M (A (( (= a #1))) (A (( (= b #2))))");
}

TEST_F(TextReader, OpeningReadsTheFileWithoutChangingIt) {
  // A name of this process's own: copies of the tests may run side by side.
  const std::filesystem::path copy =
      std::filesystem::temp_directory_path() / ("zelkovar-reader-test-" + std::to_string(getpid()) + ".vsk");
  // Works on a copy, so that a reader that did write to its file would not spoil the golden one
  // that other tests compare with.
  std::filesystem::copy_file(kData / "canonical.vsk", copy, std::filesystem::copy_options::overwrite_existing);
  oFilename name(0, 0, copy.string());
  oIFileStream* in = oNewIFileStream(&name);
  Notebook* nb = new Notebook;
  opened.push_back(nb);
  EXPECT_EQ(oPROTECT(ReadDocument(nb, in, &window)), 0);
  // Closed before the file is read again, so the comparison sees its state after the stream has
  // finished with it.
  in->close();
  std::ifstream after(copy, std::ios::binary);
  std::stringstream text;
  text << after.rdbuf();
  EXPECT_EQ(text.str(), fileText("canonical.vsk"));
  std::filesystem::remove(copy);
}

class LockedDocuments : public TextReader {
 protected:
  // The password is copied because UnlockNotebook takes a writable buffer, which a literal is not.
  bool unlock(Notebook* nb, const char* password) {
    std::string typed = password;
    return UnlockNotebook(nb, typed.data());
  }
};

TEST_F(LockedDocuments, ALockedDocumentOpensLockedUntilItsPasswordIsTyped) {
  Notebook* nb = open(fileText("locked.vsk"));
  EXPECT_EQ(nb->encryptLock, 1);
  EXPECT_EQ(oPROTECT(CheckForEnkryptedNotebook(nb)), 13350);
  // The contents are already in the tree while the notebook is locked; the lock shows in the error
  // of CheckForEnkryptedNotebook, not in missing props.
  EXPECT_EQ(props(nb), "(M (V (( x)) (C (( (= x #1))) (T (A (( (= x #2)))))");
  EXPECT_FALSE(unlock(nb, "open says me"));
  EXPECT_EQ(messageTexts(), std::vector<std::string>{oErrorString(13354)});
  EXPECT_TRUE(unlock(nb, "open sesame"));
  // Only the last message is compared, since the one for the wrong password is still in the list.
  EXPECT_EQ(dialogs.messages.back().text, oErrorString(13353));
  EXPECT_EQ(oPROTECT(CheckForEnkryptedNotebook(nb)), 0);
  EXPECT_EQ(written(nb), fileText("locked.vsk")) << "saving keeps the password";
}

TEST_F(LockedDocuments, ASectionOfAnEarlierProgramIsRewrittenInTheNewFormOnceUnlocked) {
  const std::string legacy = fileText("legacy.vsk");
  Notebook* nb = open(legacy);
  // The old form stores a number derived from the password as its key, so the key is known as soon
  // as the document is read.
  EXPECT_EQ(nb->encryptKey, HashToKey("secret"));
  EXPECT_TRUE(unlock(nb, "secret"));
  const std::string rewritten = written(nb);
  // The record with the bare key must be gone from the new text. Reopening then shows that the
  // password still works, and that its case matters.
  EXPECT_EQ(rewritten.find("~k" + std::to_string(HashToKey("secret")) + " ?"), std::string::npos);
  Notebook* reopened = open(rewritten);
  EXPECT_EQ(props(reopened), props(nb));
  EXPECT_FALSE(unlock(reopened, "secreT"));
  EXPECT_TRUE(unlock(reopened, "secret"));
}

// The last table entry, 1048576, is 2 to the 20th and is refused as a key, whereas 12345 and 777
// elsewhere are ordinary ones.
TEST_F(LockedDocuments, ASectionMustBeOpenAndNotNested) {
  const struct {
    const char* body;
    int16_t error;
  } cases[] = {
      {"~k0 ?\n~e\n", 13136},
      {"~K$argon2id$v=19$m=1\n~e\n", 13136},
      {"~k1048576 ?\n", 13136},
  };
  for (const auto& c : cases) {
    int16_t error = 0;
    open(kHead + c.body, &error);
    EXPECT_EQ(error, c.error) << c.body;
  }
  // Scrambled with 777, the key that the outer record names, so the reader unscrambles it properly
  // and fails on the second section record itself, not on garbled text.
  const std::string inner = WrittenText([] {
    oOStream* plain = putstream;
    putstream = NewEnkryptStream(plain, 777);
    putstream->putString("~k5 ?\n~e\n");
    putstream->close();
    putstream = plain;
  });
  int16_t error = 0;
  open(kHead + "~k777 ?\n" + inner, &error);
  EXPECT_EQ(error, 13136) << "a section inside a section";
}
}  // namespace
