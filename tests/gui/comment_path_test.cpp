// A person opens a notebook holding a comment in the program on the
// display: words in two sizes and colours, a fraction and a picture on a
// yellow background. Its row shows the same pixels as the document painted
// in this process, the picture's checked pixels exactly at its box. The
// person types an assumption below it and saves: the comment's record in
// the file is the one it was opened with.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "base/color.h"
#include "base/pixmap.h"
#include "documentsupport/written.h"
#include "expr/obj.h"
#include "expr/theory.h"
#include "gui/documentpath.h"
#include "layout/engine.h"
#include "layout/image_fixture.h"
#include "layout/ports.h"
#include "notebook/comment_fixture.h"
#include "boxes/word.h"
#include "notebook/textwriter.h"
#include "platform/mufo.h"

namespace {
// The last comment's record as the program writes it (the template's own
// comment comes first): "~Q" up to the end of its encoding block.
std::string recordIn(const std::string& text) {
  const size_t start = text.rfind("~Q");
  const size_t end = text.find("]|[", start);
  if (start == std::string::npos || end == std::string::npos) return "";
  return text.substr(start, end + 3 - start);
}

class CommentInTheProgram : public DocumentPathTest {
 protected:
  void SetUp() override {
    DocumentPathTest::SetUp();
    shotPrefix = "comment";
    document = home.at("comment.vsk");
    layoutCopy = home.at("layout.vsk");
  }

  // The records of a comment of the paragraph at the outline level.
  static std::string commentRecord(eDxString* top, int32_t bgcolor, uint8_t level) {
    Obj** comment = NewCommentFromExprWithBGColor(top, 'c', bgcolor);
    (*comment)->level = level;
    const std::string text = WrittenText([&] { PutObj(comment, false); });
    DispObj(comment);
    return text;
  }
  // The new notebook's template in a window 700 pixels high and wide, the
  // records before its empty line.
  static std::string notebookWith(const std::string& records) {
    std::string text = NewNoteTemplate();
    const std::string window = "~w143 5 289 549";
    const size_t w = text.find(window);
    if (w != std::string::npos) text.replace(w, window.size(), "~w143 5 700 700");
    const size_t empty = text.find("~A(?)~p0");
    if (empty == std::string::npos) return "";
    return text.insert(empty, records);
  }
  // The document the program opens and its copy, opened here; the last
  // prop of the type in the copy's main theory (the template's own comment
  // comes first), or null.
  Obj** openCopyAt(const std::string& text, uint8_t type, FileView** view) {
    WriteFile(document, text);
    WriteFile(layoutCopy, text);
    *view = openHere(layoutCopy);
    if (!*view) return nullptr;
    Obj** theory = (*view)->notebook->theory;
    for (int32_t i = (*theory)->count - 1; i >= FirstProp(theory); --i)
      if ((*Slot(theory, i))->type == type) return Slot(theory, i);
    return nullptr;
  }

  // A box of a comment whose row lies at the zone on the screen.
  static oZone boxOnScreen(eExpr* box, const oZone& row) {
    oZone zone = box->where;
    for (eExpr* outer = box->parent; outer; outer = outer->parent)
      oOffsetZone(&zone, outer->where.left, outer->where.top);
    oOffsetZone(&zone, row.left, row.top);
    return zone;
  }
  // The new notebook's template with the one line a = 1 is the document;
  // the line's zone on the screen as its copy, opened here, lays it out
  // (empty when the document could not be made).
  oZone oneLineDocument() {
    std::string text = notebookWith("");
    const size_t empty = text.find("~A(?)");
    if (empty == std::string::npos) return {};
    text.replace(empty, 5, "~A(a=1)");
    FileView* here = nullptr;
    Obj** line = openCopyAt(text, 'A', &here);
    const oZone zone = line ? onScreen(here, line) : oZone{};
    if (here) closeHere();
    return zone;
  }
  // Where a comment's text below the line stands on the screen.
  static ScreenBox textBelow(const oZone& line) {
    const int textLeft = line.left + dIconSize + dIconHalf;
    return {textLeft, line.bottom, textLeft + 300, line.bottom + 60};
  }

  // The row of the comment painted on an image over its zone as the view
  // lays it out, and the zone of the comment and of its picture on the
  // screen.
  std::unique_ptr<oPixMap> paintRow(FileView* view, Obj** comment, oZone* row, oZone* picture) {
    *row = onScreen(view, comment);
    SettWhere(comment);
    const oZone zone = tWhere;
    *picture = boxOnScreen(CommentTop(comment)->get(6), *row);
    auto image = NewImage(zone, 16);
    oGraphPort* const before = DrawPort;
    const oZone visible = VisDrawArea;
    SetDrawPort(image.get());
    VisDrawArea = zone;
    Obj** theory = view->notebook->theory;
    const oPoint origin = {(*theory)->where.left, (*theory)->where.top};
    DrawMainTheory(theory, &origin);
    SetDrawPort(before);
    VisDrawArea = visible;
    return image;
  }

