// Facts about the active notebook (dialog 850: its file, saver, lock,
// counts of what it holds and the oldest program that reads it), Clarify
// (a full refresh), and the base names and next number of the arbitrary
// constants and variables that commands introduce (dialog 839). Without an
// active notebook the commands do nothing. DoNotebookInfo and DoArbConDlg
// are declared with the menu commands (notebook/commands.h).
#pragma once

#include <cstdint>

class Notebook;
class oListBox;

// Items of dialog 850 (dialogs/dialogs.desc).
enum : int16_t {
  kGNIFile = 3,
  kGNISaver = 5,
  kGNILock = 7,
  kGNIContents = 9,
  kGNITheories = 10,
  kGNIReader = 12,
};

// Items of dialog 839.
enum : int16_t {
  kArbOK = 1,
  kArbCancel = 2,
  kArbRealList = 3,
  kArbIntegerList = 4,
  kArbVariableList = 5,
  kArbNumber = 6,
};

// What a notebook holds: every node of its tree, props (the main theory
// among them), comments, rules, theories (the main one, cases, graphs), 2D
// and 3D graphs, and the declarations among the main theory's own props.
struct NotebookCounts {
  int32_t nobjs = 0;
  int32_t nprops = 0;
  int32_t ncoms = 0;
  int32_t nrules = 0;
  int32_t ntheories = 0;
  int32_t n2d = 0;
  int32_t n3d = 0;
  int32_t nnames = 0;
};
NotebookCounts countem(Notebook* nb);

// The version text of the oldest program that reads a document needing
// reader m: "2.50" for 200, else its three digits joined by points.
void OldAppVersionText(int16_t m, char text[8]);

// The set-up hook of dialog 850.
void InitGNIDialog();

void DoClarify();

// The list hooks of dialog 839: the notebook's variables, each list with
// its base name selected.
oListBox* InitRealCmplxList();
oListBox* InitIntegerList();
oListBox* InitVariableList();
