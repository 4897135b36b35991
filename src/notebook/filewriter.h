// Writing a notebook as a document: the version and window records, the
// settings record, the props of the main theory with their contingency
// records, and the end record, all through putstream.
#pragma once

#include <cstdint>

class Notebook;
class oScrollPane;
struct Obj;

// Steps of conclusions and graphs' data caches are written (set while
// WriteOutFile runs; the copy writers set them for their own text).
extern bool SavingConclusionSteps;
extern bool SavingGraphCaches;

// Writes the whole document of nb to putstream; view (may be null) gives
// the window record.
void WriteOutFile(oScrollPane* view, Notebook* nb);
// The oldest program that reads what the notebook's document needs: 300
// with a password, a tag plot, a field plot, or a scatter plot over a product or a
// matrix; else 200.
int16_t GetOldAppNumber(Notebook* nb);
