// Dependencies between props: a conclusion rests on the props it was
// derived from and on what its derivation consulted (definitions, rules,
// declarations); when one of them changes or goes, what rests on it is to
// be derived again, or is cut loose.
#pragma once

#include <cstdint>

struct Obj;

constexpr int16_t kErrNotAConclusion = 13273;
constexpr int16_t kErrDivertNeedsTwo = 13277;
constexpr int16_t kErrDivertLoopsBack = 13278;

// The conclusion that receives the props consulted while it is being
// produced (null: none).
void SetTheConclusion(Obj** prop);
// Makes an assumption or a conclusion a conclusion derived from contingent
// (null: from nothing), its first step the copy of the contingent.
void TxConclusion(Obj** prop, Obj** contingent);
// The first step of a conclusion becomes the implicit form of its source
// equation (the difference of its sides named by an implicit curve).
void ImplicitIzeStep(Obj** conclusion);
// A conclusion becomes an assumption: no steps, no contingencies, not
// queued to be derived again.
void DeContingentConclusion(Obj** conclusion);

// Invalidates the props of a theory (and of its sub-theories) that rest on
// prop; deleting is set when prop is being deleted, which cuts the props
// resting directly on it loose (conclusions become assumptions).
void DQScan(Obj** theory, Obj** prop, bool deleting);
// Empties the contingency list of a conclusion or a graph.
void ZeroContings(Obj** prop);
// A conclusion not yet unfounded becomes so, is queued to be derived again
// (with the settings asking for it) and passes the change on.
void DeQualify(Obj** prop);

// While one lives, the change hook looks for what rests on a changed prop
// of the main theory only when the prop was rested on as the guard began:
// the many keys a paste types go into props it makes, on which nothing can
// rest before their typing is done.
class RestedOnIndex {
 public:
  RestedOnIndex();
  ~RestedOnIndex();
  RestedOnIndex(const RestedOnIndex&) = delete;
  RestedOnIndex& operator=(const RestedOnIndex&) = delete;

 private:
  bool owns_ = false;
};

// The change hook every edit ends with: knowledge is to be compiled again,
// the notebook is changed, and what rests on the changed prop is to be
// derived again (not in Apply mode); a graph holding it is computed again.
void ChangeObj(Obj** obj);
// Clean-up before a prop is deleted: what rested on it is cut loose, the
// references to a definition become plain names, and nothing inside it
// stays queued; a graph holding it is computed again.
void PropFuneral(Obj** prop);

