// The record reader: text files made of records, one a line, each starting
// with a two-character key (optionally written after "%%"). Reading
// functions are registered by key; a record nobody reads is skipped
// together with its continuation lines (lines that begin with a tab or a
// blank), so a file may hold records of a newer or another kind.
#pragma once

#include <cstdint>

class oIStream;

// Reads the rest of its record, from just after the key up to and
// including its line end.
using oReaderHandler = void (*)(oIStream* in);

constexpr int32_t kMaxReaderHandlers = 63;

// Empties the registry.
void oResetReader();
// Appends an entry for the first two characters of opcode; at most 63.
void oInstallReaderHandler(const char* opcode, oReaderHandler handler);
// Reads the stream to its end, calling for each record the first handler
// installed for its key; closes the stream in every case, and raises again
// what the reading raised (13136 for a last record without a reader and
// without a line end).
void oUseReader(oIStream* infile);
