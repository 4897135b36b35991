/*
 * Formats each message straight onto one shared stream, with an optional prefix before it, and
 * flushes before returning. The stream, prefix and options persist between calls, and isTraceInit
 * records whether the stream is one that oTraceFile must later close.
 */
#include "base/trace.h"

#include <cstring>

FILE* ZKDebugStream = stderr;

namespace {

constexpr size_t kPrefixSize = 128;

char ZKDebugPrefix[kPrefixSize] = "";
oTraceOptions ZKDebugOptions = oTraceNone;
bool isTraceInit = false;  // the log goes to a file handed over by oTraceFile

bool endsInTab(const char* text) {
  const size_t length = std::strlen(text);
  return length > 0 && text[length - 1] == '\t';
}

}  // namespace

void oTrace(const char* msg, ...) {
  va_list va;
  va_start(va, msg);
  oTraceV(msg, va);
  va_end(va);
}

void oTraceV(const char* msg, va_list va) {
  if (ZKDebugPrefix[0] != '\0' && (ZKDebugOptions & oTraceShowApplication) != 0) {
    std::fputs(ZKDebugPrefix, ZKDebugStream);
  }
  std::vfprintf(ZKDebugStream, msg, va);
  // The test reads the format, not the formatted text: "a\t" leaves the line open for the next
  // message, while "%s" given text ending in a tab still gets a line feed.
  if (!endsInTab(msg)) std::fputc('\n', ZKDebugStream);
  std::fflush(ZKDebugStream);
}

void oTraceFile(FILE* file) {
  if (file != nullptr && !isTraceInit) {
    std::setvbuf(file, nullptr, _IONBF, 0);
    ZKDebugStream = file;
    isTraceInit = true;
  } else if (file == nullptr && isTraceInit) {
    std::fclose(ZKDebugStream);
    ZKDebugStream = stderr;
    isTraceInit = false;
  }
}

oTraceOptions oTraceSetOptions(oTraceOptions opts) {
  const oTraceOptions previous = ZKDebugOptions;
  ZKDebugOptions = opts;
  return previous;
}

oTraceOptions oTraceGetOptions() { return ZKDebugOptions; }

void oTracePrefix(const char* prefix) {
  if (prefix == nullptr) return;
  // strncpy writes no terminator when prefix fills all 127 places, so the last byte is set
  // separately.
  std::strncpy(ZKDebugPrefix, prefix, kPrefixSize - 1);
  ZKDebugPrefix[kPrefixSize - 1] = '\0';
}
