// The confirmation before a large result (dialog 820): go on (item 1),
// decline (item 2) or, when offered, go on numerically (item 3); item 4
// shows DialogWidgetObj, item 6 is the do-not-ask-again check box.
#pragma once

#include <cstdint>

enum : int16_t {
  kBigExpandYesItem = 1,
  kBigExpandNoItem = 2,
  kBigExpandNumericItem = 3,
  kBigExpandDontAskItem = 6,
};

// Whether the numeric choice is offered.
extern uint8_t NumOption;

struct BigExpandAnswers {
  uint8_t DontAsk;
};

// Runs the dialog; the answer is 1 go on, 0 decline, 2 numerically.
int DoBigExpandDialog(BigExpandAnswers* answers);
