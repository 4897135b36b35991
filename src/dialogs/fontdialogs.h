// The hooks of the font dialogs (809 to 812 and 830, dialogs/dialogs.desc):
// the family list of the font, size and style dialog and its same-family
// box, the least forms of the equation editor's set-up and of the font
// problem's description, which come with their commands, and the family
// list and sizes of the expression font dialog.
#pragma once

#include <cstdint>

#include "dialogs/gendialogs.h"

class oListBox;

// The family the family list of dialog 809 chooses at first.
extern const char* FamilySelection;
// Set-up of 809: the whole size text selected, the legend shown.
void SetupFSS();
// A click that chose another family unticks the same-family box 6.
void FSSFamilyChanged(int16_t item);
// A click on the same-family box leaves it ticked and the list without a
// choice.
void FSSSameFamilyClicked(int16_t item);
// Set-up of 812: the font that caused the problem is not known yet.
void SetupFontProblemInfo();
// The family list of 830 over item 5, the notebook's expression font
// selected, kept in the record's FamilyPort.
oListBox* InitExprFontListBox();
// Keeps the main, small and tiny sizes of 830 (items 7, 9, 11) in order as
// one of them is typed: a value below 1 counts as 6, one from 1 to 5
// changes nothing; the main size is at most 127 and sets the two others,
// the small size is at most the main one and sets the tiny one, the tiny
// size is at most the small one.
void AdjustExprFontSizeProgression(int16_t item);
