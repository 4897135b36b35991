/*
 * Carries one page's PostScript from a drawing port into a print job. newPostScriptPort makes the
 * stream, which sends the preamble and then opens the job's PostScript section, and builds on it a
 * port whose text gathers in the stream's buffer. closePostScriptPort ends the port first and
 * closes the stream after, because the port's trailer still has to pass through the buffer.
 * Failures on this path are held as codes until the cleanup is done, and then raised.
 */
#include "output/psembed.h"

#include <cstdio>
#include <string>

#include "base/error.h"
#include "base/memory.h"
#include "base/outputport.h"
#include "output/paginate.h"
#include "output/psport.h"
#include "platform/printpostscript.h"

namespace {
constexpr int32_t kGrowBeyondNeed = 1024;

// Points of one device unit of the session's pages, scaled as chosen.
double pointsPerUnit() {
  // A resolution of zero or less falls back to the default; 300 units to the inch at a scale of
  // 100 give 72 / 300 = 0.24 points.
  const int32_t resolution = oSessionResolution() > 0 ? oSessionResolution() : kDefaultPrintResolution;
  return 72.0 / resolution * oSessionPrintChoice().scale / 100.0;
}

void sendLine(PrinterPort* port, const std::string& line) {
  port->postScriptData(line.data(), static_cast<int32_t>(line.size()));
  port->postScriptData("\n", 1);
}
}  // namespace

EmbedStream::EmbedStream(PrinterPort* port)
    : pictPort(port), putbuf(static_cast<char*>(oAllocMem(kEmbedStreamSize))), putp(putbuf),
      putend(putbuf + kEmbedStreamSize) {}

EmbedStream::~EmbedStream() { oDisposeMem(putbuf); }

void EmbedStream::putText(const char* text, int32_t count) {
  // Text that exactly fills the remaining room is still buffered; after bufferFull the capacity is
  // at least count, so the loop stays inside the buffer.
  if (count > putend - putp) bufferFull(count);
  bytes += count;
  for (int32_t i = 0; i < count; ++i) *putp++ = text[i] == '\n' ? '\r' : text[i];
}

void EmbedStream::bufferFull(int32_t need) {
  if (putp > putbuf) pictPort->postScriptData(putbuf, static_cast<int32_t>(putp - putbuf));
  putp = putbuf;
  if (capacity() >= need) return;
  // Allocated before the old buffer is freed, so a raised failure leaves the stream with a valid
  // one.
  char* grown = static_cast<char*>(oAllocMem(need + kGrowBeyondNeed));
  oDisposeMem(putbuf);
  putbuf = putp = grown;
  putend = grown + need + kGrowBeyondNeed;
}

void EmbedStream::close() {
  // The guard deletes the stream even when the last flush raises, so the pointer is dead after
  // close.
  const struct Freed {
    EmbedStream* stream;
    ~Freed() { delete stream; }
  } freed{this};
  bufferFull(0);
  pictPort->postScriptEnd();
}

void GenerateQDStupidity(PrinterPort* port, int32_t h, int32_t v) {
  for (const opsdf* font = opsDocFonts; font; font = font->next)
    sendLine(port, "%%IncludeResource: font " + font->name);
  const oPageSetup& setup = oSessionPageSetup();
  const double s = pointsPerUnit();
  // With s 0.24, paper height 792, top margin 36 and v 100, y is 792 - (36 + 24) = 732.
  const double x = setup.left + h * s, y = setup.paperHeight - (setup.top + v * s);
  char line[160];
  std::snprintf(line, sizeof line, "%.6g %.6g %.6g %.6g moveto", x, y, x + s, y - s);
  sendLine(port, line);
}

EmbedStream* NewEmbedStream(PrinterPort* port) {
  auto* stream = new EmbedStream(port);
  GenerateQDStupidity(port, port->portzone.left, port->portzone.top);
  port->postScriptBegin();
  return stream;
}

oGraphPort* PrinterPort::newPostScriptPort(const oZone* zone, const oPoint* origin, int32_t sixteenPoints,
                                           int32_t rotation) {
  EmbedStream* stream = NewEmbedStream(this);
  postScriptStream = stream;
  const int16_t code = oPROTECT({
    postScriptPort =
        oNewPostScriptPort(stream, zone, origin, nullptr, sixteenPoints, rotation, 0, 1, 0, pointsPerUnit());
  });
  // A failed creation has already opened the job's section, so the stream is closed before the
  // error is raised.
  if (code) closePostScriptPort();
  oCheck(code);
  return postScriptPort;
}

void PrinterPort::closePostScriptPort() {
  int16_t code = 0;
  if (auto* port = static_cast<oPostScriptPort*>(postScriptPort)) code = oPROTECT(oEndPostScriptPort(port));
  postScriptPort = nullptr;
  if (oOStream* stream = postScriptStream) {
    // Cleared before the close, which deletes the stream, so a second call finds nothing to free.
    postScriptStream = nullptr;
    const int16_t closing = oPROTECT(stream->close());
    if (!code) code = closing;
  }
  oCheck(code);
}

void PrinterPort::startNonPostScript() { postScriptBegin(); }

void PrinterPort::endNonPostScript() { postScriptEnd(); }

void PrinterPort::postScriptBegin() { oPrintPostScriptBegin(job); }

void PrinterPort::postScriptData(const char* text, int32_t length) { oPrintPostScriptData(job, text, length); }

void PrinterPort::postScriptEnd() { oPrintPostScriptEnd(job); }

void oDrawPostScriptPage(PrinterPort* port, int32_t page, oPageProc proc) {
  const oPoint origin = {0, 0};
  oGraphPort* postscript = port->newPostScriptPort(&port->portzone, &origin, PageSixteenPointsAt(oSessionResolution()), 0);
  // The port is closed even if the page fails, and the page's own error wins over the closing one.
  const int16_t code = oPROTECT(proc(postscript, page));
  const int16_t closing = oPROTECT(port->closePostScriptPort());
  oCheck(code ? code : closing);
  port->startNonPostScript();
  port->endNonPostScript();
}
