#include "base/clipboard.h"

#include <strings.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "base/assert.h"
#include "base/backend.h"
#include "base/macroman.h"
#include "base/memory.h"

int32_t cbBackupEPSTarget = 0;
int32_t oClipUFObase = 0, oClipUFOmath = 0, oClipUFOfontsize = 0;

namespace {
constexpr const char* kUtf8Text = "text/plain;charset=utf-8";
constexpr const char* kUtf8String = "UTF8_STRING";

// The flavours of a kind: those that show it present or are read for it,
// and those it is put as.
struct Kind {
  int32_t bit;
  std::vector<const char*> read;
  std::vector<const char*> written;
};
const Kind kKinds[] = {
    {kClipText, {kUtf8Text, kUtf8String}, {kUtf8Text, kUtf8String}},
    {kClipEncoding, {"application/x-zelkovar-expr"}, {"application/x-zelkovar-expr"}},
    {kClipIllustrator, {}, {}},
    {kClipPicture, {"image/x-pict", "image/png"}, {"image/x-pict"}},
    {kClipEPS, {"image/x-eps", "application/postscript"}, {"application/postscript"}},
    {kClipNotebook, {"application/x-zelkovar-notebook"}, {"application/x-zelkovar-notebook"}},
    {kClipPDF, {"application/pdf"}, {"application/pdf"}},
    {kClipRTF, {}, {"text/rtf"}},
    {kClipRTFD, {}, {}},
    {kClipMovie, {"video/quicktime"}, {"video/quicktime"}},
    {kClipMathCell, {}, {}},
};

const Kind& kindOf(int32_t cliptype) {
  for (const Kind& kind : kKinds) {
    if (kind.bit == cliptype) return kind;
  }
  return kKinds[0];
}

// The kinds whose bytes are read by flavours of their own; any other is
// read as text.
const Kind& readKindOf(int32_t cliptype) {
  switch (cliptype) {
    case kClipEncoding:
    case kClipPicture:
    case kClipPDF:
      return kindOf(cliptype);
    default:
      return kKinds[0];
  }
}

// The flavours read for a kind, in order: the program's own text is read
// from the notebook flavour before the readable text offered beside it.
std::vector<const char*> readFlavours(int32_t cliptype) {
  const Kind& kind = readKindOf(cliptype);
  std::vector<const char*> types;
  if (kind.bit == kClipText) types = kindOf(kClipNotebook).read;
  types.insert(types.end(), kind.read.begin(), kind.read.end());
  return types;
}

bool isText(const Kind& kind) { return kind.bit == kClipText || kind.bit == kClipNotebook; }

// The flavours collected by the open transaction; null when none is open.
std::vector<oClipboardFlavour>* _mThePasteboard = nullptr;
std::vector<oClipboardFlavour> collected;
int32_t oStartCopyCount = 0;

void dropTransaction() {
  _mThePasteboard = nullptr;
  oStartCopyCount = 0;
  collected.clear();
}

// Mac Roman text with CR line ends as UTF-8 with LF ones.
std::string platformText(const std::string& macRoman) {
  std::string utf8 = oMacRomanToUtf8(macRoman);
  for (char& c : utf8) {
    if (c == '\r') c = '\n';
  }
  return utf8;
}

// The bytes of the UTF-8 sequence at the start of text: its lead byte's
// length when the continuation bytes are there, else 1 (a stray byte).
size_t sequenceLength(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  if (length > text.size()) return 1;
  for (size_t k = 1; k < length; ++k) {
    if ((static_cast<unsigned char>(text[k]) & 0xC0) != 0x80) return 1;
  }
  return length;
}

// UTF-8 text with LF or CR LF line ends as Mac Roman with CR ones; a
// character without a Mac Roman byte, or a byte that starts none, becomes
// "?".
std::string programText(std::string_view utf8) {
  std::string macRoman;
  while (!utf8.empty()) {
    if (utf8[0] == '\r' || utf8[0] == '\n') {
      macRoman += '\r';
      utf8.remove_prefix(utf8.substr(0, 2) == "\r\n" ? 2 : 1);
      continue;
    }
    const size_t length = sequenceLength(utf8);
    std::string one;
    macRoman += oUtf8ToMacRoman(utf8.substr(0, length), &one) && one.size() == 1 ? one : "?";
    utf8.remove_prefix(length);
  }
  return macRoman;
}

// The one of the types that is the type, compared without regard to case;
// null when none is.
const std::string* held(const std::vector<std::string>& types, const char* type) {
  for (const std::string& one : types) {
    if (strcasecmp(one.c_str(), type) == 0) return &one;
  }
  return nullptr;
}

// The text of a cell of another algebra system's notebooks begins, after
// blanks and line ends, with "Cell[".
bool startsCell(const char* text) {
  while (*text == ' ' || *text == '\t' || *text == '\r' || *text == '\n') ++text;
  return std::strncmp(text, "Cell[", 5) == 0;
}

void put(const char* type, const std::string& bytes) {
  for (oClipboardFlavour& flavour : collected) {
    if (flavour.type == type) {
      flavour.bytes = bytes;
      return;
    }
  }
  collected.push_back({type, bytes});
}
}  // namespace

