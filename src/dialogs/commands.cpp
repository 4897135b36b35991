/*
 * Runs the commands that play an example, show a tip or a legend, print the quick reference card
 * or open a single dialog. Examples go through PlayExample with a script looked up by name. Tips
 * go through showTip, which changes the run settings for the time of the dialog, and legends
 * through showLegend, which steps through several dialogs. The dialogs run in RunStepDialog, whose
 * status 0 ends a legend or stops the printing.
 */
#include "dialogs/commands.h"

#include <initializer_list>

#include "dialogs/examples.h"
#include "notebook/nbinfo.h"
#include "output/quickref.h"
#include "shell/keys.h"

namespace {
// A tip: its dialog with the tips' settings in force (immediate
// recalculation, no simplifying by itself, plain typing), put back however
// it closes; then the notebook is shown afresh.
void showTip(int16_t dialog) {
  {
    // The inner block ends this scope before DoClarify, so the notebook is redrawn under the
    // settings that were in force before the tip.
    const RunSettingsScope settings(RunSettings{.autoSimplify = 0, .fortranish = 1, .immediateRecalc = 1});
    RunStepDialog(dialog);
  }
  DoClarify();
}

// A legend: its dialogs in turn until one is cancelled; the status of the
// last one shown.
int32_t showLegend(std::initializer_list<int16_t> dialogs) {
  // Stays 0 for an empty list, the same answer as for a cancelled dialog.
  int32_t status = 0;
  for (const int16_t dialog : dialogs)
    if ((status = RunStepDialog(dialog)) == 0) break;
  // Nonzero only if no dialog was cancelled: in 1001 to 1004, cancelling 1002 gives 0 and 1003 is
  // not opened.
  return status;
}
}  // namespace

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
void DoCustomizeNewNotebook() { showTip(994); }
void DoCustomizeStarterLibrary() { showTip(995); }
void DoSecretKeystrokes() { showTip(996); }
void DoTypingFunctionNames() { showTip(997); }
void DoContextualMenus() { showTip(998); }

// Passes the status on unchanged, 0 for a cancelled dialog.
int32_t DoGoGetFromCDYourself() { return RunStepDialog(1000); }

int32_t DoBuildPaletteLegend() { return showLegend({1001, 1002, 1003, 1004}); }
int32_t DoComputePaletteLegend() { return showLegend({1005, 1006, 1007}); }
int32_t DoGraphPaletteLegend() { return showLegend({1008, 1009}); }
int32_t DoOtherPaletteLegend() { return showLegend({1010, 1011}); }

void DoPrintQuickRefCard() {
  // Cancelling leaves before DoWait, so no wait begins for a card that is not printed.
  if (RunStepDialog(999) == 0) return;
  DoWait();
  PrintQuickRefCard(KeystrokeCommands);
}

int32_t DoAboutZKP() { return RunStepDialog(1012); }
int32_t DoAboutScribolex() { return RunStepDialog(1013); }
int32_t DoShowZKPUsage() { return RunStepDialog(1014); }
