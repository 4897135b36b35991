#include "dialogs/commands.h"

#include "base/error.h"
#include "output/quickref.h"
#include "shell/keys.h"

void DoExampleA1() { oError(kErrUnimplemented); }
void DoExampleA2() { oError(kErrUnimplemented); }
void DoExampleA3() { oError(kErrUnimplemented); }
void DoExampleA4() { oError(kErrUnimplemented); }
void DoExampleB1() { oError(kErrUnimplemented); }
void DoExampleB2() { oError(kErrUnimplemented); }
void DoExampleB3() { oError(kErrUnimplemented); }
void DoExampleC1() { oError(kErrUnimplemented); }
void DoExampleC2() { oError(kErrUnimplemented); }
void DoExampleC3() { oError(kErrUnimplemented); }
void DoExampleD1() { oError(kErrUnimplemented); }
void DoExampleD2() { oError(kErrUnimplemented); }
void DoExampleD3() { oError(kErrUnimplemented); }
void DoExampleE1() { oError(kErrUnimplemented); }
void DoExampleE2() { oError(kErrUnimplemented); }
void DoExampleE3() { oError(kErrUnimplemented); }
void DoExampleF1() { oError(kErrUnimplemented); }
void DoExampleF2() { oError(kErrUnimplemented); }
void DoExampleF3() { oError(kErrUnimplemented); }
void DoExampleF4() { oError(kErrUnimplemented); }
void DoExampleG1() { oError(kErrUnimplemented); }
void DoExampleG2() { oError(kErrUnimplemented); }
void DoExampleG3() { oError(kErrUnimplemented); }
void DoExampleG4() { oError(kErrUnimplemented); }
void DoExampleG5() { oError(kErrUnimplemented); }
void DoCustomizeNewNotebook() { oError(kErrUnimplemented); }
void DoCustomizeStarterLibrary() { oError(kErrUnimplemented); }
void DoSecretKeystrokes() { oError(kErrUnimplemented); }
void DoTypingFunctionNames() { oError(kErrUnimplemented); }
void DoContextualMenus() { oError(kErrUnimplemented); }
void DoGoGetFromCDYourself() { oError(kErrUnimplemented); }
void DoBuildPaletteLegend() { oError(kErrUnimplemented); }
void DoComputePaletteLegend() { oError(kErrUnimplemented); }
void DoGraphPaletteLegend() { oError(kErrUnimplemented); }
void DoOtherPaletteLegend() { oError(kErrUnimplemented); }
void DoPrintQuickRefCard() { PrintQuickRefCard(KeystrokeCommands); }
void DoAboutZKP() { oError(kErrUnimplemented); }
void DoAboutScribolex() { oError(kErrUnimplemented); }
void DoShowZKPUsage() { oError(kErrUnimplemented); }
