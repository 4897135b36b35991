// Matrices: rectangular blocks of cells, each a row, addressed row-major.
// eMatrix lays them out, hit-tests and highlights blocks of cells, types,
// deletes and pastes over them; eSimpMatrix keeps the cells in a trailing
// slot array; eDxMatrix (the grid) keeps its own layout settings, rules
// and the boundaries of its last layout. A matrix never changes its
// dimensions in place: replaceRow and replaceCol make a new one that
// takes the old one's place. A selection in a matrix is a half-open
// column range (left, right) and row range (top, bottom).
#pragma once

#include "boxes/expr.h"

class eString;

class eMatrix : public eExpr {
 public:
  int32_t ncols;
  int32_t nrows;

  void init(int n) override { eExpr::init(n); }
  eExpr* get(int i) override;
  eExpr* take(int i) override;
  void set(int i, eExpr* e) override;
  void size() override;
  void getHiliteArea(esel* sel) override;
  void click(oPoint* from, oPoint* to, esel* sel) override;
  void rclick(oPoint* from, oPoint* to, esel* sel) override;
  // All cells: the whole matrix seen from inside.
  void getWholeSel(esel* sel) override;
  eExpr* extract(esel* sel) override;
  void insert(esel* sel, eExpr* e) override;
  void insertIntoMatrix(esel* sel, eMatrix* target) override;
  void traverseSel(esel* sel, bool destructive, bool recurse, eTraverseExprProc exprproc,
                   eTraverseCharProc charproc, eTraverseSelProc selproc) override;
  void keystroke() override;
  void backspace(int which) override;
  void firstPosBackspace(int slot) override;
  bool isMatrix() override { return true; }

  virtual eString* getMat(int row, int col);
  virtual eString* takeMat(int row, int col);
  virtual void setMat(int row, int col, eString* cell);
  virtual void sizeGalley(int32_t maxfsize);
  virtual void sizeNormal(int32_t rowabove, int32_t rowbelow, int32_t colwidth, int32_t maxfsize);
  // Boundaries from the matrix's top left.
  virtual int32_t leftOffset(int col);
  virtual int32_t topOffset(int row);
  virtual eMatrix* replaceRow(int start, int end, int nnew);
  virtual eMatrix* replaceCol(int start, int end, int nnew);

  bool isGalley();

 protected:
  // Moves the cells of the old matrix into the new one, rows or columns
  // from start on shifted, retargets selections and puts the new one in
  // the old one's place.
  eMatrix* rebuild(eMatrix* fresh, int start, int end, int nnew, bool rows);
  // The axis and baseline from the first column, the font size.
  void finishSize(int32_t maxfsize);

 private:
  void clickAt(oPoint* from, oPoint* to, esel* sel, bool (*locate)(eExpr*, oPoint*, oPoint*, esel*));
};

class eSimpMatrix : public eMatrix {
 public:
  eExpr* subs[1];  // nrows * ncols cells

  void init(int n) override;
  ~eSimpMatrix() override;
  eExpr* get(int i) override { return subs[i]; }
  eExpr* take(int i) override;
  void set(int i, eExpr* e) override;
  eExpr* extract(esel* sel) override;
  eString* getMat(int row, int col) override;
  eString* takeMat(int row, int col) override;
  void setMat(int row, int col, eString* cell) override;
  eMatrix* replaceRow(int start, int end, int nnew) override;
  eMatrix* replaceCol(int start, int end, int nnew) override;
};

// Null below one row or one column.
eMatrix* eNewMatrix(int nrows, int ncols);
// Every cell a "?" placeholder.
eMatrix* eNewFilledMatrix(int nrows, int ncols);
// Takes the cell out of a one-cell matrix into its parent row; true when
// it did.
bool delcleanup(eMatrix* matrix, bool after);
