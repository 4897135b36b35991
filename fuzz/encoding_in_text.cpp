// Finding encoding blocks in text: off the entity-escaped path nothing is
// raised, whatever the text; a tree found writes a block that reads back.
#include <cstring>
#include <string>
#include <string_view>

#include "base/error.h"
#include "boxes/expr.h"
#include "eqedit/encoding.h"
#include "fuzz/encodingsupport.h"
#include "fuzz/support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  StartEncodingFuzzRuntime();
  InputScope scope;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  eExpr* tree = nullptr;
  const int16_t code = oPROTECT(tree = TextToTree(text.data(), static_cast<int32_t>(text.size())));
  if (code) oDropError();
  if (text.find("exprcode") == std::string_view::npos) {
    FUZZ_CHECK(code == 0);
  } else {
    FUZZ_CHECK(code == 0 || code == kErrBadStreamData || code == kErrTooManyFamilies || code == 13155 ||
               code == kErrOutOfMemory);
  }
  if (!tree) return 0;
  std::string block;
  const int16_t written = WrittenBlock(tree, &block);
  delete tree;
  FUZZ_CHECK(written == 0 || written == kErrTooManyFamilies);
  if (written) return 0;
  eExpr* back = nullptr;
  FUZZ_CHECK(oPROTECT(back = EncodingToTree(block.data(), static_cast<int32_t>(block.size()))) == 0 && back);
  delete back;
  return 0;
}
