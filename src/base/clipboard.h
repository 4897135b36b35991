// The clipboard by kinds: each kind of data is one bit of a 32-bit word
// and one or more platform flavours (MIME types). Copy commands open a
// transaction, put their kinds and close it; transactions nest, and only
// the outermost one empties the clipboard at its start and hands all the
// collected kinds to the platform at its end. Paste commands ask which
// kinds are present and fetch the bytes of one.
#pragma once

#include <cstdint>
#include <string>

enum : int32_t {
  kClipText = 1,          // the program's Mac Roman text; UTF-8 with LF on the platform
  kClipEncoding = 2,      // the equation encoding as text
  kClipIllustrator = 4,   // never present, never put
  kClipPicture = 8,       // the program's picture, or a PNG image another program put
  kClipEPS = 16,
  // Copied lines as notebook text, beside their readable text; the
  // program reads its text from it first.
  kClipNotebook = 32,
  kClipPDF = 64,
  kClipRTF = 128,         // put only
  kClipRTFD = 1024,       // never present, never put
  kClipMovie = 4096,      // a QuickTime movie; put, and read as a picture's
  // Another algebra system's notebook cell: text that begins, after
  // blanks, with "Cell["; read as text.
  kClipMathCell = 8192,
};

// The clipboard target of the last copy of an equation, and the
// baseline, maths axis and font size of the last equation copied as a
// picture.
extern int32_t cbBackupEPSTarget;
extern int32_t oClipUFObase, oClipUFOmath, oClipUFOfontsize;

// Sets in *cliptypes the bit of every kind the clipboard holds; bits
// already set stay set.
void oGetClipboardInfo(int32_t* cliptypes);

// Fetches the bytes of a kind (kinds without a flavour of their own are
// fetched as text): *data gets a new block (oAllocMem) of the bytes and a
// zero byte, which the caller disposes, and *psize the count without the
// zero. Without that kind on the clipboard both stay as the caller set
// them.
void oGetClipboardText(char** data, int32_t* psize, int32_t cliptype);

// The bytes of one platform flavour (a MIME type, compared without regard
// to case); false when the clipboard has none.
bool oGetClipboardFlavour(const char* type, std::string* bytes);

// The clipboard's bytes of a kind, fetched as oGetClipboardText does and
// freed when it goes; data stays null without that kind.
struct ClipboardText {
  char* data = nullptr;
  int32_t size = 0;
  explicit ClipboardText(int32_t cliptype) { oGetClipboardText(&data, &size, cliptype); }
  ~ClipboardText();
  ClipboardText(const ClipboardText&) = delete;
  ClipboardText& operator=(const ClipboardText&) = delete;
};

// Opens a copy transaction; true when the clipboard can be written. The
// outermost transaction empties the clipboard.
bool oStartToCopy();

// Puts size bytes of the block text (oAllocMem) as a kind of the open
// transaction (a kind without a flavour of its own as text) and disposes
// the block. With size 0 or less nothing is put and the block stays the
// caller's. cf is not used.
void oSetClipboardText(char* text, int32_t size, int32_t cliptype, int32_t cf);

// Puts bytes as one platform flavour (a MIME type) of the open
// transaction, for data no kind stands for.
void oSetClipboardFlavour(const char* type, const std::string& bytes);

// Closes a transaction; the outermost one hands the collected kinds to
// the platform. True when the program holds the clipboard. Without an
// open transaction the program stops.
bool oFlushCopy();

// Empties the clipboard and abandons every open transaction.
void oCancelCopy();
