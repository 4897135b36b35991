/*
 * Menu calls leave their arguments in variables here, which the free functions read back or
 * preset.
 */
#include "platform/headlessmenus.h"

#include "platform/headless.h"

namespace {
oHeadlessPopup lastPopup;
int32_t scriptedChoice = 0;
int16_t hilited = 0;
}  // namespace

const oHeadlessPopup& oLastHeadlessPopup() { return lastPopup; }
void oScriptPopupChoice(int32_t choice) { scriptedChoice = choice; }
int16_t oHeadlessHilitedMenu() { return hilited; }

void oHeadlessBackend::hiliteMenu(int16_t menu) { hilited = menu; }

int32_t oHeadlessBackend::popUpMenu(int16_t menu, int16_t item, oSurface*, oPoint where) {
  lastPopup = {menu, item, where};
  // The choice is not used up: it answers every later popup until another is scripted.
  return scriptedChoice;
}