void oGetClipboardInfo(int32_t* cliptypes) {
  const std::vector<std::string> present = oGetBackend().clipboardTypes();
  for (const Kind& kind : kKinds) {
    for (const char* type : kind.read) {
      if (held(present, type)) *cliptypes |= kind.bit;
    }
  }
  if (*cliptypes & kClipText) {
    const ClipboardText text(kClipText);
    if (text.data && startsCell(text.data)) *cliptypes |= kClipMathCell;
  }
}

void oGetClipboardText(char** data, int32_t* psize, int32_t cliptype) {
  const Kind& kind = readKindOf(cliptype);
  const std::vector<std::string> present = oGetBackend().clipboardTypes();
  for (const char* type : readFlavours(cliptype)) {
    std::string bytes;
    const std::string* offered = held(present, type);
    if (!offered || !oGetBackend().readClipboard(*offered, &bytes)) continue;
    if (isText(kind)) bytes = programText(bytes);
    const auto size = static_cast<int32_t>(bytes.size());
    char* block = static_cast<char*>(oAllocMem(size + 1));
    std::memcpy(block, bytes.data(), bytes.size());
    block[size] = '\0';
    *data = block;
    *psize = size;
    return;
  }
}

bool oGetClipboardFlavour(const char* type, std::string* bytes) {
  const std::vector<std::string> present = oGetBackend().clipboardTypes();
  const std::string* offered = held(present, type);
  return offered && oGetBackend().readClipboard(*offered, bytes);
}

ClipboardText::~ClipboardText() {
  if (data) oDisposeMem(data);
}

bool oStartToCopy() {
  if (!_mThePasteboard) {
    collected.clear();
    if (!oGetBackend().offerClipboard({})) return false;
    _mThePasteboard = &collected;
  }
  ++oStartCopyCount;
  return true;
}

void oSetClipboardText(char* text, int32_t size, int32_t cliptype, int32_t) {
  if (size <= 0) return;
  oASSERT(_mThePasteboard);
  const Kind& kind = kindOf(cliptype);
  std::string bytes(text, static_cast<size_t>(size));
  if (isText(kind)) bytes = platformText(bytes);
  for (const char* type : kind.written) put(type, bytes);
  oDisposeMem(text);
}

void oSetClipboardFlavour(const char* type, const std::string& bytes) {
  oASSERT(_mThePasteboard);
  put(type, bytes);
}

bool oFlushCopy() {
  oASSERT(_mThePasteboard);
  if (--oStartCopyCount > 0) return true;
  const bool owned = oGetBackend().offerClipboard(collected);
  dropTransaction();
  return owned;
}

void oCancelCopy() {
  oASSERT(_mThePasteboard);
  dropTransaction();
  oGetBackend().offerClipboard({});
}
