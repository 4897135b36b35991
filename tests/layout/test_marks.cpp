// Names with accent marks: the suffix cut, the room a mark takes and the
// strokes, dots and arcs it is drawn with.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/fonttable.h"
#include "layout/marks.h"
#include "layout/updateprefs.h"
#include "layout_fixture.h"

namespace {
// Fixture for names that end in a mark suffix. It works out from a laid-out name the stretch its
// mark is drawn over, and builds the call strings the recording port should hold, so that the
// tests can compare strokes, dots and arcs unit by unit.
class NameMarks : public LayoutTest {
 protected:
  // The span of the mark over a laid-out name: from the text's left to
  // the right less the side space; its top is the name's.
  struct Span {
    // Ends a and b, their distance W, the middle c and the top t. The middle comes from an integer
    // division, so an odd sum loses its half unit.
    oCoord a, b, W, c, t;
  };
  Span spanOf(Obj** name) {
    const oZone& z = (*name)->where;
    const oCoord side = dEighthSize[0] + 1;
    Span s;
    s.a = z.left + side;
    // The text begins one side space inside the zone and ends one before its right edge; the mark
    // stops a further side space short of that, hence twice the side.
    s.b = z.right - 2 * side;
    s.W = s.b - s.a;
    s.c = (s.a + s.b) / 2;
    s.t = z.top;
    return s;
  }
  // Returns the calls that draw the mark. The span is copied out before the name is disposed of,
  // because the zone it is read from belongs to the node.
  std::vector<std::string> marksOf(const char* text, Span* span) {
    Obj** name = Tree(text);
    SizeTree(name, 0);
    *span = spanOf(name);
    std::vector<std::string> calls = drawnAt(name, 0, 0);
    DispObj(name);
    // The text is the first call drawn, and dropping it leaves the mark's calls. The list must not
    // be empty here.
    calls.erase(calls.begin());  // the text
    return calls;
  }
  static std::string zone(oCoord l, oCoord t, oCoord r, oCoord b) {
    return std::to_string(l) + "," + std::to_string(t) + "," + std::to_string(r) + "," + std::to_string(b);
  }
  static std::string point(const char* op, oCoord x, oCoord y) {
    return std::string(op) + " " + std::to_string(x) + "," + std::to_string(y);
  }
  // 5/16 of the main font's ascent: how much lower the ink of a letter
  // without ascender starts than that of X.
  oCoord shortLetterDrop() { return oGetMetrics(dMainFont, 16)->ascent * 5 / 16; }
};

TEST_F(NameMarks, TheLastSuffixIsCutOffUnlessItIsTheWholeName) {
  struct Case {
    const char* name;
    const char* text;
    int mark;
  };
  // One suffix is cut at most, and only from the end: xBARVEC keeps its BAR and becomes xBAR with
  // an arrow. VEC stays whole because nothing would be left of the name, and DOTx because its DOT
  // is not at the end.
  const Case cases[] = {{"xVEC", "x", kMarkArrow},        {"VEC", "VEC", kNoMark},
                        {"xBARVEC", "xBAR", kMarkArrow},  {"aDOT", "a", kMarkDot},
                        {"pDBA", "p", kMarkDoubleBar},    {"vBVE", "v", kMarkBackArrow},
                        {"xy", "xy", kNoMark},            {"DOTx", "DOTx", kNoMark}};
  for (const Case& c : cases) {
    char text[32];
    int mark = 0;
    CutOffSuffix(c.name, text, &mark);
    EXPECT_STREQ(text, c.text) << c.name;
    EXPECT_EQ(mark, c.mark) << c.name;
  }
}

TEST_F(NameMarks, AnArrowNameDrawsItsLetterInItsFontAndTheArrow) {
  struct Case {
    const char* name;
    const char* text;
    int font;
    bool arrow;
  };
  // The font follows the text that is left after the cut: the single letter x is italic, while VEC
  // and xBAR are plain.
  for (const Case& c : {Case{"xVEC", "x", dItalic[0], true}, Case{"VEC", "VEC", dPlain[0], false},
                        Case{"xBARVEC", "xBAR", dPlain[0], true}}) {
    Obj** name = Tree(c.name);
    SizeTree(name, 0);
    const Span s = spanOf(name);
    const std::vector<std::string> calls = drawnAt(name, 0, 0);
    ASSERT_FALSE(calls.empty());
    EXPECT_NE(calls[0].find("\"" + std::string(c.text) + "\" font " + std::to_string(c.font)), std::string::npos)
        << calls[0];
    // The shaft runs from a to b, 2 units below the top. The head then uses relative steps: back
    // and up by 2, down to the tip again, and back and down by 2.
    const std::vector<std::string> arrow = {point("moveTo", s.a, s.t + 2), point("lineTo", s.b, s.t + 2),
                                            point("move", -2, -2), point("line", 2, 2), point("line", -2, 2)};
    std::vector<std::string> strokes;
    // The prefixes match both the absolute moveTo and lineTo and the relative move and line, and
    // leave out the text and the calls that start or end a line.
    for (const std::string& call : calls)
      if (call.rfind("move", 0) == 0 || call.rfind("line", 0) == 0) strokes.push_back(call);
    EXPECT_EQ(strokes, c.arrow ? arrow : std::vector<std::string>{}) << c.name;
    DispObj(name);
  }
}

TEST_F(NameMarks, AMarkOverShortLettersSitsLower) {
  const oCoord drop = shortLetterDrop();
  ASSERT_GT(drop, 0);
  struct Case {
    const char* marked;
    const char* bare;
    oCoord shorter;  // by the drop
  };
  // The letter a has no ascender, so its mark moves down by the drop, while b and X reach full
  // height and keep theirs.
  for (const Case c : {Case{"aDOT", "a", drop}, Case{"bDOT", "b", 0}, Case{"XDOT", "X", 0}}) {
    const Box marked = alone(c.marked), bare = alone(c.bare);
    EXPECT_EQ(marked.w, bare.w) << c.marked;
    // The mark needs dTwo + dOne above the letter, and a short letter gives back the drop. Height
    // and axis change by the same amount, as the room is added or removed at the top.
    EXPECT_EQ(marked.h, bare.h - c.shorter + dTwo + dOne) << c.marked;
    EXPECT_EQ(marked.m, bare.m - c.shorter + dTwo + dOne) << c.marked;
  }
}

TEST_F(NameMarks, ArrowsTakeMoreRoomOverATallEnd) {
  // ab ends with a tall letter, ba begins with one.
  const oCoord room = dTwo + dOne;
  // The extra dTwo is due where an arrowhead meets a tall letter. VEC has its head on the right,
  // over the b of ab; BVE has it on the left, over the b of ba; DVE has one at both ends and pays
  // for either name.
  EXPECT_EQ(alone("abVEC").h - alone("ab").h, room + dTwo);
  EXPECT_EQ(alone("baVEC").h - alone("ba").h, room);
  EXPECT_EQ(alone("baBVE").h - alone("ba").h, room + dTwo);
  EXPECT_EQ(alone("abBVE").h - alone("ab").h, room);
  EXPECT_EQ(alone("abDVE").h - alone("ab").h, room + dTwo);
  EXPECT_EQ(alone("baDVE").h - alone("ba").h, room + dTwo);
  // The x is short, so its box has shrunk by the drop; adding the drop back leaves the room of the
  // tilde itself. The b in the next line is tall and needs no such correction.
  EXPECT_EQ(alone("xTIL").h - alone("x").h + shortLetterDrop(), dFour + dOne);
  EXPECT_EQ(alone("bHAT").h - alone("b").h, dFour);
}

TEST_F(NameMarks, DotsHatsArcsAndTildesAsDrawn) {
  Span s;
  {
    const std::vector<std::string> calls = marksOf("xDDT", &s);
    const oCoord gap = std::max(1, s.W / 3);
    // The dots start one gap in from a if two dots with their gaps fit, else at a itself. For W =
    // 8 the gap is 2 and 2 * (2 + 2) = 8 fits, giving dots at a + 2 and a + 6; for W = 7 the gap
    // is still 2, 8 does not fit, and they start at a.
    const oCoord x1 = s.W >= 2 * (2 + gap) ? s.a + gap : s.a;
    EXPECT_EQ(calls, (std::vector<std::string>{"paintCircle " + zone(x1, s.t, x1 + 2, s.t + 2),
                                                "paintCircle " + zone(x1 + 2 + gap, s.t, x1 + 4 + gap, s.t + 2)}));
  }
  {
    const std::vector<std::string> calls = marksOf("mnDDD", &s);
    const oCoord gap = std::max(1, s.W / 4), pitch = 2 + gap;
    // A narrow name lets the dots stick out: for W = 8 the gap is 2, the pitch 4, and 8 < 9 starts
    // them at a - 1, so the last ends at b + 1. For W = 11 gap and pitch are the same, the start
    // is a + 1 and the last dot ends at b.
    const oCoord x1 = s.W < 3 * pitch - 3 ? s.a - 1 : s.W < 3 * pitch - 2 ? s.a : s.a + gap - 1;
    ASSERT_EQ(calls.size(), 3u);
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(calls[i], "paintCircle " + zone(x1 + i * pitch, s.t, x1 + i * pitch + 2, s.t + 2));
  }
  {
    const std::vector<std::string> calls = marksOf("pHAT", &s);
    // Half the width, kept between 3 and 4, so the hat hardly grows with the name. Since x1 equals
    // c, the peak is over the middle and the feet lie q + 1 to each side, 3 units lower.
    const oCoord q = std::min(4, std::max(3, s.W / 2));
    const oCoord x0 = s.c - q - 1, x1 = x0 + q + 1;
    EXPECT_EQ(calls, (std::vector<std::string>{"startDeluxeLine 1 color 0,0,0,255 style 0 mode 1",
                                                point("moveTo", x0, s.t + 3), point("lineTo", x1, s.t),
                                                point("lineTo", x1 + q + 1, s.t + 3), "endLine"}));
  }
  {
    const std::vector<std::string> calls = marksOf("sARC", &s);
    const oCoord q = std::min(4, std::max(3, s.W / 2));
    // The two quarter arcs meet over the middle, as right equals c.
    const oCoord x0 = s.c - q - 1, right = x0 + q + 1;
    EXPECT_EQ(calls, (std::vector<std::string>{
                         "paintHorn " + zone(x0, s.t, right, s.t + 4) + " thickness 1 quadrant 4 sideways 1",
                         "paintHorn " + zone(right, s.t, right + 4, s.t + 4) + " thickness 1 quadrant 3 sideways 1"}));
  }
  {
    const std::vector<std::string> calls = marksOf("xTIL", &s);
    ASSERT_LE(s.W / 4, 2) << "a narrow name: the tilde is a polyline";
    // The six relative steps rise by 1, fall by 2 and rise by 1 again, so the line ends at the
    // height it started from, 6 units further right.
    EXPECT_EQ(calls, (std::vector<std::string>{"startDeluxeLine 1 color 0,0,0,255 style 0 mode 1",
                                                point("moveTo", s.a, s.t + 2), "line 1,-1", "line 1,0", "line 1,1",
                                                "line 1,1", "line 1,0", "line 1,-1", "endLine"}));
  }
  {
    const std::vector<std::string> calls = marksOf("abcdTIL", &s);
    ASSERT_GT(s.W / 4, 2) << "a wide name: four quarter arcs";
    // The arcs are 4 wide and start at c - 7, c - 4, c - 1 and c + 3, so the tilde reaches from c
    // - 7 to c + 7. The first two form the crest; the last two lie 2 units lower and form the
    // trough.
    const oCoord x1 = s.c - 2 * 3 - 1, x2 = x1 + 4 - 1, x3 = x2 + 4 - 1, x4 = x3 + 4;
    EXPECT_EQ(calls, (std::vector<std::string>{
                         "paintHorn " + zone(x1, s.t, x1 + 4, s.t + 3) + " thickness 1 quadrant 4 sideways 1",
                         "paintHorn " + zone(x2, s.t, x2 + 4, s.t + 3) + " thickness 1 quadrant 3 sideways 1",
                         "paintHorn " + zone(x3, s.t + 2, x3 + 4, s.t + 5) + " thickness 1 quadrant 1 sideways 1",
                         "paintHorn " + zone(x4, s.t + 2, x4 + 4, s.t + 5) + " thickness 1 quadrant 2 sideways 1"}));
  }
}
}  // namespace
