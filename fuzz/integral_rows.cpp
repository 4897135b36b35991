// The integral table's rows reader: a text it accepts, its rows printed
// again by the row printer, reads back to the same rows; a text it refuses
// is reported with its file and line; no nesting, however deep, runs the
// reader out of stack.
#include <cctype>
#include <fstream>
#include <string>
#include <vector>

#include "expr/obj.h"
#include "fuzz/support.h"
#include "integrals/notation.h"
#include "integrals/rows.h"
#include "integrals/rulebuilders.h"

namespace {
struct KeptRow {
  int32_t number;
  RowKind kind;
  RowNode pattern, result;
  std::string positive;
  friend bool operator==(const KeptRow&, const KeptRow&) = default;
};

std::string writeRows(const char* leaf, const std::string& text) {
  const std::string path = FuzzFolder() + "/" + leaf;
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

std::vector<KeptRow> keptRows() {
  std::vector<KeptRow> rows;
  for (int32_t n = 1; n <= kRuleGroups * kRulesPerGroup; ++n) {
    const RuleRow row = IntegralRow(n);
    if (row.kind == RowKind::kNone) continue;
    rows.push_back({n, row.kind, row.kind == RowKind::kRule ? *row.pattern : RowNode{},
                    row.kind == RowKind::kRule ? *row.result : RowNode{}, row.positive});
  }
  return rows;
}

// A cell printed from the tree its row node builds.
std::string printed(const RowNode& node, std::string (*print)(Obj**)) {
  Obj** tree = BuildRowTree(node);
  const std::string text = print(tree);
  DispObj(tree);
  return text;
}

std::string positiveCell(const std::string& letters) {
  std::string cell;
  for (char letter : letters) cell += std::string(cell.empty() ? "\t" : " ") + letter + ">0";
  return cell;
}

// The rows as the printer writes them.
std::string printedRows(const std::vector<KeptRow>& rows) {
  std::string text;
  for (const KeptRow& row : rows) {
    text += std::to_string(row.number);
    if (row.kind == RowKind::kMarker) text += "\tmarker";
    else
      text += "\t" + printed(row.pattern, IntegrandText) + "\t" + printed(row.result, RowText) +
              positiveCell(row.positive);
    text += "\n";
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  StartFuzzRuntime();
  InputScope scope;
  const std::string path = writeRows("rows.txt", std::string(reinterpret_cast<const char*>(data), size));
  std::string error;
  if (!ReadIntegralRows(path, &error)) {
    const size_t line = path.size() + 1;
    FUZZ_CHECK(error.compare(0, line, path + ":") == 0 && line < error.size() && std::isdigit(static_cast<unsigned char>(error[line])));
    return 0;
  }
  const std::vector<KeptRow> rows = keptRows();
  const std::string again = writeRows("printed.txt", printedRows(rows));
  FUZZ_CHECK(ReadIntegralRows(again, &error));
  FUZZ_CHECK(keptRows() == rows);
  return 0;
}
