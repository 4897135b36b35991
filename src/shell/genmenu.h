// The menu dispatch: what each item of the bar's menus and their submenus
// does, by menu and item number. An item runs a command code through
// tUserCommand, calls a command function (with an argument for some),
// flips a switch of the active notebook's settings, or opens a help topic
// on the web; item numbers without an entry (separators, submenu titles)
// do nothing.
#pragma once

#include <cstdint>
#include <span>

#include "notebook/prefs.h"

enum class oMenuActionKind : uint8_t {
  code,      // tUserCommand(value, 0)
  call,      // call()
  callWith,  // callWith(value)
  toggle,    // with an active notebook: the switch flipped (0 becomes 1,
             // anything else 0), PrefsChanged(), and then call() when it
             // is now set and there is one
  topic,     // oSurfZelkovar(topic)
};

struct oMenuAction {
  int16_t menu;
  int16_t item;
  oMenuActionKind kind;
  int32_t value;
  void (*call)();
  void (*callWith)(int32_t);
  uint8_t Prefs::*field;
  const char* topic;
  bool needsNotebook;  // does nothing without an active notebook
};

// The check marks of the switches' items: set where the active notebook's
// switch is on, cleared without an active notebook.
void mMarkMenuToggles();
// Every item's action.
std::span<const oMenuAction> mMenuActions();
// The action of the item, or null.
const oMenuAction* mMenuActionOf(int16_t menu, int16_t item);
// Carries out one action.
void mRunMenuAction(const oMenuAction& action);
// One choice in its error frame: the item's run-time handler (if any), the
// action (if any), then the title unhighlighted. An error unhighlights the
// title and is raised again to the caller.
void mCarryOutMenuChoice(int16_t menu, int16_t item, const oMenuAction* action);
// The menu choice: the Apple menu's items go to mDoAppleMenu, every other
// item to its action.
void genMenu(int16_t menu, int16_t item);
