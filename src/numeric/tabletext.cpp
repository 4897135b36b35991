/*
 * Writes a table's values as lines of text and reads such lines back into a table. The reader
 * splits its input into number tokens and holds back the first row until its line ends, because
 * only the column count tells whether the first number is an abscissa. Later rows are appended as
 * they are read, and each must have as many columns as the first. When there were abscissas, the
 * grid is worked out from them at the end.
 */
#include "numeric/tabletext.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "base/breath.h"
#include "base/error.h"
#include "base/errordialog.h"
#include "base/istream.h"
#include "base/ostream.h"
#include "expr/numbers.h"
#include "numeric/tablebuild.h"

namespace {
constexpr int16_t kErrMalformed = 13136;
constexpr int16_t kErrThreeRealColumns = 13295;
constexpr int16_t kErrTooManyColumns = 13296;
constexpr int16_t kErrInconsistentLine = 13297;
constexpr int16_t kErrUnevenAbscissas = 13298;
constexpr size_t kLongestToken = 99;
constexpr size_t kShownToken = 13;

std::string formatted(double value) {
  char text[kStrvalSize];
  FormatReal(value, text, true, 1);
  return text;
}

bool isTokenChar(int c, bool first) {
  // Signs are accepted anywhere in a token so that exponents such as 1e-5 stay whole. Characters
  // that fit no token, such as blanks, tabs and commas, separate tokens.
  if ((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == '?' || c == kInfinityChar) return true;
  return !first && (c == 'e' || c == 'E');
}

// The value of a token; false when it reads as no number (a lone sign
// or point).
bool tokenValue(const std::string& token, double* value) {
  if (token[0] == '?') return *value = std::numeric_limits<double>::quiet_NaN(), true;
  if (static_cast<unsigned char>(token[0]) == kInfinityChar) return *value = HUGE_VAL, true;
  if (token.size() > 1 && static_cast<unsigned char>(token[1]) == kInfinityChar) return *value = -HUGE_VAL, true;
  return std::sscanf(token.c_str(), "%lf", value) == 1;
}

// One read of table text.
struct TableReader {
  TableReader(Obj** t, int32_t count) : table(t), totalnvalues(count), iscx(TableOf(t)->iscomplex != 0) {}

  Obj** table;
  int32_t totalnvalues;
  bool iscx;
  int32_t currentval = 0;
  int curcolno = 0;
  int expectedcols = 0;
  bool hasxs = false;
  bool firstRowDone = false;
  bool odd = false;
  double cvalue = 0;
  double firstx = 0, lastx = 0;
  double held[2] = {0, 0};
  double mindelta = HUGE_VAL;
  double maxdelta = -HUGE_VAL;
  std::string lastToken;

  bool done() const { return totalnvalues >= 0 && currentval >= totalnvalues; }

  [[noreturn]] void inconsistent() {
    // A counted read gets the general error; otherwise the last token is shown to help find the
    // line.
    if (totalnvalues >= 0) oError(kErrMalformed);
    const std::string shown = lastToken.size() > kShownToken ? "\"" + lastToken.substr(0, 11) + "..."
                                                             : "\"" + lastToken + "\"";
    oErrorAuxString(shown.c_str());
    oError(kErrInconsistentLine);
  }

  void storeAValue(double value) {
    if (!iscx) {
      AppendR1Table(table, value);
      ++currentval;
    } else if (!odd) {
      // The real part waits here until its imaginary part arrives, as a complex value is appended
      // only whole.
      cvalue = value;
      odd = true;
    } else {
      AppendC1Table(table, {cvalue, value});
      odd = false;
      ++currentval;
    }
  }

  void firstRowNumber(double value) {
    switch (curcolno) {
      case 0: firstx = lastx = value; hasxs = false; break;
      // A second number makes the first an abscissa in a real table, but is the imaginary part in
      // a complex one, where it takes a third number to do so.
      case 1: held[0] = value; if (!iscx) hasxs = true; break;
      case 2:
        if (!iscx) oError(kErrThreeRealColumns);
        held[1] = value;
        hasxs = true;
        break;
      default: oError(kErrTooManyColumns);
    }
  }

  void laterNumber(double value) {
    if (curcolno == 0 && hasxs) {
      // Only the least and greatest steps are kept; figureTheDomain judges from them whether the
      // abscissas are even.
      const double delta = value - lastx;
      mindelta = std::min(mindelta, delta);
      maxdelta = std::max(maxdelta, delta);
      lastx = value;
    } else if (curcolno == 0 || curcolno == 1 || (curcolno == 2 && iscx)) {
      storeAValue(value);
    } else {
      inconsistent();
    }
  }

  void processANumber(const std::string& token) {
    lastToken = token;
    double value = 0;
    if (!tokenValue(token, &value)) inconsistent();
    if (!firstRowDone) firstRowNumber(value); else laterNumber(value);
    ++curcolno;
  }

  // Sorts out the held numbers once the column count is known. In a real table the row "0 5" gives
  // abscissa 0, value 5 and two expected columns, while "5" alone gives value 5 and one column.
  void finishUpFirstRow() {
    firstRowDone = true;
    if (hasxs) {
      expectedcols = iscx ? 3 : 2;
      storeAValue(held[0]);
      if (iscx) storeAValue(held[1]);
    } else {
      expectedcols = iscx ? 2 : 1;
      storeAValue(firstx);
      if (iscx) storeAValue(held[0]);
    }
  }

  void endLine() {
    if (!firstRowDone) {
      // Lines without numbers are skipped before the first row. After it, such a line has the
      // wrong column count and raises an error.
      if (curcolno > 0) finishUpFirstRow();
    } else if (curcolno != expectedcols) {
      inconsistent();
    }
    curcolno = 0;
  }

  void readInTheText(oIStream* in) {
    std::string token;
    for (;;) {
      const int c = in->getChar();
      if (c != kEndOfInput && isTokenChar(c, token.empty())) {
        if (token.size() >= kLongestToken) oError(totalnvalues >= 0 ? kErrMalformed : kErrInconsistentLine);
        token += static_cast<char>(c);
        continue;
      }
      if (!token.empty()) {
        processANumber(token);
        token.clear();
        // A counted read stops here, having taken just the one character after its last number, so
        // the rest of the stream is left to the caller.
        if (done()) return;
      }
      // The end of the input ends a last line only when it holds numbers.
      if (c == '\n' || (c == kEndOfInput && curcolno > 0)) endLine();
      if (done() || c == kEndOfInput) return;
      oTakeABreath();
    }
  }

  void figureTheDomain() {
    TableDomain& d = TableOf(table)->domain1;
    // A single row has no steps: the infinite starting values make the quotient NaN, the negated
    // test catches it, and the division by currentval - 1 = 0 below is not reached.
    if (mindelta == 0 || !(std::fabs((maxdelta - mindelta) / mindelta) < 0.001)) {
      oErrorDialog(kErrUnevenAbscissas);
      d.start = 1;
      d.incr = 1;
      return;
    }
    d.start = firstx;
    // Taking the step from the two ends evens out rounding in the text: 0, 0.3333, 0.6667, 1 gives
    // 1 / 3.
    d.incr = (lastx - firstx) / (currentval - 1);
  }
};
}  // namespace

void WriteOutTable(Obj** table, oOStream* out) {
  // A number still being typed is committed first, so that the text includes it.
  RefreshTable(table);
  const int32_t n = TableOf(table)->domain1.nvalues;
  const bool complex = TableOf(table)->iscomplex;
  for (int32_t i = 0; i < n; ++i) {
    // Fetched anew for each line, so no pointer into the block is kept across oTakeABreath.
    const double* v = TableValues(table) + (complex ? 2 * i : i);
    const std::string line = complex ? formatted(v[0]) + "\t" + formatted(v[1]) : formatted(v[0]);
    out->putLine(line.c_str());
    oTakeABreath();
  }
}

void ReadInTable(Obj** table, int32_t nvalues, oIStream* in) {
  RefreshTable(table);
  TableOf(table)->editval = -1;
  // The room is kept for the new values. They are appended directly, so an error midway leaves the
  // table with those read up to then.
  ResizeTable(table, 0, false);
  if (nvalues == 0) return;
  TableReader reader(table, nvalues);
  reader.readInTheText(in);
  // Without abscissas the table keeps the grid it had.
  if (reader.hasxs) reader.figureTheDomain();
}
