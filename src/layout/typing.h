// Typing into expressions: the state of the key being typed, the edit
// protocol every typed change follows, the per-type key handlers, and the
// insertion of names, numbers, templates and operators at a selection
// entry (the place).
#pragma once

#include <cstdint>

#include "expr/numbers.h"
#include "expr/selection.h"

struct Obj;

// The command codes of typing.
enum : int32_t {
  kKeyTab = 9,
  kKeyLineFeed = 10,
  kCmdCut = 0x6113,
  kCmdCopy = 0x6114,
  kCmdPaste = 0x6115,
  kCmdClear = 0x6116,
  kCmdUndo = 0x6111,
  kCmdDeleteBack = 0x6602,
  kCmdNewLine = 0x6603,
  kCmdNewField = 0x6604,
  kCmdNewAssumption = 0x6641,
  kCmdNewComment = 0x6642,
  kCmdIndentLeft = 0x6631,
  kCmdIndentRight = 0x6632,
  kCmdSelIn = 0x6300,
  kCmdSelOut = 0x6301,
  kCmdSelAll = 0x6302,
  kCmdSelInFirst = 0x6303,
  kCmdTab = 0x6304,
  kCmdSelOutStop = 0x6305,
  kCmdSelWhole = 0x6306,
  kCmdSelectEverything = 0x6307,
  kCmdInsertIndex = 0x5401,
  kCmdRandom = 0x8000,
};

constexpr int16_t kErrNoContainer = 13136;
constexpr int16_t kErrNoEnclosingMatrix = 13171;
constexpr int16_t kErrNotTypable = 13204;
constexpr int16_t kErrTextTooLong = 13325;
constexpr int16_t kErrTwoSlotsDeleted = 13327;
// The clipboard did not take the selection, so it is not cut.
constexpr int16_t kErrNotCut = 13348;

// The code typed at the entry now handled (handlers may change it).
extern int32_t thechar;
// The edit is typed from the keyboard (undo snapshots, immediate redraw).
extern uint8_t FromKeyboard;
// A document or pasted text is being read (no undo, no preserving, no
// redraw).
extern uint8_t FromFile;
// The view is to be resized to show the selection after the command.
extern uint8_t ChangeThisTime;
// Two or more places were selected when the last key was typed.
extern uint8_t WasMultiSelection;
// Operators guard nothing: structure follows precedence alone.
extern uint8_t Fortranish;
// The typing mode a guided example holds while it plays, -1 when none.
// Typing and the settings' refresh copy the active notebook's own mode
// into Fortranish at every key; a held mode takes its place there, so the
// example types its whole script in its mode and the notebook's stays.
extern int8_t HeldTypingMode;
// The mode typing uses in a notebook of that own mode.
uint8_t TypingModeOver(uint8_t notebookMode);
// The version of the document being read (for the line-feed and tab rules).
extern int32_t ReadingVersion;

// The insert-index settings (start, nesting depth, row and column factors).
struct InsertIndexSettings {
  int32_t start = 1;
  int32_t depth = 0;
  int32_t rowFactor = 1;
  int32_t colFactor = 1;
};
extern InsertIndexSettings InsertIndex;

// Key classes: 1 name, 2 digit, 3 operator, 5 closing bracket, 0 other.
int KeyCharMap(int32_t code);
bool IsDeleteCode(int32_t code);

// Edit protocol.
void ForeModify(Obj** obj);
void KChangeObj(Obj** obj);
void PChangeObj(Obj** obj);
void PreserveConclusion(Obj** obj);
bool WentAway(const Sel* sel);
void CleanseSelection();
void SelOut(Sel* sel);
void SelIn(Sel* sel, bool firstonly);
void SelAll(Obj** obj);
void SelWhole(Sel* sel);
void SelectEverything();
bool IsRelation(Obj** obj);
bool NewLineNewField(Sel* sel);
void StickInMatrix(Sel* sel);

// Key handlers.
void DoKey(Sel* sel);
void kUnk(Sel* sel);
void kOther(Sel* sel);
void kReplaceObj(Obj** oldobj, Obj** newobj, int32_t whole);
void DelProp(Sel* sel);

// Inserting.
void DoSomethingElse(Sel* sel);
void AttachLeaf(Obj** newobj, Sel* sel, Obj** selobj, int32_t selwhole);
void InsStr(Sel* sel);
void BSStr(Sel* sel);
void ExitStr(Sel* sel);
void BSUnk(Sel* sel);
void InsAssume(Obj** someobj, bool standalone);
bool MatrixKey(Sel* sel);

// Operators.
void DoNewOp(Sel* sel);
// Puts newobj as a factor before or after the place's node at the level of
// a product.
void MultiplyAt(Sel* sel, Obj** newobj, bool after, Obj** selobj, int32_t whole);
int SelWhence(const Sel* sel);
bool SecondCharacter(Sel* sel, int32_t c);
void DoColon(Obj** obj);
void DoTab(Obj** obj, int32_t whole);
bool SelOutStopLevel(Obj** objin);
void DoCloseParen(Sel* sel);

// Control keys at a place (obj null: nothing selected); true when taken.
bool DoControlChar(int32_t code, Obj** obj, int32_t whole);
// Types a code at every selected place, or handles an empty selection.
void NotebookChar(int32_t code);
