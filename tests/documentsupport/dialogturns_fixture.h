// Tests of commands whose dialogs run on the dialog runtime (headless,
// scripted events), each dialog answered by the moves a test gives for it
// when it shows.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "documentsupport/runtime_fixture.h"
#include "platform/eventqueue.h"
#include "shell/dialogitems.h"
#include "shell/dialogs.h"

template <class Base>
class DialogTurnsTest : public OnTheRuntime<Base> {
 protected:
  // What the user does at a turn: the dialog waiting for it, and the
  // moves. A turn comes whenever a dialog waits with no event left, so the
  // moves of one dialog may take several turns.
  static constexpr int16_t kErrorDialogId = 803;
  struct Turn {
    int16_t dialog;
    std::function<void()> moves;
  };

  void SetUp() override {
    OnTheRuntime<Base>::SetUp();
    oMouse() = {};  // the button up, as the program starts
    this->watching.onIdle = [this]() {
      if (!mTheDialog || !oQueueIsEmpty()) return;
      if (turns.empty() || turns.front().dialog != mTheDialog->id) {
        // An error dialog's text is its item 2; other dialogs are named by id.
        ADD_FAILURE() << "dialog " << mTheDialog->id << " was not expected"
                      << (mTheDialog->id == kErrorDialogId ? ": " + mItemText(2) : std::string());
        oQueueEvent(this->clickOn(mCancelButton > 0 ? mCancelButton : mOkButton));
        return;
      }
      shown.push_back(mTheDialog->id);
      const Turn turn = turns.front();
      turns.pop_front();
      turn.moves();
    };
  }

  static oEventRecord key(uint8_t c) {
    oEventRecord e;
    e.what = kKeyDown;
    e.message = c;
    e.window = mTheDialog->window;
    return e;
  }
  // Longer than any text the fields hold in these tests.
  static constexpr int kLongestTyped = 16;
  // Replaces the text of an edit field as a user does: a click into it,
  // Backspace and Delete until it is empty, then the text.
  static void typeInto(int16_t item, const std::string& text) {
    oQueueEvent(OnTheRuntime<Base>::clickOn(item));
    for (int i = 0; i < kLongestTyped; ++i) oQueueEvent(key(8));
    for (int i = 0; i < kLongestTyped; ++i) oQueueEvent(key(127));
    for (char c : text) oQueueEvent(key(static_cast<uint8_t>(c)));
  }
  static std::string textOf(int16_t item) { return mItemText(item); }

  std::deque<Turn> turns;
  std::vector<int16_t> shown;
};
