/*
 * Plays a script's actions in order into the active notebook, by typing keys, sending command
 * codes, calling commands directly and showing step dialogs. A run owns its settings scope, its
 * remembered objects and its illustration, so a cancelled step or an exception cleans up through
 * their destructors. Objects and notebooks may disappear between actions, so kept pointers are
 * looked up again before use.
 */
#include "dialogs/examples.h"

#include "base/breath.h"
#include "base/window.h"
#include "expr/dialogwidget.h"
#include "expr/obj.h"
#include "expr/selection.h"
#include "expr/settings.h"
#include "expr/theory.h"
#include "graphs/commands.h"
#include "layout/typing.h"
#include "layout/usercommand.h"
#include "notebook/commands.h"
#include "notebook/nbwindow.h"
#include "notebook/notebook.h"
#include "notebook/prefs.h"

namespace {

constexpr int32_t kTicksPerSecond = 60;
constexpr int32_t kPauseSeconds = 2;

int32_t clockSecond() { return oGetTicks() / kTicksPerSecond; }

// Settings found at a run's start go back only into a notebook that is
// still open.
bool notebookStillHolds(const EngineSettings* settings) {
  // Compares addresses only and does not read through settings, which may point into a closed
  // notebook.
  for (Notebook* nb = NotebookList; nb; nb = nb->next)
    if (static_cast<const EngineSettings*>(&nb->prefs) == settings) return true;
  return settings && settings == TheEngineSettings;
}

bool treeHolds(Obj** tree, Obj** node) {
  if (tree == node) return true;
  if (IsLeaf(tree)) return false;
  // Looks depth first for node by its address, so a node already disposed of is not read; empty
  // slots are passed over.
  for (int32_t i = FirstSubObj(tree); i < (*tree)->count; ++i) {
    Obj** child = Slot(tree, i);
    if (child && treeHolds(child, node)) return true;
  }
  return false;
}

// The run's illustration: the theory DialogWidgetObj shows, freed when the
// next takes its place and when the run ends.
class Illustration {
 public:
  Illustration() = default;
  Illustration(const Illustration&) = delete;
  Illustration& operator=(const Illustration&) = delete;
  ~Illustration() { clear(); }

  void show(std::span<const IllustrationProp> props) {
    clear();
    theory = NewMainTheory(nullptr);
    const int32_t first = FirstProp(theory);
    for (size_t i = 0; i < props.size(); ++i) InsertObj(theory, first + static_cast<int32_t>(i), props[i]());
    DialogWidgetObj = theory;
  }

 private:
  void clear() {
    if (!theory) return;
    // DialogWidgetObj is cleared before the theory is freed, and only while it still shows this
    // one.
    if (DialogWidgetObj == theory) DialogWidgetObj = nullptr;
    DispObj(theory);
    theory = nullptr;
  }

  Obj** theory = nullptr;
};

void makeNotebookWhenNone() {
  if (ActiveNotebook) return;
  DoNewNotebook();
  if (!ActiveNotebook && NBViewList) static_cast<oWindow*>(NBViewList->parent)->activate();
}

// Performs one action; false when the run ends there.
bool perform(const ExampleAction& a, ExampleRun& run, Illustration& illustration, RunSettingsScope& settings) {
  switch (a.act) {
    case ExampleAct::step: return RunStepDialog(static_cast<int16_t>(a.code)) != 0;
    case ExampleAct::pause: DoWait(); break;
    case ExampleAct::keys:
      for (const char* k = a.keys; *k; ++k) tUserCommand(static_cast<uint8_t>(*k), 1);
      break;
    case ExampleAct::code: tUserCommand(a.code, a.arg); break;
    case ExampleAct::call: a.call(); break;
    case ExampleAct::graph: DoNewGraphStuff(a.code, a.arg); break;
    // With nothing selected the slot becomes null, and a later reselect of it does nothing.
    case ExampleAct::remember: run.slots[a.code] = TheSelection ? TheSelection[0].obj : nullptr; break;
    case ExampleAct::reselect:
      if (Obj** obj = RememberedObject(run, a.code)) Select(obj, -1);
      break;
    case ExampleAct::change: a.change(run); break;
    case ExampleAct::illustrate: illustration.show(a.props); break;
    case ExampleAct::restore: settings.restore(); break;
  }
  return true;
}

}  // namespace

Obj** RememberedObject(const ExampleRun& run, int32_t slot) {
  Obj** obj = run.slots[slot];
  return obj && MainTheory && treeHolds(MainTheory, obj) ? obj : nullptr;
}

void DoWait() {
  // Ticks are cut to whole seconds: begun at tick 60, in second 1, the deadline is 3 and the wait
  // ends at tick 240, three seconds on; begun at tick 119 it ends there too, after 121 ticks.
  const int32_t deadline = clockSecond() + kPauseSeconds;
  while (!oUserAnxious() && clockSecond() <= deadline) oTakeABreath();
}

RunSettingsScope::RunSettingsScope(const RunSettings& values) : changed(values) {
  // Read before PrefsChanged, which overwrites the modes with the notebook's.
  autoSimplify = AutoSimplifyMode;
  fortranish = Fortranish;
  engine = TheEngineSettings;
  if (engine) autoCasing = engine->autoCasing;
  if (changed.immediateRecalc >= 0 && ThePrefs) {
    prefs = ThePrefs;
    immediateRecalc = prefs->immediateRecalc;
    prefs->immediateRecalc = static_cast<uint8_t>(changed.immediateRecalc);
    PrefsChanged();
  }
  if (changed.autoSimplify >= 0) AutoSimplifyMode = static_cast<uint8_t>(changed.autoSimplify);
  if (changed.autoCasing >= 0 && engine) engine->autoCasing = static_cast<uint8_t>(changed.autoCasing);
  if (changed.fortranish >= 0) {
    // The former hold is kept, so a scope inside another gives back the outer one's.
    heldBefore = HeldTypingMode;
    HeldTypingMode = changed.fortranish;
    Fortranish = static_cast<uint8_t>(changed.fortranish);
  }
}

void RunSettingsScope::restore() {
  if (restored) return;
  // Set first, so the destructor does nothing after an explicit restore.
  restored = true;
  if (changed.autoSimplify >= 0) AutoSimplifyMode = autoSimplify;
  if (changed.autoCasing >= 0 && notebookStillHolds(engine)) engine->autoCasing = autoCasing;
  if (changed.fortranish >= 0) {
    HeldTypingMode = heldBefore;
    Fortranish = fortranish;
  }
  // PrefsChanged is not called here, as it would copy the notebook's modes over those just put
  // back.
  if (prefs && notebookStillHolds(prefs)) prefs->immediateRecalc = immediateRecalc;
}

void PlayExample(const ExampleScript& script) {
  makeNotebookWhenNone();
  // Built once the notebook exists, since it takes its pointers from the current preferences and
  // engine settings. Locals go in reverse order, so the illustration is freed before this
  // destructor runs.
  RunSettingsScope settings(script.settings);
  ExampleRun run;
  Illustration illustration;
  for (const ExampleAction& a : script.actions)
    if (!perform(a, run, illustration, settings)) return;
}
