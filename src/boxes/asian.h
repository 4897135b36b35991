// Two-byte script input: characters typed through an input method arrive
// as 16-bit Shift-JIS codes and are kept in two-byte words (eAsian), whose
// text holds each character as its two bytes, high byte first; every
// position inside such a word is even. One-byte text stays in ordinary
// words.
#pragma once

#include <cstdint>

#include "boxes/word.h"

// Typing keeps a two-byte word to at most this many bytes; a word of more
// than kAsianJoinLimit bytes takes no character in place.
constexpr int32_t kAsianWordLimit = 252;
constexpr int32_t kAsianJoinLimit = 250;

class eAsian : public eWord {
 public:
  void draw() override;
  void click(oPoint* from, oPoint* to, esel* sel) override;
  void rclick(oPoint* from, oPoint* to, esel* sel) override;
  eExpr* extract(esel* sel) override;
  void keystroke() override;
  void backspace(int which) override;
  void asianKeystroke(uint16_t c) override;
  bool alphabetic() override { return true; }
  eWord* replace(int from, int to, const char* s) override;
  bool isAsian() override { return true; }
  void encodeText() override;
  void putText() override;
};

eAsian* eNewAsian(const char* contents, int allocation, const tsts* ts, uint8_t colorb);
// A one-character two-byte word in the current command's style and colour,
// its family the two-byte one when the style's family has no two-byte
// glyphs.
eAsian* TheAsianWord(uint16_t ac);
// Types the character at every selection of the active equation pane.
void ProcessAsianKeystroke(uint16_t ac);
