// The menus' marks and enabling as the active notebook's settings and
// selection want them.
#pragma once

// Refreshes the menu marks and enabling from the active notebook.
void ActualizePrefs();
