// The box-language reader: hand-written cells read into trees, each tree
// described compactly (boxdescription.h).
#include <gtest/gtest.h>

#include <string>

#include "boxes/matrix.h"
#include "eqedit/boxdescription.h"
#include "eqedit/boxlanguage.h"
#include "eqedit/encoding_fixture.h"

namespace {
// The rows of the cell's matrix between brackets.
std::string rowsOf(eMatrix* matrix) {
  // A tree with no matrix rows gives an empty string, while a row with no boxes gives "[]", so the
  // two stay distinct in the expectations. Only column 0 is read; anything in a further column
  // would go unnoticed here.
  std::string text;
  for (int r = 0; r < matrix->nrows; ++r) text += "[" + described(matrix->getMat(r, 0)) + "]";
  return text;
}

// Shares the reading helpers among the tests. A BoxTree holds the result of a read, and the box
// pointers taken from it are plain ones, so a test keeps the tree in a variable for as long as it
// uses them.
class BoxLanguageTest : public EncodingTest {
 protected:
  // The reader gets a pointer and a byte count, not a terminated string, which is what lets a test
  // hand it a cell cut off at a chosen byte.
  static BoxTree read(const std::string& text) {
    return BoxTree(MmaCellToTree(text.data(), static_cast<int32_t>(text.size())));
  }
  // The tree stays in a local until its rows are written out. The cast holds because the reader is
  // expected to return a matrix for whatever it is given, even for an empty text.
  static std::string readRows(const std::string& text) {
    BoxTree tree = read(text);
    return rowsOf(static_cast<eMatrix*>(tree.get()));
  }
  // The first box of the first row.
  static eExpr* firstBox(const BoxTree& tree, int at = 0) { return static_cast<eMatrix*>(tree.get())->getMat(0, 0)->get(at); }
  // The style of a character box in the surroundings of named style 0.
  static tsts styleOf(eExpr* box) {
    // The box's style is unpacked over the zero style first and only then imposed on named style
    // 0, so what the box leaves open is taken from style 0. The box has to be a character box,
    // since the cast is not checked.
    tsts own = TheZeroTypeStyle;
    UnpackTypeStyle(&own, &static_cast<eChar*>(box)->abstractstyle);
    tsts ts = TheTypeStyles[0];
    ImposeTypeStyle(&ts, &own);
    return ts;
  }
};

// Cells are raw strings so that names such as \[Prime] and escapes such as \n reach the reader
// with their backslash; the CR LF case is an ordinary literal because it needs the two bytes
// themselves. In the expected text the bars separate the slots of a box: S*(x*|1*|) is base x,
// subscript 1 and an empty superscript, and I0*(x*||) would be an integrand with both limits
// empty.
TEST_F(BoxLanguageTest, CellsReadAsTheirBoxes) {
  struct Case {
    const char* name;
    const char* cell;
    const char* rows;
  };
  // Some rows differ from what the cell suggests. A prime written as a superscript makes no script
  // box but follows its base in the row. An integral draws the boxes after it into its first slot,
  // as an underscript does with its operand f. After the head that is not in the table, the string
  // inside it is still read, but the "b" that follows is not. An escaped new line makes two rows,
  // a raw CR LF four.
  const Case cases[] = {
      {"a row of strings", R"x(Cell[BoxData[RowBox[{"x", "+", "1"}]], "Input"])x", "[_s* x* +* 1*]"},
      {"a superscript", R"x(BoxData[SuperscriptBox["x", "2"]])x", "[_s* S*(x*||2*)]"},
      {"a prime as superscript", R"x(BoxData[SuperscriptBox["f", "\[Prime]"]])x", "[_s* f* _t* \xA2* _t*]"},
      {"an integral up to its differential",
       R"x(BoxData[RowBox[{SubsuperscriptBox["\[Integral]", "0", "1"], RowBox[{"x", "\[DifferentialD]", "x"}]}]])x",
       "[_s* I0*(x* _t* d* _t* x*|0*|1*)]"},
      {"an integral with no differential after it", R"x(BoxData[SubsuperscriptBox["\[Integral]", "a", "b"]])x",
       "[_s* I0*(|a*|b*)]"},
      {"a contour integral", R"x(BoxData[SubscriptBox["\[ContourIntegral]", "C"]])x", "[_s* I144*(_s*|C*|)]"},
      {"a subscript", R"x(BoxData[SubscriptBox["x", "1"]])x", "[_s* S*(x*|1*|)]"},
      {"a fraction", R"x(BoxData[FractionBox["a", "b"]])x", "[_s* F*(a*|b*)]"},
      {"a square root", R"x(BoxData[SqrtBox["x"]])x", "[_s* R*(x*|)]"},
      {"a root with index", R"x(BoxData[RadicalBox["x", "3"]])x", "[_s* R*(x*|3*)]"},
      {"under and over", R"x(BoxData[UnderoverscriptBox["\[Sum]", "i", "n"]])x", "[_s* U14(|_t* \xE5* _t*|i*|n*)]"},
      {"an underscript and its operand", R"x(BoxData[RowBox[{UnderscriptBox["lim", "x"], "f"}]])x",
       "[_s* U14*(f*|lim*|x*|)]"},
      {"a grid adds nothing", R"x(BoxData[GridBox[{{"a", "b"}, {"c", "d"}}]])x", "[_s*]"},
      {"a shortened head", R"x(BoxData[Row[{"a", "b"}]])x", "[_s* a* b*]"},
      {"a head not in the table", R"x(BoxData[RowBox[{"a", Frob[x, "q"], "b"}]])x", "[_s* a* q*]"},
      {"text with a space", R"x(Cell[TextData[{"a b"}], "Text"])x", "[a _s b]"},
      {"a row with a space", R"x(BoxData[RowBox[{"a b"}]])x", "[_s* a* b*]"},
      {"more blanks", R"x(Cell[TextData[{"  a  b  "}]])x", "[_s _s a _s b _s]"},
      {"pi", R"x(Cell["\[Pi]"])x", "[p]"},
      {"a name not in the table", R"x(Cell["x\[Alpha]y"])x", "[x y]"},
      {"a shortened name", R"x(Cell["\[Int]"])x", "[I0*(_s*||)]"},
      {"a function", R"x(Cell["Sin"])x", "[sin]"},
      {"a name kept", R"x(Cell["ArcSec"])x", "[ArcSec]"},
      {"the other system's name", R"x(Cell["Mathematica"])x", "[_s Zelkovar]"},
      {"an escaped new line", R"x(Cell["one\ntwo"])x", "[one][two]"},
      {"a raw CR LF", "Cell[\"one\r\ntwo\"]", "[one][][_t][two]"},
      {"an escaped tab", R"x(Cell["a\tb"])x", "[a _T b]"},
      {"an escaped quote", R"x(Cell["a\"b"])x", "[a\"b]"},
      {"equals", R"x(Cell["="])x", "[_s = _s]"},
      {"the imaginary unit", R"x(Cell["I"])x", "[i]"},
      {"a bracketed row", R"x(BoxData[RowBox[{"(", RowBox[{"a", "+", "b"}], ")"}]])x", "[_s* B17*(a* +* b*)]"},
      {"a minus sign", R"x(Cell["-"])x", "[-]"},
      {"an empty string", R"x(Cell[""])x", "[]"},
  };
  // EXPECT and not ASSERT, so one failing cell does not hide the others; the name tells which it
  // was.
  for (const Case& c : cases) EXPECT_EQ(readRows(c.cell), c.rows) << c.name;
}

