// The chain of recorded steps a conclusion was derived by, the recording of
// selections and confirmation answers into the pending step data, the
// names of the step codes and the chain's file form.
#pragma once

#include <cstdint>

struct Obj;
class oIStream;
class oOStream;

struct ManipStep {
  ManipStep* next;
  int32_t opcode;  // low 10 bits the operation; 1024 plus it the drag form
  uint8_t autoSimplify;
  uint8_t autoCasing;
  int32_t bigExpandAnswerBits;  // 2 bits an answer, the first in bits 0-1
  int32_t nwords;
  int32_t data[1];  // nwords words
};

// The confirmation answers of the step at work: a sentinel bit that moves
// down two bits for each answer shifted in above it.
constexpr int32_t kNoAnswers = 16384;
extern int32_t BigExpandAnswerBits;
// Set while recorded steps are replayed: the answers come from the step.
extern uint8_t ReManipulating;

// The general message naming each step code 0 to 54 (0: none).
extern const int16_t ManipNameTable[55];

// A step with next null; copies nwords words from data when data is not null.
ManipStep* NewManipStep(int32_t opcode, uint8_t as, uint8_t ac, const int32_t* data, int32_t nwords);
// Frees a chain; copies a chain.
void DisposeSteps(ManipStep* first);
ManipStep* DupSteps(const ManipStep* first);

// A whole code as it is recorded: a range covering all of obj becomes -1,
// a range of a leaf or of a node without ranges too.
int32_t adjustWhole(Obj** obj, int32_t whole);
// Only for an assumption or conclusion prop: the path from its expression
// down to subexpr (null or the prop: the expression itself; a node of
// another line: from that line's expression), then -1 and the two halves
// of the adjusted whole code, into the pending step data.
void RememberStepSelection(Obj** prop, Obj** subexpr, int32_t whole);
// Only for a conclusion: appends a step with the pending data, the modes in
// force and the answers given; empties the pending data and the answers in
// every case.
void RememberStep(int32_t opcode, Obj** conclusion);

// The names of the conclusion's steps, a blank between two steps, ending in
// "..." where more would pass 44 characters; valid until the next call.
const char* GetStepsDepiction(Obj** conclusion);

// The "~s" record of the chain and the conclusion's unfounded and error
// marks; ReadSteps appends what it reads to the conclusion's chain, version
// being the file's.
void WriteSteps(oOStream* stream, Obj** conclusion);
void ReadSteps(Obj** conclusion, oIStream* stream, int32_t version);
