// The dialogs' commands that the menus call: the guided
// examples, the tips, the palette legends and the other editions' boxes.
#pragma once

#include <cstdint>

// The guided examples: each plays its script into the active notebook.
void DoExampleA1();
void DoExampleA2();
void DoExampleA3();
void DoExampleA4();
void DoExampleB1();
void DoExampleB2();
void DoExampleB3();
void DoExampleC1();
void DoExampleC2();
void DoExampleC3();
void DoExampleD1();
void DoExampleD2();
void DoExampleD3();
void DoExampleE1();
void DoExampleE2();
void DoExampleE3();
void DoExampleF1();
void DoExampleF2();
void DoExampleF3();
void DoExampleF4();
void DoExampleG1();
void DoExampleG2();
void DoExampleG3();
void DoExampleG4();
void DoExampleG5();

// The tips: each shows its tip with immediate recalculation on, no
// simplifying by itself and plain typing, puts the settings back however
// it closes, then shows the notebook afresh.
void DoCustomizeNewNotebook();
void DoCustomizeStarterLibrary();
void DoSecretKeystrokes();
void DoTypingFunctionNames();
void DoContextualMenus();

// The Help menu's boxes; each returns the status of the last dialog
// shown. A legend goes on to its next dialog until one is cancelled.
int32_t DoGoGetFromCDYourself();
int32_t DoBuildPaletteLegend();
int32_t DoComputePaletteLegend();
int32_t DoGraphPaletteLegend();
int32_t DoOtherPaletteLegend();
// Asks whether to print the quick-reference card of the key table in
// force; after a pause, prints it.
void DoPrintQuickRefCard();
int32_t DoAboutZKP();
int32_t DoAboutScribolex();
int32_t DoShowZKPUsage();
