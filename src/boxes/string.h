// Rows: boxes side by side on one maths axis. Every template slot holds a
// row, and rows are where typing, deleting and inserting happen. Rows may
// be linked into cohort rings, whose rows share one axis and one height.
// A structural edit returns a new row that has taken the old one's place
// in its parent, its ring and every selection.
#pragma once

#include "boxes/expr.h"

class eString : public eExpr {
 public:
  eString* cohort;  // the next row of the ring; a row alone points at itself

  void init(int n) override;
  ~eString() override;
  void draw() override;
  void getAccentLoc(int32_t* left, int32_t* right, int32_t* subincurs) override;
  void getEndSel(esel* sel) override;
  void getWholeSel(esel* sel) override;
  void insert(esel* sel, eExpr* e) override;
  void insertIntoString(esel* sel, eString* target) override;
  void insertIntoMatrix(esel* sel, eMatrix* target) override;
  void traverseSel(esel* sel, bool destructive, bool recurse, eTraverseExprProc exprproc,
                   eTraverseCharProc charproc, eTraverseSelProc selproc) override;
  void selectIn(esel* sel) override;
  void selectOut(esel* sel) override;
  void selectFirst(esel* sel) override;
  void escape(esel* sel) override;
  void selectNext(esel* sel) override;
  void arrowLeft(esel* sel) override;
  void arrowRight(esel* sel) override;
  void newLine(int n) override;
  void newField(int n) override;
  void keystroke() override;
  void asianKeystroke(uint16_t c) override;
  void backspace(int which) override;
  void firstPosBackspace(int slot) override;
  bool isString() override { return true; }
  // A row of one child equals what that child equals.
  bool equal(eExpr* pattern, int how) override;
  void severCohorts(eExpr* root, bool resize) override;

  // A new row with children from .. to - 1 replaced by n empty slots.
  virtual eString* replace(int from, int to, int n) = 0;
  // Children from .. to - 1 replaced by e, or by e's children when e is a
  // row; a null e changes nothing.
  eString* replaceString(int from, int to, eExpr* e);

  void coAttach(eString* other);
  void coDetach();

 private:
  void deleteRange(int32_t left, int32_t right);
};

class eSimpString : public eString {
 public:
  eExpr* subs[1];  // count slots

  void init(int n) override;
  ~eSimpString() override;
  eExpr* get(int i) override { return subs[i]; }
  eExpr* take(int i) override;
  void set(int i, eExpr* e) override;
  void size() override;
  void getHiliteArea(esel* sel) override;
  void click(oPoint* from, oPoint* to, esel* sel) override;
  void rclick(oPoint* from, oPoint* to, esel* sel) override;
  eExpr* extract(esel* sel) override;
  eString* replace(int from, int to, int n) override;
  bool equal(eExpr* pattern, int how) override;
  void encodeText() override;
  void putText() override;

 private:
  void clickAt(oPoint* from, oPoint* to, esel* sel, bool (*locate)(eExpr*, oPoint*, oPoint*, esel*));
};

eString* eNewString(int n);
eString* eNewStr1(eExpr* e);
eString* eNewBlank();
