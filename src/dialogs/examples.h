// The guided examples' player: the pause between replayed actions, the
// settings a run changes while it lasts, and the scripts it plays, each a
// constant table of actions played into the active notebook.
#pragma once

#include <cstdint>
#include <span>

struct EngineSettings;
struct Obj;
struct Prefs;

// One pause: returns once the tick clock has passed more than two whole
// seconds beyond the second in which it began (two to three seconds), or
// at once while a press is pending. Breathes meanwhile, so Ctrl+period
// raises 13091.
void DoWait();

// The settings a run may change, each -1 when it leaves that one alone:
// the auto modes (AutoSimplifyMode, and the engine settings' autoCasing),
// the typing mode Fortranish and the active notebook's immediateRecalc.
struct RunSettings {
  int8_t autoSimplify = -1;
  int8_t autoCasing = -1;
  int8_t fortranish = -1;
  int8_t immediateRecalc = -1;
};

// Puts the run's settings in force (immediateRecalc first, through
// PrefsChanged, and only with an active notebook; the modes after it, as
// PrefsChanged copies them from the notebook; the typing mode held, as
// every key copies it from the notebook too), and puts back the values it
// found once: at restore() or when it goes, whichever comes first.
class RunSettingsScope {
 public:
  explicit RunSettingsScope(const RunSettings& values);
  ~RunSettingsScope() { restore(); }
  RunSettingsScope(const RunSettingsScope&) = delete;
  RunSettingsScope& operator=(const RunSettingsScope&) = delete;
  void restore();

 private:
  RunSettings changed;
  bool restored = false;
  uint8_t autoSimplify = 0, autoCasing = 0, fortranish = 0, immediateRecalc = 0;
  int8_t heldBefore = -1;
  EngineSettings* engine = nullptr;
  Prefs* prefs = nullptr;
};

// What a script does, one action at a time.
enum class ExampleAct : uint8_t {
  step,         // the step dialog `code`; Cancel (0) ends the run
  pause,        // DoWait
  keys,         // each character of `keys` typed through tUserCommand
  code,         // the command code `code` with the argument `arg`
  call,         // the direct command `call`
  graph,        // DoNewGraphStuff(code, arg)
  remember,     // slot `code` holds the first selected object
  reselect,     // the object of slot `code` added whole to the selection
  change,       // the field change `change` on the run
  illustrate,   // the illustration `props` shown by the next step dialog
  restore,      // the run's settings put back
};

struct ExampleRun;

// One prop of an illustration, built afresh.
using IllustrationProp = Obj** (*)();

struct ExampleAction {
  ExampleAct act;
  int32_t code = 0;
  int32_t arg = 0;
  const char* keys = nullptr;
  void (*call)() = nullptr;
  void (*change)(ExampleRun&) = nullptr;
  std::span<const IllustrationProp> props = {};
};

struct ExampleScript {
  RunSettings settings;
  std::span<const ExampleAction> actions;
};

// The state of one run that field changes read: the remembered objects
// (slots 1 and 2).
struct ExampleRun {
  Obj** slots[3] = {};
};
// The object of a slot while the active notebook still holds it (a
// replayed command may have removed it since), else null.
Obj** RememberedObject(const ExampleRun& run, int32_t slot);

// Plays a script into the active notebook (a new one first when there is
// none, as File > New makes it). Errors of direct commands, pauses and
// step dialogs end the run and go on to the caller, the settings put back;
// what was typed stays.
void PlayExample(const ExampleScript& script);

// The step, tip or help dialog of that number (856 to 1014), run with a
// fresh answers record: 0 when it was cancelled.
int32_t RunStepDialog(int16_t dialog);

// The scripts of the menus' examples, A1 to G5 in menu order.
enum class ExampleName : uint8_t { A1, A2, A3, A4, B1, B2, B3, C1, C2, C3, D1, D2, D3,
                                   E1, E2, E3, F1, F2, F3, F4, G1, G2, G3, G4, G5 };
const ExampleScript& ExampleScriptOf(ExampleName name);
