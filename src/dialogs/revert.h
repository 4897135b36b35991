// The question before a notebook goes back to its saved document.
#pragma once

#include <cstdint>

constexpr int16_t kConfirmRevertDialog = 846;

enum : int16_t {
  kRevertOK = 1,
  kRevertCancel = 2,
};

// The dialog has nothing to fill in.
struct ConfirmRevertAnswers {};

// 1 when the user confirms, 0 when cancelled.
int DoConfirmRevertDialog(ConfirmRevertAnswers* answers);
