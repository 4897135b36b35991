// MathType equations: any bytes give a row, empty when they cannot be
// read, and never read past their length; the row writes as an equation
// encoding.
#include <string>
#include <vector>

#include "boxes/expr.h"
#include "eqedit/mathtype.h"
#include "fuzz/encodingsupport.h"
#include "fuzz/support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  StartEncodingFuzzRuntime();
  InputScope scope;
  FreshFamilyPool pool;
  const std::vector<uint8_t> bytes(data, data + size);
  eExpr* row = MathTypeToTree(bytes.data(), static_cast<int32_t>(bytes.size()));
  FUZZ_CHECK(row && row->isString());
  std::string written;
  FUZZ_CHECK(WrittenBlock(row, &written) == 0);
  delete row;
  return 0;
}
