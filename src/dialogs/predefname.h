// The dialogs that name a predefined function or constant the notebook
// lacks: 818 confirms the proposed short name, 819 asks for one.
#pragma once

#include <cstdint>

#include "dialogs/gendialogs.h"

struct Obj;
class oGraphPort;

constexpr int16_t kConfirmPredefNameDialog = 818;
constexpr int16_t kChoosePredefNameDialog = 819;

// Items of dialog 818.
enum : int16_t {
  kConfirmNameOK = 1,
  kConfirmNameCancel = 2,
  kConfirmNameChoose = 3,
  kConfirmNameLongName = 4,
  kConfirmNameWidget = 5,  // shows the proposed name; a click on it confirms it
};
// DoConfirmPredefNameDialog answers 1 to take the proposed name (button 1
// or a click on the name), 0 to cancel (button 2), 2 to ask for another
// name (button 3); DoChoosePredefNameDialog 1 to take the name typed.
// Items of dialog 819.
enum : int16_t {
  kChooseNameOK = 1,
  kChooseNameCancel = 2,
  kChooseNameLongName = 3,
  kChooseNameText = 6,
};

constexpr int kChooseNameSize = kAnswerTextSize;

// The hooks of the two dialogs: 818's set-up writes the function's long
// name into item 4 and its widget shows the proposed name; 819's set-up
// writes the proposed name into item 6 and the long name into item 3.
void InitConfirmPredefNameDialog();
void ConfirmNameDrawShortName();
void InitChoosePredefNameDialog();

// Asks the user to confirm or choose the name of a variable behaving as
// the predefined id, until the name is one no variable visible from the
// theory has (818 proposes the id's short name unless it is taken; 819
// asks for another); the stored form of the name goes into name
// (kShortNameSize bytes). False when the user cancels.
bool AskPredefName(int32_t id, Obj** theory, char* name);
