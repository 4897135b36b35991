/*
 * Writes a table as a text record and builds a table from such a record. Writer and reader must
 * agree on the order of the fields: kind, dimensions, flags, start, step, count, then the values.
 * The writer is reached through TextMsg, while the reader is called once the record's letter has
 * been taken.
 */
#include "notebook/tablerecord.h"

#include <cmath>

#include "base/error.h"
#include "base/istream.h"
#include "base/ostream.h"
#include "expr/numbers.h"
#include "notebook/fields.h"
#include "notebook/proprecords.h"
#include "notebook/textwriter.h"
#include "numeric/tablebuild.h"
#include "numeric/tabletext.h"

namespace {
constexpr int16_t kErrMalformed = 13136;
constexpr int32_t kNumberField = 100;
constexpr int kShowDetails = 1;
constexpr int kDefinition = 2;

void putReal(double value) {
  char text[kStrvalSize];
  FormatReal(value, text, true, 1);
  putstream->putString(text);
}

void txTable(Obj** table) {
  const Table* t = TableOf(table);
  // A real table of one dimension with both flags set starts "~NR1 3 ", the 3 being 1 for the
  // details plus 2 for the definition.
  putstream->putF("~N%c%hd %hd ", t->iscomplex ? 'C' : 'R', static_cast<int16_t>(t->ndims),
                  static_cast<int16_t>((t->showdetails ? kShowDetails : 0) | (t->definition ? kDefinition : 0)));
  putReal(t->domain1.start);
  putstream->putChar(' ');
  putReal(t->domain1.incr);
  putstream->putF(" %ld ? ? ? ?\n", static_cast<long>(t->domain1.nvalues));
  WriteOutTable(table, putstream);
  PutObj(TableOf(table)->funcname, false);
  txPropInfo(table);
}

double realField() {
  char field[kNumberField];
  LayoutFields(field, 1, kNumberField);
  return StringToReal(field);
}

// The number of values: a whole number the table can hold.
int32_t countField() {
  // A fraction is dropped, so 12.7 counts as 12. The negated test also refuses a NaN, and it comes
  // before the cast because converting a double outside the range of int32_t is undefined.
  const double count = std::trunc(realField());
  if (!(count >= 0 && count <= INT32_MAX)) oError(kErrMalformed);
  return static_cast<int32_t>(count);
}

void readFields(Obj** table) {
  GetShort(1, 1);
  const int16_t flags = GetShort(0, 15);
  TableOf(table)->showdetails = (flags & kShowDetails) != 0;
  TableOf(table)->definition = (flags & kDefinition) != 0;
  TableDomain& domain = TableOf(table)->domain1;
  domain.start = realField();
  domain.incr = realField();
  const int32_t count = countField();
  // Passes over the four question marks that txTable puts after the count, so that the values are
  // read from the next line.
  getstream->skipToChar('\n');
  ReadInTable(table, count, getstream);
}
}  // namespace

void InstallTableRecordWriter() { SetMsgHandler<TextHandler>(TextMsg, "N", txTable); }

Obj** ReadTableRecord() {
  const int kind = getstream->getChar();
  if (kind != 'R' && kind != 'C') oError(kErrMalformed);
  Obj** table = NewTable(1, kind == 'C', 0);
  return MakeAfter(table, [&] {
    readFields(table);
    return table;
  });
}
