// The template kinds: fractions and long division, roots, scripts and
// tensors, integrals, fences, marks, framed boxes, overstrikes and tree
// nodes. Each places its slots in its own figure and draws its own
// strokes in the template's colour; each has a factory and writes the
// template code eNewTemplate remakes it from.
#pragma once

#include <algorithm>

#include "boxes/template.h"

// Numerator over denominator: a horizontal bar (variant 1) or a diagonal
// stroke (2, 5, 6, 7). Variant 2 sets both slots three rungs smaller.
class eFraction : public eTemplate {
 public:
  void putText() override;
  void size() override;
  void draw() override;
  int getSizeIndex(int) override { return info == 2 ? -3 : 0; }
  void getTCode(int* code) override { *code = info << 4 | 2; }
  virtual void sizeDiagonal();
  virtual void drawDiagonal();
};

// Dividend (0) under an overbar behind a bracket, divisor (1) to the left,
// quotient (2) above, working rows (3) below.
class eLongDivision : public eTemplate {
 public:
  void putText() override;
  void size() override;
  void draw() override;
  void getTCode(int* code) override { *code = 0x0084; }
};

// A radical over the radicand (0) with the index (1) in its crook.
class eRoot : public eTemplate {
 public:
  void putText() override;
  void size() override;
  void draw() override;
  int getSizeIndex(int slot) override { return slot == 1 ? -4 : 0; }
  void getTCode(int* code) override { *code = 0x0032; }
};

// Scripts around a base; the variant's bits say which groups exist
// (4 after-expression first, 8 no right pair, 2 under/over, 1 pre-scripts).
class eSSScript : public eTemplate {
 public:
  void putText() override;
  void size() override;
  int getSizeIndex(int slot) override;
  void getTCode(int* code) override { *code = 0x5000 | info << 4 | count; }
};

// A base followed by indices in columns of their own; bit i of info
// raises index i.
class eTensor : public eExpandable {
 public:
  void putText() override;
  void size() override;
  int getSizeIndex(int slot) override { return slot >= 1 ? -3 : 0; }
  void getTCode(int* code) override { *code = 0x6000 | info << 4 | count; }
  eExpandable* makenew(eExpr* first, int count) override;
};

// Integral signs (or an evaluation bar, bit 8) with limits.
class eIntegral : public eTemplate {
 public:
  void putText() override;
  void size() override;
  void draw() override;
  int getSizeIndex(int slot) override { return slot >= 1 ? -2 : 0; }
  void getTCode(int* code) override { *code = 0x2000 | info << 4 | 3; }
};

// A row between a left (bits 4-7) and a right (bits 0-3) fence; bit 8
// turns the box on its side.
class eFence : public eTemplate {
 public:
  void putText() override;
  void size() override;
  void draw() override;
  void getTCode(int* code) override { *code = ((info & 0x100) ? 0x9000 : 0x1000) | (info & 255) << 4 | 1; }
};

// A drawn mark over or under a row: kind in bits 0-3; 16 not lowered into
// the row, 32 under the row, 64 a fixed width.
class eMark : public eTemplate {
 public:
  void putText() override;
  void size() override;
  void draw() override;
  void getAccentLoc(int32_t* left, int32_t* right, int32_t* subincurs) override;
  void getTCode(int* code) override { *code = 0x4000 | info << 4 | 1; }
};

// A frame around a row: bits 0-3 the thickness, 16 a shadow, 32 on the
// left, 64 and 128 snap height and width to a grid.
class eBox : public eTemplate {
 public:
  void putText() override;
  void size() override;
  void draw() override;
  void getTCode(int* code) override { *code = 0x7000 | info << 4 | 1; }
};

// Two rows on top of each other.
class eOverstrike : public eTemplate {
 public:
  void putText() override;
  void size() override;
  void getAccentLoc(int32_t* left, int32_t* right, int32_t* subincurs) override;
  void getTCode(int* code) override { *code = 0x0042; }
};

// A head with legs down to subtrees on the floor or the mezzanine (bit i
// of info for subtree i); bit 0 grows the tree to the right.
class eTreeNode : public eExpandable {
 public:
  void putText() override;
  void size() override;
  void draw() override;
  void getTCode(int* code) override { *code = 0x3000 | info << 4 | count; }
  eExpandable* makenew(eExpr* first, int count) override;
};

eFraction* eNewFraction(eExpr* num, eExpr* denom);
eLongDivision* eNewLongDivision(eExpr* a, eExpr* b, eExpr* c, eExpr* d);
eRoot* eNewRoot(eExpr* base, eExpr* expon);
eSSScript* eNewSSScript(eExpr* base, eExpr* sub, eExpr* expon, int cnt);
// Variant 7 with a placeholder in the base and every script.
eSSScript* eNewFullBlock();
// Variant 7 with a placeholder in the base and in the script the command
// code names (0x4206 pre-subscript, 0x4207 under, 0x4208 over, 0x4209 none).
eSSScript* eAttachThisScript(int thisScript);
eTensor* eNewTensor(eExpr* base, int nsubexprs);
eIntegral* eNewIntegral(int nchildren, eExpr* base, eExpr* sub, eExpr* expon);
eFence* eNewFence(eExpr* child, int type);
eMark* eNewMark(eExpr* child, int type);
eBox* eNewBox(eExpr* base);
eOverstrike* eNewOverstrike(eExpr* a, eExpr* b);
eTreeNode* eNewTreeNode(eExpr* head, int nsubexprs);

// The pen of fraction bars and radicals at a font size.
inline int32_t eBarPen(int32_t fs) { return std::max(1, (4 * fs + 64) / 128); }

// The offset from the top of slot i (0 ... 3) of the template being sized
// of a superscript's and a subscript's maths axis.
int32_t offSuper(int i);
int32_t offSub(int i);
