// Tests of catalogues and text generation: the catalogue made afresh as
// the program starts, catalogue files written as text and loaded from
// memory streams, trees built with the box factories and generated into
// text.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "base/istream.h"
#include "base/ostream.h"
#include "eqedit/catalogue.h"
#include "eqedit/encoding_fixture.h"
#include "eqedit/textgen.h"
#include "support/fixture_resources.h"

class CatalogueTest : public EncodingTest {
 protected:
  void SetUp() override {
    EncodingTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(useApplicationResources());
    InitCatalogues();
  }
  void TearDown() override {
    DisposeCatalogues();
    EncodingTest::TearDown();
  }

  // A number in the streams' compact code.
  static std::string compact(int32_t n) {
    oOMemoryStream* out = oNewOMemoryStream(16);
    out->putInt(n);
    char* text = nullptr;
    int32_t length = 0;
    out->finish(&text, &length);
    std::string result(text, static_cast<size_t>(length));
    oDisposeMem(text);
    return result;
  }
  // The records of a band: the strings given (the others empty) and a
  // byte count with extra bytes beyond what they take.
  static std::string bandRecords(int band, const std::map<int, std::string>& strings, int32_t extra = 0) {
    std::string lines;
    int32_t bytes = 0;
    for (int i = 0; i < kBandStrings; ++i) {
      const auto found = strings.find(i);
      const std::string s = found == strings.end() ? "" : found->second;
      lines += "Cs" + s + "\n";
      bytes += static_cast<int32_t>(s.size()) + 1;
    }
    return "Cb" + compact(band) + compact(bytes + 518 + extra) + "\n" + lines + "Ce\n";
  }
  // A special style record of the family.
  static std::string styleRecord(int k, const char* family) {
    return "Cf" + compact(k) + std::string(13, ' ') + compact(-1000) + family + "\n";
  }
  // The error loading the text raised, 0 for none.
  static int16_t load(const std::string& text) {
    const int16_t code = oPROTECT(CurrentCAT->loadCATFile(oNewIMemoryStream(text.data(), static_cast<int32_t>(text.size()))));
    if (code) oDropError();
    return code;
  }
  static std::string bandString(int band, int i) { return BandString(CurrentCAT->bands[band], i); }
  // Every byte of a band's strings, its offsets and its length.
  static std::string bandBytes(int band) {
    const Band* b = CurrentCAT->bands[band];
    const char* start = reinterpret_cast<const char*>(b->strindices);
    return std::to_string(b->length) + ":" +
           std::string(start, reinterpret_cast<const char*>(b) + b->length - start);
  }
  static std::vector<std::string> allBands() {
    std::vector<std::string> bands;
    for (int b = 0; b < kBandCount; ++b) bands.push_back(bandBytes(b));
    return bands;
  }

  // The generated text of the tree, or "error N".
  static std::string generated(eExpr* tree) {
    char* text = nullptr;
    int32_t length = 0;
    const oColor white = {255, 255, 255, 255};
    const int16_t code = oPROTECT(FormatAsText(tree, &white, 1, &text, &length));
    if (code) {
      oDropError();
      return "error " + std::to_string(code);
    }
    std::string result(text, static_cast<size_t>(length));
    oDisposeMem(text);
    return result;
  }
  static std::string generatedOnce(eExpr* tree) {
    BoxTree owner(tree);
    return generated(tree);
  }
};
