// The hidden self-test mode. A switch word (a text of the resource file)
// typed into a notebook turns it on until the program quits; then Shift
// with a keypad key and the function keys run numbered tests instead of
// being typed: random values in place of the selection, the whole active
// notebook run as a test notebook, a memory report in the palette pane,
// the screen resolution cycled, the key card printed and a few switches.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

struct Obj;
class oPane;

// The general message holding the switch word; an empty text keeps the
// mode off.
constexpr int16_t kSwitchWordText = 700;

// A test notebook's failures: a missing or wrong result, or a row that the
// graph command cannot take (13336); a command or graph name it does not
// know (4321, 1234).
enum : int16_t {
  kErrSelfTestFailed = 13336,
  kErrUnknownTestCommand = 4321,
  kErrUnknownTestGraph = 1234,
};

// Program-wide state of the mode, for the run of the program.
extern uint8_t testmode;
extern int32_t omind;     // running number of the memory dumps
extern int64_t lastpmem;  // total free memory at the last memory report
// The command and graph command the notebook test applies ("" none).
extern std::string manipname;
extern std::string gnname;

// 1 when the key belongs to the tests and must go no further (the test
// has run), else 0. Every key is matched against the switch word.
int TestKeystrokeFilter(int key);
// Runs test n (-5 to 12); other numbers do nothing.
void RunTest(int n);

// The test's own random generator: the next value, -32768 to 32766, the
// same sequence in every run of the program.
int RandomZ();
// Random expressions, owned by the caller: an integer, a real, a rational
// and a polynomial in x.
Obj** nuint();
Obj** nureal();
Obj** nurat();
Obj** nupoly();
// Replaces each selected node whole by a value of the generator and
// selects it; no undo snapshot, the notebook is not marked changed.
void insertit(Obj** (*generator)());
// Draws the generators take in place of RandomZ (null: RandomZ again).
void SetTestDraws(std::function<int()> draws);
// The generator as the program starts, drawing from RandomZ.
void ResetTestDraws();

// Runs the active notebook as a test notebook.
void DoTest();
// Tests the props of a theory; the walk's steps for one comment or one
// assumption at index of the container return the index it goes on at.
void TestTheory(Obj** container);
int32_t xComment(Obj** comment, Obj** container, int32_t index);
int32_t xEquation(Obj** assumption, Obj** container, int32_t index);
// Reads a directive: "#name" a command, "@name" a graph command, "(" and
// ")" automatic simplification off and on.
void TakeCareOfComment(Obj** comment);
// Selects the first part of expression equivalent to target that is not
// selected yet, parent before children; 1 when it found one.
int SelectMe(Obj** expression, Obj** target);
// Runs the command named manipname (4321 for an unknown name) and the
// graph command named gnname (1234).
void MakeManipHappen();
void MakeGNHappen();

// The memory report in the palette pane (nothing without one).
void ReportMemory();
// Counts a tree's nodes and their bytes (each block's size and 8).
void TopNBCount(Obj** node, int32_t* count, int32_t* bytes);
// Gives the panes from pane on (its later siblings and every child) the
// screen's resolution and invalidates them.
void fixres(oPane* pane);

// The mode off and every value of it as the program starts; the blocks
// test 5 consumed are given back.
void ResetSelfTest();
