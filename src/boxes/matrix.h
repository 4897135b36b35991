// Matrices: rectangular blocks of cells, each a row, addressed row-major.
// eMatrix lays them out, hit-tests and highlights blocks of cells, types,
// deletes and pastes over them; eSimpMatrix keeps the cells in a trailing
// slot array; eDxMatrix (the grid) keeps its own layout settings, rules
// and the boundaries of its last layout. A matrix never changes its
// dimensions in place: replaceRow and replaceCol make a new one that
// takes the old one's place. A selection in a matrix is a half-open
// column range (left, right) and row range (top, bottom).
#pragma once

#include <functional>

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
  void putText() override;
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
  void selectIn(esel* sel) override;
  void selectFirst(esel* sel) override;
  void escape(esel* sel) override;
  void selectNext(esel* sel) override;
  void arrowLeft(esel* sel) override;
  void arrowRight(esel* sel) override;
  void arrowUp(esel* sel) override;
  void arrowDown(esel* sel) override;
  void newLine(int n) override;
  void newField(int n) override;
  void keystroke() override;
  void asianKeystroke(uint16_t c) override;
  void backspace(int which) override;
  void firstPosBackspace(int slot) override;
  bool isMatrix() override { return true; }

  // Cells by row and column, through the storage of get, take and set.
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
  // Deletes the cells and retargets the selections in the matrix to none.
  void disposeCells();
  // Fills a new matrix of the block's size with copies of its cells.
  eMatrix* copyBlock(eMatrix* fresh, const esel* sel);
  // Types the box into every selected cell, each with its own caret; a
  // caret between columns or rows makes a new column or row, one at the
  // matrix's left or right edge hands the row around it to atEdge.
  void typeBox(eExpr* typed, const std::function<void(eString*)>& atEdge);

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
  eMatrix* replaceRow(int start, int end, int nnew) override;
  eMatrix* replaceCol(int start, int end, int nnew) override;
  bool equal(eExpr* pattern, int how) override;
  void encodeText() override;
};

// Null below one row or one column.
eMatrix* eNewMatrix(int nrows, int ncols);
// Every cell a "?" placeholder.
eMatrix* eNewFilledMatrix(int nrows, int ncols);
// Takes the cell out of a one-cell matrix into its parent row; true when
// it did.
bool delcleanup(eMatrix* matrix, bool after);

// The grid: rows and columns of their own sizes, cells aligned left,
// centred, right or on a character (hjust above 2) and top, on the axis or
// bottom (vjust), padding left off the outer edges (nooverhang), and rules
// along cell edges within the first eight boundaries: two bits a column in
// rowpartitions[boundary] (horizontal) and colpartitions[row] (vertical),
// 0 none, 1 solid, 2 and 3 dotted. The cells are followed by the row and
// column boundaries of the last layout.
class eDxMatrix : public eMatrix {
 public:
  uint8_t vjust;
  uint8_t hjust;
  uint8_t rowuneven;
  uint8_t coluneven;
  uint8_t nooverhang;
  int32_t rowpartitions[8];
  int32_t colpartitions[8];
  eExpr* subs[1];

  void init(int n) override;
  ~eDxMatrix() override;
  eExpr* get(int i) override { return subs[i]; }
  eExpr* take(int i) override;
  void set(int i, eExpr* e) override;
  void size() override;
  void shrink() override;
  void draw() override;
  eExpr* extract(esel* sel) override;
  bool isDxMatrix() override { return true; }
  bool equal(eExpr* pattern, int how) override;
  void encodeText() override;
  int32_t leftOffset(int col) override { return boundaries()[nrows + 1 + col]; }
  int32_t topOffset(int row) override { return boundaries()[row]; }
  eMatrix* replaceRow(int start, int end, int nnew) override;
  eMatrix* replaceCol(int start, int end, int nnew) override;

  // The nrows + 1 row boundaries, then the ncols + 1 column boundaries.
  int32_t* boundaries() { return reinterpret_cast<int32_t*>(subs + count); }
};

// Null below one row or one column; with similar, its settings and rules.
eDxMatrix* eNewDxMatrix(int nrows, int ncols, eDxMatrix* similar);
