// Tests of the box editor: the named type styles and their ladder as the
// program starts, one editing context over a header box as an equation
// pane has, a recording port at screen resolution, a least command driver
// (save the selection, apply the command to each saved entry, dispose of
// the saved array, merge words), and a pane whose tracking follows a
// scripted mouse path.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "base/backend.h"
#include "base/memory.h"
#include "base/pane.h"
#include "boxes/driver.h"
#include "boxes/hilite.h"
#include "boxes/selection.h"
#include "boxes/string.h"
#include "boxes/template.h"
#include "boxes/word.h"
#include "eqedit/command.h"
#include "layout/typestyles.h"
#include "platform/eventqueue.h"
#include "platform/recordport.h"
#include "support/events.h"

// Tracking follows a scripted mouse: the button is held over each point of
// the path but the last in turn (afterStep runs after each drag step, when
// given) and comes up over the last. A path of one point is a click whose
// button is up already.
class ScriptedPane : public oPane {
 public:
  std::vector<oPoint> path;
  std::function<void()> afterStep;
  bool tracked = false;

  void track(oTrackProc dragproc, oTrackProc releaseproc, oTrackProc ghostproc, unsigned char smear) override {
    tracked = true;
    scripted = this;
    boxDrag = dragproc;
    step = 0;
    oMouse().down = path.size() > 1;
    oMoveMouse(onScreen(path.front()));
    oWidget::track(stepAlong, releaseproc, ghostproc, smear);
    scripted = nullptr;
  }

 private:
  oPoint onScreen(oPoint p) const {
    oZone frame = {};
    std::vector<oZone> inFront;
    oGetBackend().storeFrames(static_cast<oSurface*>(internalport), &frame, &inFront);
    return {p.x + frame.left + offset.x, p.y + frame.top + offset.y};
  }
  static void stepAlong(oPoint* p) {
    boxDrag(p);
    if (scripted->afterStep) scripted->afterStep();
    const std::vector<oPoint>& path = scripted->path;
    if (++step + 1 < path.size()) {
      oMoveMouse(scripted->onScreen(path[step]));
      return;
    }
    oMouse().down = false;
    oMoveMouse(scripted->onScreen(path.back()));
    oQueueEvent(oStampedEvent(kMouseUp, 0, nullptr));
  }
  static inline ScriptedPane* scripted = nullptr;
  static inline oTrackProc boxDrag = nullptr;
  static inline size_t step = 0;
};

class BoxTest : public EventTest {
 protected:
  void SetUp() override {
    EventTest::SetUp();
    CopyDefaultTypeStyles();
    RecalcFontSizes();
    context = {};
    context.selsallocated = 2;
    context.sels = static_cast<esel*>(oAllocMem(2 * sizeof(esel)));
    ResetContext(&context, nullptr);
    TheExprContext = &context;
    eTheSelection = context.sels;
    TheCommand = 0;
    TheSel = {};
  }
  void TearDown() override {
    delete root;
    oDisposeMem(context.sels);
    TheExprContext = nullptr;
    eTheSelection = nullptr;
    TheExprWidget = nullptr;
    SizePort = nullptr;
    DrawPort = nullptr;
    eOrigin = {};
    BlinkThere = 0;
    mShiftModifier = mCommandModifier = 0;
    oDoubleClick = 0;
    SetGuideVars(0, 0, 0, 0);
    EventTest::TearDown();
  }

  static tsts zero() {
    tsts ts;
    ZeroTypeStyle(&ts);
    return ts;
  }
  static eWord* word(const char* text, uint8_t colorbyte = 0) {
    const tsts ts = zero();
    return eNewWord(text, 0, &ts, colorbyte);
  }
  static eString* rowOf(std::initializer_list<eExpr*> boxes) {
    eString* r = eNewString(static_cast<int>(boxes.size()));
    int i = 0;
    for (eExpr* b : boxes) r->set(i++, b);
    return r;
  }
  // The pane's tree: a header over a row of the boxes.
  eString* show(std::initializer_list<eExpr*> boxes) {
    delete root;
    root = eNewHeader(rowOf(boxes), nullptr);
    ResetContext(&context, root);
    return row();
  }
  eString* row() const { return static_cast<eString*>(root->get(0)); }

  // One command on every selection, as the editing commands run.
  template <class Apply>
  void command(int code, Apply apply) {
    TheCommand = code;
    esel* saved = eSaveSel();
    if (saved == EndSavedSel) {
      row()->getEndSel(saved);
      EndSavedSel = saved + 1;
      EndSavedSel->expr = nullptr;
    }
    for (esel* s = saved; s != EndSavedSel; ++s) {
      if (!s->expr) continue;
      TheSel = *s;
      apply();
    }
    eDisposeSel(saved);
    UnifyWords();
  }
  void type(const char* keys) {
    for (const char* k = keys; *k; ++k) command(static_cast<unsigned char>(*k), [] { TheSel.expr->keystroke(); });
  }
  void backspace(int which = -1) {
    command(0x6602, [which] { TheSel.expr->backspace(which); });
  }

  // The row's children: a word's text, else its class tag in angle brackets.
  static std::vector<std::string> children(eExpr* r) {
    std::vector<std::string> out;
    for (int i = 0; i < r->count; ++i) {
      eExpr* c = r->get(i);
      out.push_back(c->isWord() ? std::string(static_cast<eWord*>(c)->text)
                                : "<" + std::string(1, c->debugclass) + ">");
    }
    return out;
  }
  std::vector<std::string> words() const { return children(row()); }
  // The one current selection.
  static esel selected() {
    EXPECT_NE(eTheSelection[0].expr, nullptr);
    EXPECT_EQ(eTheSelection[1].expr, nullptr);
    return eTheSelection[0];
  }

  ExprContext context;
  eHeader* root = nullptr;
  oRecordingPort port{{0, 0, 400, 100, 0, 0}, 16};
};
