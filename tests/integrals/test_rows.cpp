/*
 * Checks the integral rules from two sides: the builders, which give the tree of a rule by its
 * number, and the notation of resources/integrals.txt, whose rows have to print back as written.
 * RuleBuilders loads the rows in SetUp, before a builder is called. The notation tests take a text
 * to a RowNode, then to a tree, and mostly back to text. Trees are compared through PrintTree,
 * which writes the operator first and a backquote before a letter. A tree from a builder or from
 * BuildRowTree belongs to the test, which gives it back with DispObj; what Slot returns is part of
 * its parent and is not disposed of separately.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "expr/obj.h"
#include "expr/predef.h"
#include "integrals/notation.h"
#include "integrals/rows.h"
#include "integrals/rulebuilders.h"
#include "platform/resources.h"
#include "support/document_fixture.h"
#include "support/tempfolder.h"
#include "support/trees.h"

namespace {
// One line split at its tabs: the number, then the integrand, the result and whatever follows. A
// number without a rule has a single cell, such as none.
struct FileRow {
  int number;
  std::vector<std::string> cells;
};

// The rows of resources/integrals.txt as written.
std::vector<FileRow> fileRows() {
  std::ifstream file(oResourceFolder() + "/integrals.txt");
  std::vector<FileRow> rows;
  for (std::string line; std::getline(file, line);) {
    // stoi stops at the tab after the digits; a line that does not begin with a number throws.
    FileRow row{std::stoi(line), {}};
    size_t start = line.find('\t') + 1;
    // Each round takes the text up to the next tab, empty cells included; the text after the last
    // tab is added below the loop. "2", "x" and "x ^ 2" between tabs give number 2 and the cells
    // "x" and "x ^ 2".
    for (size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
      row.cells.push_back(line.substr(start, tab - start));
    row.cells.push_back(line.substr(start));
    rows.push_back(row);
  }
  return rows;
}

// The numbers of 1 to 1354 that build no rule: an earlier rule has the
// same integrand.
const std::set<int> kEmptyNumbers = {256,  422,  977,  978,  979,  980,  1007, 1064, 1106, 1114, 1119, 1120,
                                     1140, 1143, 1241, 1243, 1245, 1246, 1248, 1277, 1278, 1295, 1296, 1306,
                                     1322, 1334};

// The numbers with a rule whose pattern is an integral over a chain.
std::vector<int> ruleNumbers() {
  std::vector<int> numbers;
  // 966 is a rule, but a minus stands between its integral sign and its chain, so the check of the
  // chain's shape would not fit it.
  for (int n = 1; n < 1355; ++n)
    if (!kEmptyNumbers.count(n) && n != 966) numbers.push_back(n);
  return numbers;
}

class RuleBuilders : public DocumentTest {
 protected:
  void SetUp() override {
    // The base fixture is set up before the rows are read. A failed assertion here keeps the test
    // body from running, so no builder is tried without its rows.
    DocumentTest::SetUp();
    std::string error;
    ASSERT_TRUE(ReadIntegralRows(IntegralRowsPath(), &error)) << error;
  }
  // Prints the tree and disposes of it, so that tests can compare builders by text without keeping
  // a tree.
  std::string built(Obj** (*builder)(int), int n) {
    Obj** tree = builder(n);
    const std::string text = PrintTree(tree);
    DispObj(tree);
    return text;
  }
  // Pattern and result of rule n, printed.
  std::string patternOf(int n) { return part(n, 0); }
  std::string resultOf(int n) { return part(n, 1); }
  // Slot 0 of a rule is its pattern and slot 1 its result. A number without a rule gives a tree
  // that is not of type H, whose slots are not touched, and the text is empty.
  std::string part(int n, int i) {
    Obj** rule = GimmeRuleNumber(n);
    const std::string text = (*rule)->type == 'H' ? PrintTree(Slot(rule, i)) : "";
    DispObj(rule);
    return text;
  }
};

// Each hundred is tried at its first and last number and just outside both: GimmeRule4 has rules
// at 301 and 400 and answers 0 at 300 and 401. 256 and 422 lie within their builders' hundreds but
// have no rule. Zero and negative numbers have to be answered too.
TEST_F(RuleBuilders, EachNumberGivesItsRuleOrANewZero) {
  const struct {
    Obj** (*builder)(int);
    int number;
    char type;
  } cases[] = {{GimmeRule1, 0, 'i'},   {GimmeRule1, -5, 'i'},  {GimmeRule1, 101, 'i'}, {GimmeRule4, 300, 'i'},
               {GimmeRule4, 401, 'i'}, {GimmeRule2, 100, 'i'}, {GimmeRule2, 201, 'i'}, {GimmeRule2, 0, 'i'},
               {GimmeRule2, -1, 'i'},  {GimmeRule3, 256, 'i'}, {GimmeRule5, 400, 'i'}, {GimmeRule5, 422, 'i'},
               {GimmeRule5, 501, 'i'}, {GimmeRule13, 1250, 'H'}, {GimmeRule1, 1, 'H'}, {GimmeRule1, 100, 'H'},
               {GimmeRule2, 101, 'H'}, {GimmeRule2, 200, 'H'}, {GimmeRule3, 201, 'H'}, {GimmeRule3, 300, 'H'},
               {GimmeRule4, 301, 'H'}, {GimmeRule4, 400, 'H'}, {GimmeRule5, 401, 'H'}, {GimmeRule5, 500, 'H'},
               {GimmeRule1, 301, 'i'}, {GimmeRule6, 500, 'i'}, {GimmeRule6, 601, 'i'}, {GimmeRule7, 600, 'i'},
               {GimmeRule7, 701, 'i'}, {GimmeRule7, 0, 'i'},   {GimmeRule7, -601, 'i'}, {GimmeRule8, 700, 'i'},
               {GimmeRule8, 801, 'i'}, {GimmeRule9, 800, 'i'}, {GimmeRule9, 901, 'i'},  {GimmeRule9, -1, 'i'},
               {GimmeRule6, 501, 'H'}, {GimmeRule6, 600, 'H'}, {GimmeRule7, 601, 'H'},  {GimmeRule7, 700, 'H'},
               {GimmeRule8, 701, 'H'}, {GimmeRule8, 800, 'H'}, {GimmeRule9, 801, 'H'},  {GimmeRule9, 900, 'H'}};
  for (const auto& c : cases) {
    Obj** tree = c.builder(c.number);
    EXPECT_EQ((*tree)->type, c.type) << c.number;
    // The type tells only that it is an integer; the text makes sure that the integer is 0.
    if (c.type == 'i') {
      EXPECT_EQ(PrintTree(tree), "0") << c.number;
    }
    DispObj(tree);
  }
}

// Rules 901 to 1355: a new 0 for the numbers whose integrand an earlier
// rule has and outside each group, a rule for every other number.
TEST_F(RuleBuilders, TheLaterGroupsGiveTheirRulesOrANewZero) {
  // Each list joins the numbers just outside the group with the empty ones inside it. 1355 is left
  // out for GimmeRule14, which gives a marker there, yet is asked of GimmeRule15, which does not
  // own it.
  const struct {
    Obj** (*builder)(int);
    std::vector<int> zeros;
  } groups[] = {
      {GimmeRule10, {900, 977, 978, 979, 980, 1001}},
      {GimmeRule11, {1000, 1007, 1064, 1101}},
      {GimmeRule12, {1100, 1106, 1114, 1119, 1120, 1140, 1143, 1201}},
      {GimmeRule13, {1200, 1241, 1243, 1245, 1246, 1248, 1277, 1278, 1295, 1296, 1301}},
      {GimmeRule14, {1300, 1306, 1322, 1334, 1356, 1377, 1400, 1401}},
      {GimmeRule15, {0, -1, 1355, 1401, 1450, 1500}},
  };
  for (const auto& group : groups)
    for (int n : group.zeros) EXPECT_EQ(built(group.builder, n), "0") << n;
  // Stops before 1355, whose slot holds a reference and neither an H nor a 0.
  for (int n = 901; n < 1355; ++n) {
    Obj** rule = GimmeRuleNumber(n);
    EXPECT_EQ((*rule)->type, kEmptyNumbers.count(n) ? 'i' : 'H') << n;
    DispObj(rule);
  }
  EXPECT_EQ(patternOf(966), "(j (- (* `x (* (; `G `x) (* `E `x)))))");
  EXPECT_EQ(patternOf(901), "(j (* (% (+ (^ `x 2) (- `x))) (* `E `x)))");
  EXPECT_EQ(patternOf(1354), "(j (* (^ `B (* `a `x)) (* (; `U (* `b `x)) (* `E `x))))");
}

// Only the builder of its hundred builds rule 105; every other answers 0.
TEST_F(RuleBuilders, ARuleIsBuiltByItsOwnBuilderAlone) {
  Obj** (*const builders[])(int) = {GimmeRule1, GimmeRule2,  GimmeRule3,  GimmeRule4,  GimmeRule5,
                                    GimmeRule6, GimmeRule7,  GimmeRule8,  GimmeRule9,  GimmeRule10,
                                    GimmeRule11, GimmeRule12, GimmeRule13, GimmeRule14, GimmeRule15};
  // Counts the builders that answer with a rule. A total of 2 would mean that two hundreds
  // overlap, 0 that the number falls between them.
  int rules = 0;
  for (auto builder : builders) {
    Obj** tree = builder(105);
    rules += (*tree)->type == 'H';
    // The zeros of the other builders are new trees as well and have to be disposed of.
    DispObj(tree);
  }
  EXPECT_EQ(rules, 1);
  EXPECT_EQ(patternOf(105), "(j (* (^ (; `U (* `a `x)) `n) (* `E `x)))");
}

TEST_F(RuleBuilders, TheLastSlotIsAReferenceToE) {
  // The marker refers to e, so e is declared before the builder is asked for it.
  DeclarePredef("e", kPredefE, MainTheory);
  Obj** marker = GimmeRule14(intrulecount);
  EXPECT_EQ(PrintTree(marker), "$e");
  DispObj(marker);
  EXPECT_EQ(built(GimmeRule14, 1356), "0");
}

// Rules 738 and 741 are written alike; each is a tree of its own.
TEST_F(RuleBuilders, EqualRulesOfTwoNumbersShareNoNode) {
  Obj** first = GimmeRule8(738);
  Obj** second = GimmeRule8(741);
  // Taken while both trees live. Were a node shared, disposing of the first would damage the
  // second, which the soundness check and the second printing are there to show.
  const std::string text = PrintTree(second);
  EXPECT_EQ(PrintTree(first), text);
  DispObj(first);
  EXPECT_TRUE(TreeIsSound(second));
  EXPECT_EQ(PrintTree(second), text);
  DispObj(second);
}

// The same check for one number asked twice: a builder may not hand out a tree it has kept, since
// the caller disposes of what it gets.
TEST_F(RuleBuilders, TwoCallsGiveEqualTreesSharingNoNode) {
  Obj** first = GimmeRule1(10);
  Obj** second = GimmeRule1(10);
  EXPECT_EQ(PrintTree(first), PrintTree(second));
  EXPECT_EQ(PrintTree(Slot(first, 0)), "(j (* (^ `B (* `a `x)) (* `x (* (; `I (* `b `x)) (* `E `x)))))");
  const std::string text = PrintTree(second);
  DispObj(first);
  EXPECT_TRUE(TreeIsSound(second));
  EXPECT_EQ(PrintTree(second), text);
  DispObj(second);
}

// The letters a wildcard of the tree holds.
void collectLetters(Obj** t, std::set<char>* letters) {
  if ((*t)->type == '`') letters->insert((*t)->data.strval[0]);
  // These are leaves: their data is a letter, a number or nothing, so the walk ends before the
  // loop takes them for nodes with slots.
  if ((*t)->type == '`' || (*t)->type == 'i' || (*t)->type == '?') return;
  for (int32_t i = 0; i < (*t)->count; ++i) collectLetters(Slot(t, i), letters);
}
// Follows the second factor of each product until what is left is d times x. (* `a (* `x (* `E
// `x))) is accepted at its third product. Left factors are not entered, so a product nested on the
// left counts as one factor and cannot supply the ending.
bool isRightChainEndingDx(Obj** chain) {
  for (; (*chain)->type == '*' && (*chain)->count == 2; chain = Slot(chain, 1))
    if (PrintTree(chain) == "(* `E `x)") return true;
  return false;
}

TEST_F(RuleBuilders, EveryRuleHasThePatternShapeAndItsOwnLetters) {
  for (int n : ruleNumbers()) {
    Obj** rule = GimmeRuleNumber(n);
    ASSERT_EQ((*rule)->type, 'H') << n;
    Obj** pattern = Slot(rule, 0);
    EXPECT_TRUE((*pattern)->type == 'j' && (*pattern)->count == 1 && isRightChainEndingDx(Slot(pattern, 0))) << n;
    // The walk above would also accept a chain that is nothing but d x.
    EXPECT_NE(PrintTree(Slot(pattern, 0)), "(* `E `x)") << n << ": no factor before d x";
    std::set<char> patternLetters, resultLetters;
    collectLetters(pattern, &patternLetters);
    collectLetters(Slot(rule, 1), &resultLetters);
    // Only lower-case letters are held to this. The others name fixed things, such as `B for e or
    // `G for ln, which a result may bring in by itself; a lower-case letter missing from the
    // pattern would get no meaning from the match.
    for (char letter : resultLetters)
      if (letter >= 'a' && letter <= 'z') {
        EXPECT_TRUE(patternLetters.count(letter)) << n << " " << letter;
      }
    DispObj(rule);
  }
}

// Numbers may repeat a whole rule, as 57 and 59 do, or share only the pattern, as 322 and 400 do.
// The repetitions are expected, so rules must not be merged by their pattern.
TEST_F(RuleBuilders, EqualRulesSharedPatternsAndHowResultsEnd) {
  EXPECT_EQ(built(GimmeRule1, 57), built(GimmeRule1, 59));
  EXPECT_EQ(built(GimmeRule4, 353), built(GimmeRule4, 355));
  EXPECT_EQ(built(GimmeRule4, 354), built(GimmeRule4, 359));
  EXPECT_NE(built(GimmeRule4, 353), built(GimmeRule4, 354));
  EXPECT_EQ(patternOf(322), patternOf(400));
  EXPECT_NE(resultOf(322), resultOf(400));
  for (int n : {2, 3, 21, 22}) {
    const std::string result = resultOf(n);
    // The searched text is 11 characters long, so after its last occurrence only closing brackets
    // may follow: ? and the constant of integration are the last terms of the sum.
    const size_t tail = result.rfind("(+ ? (j 0))");
    ASSERT_NE(tail, std::string::npos) << n;
    EXPECT_EQ(result.find_first_not_of(')', tail + 11), std::string::npos) << n << ": the last terms";
  }
  for (int n : {15, 16, 17, 18, 33, 34, 35, 36, 61, 62, 67, 68})
    EXPECT_EQ(resultOf(n).find("(j 0)"), std::string::npos) << n;
  for (int n : {4, 13, 14, 23, 25, 26, 56, 57, 58, 59, 60}) EXPECT_NE(resultOf(n).find("(j 0)"), std::string::npos) << n;
}

TEST(RowNotation, EveryRowOfTheFilePrintsBackToItsOwnText) {
  const std::vector<FileRow> rows = fileRows();
  ASSERT_EQ(rows.size(), 1355u);
  int rules = 0;
  for (const FileRow& row : rows) {
    // Rows without a rule have one cell, and so does the end marker.
    if (row.cells.size() < 2) continue;
    ++rules;
    RowNode pattern, result;
    std::string error;
    ASSERT_TRUE(ReadRowIntegrand(row.cells[0], &pattern, &error)) << row.number << ": " << error;
    ASSERT_TRUE(ReadRowExpression(row.cells[1], &result, &error)) << row.number << ": " << error;
    Obj** p = BuildRowTree(pattern);
    Obj** r = BuildRowTree(result);
    // The two cells have printers of their own: IntegrandText leaves out the integral sign and the
    // d x that ReadRowIntegrand put around the factors, while RowText prints the whole expression.
    EXPECT_EQ(IntegrandText(p), row.cells[0]) << row.number;
    EXPECT_EQ(RowText(r), row.cells[1]) << row.number;
    DispObj(p);
    DispObj(r);
  }
  // 1355 rows less the 26 numbers without a rule and the end marker.
  EXPECT_EQ(rules, 1328);
}

// The rows keep their factors of 1, a nested factor, the constant times ?
// and the two-case results among rules 801 to 900 as written.
TEST(RowNotation, WrittenFormsOfTheLaterRowsAreKept) {
  std::map<int, std::vector<std::string>> cells;
  // Keyed by rule number, so cells[641][0] is the integrand of rule 641 and cells[641][1] its
  // result.
  for (const FileRow& row : fileRows()) cells[row.number] = row.cells;
  EXPECT_EQ(cells[641][1], "(2 / (3 * 1 * 1)) * (a + 1 * e ^ (1 * x)) ^ (3 / 2) + ∫(0)");
  // The minus before a power needs no brackets, while in 655 the one before a product has them:
  // without them it would negate b alone.
  EXPECT_EQ(cells[651][0], "(sqrt(-e ^ (-x) + a) * e ^ (-x))");
  EXPECT_EQ(cells[655][0], "(sqrt(-(b * e ^ (-x)) + a) * e ^ (-x))");
  for (int n : {667, 897, 898, 900}) EXPECT_TRUE(cells[n][1].ends_with(" + ∫(0) * ?")) << n;
  // 893, 895 and 896 hold a second case, their arcsine, for a negative a.
  const std::set<int> conditionals = {828, 893, 895, 896};
  // Compared as two truth values, so the test fails for a conditional that is not listed and
  // equally for a listed one that is not conditional.
  for (int n = 801; n <= 900; ++n) EXPECT_EQ(cells[n][1].starts_with("{"), conditionals.count(n) == 1) << n;
}

// Of rules 901 to 1354: the conditionals, and the results whose constant of
// integration stands elsewhere than last or is left out.
TEST(RowNotation, WrittenFormsOfRulesNineHundredOnAreKept) {
  std::map<int, std::vector<std::string>> cells;
  for (const FileRow& row : fileRows()) cells[row.number] = row.cells;
  // 903, 904 and 1084 to 1327 of them hold a second case for a constant
  // under their roots that is negative.
  const std::set<int> conditionals = {903,  904,  932,  933,  942,  969,  1012, 1061, 1062, 1063, 1069,
                                      1070, 1071, 1084, 1087, 1242, 1249, 1250, 1251, 1252, 1257, 1258,
                                      1259, 1260, 1261, 1262, 1263, 1307, 1310, 1327, 1353, 1354};
  for (int n = 901; n < 1355; ++n)
    if (cells[n].size() >= 2) {
      EXPECT_EQ(cells[n][1].starts_with("{"), conditionals.count(n) == 1) << n;
    }
  // The integral sign is written as its three UTF-8 bytes. This result still holds an integral to
  // be worked out, besides the constant at its end.
  EXPECT_EQ(cells[1346][1], "-(1 / (a ^ 2 * x)) - x ^ 2 / (3 * a ^ 2 * (x ^ 3 + a)) - (4 / (3 * a ^ 2)) * "
                            "\xE2\x88\xAB((x / (x ^ 3 + a)) * d * x) + \xE2\x88\xAB(0)");
  // Here the constant stands inside the negated bracket; in 1037 a term follows it, and in 1125 it
  // is spelt with its d x.
  EXPECT_EQ(cells[1018][1], "-((ln(x) + 1 / (n - 1)) / ((n - 1) * x ^ (n - 1)) + \xE2\x88\xAB(0))");
  EXPECT_TRUE(cells[1037][1].ends_with(" + \xE2\x88\xAB(0) + (5 / 16) * x"));
  EXPECT_TRUE(cells[1125][1].ends_with(" + \xE2\x88\xAB(0 * d * x)"));
  EXPECT_EQ(cells[1125][0], "(csc(a * x) ^ n * cot(a * x))");
  // The constant follows the closing brace and so belongs to both cases.
  EXPECT_TRUE(cells[1242][1].ends_with(" if b <= 0 } + \xE2\x88\xAB(0)"));
  EXPECT_EQ(cells[966][0], "\xE2\x88\xAB(-(x * ln(x) * d * x))");
  for (int n : {1039, 1040, 1046, 1047, 1050, 1051, 1055, 1056, 1091, 1092, 1301, 1303, 1304, 1305, 1321})
    EXPECT_EQ(cells[n][1].find("\xE2\x88\xAB(0)"), std::string::npos) << n;
}

// The pairs fix how a text groups. Sums and products nest to the right unless brackets say
// otherwise, and a subtraction becomes the sum with a negated term: u - v * w + t is u plus the
// sum of -(v * w) and t. A minus takes in a power but not a product, so -x ^ 2 negates the square
// and -a * b only a. In the trees a semicolon applies a function, % is the square root, $ a root
// of given degree, | the absolute value and j the integral.
TEST(RowNotation, GroupingOfTheWrittenForms) {
  const struct {
    const char* text;
    const char* tree;
  } cases[] = {
      {"-a * b", "(* (- `a) `b)"},
      {"-(a * b)", "(- (* `a `b))"},
      {"u - v * w + t", "(+ `u (+ (- (* `v `w)) `t))"},
      {"u + -v / w", "(+ `u (/ (- `v) `w))"},
      {"-x ^ 2", "(- (^ `x 2))"},
      {"u - (v + w)", "(+ `u (- (+ `v `w)))"},
      {"(u + v) + w", "(+ (+ `u `v) `w)"},
      {"u * v * w", "(* `u (* `v `w))"},
      {"(u * v) * w", "(* (* `u `v) `w)"},
      {"u * (v / w)", "(* `u (/ `v `w))"},
      {"(u * v) / w", "(/ (* `u `v) `w)"},
      {"e ^ (-x ^ 2)", "(^ `B (- (^ `x 2)))"},
      {"(a * x) ^ 2 / (2 * 2!)", "(/ (^ (* `a `x) 2) (* 2 (! 2)))"},
      {"-3", "(- 3)"},
      {"sinh(x) + \xE2\x88\xAB(0)", "(+ (; `T `x) (j 0))"},
      {"root(x, 3) + abs(x) + sqrt(x) + ?", "(+ ($ `x 3) (+ (| `x) (+ (% `x) ?)))"},
      {"{ x if n <> -1 ; x if n >= 2 }", "({ (m 2 2 `x (\\ `n (- 1)) `x (] `n 2)))"},
      {"pi + inf + i + log10(x) + arcoth(x)", "(+ `A (+ `C (+ `D (+ (; `F `x) (; `5 `x)))))"},
      {"sinh(x + b) * cosh(x + d)", "(* (; `T (+ `x `b)) (; `U (+ `x `d)))"},
      {"\xE2\x88\xAB(f * d * x)", "(j (* `f (* `E `x)))"},
      {"\xE2\x88\xAB(d * x * d)", "(j (* `d (* `x `d)))"},
      {"p * q", "(* `p `q)"},
      {"-(1 / (2 * x))", "(- (/ 1 (* 2 `x)))"},
      {"\xE2\x88\xAB(0) * ?", "(* (j 0) ?)"},
      {"\xE2\x88\xAB(0 * d * x)", "(j (* 0 (* `E `x)))"},
      {"(a = b) <= c", "([ (= `a `b) `c)"},
      {"-(-(a = b))", "(- (- (= `a `b)))"},
      {"((a < b) ^ (c > x))!", "(! (^ (< `a `b) (> `c `x)))"},
  };
  for (const auto& c : cases) {
    RowNode node;
    std::string error;
    ASSERT_TRUE(ReadRowExpression(c.text, &node, &error)) << c.text << ": " << error;
    Obj** tree = BuildRowTree(node);
    EXPECT_EQ(PrintTree(tree), c.tree) << c.text;
    // Printing back the same text shows that brackets which change the tree, as in (u + v) + w,
    // are not dropped.
    EXPECT_EQ(RowText(tree), c.text);
    DispObj(tree);
  }
}

// The cells that are patterns: factors, or, beginning with ∫, the whole
// pattern, read back from their printed text.
TEST(RowNotation, IntegrandCellsAndWholePatterns) {
  // Only a cell whose first character is the integral sign is taken whole. The second one begins
  // with a bracket, so its integral is an ordinary factor, and the outer integral and d x are
  // added around it.
  const struct {
    const char* cell;
    const char* tree;
  } cases[] = {
      {"\xE2\x88\xAB(-(x * ln(x) * d * x))", "(j (- (* `x (* (; `G `x) (* `E `x)))))"},
      {"(\xE2\x88\xAB(0)) * x", "(j (* (j 0) (* `x (* `E `x))))"},
      {"(x ^ 2 * arccot((1 / a) * x))", "(j (* (* (^ `x 2) (; `S (* (/ 1 `a) `x))) (* `E `x)))"},
      {"x * sqrt(-(a * x) + b)", "(j (* `x (* (% (+ (- (* `a `x)) `b)) (* `E `x))))"},
  };
  for (const auto& c : cases) {
    RowNode pattern;
    std::string error;
    ASSERT_TRUE(ReadRowIntegrand(c.cell, &pattern, &error)) << c.cell << ": " << error;
    Obj** tree = BuildRowTree(pattern);
    EXPECT_EQ(PrintTree(tree), c.tree) << c.cell;
    EXPECT_EQ(IntegrandText(tree), c.cell);
    DispObj(tree);
  }
  RowNode pattern;
  std::string error;
  EXPECT_FALSE(ReadRowIntegrand("\xE2\x88\xAB(x) + 1", &pattern, &error));
  // Columns count bytes: the integral sign takes three, so the text is 10 bytes long and column 11
  // is just past its end.
  EXPECT_EQ(error, "column 11: a pattern that begins with the integral sign is one integral");
}

// Deep nesting is refused with its reason, before the reader runs out of
// stack: brackets, signs and chains alike; 40 levels still read.
class RowReading : public DocumentTest {};

TEST_F(RowReading, ATextNestedTooDeeplyIsRefused) {
  // Puts open in front of x and close behind it, depth times each: depth 2 with "sqrt(" and ")"
  // gives sqrt(sqrt(x)).
  auto nested = [](int depth, const std::string& open, const std::string& close) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += open;
    text += "x";
    for (int i = 0; i < depth; ++i) text += close;
    return text;
  };
  // The depths of 300 lie just above the limit and show that signs, functions and sums count as
  // levels too; the depths of 10000 and more would put a reader without a limit to the test.
  const std::string refused[] = {nested(10000, "(", ")"), nested(30000, "(", ")"), nested(300, "-", ""),
                                 nested(300, "sqrt(", ")"), nested(300, "x + ", "")};
  for (const std::string& text : refused) {
    RowNode node;
    std::string error;
    EXPECT_FALSE(ReadRowExpression(text, &node, &error)) << text.substr(0, 20);
    EXPECT_NE(error.find(": the row nests more than 256 levels deep"), std::string::npos) << error;
  }
  RowNode node;
  std::string error;
  EXPECT_TRUE(ReadRowExpression(nested(40, "(", ")"), &node, &error)) << error;

  TempHome folder;
  const std::string path = folder.path() + "/rows.txt";
  std::ofstream(path) << "1\tnone\n2\tx\t" << nested(10000, "(", ")") << "\n";
  EXPECT_FALSE(ReadIntegralRows(path, &error));
  EXPECT_EQ(error.rfind(path + ":2: result, column ", 0), 0u) << error;
  EXPECT_NE(error.find(": the row nests more than 256 levels deep"), std::string::npos) << error;
}

// Brackets around all the factors make them a single left factor of the chain, while bare factors
// each get a place in it. The printed text keeps the difference, so each form reads back to its
// own tree.
TEST(RowNotation, AFactorInParenthesesIsOneProduct) {
  RowNode pattern;
  std::string error;
  ASSERT_TRUE(ReadRowIntegrand("(u * v)", &pattern, &error));
  Obj** one = BuildRowTree(pattern);
  EXPECT_EQ(PrintTree(one), "(j (* (* `u `v) (* `E `x)))");
  ASSERT_TRUE(ReadRowIntegrand("u * v", &pattern, &error));
  Obj** two = BuildRowTree(pattern);
  EXPECT_EQ(PrintTree(two), "(j (* `u (* `v (* `E `x))))");
  EXPECT_EQ(IntegrandText(one), "(u * v)");
  EXPECT_EQ(IntegrandText(two), "u * v");
  DispObj(one);
  DispObj(two);
}

// Known signs alone do not make a row: a / b * c is refused, whereas (u * v) / w, whose brackets
// settle the grouping, is read. Only the presence of a column is checked, not the wording.
TEST(RowNotation, TextsThatAreNotRows) {
  for (const char* text : {"a +", "sin x", "foo(x)", "(a * b", "a / b * c", "{ a if b }", "2 3"}) {
    RowNode node;
    std::string error;
    EXPECT_FALSE(ReadRowExpression(text, &node, &error)) << text;
    EXPECT_NE(error.find("column "), std::string::npos) << text;
  }
}

TEST(RowNotation, ABadRowIsReportedWithItsFileAndLine) {
  TempHome folder;
  // Shared by the rows whose fourth cell is wrong: a<0 where only a>0 is known as a short form, a
  // separator with nothing after it, or a piece that is no relation.
  const char* const kBadRanges = ":1: where it holds, expected a>0 b>0 or relations such as b > abs(a) separated by ;";
  // The report is what follows the path. Columns count within the cell, not the line: "x + " is
  // four characters long, so the missing expression is reported at column 5.
  const struct {
    const char* content;
    const char* report;
  } cases[] = {
      {"1\tnone\n2\tx\tx + \n", ":2: result, column 5: expected an expression"},
      {"1\tnone\n1\tnone\n", ":2: rule 1 given twice"},
      {"0\tnone\n", ":1: no rule number from 1 to 1400"},
      {"1\tnone\n1354\tmarker\n", ":2: the end marker stands only at 1355"},
      {"5\tx ^ 2\n", ":1: expected number, integrand and result separated by tabs"},
      {"7\tx +\tx\n", ":1: integrand, column 3: unexpected text"},
      {"8\tx\tx\ta<0\n", kBadRanges},
      {"8\tx\tx\ta>0 b\n", kBadRanges},
      {"8\tx\tx\tx + 1\n", kBadRanges},
      {"8\tx\tx\ta > 0 ;\n", kBadRanges},
      {"8\tx\tx\tb > abs(a) ; c\n", kBadRanges},
  };
  for (const auto& c : cases) {
    const std::string path = folder.path() + "/rows.txt";
    // The stream is a temporary that ends with the statement, so the text is on disk before it is
    // read; opening it again empties the file of the case before.
    std::ofstream(path) << c.content;
    std::string error;
    EXPECT_FALSE(ReadIntegralRows(path, &error));
    EXPECT_EQ(error, path + c.report);
  }
  std::string error;
  // With no file there is no line to name, so the report goes straight from the path to the
  // reason.
  EXPECT_FALSE(ReadIntegralRows(folder.path() + "/missing.txt", &error));
  EXPECT_EQ(error, folder.path() + "/missing.txt: cannot be read");
}
}  // namespace
