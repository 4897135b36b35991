// PostScript to a one-page PDF: Ghostscript's pdfwrite turns the text into
// PDF (a fixed argument vector, -dSAFER, at most 120 seconds, through
// temporary files of the user alone that never outlive the call), then
// libqpdf keeps its first page with that page's box, lays an invisible
// stamp of the code text under it and writes the document's entries
// (title and author the product's stamp name, creator the code text).
#pragma once

#include <cstdint>
#include <string>

// No PDF could be made (no converter, a failing one, no page): gs's or
// libqpdf's message is the extra text.
constexpr int16_t kErrNoPDF = 13145;

// The PostScript as a PDF: a new block of *pdfLength + 1 bytes
// (oDisposeMem) holding the PDF. An empty code text is "1".
void oConvertPStoPDF(const char* postscript, int32_t length, const char* code, int32_t codeLength, char** pdf,
                     int32_t* pdfLength);
// gs's output turned into the stamped one-page PDF, as oConvertPStoPDF
// does after gs; kErrNoPDF when the bytes hold no PDF with a page.
void oStampPDF(const std::string& converted, const char* code, int32_t codeLength, char** pdf,
               int32_t* pdfLength);

// The converter's program name (looked up on PATH), for the tests; "gs".
void oSetPDFConverterProgram(const std::string& program);
