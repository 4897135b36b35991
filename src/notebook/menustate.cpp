#include "notebook/menustate.h"

// The menus keep the state the resource file gives them until their marks
// follow the settings.
void ActualizePrefs() {}
