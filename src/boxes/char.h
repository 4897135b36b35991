// Characters: the leaf boxes typeset as text. eChar keeps the character's
// own type style in compact form, relative to its surroundings, and
// resolves it to a font when the box is laid out; ePseudo is a character
// that lays out and draws itself (spaces, tabs, dot leaders, the script
// ell and the h-bar).
#pragma once

#include "boxes/expr.h"
#include "eqedit/compactstyle.h"

constexpr uint8_t kNotLaidOut = 255;

class eChar : public eExpr {
 public:
  eStyle abstractstyle;
  uint8_t actualindex;  // the font of the last layout; kNotLaidOut before
  uint8_t actualvert;   // the resolved vertical squeeze

  void size() override;
  void draw() override {}
  void getHiliteArea(esel* sel) override;
  void click(oPoint* from, oPoint* to, esel* sel) override;
  void rclick(oPoint* from, oPoint* to, esel* sel) override;
  eExpr* extract(esel* sel) override;
  void insert(esel* sel, eExpr* e) override;
  void traverseSel(esel* sel, bool destructive, bool recurse, eTraverseExprProc exprproc,
                   eTraverseCharProc charproc, eTraverseSelProc selproc) override;
  void traverseExpr(bool destructive, bool recurse, eTraverseExprProc exprproc, eTraverseCharProc charproc) override;
  void selectIn(esel*) override {}
  void selectOut(esel*) override {}
  void selectFirst(esel*) override {}
  void escape(esel*) override {}
  void arrowLeft(esel*) override {}
  void arrowRight(esel*) override {}
  void arrowUp(esel*) override {}
  void arrowDown(esel*) override {}
  void newLine(int) override {}
  void newField(int) override {}
  void keystroke() override;
  void backspace(int which) override;
  bool isPunctuation() override;
  int32_t whereChar(char c) override;
  void encodeText() override;

  virtual bool alphabetic() { return false; }
  virtual bool funcname() { return false; }
  // Overlays a style, keeping only what differs from the surroundings.
  virtual void imposeTypeStyle(const tsts* typestyle);

 protected:
  // The first character of the box's text, 0 when it has none.
  virtual char firstChar() { return 0; }
};

// The font family a character is classed in: an undecided family ("*") is
// that of named style 0.
const char* ClassFamily(const char* family);
inline const char* ClassFamily(const eStyle* style) { return ClassFamily(familytab + style->family); }

// A tab or space becomes a pseudo-character, anything else a word.
eChar* eNewChar(char c, const tsts* ts, uint8_t cb);
// The empty placeholder: a row holding the word "?".
eString* eNewQuest(uint8_t cb, bool pickupfont);
// No pending style or colour for the next typed character.
void SquelchNextVariation();

class ePseudo : public eChar {
 public:
  char type;

  void size() override;
  void draw() override;
  void getAccentLoc(int32_t* left, int32_t* right, int32_t* subincurs) override;
  bool isSpace() override { return type == 's' || type == 't'; }
  bool isPunctuation() override { return false; }
  bool isTab() override { return type == 'T'; }
  int32_t whereChar(char c) override;
  bool alphabetic() override { return type == 'l' || type == 'h'; }
  bool equal(eExpr* pattern, int how) override;
  void encodeText() override;
  void putText() override;

 private:
  void drawdots(int dx, int dy, int32_t fontsize);
  void drawShape(const oPoint* shape, int count, int32_t pensize);
};

// ts null: the neutral style.
ePseudo* eNewPseudo(char type, const tsts* ts, uint8_t cb);
