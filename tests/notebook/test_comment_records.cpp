// The comment record: "~Q", the kind's line and the comment's text as one
// encoding block on the comment's background, then the info record; a save
// that cannot write a comment fails, says so and leaves the old file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "base/color.h"
#include "base/error.h"
#include "base/filename.h"
#include "comment_fixture.h"
#include "documentsupport/notebook_fixture.h"
#include "documentsupport/written.h"
#include "eqedit/encoding.h"
#include "expr/obj.h"
#include "expr/selection.h"
#include "expr/theory.h"
#include "notebook/nbfiles.h"
#include "notebook/nbwindow.h"
#include "notebook/textwriter.h"
#include "base/ostream.h"
#include "support/tempfolder.h"
#include "support/trees.h"

namespace {
class CommentRecords : public OpeningNotebookTest {
 protected:
  static std::string recordOf(Obj** comment) {
    return WrittenText([&] { PutObj(comment, false); });
  }
  // Reads the text at the end of the active notebook, as pasting does.
  static int16_t pasted(const std::string& text) {
    ZeroTheSel();
    const int16_t error = paste(text);
    if (error) oDropError();
    return error;
  }
  static Obj** lastProp() { return Slot(MainTheory, (*MainTheory)->count - 1); }
};

std::string dataFile(const std::string& leaf) {
  const char* fixtures = std::getenv("ZELKOVAR_TEST_FIXTURES");
  std::ifstream in(std::filesystem::path(fixtures ? fixtures : "tests/support") / ".." / "notebook" / "data" / leaf,
                   std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The background in the block: the comment's colour, white for none; a
// comment of another kind than 'c' has its letter and three "?" fields.
TEST_F(CommentRecords, TheRecordCarriesTheKindAndTheBackgroundAndEndsWithTheInfo) {
  const struct {
    char kind;
    int32_t bgcolor;
    const char* start;
  } cases[] = {
      {'c', oPackColor(&oYellow, occBGR), "~Q\n]|Expr|[#b @`bb#_b#_ }"},
      {'c', -1, "~Q\n]|Expr|[#b @`bb#_b#_b#_}"},
      {'o', -1, "~Qo ? ? ?\n]|Expr|[#b @`bb#_b#_b#_}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.start);
    Obj** comment = NewCommentFromExprWithBGColor(Paragraph({StyledWord("Note", 0, 0)}), c.kind, c.bgcolor);
    (*comment)->level = 2;
    const std::string text = recordOf(comment);
    EXPECT_EQ(text.substr(0, std::string(c.start).size()), c.start) << text;
    const std::string end = "]|[~p0\n2 ";
    ASSERT_GE(text.size(), end.size());
    EXPECT_EQ(text.substr(text.size() - end.size()), end) << text;
    DispObj(comment);
  }
}

// Read back, a comment has its kind, its text with every style and colour,
// and its background: yellow stays yellow, none becomes opaque white; its
// record is written again as it was read.
TEST_F(CommentRecords, ACommentReadsBackWithItsKindTextAndBackground) {
  const struct {
    char kind;
    int32_t bgcolor;
    oColor read;
  } cases[] = {
      {'c', oPackColor(&oYellow, occBGR), {255, 255, 0, 255}},
      {'c', -1, {255, 255, 255, 255}},
      {'o', -1, {255, 255, 255, 255}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    Obj** source = NewCommentFromExprWithBGColor(FixtureParagraph(), c.kind, c.bgcolor);
    const std::string text = recordOf(source);
    ASSERT_EQ(pasted(text), 0) << text;
    Obj** comment = lastProp();
    ASSERT_EQ((*comment)->type, 'Q');
    const ComBlock* record = CommentRecord(comment);
    EXPECT_EQ(record->kind, c.kind);
    EXPECT_NE(record->bgcolor, -1);
    oColor background;
    oUnpackColor(&background, record->bgcolor, occBGR);
    EXPECT_EQ(background.red, c.read.red);
    EXPECT_EQ(background.green, c.read.green);
    EXPECT_EQ(background.blue, c.read.blue);
    EXPECT_TRUE(SameBoxes(CommentTop(comment), CommentTop(source)));
    EXPECT_EQ(CommentRecord(comment)->header->extra(), comment);
    EXPECT_EQ(recordOf(comment), text);
    DispObj(source);
  }
}

// A document of comments, one of them a tag's in a graph, reads and writes
// back byte for byte.
TEST_F(CommentRecords, DocumentsWithCommentsReadAndWriteBackByteForByte) {
  const std::string text = dataFile("comments.vsk");
  ASSERT_FALSE(text.empty());
  Notebook* nb = open(text);
  EXPECT_EQ(written(nb), text);
}

// Malformed records raise 13136: no block after the kind's line, a kind's
// line of two fields, a block cut short, a block whose root is no row.
TEST_F(CommentRecords, AMalformedRecordIs13136) {
  eExpr* fraction = eNewFraction(RowOfWord("1"), RowOfWord("2"));
  const oColor white = oWhite;
  const std::string fractionBlock =
      WrittenText([&] { WriteEncoding(putstream, fraction, nullptr, &white, 0, 1, 1, 0); });
  delete fraction;
  const std::string texts[] = {
      "~Q\nplain text~p0\n0 ",
      "~Qo ? ?\n]|Expr|[#b @`bb#_b#_b#_}_]|[~p0\n0 ",
      "~Q\n]|Expr|[#b @`bb#_b#_b#_})!# b$L",
      "~Q\n" + fractionBlock + "~p0\n0 ",
  };
  const int32_t props = (*MainTheory)->count;
  for (const std::string& text : texts) EXPECT_EQ(pasted(text), kErrBadStreamData) << text;
  EXPECT_EQ((*MainTheory)->count, props) << "no comment is made";
}

// A comment of 51 families cannot be written: the save fails with 13161
// shown, the notebook stays changed and the file on disk as it was.
class CommentSaving : public ProgramStartTest {
 protected:
  TempHome home;
};

TEST_F(CommentSaving, ASaveThatMeetsTooManyFamiliesFailsSaysSoAndLeavesTheOldFile) {
  const std::string path = home.at("families.vsk");
  const std::string old = "~v300 200\n~w100 120 300 400 0 1 0 1 ~V?v0 (x)~p0\n0 ~A(x=1)~p0\n0 ~e\n";
  WriteFile(path, old);
  oFilename file;
  ASSERT_TRUE(oFilenameFromPath(path, &file));
  FileView* view = nullptr;
  ASSERT_EQ(oPROTECT(view = OpenFileView(&file, false)), 0);
  eDxString* top = eNewDxString(51, nullptr);
  for (int i = 0; i < 51; ++i) {
    tsts style = StyleAtSize(0);
    snprintf(style.spec.family, sizeof style.spec.family, "Family%d", i + 1);
    top->set(i, eNewWord("w", 0, &style, 0));
  }
  AppendProp(NewCommentFromExprWithBGColor(top, 'c', -1), view->notebook->theory);
  view->notebook->changed = 1;
  EXPECT_FALSE(DoSaveNotebook());
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_NE(dialogs.messages[0].text.find("50 font families"), std::string::npos) << dialogs.messages[0].text;
  EXPECT_TRUE(view->notebook->changed);
  EXPECT_EQ(ReadFile(path), old);
}
}  // namespace