TEST_F(BoxLanguageTest, ScriptsAreSmallerAndTheirStyleComesBack) {
  // Box 0 of the row is the leading _s, so the outer script is box 1. From there get(2) is its
  // superscript slot, the next get(0) the script box inside, then that box's base row, then the y
  // in it.
  BoxTree tree = read(R"x(BoxData[RowBox[{SuperscriptBox["x", SuperscriptBox["y", SuperscriptBox["z", "w"]]], "v"}]])x");
  const int32_t regular = TheTypeStyles[0].spec.size;
  eExpr* script = firstBox(tree, 1);
  eExpr* two = script->get(2)->get(0)->get(0)->get(0);
  EXPECT_EQ(styleOf(script->get(0)->get(0)).spec.size, regular);
  EXPECT_EQ(styleOf(two).spec.size, eGetSmallerSize(regular));
  EXPECT_EQ(styleOf(firstBox(tree, 2)).spec.size, eGetSmallerSize(regular));
}

TEST_F(BoxLanguageTest, StyleOptionsChangeTheContent) {
  struct Case {
    const char* name;
    // A std::string, unlike in the table above, because the overlong option is put together at run
    // time.
    std::string cell;
    const char* rows;
    int32_t size;
  };
  // Sizes the reader does not accept have to leave the text at the size of style 0, so 0 and 99999
  // are compared with this value and not with a number. Of two FontSize options the first counts:
  // 9 followed by 20 gives 9. A colour shows as "!" after each box and leaves the size alone.
  const int32_t regular = TheTypeStyles[0].spec.size;
  const Case cases[] = {
      {"a size", R"x(Cell[StyleBox["ab", FontSize->9]])x", "[_s ab]", 9},
      {"red", R"x(Cell[StyleBox["ab", FontColor->RGBColor[1, 0, 0]]])x", "[_s! ab!]", regular},
      {"a second option", R"x(Cell[StyleBox["ab", FontSize->9, FontSize->20]])x", "[_s ab]", 9},
      {"a colour part too large", R"x(Cell[StyleBox["ab", FontColor->RGBColor[2.5, 0, 0]]])x", "[_s! ab!]", regular},
      {"size 0", R"x(Cell[StyleBox["ab", FontSize->0]])x", "[_s ab]", regular},
      {"size 99999", R"x(Cell[StyleBox["ab", FontSize->99999]])x", "[_s ab]", regular},
      {"an overlong option", "Cell[StyleBox[\"ab\", FontSize" + std::string(100, 'x') + "->9]]", "[_s ab]", regular},
  };
  for (const Case& c : cases) {
    BoxTree tree = read(c.cell);
    EXPECT_EQ(rowsOf(static_cast<eMatrix*>(tree.get())), c.rows) << c.name;
    // Box 1 is the word "ab"; box 0 is the leading _s.
    EXPECT_EQ(styleOf(firstBox(tree, 1)).spec.size, c.size) << c.name;
  }
}

