// The hooks of the font dialogs (809 to 812, dialogs/dialogs.desc): the
// family list of the font, size and style dialog and its same-family box,
// and the least forms of the equation editor's set-up and of the font
// problem's description, which come with their commands.
#pragma once

#include <cstdint>

#include "dialogs/gendialogs.h"

// The family the family list of dialog 809 chooses at first.
extern const char* FamilySelection;
// Set-up of 809: the whole size text selected.
void SetupFSS();
// A click that chose another family unticks the same-family box 6.
void FSSFamilyChanged(int16_t item);
// A click on the same-family box leaves it ticked and the list without a
// choice.
void FSSSameFamilyClicked(int16_t item);
// Set-up of 812: the font that caused the problem is not known yet.
void SetupFontProblemInfo();
