#include "graphs/animation.h"

Obj** gRotatingGraph = nullptr;
Obj** gAnimatingGraph = nullptr;

void StopMovingGraphs() {
  gRotatingGraph = nullptr;
  if (gAnimatingGraph) FinishAnimating();
}

void InvalidateAnimatedGraph(Obj**) {}

bool ClickStopMovingGraphs(oPoint*) { return false; }

void PrepAnimated1Draw(Obj**) {}
void CleanupAnimated1Draw(Obj**) {}
void FinishAnimating() { gAnimatingGraph = nullptr; }
void KeepAnimating() {}
void KeepRotating() {}
void FixAniParms(Obj**) {}