  // The program opens the notebook of the record: the comment's row shows
  // the pixels painted here, its picture the checked pixels; after an
  // assumption typed and a save the record is the one opened.
  void expectShownAsPaintedAndSavedAsRead() {
    const std::string text = notebookWith(fixtureRecord);
    ASSERT_NE(text, "");
    ASSERT_EQ(recordIn(fixtureRecord), fixtureRecord.substr(0, fixtureRecord.find("]|[") + 3));
    FileView* here = nullptr;
    Obj** comment = openCopyAt(text, 'Q', &here);
    ASSERT_NE(comment, nullptr);
    oZone row, picture;
    SettWhere(comment);
    const oZone inView = tWhere;
    std::unique_ptr<oPixMap> painted = paintRow(here, comment, &row, &picture);
    closeHere();

    const Window window = StartProgramOn(display, document, "comment.vsk", &pid);
    ASSERT_NE(window, 0u);
    const XPixels opened = shot("opened");
    int differing = 0;
    for (oCoord y = 0; y < row.bottom - row.top; ++y)
      for (oCoord x = 0; x < row.right - row.left; ++x)
        differing += opened.at(row.left + x, row.top + y) != PixelOf(painted.get(), inView.left + x, inView.top + y);
    EXPECT_EQ(differing, 0) << "the row on the screen is the row painted here";
    WritePng(painted.get(), testing::TempDir() + "zelkovar-comment-painted.png");
    ASSERT_EQ(picture.right - picture.left, kPictureWidth);
    ASSERT_EQ(picture.bottom - picture.top, kPictureHeight);
    for (oCoord y = 0; y < kPictureHeight; ++y)
      for (oCoord x = 0; x < kPictureWidth; ++x)
        ASSERT_EQ(opened.at(picture.left + x, picture.top + y), (x + y) % 2 ? kPictureSecond : kPictureFirst)
            << x << ", " << y;

    keys(window, "y equal 2");
    shot("typed");
    keys(window, "ctrl+s");
    keys(window, "ctrl+q");
    EXPECT_EQ(WaitForExit(pid, 60), 0);
    pid = -1;
    const std::string saved = ReadFile(document);
    EXPECT_EQ(recordIn(saved), recordIn(fixtureRecord));
    EXPECT_NE(saved.find("~A(y=2)"), std::string::npos) << saved;
  }

