// The password dialogs of a notebook: 844 asks for a new password twice,
// 845 for the password that unlocks the notebook. Their fields show
// bullets; the typed text is wiped from the dialog's items once it is
// copied into the answers.
#pragma once

#include <cstdint>

constexpr int16_t kChoosePasswordDialog = 844;
constexpr int16_t kUnlockPasswordDialog = 845;

// Items of both dialogs.
enum : int16_t {
  kPasswordOK = 1,
  kPasswordCancel = 2,
  kPasswordField = 5,
  kPasswordAgainField = 7,  // dialog 844 only
};

constexpr int kPasswordSize = 240;

struct ChoosePasswordAnswers {
  char Password[kPasswordSize];
  char Passwordhold[kPasswordSize];  // the second typing
};

struct UnlockPasswordAnswers {
  char Password[kPasswordSize];
  char Passwordhold[kPasswordSize];
};

// Run the dialogs with the fields starting as the answers hold them: 1
// when OK closed it (the fields' texts are then in the answers), 0 when
// cancelled.
int DoChoosePasswordDialog(ChoosePasswordAnswers* answers);
int DoUnlockPasswordDialog(UnlockPasswordAnswers* answers);
