// The document the engine works for: its main theory, its settings and its
// selection, published together when it becomes active.
#pragma once

struct EngineSettings;
struct Obj;
struct Sel;

// Makes the theory, settings and selection those of the active document
// (MainTheory, TheEngineSettings, TheSelection).
void SetActiveDocument(Obj** theory, EngineSettings* settings, Sel* selection);
// No document is active: all three are null.
void ResetActiveDocument();