  TempHome home;
  std::string document, layoutCopy, fixtureRecord;
  pid_t pid = -1;
};

TEST_F(CommentInTheProgram, TheCommentShowsAsPaintedHereAndIsSavedAsItWasRead) {
  fixtureRecord = commentRecord(FixtureParagraph(), oPackColor(&oYellow, occBGR), 0);
  EXPECT_NE(fixtureRecord.find("|1"), std::string::npos) << "the picture's size";
  EXPECT_NE(fixtureRecord.find("|3"), std::string::npos) << "its PNG";
  EXPECT_EQ(fixtureRecord.find("|p"), std::string::npos) << "no native data";
  expectShownAsPaintedAndSavedAsRead();
}

// The comment's picture comes with a native picture the program cannot
// play (it has no end) and its PNG: the PNG shows, and both are saved as
// they came.
TEST_F(CommentInTheProgram, APictureThatCannotBePlayedShowsItsPNG) {
  eDxString* paragraph = FixtureParagraph();
  auto* box = static_cast<eUFO*>(paragraph->get(6));
  ASSERT_TRUE(box->isUFO());
  std::string bytes(*box->ufo->pict, mGetHandleSize(box->ufo->pict));
  ASSERT_EQ(bytes.substr(bytes.size() - 2), std::string("\0\xFF", 2)) << "the end opcode";
  bytes.resize(bytes.size() - 2);
  bytes[0] = static_cast<char>(bytes.size() >> 8);
  bytes[1] = static_cast<char>(bytes.size() & 0xFF);
  const std::string png = oUFOToPNG(box->ufo);
  oDisposeUFO(box->ufo);
  box->ufo = mGetUFOFromBin(bytes.data(), static_cast<int32_t>(bytes.size()));
  mAttachPNG(box->ufo, png.data(), static_cast<int32_t>(png.size()));
  fixtureRecord = commentRecord(paragraph, oPackColor(&oYellow, occBGR), 0);
  EXPECT_NE(fixtureRecord.find("|p"), std::string::npos) << "the native picture";
  EXPECT_NE(fixtureRecord.find("|3"), std::string::npos) << "its PNG";
  shotPrefix = "unplayable";
  expectShownAsPaintedAndSavedAsRead();
}

// A notebook of an older program holds a picture comment as the raw bytes
// of a picture of 24 by 16 pixels in blocks of two colours: the program
// shows those pixels at the picture's box (but its last row, which the
// strip erased under a comment's text covers, from a unit above the text's
// bottom), and saves the comment as a block that carries the same picture.
TEST_F(CommentInTheProgram, AnOlderPictureCommentShowsItsPictureAndIsSavedAsABlock) {
  auto colour = [](int32_t x, int32_t y) { return (x / 4 + y / 4) % 2 ? 0x2040C0u : 0xF0C020u; };
  mUFO* made = PixelPicture(24, 16, colour);
  const std::string bytes(*made->pict, mGetHandleSize(made->pict));
  oDisposeUFO(made);
  const std::string text = notebookWith("~P" + std::to_string(bytes.size()) + " " + bytes + "~p0\n0 ");
  ASSERT_NE(text, "");
  FileView* here = nullptr;
  Obj** comment = openCopyAt(text, 'Q', &here);
  ASSERT_NE(comment, nullptr);
  const oZone picture = boxOnScreen(CommentTop(comment)->get(0), onScreen(here, comment));
  closeHere();
  ASSERT_EQ(picture.right - picture.left, 24);
  ASSERT_EQ(picture.bottom - picture.top, 16);

  shotPrefix = "older-picture";
  const Window window = StartProgramOn(display, document, "comment.vsk", &pid);
  ASSERT_NE(window, 0u);
  const XPixels opened = shot("opened");
  for (oCoord y = 0; y < 15; ++y)
    for (oCoord x = 0; x < 24; ++x)
      ASSERT_EQ(opened.at(picture.left + x, picture.top + y), colour(x, y)) << x << ", " << y;
  keys(window, "y equal 2");
  keys(window, "ctrl+s");
  keys(window, "ctrl+q");
  EXPECT_EQ(WaitForExit(pid, 60), 0);
  pid = -1;

  const std::string saved = ReadFile(document);
  EXPECT_EQ(saved.find("~P"), std::string::npos);
  EXPECT_NE(saved.find("~Q\n]|Expr|["), std::string::npos) << saved;
  comment = openCopyAt(saved, 'Q', &here);
  ASSERT_NE(comment, nullptr);
  eString* top = CommentTop(comment);
  ASSERT_EQ(top->count, 1);
  ASSERT_TRUE(top->get(0)->isUFO());
  const mUFO* kept = static_cast<eUFO*>(top->get(0))->ufo;
  EXPECT_EQ(std::string(*kept->pict, mGetHandleSize(kept->pict)), bytes);
  closeHere();
}

// A graph of x -4:4 and y -1.5:1.5 with a tag at the origin whose text's
// top left is there, its comment a large blue word one level deeper: once
// the graph is imaged, the word shows right of and below the frame's
// middle.
TEST_F(CommentInTheProgram, ATagShowsItsCommentsTextInItsGraph) {
  const std::string graph = "~G1 1 321 481\n0 1 5 4 10\n(-4...4):(-1.5...1.5):(?=0...2*'p):('p/5):(10)"
                            "~Y11 0 ? ? 8405120 (0,0):(0,0)~p0\n0 " +
                            commentRecord(Paragraph({StyledWord("peak", 24, kBlueByte)}), -1, 1) + "~t~p0\n0 ";
  const std::string text = notebookWith(graph);
  ASSERT_NE(text, "");
  FileView* here = nullptr;
  Obj** graphProp = openCopyAt(text, 'G', &here);
  ASSERT_NE(graphProp, nullptr);
  const oZone zone = onScreen(here, graphProp);
  closeHere();

  const Window window = StartProgramOn(display, document, "comment.vsk", &pid);
  ASSERT_NE(window, 0u);
  ScreenBox ink;
  for (int wait = 0; wait < 20 && ink.right <= ink.left; ++wait) {
    const XPixels s = shot("tag");
    ink = {INT32_MAX, INT32_MAX, -1, -1};
    for (int y = zone.top; y < zone.bottom; ++y)
      for (int x = zone.left; x < zone.right; ++x)
        if (Bluish(s.at(x, y)))
          ink = {std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x + 1), std::max(ink.bottom, y + 1)};
    if (ink.right <= ink.left) Settle();
  }
  ASSERT_GT(ink.right, ink.left) << "the tag's word is drawn";
  const int middleX = (zone.left + zone.right) / 2, middleY = (zone.top + zone.bottom) / 2;
  EXPECT_NEAR(ink.left, middleX, 15) << "the word's left at the graph's middle";
  EXPECT_NEAR(ink.top, middleY, 15) << "the word's top at the graph's middle";
  EXPECT_GT(ink.right - ink.left, 30) << "a word of 24 points";
  keys(window, "ctrl+q");
  EXPECT_EQ(WaitForExit(pid, 60), 0);
  pid = -1;
}
// Runs of dark pixels inside a box of a shot: across, the runs of columns
// holding one, split at a gap of more than three columns; down, the runs of
// rows holding one. Each run's box covers its dark pixels.
std::vector<ScreenBox> DarkRuns(const XPixels& shot, const ScreenBox& box, bool across) {
  std::vector<ScreenBox> runs;
  const int from = across ? box.left : box.top, to = across ? box.right : box.bottom;
  int gap = 0;
  for (int i = from; i < to; ++i) {
    ScreenBox line = {INT32_MAX, INT32_MAX, -1, -1};
    const int other0 = across ? box.top : box.left, other1 = across ? box.bottom : box.right;
    for (int j = other0; j < other1; ++j) {
      const int x = across ? i : j, y = across ? j : i;
      if (!IsDark(shot.at(x, y))) continue;
      line = {std::min(line.left, x), std::min(line.top, y), std::max(line.right, x + 1), std::max(line.bottom, y + 1)};
    }
    if (line.right < 0) {
      ++gap;
      continue;
    }
    if (runs.empty() || gap > (across ? 3 : 0)) runs.push_back(line);
    ScreenBox& r = runs.back();
    r = {std::min(r.left, line.left), std::min(r.top, line.top), std::max(r.right, line.right),
         std::max(r.bottom, line.bottom)};
    gap = 0;
  }
  return runs;
}

