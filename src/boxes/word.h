// Words: runs of characters of one style, colour and character class kept
// in one box, measured, drawn, selected and edited as a unit. Typing joins
// a character to the word at the caret or starts a new box; UnifyWords
// merges neighbouring words that belong together after each command.
#pragma once

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>

#include "base/objmem.h"
#include "boxes/char.h"

// Typing joins a word of at most this many characters, merging gives
// words below it.
constexpr int32_t kJoinLimit = 16;

class eWord : public eChar {
 public:
  int32_t alloc;      // bytes of the text buffer, its zero included
  int32_t charcount;
  int32_t padleft;    // blank laid out before the first glyph
  char text[1];       // alloc bytes

  void size() override;
  void draw() override;
  void getHiliteArea(esel* sel) override;
  void getAccentLoc(int32_t* left, int32_t* right, int32_t* subincurs) override;
  void click(oPoint* from, oPoint* to, esel* sel) override;
  void rclick(oPoint* from, oPoint* to, esel* sel) override;
  void getEndSel(esel* sel) override;
  void getWholeSel(esel* sel) override;
  eExpr* extract(esel* sel) override;
  void insert(esel* sel, eExpr* e) override;
  void traverseSel(esel* sel, bool destructive, bool recurse, eTraverseExprProc exprproc,
                   eTraverseCharProc charproc, eTraverseSelProc selproc) override;
  void selectIn(esel* sel) override;
  void selectOut(esel* sel) override;
  void selectFirst(esel* sel) override;
  void escape(esel* sel) override;
  void selectNext(esel* sel) override;
  void arrowLeft(esel* sel) override;
  void arrowRight(esel* sel) override;
  void arrowUp(esel* sel) override;
  void arrowDown(esel* sel) override;
  void arrowFromLeft(esel* sel) override;
  void arrowFromRight(esel* sel) override;
  void newLine(int n) override;
  void newField(int n) override;
  void keystroke() override;
  void asianKeystroke(uint16_t c) override;
  void backspace(int which) override;
  bool isWord() override { return true; }
  void encodeText() override;
  void putText() override;
  bool equal(eExpr* pattern, int how) override;
  int32_t whereChar(char c) override;
  bool alphabetic() override;
  bool funcname() override;

  // The caret before character i in port coordinates (eWhere holds the
  // word's zone).
  virtual int32_t getCaret(int i);
  // Characters from .. to - 1 become s: in place when the result fits
  // alloc, else in a new word that takes this one's place and selections.
  virtual eWord* replace(int from, int to, const char* s);
  virtual bool isAsian() { return false; }
  // Bytes a character takes: 2 in a two-byte word.
  int32_t step() { return isAsian() ? 2 : 1; }

  ~eWord() override;

 protected:
  char firstChar() override { return charcount ? text[0] : 0; }
  // The grown word w, in this one's style, nudge and last layout, takes
  // this one's place in its row and its selections; this one is deleted.
  eWord* giveWayTo(eWord* w);
  // Cuts the word at left for a typed character: the text from right on
  // comes back, with the row and the gap (at, replacing over children)
  // where the new boxes go; an emptied word gives its place to them.
  struct Cut {
    std::string tail;
    eExpr* row;
    int at;
    int over;
  };
  Cut cutForTyping(int left, int right);

 private:
  void splitAt(int left, int right, char c, const tsts* style, uint8_t colorbyte, bool matches);
  void handToRow(int32_t caret, int which);
  // The caret put in the row around the word before a new line or field.
  eExpr* caretInRow();
};

eWord* eNewWord(const char* contents, int allocation, const tsts* ts, uint8_t colorb);
// Sets up a word of a kind just allocated with room for alloc bytes.
void eInitWord(eWord* w, char tag, const char* contents, int32_t alloc, const tsts* ts, uint8_t colorb);
// A new word of the kind W holding the text, with room for at least
// allocation bytes.
template <class W>
W* eAllocWord(char tag, const char* contents, int allocation, const tsts* ts, uint8_t colorb) {
  const int32_t alloc = std::max(allocation, static_cast<int32_t>(std::strlen(contents)) + 1);
  mObjectExtraSize = alloc - 1;
  W* w = new W;
  eInitWord(w, tag, contents, alloc, ts, colorb);
  return w;
}
// Puts the boxes into the row at gap i in place of the n children there;
// returns the new row.
eString* ePutInRow(eExpr* row, int i, int n, std::initializer_list<eExpr*> boxes);

// Finds pattern's text in target's between character positions
// targetleft and targetright; match then holds the occurrence.
bool eFindWord(eWord* target, int targetleft, int targetright, eWord* pattern, esel* match, int how);
// Searches the row range match for the pattern row and narrows match to
// the occurrence; howmany (when given) counts occurrences: for a one-word
// pattern those inside the first word that holds one, widening match.
bool eFind(esel* match, eString* pattern, int how, int* howmany);

// The function-name list: eFuncsDataN zero-terminated names one after
// another, ended by an empty one; null and 0 until InitFuncs.
extern const char* eFuncsData;
extern int32_t eFuncsDataN;
// Builds the list from the built-in names (InitFuncsData) and its index
// sorted by name; once at start, before the first lookup.
void InitFuncs();
// 1 when the name is in the function-name list, else 0.
int oCheckForZuroVevivFunction(const char* name);
// The number of a name in the function-name list, counted in the list's
// order from 0; -1 for a name not in it.
int eFunctionNameNumber(const char* name);
// Merges the words around every current selection.
void UnifyWords();
