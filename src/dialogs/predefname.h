// The dialogs that name a predefined function or constant the notebook
// lacks: 818 confirms the proposed short name, 819 asks for one.
#pragma once

#include <cstdint>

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
// Items of dialog 819.
enum : int16_t {
  kChooseNameOK = 1,
  kChooseNameCancel = 2,
  kChooseNameLongName = 3,
  kChooseNameText = 6,
};

struct ConfirmPredefNameAnswers {
  oGraphPort* nameWidget;  // the widget of item 5 while the dialog runs
};

constexpr int kChooseNameSize = 240;

struct ChoosePredefNameAnswers {
  char ShortName[kChooseNameSize];  // the name as typed
};

// Runs dialog 818: 1 takes the proposed name (button 1 or a click on the
// name), 0 cancels (button 2), 2 asks for another name (button 3).
int DoConfirmPredefNameDialog(ConfirmPredefNameAnswers* answers);
// Runs dialog 819 with item 6 starting as ShortName: 1 takes the name
// typed (button 1), 0 cancels; ShortName then holds the text of item 6.
int DoChoosePredefNameDialog(ChoosePredefNameAnswers* answers);

// Asks the user to confirm or choose the name of a variable behaving as
// the predefined id, until the name is one no variable visible from the
// theory has (818 proposes the id's short name unless it is taken; 819
// asks for another); the stored form of the name goes into name
// (kShortNameSize bytes). False when the user cancels.
bool AskPredefName(int32_t id, Obj** theory, char* name);
