// The dialogs' commands that the menus call: the guided
// examples, the tips, the palette legends and the other editions' boxes.
// Until each is built it reports that it is not available yet (13134).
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

void DoCustomizeNewNotebook();
void DoCustomizeStarterLibrary();
void DoSecretKeystrokes();
void DoTypingFunctionNames();
void DoContextualMenus();

void DoGoGetFromCDYourself();
void DoBuildPaletteLegend();
void DoComputePaletteLegend();
void DoGraphPaletteLegend();
void DoOtherPaletteLegend();
// Prints the quick-reference card of the key table in force.
void DoPrintQuickRefCard();
void DoAboutZKP();
void DoAboutScribolex();
void DoShowZKPUsage();
