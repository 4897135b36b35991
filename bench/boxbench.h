// What the box editor's benchmarks share: one editing context over a
// header box whose row they are given, the least command driver (the
// command applied to every selection, then the words merged), the caret
// put at the end of a box, and the start of the run-time with the ladder
// of type sizes and the function names.
#pragma once

#include <cstring>

#include "base/memory.h"
#include "benchruntime.h"
#include "boxes/selection.h"
#include "boxes/string.h"
#include "boxes/template.h"
#include "boxes/templates.h"
#include "boxes/word.h"
#include "eqedit/command.h"
#include "layout/typestyles.h"

struct BoxBench {
  ExprContext context = {};
  eHeader* root = nullptr;

  explicit BoxBench(eString* row) {
    root = eNewHeader(row, nullptr);
    context.selsallocated = 2;
    context.sels = static_cast<esel*>(oAllocMem(2 * sizeof(esel)));
    ResetContext(&context, root);
    TheExprContext = &context;
    eTheSelection = context.sels;
  }
  ~BoxBench() {
    delete root;
    oDisposeMem(context.sels);
    TheExprContext = nullptr;
    eTheSelection = nullptr;
  }
  eString* row() const { return static_cast<eString*>(root->get(0)); }

  template <class Apply>
  void command(int code, Apply apply) {
    TheCommand = code;
    esel* saved = eSaveSel();
    for (esel* s = saved; s != EndSavedSel; ++s) {
      if (!s->expr) continue;
      TheSel = *s;
      apply();
    }
    eDisposeSel(saved);
    UnifyWords();
  }
  // The caret after the last child of the row.
  void atTheEnd() {
    esel end = {};
    row()->get(row()->count - 1)->getEndSel(&end);
    eTheSelection[0].expr = nullptr;
    eSelectSel(&end);
  }
};

inline bool StartBoxBench() {
  static const bool started = [] {
    if (!StartBenchRuntime()) return false;
    RecalcFontSizes();
    InitFuncs();
    return true;
  }();
  return started;
}

// A comment-like row of boxes: words of letters and of digits in three
// styles and colours, a fraction every 20 boxes.
inline eString* CommentLikeRow(int boxes) {
  static const char* const kFamilies[] = {"Helvetica", "Courier", "*"};
  eString* row = eNewString(boxes);
  for (int i = 0; i < boxes; ++i) {
    tsts ts = TheZeroTypeStyle;
    std::strcpy(ts.spec.family, kFamilies[i / 7 % 3]);
    ts.spec.size = 10 + 2 * (i / 7 % 3);
    ts.spec.bold = static_cast<uint8_t>(i / 7 % 2);
    const auto colour = static_cast<uint8_t>(i % 11 == 0 ? 224 : 0);
    eExpr* box = i % 20 == 19 ? static_cast<eExpr*>(eNewFraction(eNewStr1(eNewWord("a", 0, &ts, 0)),
                                                                 eNewStr1(eNewWord("2", 0, &ts, 0))))
                              : eNewWord(i % 2 ? "1234" : "word", 0, &ts, colour);
    row->set(i, box);
  }
  return row;
}
