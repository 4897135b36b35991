// Tests of the equation encoding start from the program's named styles,
// build small trees with the box factories, write them into memory
// streams and read texts back through the reader.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include "base/error.h"
#include "base/istream.h"
#include "base/memory.h"
#include "base/ostream.h"
#include "boxes/string.h"
#include "boxes/word.h"
#include "eqedit/encoding.h"
#include "eqedit/typestyles_fixture.h"
#include "eqedit/ufostream.h"

struct BoxDeleter {
  void operator()(eExpr* e) const { delete e; }
};
using BoxTree = std::unique_ptr<eExpr, BoxDeleter>;

class EncodingTest : public TypeStyleTest {
 protected:
  void TearDown() override {
    oufoWritePNG = oufoWriteNative = 1;
    TypeStyleTest::TearDown();
  }

  // A style with every switch off, upright, in the family and size given.
  static tsts plain(const char* family = "Times", int32_t size = 12) {
    tsts ts = TheTypeStyles[0];
    std::strcpy(ts.spec.family, family);
    ts.spec.size = size;
    return ts;
  }
  static eWord* word(const char* text, const tsts& ts = plain(), uint8_t colour = 0) {
    return eNewWord(text, 0, &ts, colour);
  }
  static eString* row(std::initializer_list<eExpr*> boxes) {
    eString* r = eNewString(static_cast<int>(boxes.size()));
    int i = 0;
    for (eExpr* b : boxes) r->set(i++, b);
    return r;
  }

  struct Writing {
    const char* breaker = nullptr;
    bool transparent = true;
    oColor background = {255, 255, 255, 255};
    bool explicitDefaults = false;
  };
  static std::string encoded(eExpr* tree, const Writing& how) {
    oOMemoryStream* out = oNewOMemoryStream(64);
    const int16_t code = oPROTECT(WriteEncoding(out, tree, how.breaker, &how.background, how.transparent, 1, 1,
                                                how.explicitDefaults));
    char* text = nullptr;
    int32_t length = 0;
    out->finish(&text, &length);
    std::string result(text, static_cast<size_t>(length));
    oDisposeMem(text);
    if (code) {
      oDropError();
      return "error " + std::to_string(code);
    }
    return result;
  }
  static std::string encoded(eExpr* tree) { return encoded(tree, Writing{}); }
  // The block of the tree, which is deleted afterwards.
  static std::string encodedOnce(eExpr* tree, const Writing& how) {
    BoxTree owner(tree);
    return encoded(tree, how);
  }
  static std::string encodedOnce(eExpr* tree) { return encodedOnce(tree, Writing{}); }

  // The tree the reading gives, or null with the error that reached the
  // caller in *code.
  static BoxTree protectedTree(const std::function<eExpr*()>& read, int16_t* code) {
    eExpr* tree = nullptr;
    const int16_t failed = oPROTECT(tree = read());
    if (failed) oDropError();
    if (code) *code = failed;
    return BoxTree(tree);
  }
  static BoxTree decoded(const std::string& text, int16_t* code = nullptr) {
    return protectedTree([&] { return EncodingToTree(text.data(), static_cast<int32_t>(text.size())); }, code);
  }
  static int16_t readError(const std::string& text) {
    int16_t code = 0;
    decoded(text, &code);
    return code;
  }

  static constexpr const char* kOpen = "]|Expr|[#b @`b___}";
  static constexpr const char* kClose = "]|[";
  // The records of a first character in Times 12, every switch off.
  static constexpr const char* kTimes12 = "\" Times~: ;,& ";
};
