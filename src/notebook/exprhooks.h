// The document layer's answers to the engine's hooks (expr/hooks.h): the
// layout, the notebook, its views and undo, the picture cache and the
// dialogs.
#pragma once

// Installs them; the program does at start-up, and so do the test
// fixtures.
void InstallNotebookHooks();
