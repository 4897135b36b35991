// What the dialogs install in the base layer at start-up: the switching
// off of the palette's help display that scroll panes ask for.
#pragma once

void InstallDialogHooks();
