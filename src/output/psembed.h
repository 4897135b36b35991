// PostScript pages inside a print job: the stream that passes a page's
// PostScript port's text into the job in chunks (EmbedStream), the
// preamble that puts the page's origin on the PostScript stack
// (GenerateQDStupidity), and the page drawn through a PostScript port.
#pragma once

#include <cstdint>

#include "base/ostream.h"
#include "output/printsession.h"

constexpr int32_t kEmbedStreamSize = 1024;

// Buffers the text, line feeds kept as carriage returns, and sends it to
// its port's job in chunks of at most the buffer's capacity, in order; a
// single write longer than the buffer first sends what is buffered, then
// grows the buffer to that length plus 1024.
class EmbedStream : public oOStream {
 public:
  explicit EmbedStream(PrinterPort* port);
  ~EmbedStream() override;
  EmbedStream(const EmbedStream&) = delete;
  EmbedStream& operator=(const EmbedStream&) = delete;
  void putText(const char* text, int32_t count) override;
  // Sends what is buffered; with need more than the capacity, the buffer
  // is then made need + 1024 bytes.
  void bufferFull(int32_t need);
  // Sends what is left, closes the job's PostScript section and frees the
  // stream.
  void close() override;
  int32_t capacity() const { return static_cast<int32_t>(putend - putbuf); }

 private:
  PrinterPort* pictPort;
  char* putbuf;
  char* putp;
  char* putend;
};

// A new stream for the port, after the preamble of the port's top left,
// with the page's PostScript section open.
EmbedStream* NewEmbedStream(PrinterPort* port);
// The preamble at the point (h, v) of the page (device units from the
// printable page's top left), as text of the port's job: a
// "%%IncludeResource: font" line for each document font, newest first,
// then "X Y X+s Y-s moveto" with (X, Y) the point in points from the
// paper's bottom left and s the points of one device unit; a PostScript
// header whose quickdrawheader is set then moves its origin to (X, Y),
// one unit one device unit, y down (mFinishQDStupidity).
void GenerateQDStupidity(PrinterPort* port, int32_t h, int32_t v);
// Draws page through a PostScript port over the printer port's zone, in
// the job's PostScript sections.
void oDrawPostScriptPage(PrinterPort* port, int32_t page, oPageProc proc);