// A person selects the one line of a document by its icon, makes a comment
// with Enter, types words and a fraction into it and saves: the comment's
// row shows the words with the fraction's two numbers stacked right of
// them, the file holds the words and 1 over 2, and the document opened
// again shows the row at the same place.
TEST_F(CommentInTheProgram, APersonWritesAWordsAndFractionCommentThatComesBackAsSaved) {
  const oZone lineZone = oneLineDocument();
  ASSERT_GT(lineZone.right, lineZone.left);
  // The comment's text below the line: its words and the fraction.
  const ScreenBox below = textBelow(lineZone);
  FileView* here = nullptr;
  auto partsOf = [&](const XPixels& s) { return DarkRuns(s, below, true); };

  const Window window = StartProgramOn(display, document, "comment.vsk", &pid);
  ASSERT_NE(window, 0u);
  click(lineZone.left + 3, (lineZone.top + lineZone.bottom) / 2);
  keys(window, "KP_Enter");
  keys(window, "H a l f space i s space");
  keys(window, "ctrl+slash 1");
  // As after the 2 below, shots are taken until the blinking caret is off.
  std::vector<ScreenBox> before, slots, slot;
  for (int look = 0; look < 12; ++look) {
    const XPixels numerator = shot("numerator");
    before = partsOf(numerator);
    slots = before.size() == 3u ? DarkRuns(numerator, before.back(), false) : std::vector<ScreenBox>{};
    if (slots.size() >= 3u) {
      slot = DarkRuns(numerator, {slots[1].left, slots[1].bottom, slots[1].right, slots.back().bottom}, true);
      if (slot.size() == 1u) break;
    }
    Settle();
  }
  ASSERT_EQ(before.size(), 3u) << "Half, is and the fraction";
  ASSERT_GE(slots.size(), 3u) << "1, the bar and the empty denominator";
  const ScreenBox bar = slots[1];
  EXPECT_LE(bar.bottom - bar.top, 2);
  ASSERT_EQ(slot.size(), 1u) << "the empty slot's sign";
  // A double click selects the slot's sign, which the key replaces.
  RunCommand("xdotool mousemove " + std::to_string((slot[0].left + slot[0].right) / 2) + " " +
             std::to_string((slot[0].top + slot[0].bottom) / 2) + " click --repeat 2 --delay 80 1");
  Settle();
  keys(window, "2");
  // The caret blinks after the 2: shots are taken until one falls in its
  // dark phase, where only the fraction's three parts stand in its column.
  std::vector<ScreenBox> parts, stacked;
  for (int look = 0; look < 12; ++look) {
    const XPixels written = shot("written");
    parts = partsOf(written);
    if (parts.size() == 3u) stacked = DarkRuns(written, parts[2], false);
    if (stacked.size() == 3u) break;
    Settle();
  }
  ASSERT_EQ(parts.size(), 3u);
  ASSERT_EQ(stacked.size(), 3u) << "the numerator, the bar and the denominator";
  EXPECT_LT(stacked[0].bottom, parts[0].bottom) << "the numerator above the words' baseline";
  EXPECT_GT(stacked[2].top, parts[0].top) << "the denominator below their top";
  EXPECT_GT(parts[2].left, parts[1].right) << "right of the words";
  keys(window, "ctrl+s");
  keys(window, "ctrl+q");
  EXPECT_EQ(WaitForExit(pid, 60), 0);
  pid = -1;

  const std::string saved = ReadFile(document);
  ASSERT_NE(saved.rfind("~Q"), saved.find("~Q")) << "the person's comment after the template's: " << saved;
  Obj** comment = openCopyAt(saved, 'Q', &here);
  ASSERT_NE(comment, nullptr);
  eString* top = CommentTop(comment);
  ASSERT_EQ(top->count, 5);
  EXPECT_STREQ(static_cast<eWord*>(top->get(0))->text, "Half");
  EXPECT_TRUE(top->get(1)->isSpace());
  EXPECT_STREQ(static_cast<eWord*>(top->get(2))->text, "is");
  EXPECT_TRUE(top->get(3)->isSpace());
  eExpr* fraction = top->get(4);
  ASSERT_EQ(fraction->count, 2);
  EXPECT_STREQ(static_cast<eWord*>(fraction->get(0)->get(0))->text, "1");
  EXPECT_STREQ(static_cast<eWord*>(fraction->get(1)->get(0))->text, "2");
  closeHere();

  const Window again = StartProgramOn(display, document, "comment.vsk", &pid);
  ASSERT_NE(again, 0u);
  const std::vector<ScreenBox> reopened = partsOf(shot("reopened"));
  ASSERT_EQ(reopened.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(reopened[i].left, parts[i].left, 1);
    EXPECT_NEAR(reopened[i].top, parts[i].top, 1);
  }
  keys(again, "ctrl+q");
  EXPECT_EQ(WaitForExit(pid, 60), 0);
  pid = -1;
}

