#include "notebook/textresemblance.h"

#include <cstring>

#include "base/helplinks.h"

namespace {
bool isLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool inRange(unsigned char c, unsigned char low, unsigned char high) { return c >= low && c <= high; }

// A byte that may be part of a two-byte character, judged with the byte
// after it.
bool twoBytePart(unsigned char c, unsigned char next) {
  return inRange(c, 0x81, 0x9F) || (inRange(c, 0xE0, 0xEF) && inRange(next, 0x40, 0x7E)) || inRange(next, 0x80, 0xFC);
}

struct Counts {
  int s = 0;  // the mathematics score
  int m = 0;  // characters that belong to mathematics
  int l = 0;  // line ends
  int d = 0;  // digits
  int a = 0;  // apostrophes before a letter
  int p = 0;  // parenthesis balance
  bool parens = false;
  int k = 0;  // the two-byte score
  bool address = false;
};

// Counts the byte at str[i]; the index of the last byte it took.
int countByte(const char* str, int i, Counts* n) {
  const auto c = static_cast<unsigned char>(str[i]);
  const auto next = static_cast<unsigned char>(str[i + 1]);
  if (std::strchr("+/*^_~", c)) {
    ++n->s;
    ++n->m;
  } else if (std::strchr(" []{}%&\"\\|", c)) {
    --n->s;
    ++n->m;
  } else if (isLetter(c) && c != 'e' && c != 'E') {
    ++n->m;
  } else if (c == '(' || c == ')') {
    n->parens = true;
    n->p += c == '(' ? 1 : -1;
    ++n->m;
  } else if (c == '\'') {
    if (isLetter(next)) ++n->a;
    else n->s -= 100;
    ++n->m;
  } else if (c == '?') {
    if (inRange(next, 'a', 'z')) ++n->s;
    ++n->m;
  } else if (inRange(c, '0', '9')) {
    ++n->d;
  } else if (c == '\r' || c == '\n') {
    ++n->l;
    if (c == '\r' && next == '\n') return i + 1;
  }
  return i;
}
}  // namespace

char TextResemblance(const char* str) {
  const int length = static_cast<int>(std::strlen(str));
  const char category = oGetLanguageCategory();
  const bool twoByteLanguage = category == 'j' || category == 'a';
  Counts n;
  for (int i = 0; i < length; ++i) {
    if (std::strncmp(str + i, "://", 3) == 0) {
      n.address = true;
      break;
    }
    if (twoByteLanguage) {
      const bool part = twoBytePart(static_cast<unsigned char>(str[i]), static_cast<unsigned char>(str[i + 1]));
      n.k += part ? 2 : -1;
    }
    i = countByte(str, i, &n);
  }
  if (n.k > 0) return 'j';
  if (2 * n.d > length && 64 * n.l > length && n.m == 0) return 'n';
  int score = n.s;
  if (n.parens) score += 20;
  if (n.p != 0) score -= 100;
  if (n.a != 0) score += 3;
  if (n.a % 2 == 1) score += 10;
  return score >= 1 && !n.address ? 't' : 0;
}
