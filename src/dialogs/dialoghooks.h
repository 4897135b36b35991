// What the dialogs install in the base layer at start-up: the runners of
// the error and information dialogs, and the switching off of the
// palette's help display that scroll panes ask for.
#pragma once

void InstallDialogHooks();
