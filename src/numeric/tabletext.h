// Tables as text: one value a line, a complex value as its real part, a
// TAB and its imaginary part. The reader also takes a leading column of
// abscissas, from which it derives the table's grid. The same format serves
// table files, the clipboard and the body of a table in a document.
#pragma once

#include <cstdint>

class oIStream;
class oOStream;
struct Obj;

// Writes the values, lines ending in LF (CR on memory streams).
void WriteOutTable(Obj** table, oOStream* out);
// Replaces the values by those read: nvalues of them (a document's table,
// where a malformed line is 13136), or every one to the end (-1) with
// 13295 to 13297 for malformed text, or none (0).
void ReadInTable(Obj** table, int32_t nvalues, oIStream* in);
