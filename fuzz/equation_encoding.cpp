// The equation encoding reader: any text either reads into a tree or
// raises a numbered error; a tree read is written, and what is written
// reads back, once the reading has merged neighbouring words of one style
// and counted rows anew, into a tree that writes the same text.
#include <string>

#include "base/error.h"
#include "base/istream.h"
#include "base/memory.h"
#include "base/ostream.h"
#include "boxes/expr.h"
#include "eqedit/encoding.h"
#include "fuzz/encodingsupport.h"
#include "fuzz/support.h"

namespace {
eExpr* readFrom(const char* text, size_t length, int16_t* code) {
  eExpr* tree = nullptr;
  *code = oPROTECT(tree = EncodingToTree(text, static_cast<int32_t>(length)));
  if (*code) oDropError();
  return tree;
}

// The block read and written again; 0 or the error of either.
int16_t RewrittenBlock(const std::string& text, std::string* rewritten) {
  int16_t code = 0;
  eExpr* tree = readFrom(text.data(), text.size(), &code);
  if (code) return code;
  code = WrittenBlock(tree, rewritten);
  delete tree;
  return code;
}

bool isReadingError(int16_t code) {
  return code == kErrBadStreamData || code == kErrTooManyFamilies || code == 13155 ||
         code == kErrOutOfMemory;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  StartEncodingFuzzRuntime();
  InputScope scope;
  int16_t code = 0;
  eExpr* tree = readFrom(reinterpret_cast<const char*>(data), size, &code);
  FUZZ_CHECK((code == 0) == (tree != nullptr));
  if (!tree) {
    FUZZ_CHECK(isReadingError(code));
    return 0;
  }
  std::string text;
  code = WrittenBlock(tree, &text);
  delete tree;
  // Pictures take the neutral style, which may be one family more than
  // the block defined.
  if (code == kErrTooManyFamilies) return 0;
  FUZZ_CHECK(code == 0);
  std::string normal;
  FUZZ_CHECK(RewrittenBlock(text, &normal) == 0);
  std::string again;
  FUZZ_CHECK(RewrittenBlock(normal, &again) == 0);
  FUZZ_CHECK(again == normal);
  return 0;
}
