// The question before a notebook goes back to its saved document (dialog
// 846, dialogs/dialogs.desc): DoConfirmRevertDialog answers 1 when the
// user confirms, 0 when cancelled.
#pragma once

#include <cstdint>

#include "dialogs/gendialogs.h"

constexpr int16_t kConfirmRevertDialog = 846;
