// Get Info: each selected object described in dialog 831 (its kind, class,
// sub-expressions, props or matrix size, the object drawn), and from there
// the knowledge of a variable (832), the definition of a predefined name
// (833) or the props a conclusion or graph rests on (834); a click on an
// expression of these three selects it in the notebook.
#pragma once

#include <cstdint>

struct Obj;
class oGraphPort;

// Items of the dialogs (dialogs/dialogs.desc).
enum : int16_t {
  kGetInfoMore = 2,
  kGetInfoKind = 4,
  kGetInfoClass = 5,
  kGetInfoSubExpressions = 6,
  kGetInfoProps = 7,
};

// The statuses of 832 to 834 from this one on name their expressions
// (status n + 1 the n-th).
constexpr int32_t kFirstShownStatus = 2;
// At most this many props of 834, and expressions of 832.
constexpr int kShownContings = 7;
constexpr int kShownVarInfo = 6;

// The Get Info command: 13326 when the selection holds no entry.
void DoGetInfo();

// The information about a variable or one of its elements (832), or about
// a predefined name (833); about what a conclusion or graph rests on (834).
void DoMoreVarInfo(Obj** obj);
void DoMoreContingInfo(Obj** obj);

// Hooks of the dialogs.
void InitGetInfoDialog();
void InitMoreVarInfo();
void DrawMoreVarInfoW(oGraphPort* port, int n);
bool MoreInfoClickable(int n);
void InitMorePdefInfo();
bool MorePdefClickable(int n);
void InitMoreContigDialog();
void DrawMoreContigW(oGraphPort* port, int n);
bool MoreContigClickable(int n);
