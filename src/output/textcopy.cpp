// Copying the selection as readable text, plain or styled (RTF).
#include "output/textcopy.h"

#include <cstring>
#include <memory>
#include <string>

#include "base/clipboard.h"
#include "base/error.h"
#include "base/memory.h"
#include "boxes/expr.h"
#include "eqedit/catalogue.h"
#include "eqedit/textgen.h"
#include "expr/conclusion.h"
#include "expr/obj.h"
#include "expr/theory.h"
#include "layout/exprboxes.h"
#include "notebook/notebook.h"
#include "output/copy.h"

namespace {
// The expression as the plain-text catalogue writes its boxes, brackets
// where the notebook puts them.
std::string plainTextOf(Obj** expr) {
  // This flag is global, so it is saved here and set only for the length of the conversion.
  const uint8_t parens = t2edoparens;
  t2edoparens = 1;
  eExpr* made = nullptr;
  // oPROTECT turns an error into a code, so t2edoparens gets its old value back before oCheck
  // raises the error again. Without that, a failed conversion would leave the flag at 1 for later
  // callers.
  const int16_t code = oPROTECT(made = VoskToExpr(expr));
  t2edoparens = parens;
  oCheck(code);
  const std::unique_ptr<eExpr> boxes(made);
  LoadVoskTextCatalogue();
  char* text = nullptr;
  int32_t size = 0;
  FormatAsText(boxes.get(), &oWhite, 1, &text, &size);
  std::string result = text && size > 0 ? std::string(text, static_cast<size_t>(size)) : std::string();
  if (text) oDisposeMem(text);
  return result;
}

// The type is tested first, so ConclusionOf is asked only about 'A' and 'C' props. A null equation
// counts as none.
bool hasEquation(Obj** prop) {
  const char type = (*prop)->type;
  return (type == 'A' || type == 'C') && ConclusionOf(prop)->equation;
}

// The equations of the theory's lines, one to a line, in order.
void addLinesOf(Obj** theory, std::string* text) {
  for (int32_t i = FirstProp(theory); i < (*theory)->count; ++i) {
    Obj** prop = Slot(theory, i);
    if (IsTheory(prop)) {
      addLinesOf(prop, text);
      continue;
    }
    if (!hasEquation(prop)) continue;
    // The CR goes before a line, not after it, so three equations give "a\rb\rc" with no CR at the
    // end. Nested theories append to the same string and carry on the same sequence.
    if (!text->empty()) *text += '\r';
    *text += plainTextOf(ConclusionOf(prop)->equation);
  }
}

char* newBlock(const std::string& text, int32_t* length) {
  *length = static_cast<int32_t>(text.size());
  // One byte more than the reported length, for the closing zero: "x+1" gives length 3 in a block
  // of 4 bytes.
  char* block = static_cast<char*>(oAllocMem(*length + 1));
  std::memcpy(block, text.data(), text.size());
  block[*length] = '\0';
  return block;
}

void putText(const std::string& text, int32_t kind) {
  int32_t length = 0;
  char* block = newBlock(text, &length);
  oSetClipboardText(block, length, kind, 0);
  // An empty block is disposed of here; one that holds text is not touched again after the call
  // above.
  if (length <= 0) oDisposeMem(block);
}

// The selection's readable text on the clipboard, also as RTF when asked.
void copyReadable(bool styled) {
  const GatheredSelection gathered;
  if (!gathered.tree) return;
  int32_t length = 0;
  char* made = ReadableText(gathered.tree, &length);
  if (!made) return;
  // The text is copied and its block disposed of before oStartToCopy, so the early return below
  // leaks nothing. With no readable text, the copy is not even started.
  const std::string text(made, static_cast<size_t>(length));
  oDisposeMem(made);
  if (!oStartToCopy()) return;
  putText(text, kClipText);
  if (styled) putText(RichTextOf(text.data(), length), kClipRTF);
  oFlushCopy();
}
}  // namespace

// The length is set only when a block is returned; on null it keeps its old value.
char* ReadableText(Obj** gathered, int32_t* length) {
  std::string text;
  if ((*gathered)->type == 'M') addLinesOf(gathered, &text);
  else text = plainTextOf(gathered);
  if (text.empty()) return nullptr;
  return newBlock(text, length);
}

std::string RichTextOf(const char* text, int32_t length) {
  const char* family = ThePrefs ? ThePrefs->exprFamily : "Times";
  // RTF gives font sizes in half points, so size 12 is written as \fs24.
  const int halfPoints = 2 * (ThePrefs ? ThePrefs->exprSize[0] : 12);
  std::string rtf = "{\\rtf1\\mac\\deff0{\\fonttbl{\\f0\\fnil ";
  rtf += family;
  rtf += ";}}\\f0\\fs" + std::to_string(halfPoints) + ' ';
  static const char kHex[] = "0123456789abcdef";
  for (int32_t i = 0; i < length; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    // CR has to be tested before the range below 0x20, or it would come out as \'0d instead of a
    // paragraph break. Byte 0x8e is written as \'8e, read in the character set that \mac names.
    if (c == '\r') rtf += "\\par\n";
    else if (c == '\\' || c == '{' || c == '}') rtf += {'\\', static_cast<char>(c)};
    else if (c < 0x20 || c >= 0x80) rtf += {'\\', '\'', kHex[c >> 4], kHex[c & 15]};
    else rtf += static_cast<char>(c);
  }
  rtf += "}";
  return rtf;
}

void CopySelAsPlainText() { copyReadable(false); }

void CopySelAsStyledText() { copyReadable(true); }
