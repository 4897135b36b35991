// The comment record: "~Q", the kind's line and the comment's text as one
// encoding block on the comment's background, then the info record; a save
// that cannot write a comment fails, says so and leaves the old file.
#include <gtest/gtest.h>

#include <string>

#include "base/color.h"
#include "base/error.h"
#include "base/filename.h"
#include "comment_fixture.h"
#include "documentsupport/notebook_fixture.h"
#include "documentsupport/written.h"
#include "expr/obj.h"
#include "expr/theory.h"
#include "notebook/nbfiles.h"
#include "notebook/nbwindow.h"
#include "notebook/textwriter.h"
#include "support/tempfolder.h"
#include "support/trees.h"

namespace {
class CommentRecords : public OpeningNotebookTest {
 protected:
  static std::string recordOf(Obj** comment) {
    return WrittenText([&] { PutObj(comment, false); });
  }
};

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
