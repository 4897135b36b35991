// The comment record: "~Q", the kind's line and the comment's text as one
// encoding block on the comment's background, then the info record; a save
// that cannot write a comment fails, says so and leaves the old file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "base/color.h"
#include "base/error.h"
#include "base/filename.h"
#include "base/fonttable.h"
#include "comment_fixture.h"
#include "documentsupport/notebook_fixture.h"
#include "documentsupport/written.h"
#include "boxes/matrix.h"
#include "eqedit/encoding.h"
#include "expr/obj.h"
#include "expr/selection.h"
#include "expr/theory.h"
#include "notebook/fields.h"
#include "notebook/commentrecords.h"
#include "notebook/commentstyled.h"
#include "notebook/nbfiles.h"
#include "notebook/nbwindow.h"
#include "notebook/notebook.h"
#include "notebook/prefs.h"
#include "notebook/textwriter.h"
#include "base/ostream.h"
#include "platform/fonts.h"
#include "support/fixture_resources.h"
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
  std::ifstream in(std::filesystem::path(TestFixturesFolder()) / ".." / "notebook" / "data" / leaf,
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

// A comment made of text, such as a new graph's or a title tag's, reads
// back as it was made: its record is written the same again.
TEST_F(CommentRecords, ACommentMadeOfTextReadsBackAsItWasMade) {
  for (const char* text : {"Declarations of this graph: the names of its ranges' ends, then its axes and grids.",
                           "x2 = 3.5 (at 10%)", "Title"}) {
    SCOPED_TRACE(text);
    Obj** source = NewComment(text, 224, 'c');
    const std::string record = recordOf(source);
    ASSERT_EQ(pasted(record), 0) << record;
    Obj** comment = lastProp();
    ASSERT_EQ((*comment)->type, 'Q');
    EXPECT_EQ(CommentTop(comment)->count, CommentTop(source)->count);
    EXPECT_EQ(recordOf(comment), record);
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

// Malformed records raise 13136: text after the kind's line that is
// neither a block nor an older comment's counts, a kind's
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

// Older comments: the text after "~Q" with its counts, then the style
// table, 20 big-endian bytes a run after the run count.
struct OlderRun {
  uint16_t start, font;
  uint8_t face;
  uint16_t size, red, green, blue;
};

std::string bigEndian(uint16_t v) { return {static_cast<char>(v >> 8), static_cast<char>(v & 255)}; }

std::string styleTable(uint16_t count, std::initializer_list<OlderRun> runs) {
  std::string table = bigEndian(count);
  for (const OlderRun& r : runs)
    table += bigEndian(0) + bigEndian(r.start) + bigEndian(12) + bigEndian(10) + bigEndian(r.font) +
             static_cast<char>(r.face) + '\0' + bigEndian(r.size) + bigEndian(r.red) + bigEndian(r.green) +
             bigEndian(r.blue);
  return table;
}

std::string olderComment(const std::string& text, const std::string& table) {
  return "~Q0 300 " + std::to_string(text.size()) + " " + std::to_string(table.size()) + " " + text + table +
         "~p0\n0 ";
}

// The font map of these documents: 3 Helvetica (the later 3 Courier
// ignored), 20 New York; 7 is not in it.
const std::string kFontMap = "~m3 Helvetica 20 \"New York\" 3 Courier -1 \n";

// A style as an older run gives it: family, size, the three face bits
// and the squeeze of one.
tsts OlderStyle(const char* family, int32_t size, uint8_t bold, uint8_t italic, uint8_t underline) {
  tsts style = StyleAtSize(size);
  std::snprintf(style.spec.family, sizeof style.spec.family, "%s", family);
  style.spec.bold = bold;
  style.spec.italic = italic;
  style.spec.underline = underline;
  style.styleflags = tsStyleFlags(italic, 1);
  return style;
}

eDxString* WidthParagraph(int32_t colwidth, std::initializer_list<eExpr*> boxes) {
  eDxString* dx = Paragraph(boxes);
  dx->colwidth = colwidth;
  return dx;
}

class OlderComments : public CommentRecords {
 protected:
  void SetUp() override {
    CommentRecords::SetUp();
    std::snprintf(ThePrefs->exprFamily, sizeof ThePrefs->exprFamily, "%s", "New York");
  }
};

// One line is a plain paragraph of the run's words; two lines a paragraph
// holding a one-column galley of one paragraph a line, all at the width.
TEST_F(OlderComments, OneLineIsAParagraphAndTwoLinesAGalleyOfTwoParagraphs) {
  const tsts times = OlderStyle("Times", 12, 0, 0, 0);
  const std::string plainRun = styleTable(1, {{0, 7, 0, 12, 0, 0, 0}});

  ASSERT_EQ(pasted(kFontMap + olderComment("One line", plainRun)), 0);
  eDxString* oneLine = WidthParagraph(
      300, {eNewWord("One", 0, &times, 0), eNewPseudo('s', &times, 0), eNewWord("line", 0, &times, 0)});
  Obj** comment = lastProp();
  ASSERT_EQ((*comment)->type, 'Q');
  EXPECT_EQ(CommentRecord(comment)->kind, 'c');
  EXPECT_TRUE(SameBoxes(CommentTop(comment), oneLine));
  EXPECT_EQ(static_cast<eDxString*>(CommentTop(comment))->colwidth, 300);
  delete oneLine;

  ASSERT_EQ(pasted(kFontMap + olderComment("First line\nSecond", plainRun)), 0);
  comment = lastProp();
  eMatrix* galley = eNewMatrix(2, 1);
  galley->set(0, WidthParagraph(300, {eNewWord("First", 0, &times, 0), eNewPseudo('s', &times, 0),
                                      eNewWord("line", 0, &times, 0)}));
  galley->set(1, WidthParagraph(300, {eNewWord("Second", 0, &times, 0)}));
  eDxString* twoLines = WidthParagraph(300, {galley});
  eString* top = CommentTop(comment);
  EXPECT_TRUE(hasgalley(top));
  EXPECT_TRUE(SameBoxes(top, twoLines));
  EXPECT_EQ(static_cast<eDxString*>(top)->colwidth, 300);
  for (int row = 0; row < 2; ++row)
    EXPECT_EQ(static_cast<eDxString*>(top->get(0)->get(row))->colwidth, 300) << row;
  delete twoLines;
}

// Each run has its font's family from the map (the first entry of a
// number; Times when unmapped; undecided for the notebook's expression
// family), its size, face and colour byte; a run may end inside a word;
// table bytes that look like line ends (a size of 13) are read as they are.
TEST_F(OlderComments, RunsHaveTheirMappedFamilySizeFaceAndColour) {
  const std::string text = "Bold it\nunder times";
  const std::string table = styleTable(4, {{0, 3, 1, 14, 0, 0, 0},
                                           {5, 20, 2, 12, 0x12FF, 0, 0},
                                           {8, 3, 4, 13, 0, 0, 0xFF},
                                           {14, 7, 0, 18, 0, 0xFF, 0}});
  ASSERT_EQ(pasted(kFontMap + olderComment(text, table)), 0);
  const tsts bold = OlderStyle("Helvetica", 14, 1, 0, 0);
  const tsts italic = OlderStyle("*", 12, 0, 1, 0);
  const tsts underline = OlderStyle("Helvetica", 13, 0, 0, 1);
  const tsts times = OlderStyle("Times", 18, 0, 0, 0);
  eMatrix* galley = eNewMatrix(2, 1);
  galley->set(0, WidthParagraph(300, {eNewWord("Bold", 0, &bold, 0), eNewPseudo('s', &bold, 0),
                                      eNewWord("it", 0, &italic, 0xE0)}));
  galley->set(1, WidthParagraph(300, {eNewWord("under", 0, &underline, 0x03), eNewPseudo('s', &underline, 0x03),
                                      eNewWord("times", 0, &times, 0x1C)}));
  eDxString* expected = WidthParagraph(300, {galley});
  EXPECT_TRUE(SameBoxes(CommentTop(lastProp()), expected));
  delete expected;
}

// A style table too short for its count, or a run start that goes back or
// lies past the text, is 13136 and makes no comment; with the Option key
// held the runs before the faulty one are used, the last of them running
// to the end of the text.
TEST_F(OlderComments, AMalformedStyleTableIs13136OrWithOptionKeepsTheRunsThatFit) {
  const OlderRun bold = {0, 7, 1, 12, 0, 0, 0};
  enum Kept { kWholeText, kLastWord, kNothing };
  const struct {
    const char* name;
    std::string table;
    Kept withOption;
  } cases[] = {
      {"shorter than its count", styleTable(2, {bold}), kWholeText},
      {"a start going back", styleTable(2, {{3, 7, 1, 12, 0, 0, 0}, {1, 7, 0, 12, 0, 0, 0}}), kLastWord},
      {"a start past the text", styleTable(2, {bold, {9, 7, 0, 12, 0, 0, 0}}), kWholeText},
      {"a table cut inside its count", std::string(1, '\0'), kNothing},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int32_t props = (*MainTheory)->count;
    EXPECT_EQ(pasted(kFontMap + olderComment("To do", c.table)), kErrBadStreamData);
    EXPECT_EQ((*MainTheory)->count, props) << "no comment is made";
  }
  const tsts times = OlderStyle("Times", 12, 1, 0, 0);
  const bool before = ReadingWithOption;
  ReadingWithOption = true;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(pasted(kFontMap + olderComment("To do", c.table)), 0);
    eDxString* expected = c.withOption == kNothing ? WidthParagraph(300, {})
                          : c.withOption == kLastWord
                              ? WidthParagraph(300, {eNewWord("do", 0, &times, 0)})
                              : WidthParagraph(300, {eNewWord("To", 0, &times, 0), eNewPseudo('s', &times, 0),
                                                     eNewWord("do", 0, &times, 0)});
    EXPECT_TRUE(SameBoxes(CommentTop(lastProp()), expected));
    delete expected;
  }
  ReadingWithOption = before;
}

// A comment of one style run made from text: the family the font map
// gives the font's number, its size (12 in the second form), bold from
// bit 0 of the style alone, the colour's byte; the second text follows in
// the zero style and colour byte 0; wrapped at 468, kind 'c'.
TEST_F(OlderComments, CommentsOfOneStyleRunTakeTheFontsFamilySizeBoldAndColour) {
  const oFontID courier = {mGetFontNum("Courier"), 14, 0};
  const int fontix = oGetFontIndex(&courier, 0);
  ASSERT_EQ(pasted("~m" + std::to_string(courier.font) + " Helvetica -1 \n"), 0);
  const oColor red = {255, 0, 0, 255}, blue = {0, 0, 255, 255};
  const tsts bold14 = OlderStyle("Helvetica", 14, 1, 0, 0);
  const tsts plain14 = OlderStyle("Helvetica", 14, 0, 0, 0);
  const tsts bold12 = OlderStyle("Helvetica", 12, 1, 0, 0);
  const tsts zero = StyleAtSize(0);
  eMatrix* galley = eNewMatrix(2, 1);
  galley->set(0, WidthParagraph(468, {eNewWord("One", 0, &plain14, 0x03)}));
  galley->set(1, WidthParagraph(468, {eNewWord("Two", 0, &plain14, 0x03)}));
  const struct {
    const char* text;
    const char* textb;  // null: the first form
    int style;
    const oColor* color;
    eDxString* expected;
  } cases[] = {
      {"Big day", nullptr, 1, &red,
       WidthParagraph(468, {eNewWord("Big", 0, &bold14, 0xE0), eNewPseudo('s', &bold14, 0xE0),
                            eNewWord("day", 0, &bold14, 0xE0)})},
      {"Big", nullptr, 6, &red, WidthParagraph(468, {eNewWord("Big", 0, &plain14, 0xE0)})},
      {"One\nTwo", nullptr, 0, &blue, WidthParagraph(468, {galley})},
      {"", nullptr, 1, &red, WidthParagraph(468, {})},
      {"Head", "tail end", 1, &blue,
       WidthParagraph(468, {eNewWord("Head", 0, &bold12, 0x03), eNewWord("tail", 0, &zero, 0),
                            eNewPseudo('s', &zero, 0), eNewWord("end", 0, &zero, 0)})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Obj** comment = c.textb ? CreateCommentWithStyle2(c.text, c.textb, fontix, c.style, c.color)
                            : CreateCommentWithStyle(c.text, fontix, c.style, c.color);
    ASSERT_EQ((*comment)->type, 'Q');
    EXPECT_EQ(CommentRecord(comment)->kind, 'c');
    EXPECT_EQ(CommentRecord(comment)->bgcolor, -1);
    EXPECT_TRUE(SameBoxes(CommentTop(comment), c.expected));
    EXPECT_EQ(static_cast<eDxString*>(CommentTop(comment))->colwidth, 468);
    DispObj(comment);
    delete c.expected;
  }
  ResetCompatFontMap();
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

namespace {
// The bytes of a picture of w by h pixels of one colour (0xRRGGBB).
std::string pictureBytes(int32_t w, int32_t h, uint32_t colour) {
  mUFO* picture = SolidPicture(w, h, colour);
  std::string bytes(*picture->pict, mGetHandleSize(picture->pict));
  oDisposeUFO(picture);
  return bytes;
}

// The record of raw bytes an older document holds: the letter, the count,
// a blank and the bytes.
std::string rawRecord(char letter, const std::string& bytes) {
  return std::string("~") + letter + std::to_string(bytes.size()) + " " + bytes;
}

constexpr char kMovieBytes[] = "moov\x00\x01\x0D\x0A\xFF movie data";
const std::string kMovie(kMovieBytes, sizeof kMovieBytes - 1);

// The picture character that is a comment's whole content, or null.
const mUFO* onlyPicture(Obj** comment) {
  eString* top = CommentTop(comment);
  if (top->count != 1 || !top->get(0)->isUFO()) return nullptr;
  return static_cast<eUFO*>(top->get(0))->ufo;
}

std::string bytesOf(mHandle h) { return h ? std::string(*h, mGetHandleSize(h)) : "none"; }

// A picture record makes a comment of kind 'c' holding the picture's bytes
// as they came, wrapped at its 100 points and 10 more; a movie record
// after it gives that picture its movie bytes, line ends and all.
TEST_F(CommentRecords, APictureRecordMakesAPictureCommentAndAMovieRecordGivesItsMovie) {
  const std::string bytes = pictureBytes(100, 8, 0x0000FF);
  ASSERT_EQ(pasted(rawRecord('P', bytes) + "~p0\n0 "), 0);
  Obj** comment = lastProp();
  ASSERT_EQ((*comment)->type, 'Q');
  EXPECT_EQ(CommentRecord(comment)->kind, 'c');
  EXPECT_EQ(static_cast<eDxString*>(CommentTop(comment))->colwidth, 110);
  const mUFO* picture = onlyPicture(comment);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(bytesOf(picture->pict), bytes);
  EXPECT_EQ(bytesOf(picture->movieflat), "none");
  EXPECT_EQ(TheSelection[0].obj, comment);

  ASSERT_EQ(pasted(rawRecord('`', kMovie) + "~A(x=1)~p0\n0 "), 0);
  EXPECT_EQ(bytesOf(picture->movieflat), kMovie);
  EXPECT_EQ((*lastProp())->type, 'A') << "reading goes on after the movie's bytes";
}

// Written, a picture comment is a block carrying the picture, its movie
// and its PNG; read back it holds the same bytes and is written again as
// it was.
TEST_F(CommentRecords, APictureCommentIsWrittenAsABlockThatReadsAndWritesBackTheSame) {
  const std::string bytes = pictureBytes(30, 12, 0x00FF00);
  ASSERT_EQ(pasted(rawRecord('P', bytes) + "~p0\n0 " + rawRecord('`', kMovie)), 0);
  Obj** older = lastProp();
  const std::string record = recordOf(older);
  EXPECT_EQ(record.substr(0, 12), "~Q\n]|Expr|[#") << record;
  for (const char* component : {"|p", "|q", "|1", "|3"}) EXPECT_NE(record.find(component), std::string::npos) << component;
  EXPECT_EQ(record.find("~P"), std::string::npos);
  ASSERT_EQ(pasted(record), 0);
  Obj** comment = lastProp();
  ASSERT_NE(comment, older);
  EXPECT_TRUE(SameBoxes(CommentTop(comment), CommentTop(older)));
  const mUFO* picture = onlyPicture(comment);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(bytesOf(picture->movieflat), kMovie);
  EXPECT_EQ(recordOf(comment), record);
}

// Counts out of range, bytes fewer than counted, and a picture whose size
// word is not its length are 13136 and make no comment; a movie record
// where no picture comment is selected is 13136 and attaches nothing.
TEST_F(CommentRecords, MalformedPictureAndMovieRecordsAre13136) {
  const std::string bytes = pictureBytes(10, 10, 0xFF0000);
  std::string wrongSize = bytes;
  wrongSize[1] = static_cast<char>(wrongSize[1] + 1);
  const std::string pictures[] = {
      "~P9 123456789~p0\n0 ",
      "~P16000001 " + bytes,
      "~P" + std::to_string(bytes.size() + 1) + " " + bytes,
      "~Pmany " + bytes,
      rawRecord('P', wrongSize) + "~p0\n0 ",
  };
  const int32_t props = (*MainTheory)->count;
  for (const std::string& text : pictures) EXPECT_EQ(pasted(text), kErrBadStreamData) << text;
  EXPECT_EQ((*MainTheory)->count, props) << "no comment is made";

  Obj** word = NewCommentFromExprWithBGColor(Paragraph({StyledWord("Note", 0, 0)}), 'c', -1);
  const std::string wordComment = recordOf(word);
  DispObj(word);
  const struct {
    const char* name;
    std::string before;
    std::string movie;
  } movies[] = {
      {"after an assumption", "~A(x=1)~p0\n0 ", rawRecord('`', kMovie)},
      {"after a comment of a word", wordComment, rawRecord('`', kMovie)},
      {"fewer bytes than counted", rawRecord('P', bytes) + "~p0\n0 ", "~`100 " + kMovie},
      {"a count below 10", rawRecord('P', bytes) + "~p0\n0 ", "~`9 123456789"},
  };
  for (const auto& c : movies) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(pasted(c.before), 0);
    Obj** before = lastProp();
    EXPECT_EQ(pasted(c.movie), kErrBadStreamData);
    EXPECT_EQ(lastProp(), before);
    if (const mUFO* picture = (*before)->type == 'Q' ? onlyPicture(before) : nullptr)
      EXPECT_EQ(picture->movieflat, nullptr);
  }
}
}  // namespace
