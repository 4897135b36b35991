// Graphs in motion. A graph in animation mode steps one parameter through
// the range of its animation slots, one picture (frame) a value; frames
// are computed once into pixel maps and then only copied, from the idle
// work, at the graph's speed. At most one graph animates; every click in
// a notebook stops it (and a spinning 3D graph, rotation.h).
#pragma once

#include <cstdint>

#include "expr/range.h"

struct Obj;
struct oPoint;
class oPixMap;

enum : int16_t {
  kErrAnimationRangeEmpty = 13306,
  kErrAnimationFrames = 13307,
  kErrNoAnimatedGraph = 13311,
  kErrAnimationMemory = 13312,
  kErrNotAPlainVariable = 13184,
};
// The frame number prints as 16 bits.
constexpr int32_t kMostAnimationFrames = 32767;

extern Obj** gAnimatingGraph;
extern Obj** MostRecentAnimatingGraph;  // whose frames the frame list holds
extern Obj** RecentlyClickedGraph;      // its next start is ignored once
extern RangeLoop animationloop;
extern int64_t starttime, nexttime;
extern bool recentlycalced;

// The commands: start from the selection, stop, and export the frames to
// the animation writer of the format (output/animationfile.h).
void DoStartAnimation();
void DoStopAnimation();
void DoSaveAnimation(int32_t format);

// Starts the graph's animation; on an error no animation runs, the
// graph's zone is invalidated and the error passes on.
void StartAnimating(Obj** graph);
void StartAnimatingRisky(Obj** graph);
// The idle step: shows the frame due now; false when none is due yet.
bool KeepAnimating();
// Advances the clock and draws the current frame in every view.
void DoOneFrame();
// Shows the current frame in the drawing port.
void RedrawGraph();
// Ends the running animation; the definition keeps the last frame's value.
void FinishAnimating();
// Stops any animation and turns the graph's animation mode off.
void stopanimation(Obj** graph);
// Stops any animation or rotation; true when an animation was stopped and
// the press lies in that graph's frame (the press is then consumed).
bool ClickStopMovingGraphs(oPoint* press);
void StopMovingGraphs();
// Drops the frames when the graph is the one they belong to.
void InvalidateAnimatedGraph(Obj** graph);
// A graph going away is forgotten by every reference to a moving graph.
void ForgetMovingGraph(Obj** graph);
// Around the static drawing of an animated graph.
void PrepAnimated1Draw(Obj** graph);
void CleanupAnimated1Draw(Obj** graph);
// The parameter definition: the first assumption of the graph's theory
// whose equation has a plain variable on the left; with null, the one of
// gAnimatingGraph whose variable is the loop's.
Obj** FindParameterDefinition(Obj** graph);
void RemoveParameterDefinition(Obj** graph);
// Frames held now (null for a frame not computed).
int32_t FrameListSize();
oPixMap* FrameAt(int32_t i);
void ResetListOfPxMaps();

// Recomputes the dependent animation setting after an edit of the range,
// the step or the frame count (changed: the edited node, null for the
// range), so that end = start + (frames - 1 + circular) x step.
void FixAniParms(Obj** graph, Obj** changed);
