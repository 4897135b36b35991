/*
 * Reads a stream key by key and hands each record to the function installed for its two
 * characters. The table is shared by all readers and keeps its entries until it is reset, so
 * handlers must be installed before reading starts. A handler must use up its whole record,
 * because the next key is read from wherever it stops.
 */
#include "base/records.h"

#include "base/error.h"
#include "base/istream.h"

namespace {
struct ReaderHandler {
  char opcode1;
  char opcode2;
  oReaderHandler handler;
};

ReaderHandler tab[kMaxReaderHandlers + 1];
int32_t nhandlers = 0;

oReaderHandler handlerFor(int c1, int c2) {
  for (int32_t i = 0; i < nhandlers; ++i) {
    if (static_cast<unsigned char>(tab[i].opcode1) == c1 && static_cast<unsigned char>(tab[i].opcode2) == c2) {
      return tab[i].handler;
    }
  }
  return nullptr;
}

// Skips the record's line and the continuation lines after it.
void skipRecord(oIStream* in) {
  for (;;) {
    in->skipToChar('\n');
    const int next = in->getChar();
    // Any other character already belongs to the next record's key, so it is put back.
    if (next != '\t' && next != ' ') {
      in->unGetChar(next);
      return;
    }
  }
}

void readRecords(oIStream* in) {
  for (;;) {
    int c1 = in->getChar();
    if (c1 == '\n') continue;
    if (c1 == kEndOfInput) return;
    int c2 = in->getChar();
    if (c2 == kEndOfInput) return;
    if (c1 == '%' && c2 == '%') {
      c1 = in->getChar();
      c2 = in->getChar();
      if (c1 == kEndOfInput || c2 == kEndOfInput) return;
    }
    if (oReaderHandler handler = handlerFor(c1, c2)) {
      handler(in);
    } else {
      skipRecord(in);
    }
  }
}
}  // namespace

void oResetReader() { nhandlers = 0; }

void oInstallReaderHandler(const char* opcode, oReaderHandler handler) {
  oASSERT(nhandlers < kMaxReaderHandlers);
  tab[nhandlers++] = {opcode[0], opcode[1], handler};
}

void oUseReader(oIStream* infile) {
  // The error code is held until the stream is closed, then raised again.
  const int16_t code = oPROTECT(readRecords(infile));
  infile->close();
  oCheck(code);
}