TEST_F(BoxLanguageTest, BadCellsEndWithTheRowsSoFar) {
  // The length 9 ends the text inside the string: six bytes for Cell[" and three for abc. The
  // reader has to stop at the count although the buffer goes on.
  const std::string unterminated = R"x(Cell["abcdef"])x";
  EXPECT_EQ(rowsOf(static_cast<eMatrix*>(BoxTree(MmaCellToTree(unterminated.data(), 9)).get())), "[abc]");
  const std::string longHead = "Cell[BoxData[" + std::string(100, 'R') + "[\"x\"]]]";
  EXPECT_EQ(readRows(longHead), "[_s*]");
  // A name too long to be kept is dropped as a whole up to its closing bracket, and reading goes
  // on with the b behind it.
  const std::string longName = "Cell[\"\\[Pi" + std::string(300, 'i') + "]b\"]";
  EXPECT_EQ(readRows(longName), "[b]");
  // A long word is split into pieces of at most 254 characters: 600 is 254 + 254 + 92.
  const std::string longWord = "Cell[\"" + std::string(600, 'w') + "\"]";
  EXPECT_EQ(readRows(longWord), "[" + std::string(254, 'w') + " " + std::string(254, 'w') + " " + std::string(92, 'w') + "]");
  // A hundred thousand open heads, none of them closed. The reader has to come back with one row
  // holding the boxes read until it gave up; how many is left open, beyond more than 100.
  std::string nested = "Cell[BoxData[";
  for (int i = 0; i < 100000; ++i) nested += "RowBox[{\"a\", ";
  BoxTree deep = read(nested);
  eMatrix* rows = static_cast<eMatrix*>(deep.get());
  // Stops the test here on a wrong row count, because the next line reads row 0.
  ASSERT_EQ(rows->nrows, 1);
  EXPECT_GT(rows->getMat(0, 0)->count, 100);
  EXPECT_EQ(readRows("Cell[\"cut"), "[cut]");
  EXPECT_EQ(readRows(""), "[]");
}
}  // namespace

// Integrals side by side in one row, none with a differential: each
// takes the rest of the row as its integrand. Reading them advances over
// each character about once, however many there are.
TEST_F(BoxLanguageTest, IntegralsInARowAreReadInOnePass) {
  // With n = 2 the expected text is [_s* I0*(I0*(|a*|b*)|a*|b*)]: the second integral is the
  // integrand of the first, and the last one has an empty integrand.
  for (const int n : {1, 2, 3, 24}) {
    std::string cell = "Cell[BoxData[RowBox[{";
    std::string nested, closing;
    for (int i = 0; i < n; ++i) {
      cell += std::string(i ? "," : "") + R"x(SubsuperscriptBox["\[Integral]","a","b"])x";
      nested += "I0*(";
      closing += "|a*|b*)";
    }
    cell += "}]]]";
    EXPECT_EQ(readRows(cell), "[_s* " + nested + closing + "]") << n;
    // The step count belongs to the last cell read, so no other read may come between. The bound
    // grows with the length: 24 integrals make a cell of 1008 characters and allow 2016 steps.
    // Reading each integrand twice would double the work at every level and run into millions.
    EXPECT_LE(MmaStepsOfLastCell(), static_cast<int64_t>(2 * cell.size())) << n;
  }
}
