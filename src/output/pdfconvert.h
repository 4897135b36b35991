// PostScript to a one-page PDF: Ghostscript's pdfwrite turns the text into
// PDF (a fixed argument vector, -dSAFER, at most 120 seconds, through
// temporary files of the user alone that never outlive the call), then
// libqpdf keeps its first page with that page's box, lays an invisible
// stamp of the code text under it and writes the document's entries
// (its title, author and creator, as Unicode text strings).
#pragma once

#include <cstdint>
#include <string>

// No PDF could be made (no converter, a failing one, no page): gs's or
// libqpdf's message is the extra text.
constexpr int16_t kErrNoPDF = 13145;

// The entries of the document's information, UTF-8; an empty one is left
// out.
struct oPDFEntries {
  std::string title;    // the notebook's name
  std::string author;   // the user's name
  std::string creator;  // the program and its version
};

// The PostScript as a PDF: a new block of *pdfLength + 1 bytes
// (oDisposeMem) holding the PDF. An empty code text is "1".
void oConvertPStoPDF(const char* postscript, int32_t length, const char* code, int32_t codeLength,
                     const oPDFEntries& entries, char** pdf, int32_t* pdfLength);
// gs's output turned into the stamped one-page PDF, as oConvertPStoPDF
// does after gs; kErrNoPDF when the bytes hold no PDF with a page.
void oStampPDF(const std::string& converted, const char* code, int32_t codeLength, const oPDFEntries& entries,
               char** pdf, int32_t* pdfLength);

// The converter's program name (looked up on PATH), for the tests; "gs".
void oSetPDFConverterProgram(const std::string& program);
