// Finding an encoding block inside other text: pasted words around a
// block, a web page holding it entity-escaped in an exprcode attribute,
// or a block wrapped in Base64.
#include <cstring>
#include <string>
#include <string_view>

#include "base/base64.h"
#include "base/error.h"
#include "base/memory.h"
#include "eqedit/encoding.h"

namespace {
constexpr std::string_view kOpening = "]|Expr|[";
constexpr std::string_view kClosing = "]|[";
constexpr std::string_view kEntityWord = "exprcode";
constexpr std::string_view kBase64Mark = "B64";

// Set when entity decoding meets something it does not know; entityDecode clears it at the start
// of each call.
uint8_t brokeTheRules = 0;

void mustBe(char a, char b) {
  if (a != b) brokeTheRules = 1;
}

struct Entity {
  char first;
  const char* rest;
  char decoded;
};
constexpr Entity kEntities[] = {{'a', "mp;", '&'}, {'q', "uot;", '"'}, {'l', "t;", '<'}, {'g', "t;", '>'}};

// Frees the decoded text however the reading ends.
struct DecodedText {
  char* text = nullptr;
  int32_t length = 0;
  ~DecodedText() {
    if (text) oDisposeMem(text);
  }
};

eExpr* decodeEntityEscaped(std::string_view from) {
  DecodedText decoded;
  entityDecode(from.data(), static_cast<int32_t>(from.size()), &decoded.text, &decoded.length);
  return EncodingToTree(decoded.text, decoded.length);
}

// The decoded bytes go through TextToTree again, so the payload must hold a block with its own
// markers. An error while reading it is dropped and gives null.
eExpr* decodeBase64(std::string_view payload) {
  std::string text(payload);
  // Decodes in place: Base64 output is shorter than its input, so one buffer serves for both.
  const int n = Base64::decode(text.c_str(), reinterpret_cast<unsigned char*>(text.data()),
                               static_cast<int>(text.size()));
  text.resize(static_cast<size_t>(n));
  eExpr* tree = nullptr;
  if (oPROTECT(tree = TextToTree(text.c_str(), n))) oDropError();
  return tree;
}
}  // namespace

void entityDecode(const char* otext, int32_t olength, char** nt, int32_t* nl) {
  // Each input character yields at most one output character, so the input length plus the closing
  // zero is enough.
  char* out = static_cast<char*>(oAllocMem(olength + 1));
  int32_t n = 0;
  brokeTheRules = 0;
  // Reads past the end give zero, which matches no entity character, so an entity cut off by the
  // end of the text stops the decoding.
  auto at = [&](int32_t i) { return i < olength ? otext[i] : '\0'; };
  for (int32_t i = 0; i < olength && !brokeTheRules; ++i) {
    const char c = otext[i];
    // Line breaks and backslashes are dropped from the output.
    if (c == '\n' || c == '\r' || c == '\\') continue;
    if (c != '&') {
      out[n++] = c;
      continue;
    }
    const char first = at(++i);
    const Entity* entity = nullptr;
    for (const Entity& e : kEntities) {
      if (e.first == first) entity = &e;
    }
    if (!entity) {
      brokeTheRules = 1;
      break;
    }
    // Takes the rest of the entity: in "a&lt;b" the l selects the entry, "t;" is checked and
    // passed over, and the output is "a<b".
    for (const char* r = entity->rest; *r && !brokeTheRules; ++r) mustBe(at(++i), *r);
    out[n++] = entity->decoded;
  }
  out[n] = 0;
  *nt = out;
  *nl = n;
}

eExpr* TextToTree(const char* text, int32_t len) {
  const std::string_view all(text, static_cast<size_t>(len));
  const size_t open = all.find(kOpening);
  if (open == std::string_view::npos) return nullptr;
  const size_t close = all.find(kClosing, open);
  if (close == std::string_view::npos) return nullptr;
  // Everything from the opening marker on is decoded; the reader stops after the block's closing
  // marker, so text behind it does no harm.
  if (all.find(kEntityWord) != std::string_view::npos) return decodeEntityEscaped(all.substr(open));
  const size_t afterMarker = open + kOpening.size();
  if (all.substr(afterMarker, kBase64Mark.size()) == kBase64Mark) {
    // With the opening marker at 0, the mark is at 8 and the payload at 11; a closing marker at 31
    // leaves 20 characters to decode.
    const size_t payload = afterMarker + kBase64Mark.size();
    return decodeBase64(payload <= close ? all.substr(payload, close - payload) : std::string_view());
  }
  const std::string_view block = all.substr(open, close + kClosing.size() - open);
  eExpr* tree = nullptr;
  // A block that cannot be read leaves tree null, and the error is dropped so that callers see it
  // as no block found.
  if (oPROTECT(tree = EncodingToTree(block.data(), static_cast<int32_t>(block.size())))) oDropError();
  return tree;
}