// A person makes a comment below the one line of a document, another
// program puts x^2+1 on the clipboard and Ctrl+V pastes it into the
// comment: its row shows x with a raised 2, a plus and a 1 as three runs of
// ink, the 2 ending well above the 1's baseline; saved, the comment holds
// the script.
TEST_F(CommentInTheProgram, MathematicsPastedIntoACommentShowsTypeset) {
  const oZone lineZone = oneLineDocument();
  ASSERT_GT(lineZone.right, lineZone.left);
  const ScreenBox below = textBelow(lineZone);
  FileView* here = nullptr;

  const Window window = StartProgramOn(display, document, "comment.vsk", &pid);
  ASSERT_NE(window, 0u);
  click(lineZone.left + 3, (lineZone.top + lineZone.bottom) / 2);
  keys(window, "KP_Enter");
  RunCommand("printf '%s' 'x^2+1' | xclip -selection clipboard -i -t UTF8_STRING >/dev/null 2>&1");
  keys(window, "ctrl+v");
  std::vector<ScreenBox> parts, raised;
  for (int look = 0; look < 12 && parts.size() != 3u; ++look) {
    const XPixels pasted = shot("pasted");
    parts = DarkRuns(pasted, below, true);
    if (parts.size() == 3u)
      raised = DarkRuns(pasted, {parts[0].right - 3, parts[0].top, parts[0].right, parts[0].bottom}, false);
    if (parts.size() != 3u) Settle();
  }
  ASSERT_EQ(parts.size(), 3u) << "x squared, the plus and the 1";
  ASSERT_FALSE(raised.empty());
  EXPECT_LT(raised.back().bottom, parts[2].bottom - 2) << "the 2 above the baseline";
  keys(window, "ctrl+s");
  keys(window, "ctrl+q");
  EXPECT_EQ(WaitForExit(pid, 60), 0);
  pid = -1;

  const std::string saved = ReadFile(document);
  Obj** comment = openCopyAt(saved, 'Q', &here);
  ASSERT_NE(comment, nullptr);
  eString* top = CommentTop(comment);
  ASSERT_GE(top->count, 1);
  EXPECT_EQ(top->get(0)->debugclass, '_') << "the script box";
  closeHere();
}
}  // namespace
