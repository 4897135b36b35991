// Replay of derivations: a conclusion whose contingencies changed is
// derived again while the notebook is idle, by running its recorded steps
// once more on the changed statements.
#pragma once

#include <cstdint>

struct Obj;
struct Sel;
struct ManipStep;
class Notebook;

constexpr int16_t kErrStepNotFound = 13270;
constexpr int16_t kErrDerivationCycle = 13274;
constexpr int16_t kErrImplicitNeedsEquation = 13275;
constexpr int16_t kErrApplyStepTooShort = 13173;

// The penalty of matching the last recorded selection against the current
// tree; a match above kMaxFuzziness fails.
extern int32_t fuzziness;
constexpr int32_t kMaxFuzziness = 30;

// Queues a conclusion of a notebook to be derived again (once).
void QueueReManipulate(Obj** conc);
// Takes the prop, and every conclusion inside it, out of its notebook's
// queue.
void DeQueueReManipulate(Obj** obj);
// The conclusion waits in its notebook's queue.
bool IsQueuedToReManipulate(Obj** conc);
// A conclusion being disposed of leaves the queue of every notebook.
void ForgetQueuedConclusion(Obj** conc);

// One round of the notebook's idle replay: the deepest unfounded
// contingency of the first queued conclusion that can be derived is
// derived again. 1 when it did work, 0 when nothing could be done (an
// empty queue, or only conclusions waiting for an empty slot to be
// filled).
uint8_t DoOneReManipulate(Notebook* notebook);
// Derives the conclusion again at once; 0 when it is not unfounded. A
// failing step leaves its error code on the conclusion, shown by nothing.
uint8_t ReManipulateInstant(Obj** conc);
// Replays one recorded step on the conclusion.
void play1(const ManipStep* step, Obj** conc);

// Finds the selection recorded in the words data .. end again in the
// conclusion's expression; the word after it. 13270 when the words end
// too early, an index no longer fits or the match is too poor.
const int32_t* GetStepSelection(Obj** conc, const int32_t* data, const int32_t* end, Sel* sel);
// The tree holds an empty slot.
bool hasUnknown(Obj** expr);
