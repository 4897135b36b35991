#include "dialogs/commands.h"

#include "base/error.h"
#include "dialogs/examples.h"
#include "output/quickref.h"
#include "shell/keys.h"

void DoExampleA1() { PlayExample(ExampleScriptOf(ExampleName::A1)); }
void DoExampleA2() { PlayExample(ExampleScriptOf(ExampleName::A2)); }
void DoExampleA3() { PlayExample(ExampleScriptOf(ExampleName::A3)); }
void DoExampleA4() { PlayExample(ExampleScriptOf(ExampleName::A4)); }
void DoExampleB1() { PlayExample(ExampleScriptOf(ExampleName::B1)); }
void DoExampleB2() { PlayExample(ExampleScriptOf(ExampleName::B2)); }
void DoExampleB3() { PlayExample(ExampleScriptOf(ExampleName::B3)); }
void DoExampleC1() { PlayExample(ExampleScriptOf(ExampleName::C1)); }
void DoExampleC2() { PlayExample(ExampleScriptOf(ExampleName::C2)); }
void DoExampleC3() { PlayExample(ExampleScriptOf(ExampleName::C3)); }
void DoExampleD1() { PlayExample(ExampleScriptOf(ExampleName::D1)); }
void DoExampleD2() { PlayExample(ExampleScriptOf(ExampleName::D2)); }
void DoExampleD3() { PlayExample(ExampleScriptOf(ExampleName::D3)); }
void DoExampleE1() { PlayExample(ExampleScriptOf(ExampleName::E1)); }
void DoExampleE2() { PlayExample(ExampleScriptOf(ExampleName::E2)); }
void DoExampleE3() { PlayExample(ExampleScriptOf(ExampleName::E3)); }
void DoExampleF1() { PlayExample(ExampleScriptOf(ExampleName::F1)); }
void DoExampleF2() { PlayExample(ExampleScriptOf(ExampleName::F2)); }
void DoExampleF3() { PlayExample(ExampleScriptOf(ExampleName::F3)); }
void DoExampleF4() { PlayExample(ExampleScriptOf(ExampleName::F4)); }
void DoExampleG1() { PlayExample(ExampleScriptOf(ExampleName::G1)); }
void DoExampleG2() { PlayExample(ExampleScriptOf(ExampleName::G2)); }
void DoExampleG3() { PlayExample(ExampleScriptOf(ExampleName::G3)); }
void DoExampleG4() { PlayExample(ExampleScriptOf(ExampleName::G4)); }
void DoExampleG5() { PlayExample(ExampleScriptOf(ExampleName::G5)); }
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
