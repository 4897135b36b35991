// Catalogue files: any text either loads or is refused with 13136 (or an
// error of the equation encoding of a pattern); either way every band's
// offsets lie inside its block and its strings end where its length says,
// and the catalogue then generates the text of a small tree or refuses a
// style it never saved (13170).
#include <cstring>
#include <string>

#include "base/error.h"
#include "base/istream.h"
#include "base/memory.h"
#include "boxes/string.h"
#include "boxes/templates.h"
#include "boxes/word.h"
#include "eqedit/catalogue.h"
#include "eqedit/textgen.h"
#include "fuzz/encodingsupport.h"
#include "fuzz/support.h"
#include "layout/typestyles.h"

namespace {
bool bandIsWhole(const Band* band) {
  if (band->length > band->alloc) return false;
  for (int i = 0; i < kBandStrings; ++i) {
    const int32_t at = band->strindices[i];
    if (at < 1036 || at >= band->length) return false;
    if (!std::memchr(reinterpret_cast<const char*>(band) + at, 0, static_cast<size_t>(band->length - at))) return false;
  }
  return band->strindices[kBandStrings] == band->length;
}

eExpr* smallTree() {
  eString* row = eNewString(0);
  row = row->replaceString(0, 0, eNewWord("sin", 0, &TheTypeStyles[0], 0));
  return row->replaceString(1, 1, eNewFraction(eNewStr1(eNewWord("x", 0, &TheTypeStyles[0], 0)), eNewBlank()));
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  StartEncodingFuzzRuntime();
  InputScope scope;
  FreshFamilyPool pool;
  InitCatalogues();
  const std::string text(reinterpret_cast<const char*>(data), size);
  const int16_t code =
      oPROTECT(CurrentCAT->loadCATFile(oNewIMemoryStream(text.data(), static_cast<int32_t>(text.size()))));
  if (code) oDropError();
  FUZZ_CHECK(code == 0 || code == kErrBadStreamData || code == 13161 || code == 13155);
  for (const Band* band : CurrentCAT->bands) FUZZ_CHECK(bandIsWhole(band));
  eExpr* tree = smallTree();
  char* generated = nullptr;
  int32_t length = 0;
  const int16_t made = oPROTECT(FormatAsText(tree, &oWhite, 1, &generated, &length));
  if (made) oDropError();
  delete tree;
  FUZZ_CHECK(made == 0 || made == kErrStyleStackEmpty || made == kErrUnimplemented);
  if (!made) oDisposeMem(generated);
  DisposeCatalogues();
  return 0;
}
