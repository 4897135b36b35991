/*
 * Loads the integral table from a text file and answers requests for single rows. ReadIntegralRows
 * sends each line through readLine into a new table and puts that table in place only when every
 * line was good, so there is either a complete table or none. IntegralRow reads the start file on
 * first use if no file has been tried. The rows it returns point into the current table, so
 * another call of ReadIntegralRows makes those pointers invalid.
 */
#include "integrals/rows.h"

#include <fstream>
#include <memory>
#include <vector>

#include "integrals/notation.h"
#include "integrals/rulebuilders.h"
#include "platform/resources.h"

namespace {
// The largest number the builders are asked for: 14 groups of 100.
constexpr int32_t kLastAskedNumber = 1400;

struct StoredRow {
  bool given = false;  // the file has a line for the number
  RowKind kind = RowKind::kNone;
  RowNode pattern;
  RowNode result;
  std::string positive;
  std::vector<RowNode> ranges;
};
using RowTable = std::vector<StoredRow>;

std::unique_ptr<const RowTable> rows;
// Set by the attempt, not by its success, so that a file that failed is not read again on each
// request.
bool fileRead = false;

// Gives at least one cell, even for a line without tabs, so cell[0] can be used unchecked. An
// empty cell between or after tabs is kept.
std::vector<std::string> cells(const std::string& line) {
  std::vector<std::string> out;
  size_t start = 0;
  for (size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
    out.push_back(line.substr(start, tab - start));
  out.push_back(line.substr(start));
  return out;
}

bool readNumber(const std::string& cell, int32_t* n) {
  // The limit of five digits keeps stoi from overflowing; leading zeros are allowed, so 00012 is
  // 12.
  if (cell.empty() || cell.size() > 5 || cell.find_first_not_of("0123456789") != std::string::npos) return false;
  *n = std::stoi(cell);
  return *n >= 1 && *n <= kLastAskedNumber;
}

// "a>0 b>0" into its letters "ab".
bool readPositive(const std::string& cell, std::string* letters) {
  for (size_t at = 0;; at += 4) {
    // The length is tested first, which keeps the later accesses inside the cell. In "a>0 b>0" the
    // steps start at 0 and 4, and the second ends exactly at length 7. An empty cell fails at
    // once.
    if (at + 3 > cell.size() || cell.compare(at + 1, 2, ">0") != 0 || cell[at] < 'a' || cell[at] > 'z') return false;
    *letters += cell[at];
    if (at + 3 == cell.size()) return true;
    if (cell[at + 3] != ' ') return false;
  }
}

// The values do not matter here: only a type that is no relation gives -1.
bool isRelation(const RowNode& node) { return RelationHolds(node.type, 0, 0, 0) >= 0; }

// One relation of the fourth cell, written with a space on each side of
// its sign, as "b > abs(a)".
bool readRange(const std::string& item, RowNode* relation) {
  std::string error;
  if (!ReadRowExpression(item, relation, &error) || !isRelation(*relation)) return false;
  static const char* const kSigns[] = {" <> ", " <= ", " >= ", " = ", " < ", " > "};
  // The reader would also take "b>abs(a)", so the spaces are checked separately on the text.
  for (const char* sign : kSigns)
    if (item.find(sign) != std::string::npos) return true;
  return false;
}

RowNode positiveRelation(char letter) {
  return RowNode{'>', 0, 0, {RowNode{'`', letter, 0, {}}, RowNode{'i', 0, 0, {}}}};
}

// The fourth cell: positive letters, relations, or both, separated by
// " ; "; a relation "a > 0" also makes a a positive letter.
bool readRanges(const std::string& cell, StoredRow* row) {
  for (size_t start = 0;;) {
    const size_t end = cell.find(" ; ", start);
    const std::string item = cell.substr(start, end == std::string::npos ? std::string::npos : end - start);
    std::string letters;
    RowNode relation;
    if (readPositive(item, &letters)) {
      row->positive += letters;
      for (char letter : letters) row->ranges.push_back(positiveRelation(letter));
    } else if (readRange(item, &relation)) {
      // Compares whole trees, so "a > 0" counts as positive, but "a > 1" and "a >= 0" are only
      // ranges.
      if (relation.kids[0].type == '`' && relation == positiveRelation(relation.kids[0].letter))
        row->positive += relation.kids[0].letter;
      row->ranges.push_back(std::move(relation));
    } else {
      return false;
    }
    if (end == std::string::npos) return true;
    start = end + 3;
  }
}

// One line into its row; the reason when it is not one.
std::string readLine(const std::string& line, RowTable* table) {
  const std::vector<std::string> cell = cells(line);
  int32_t n = 0;
  if (!readNumber(cell[0], &n)) return "no rule number from 1 to 1400";
  // The table has 1401 entries, so the number is the index and entry 0 stays unused.
  StoredRow& row = (*table)[n];
  if (row.given) return "rule " + cell[0] + " given twice";
  // Set for "none" lines too, so a second line for the same number is refused whatever it says.
  row.given = true;
  if (cell.size() == 2 && cell[1] == "none") return "";
  if (cell.size() == 2 && cell[1] == "marker") {
    if (n != intrulecount) return "the end marker stands only at 1355";
    row.kind = RowKind::kMarker;
    return "";
  }
  if (cell.size() != 3 && cell.size() != 4) return "expected number, integrand and result separated by tabs";
  std::string error;
  if (!ReadRowIntegrand(cell[1], &row.pattern, &error)) return "integrand, " + error;
  if (!ReadRowExpression(cell[2], &row.result, &error)) return "result, " + error;
  if (cell.size() == 4 && !readRanges(cell[3], &row))
    return "where it holds, expected a>0 b>0 or relations such as b > abs(a) separated by ;";
  row.kind = RowKind::kRule;
  return "";
}
}  // namespace

bool ReadIntegralRows(const std::string& path, std::string* error) {
  fileRead = true;
  // The old rows go before the file is opened, so a failed read leaves no table.
  rows.reset();
  std::ifstream file(path);
  if (!file) {
    *error = path + ": cannot be read";
    return false;
  }
  auto table = std::make_unique<RowTable>(kLastAskedNumber + 1);
  std::string line;
  // Empty lines are skipped but counted, so the reported line matches the file.
  for (int lineNumber = 1; std::getline(file, line); ++lineNumber) {
    if (line.empty()) continue;
    const std::string reason = readLine(line, table.get());
    if (!reason.empty()) {
      *error = path + ":" + std::to_string(lineNumber) + ": " + reason;
      return false;
    }
  }
  rows = std::move(table);
  return true;
}

std::string IntegralRowsPath() { return oResourceFolder() + "/integrals.txt"; }

bool IntegralRowsRead() {
  std::string error;
  if (!fileRead) ReadIntegralRows(IntegralRowsPath(), &error);
  return rows != nullptr;
}

RuleRow IntegralRow(int32_t n) {
  if (!IntegralRowsRead() || n < 1 || n > kLastAskedNumber) return {};
  const StoredRow& row = (*rows)[n];
  // A row without a rule still has non-null pointers, to empty nodes; test kind before building
  // from them.
  return {row.kind, &row.pattern, &row.result, row.positive, &row.ranges};
}
