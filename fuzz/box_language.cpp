// Box-language cells: any text, read up to its length whether or not a
// zero byte ends it, gives a one-column multi-line box whose every row is
// a row, and that box writes as an equation encoding.
#include <string>

#include "boxes/matrix.h"
#include "boxes/string.h"
#include "eqedit/boxlanguage.h"
#include "fuzz/encodingsupport.h"
#include "fuzz/support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  StartEncodingFuzzRuntime();
  InputScope scope;
  FreshFamilyPool pool;
  // A block of exactly the input's size, so that reading past it shows.
  const std::string text(reinterpret_cast<const char*>(data), size);
  eDxMatrix* cell = MmaCellToTree(text.data(), static_cast<int32_t>(text.size()));
  FUZZ_CHECK(cell && cell->ncols == 1 && cell->nrows >= 1);
  for (int r = 0; r < cell->nrows; ++r) FUZZ_CHECK(cell->getMat(r, 0)->isString());
  std::string written;
  FUZZ_CHECK(WrittenBlock(cell, &written) == 0);
  delete cell;
  return 0;
}
