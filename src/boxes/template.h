// Templates hold rows in a fixed set of slots. Here the slot storage they
// share, their click rule, and the header: the one-slot root box of an
// equation tree with a pointer to whatever owns the tree.
#pragma once

#include "boxes/expr.h"

class eString;

class eTemplate : public eExpr {
 public:
  int32_t info;    // the kind's variant
  eExpr* subs[1];  // count slots

  void init(int n) override;
  ~eTemplate() override;
  eExpr* get(int i) override { return subs[i]; }
  eExpr* take(int i) override;
  void set(int i, eExpr* e) override;
  void click(oPoint* from, oPoint* to, esel* sel) override;
  void rclick(oPoint* from, oPoint* to, esel* sel) override;
  bool isTemplate() override { return true; }
  virtual void getTCode(int* code) = 0;

 private:
  void clickAt(oPoint* from, oPoint* to, esel* sel, bool (*locate)(eExpr*, oPoint*, oPoint*, esel*));
};

class eHeader : public eTemplate {
 public:
  void size() override;
  void getTCode(int* code) override { *code = 0; }
  // The owner of the tree, kept in the word after the slot.
  void* extra() { return subs[1]; }
};

eHeader* eNewHeader(eString* child, void* extra);
