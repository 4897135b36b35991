// The PDF stamp: any bytes taken as the converter's output either become
// a PDF of one page, which takes the stamp again, or raise 13145; either
// way no memory block is left behind.
#include <string>

#include "base/error.h"
#include "base/errordialog.h"
#include "base/memory.h"
#include "fuzz/support.h"
#include "output/pdfconvert.h"

namespace {
const oPDFEntries kEntries = {"Notes.vsk", "Zoë Müller", "Zelkovar 3.0.0"};

// The stamped PDF of the bytes, or the error; *pdf empty on an error.
int16_t stamp(const std::string& bytes, std::string* pdf) {
  char* block = nullptr;
  int32_t length = 0;
  const int16_t code = oPROTECT(oStampPDF(bytes, "1", 1, kEntries, &block, &length));
  if (code) oDropError();
  oErrorAuxString(nullptr);
  pdf->assign(block ? block : "", block ? static_cast<size_t>(length) : 0);
  oDisposeMem(block);
  return code;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  StartFuzzRuntime();
  InputScope scope;
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::string pdf;
  const int16_t code = stamp(input, &pdf);
  FUZZ_CHECK(code == 0 || code == kErrNoPDF || code == kErrOutOfMemory);
  if (code) return 0;
  FUZZ_CHECK(pdf.starts_with("%PDF-"));
  std::string again;
  FUZZ_CHECK(stamp(pdf, &again) == 0);
  FUZZ_CHECK(again.find("/Count 1") != std::string::npos);
  return 0;
}
