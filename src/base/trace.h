// The trace log: the program's one diagnostic channel, a stream of text
// lines on standard error, or on a file handed over by oTraceFile. Every
// message is flushed at once, so the log is complete up to the last message
// even when the program dies.
#pragma once

#include <cstdarg>
#include <cstdio>

enum oTraceOptions {
  oTraceNone = 0,
  oTraceShowApplication = 1,  // writes the prefix before each message
  oTraceShowThread = 2,       // stored only
};

// The stream the log goes to; standard error until a file is handed over.
extern FILE* ZKDebugStream;

// Writes the prefix when it is shown, the formatted message and, unless the
// format itself ends in a tab, a line feed; then flushes.
void oTrace(const char* msg, ...) __attribute__((format(printf, 1, 2)));
void oTraceV(const char* msg, va_list va) __attribute__((format(printf, 1, 0)));

// With a stream while no file is set, the log goes to it, unbuffered, from
// now on. With null while a file is set, the file is closed and the log
// returns to standard error. Any other call changes nothing: a second stream
// is neither used nor closed.
void oTraceFile(FILE* file);

// Stores the options and returns the previous ones.
oTraceOptions oTraceSetOptions(oTraceOptions opts);
oTraceOptions oTraceGetOptions();

// Keeps the first 127 characters of prefix; null leaves the prefix as it is.
void oTracePrefix(const char* prefix);
