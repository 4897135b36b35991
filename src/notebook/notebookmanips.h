// The notebook's side of the commands that make conclusion lines: the
// manipulation framework, the recording and replay of steps, undo, typing
// and layout, installed for the engine's substitute, apply, take and
// commute.
#pragma once

void InstallNotebookManipulationHooks();
